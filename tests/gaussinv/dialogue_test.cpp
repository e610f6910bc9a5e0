// gaussinv driven through a pseudo-terminal: each answer is typed after its prompt has
// appeared, and the screen at the final key wait is compared as a whole.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "pty_session.hpp"
#include "shell_script.hpp"

namespace {

using testing_support::program_path;
using testing_support::PtySession;
using namespace std::chrono_literals;

constexpr std::string_view entry_heading = "Wpisywanie macierzy\n";
constexpr std::string_view dimension_prompt = "Podaj wymiar macierzy: ";
constexpr std::string_view refusal = "Podana liczba jest niepoprawna\n";
// Under a refused dimension, before the key wait that lets the message be read.
constexpr std::string_view key_note = "Nacisnij dowolny klawisz aby kontynuowac...\n";
constexpr std::string_view no_data = "Brak danych\n";
constexpr std::string_view comma_hint = "Uzyj kropki dziesietnej zamiast przecinka, np. 0.5\n";
constexpr std::string_view exponent_hint = "Wpisz liczbe bez wykladnika, np. 100000 zamiast 1e5\n";
constexpr std::string_view zero_determinant = "Wyznacznik danej macierzy jest rowny 0\n";
constexpr std::string_view no_inverse = "Macierz nie posiada macierzy do niej odwrotnej\n";
// On a line of its own, not on the prompt's.
constexpr std::string_view input_ended = "\nKoniec danych wejsciowych\n";
constexpr std::string_view end_of_input_key = "\x04";
constexpr int exit_status_done = 1;
constexpr int exit_status_input_ended = 2;
// Long enough for a program that wrongly waits for a key to be caught without a long stall.
constexpr auto exit_without_key_timeout = 3s;

std::string element_prompt(int row, int column) {
    return "a" + std::to_string(row + 1) + " " + std::to_string(column + 1) + " = ";
}

std::string dash_line(int n) {
    return std::string(11 * static_cast<std::size_t>(n), '-') + "\n";
}

// The cells of a table written out row by row, for tables of cells that are not given in full.
std::string table(int n, const std::vector<std::string>& cells) {
    std::string text;
    for (int i = 0; i < n; ++i) {
        text += dash_line(n) + "|";
        for (int j = 0; j < n; ++j) {
            text += cells[i * n + j] + "|";
        }
        text += "\n";
    }
    return text + dash_line(n) + "\n";
}

::testing::AssertionResult type_matrix(PtySession& session, int n,
                                       const std::vector<std::string>& elements) {
    if (!session.expect(dimension_prompt)) {
        return ::testing::AssertionFailure() << "no dimension prompt:\n" << session.output();
    }
    session.send(std::to_string(n) + "\n");
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            if (!session.expect(element_prompt(i, j))) {
                return ::testing::AssertionFailure()
                       << "no prompt " << element_prompt(i, j) << ":\n"
                       << session.output();
            }
            session.send(elements[i * n + j] + "\n");
        }
    }
    return ::testing::AssertionSuccess();
}

// Presses a key at the final wait and returns the exit status.
int press_key_at_end(PtySession& session) {
    if (!session.expect_raw_mode()) {
        return -1;
    }
    session.send("x");
    return session.wait_exit();
}

struct ScreenCase {
    const char* name;
    int n;
    std::vector<std::string> elements;
    std::string_view screen;
};

