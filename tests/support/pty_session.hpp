// Runs a program with a fresh pseudo-terminal as its controlling terminal, standard input and
// standard output, the way a user at a console would, and lets a test wait for text, type keys
// and collect the exit status.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace testing_support {

using namespace std::chrono_literals;

inline constexpr std::chrono::milliseconds default_timeout = 10s;

// The size of the pseudo-terminal, for a screen model that renders what it received.
inline constexpr unsigned short terminal_columns = 200;
inline constexpr unsigned short terminal_rows = 50;

// How the program sits on its terminal.
enum class JobControl {
    // The program leads the terminal's session. Its process group is orphaned, so the kernel
    // discards stop signals sent to it.
    session_leader,
    // As under a job-control shell: a parent leads the session and the program runs in its
    // own foreground process group, where SIGTSTP really stops it.
    foreground_job,
};

class PtySession {
  public:
    // Signals in ignored_at_start are set to be ignored before the program starts, as under
    // nohup or after trap '' SIG in a shell.
    explicit PtySession(const std::string& program,
                        JobControl job_control = JobControl::session_leader,
                        const std::vector<int>& ignored_at_start = {},
                        const std::vector<std::string>& arguments = {});
    // The program given arguments, leading its terminal's session.
    PtySession(const std::string& program, const std::vector<std::string>& arguments)
        : PtySession(program, JobControl::session_leader, {}, arguments) {}
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    // Waits until text appears in the output after the point reached by the previous
    // expect; moves that point past it. False on timeout or when the program ended first.
    bool expect(std::string_view text, std::chrono::milliseconds timeout = default_timeout);
    // Waits until the program has put its terminal into raw mode (no ICANON, no ECHO), so
    // that keys sent next reach wait_for_key as key presses.
    bool expect_raw_mode(std::chrono::milliseconds timeout = default_timeout);
    // Types the bytes, reading the program's output meanwhile so that neither side blocks the
    // other; gives up when the terminal takes nothing more within the default timeout.
    void send(std::string_view bytes);

    // Waits for the program to end, reading its output meanwhile. Returns the exit status,
    // 128 + the signal number for a program killed by a signal, or -1 on timeout.
    int wait_exit(std::chrono::milliseconds timeout = default_timeout);

    // The signal that ended the program, or 0 when it exited by itself (or still runs).
    int end_signal() const { return end_signal_; }

    // Waits until seen(everything written so far, as the terminal received it) is true. False on
    // timeout, or when the program ended without that.
    template <typename Predicate>
    bool expect_output(Predicate seen, std::chrono::milliseconds timeout = default_timeout);
    // Everything written so far, exactly as the terminal received it.
    const std::string& raw_output() const { return raw_; }
    // Everything written so far, with the terminal's "\r\n" turned back into "\n".
    std::string output() const;
    // The output after the last clear-screen sequence: what the screen shows, provided
    // nothing has scrolled off it.
    std::string screen() const;
    // The terminal settings as they are now (read on the master side).
    termios settings() const;
    // The settings the terminal had right after it was created, before the program ran.
    const termios& initial_settings() const { return initial_; }
    // The process running the program (under foreground_job, the parent's child).
    pid_t program_pid() const;
    // The process state letter from /proc (R, S, T for stopped, ...).
    char program_state() const;

  private:
    bool read_available(std::chrono::milliseconds timeout);
    // Reads what is there within a short slice; notes the program's end. False once it ended.
    bool read_or_note_end();
    void record_end(int status);

    int master_ = -1;
    pid_t pid_ = -1;
    int exit_status_ = -1;
    int end_signal_ = 0;
    bool exited_ = false;
    std::string raw_;
    std::string text_;  // raw_ without the terminal's carriage returns
    std::size_t expect_pos_ = 0;
    termios initial_{};
};

template <typename Predicate>
bool PtySession::expect_output(Predicate seen, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (seen(std::string_view(raw_))) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline || !read_or_note_end()) {
            return seen(std::string_view(raw_));
        }
    }
}

// One step of a dialogue: the text after which the answer is typed, and the answer.
struct Exchange {
    std::string wait_for;
    std::string typed;
};

// Types each answer only once the text before it has appeared, as a person would.
::testing::AssertionResult play(PtySession& session, const std::vector<Exchange>& exchanges);
// Waits for the text and for the key wait's raw mode, then presses the key. A key sent before
// raw mode would be taken as part of a line of input, not as a key press.
::testing::AssertionResult press_key_after(PtySession& session, std::string_view text,
                                           std::string_view key);

// True when the two settings agree in every flag and in the control characters raw mode sets.
bool same_terminal_mode(const termios& a, const termios& b);

// What a program run without a terminal wrote and how it ended.
struct DetachedRun {
    std::string output;
    int exit_status;  // as PtySession::wait_exit gives it
};

// Runs the program in a session of its own, without a controlling terminal, with the input
// on a pipe as its standard input and a pipe as its standard output, as a script would.
DetachedRun run_without_terminal(const std::string& program, std::string_view input);

// Path of a built program, from the build's bin directory.
std::string program_path(const std::string& name);

}  // namespace testing_support
