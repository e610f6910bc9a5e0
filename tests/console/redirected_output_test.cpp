// Every program run as in a script: answers from a pipe, output to a pipe, no terminal. The
// output must be plain text (no screen clearing or other escape sequence) and complete (nothing
// left in the buffer at the end), and the key wait must end at once.
#include <gtest/gtest.h>

#include <string>

#include "pty_session.hpp"
#include "shell_script.hpp"

namespace {

using testing_support::program_path;
using testing_support::run_without_terminal;

constexpr int no_key = 255;  // wait_for_key's -1 as an exit status
constexpr std::string_view closing_key_note = "Nacisnij dowolny klawisz aby zakonczyc program\n";

// gaussinv's whole output for the 1 x 1 matrix 4: with nothing cleared, the entry's prompts and
// redrawn tables would pile up in the output, so only the tables come.
const std::string one_by_one_inverse =
    "Macierz wejsciowa\n"
    "-----------\n|      4.00|\n-----------\n\n"
    "Macierz odwrotna\n"
    "-----------\n|      0.25|\n-----------\n\n";

struct RedirectedCase {
    const char* name;
    const char* program;
    std::string input;
    int exit_status;
    std::string output;
};

const RedirectedCase redirected_cases[] = {
    {"peakseek", "peakseek", "0 -2\n", 0,
     "sin (2*PI*n1*x) + (-1)^h1 * cos (2*PI*n2*x) + e^(-h2*x)\n"
     "n1 = 3, n2 = 1, h1 = 1, h2 = 1\n"
     "Okresl punkt inicjalizujacy: Okresl dokladnosc (10^(-x)): \n\n"
     "Nr   x                   f'(x)                   f(x)         f''(x)\n"
     " 0.  0.0000000000e+00\t 1.7849556000e+01\t 0.000e+00 \t+\n"
     " 1. -4.4096480936e-01\t-1.2166328520e+01\t 1.589e+00 \t+\n"
     "Znaleziono ekstremum w punkcie: -0.440965\n"
     "\nNacisnij dowolny klawisz aby kontynuowac...\n"},
    // The difference ends the output without a line end; it must still come out.
    {"sumorder", "sumorder", "0.5 5 50 500\n", no_key,
     "Podaj liczbe 0-1 :  Podaj liczbe 1-10 :  Podaj liczbe 10-100 :  "
     "Podaj liczbe 100-1000 :  "
     "Wynik dodawania liczb od pierwszej do ostatniej to: 555.5\n"
     "Wynik dodawania liczb od ostatniej do pierwszej to: 555.5\n"
     "Blad w dodawaniu wynosi: 0"},
    {"gaussinv", "gaussinv", "1 4\n", 1, one_by_one_inverse},
    {"unitround", "unitround", "", no_key, "Macheps wynosi 10e-17"},
    // Nothing can be cleared in a file: a matrix without an inverse gets the report under its
    // table, and no right half that would read as an inverse.
    {"gaussinv_without_inverse", "gaussinv", "1 0\n", 1,
     "Macierz wejsciowa\n"
     "-----------\n|      0.00|\n-----------\n\n"
     "Wyznacznik danej macierzy jest rowny 0\n"
     "Macierz nie posiada macierzy do niej odwrotnej\n"},
    // A Windows editor starts a UTF-8 file with a byte-order mark; the first number still counts.
    {"byte_order_mark_skipped", "gaussinv",
     "\xEF\xBB\xBF"
     "1 4\n",
     1, one_by_one_inverse},
    // Only a whole mark at the very start is skipped: a broken one is a refused word, and the
    // numbers after it on its line go with it.
    {"broken_byte_order_mark_refused", "sumorder",
     "\xEF\xBB"
     " 0.5 5 50 500\n",
     2,
     "Podaj liczbe 0-1 :  \nPodana liczba z zakresu 0-1 jest nieprawidlowa\n\n"
     "Podaj liczbe 0-1 :  \nKoniec danych wejsciowych\n"},
};

TEST(RedirectedOutput, IsPlainCompleteText) {
    for (const RedirectedCase& c : redirected_cases) {
        SCOPED_TRACE(c.name);
        const auto run = run_without_terminal(program_path(c.program), c.input);
        EXPECT_EQ(run.output, c.output);
        EXPECT_EQ(run.exit_status, c.exit_status);
    }
}

// Typed at a terminal, "printf '1 4\n' | gaussinv > inverse.txt" would otherwise leave the screen
// blank while the program waits for its closing key: the terminal gets one line saying that a
// key ends the program, and the file stays exactly what the program wrote.
TEST(RedirectedOutput, TerminalIsToldThatAKeyEndsTheProgram) {
    for (const RedirectedCase& c : redirected_cases) {
        if (std::string_view(c.name) != c.program) {
            continue;
        }
        SCOPED_TRACE(c.name);
        const testing_support::TemporaryFile output;
        const testing_support::ShellScript shell(
            "printf %s " + testing_support::shell_quoted(c.input) + " | " +
            testing_support::shell_quoted(program_path(c.program)) + " > " +
            testing_support::shell_quoted(output.path()));
        testing_support::PtySession session(shell.path());
        ASSERT_TRUE(session.expect(closing_key_note)) << session.output();
        ASSERT_TRUE(session.expect_raw_mode());
        session.send("x");
        EXPECT_EQ(session.wait_exit(), c.exit_status == no_key ? 'x' : c.exit_status);
        EXPECT_EQ(session.output(), closing_key_note);
        EXPECT_EQ(output.contents(), c.output);
    }
}

// "gaussinv < in > out &" at a terminal with "stty tostop": the job has no keys coming to it,
// so its wait ends at once, and it must not write the closing-key note either, since that
// write would stop the job (SIGTTOU) until it is brought to the foreground.
// The job writes its program's status to a file itself: dash under "set -m" reports a finished
// background job as soon as it notices the end and forgets it then, so "wait $!" run after a
// quick program had ended (unitround reads nothing) found no such job and gave 127. A job
// stopped by SIGTTOU never writes the file, and the status shown is empty.
std::string background_job_script(const RedirectedCase& c, const std::string& output_path,
                                  const std::string& status_path) {
    using testing_support::shell_quoted;
    return "stty tostop\n"
           "set -m\n"
           "{ printf %s " +
           shell_quoted(c.input) + " | " + shell_quoted(program_path(c.program)) + " > " +
           shell_quoted(output_path) + "; echo $? > " + shell_quoted(status_path) +
           "; } &\n"
           "wait\n"
           "echo \"job ended: $(cat " +
           shell_quoted(status_path) + ")\"";
}

TEST(RedirectedOutput, BackgroundJobLeavesTheTerminalAlone) {
    for (const RedirectedCase& c : redirected_cases) {
        if (std::string_view(c.name) != c.program) {
            continue;
        }
        SCOPED_TRACE(c.name);
        const testing_support::TemporaryFile output;
        const testing_support::TemporaryFile status;
        const testing_support::ShellScript shell(
            background_job_script(c, output.path(), status.path()));
        testing_support::PtySession session(shell.path());
        EXPECT_EQ(session.wait_exit(), 0);
        // The shell's own job report comes first.
        const std::string shown = session.output();
        EXPECT_TRUE(shown.ends_with("job ended: " + std::to_string(c.exit_status) + "\n")) << shown;
        EXPECT_EQ(shown.find(closing_key_note), std::string::npos) << shown;
        EXPECT_EQ(output.contents(), c.output);
    }
}

// The largest dialogue drew its table before each of the 1225 elements, 33.7 MB in all; the
// output holds the input table and the inverse, whole, and nothing else.
TEST(RedirectedOutput, LargestMatrixIsItsTwoTables) {
    constexpr int n = 35;
    std::string input = std::to_string(n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            input += i == j ? " 1" : " 0";
        }
        input += "\n";
    }
    const std::string dashes = std::string(static_cast<std::size_t>(11) * n, '-') + "\n";
    std::string identity;
    for (int i = 0; i < n; ++i) {
        identity += dashes + "|";
        for (int j = 0; j < n; ++j) {
            identity += i == j ? "      1.00|" : "      0.00|";
        }
        identity += "\n";
    }
    identity += dashes + "\n";
    const auto run = run_without_terminal(program_path("gaussinv"), input);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.output, "Macierz wejsciowa\n" + identity + "Macierz odwrotna\n" + identity);
}

}  // namespace
