// peakseek driven end to end through a pseudo-terminal, as a user at a console would: every
// transcript below is the whole screen text, the terminal's echo of the typed answers included.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "newton_search.hpp"
#include "pty_session.hpp"
#include "table_text.hpp"
#include "test_function.hpp"

namespace {

using testing_support::Exchange;
using testing_support::play;
using testing_support::press_key_after;
using testing_support::PtySession;

const std::string opening =
    "sin (2*PI*n1*x) + (-1)^h1 * cos (2*PI*n2*x) + e^(-h2*x)\n"
    "n1 = 3, n2 = 1, h1 = 1, h2 = 1\n";
const std::string start_prompt = "Okresl punkt inicjalizujacy: ";
const std::string accuracy_prompt = "Okresl dokladnosc (10^(-x)): ";
const std::string refusal = "Podana liczba jest niepoprawna\n";
const std::string comma_hint = "Uzyj kropki dziesietnej zamiast przecinka, np. 0.5\n";
const std::string header =
    "\n\nNr   x                   f'(x)                   f(x)         f''(x)\n";
const std::string closing = "\nNacisnij dowolny klawisz aby kontynuowac...\n";

constexpr std::string_view end_of_input_key = "\x04";  // Ctrl+D at the start of a line

const std::string rows_from_zero =
    " 0.  0.0000000000e+00\t 1.7849556000e+01\t 0.000e+00 \t+\n"
    " 1. -4.4096480936e-01\t-1.2166328520e+01\t 1.589e+00 \t+\n"
    " 2. -3.9804199810e-01\t 1.2380298964e+00\t 1.352e+00 \t+\n"
    " 3. -4.0212154401e-01\t-1.6608343331e-02\t 1.349e+00 \t+\n"
    " 4. -4.0206818988e-01\t-2.3823877576e-06\t 1.349e+00 \t+\n"
    " 5. -4.0206818223e-01\t-3.4720056691e-14\t 1.349e+00 \t+\n";

// With a tolerance of 0 only an exact zero of f' would end the search early: from 0 the
// iteration settles on one point whose f' is not zero and repeats it up to the step limit.
std::string rows_to_the_step_limit() {
    std::string rows = rows_from_zero;
    for (int number = 6; number <= 29; ++number) {
        rows += " " + std::to_string(number) +
                ". -4.0206818223e-01\t-4.1340628837e-15\t 1.349e+00 \t+\n";
    }
    return rows;
}

struct DialogueCase {
    const char* name;
    std::vector<Exchange> exchanges;
    bool waits_for_key;
    int exit_status;
    std::string transcript;
};

const DialogueCase dialogue_cases[] = {
    {"example_from_zero_finds_the_minimum",
     {{start_prompt, "0\n"}, {accuracy_prompt, "6\n"}},
     true,
     0,
     opening + start_prompt + "0\n" + accuracy_prompt + "6\n" + header + rows_from_zero +
         "Znaleziono ekstremum w punkcie: -0.402068\n" + closing},
    // Numbers are words, not lines: one line answers both questions.
    {"one_line_answers_both_prompts",
     {{start_prompt, "0 -2\n"}},
     true,
     0,
     opening + start_prompt + "0 -2\n" + accuracy_prompt + header +
         " 0.  0.0000000000e+00\t 1.7849556000e+01\t 0.000e+00 \t+\n"
         " 1. -4.4096480936e-01\t-1.2166328520e+01\t 1.589e+00 \t+\n"
         "Znaleziono ekstremum w punkcie: -0.440965\n" +
         closing},
    // A refused word takes the rest of its line with it: the 0 after "1x" answers nothing,
    // and the question is asked afresh. An overflow is refused on either side: -1e400 would
    // start the search from -INF.
    {"refused_words_repeat_the_question",
     {{start_prompt, "abc\n"},
      {refusal + start_prompt, "1e999\n"},
      {refusal + start_prompt, "-1e400\n"},
      {refusal + start_prompt, "1x 0\n"},
      {refusal + start_prompt, "0\n"},
      {accuracy_prompt, "6.5 7\n"},
      {refusal + accuracy_prompt, "99999999999\n"},
      {refusal + accuracy_prompt, "-2\n"}},
     true,
     0,
     opening + start_prompt + "abc\n" + refusal + start_prompt + "1e999\n" + refusal +
         start_prompt + "-1e400\n" + refusal + start_prompt + "1x 0\n" + refusal + start_prompt +
         "0\n" + accuracy_prompt + "6.5 7\n" + refusal + accuracy_prompt + "99999999999\n" +
         refusal + accuracy_prompt + "-2\n" + header +
         " 0.  0.0000000000e+00\t 1.7849556000e+01\t 0.000e+00 \t+\n"
         " 1. -4.4096480936e-01\t-1.2166328520e+01\t 1.589e+00 \t+\n"
         "Znaleziono ekstremum w punkcie: -0.440965\n" +
         closing},
    // A decimal comma, as Polish students write, gets a hint; the 6 after it is not taken as the
    // start point.
    // The exponent is a whole number: a comma there gets no hint to use a point.
    {"decimal_comma_gets_a_hint",
     {{start_prompt, "0,5 6\n"},
      {refusal + comma_hint + start_prompt, "0\n"},
      {accuracy_prompt, "6,5\n"},
      {refusal + accuracy_prompt, "6\n"}},
     true,
     0,
     opening + start_prompt + "0,5 6\n" + refusal + comma_hint + start_prompt + "0\n" +
         accuracy_prompt + "6,5\n" + refusal + accuracy_prompt + "6\n" + header + rows_from_zero +
         "Znaleziono ekstremum w punkcie: -0.402068\n" + closing},
    {"step_limit_reached_says_so",
     {{start_prompt, "0 400\n"}},
     true,
     0,
     opening + start_prompt + "0 400\n" + accuracy_prompt + header + rows_to_the_step_limit() +
         "Nie znaleziono ekstremum z zadana dokladnoscia, ostatni punkt: -0.402068\n" + closing},
    // The first step meets the tolerance of 1 but is halved; the midpoint reported is outside it.
    {"unevaluated_midpoint_outside_the_tolerance_says_so",
     {{start_prompt, "-2.99164 0\n"}},
     true,
     0,
     opening + start_prompt + "-2.99164 0\n" + accuracy_prompt + header +
         " 0. -2.9916400000e+00\t-9.7242535546e-01\t 1.908e+01 \t+\n"
         " 1. -2.7203090280e+00\t 9.9636806466e-01\t 1.452e+01 \t+\n"
         "Nie znaleziono ekstremum z zadana dokladnoscia, ostatni punkt: -2.85597\n" +
         closing},
    {"overflow_is_no_success",
     {{start_prompt, "-800\n"}, {accuracy_prompt, "3\n"}},
     true,
     0,
     opening + start_prompt + "-800\n" + accuracy_prompt + "3\n" + header +
         " 0. -8.0000000000e+02\t-INF\t+INF \t+INF\n"
         "Nie znaleziono ekstremum z zadana dokladnoscia, ostatni punkt: -800\n" +
         closing},
    {"end_of_input_at_the_start_point",
     {{start_prompt, std::string(end_of_input_key)}},
     false,
     2,
     opening + start_prompt + "\nKoniec danych wejsciowych\n"},
    {"end_of_input_at_the_accuracy",
     {{start_prompt, "0\n"}, {accuracy_prompt, std::string(end_of_input_key)}},
     false,
     2,
     opening + start_prompt + "0\n" + accuracy_prompt + "\nKoniec danych wejsciowych\n"},
};

void run_dialogue(const DialogueCase& c) {
    PtySession session(testing_support::program_path("peakseek"));
    ASSERT_TRUE(play(session, c.exchanges));
    if (c.waits_for_key) {
        ASSERT_TRUE(press_key_after(session, closing, "k"));
    }
    EXPECT_EQ(session.wait_exit(), c.exit_status);
    EXPECT_EQ(session.output(), c.transcript);
    EXPECT_TRUE(
        testing_support::same_terminal_mode(session.settings(), session.initial_settings()));
}

TEST(PeakseekDialogue, Table) {
    for (const DialogueCase& c : dialogue_cases) {
        SCOPED_TRACE(c.name);
        run_dialogue(c);
    }
}

// A student's own function: the header names their parameters and every row is their
// function's, as the search library computes it (whose digits the function tests check); the
// rest of the dialogue is the laboratory's.
struct OwnFunctionCase {
    const char* name;
    std::vector<std::string> arguments;
    peakseek::Parameters parameters;
    const char* answers;
};

const OwnFunctionCase own_function_cases[] = {
    // 11 and 5 letters: n1 = 3, n2 = 3, h1 = 2, h2 = 2; the hyphen is no letter.
    {"polish_double_surname",
     {"--surname=Łęcka-Żółcik", "--first-name=Małgo"},
     {3, 3, 2, 2},
     "0.1 8"},
    {"names_as_separate_words", {"--first-name", "Jan", "--surname", "Nowak"}, {3, 1, 2, 2}, "0 6"},
    {"parameters_given", {"--parameters=1,2,2,2"}, {1, 2, 2, 2}, "0.3 10"},
    {"laboratory_parameters_given", {"--parameters=3,1,1,1"}, {3, 1, 1, 1}, "0 6"},
};

std::string expected_run(const peakseek::Parameters& p, double start, int exponent) {
    peakseek::IterationTable table;
    peakseek::newton_search(start, exponent, table, peakseek::make_test_function(p));
    std::string rows;
    for (int number = 0; number < table.row_count; ++number) {
        rows += std::string(peakseek::format_row(number, table.rows[number]).view()) + "\n";
    }
    char point[32];
    std::snprintf(point, sizeof point, "%g", table.point);
    const char* result = table.end == peakseek::SearchEnd::converged
                             ? "Znaleziono ekstremum w punkcie: "
                             : "Nie znaleziono ekstremum z zadana dokladnoscia, ostatni punkt: ";
    return header + rows + result + point + "\n" + closing;
}

TEST(PeakseekDialogue, OwnFunctionFromTheCommandLine) {
    for (const OwnFunctionCase& c : own_function_cases) {
        SCOPED_TRACE(c.name);
        const peakseek::Parameters& p = c.parameters;
        const std::string parameter_line =
            "n1 = " + std::to_string(p.n1) + ", n2 = " + std::to_string(p.n2) +
            ", h1 = " + std::to_string(p.h1) + ", h2 = " + std::to_string(p.h2) + "\n";
        PtySession session(testing_support::program_path("peakseek"), c.arguments);
        ASSERT_TRUE(play(session, {{start_prompt, std::string(c.answers) + "\n"}}));
        ASSERT_TRUE(press_key_after(session, closing, "k"));
        EXPECT_EQ(session.wait_exit(), 0);
        double start = 0;
        int exponent = 0;
        ASSERT_EQ(std::sscanf(c.answers, "%lf %d", &start, &exponent), 2);
        EXPECT_EQ(session.output(), opening.substr(0, opening.find('\n') + 1) + parameter_line +
                                        start_prompt + c.answers + "\n" + accuracy_prompt +
                                        expected_run(p, start, exponent));
    }
}

}  // namespace
