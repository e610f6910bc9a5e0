// wait_for_key through a real pseudo-terminal: the probe program reads one word, waits for a
// key and prints the codes it got.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "pty_session.hpp"
#include "shell_script.hpp"

namespace {

using testing_support::program_path;
using testing_support::PtySession;
using testing_support::same_terminal_mode;
using namespace std::chrono_literals;

struct KeyPress {
    const char* name;
    std::string_view bytes;
    const char* expected;  // the probe's report
    int exit_status;       // the first code, as an exit status
};

const KeyPress key_presses[] = {
    {"letter", "a", "key=97\n", 97},
    {"enter", "\r", "key=13\n", 13},
    {"escape_alone", "\x1b", "key=27\n", 27},
    {"ctrl_c_does_not_interrupt", "\x03", "key=3\n", 3},
    {"ctrl_backslash_does_not_quit", "\x1c", "key=28\n", 28},
    {"ctrl_z_does_not_stop", "\x1a", "key=26\n", 26},
    {"backspace_as_on_a_pc", "\x7f", "key=8\n", 8},
    {"f1_xterm", "\x1bOP", "key=0\next=59\n", 0},
    {"f5_vt220", "\x1b[15~", "key=0\next=63\n", 0},
    {"f12", "\x1b[24~", "key=0\next=134\n", 0},
    {"up", "\x1b[A", "key=0\next=72\n", 0},
    {"page_down", "\x1b[6~", "key=0\next=81\n", 0},
    {"delete", "\x1b[3~", "key=0\next=83\n", 0},
    {"ctrl_left", "\x1b[1;5D", "key=0\next=115\n", 0},
    {"linux_console_f2", "\x1b[[B", "key=0\next=60\n", 0},
    {"utf8_key", "\xc3\xb3", "key=-13\n", 243},
    {"unknown_sequence_then_key", "\x1b[99~x", "key=120\n", 120},
    {"sequence_longer_than_the_buffer_skipped_whole",
     "\x1b["
     "9999999999999999999999999999999999999999"
     "~x",
     "key=120\n", 120},
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const KeyPress& c, std::ostream* os) {
    *os << c.name;
}

class WaitForKey : public ::testing::TestWithParam<KeyPress> {};

TEST_P(WaitForKey, ReturnsTheKeyCodeAndRestoresTheTerminal) {
    const KeyPress& press = GetParam();
    PtySession session(program_path("key_probe"));
    ASSERT_TRUE(session.expect("word? "));
    session.send("go\r");
    ASSERT_TRUE(session.expect("waiting\n"));
    ASSERT_TRUE(session.expect_raw_mode());
    session.send(press.bytes);
    EXPECT_TRUE(session.expect(press.expected)) << session.output();
    EXPECT_EQ(session.wait_exit(), press.exit_status);
    EXPECT_TRUE(same_terminal_mode(session.settings(), session.initial_settings()));
    EXPECT_EQ(session.output().find('\x1b'), std::string::npos) << "keys must not be echoed";
}

INSTANTIATE_TEST_SUITE_P(Keys, WaitForKey, ::testing::ValuesIn(key_presses),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WaitForKeyInput, LeavesBufferedInputForTheDialogue) {
    PtySession session(program_path("key_probe"));
    ASSERT_TRUE(session.expect("word? "));
    session.send("ahead 34\r");
    ASSERT_TRUE(session.expect("waiting\n"));
    ASSERT_TRUE(session.expect_raw_mode());
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(session.output().find("key="), std::string::npos)
        << "the rest of the typed line must not end the wait";
    session.send("x");
    EXPECT_TRUE(session.expect("key=120\nnext=34\n"));
    EXPECT_EQ(session.wait_exit(), 120);
}

// Keys that arrive in the same burst as the word's line, before raw mode is entered.
const KeyPress keys_typed_ahead[] = {
    {"key_typed_before_the_wait", "go\rq", "key=113\n", 113},
    // The terminal's line discipline turned this Enter into a line feed before the wait
    // began; it still is the Enter key.
    {"enter_typed_before_the_wait", "go\r\r", "key=13\n", 13},
};

TEST(WaitForKeyInput, KeepsAKeyTypedBeforeTheWait) {
    for (const KeyPress& press : keys_typed_ahead) {
        SCOPED_TRACE(press.name);
        PtySession session(program_path("key_probe"));
        ASSERT_TRUE(session.expect("word? "));
        session.send(press.bytes);
        EXPECT_TRUE(session.expect(press.expected)) << session.output();
        EXPECT_EQ(session.wait_exit(), press.exit_status);
    }
}

TEST(WaitForKeySignals, EndingSignalRestoresTheTerminalFirst) {
    for (const int signal_number : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
        PtySession session(program_path("key_probe"));
        ASSERT_TRUE(session.expect("word? "));
        session.send("go\r");
        ASSERT_TRUE(session.expect_raw_mode());
        kill(session.program_pid(), signal_number);
        EXPECT_EQ(session.wait_exit(), 128 + signal_number);
        EXPECT_TRUE(same_terminal_mode(session.settings(), session.initial_settings()))
            << "signal " << signal_number;
    }
}

bool becomes_state(const PtySession& session, char state) {
    for (int tries = 0; tries < 500; ++tries) {
        if (session.program_state() == state) {
            return true;
        }
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

TEST(WaitForKeySignals, StopRestoresAndContinueReentersRawMode) {
    PtySession session(program_path("key_probe"), testing_support::JobControl::foreground_job);
    ASSERT_TRUE(session.expect("word? "));
    session.send("go\r");
    ASSERT_TRUE(session.expect_raw_mode());
    kill(session.program_pid(), SIGTSTP);
    ASSERT_TRUE(becomes_state(session, 'T'));
    EXPECT_TRUE(same_terminal_mode(session.settings(), session.initial_settings()));
    kill(session.program_pid(), SIGCONT);
    ASSERT_TRUE(session.expect_raw_mode());
    session.send("k");
    EXPECT_TRUE(session.expect("key=107\n"));
    EXPECT_EQ(session.wait_exit(), 107);
    EXPECT_TRUE(same_terminal_mode(session.settings(), session.initial_settings()));
}

// Under nohup or trap '' HUP INT TERM QUIT those signals must not end the wait, nor stop it
// under job control when SIGTSTP was ignored; the key still ends the program with its code.
TEST(WaitForKeySignals, SignalsIgnoredAtStartStayIgnored) {
    const std::vector<int> ignored = {SIGHUP, SIGINT, SIGTERM, SIGQUIT, SIGTSTP};
    PtySession session(program_path("key_probe"), testing_support::JobControl::foreground_job,
                       ignored);
    ASSERT_TRUE(session.expect("word? "));
    session.send("go\r");
    ASSERT_TRUE(session.expect_raw_mode());
    for (const int signal_number : ignored) {
        kill(session.program_pid(), signal_number);
    }
    std::this_thread::sleep_for(200ms);
    EXPECT_NE(session.program_state(), 'T') << "an ignored SIGTSTP stopped the program";
    ASSERT_TRUE(session.expect_raw_mode());
    session.send("k");
    EXPECT_TRUE(session.expect("key=107\n")) << session.output();
    EXPECT_EQ(session.wait_exit(), 107);
    EXPECT_EQ(session.end_signal(), 0);
    EXPECT_TRUE(same_terminal_mode(session.settings(), session.initial_settings()));
}

// A shell script in the terminal that starts the probe as a background job (its own process
// group, under job control) and then reads a line in the foreground. SIGTTOU is ignored, as a
// shell or a wrapper may leave it, so the kernel would not stop a background job that changes
// the terminal's settings: only the key wait's own check keeps it off the terminal.
// The job reports its own status: the shell may have reaped it before a wait asks.
std::string background_job_script() {
    return "set -m\n"
           "trap '' TTOU\n"
           "{ echo go | " +
           testing_support::shell_quoted(program_path("key_probe")) +
           "; echo \"background ended: $?\"; } &\n"
           "printf 'line? '\n"
           "read -r line\n"
           "echo \"foreground read: $line\"\n"
           "wait";
}

// A program in the background does not wait: its key wait ends at once, as without a
// terminal, and the keys typed meanwhile belong to the foreground.
TEST(WaitForKeyInBackground, EndsAtOnceAndLeavesTheTerminalToTheForeground) {
    const testing_support::ShellScript script(background_job_script());
    PtySession session(script.path());
    // The job and the shell write in either order.
    ASSERT_TRUE(session.expect_output([](std::string_view seen) {
        return seen.find("key=-1\r\nbackground ended: 255\r\n") != std::string_view::npos &&
               seen.find("line? ") != std::string_view::npos;
    })) << session.output();
    EXPECT_TRUE(same_terminal_mode(session.settings(), session.initial_settings()));
    session.send("abc\r");
    EXPECT_TRUE(session.expect("foreground read: abc\n")) << session.output();
    EXPECT_EQ(session.wait_exit(), 0);
    EXPECT_TRUE(same_terminal_mode(session.settings(), session.initial_settings()));
}

TEST(WaitForKeyNoTerminal, ReturnsMinusOneAtOnce) {
    const testing_support::DetachedRun run =
        testing_support::run_without_terminal(program_path("key_probe"), "go\n");
    EXPECT_EQ(run.output, "word? word=go\nwaiting\nkey=-1\n");
    EXPECT_EQ(run.exit_status, 255);
}

}  // namespace
