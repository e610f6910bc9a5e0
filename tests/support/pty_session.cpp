#include "pty_session.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace testing_support {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view clear_sequence = "\x1b[H\x1b[2J";
constexpr std::chrono::milliseconds poll_slice = 20ms;

// The terminal turns each "\n" into "\r\n"; tests compare with the text the program wrote.
std::string without_carriage_returns(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        result += text[i];
    }
    return result;
}

int decode_status(int status) {
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    if (WIFSIGNALED(status)) {
        return 128 + WTERMSIG(status);
    }
    return -1;
}

[[noreturn]] void run_program(const std::string& program,
                              const std::vector<std::string>& arguments) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
}

// Runs the program in its own foreground process group and waits for it the way a shell
// does, passing its end on as this process's exit status. Stops are not reported to the test's
// waitpid, since only the parent sees them.
[[noreturn]] void run_as_foreground_job(const std::string& program,
                                        const std::vector<std::string>& arguments) {
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        signal(SIGTTOU, SIG_IGN);  // a background group may not take the terminal otherwise
        tcsetpgrp(STDIN_FILENO, getpid());
        signal(SIGTTOU, SIG_DFL);
        run_program(program, arguments);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    _exit(decode_status(status));
}

}  // namespace

PtySession::PtySession(const std::string& program, JobControl job_control,
                       const std::vector<int>& ignored_at_start,
                       const std::vector<std::string>& arguments) {
    winsize size{};
    size.ws_col = terminal_columns;
    size.ws_row = terminal_rows;
    int slave = -1;
    if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0) {
        throw std::runtime_error("openpty failed");
    }
    // Read before the program exists: a program that goes straight to its key wait could
    // otherwise switch to raw mode before this read, and the test would compare with that.
    tcgetattr(master_, &initial_);
    pid_ = fork();
    if (pid_ < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid_ == 0) {
        close(master_);
        login_tty(slave);  // a new session, with this terminal as its controlling terminal
        for (const int signal_number : ignored_at_start) {
            signal(signal_number, SIG_IGN);  // kept across exec
        }
        if (job_control == JobControl::foreground_job) {
            run_as_foreground_job(program, arguments);
        }
        run_program(program, arguments);
    }
    close(slave);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

pid_t PtySession::program_pid() const {
    const pid_t foreground = tcgetpgrp(master_);
    return foreground > 0 ? foreground : pid_;
}

char PtySession::program_state() const {
    std::ifstream stat("/proc/" + std::to_string(program_pid()) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t name_end = line.rfind(')');
    return name_end == std::string::npos || name_end + 2 >= line.size() ? '?' : line[name_end + 2];
}

PtySession::~PtySession() {
    if (!exited_) {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    close(master_);
}

bool PtySession::read_available(std::chrono::milliseconds timeout) {
    pollfd poll_fd{master_, POLLIN, 0};
    const int ready = poll(&poll_fd, 1, static_cast<int>(timeout.count()));
    if (ready <= 0) {
        return false;
    }
    char buffer[65536];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) {
        return false;  // EIO: the program closed its side of the terminal
    }
    const std::string_view chunk(buffer, static_cast<std::size_t>(n));
    raw_.append(chunk);
    if (!text_.empty() && text_.back() == '\r' && chunk.front() == '\n') {
        text_.pop_back();  // a "\r\n" split between two reads
    }
    text_ += without_carriage_returns(chunk);
    return true;
}

bool PtySession::expect(std::string_view text, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        const std::size_t found = text_.find(text, expect_pos_);
        if (found != std::string::npos) {
            expect_pos_ = found + text.size();
            return true;
        }
        if (exited_ || Clock::now() >= deadline) {
            return false;
        }
        read_or_note_end();
    }
}

bool PtySession::read_or_note_end() {
    if (exited_) {
        return false;
    }
    if (!read_available(poll_slice)) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            record_end(status);
            // Whatever was written before the end is still readable; look once more.
            while (read_available(0ms)) {
            }
        }
    }
    return true;
}

bool PtySession::expect_raw_mode(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        const termios now = settings();
        if ((now.c_lflag & (ICANON | ECHO)) == 0) {
            return true;
        }
        read_available(poll_slice);
    }
    return false;
}

void PtySession::record_end(int status) {
    exited_ = true;
    exit_status_ = decode_status(status);
    end_signal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

// The master is non-blocking, so a full input queue shows as EAGAIN: a program busy writing
// reads no input until its output is read, and a blocking write here would wait for ever.
void PtySession::send(std::string_view bytes) {
    const auto deadline = Clock::now() + default_timeout;
    while (!bytes.empty() && Clock::now() < deadline) {
        const ssize_t n = write(master_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
            return;
        } else {
            read_available(poll_slice);
        }
    }
}

int PtySession::wait_exit(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!exited_) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            record_end(status);
            break;
        }
        if (Clock::now() >= deadline) {
            return -1;
        }
        read_available(poll_slice);
    }
    while (read_available(0ms)) {
    }
    return exit_status_;
}

std::string PtySession::output() const {
    return without_carriage_returns(raw_);
}

std::string PtySession::screen() const {
    const std::size_t clear = raw_.rfind(clear_sequence);
    if (clear == std::string::npos) {
        return output();
    }
    return without_carriage_returns(std::string_view(raw_).substr(clear + clear_sequence.size()));
}

termios PtySession::settings() const {
    termios now{};
    tcgetattr(master_, &now);
    return now;
}

::testing::AssertionResult play(PtySession& session, const std::vector<Exchange>& exchanges) {
    for (const Exchange& exchange : exchanges) {
        if (!session.expect(exchange.wait_for)) {
            return ::testing::AssertionFailure() << "no \"" << exchange.wait_for << "\" in:\n"
                                                 << session.output();
        }
        session.send(exchange.typed);
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult press_key_after(PtySession& session, std::string_view text,
                                           std::string_view key) {
    if (!session.expect(text)) {
        return ::testing::AssertionFailure() << "no \"" << text << "\" in:\n" << session.output();
    }
    if (!session.expect_raw_mode()) {
        return ::testing::AssertionFailure() << "the program never waited for a key";
    }
    session.send(key);
    return ::testing::AssertionSuccess();
}

bool same_terminal_mode(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

DetachedRun run_without_terminal(const std::string& program, std::string_view input) {
    int to_program[2];
    int from_program[2];
    if (pipe(to_program) != 0 || pipe(from_program) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid == 0) {
        setsid();  // a new session has no controlling terminal
        dup2(to_program[0], STDIN_FILENO);
        dup2(from_program[1], STDOUT_FILENO);
        close(to_program[1]);
        close(from_program[0]);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(to_program[0]);
    close(from_program[1]);
    // The input is small: the pipe takes it whole before the program has to be read.
    const bool written =
        write(to_program[1], input.data(), input.size()) == static_cast<ssize_t>(input.size());
    close(to_program[1]);
    DetachedRun run{{}, -1};
    char buffer[65536];
    for (ssize_t n; (n = read(from_program[0], buffer, sizeof buffer)) > 0;) {
        run.output.append(buffer, static_cast<std::size_t>(n));
    }
    close(from_program[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.exit_status = written ? decode_status(status) : -1;
    return run;
}

std::string program_path(const std::string& name) {
    return std::string(NUMLAB_BIN_DIR) + "/" + name;
}

}  // namespace testing_support
