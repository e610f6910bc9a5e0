// The four programs at a console: the Windows program under wine leaves the same screen as the
// Linux program after the same typed dialogue, and ends with the same exit status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "both_sides.hpp"

namespace {

using wine_testing::AtConsole;
using wine_testing::run_at_console;
using wine_testing::Side;
using wine_testing::Step;

// What the terminal sends for the keys a person presses.
const std::string enter = "\r";
// A lone ESC; f1 and up start with the same byte and differ in what follows it.
const std::string escape = "\x1b";
const std::string f1 = "\x1bOP";
const std::string up = "\x1b[A";

// These strings must stay above dialogue_cases: namespace-scope objects of one source file are
// initialised in order of definition, and the table takes their text while it is built.
const std::string start_prompt = "Okresl punkt inicjalizujacy: ";
const std::string accuracy_prompt = "Okresl dokladnosc (10^(-x)): ";
const std::string peakseek_closing = "Nacisnij dowolny klawisz aby kontynuowac...";
// In the order the program asks; sumorder_range_loop comes back to indexes 0 and 1 for the numbers
// refused there.
const std::string sumorder_prompts[] = {"Podaj liczbe 0-1 :  ", "Podaj liczbe 1-10 :  ",
                                        "Podaj liczbe 10-100 :  ", "Podaj liczbe 100-1000 :  "};
// A prefix: each case appends the error it expects, such as "0.003".
const std::string sumorder_closing = "Blad w dodawaniu wynosi: ";
const std::string dimension_prompt = "Podaj wymiar macierzy: ";
// The label plus the exponent -17, so a step that looks for this text also pins the probe's
// result.
const std::string unitround_screen = "Macheps wynosi 10e-17";

// The name becomes the end of the googletest name, so it must be unique in the table and made of
// letters, digits and underscores.
struct DialogueCase {
    const char* name;
    const char* program;
    std::vector<Step> steps;
};

// A typed line: Enter is added here, so cases give the bare words.
Step answer(const std::string& prompt, const std::string& typed) {
    return {prompt, typed + enter, false};
}
// A single key press, passed on as given; a case that closes with Enter must pass enter itself.
Step key(const std::string& text, const std::string& pressed) {
    return {text, pressed, true};
}

// A gaussinv dialogue: the dimension, each element at its prompt, then the closing key after
// the last text of the result.
std::vector<Step> matrix_entry(int n, const std::vector<std::string>& elements,
                               const std::string& last_text) {
    std::vector<Step> steps{answer(dimension_prompt, std::to_string(n))};
    // Elements are taken row by row without a check against the end, so at least n * n must be
    // given; n = 2 uses four, for a1 1, a1 2, a2 1 and a2 2, and makes six steps in all.
    auto element = elements.begin();
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            const std::string prompt = "a" + std::to_string(i) + " " + std::to_string(j) + " = ";
            steps.push_back(answer(prompt, *element++));
        }
    }
    steps.push_back(key(last_text, "x"));
    return steps;
}

// A refused answer shows in the steps after it. In sumorder_range_loop 5 and 0 lie outside 0-1 and
// 1-10 while 50 and 500 fit, so the second round asks for the first two again; 2 is refused, 3
// taken, and 0.5 ends the third. Where one line answers several prompts, as "0 -2" does, the later
// prompts get no step. gaussinv_inverse looks for the last row of the inverse of 4 7 / 2 6: the
// determinant is 10, giving -2/10 and 4/10.
const DialogueCase dialogue_cases[] = {
    {"peakseek_example_from_zero",
     "peakseek",
     {answer(start_prompt, "0"), answer(accuracy_prompt, "6"), key(peakseek_closing, "a")}},
    {"peakseek_one_line_answers_both",
     "peakseek",
     {answer(start_prompt, "0 -2"), key(peakseek_closing, enter)}},
    {"peakseek_refused_words",
     "peakseek",
     {answer(start_prompt, "abc"), answer(start_prompt, "0,5 7"), answer(start_prompt, "0"),
      answer(accuracy_prompt, "6.5 9"), answer(accuracy_prompt, "3"), key(peakseek_closing, f1)}},
    {"peakseek_overflow_from_minus_800",
     "peakseek",
     {answer(start_prompt, "-800"), answer(accuracy_prompt, "3"), key(peakseek_closing, up)}},
    {"peakseek_search_from_a_quarter",
     "peakseek",
     {answer(start_prompt, "0.25"), answer(accuracy_prompt, "12"), key(peakseek_closing, "a")}},
    {"sumorder_worked_example",
     "sumorder",
     {answer(sumorder_prompts[0], "0.1234 1.2345 12.345 123.45"),
      key(sumorder_closing + "0.003", "a")}},
    {"sumorder_range_loop",
     "sumorder",
     {answer(sumorder_prompts[0], "5"), answer(sumorder_prompts[1], "0"),
      answer(sumorder_prompts[2], "50"), answer(sumorder_prompts[3], "500"),
      answer(sumorder_prompts[0], "2"), answer(sumorder_prompts[1], "3"),
      answer(sumorder_prompts[0], "0.5"), key(sumorder_closing + "0", enter)}},
    {"sumorder_tie_goes_to_even",
     "sumorder",
     {answer(sumorder_prompts[0], "0.125 10 100 1000"), key(sumorder_closing + "-0.025", escape)}},
    {"gaussinv_inverse", "gaussinv",
     matrix_entry(2, {"4", "7", "2", "6"}, "|     -0.20|      0.40|\n----------------------")},
    {"gaussinv_no_inverse", "gaussinv",
     matrix_entry(2, {"1", "2", "2", "4"}, "Macierz nie posiada macierzy do niej odwrotnej")},
    {"gaussinv_wide_cells", "gaussinv",
     matrix_entry(3, {"2", "3", "5", "1", "7", "1", "1", "7", "1"}, "Macierz odwrotna")},
    {"gaussinv_refused_words",
     "gaussinv",
     {answer(dimension_prompt, "2.5"), key("Podana liczba jest niepoprawna", "k"),
      answer(dimension_prompt, "1"), answer("a1 1 = ", "1,5"), answer("a1 1 = ", "-.5"),
      key("|     -2.00|\n-----------", enter)}},
    {"gaussinv_no_data", "gaussinv", {answer(dimension_prompt, "0"), key("Brak danych", "q")}},
    {"unitround_enter", "unitround", {key(unitround_screen, enter)}},
    {"unitround_escape", "unitround", {key(unitround_screen, escape)}},
    {"unitround_letter", "unitround", {key(unitround_screen, "a")}},
    {"unitround_f1", "unitround", {key(unitround_screen, f1)}},
    {"unitround_up", "unitround", {key(unitround_screen, up)}},
};