const ScreenCase screen_cases[] = {
    {"inverse",
     2,
     {"4", "7", "2", "6"},
     "Macierz wejsciowa\n"
     "----------------------\n"
     "|      4.00|      7.00|\n"
     "----------------------\n"
     "|      2.00|      6.00|\n"
     "----------------------\n"
     "\n"
     "Macierz odwrotna\n"
     "----------------------\n"
     "|      0.60|     -0.70|\n"
     "----------------------\n"
     "|     -0.20|      0.40|\n"
     "----------------------\n"
     "\n"},
    {"no inverse replaces the screen",
     2,
     {"1", "2", "2", "4"},
     "----------------------\n"
     "|      1.00|      2.00|\n"
     "----------------------\n"
     "|      2.00|      4.00|\n"
     "----------------------\n"
     "\n"
     "Wyznacznik danej macierzy jest rowny 0\n"
     "Macierz nie posiada macierzy do niej odwrotnej\n"},
    {"equal rows",
     2,
     {"1", "2", "1", "2"},
     "----------------------\n"
     "|      1.00|      2.00|\n"
     "----------------------\n"
     "|      1.00|      2.00|\n"
     "----------------------\n"
     "\n"
     "Wyznacznik danej macierzy jest rowny 0\n"
     "Macierz nie posiada macierzy do niej odwrotnej\n"},
    {"zero column",
     2,
     {"0", "2", "0", "3"},
     "----------------------\n"
     "|      0.00|      2.00|\n"
     "----------------------\n"
     "|      0.00|      3.00|\n"
     "----------------------\n"
     "\n"
     "Wyznacznik danej macierzy jest rowny 0\n"
     "Macierz nie posiada macierzy do niej odwrotnej\n"},
    {"one element, a tie in the inverse",
     1,
     {"8"},
     "Macierz wejsciowa\n"
     "-----------\n"
     "|      8.00|\n"
     "-----------\n"
     "\n"
     "Macierz odwrotna\n"
     "-----------\n"
     "|      0.12|\n"
     "-----------\n"
     "\n"},
    {"one zero element",
     1,
     {"0"},
     "-----------\n"
     "|      0.00|\n"
     "-----------\n"
     "\n"
     "Wyznacznik danej macierzy jest rowny 0\n"
     "Macierz nie posiada macierzy do niej odwrotnej\n"},
    {"negative zero in the inverse",
     2,
     {"2", "0", "0", "-4"},
     "Macierz wejsciowa\n"
     "----------------------\n"
     "|      2.00|      0.00|\n"
     "----------------------\n"
     "|      0.00|     -4.00|\n"
     "----------------------\n"
     "\n"
     "Macierz odwrotna\n"
     "----------------------\n"
     "|      0.50|      0.00|\n"
     "----------------------\n"
     "|     -0.00|     -0.25|\n"
     "----------------------\n"
     "\n"},
    {"typed negative zeros show as zeros, rows exchanged",
     2,
     {"-0", "1", "1", "-0"},
     "Macierz wejsciowa\n"
     "----------------------\n"
     "|      0.00|      1.00|\n"
     "----------------------\n"
     "|      1.00|      0.00|\n"
     "----------------------\n"
     "\n"
     "Macierz odwrotna\n"
     "----------------------\n"
     "|      0.00|      1.00|\n"
     "----------------------\n"
     "|      1.00|      0.00|\n"
     "----------------------\n"
     "\n"},
    {"ties to even in the inverse",
     2,
     {"3", "1", "1", "3"},
     "Macierz wejsciowa\n"
     "----------------------\n"
     "|      3.00|      1.00|\n"
     "----------------------\n"
     "|      1.00|      3.00|\n"
     "----------------------\n"
     "\n"
     "Macierz odwrotna\n"
     "----------------------\n"
     "|      0.38|     -0.12|\n"
     "----------------------\n"
     "|     -0.12|      0.38|\n"
     "----------------------\n"
     "\n"},
    {"singular only in exact arithmetic: wide cells, no report",
     3,
     {"2", "3", "5", "1", "7", "1", "1", "7", "1"},
     "Macierz wejsciowa\n"
     "---------------------------------\n"
     "|      2.00|      3.00|      5.00|\n"
     "---------------------------------\n"
     "|      1.00|      7.00|      1.00|\n"
     "---------------------------------\n"
     "|      1.00|      7.00|      1.00|\n"
     "---------------------------------\n"
     "\n"
     "Macierz odwrotna\n"
     "---------------------------------\n"
     "|     -0.33|65075264.00|-65075264.00|\n"
     "---------------------------------\n"
     "|      0.00|-6100806.00|6100806.00|\n"
     "---------------------------------\n"
     "|      0.33|-22369622.00|22369622.00|\n"
     "---------------------------------\n"
     "\n"},
    {"beyond single precision",
     2,
     {"0.0000000000001", "100000000000000", "100000000000000", "100000000000000"},
     "Macierz wejsciowa\n"
     "----------------------\n"
     "|      0.00|100000000376832.00|\n"
     "----------------------\n"
     "|100000000376832.00|100000000376832.00|\n"
     "----------------------\n"
     "\n"
     "Macierz odwrotna\n"
     "----------------------\n"
     // The NaNs' signs are those of the 80-bit arithmetic, on every machine.
     "|      +NAN|      +NAN|\n"
     "----------------------\n"
     "|      0.00|     -0.00|\n"
     "----------------------\n"
     "\n"
     "Wynik wykracza poza zakres liczb pojedynczej precyzji\n"},
};

