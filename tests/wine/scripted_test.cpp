// The programs with their answers on a pipe and no console, as in a script: the Windows output
// is the Linux output with Windows line ends, and the exit statuses agree.
#include <gtest/gtest.h>

#include <string>

#include "both_sides.hpp"

namespace {

using wine_testing::run_scripted;
using wine_testing::Scripted;
using wine_testing::Side;

struct ScriptCase {
    const char* name;
    const char* program;
    std::string input;
};

// The numbers pick the edge: 36 is one above gaussinv's largest dimension, "0.5 5" gives sumorder
// two of its four numbers, and in the matrix of 1 to 9 the outer rows add up to twice the middle
// one, so it is singular.
const ScriptCase script_cases[] = {
    {"peakseek_readme_example", "peakseek", "0 6\n"},
    {"peakseek_refusals_and_end_of_input", "peakseek", "abc 1e999 0 6.5\n"},
    {"peakseek_nan_row", "peakseek", "1e308 5\n"},
    {"peakseek_many_rows", "peakseek", "0.37 15\n"},
    {"sumorder_readme_example", "sumorder", "0.1234 1.2345 12.345 123.45\n"},
    {"sumorder_range_loop", "sumorder", "5 0 50 500 2 3 0.5\n"},
    {"sumorder_end_of_input", "sumorder", "0.5 5\n"},
    {"gaussinv_readme_example", "gaussinv", "2  4 7 2 6\n"},
    {"gaussinv_singular", "gaussinv", "3 1 2 3 4 5 6 7 8 9\n"},
    {"gaussinv_refusals", "gaussinv", "x 36 2 1,5 1 0 0 1 1\n"},
    {"gaussinv_largest", "gaussinv",
     [] {
         std::string input = "35\n";
         // A fixed spread over -50 to 50, the same on every run: i = 0 gives -50, i = 1 gives 7919
         // % 101 - 50 = -9. The largest product, 1224 * 7919, fits in an int.
         for (int i = 0; i < 35 * 35; ++i) {
             input += std::to_string((i * 7919) % 101 - 50) + " ";
         }
         return input + "\n";
     }()},
    {"gaussinv_no_data", "gaussinv", "-3\n"},
    {"unitround", "unitround", ""},
};

void PrintTo(const ScriptCase& c, std::ostream* os) {
    *os << c.name;
}

class ScriptedRun : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptedRun, WindowsWritesTheLinuxTextWithWindowsLineEnds) {
    const ScriptCase& c = GetParam();
    const Scripted on_linux = run_scripted(Side::linux_program, c.program, c.input);
    const Scripted on_windows = run_scripted(Side::windows_program, c.program, c.input);
    EXPECT_EQ(on_windows.output, on_linux.output);
    // The texts compared above can match only with their line ends already made alike, so this
    // flag is what catches a bare line feed.
    EXPECT_TRUE(on_windows.crlf_only) << "a line end without its carriage return";
    EXPECT_EQ(on_windows.exit_status, on_linux.exit_status);
}

// Answers saved by a Windows editor end their lines with "\r\n".
TEST_P(ScriptedRun, WindowsLineEndsInTheInputReadLikeLinuxOnes) {
    const ScriptCase& c = GetParam();
    std::string windows_input;
    for (const char ch : c.input) {
        // "0 6\n" becomes "0 6\r\n"; the empty unitround input stays empty, so its two runs get
        // the same.
        windows_input += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    }
    // Both runs are of the Windows program; how it compares with Linux is left to the test above.
    const Scripted from_lf = run_scripted(Side::windows_program, c.program, c.input);
    const Scripted from_crlf = run_scripted(Side::windows_program, c.program, windows_input);
    EXPECT_EQ(from_crlf.output, from_lf.output);
    EXPECT_EQ(from_crlf.exit_status, from_lf.exit_status);
}

INSTANTIATE_TEST_SUITE_P(Programs, ScriptedRun, ::testing::ValuesIn(script_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
