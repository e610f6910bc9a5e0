// A flood of SIGCONT during and after the key wait must never leave the terminal in raw mode:
// a SIGCONT handled between putting the terminal back and removing the handlers would switch
// it to raw mode again for good. The race is rare, so the runs are many: the suite makes a few,
// tools/sigcont_flood.sh thousands (NUMLAB_FLOOD_RUNS).
#include <gtest/gtest.h>

#include <atomic>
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

TEST(SigcontFlood, TerminalIsRestoredAfterEveryRun) {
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
            lost += session.expect("key=107\n") ? 0 : 1;
        }
        lost += session.wait_exit() == 107 ? 0 : 1;
        left_raw += same_terminal_mode(session.settings(), session.initial_settings()) ? 0 : 1;
    }
    std::printf("runs: %d, terminal left raw: %d, key lost or wrong: %d\n", runs, left_raw, lost);
    EXPECT_EQ(left_raw, 0);
    EXPECT_EQ(lost, 0);
}

}  // namespace
