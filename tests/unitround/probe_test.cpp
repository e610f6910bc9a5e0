// unitround's probe on its own, and the program through a pseudo-terminal.

#include <gtest/gtest.h>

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