TEST(GaussinvScreens, AtTheKeyWait) {
    for (const auto& c : screen_cases) {
        SCOPED_TRACE(c.name);
        PtySession session(program_path("gaussinv"));
        ASSERT_TRUE(type_matrix(session, c.n, c.elements));
        EXPECT_EQ(press_key_at_end(session), exit_status_done);
        EXPECT_EQ(session.screen(), c.screen);
    }
}

enum class DimensionOutcome { matrix, asked_again, no_data, refused };

struct DimensionCase {
    const char* name;
    std::string word;
    DimensionOutcome outcome;
    int n;  // for DimensionOutcome::matrix
};

const DimensionCase dimension_cases[] = {
    {"the limit", "35", DimensionOutcome::matrix, 35},
    {"fifteen characters", "000000000000035", DimensionOutcome::matrix, 35},
    {"above the limit", "36", DimensionOutcome::asked_again, 0},
    {"clamped to the largest integer", "99999999999", DimensionOutcome::asked_again, 0},
    {"zero", "0", DimensionOutcome::no_data, 0},
    {"negative", "-3", DimensionOutcome::no_data, 0},
    {"negative zero", "-0", DimensionOutcome::no_data, 0},
    {"clamped to the smallest integer", "-99999999999", DimensionOutcome::no_data, 0},
    {"decimal point", "2.5", DimensionOutcome::refused, 0},
    {"trailing point", "2.", DimensionOutcome::refused, 0},
    {"letter", "12a", DimensionOutcome::refused, 0},
    // A minus sign only comes first, and a number needs a digit: these were read as 3 and 0.
    {"digits before a minus sign", "3-7", DimensionOutcome::refused, 0},
    {"trailing minus sign", "3-", DimensionOutcome::refused, 0},
    {"lone minus sign", "-", DimensionOutcome::refused, 0},
    // The rest of the refused word's line goes with it: the 1 must not make a 1 x 1 matrix,
    // and the x must not bring a second refusal and a second key wait.
    {"decimal comma, the rest of its line dropped", "2,5 1", DimensionOutcome::refused, 0},
    {"letter, the rest of its line dropped", "x x 1", DimensionOutcome::refused, 0},
    {"sixteen characters", "0000000000000035", DimensionOutcome::refused, 0},
    {"longer than the reading buffer", std::string(2000, '1'), DimensionOutcome::refused, 0},
};

// After the case's word, "0" ends the entry so that every path reaches the final key wait.
std::string dimension_screen(const DimensionCase& c) {
    const std::string first =
        std::string(entry_heading) + std::string(dimension_prompt) + c.word + "\n";
    const std::string retry = std::string(dimension_prompt) + "0\n" + std::string(no_data);
    switch (c.outcome) {
        case DimensionOutcome::no_data:
            return first + std::string(no_data);
        case DimensionOutcome::asked_again:
            return first + retry;
        default:
            return first + std::string(refusal) + std::string(key_note) + retry;
    }
}

TEST(GaussinvDimension, WordRules) {
    for (const auto& c : dimension_cases) {
        SCOPED_TRACE(c.name);
        PtySession session(program_path("gaussinv"));
        ASSERT_TRUE(session.expect(std::string(entry_heading) + std::string(dimension_prompt)));
        session.send(c.word + "\n");
        if (c.outcome == DimensionOutcome::matrix) {
            ASSERT_TRUE(session.expect(element_prompt(0, 0)));
            EXPECT_EQ(session.screen().substr(0, 11 * c.n + 1), dash_line(c.n));
            session.send(end_of_input_key);
            EXPECT_EQ(session.wait_exit(exit_without_key_timeout), exit_status_input_ended);
            continue;
        }
        if (c.outcome == DimensionOutcome::refused) {
            ASSERT_TRUE(session.expect(refusal));
            ASSERT_TRUE(session.expect_raw_mode());
            // The note may reach the terminal after its mode changed (seen under qemu).
            ASSERT_TRUE(session.expect(key_note));
            // Nothing else on screen says that a key is awaited, and a key typed unwarned would
            // be the first character of the next answer.
            EXPECT_TRUE(session.output().ends_with(std::string(refusal) + std::string(key_note)))
                << session.output();
            session.send("x");
        }
        if (c.outcome != DimensionOutcome::no_data) {
            ASSERT_TRUE(session.expect(dimension_prompt));
            session.send("0\n");
        }
        ASSERT_TRUE(session.expect(no_data));
        EXPECT_EQ(press_key_at_end(session), exit_status_done);
        EXPECT_EQ(session.screen(), dimension_screen(c));
    }
}

