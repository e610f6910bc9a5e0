#include "both_sides.hpp"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "pty_session.hpp"

namespace wine_testing {
namespace {

using namespace std::chrono_literals;

// wine starts in about a second, far slower the first time in a prefix.
constexpr auto step_timeout = 60s;

std::string program_path(Side side, const std::string& name) {
    return std::string(side == Side::linux_program ? NUMLAB_LINUX_DIR : NUMLAB_WINDOWS_DIR) + "/" +
           name;
}

std::string without_blanks(std::string_view text) {
    std::string result;
    std::copy_if(text.begin(), text.end(), std::back_inserter(result),
                 [](char c) { return c != ' ' && c != '\n'; });
    return result;
}

int status_of(int status) {
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

// Reads the program's output until it has ended. Not until the end of the pipe: a wineserver
// that the program's wine started inherits the pipe and keeps it open for seconds after.
std::string read_until_exit(int fd, pid_t pid, int& status) {
    constexpr int poll_slice_ms = 20;
    std::string raw;
    char buffer[65536];
    bool ended = false;
    for (;;) {
        pollfd poll_fd{fd, POLLIN, 0};
        const int ready = poll(&poll_fd, 1, ended ? 0 : poll_slice_ms);
        if (ready > 0) {
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            raw.append(buffer, static_cast<std::size_t>(n));
        } else if (ended) {
            break;  // everything written before the end has been read
        } else {
            ended = waitpid(pid, &status, WNOHANG) == pid;
        }
    }
    if (!ended) {
        waitpid(pid, &status, 0);
    }
    return raw;
}

}  // namespace

const char* side_name(Side side) {
    return side == Side::linux_program ? "Linux" : "Windows under wine";
}

AtConsole run_at_console(Side side, const std::string& program, const std::vector<Step>& steps) {
    testing_support::PtySession session(program_path(side, program));
    AtConsole result{};
    std::size_t position = 0;
    for (const Step& step : steps) {
        const std::string wanted = without_blanks(step.wait_for);
        std::size_t found = std::string::npos;
        const bool seen = session.expect_output(
            [&](std::string_view raw) {
                found = without_blanks(written_text(raw)).find(wanted, position);
                return found != std::string::npos;
            },
            step_timeout);
        if (!seen) {
            result.failure = std::string(side_name(side)) + ": no \"" + step.wait_for + "\"";
            break;
        }
        position = found + wanted.size();
        // wine's console takes the terminal into raw mode only while the program reads; what is
        // typed before that is echoed and cooked by the terminal itself.
        const bool needs_raw_mode = step.at_key_wait || side == Side::windows_program;
        if (needs_raw_mode && !session.expect_raw_mode(step_timeout)) {
            result.failure =
                std::string(side_name(side)) + ": never read after \"" + step.wait_for + "\"";
            break;
        }
        std::this_thread::sleep_for(step.settle);
        session.send(step.typed);
    }
    result.exit_status = result.failure.empty() ? session.wait_exit(step_timeout) : -1;
    result.terminal_restored =
        testing_support::same_terminal_mode(session.settings(), session.initial_settings());
    result.raw = session.raw_output();
    result.screen = render_screen(result.raw);
    return result;
}

Scripted run_scripted(Side side, const std::string& program, const std::string& input) {
    int to_program[2];
    int from_program[2];
    if (pipe(to_program) != 0 || pipe(from_program) != 0) {
        return {"pipe failed", false, -1};
    }
    const std::string path = program_path(side, program);
    const pid_t pid = fork();
    if (pid == 0) {
        setsid();  // no controlling terminal, so no console either
        dup2(to_program[0], STDIN_FILENO);
        dup2(from_program[1], STDOUT_FILENO);
        close(to_program[1]);
        close(from_program[0]);
        execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(to_program[0]);
    close(from_program[1]);
    // The inputs are far smaller than a pipe's buffer, so this write cannot block.
    const ssize_t written = write(to_program[1], input.data(), input.size());
    close(to_program[1]);
    int status = 0;
    const std::string raw = read_until_exit(from_program[0], pid, status);
    close(from_program[0]);
    Scripted result{"", true, status_of(status)};
    if (written != static_cast<ssize_t>(input.size())) {
        result.exit_status = -1;
    }
    const bool windows = side == Side::windows_program;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const bool carriage_return_before = i > 0 && raw[i - 1] == '\r';
        if (raw[i] == '\n' && carriage_return_before != windows) {
            result.crlf_only = false;
        }
        if (windows && raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') {
            continue;
        }
        result.output += raw[i];
    }
    return result;
}

}  // namespace wine_testing
