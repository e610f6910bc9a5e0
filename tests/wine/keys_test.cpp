// wait_for_key on Windows under wine, through the probe program: the same codes as on Linux
// for the same keys, where wine's console can deliver them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "both_sides.hpp"
#include "pty_session.hpp"

namespace {

using wine_testing::AtConsole;
using wine_testing::run_at_console;
using wine_testing::run_scripted;
using wine_testing::Side;
using wine_testing::Step;

struct KeyPress {
    const char* name;
    std::string bytes;  // what the terminal sends
    // Set for 0x03, which a terminal in its usual mode turns into SIGINT instead of passing on;
    // probe_steps then holds the key back.
    bool interrupts_outside_the_wait = false;
};

const KeyPress same_keys[] = {
    {"letter", "a"},
    {"enter", "\r"},
    {"escape", "\x1b"},
    {"tab", "\t"},
    {"shift_tab", "\x1b[Z"},
    {"backspace", "\x7f"},
    {"ctrl_c_is_a_key", "\x03", true},
    {"f1", "\x1bOP"},
    {"f5", "\x1b[15~"},
    {"f12", "\x1b[24~"},
    {"up", "\x1b[A"},
    {"home", "\x1b[H"},
    {"page_down", "\x1b[6~"},
    {"insert", "\x1b[2~"},
    {"delete", "\x1b[3~"},
    {"ctrl_left", "\x1b[1;5D"},
    {"shift_f1", "\x1b[1;2P"},
    {"alt_letter",
     "\x1b"
     "a"},
    {"latin1_character", "\xc3\xb3"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in KeyPress's namespace;
// cases are then shown by name, not as escape bytes.
void PrintTo(const KeyPress& c, std::ostream* os) {
    *os << c.name;
}

using namespace std::chrono_literals;

// The word ends in \r, the byte Enter sends, and on Linux is typed without waiting for raw mode;
// the key waits for it on both sides.
std::vector<Step> probe_steps(const std::string& key, bool interrupts_outside_the_wait = false) {
    constexpr auto wait_reached = 1s;
    return {{"word? ", "go\r", false},
            {"waiting", key, true, interrupts_outside_the_wait ? wait_reached : 0ms}};
}

class KeyAtTheWait : public ::testing::TestWithParam<KeyPress> {};

TEST_P(KeyAtTheWait, GivesTheLinuxCodes) {
    const KeyPress& press = GetParam();
    const std::vector<Step> steps = probe_steps(press.bytes, press.interrupts_outside_the_wait);
    const AtConsole on_linux = run_at_console(Side::linux_program, "key_probe", steps);
    // A failed dialogue leaves exit_status at -1 on either side, so two failures could compare
    // equal below.
    ASSERT_EQ(on_linux.failure, "");
    const AtConsole on_windows = run_at_console(Side::windows_program, "key_probe", steps);
    ASSERT_EQ(on_windows.failure, "") << on_windows.raw;
    EXPECT_EQ(on_windows.screen, on_linux.screen);
    EXPECT_EQ(on_windows.exit_status, on_linux.exit_status);
    EXPECT_TRUE(on_windows.terminal_restored);
}

// The names become part of the test names, so each must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Keys, KeyAtTheWait, ::testing::ValuesIn(same_keys),
                         [](const auto& info) { return std::string(info.param.name); });

// The first read takes "ahead" and leaves 34 in the entered line. The key wait must pass over it
// and report x, code 120, and the next read must still get 34.
TEST(KeyAtTheWaitOnWindows, LeavesTypedAheadInputForTheDialogue) {
    const std::vector<Step> steps = {{"word? ", "ahead 34\r", false}, {"waiting", "x", true}};
    const AtConsole on_windows = run_at_console(Side::windows_program, "key_probe", steps);
    ASSERT_EQ(on_windows.failure, "") << on_windows.raw;
    EXPECT_NE(on_windows.screen.text.find("key=120\nnext=34\n"), std::string::npos)
        << on_windows.raw;
    EXPECT_EQ(on_windows.exit_status, 120);
}

TEST(KeyAtTheWaitOnWindows, WithoutAConsoleReturnsMinusOne) {
    for (const Side side : {Side::linux_program, Side::windows_program}) {
        SCOPED_TRACE(wine_testing::side_name(side));
        // No terminal turns \r into a line end on a pipe, so the word ends in \n.
        const wine_testing::Scripted run = run_scripted(side, "key_probe", "go\n");
        EXPECT_EQ(run.output, "word? word=go\nwaiting\nkey=-1\n");
        // An exit status keeps the low eight bits, so -1 arrives as 255.
        EXPECT_EQ(run.exit_status, 255);
    }
}

}  // namespace