struct ElementCase {
    const char* name;
    std::string word;
    std::string cell;            // empty when the word is refused
    std::string_view hint = {};  // under the refusal
};

const ElementCase element_cases[] = {
    {"minus and point", "-.5", "     -0.50"},
    {"trailing point", "5.", "      5.00"},
    {"fifteen characters", "00000000000001.", "      1.00"},
    {"rounded to single precision", "999999999999999", "999999986991104.00"},
    {"leading point", ".5", ""},
    {"two points", "1.2.3", ""},
    {"two minus signs", "--1", ""},
    {"plus sign", "+1", ""},
    // A number to peakseek and sumorder: the refusal says how to write it here.
    {"exponent", "1e5", "", exponent_hint},
    {"negative exponent", "-2.5E-3", "", exponent_hint},
    {"exponent beyond a double", "1e400", ""},
    {"decimal comma", "1,5", "", comma_hint},
    // A minus sign only comes first, and a number needs a digit: these were read as 1.5, 1, 0, 0.
    {"minus sign after digits", "1.5-2", ""},
    {"trailing minus sign", "1-", ""},
    {"lone minus sign", "-", ""},
    {"minus sign and point", "-.", ""},
    {"sixteen characters", "000000000000001.", ""},
    {"longer than the reading buffer", std::string(2000, '7'), ""},
};

// A refusal stays readable: it is written under the table redrawn for the next attempt, just
// above the repeated prompt, with the hint when a decimal comma or an exponent was typed.
std::string refused_element_screen(const ElementCase& c) {
    return table(1, {"      0.00"}) + std::string(refusal) + std::string(c.hint) +
           element_prompt(0, 0);
}

TEST(GaussinvElement, WordRules) {
    for (const auto& c : element_cases) {
        SCOPED_TRACE(c.name);
        PtySession session(program_path("gaussinv"));
        ASSERT_TRUE(type_matrix(session, 1, {c.word}));
        std::string shown = c.cell;
        if (c.cell.empty()) {
            ASSERT_TRUE(session.expect(refusal));
            ASSERT_TRUE(session.expect(element_prompt(0, 0)));
            EXPECT_EQ(session.screen(), refused_element_screen(c));
            session.send("1\n");
            shown = "      1.00";
        }
        EXPECT_EQ(press_key_at_end(session), exit_status_done);
        EXPECT_NE(session.output().find("Macierz wejsciowa\n" + table(1, {shown})),
                  std::string::npos)
            << session.output();
    }
}

// The next accepted word takes the refusal off the screen with the rest of the old table.
TEST(GaussinvElement, RefusalIsGoneOnceAWordIsAccepted) {
    PtySession session(program_path("gaussinv"));
    ASSERT_TRUE(session.expect(dimension_prompt));
    session.send("2\n");
    ASSERT_TRUE(session.expect(element_prompt(0, 0)));
    session.send("x\n");
    ASSERT_TRUE(session.expect(std::string(refusal) + element_prompt(0, 0)));
    session.send("2\n");
    ASSERT_TRUE(session.expect(element_prompt(0, 1)));
    const std::string zero = "      0.00";
    EXPECT_EQ(session.screen(), table(2, {"      2.00", zero, zero, zero}) + element_prompt(0, 1));
}

struct RefusedLineCase {
    const char* name;
    // Typed at a1 1 of a 2 x 2 matrix; its first word is refused.
    std::string line;
    std::string_view hint;
};

const RefusedLineCase refused_line_cases[] = {
    {"decimal comma", "1,5 2 3 4", comma_hint},
    {"exponent", "1e5 2 3 4", exponent_hint},
    {"letter", "x 2 3 4", ""},
};

