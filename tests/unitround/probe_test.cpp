// unitround's probe on its own, and the program through a pseudo-terminal.

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <string_view>

#include "epsilon_probe.hpp"
#include "pty_session.hpp"

namespace {

using testing_support::PtySession;

// 10^-16 is the first power to vanish next to 1 once each sum is rounded to double; a sum
// kept with a 64-bit significand would report -21.
TEST(EpsilonProbe, ReportsTheExponentAfterTheVanishedPower) {
    EXPECT_EQ(unitround::decimal_epsilon_exponent(), -17);
}

struct ProbeCase {
    double quotient;
    double sum;
};

// Each pass as the nearest doubles to the decimals: 10^-k is exact as a divisor, so one
// division rounds it, and 1 + 10^-k is far from a tie. 10^-16 is under half the spacing
// 2^-52 of doubles just above 1 and leaves 1.
const ProbeCase probe_cases[] = {
    {1e-1, 1.1},
    {1e-2, 1.01},
    {1e-3, 1.001},
    {1e-4, 1.0001},
    {1e-5, 1.00001},
    {1e-6, 1.000001},
    {1e-7, 1.0000001},
    {1e-8, 1.00000001},
    {1e-9, 1.000000001},
    {1e-10, 1.0000000001},
    {1e-11, 1.00000000001},
    {1e-12, 1.000000000001},
    {1e-13, 1.0000000000001},
    {1e-14, 1.00000000000001},
    {1e-15, 1.000000000000001},
    {1e-16, 1.0},
};

// The passes the page shows are the probe's own: as many as the printed exponent says, the
// last the only one whose sum is 1.
TEST(EpsilonProbe, KeepsEveryPassAsItRoundedIt) {
    unitround::ProbeRecord record;
    const int exponent = unitround::decimal_epsilon_exponent(record);
    ASSERT_EQ(record.count, std::size(probe_cases));
    EXPECT_EQ(record.probes[record.count - 1].k, -exponent - 1);
    for (std::size_t i = 0; i < record.count; ++i) {
        const unitround::Probe& probe = record.probes[i];
        SCOPED_TRACE(probe.k);
        EXPECT_EQ(probe.k, static_cast<int>(i) + 1);
        EXPECT_EQ(probe.quotient, probe_cases[i].quotient);
        EXPECT_EQ(probe.sum, probe_cases[i].sum);
        EXPECT_EQ(probe.equals_one, i + 1 == record.count);
    }
}

// The whole screen: 21 characters and no line end.
constexpr std::string_view expected_screen = "Macheps wynosi 10e-17";

struct KeyCase {
    const char* name;
    std::string_view bytes;
    int exit_status;
};

// A function key gives 0 and the program ends before its own code could be read.
const KeyCase key_cases[] = {
    {"enter", "\r", 13},
    {"function_key_f1", "\x1bOP", 0},
    {"plain_key", "z", 122},
};

TEST(UnitroundProgram, PrintsTheEstimateAndEndsWithTheKeyCode) {
    for (const KeyCase& c : key_cases) {
        SCOPED_TRACE(c.name);
        PtySession session(testing_support::program_path("unitround"));
        ASSERT_TRUE(testing_support::press_key_after(session, expected_screen, c.bytes));
        EXPECT_EQ(session.wait_exit(), c.exit_status);
        EXPECT_NE(session.screen(), session.output()) << "the console was not cleared";
        EXPECT_EQ(session.screen(), expected_screen);
        EXPECT_TRUE(
            testing_support::same_terminal_mode(session.settings(), session.initial_settings()));
    }
}

}  // namespace
