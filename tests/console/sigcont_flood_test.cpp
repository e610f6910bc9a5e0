// A flood of SIGCONT during and after the key wait must never leave the terminal in raw mode:
// a SIGCONT handled between putting the terminal back and removing the handlers would switch
// it to raw mode again for good. The race is rare, so the runs are many: the suite makes a few,
// tools/sigcont_flood.sh thousands (NUMLAB_FLOOD_RUNS).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "pty_session.hpp"

namespace {

using testing_support::program_path;
using testing_support::PtySession;
using testing_support::same_terminal_mode;

constexpr int runs_in_the_suite = 40;
// Every SIGCONT runs a handler that sets the terminal again: under a sanitizer and a loaded
// machine a flooded key wait is slow, not stuck.
constexpr std::chrono::seconds flooded_timeout{30};

int run_count() {
    const char* runs = std::getenv("NUMLAB_FLOOD_RUNS");
    return runs != nullptr ? std::atoi(runs) : runs_in_the_suite;
}

// Sends SIGCONT to the process as fast as it can until told to stop.
class SigcontFlood {
  public:
    explicit SigcontFlood(pid_t pid)
        : thread_([this, pid] {
              while (!stop_.load()) {
                  kill(pid, SIGCONT);
                  std::this_thread::yield();  // the program must get the processor too
              }
          }) {}
    ~SigcontFlood() {
        stop_.store(true);
        thread_.join();
    }
    SigcontFlood(const SigcontFlood&) = delete;
    SigcontFlood& operator=(const SigcontFlood&) = delete;

  private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// LeakSanitizer checks at exit by attaching to the process with ptrace, which stops it with a
// SIGSTOP; a SIGCONT of the flood that lands then cancels that stop and the check waits for
// ever. The flood reaches the exit, so the probe runs without the exit-time leak check.
void no_leak_check_at_exit() {
    const char* options = std::getenv("ASAN_OPTIONS");
    const std::string with_no_leak_check =
        (options != nullptr ? std::string(options) + ":" : std::string()) + "detect_leaks=0";
    setenv("ASAN_OPTIONS", with_no_leak_check.c_str(), 1);
}

TEST(SigcontFlood, TerminalIsRestoredAfterEveryRun) {
    no_leak_check_at_exit();
    const int runs = run_count();
    int left_raw = 0;
    int lost = 0;
    for (int run = 0; run < runs; ++run) {
        PtySession session(program_path("key_probe"));
        ASSERT_TRUE(session.expect("word? "));
        session.send("go\r");
        ASSERT_TRUE(session.expect_raw_mode());
        {
            const SigcontFlood flood(session.program_pid());
            session.send("k");
            // The probe prints the code only after the wait has returned: the flood has then
            // covered the whole way out of raw mode.
            lost += session.expect("key=107\n", flooded_timeout) ? 0 : 1;
        }
        const int status = session.wait_exit();
        if (status != 107) {
            ++lost;
            ADD_FAILURE() << "exit " << status << ", signal " << session.end_signal() << ":\n"
                          << session.output();
        }
        left_raw += same_terminal_mode(session.settings(), session.initial_settings()) ? 0 : 1;
    }
    std::printf("runs: %d, terminal left raw: %d, key lost or wrong: %d\n", runs, left_raw, lost);
    EXPECT_EQ(left_raw, 0);
    EXPECT_EQ(lost, 0);
}

}  // namespace