// The words after a refused element were typed for the cells after it: they must not fill the
// cells from the refused one on, and their redraws must not take the message and the hint off
// the screen before anyone has read them.
TEST(GaussinvElement, RefusedWordTakesTheRestOfItsLine) {
    const std::string zero = "      0.00";
    for (const auto& c : refused_line_cases) {
        SCOPED_TRACE(c.name);
        PtySession session(program_path("gaussinv"));
        ASSERT_TRUE(session.expect(dimension_prompt));
        session.send("2\n");
        ASSERT_TRUE(session.expect(element_prompt(0, 0)));
        session.send(c.line + "\n");
        const std::string asked_again =
            std::string(refusal) + std::string(c.hint) + element_prompt(0, 0);
        ASSERT_TRUE(session.expect(asked_again));
        session.send("5 6 7 8\n");
        EXPECT_EQ(press_key_at_end(session), exit_status_done);
        // The next answer is typed on the same screen, right after the message.
        EXPECT_NE(
            session.output().find(table(2, {zero, zero, zero, zero}) + asked_again + "5 6 7 8\n"),
            std::string::npos)
            << session.output();
        EXPECT_TRUE(session.screen().starts_with(
            "Macierz wejsciowa\n" +
            table(2, {"      5.00", "      6.00", "      7.00", "      8.00"})))
            << session.screen();
    }
}

struct Answer {
    std::string prompt;
    std::string word;
};

struct EndOfInputCase {
    const char* name;
    std::vector<Answer> answers;
    std::string_view last_prompt;
};

const EndOfInputCase end_of_input_cases[] = {
    {"at the dimension prompt", {}, "Podaj wymiar macierzy: "},
    {"after a dimension above the limit",
     {{"Podaj wymiar macierzy: ", "36"}},
     "Podaj wymiar macierzy: "},
    {"at an element prompt", {{"Podaj wymiar macierzy: ", "2"}, {"a1 1 = ", "1"}}, "a1 2 = "},
};

TEST(GaussinvEndOfInput, EndsWithStatusTwoWithoutKeyWait) {
    for (const auto& c : end_of_input_cases) {
        SCOPED_TRACE(c.name);
        PtySession session(program_path("gaussinv"));
        for (const auto& answer : c.answers) {
            ASSERT_TRUE(session.expect(answer.prompt));
            session.send(answer.word + "\n");
        }
        ASSERT_TRUE(session.expect(c.last_prompt));
        session.send(end_of_input_key);
        EXPECT_EQ(session.wait_exit(exit_without_key_timeout), exit_status_input_ended);
        EXPECT_TRUE(
            session.output().ends_with(std::string(c.last_prompt) + std::string(input_ended)))
            << session.output();
    }
}

TEST(GaussinvTypedAhead, FiveWordsOnOneLineAnswerEveryPrompt) {
    PtySession session(program_path("gaussinv"));
    ASSERT_TRUE(session.expect(dimension_prompt));
    session.send("2 1 0 0 1\n");
    const std::string zero = "      0.00";
    const std::string one = "      1.00";
    // The table is still drawn before each element, showing the elements typed so far.
    ASSERT_TRUE(session.expect(table(2, {zero, zero, zero, zero}) + element_prompt(0, 0)));
    ASSERT_TRUE(session.expect(table(2, {one, zero, zero, zero}) + element_prompt(0, 1)));
    ASSERT_TRUE(session.expect(table(2, {one, zero, zero, zero}) + element_prompt(1, 0)));
    ASSERT_TRUE(session.expect(table(2, {one, zero, zero, zero}) + element_prompt(1, 1)));
    EXPECT_EQ(press_key_at_end(session), exit_status_done);
    const std::string identity = table(2, {one, zero, zero, one});
    EXPECT_EQ(session.screen(), "Macierz wejsciowa\n" + identity + "Macierz odwrotna\n" + identity);
}

TEST(GaussinvTypedAhead, PromptsRunRowByRowWithTwoDigitNumbers) {
    constexpr int n = 12;
    PtySession session(program_path("gaussinv"));
    ASSERT_TRUE(session.expect(dimension_prompt));
    std::string answers = std::to_string(n);
    for (int k = 0; k < n * n; ++k) {
        answers += " 1";
    }
    session.send(answers + "\n");
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            ASSERT_TRUE(session.expect("\n\n" + element_prompt(i, j))) << element_prompt(i, j);
        }
    }
    EXPECT_EQ(press_key_at_end(session), exit_status_done);
    EXPECT_TRUE(session.screen().ends_with("Macierz nie posiada macierzy do niej odwrotnej\n"));
}