// googletest finds this by argument-dependent lookup, so it must stay in DialogueCase's namespace;
// failures then show the case's name rather than raw bytes.
void PrintTo(const DialogueCase& c, std::ostream* os) {
    *os << c.name;
}

class AtTheConsole : public ::testing::TestWithParam<DialogueCase> {};

TEST_P(AtTheConsole, WindowsShowsTheLinuxScreenAndEndsTheSame) {
    const DialogueCase& c = GetParam();
    const AtConsole on_linux = run_at_console(Side::linux_program, c.program, c.steps);
    // Linux goes first as the reference: a script that doesn't fit the program stops the test
    // here, with the raw output, before the Windows run.
    ASSERT_EQ(on_linux.failure, "") << on_linux.raw;
    const AtConsole on_windows = run_at_console(Side::windows_program, c.program, c.steps);
    ASSERT_EQ(on_windows.failure, "") << on_windows.raw;
    EXPECT_EQ(on_windows.screen, on_linux.screen);
    EXPECT_EQ(on_windows.exit_status, on_linux.exit_status);
    EXPECT_TRUE(on_windows.terminal_restored);
}

INSTANTIATE_TEST_SUITE_P(Dialogues, AtTheConsole, ::testing::ValuesIn(dialogue_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The README's example session, character for character, as the Windows program shows it.
TEST(DocumentedExample, PeakseekFromZeroOnWindows) {
    // The 0 and 6 after the prompts are the typed answers, which show on the screen too; the
    // closing key a leaves no mark.
    const std::string expected =
        "sin (2*PI*n1*x) + (-1)^h1 * cos (2*PI*n2*x) + e^(-h2*x)\n"
        "n1 = 3, n2 = 1, h1 = 1, h2 = 1\n"
        "Okresl punkt inicjalizujacy: 0\n"
        "Okresl dokladnosc (10^(-x)): 6\n"
        "\n"
        "\n"
        "Nr   x                   f'(x)                   f(x)         f''(x)\n"
        " 0.  0.0000000000e+00    1.7849556000e+01        0.000e+00      +\n"
        " 1. -4.4096480936e-01   -1.2166328520e+01        1.589e+00      +\n"
        " 2. -3.9804199810e-01    1.2380298964e+00        1.352e+00      +\n"
        " 3. -4.0212154401e-01   -1.6608343331e-02        1.349e+00      +\n"
        " 4. -4.0206818988e-01   -2.3823877576e-06        1.349e+00      +\n"
        " 5. -4.0206818223e-01   -3.4720056691e-14        1.349e+00      +\n"
        "Znaleziono ekstremum w punkcie: -0.402068\n"
        "\n"
        "Nacisnij dowolny klawisz aby kontynuowac...\n";
    // The same steps as peakseek_example_from_zero, but held against fixed text: a change that
    // altered both programs alike would pass there and fail here.
    const AtConsole on_windows = run_at_console(
        Side::windows_program, "peakseek",
        {answer(start_prompt, "0"), answer(accuracy_prompt, "6"), key(peakseek_closing, "a")});
    ASSERT_EQ(on_windows.failure, "") << on_windows.raw;
    EXPECT_EQ(on_windows.screen.text, expected);
    EXPECT_EQ(on_windows.exit_status, 0);
}

}  // namespace