// The largest matrix the dialogue accepts, typed element by element as a user would, each after
// its prompt and the redrawn table.
TEST(GaussinvLargest, ThirtyFiveByThirtyFiveEndToEnd) {
    constexpr int n = 35;
    std::vector<std::string> elements(static_cast<std::size_t>(n) * n, "0");
    std::vector<std::string> input_cells(elements.size(), "      0.00");
    std::vector<std::string> inverse_cells(elements.size(), "      0.00");
    for (int i = 0; i < n; ++i) {
        const int diagonal = i * n + i;
        elements[diagonal] = std::to_string(i + 1);
        input_cells[diagonal] = (i + 1 < 10 ? "      " : "     ") + std::to_string(i + 1) + ".00";
    }
    // 1/k to two decimals, for k = 1 to 35.
    const char* reciprocals[n] = {"1.00", "0.50", "0.33", "0.25", "0.20", "0.17", "0.14",
                                  "0.12", "0.11", "0.10", "0.09", "0.08", "0.08", "0.07",
                                  "0.07", "0.06", "0.06", "0.06", "0.05", "0.05", "0.05",
                                  "0.05", "0.04", "0.04", "0.04", "0.04", "0.04", "0.04",
                                  "0.03", "0.03", "0.03", "0.03", "0.03", "0.03", "0.03"};
    for (int i = 0; i < n; ++i) {
        inverse_cells[i * n + i] = std::string("      ") + reciprocals[i];
    }
    PtySession session(program_path("gaussinv"));
    ASSERT_TRUE(type_matrix(session, n, elements));
    EXPECT_EQ(press_key_at_end(session), exit_status_done);
    EXPECT_EQ(session.screen(), "Macierz wejsciowa\n" + table(n, input_cells) +
                                    "Macierz odwrotna\n" + table(n, inverse_cells));
}

// Output to a file, typed at a terminal as README shows it: nothing can be cleared there, so
// every redraw of the entry would stay, one after another (a 35 x 35 matrix left 33.7 MB). The
// file holds what its reader needs, and the terminal only the line that a key ends the program.
struct FileCase {
    const char* name;
    std::string input;
    int exit_status;
    std::string file;
};

const std::string inverse_of_4_7_2_6 =
    "Macierz wejsciowa\n" + table(2, {"      4.00", "      7.00", "      2.00", "      6.00"}) +
    "Macierz odwrotna\n" + table(2, {"      0.60", "     -0.70", "     -0.20", "      0.40"});

const FileCase file_cases[] = {
    {"inverse", "2  4 7 2 6\n", exit_status_done, inverse_of_4_7_2_6},
    // The report comes under the input table: a right half under "Macierz odwrotna" would read
    // as an inverse.
    {"no inverse", "2  1 2 2 4\n", exit_status_done,
     "Macierz wejsciowa\n" + table(2, {"      1.00", "      2.00", "      2.00", "      4.00"}) +
         std::string(zero_determinant) + std::string(no_inverse)},
    // A refusal tells the reader that a word was left out, with the rest of its line; a refused
    // dimension waits for no key, which nothing on the terminal would ask for.
    {"refused words", "2,5 1\n2\n1,5 2\n1e5\n4 7 2 6\n", exit_status_done,
     std::string(refusal) + std::string(refusal) + std::string(comma_hint) + std::string(refusal) +
         std::string(exponent_hint) + inverse_of_4_7_2_6},
    {"no matrix", "0\n", exit_status_done, std::string(no_data)},
};

TEST(GaussinvToAFile, HoldsTheTablesOnly) {
    constexpr std::string_view closing_key_note =
        "Nacisnij dowolny klawisz aby zakonczyc program\n";
    for (const auto& c : file_cases) {
        SCOPED_TRACE(c.name);
        const testing_support::TemporaryFile file;
        const testing_support::ShellScript shell(
            "printf %s " + testing_support::shell_quoted(c.input) + " | " +
            testing_support::shell_quoted(program_path("gaussinv")) + " > " +
            testing_support::shell_quoted(file.path()));
        PtySession session(shell.path());
        ASSERT_TRUE(session.expect(closing_key_note)) << session.output();
        EXPECT_EQ(press_key_at_end(session), c.exit_status);
        EXPECT_EQ(session.output(), closing_key_note);
        EXPECT_EQ(file.contents(), c.file);
    }
}

}  // namespace
