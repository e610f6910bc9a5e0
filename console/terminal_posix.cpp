// The terminal side of the console support.
//
// Escape sequences written:
//   ESC [ H    cursor to the top-left cell
//   ESC [ 2 J  erase the whole screen (in the current colours, which the programs never change)
//
// Keys are read from the controlling terminal (/dev/tty), never from standard input: numbers
// typed ahead and buffered for the dialogue must neither end the wait nor be eaten by it.
// The terminal is in raw mode only while a key is awaited, and its settings are restored on
// every way out: a normal return, and the signals that end or stop the process.
//
// Only a process in the terminal's foreground process group waits. A background job (started
// with &, or sent on with bg) has no keys coming to it: the terminal belongs to the job in the
// foreground, whose keys it must neither take nor see in raw mode. Its wait ends at once, as
// when there is no terminal.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>

#include "ansi_terminal.hpp"
#include "console.hpp"
#include "key_decoder.hpp"
#include "terminal.hpp"

namespace console {
namespace {

// What the signal handlers work on. All of it is written only while the handled signals are
// blocked, so a handler never sees it half-written; the handlers and the wait both read it.
// The terminal, -1 outside a wait.
volatile sig_atomic_t tty_fd = -1;
termios saved_settings;
termios raw_settings;

// Keeps the bytes read from the terminal ahead of their key until the wait ends.
KeyReader key_reader;

constexpr int ending_signals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr std::size_t ending_count = sizeof ending_signals / sizeof ending_signals[0];
constexpr int handled_signals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGTSTP, SIGCONT};
constexpr std::size_t handled_count = sizeof handled_signals / sizeof handled_signals[0];

// The action each handled signal had when the wait began. A signal ignored then keeps being
// ignored (nohup, trap '' HUP); any other is re-raised with this action once the terminal is
// back in its own mode.
struct sigaction found_actions[handled_count];
bool installed[handled_count];

sigset_t handled_set() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal_number : handled_signals) {
        sigaddset(&set, signal_number);
    }
    return set;
}

std::size_t handled_index(int signal_number) {
    std::size_t i = 0;
    while (i + 1 < handled_count && handled_signals[i] != signal_number) {
        ++i;
    }
    return i;
}

// Every other handled signal waits while a handler runs, so none of them can switch the
// terminal in the middle of another's switch.
bool install(int signal_number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_mask = handled_set();
    return sigaction(signal_number, &action, nullptr) == 0;
}

bool put_back_found_action(int signal_number) {
    return sigaction(signal_number, &found_actions[handled_index(signal_number)], nullptr) == 0;
}

void make_raw(termios& settings) {
    // No break, CR-to-NL or parity handling and no flow control: Enter arrives as 13 and
    // Ctrl+S, Ctrl+Q are keys like any other.
    settings.c_iflag &=
        ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
    // No echo, no line editing, and Ctrl+C, Ctrl+Z, Ctrl+\ give their codes instead of signals.
    settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
    // One byte at a time, as soon as it arrives.
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
}

// A handler has nowhere to report a failed switch and nothing better to do than go on; the
// wait checks the terminal itself when it puts the settings back.
void switch_terminal_from_handler(const termios& settings) {
    static_cast<void>(tcsetattr(tty_fd, TCSANOW, &settings));
}

bool in_foreground(int fd) {
    return tcgetpgrp(fd) == getpgrp();
}

// A job continued in the background (bg) must not make the foreground's terminal raw; its read
// then stops it by SIGTTIN until it is brought back, and that SIGCONT takes raw mode again.
void take_raw_mode_from_handler() {
    if (in_foreground(tty_fd)) {
        switch_terminal_from_handler(raw_settings);
    }
}

// The action found may be a handler that returns, so errno is kept for the code this one
// interrupted.
void on_ending_signal(int signal_number) {
    const int saved_errno = errno;
    switch_terminal_from_handler(saved_settings);
    if (put_back_found_action(signal_number)) {
        raise(signal_number);  // delivered when the handler returns, with the action found
    }
    errno = saved_errno;
}

// Stops the process with the terminal in its own mode, and takes raw mode back on return. The
// stop is delivered inside the handler, so execution resumes here after SIGCONT; in an orphaned
// process group the kernel discards the stop and the wait simply goes on.
void on_stop(int signal_number) {
    const int saved_errno = errno;
    switch_terminal_from_handler(saved_settings);
    if (put_back_found_action(signal_number)) {
        kill(getpid(), signal_number);  // pending until unblocked just below
        sigset_t stop_only;
        sigemptyset(&stop_only);
        sigaddset(&stop_only, signal_number);
        sigprocmask(SIG_UNBLOCK, &stop_only, nullptr);
        install(signal_number, on_stop);
    }
    take_raw_mode_from_handler();
    errno = saved_errno;
}

// A stop by SIGSTOP bypasses on_stop, and the shell may have changed the terminal meanwhile.
void on_resume(int) {
    const int saved_errno = errno;
    take_raw_mode_from_handler();
    errno = saved_errno;
}

void (*handler_for(int signal_number))(int) {
    if (signal_number == SIGTSTP) {
        return on_stop;
    }
    return signal_number == SIGCONT ? on_resume : on_ending_signal;
}

void remove_handlers() {
    for (std::size_t i = 0; i < handled_count; ++i) {
        if (installed[i] && sigaction(handled_signals[i], &found_actions[i], nullptr) == 0) {
            installed[i] = false;
        }
    }
}

// Called with the handled signals blocked. A signal ignored at the start gets no handler.
bool install_handlers() {
    for (std::size_t i = 0; i < handled_count; ++i) {
        installed[i] = false;
        if (sigaction(handled_signals[i], nullptr, &found_actions[i]) != 0) {
            remove_handlers();
            return false;
        }
        if (found_actions[i].sa_handler == SIG_IGN) {
            continue;
        }
        if (!install(handled_signals[i], handler_for(handled_signals[i]))) {
            remove_handlers();
            return false;
        }
        installed[i] = true;
    }
    return true;
}

// tcsetattr succeeds when any of the changes could be made, so the result is read back.
bool is_raw(int fd) {
    termios now{};
    return tcgetattr(fd, &now) == 0 && (now.c_lflag & (ICANON | ECHO | ISIG)) == 0 &&
           (now.c_iflag & ICRNL) == 0;
}

// Called with the handled signals blocked: a signal that comes now is delivered after the
// handlers are gone, with the action found at the start, and a SIGCONT can no longer
// re-enter raw mode after the terminal was put back.
bool leave_raw_mode(int fd) {
    const bool restored = tcsetattr(fd, TCSANOW, &saved_settings) == 0;
    remove_handlers();
    tty_fd = -1;
    return restored;
}

// Called with the handled signals blocked, so no handler sees half-made settings.
bool enter_raw_mode(int fd) {
    if (!in_foreground(fd) || tcgetattr(fd, &saved_settings) != 0) {
        return false;
    }
    tty_fd = fd;
    raw_settings = saved_settings;
    make_raw(raw_settings);
    if (!install_handlers()) {
        return false;
    }
    // TCSANOW rather than TCSAFLUSH: a key typed ahead is a key press like any other.
    if (tcsetattr(fd, TCSANOW, &raw_settings) != 0 || !is_raw(fd)) {
        leave_raw_mode(fd);  // undoes whatever part of the switch took effect
        return false;
    }
    return true;
}

// Bytes that reached the terminal before raw mode went through its line discipline, which
// turned an Enter into a line feed (ICRNL). They are taken back as carriage returns.
std::size_t bytes_typed_ahead(int fd) {
    int count = 0;
    if (ioctl(fd, FIONREAD, &count) != 0 || count < 0) {
        return 0;
    }
    return static_cast<std::size_t>(count);
}

// Reads one byte, retrying reads interrupted by a signal. False at end of file or on error.
bool read_terminal_byte(int fd, unsigned char& byte) {
    for (;;) {
        const ssize_t n = read(fd, &byte, 1);
        if (n == 1) {
            return true;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        return false;
    }
}

// True when a byte arrives within the escape wait. A signal that interrupts the wait (SIGCONT,
// say) must neither shorten nor end it: the wait goes on for the time that is left.
bool terminal_byte_follows(int fd) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(escape_wait_ms);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd poll_fd{fd, POLLIN, 0};
        const int ready = poll(&poll_fd, 1, static_cast<int>(std::max<long long>(0, left.count())));
        if (ready >= 0 || errno != EINTR) {
            return ready > 0;
        }
    }
}

// The terminal as the key reader's byte source.
class TerminalBytes final : public KeyByteSource {
  public:
    TerminalBytes(int fd, std::size_t typed_ahead, bool enter_became_line_feed)
        : fd_(fd), typed_ahead_(typed_ahead), enter_became_line_feed_(enter_became_line_feed) {}
    bool read_byte(unsigned char& byte) override {
        if (!read_terminal_byte(fd_, byte)) {
            return false;
        }
        if (typed_ahead_ > 0) {
            --typed_ahead_;
            if (enter_became_line_feed_ && byte == line_feed) {
                byte = carriage_return;
            }
        }
        return true;
    }
    bool byte_follows() override { return terminal_byte_follows(fd_); }

  private:
    static constexpr unsigned char line_feed = '\n';
    static constexpr unsigned char carriage_return = '\r';
    int fd_;
    std::size_t typed_ahead_;
    bool enter_became_line_feed_;
};

// Reads bytes until they make up one key with a code; skipped sequences are dropped.
bool read_key(KeyByteSource& source, DecodedKey& key) {
    while (key_reader.next_decision(source, key)) {
        if (key.status == KeyStatus::key) {
            return true;
        }
    }
    return false;
}

// Blocks the handled signals for as long as it lives.
class HandledSignalsBlocked {
  public:
    HandledSignalsBlocked() {
        const sigset_t handled = handled_set();
        blocked_ = sigprocmask(SIG_BLOCK, &handled, &previous_) == 0;
    }
    ~HandledSignalsBlocked() {
        if (blocked_) {
            sigprocmask(SIG_SETMASK, &previous_, nullptr);
        }
    }
    HandledSignalsBlocked(const HandledSignalsBlocked&) = delete;
    HandledSignalsBlocked& operator=(const HandledSignalsBlocked&) = delete;
    bool blocked() const { return blocked_; }

  private:
    sigset_t previous_{};
    bool blocked_ = false;
};

bool enter_raw_mode_blocked(int fd) {
    const HandledSignalsBlocked block;
    return block.blocked() && enter_raw_mode(fd);
}

// The terminal is put back even if the signals could not be blocked.
bool leave_raw_mode_blocked(int fd) {
    const HandledSignalsBlocked block;
    return leave_raw_mode(fd);
}

// The wait takes one key press. Whatever else the terminal holds, the rest of a pasted block of
// answers say, is dropped with the bytes read ahead of it: left there, it would reach the shell
// as a command line once the program has ended.
void discard_pending_input(int fd) {
    static_cast<void>(tcflush(fd, TCIFLUSH));
    key_reader = KeyReader{};
}

bool wait_in_raw_mode(int fd, DecodedKey& key) {
    if (!enter_raw_mode_blocked(fd)) {
        return false;
    }
    const bool enter_became_line_feed = (saved_settings.c_iflag & ICRNL) != 0;
    TerminalBytes source(fd, bytes_typed_ahead(fd), enter_became_line_feed);
    const bool got_key = read_key(source, key);
    if (got_key) {
        discard_pending_input(fd);
    }
    // A terminal left in raw mode is a console that failed, whatever key came.
    return leave_raw_mode_blocked(fd) && got_key;
}

}  // namespace

void clear_screen() {
    if (output_is_terminal()) {
        write_text(clear_sequence);
        flush_output();
    }
}

bool output_is_terminal() {
    static const bool is_terminal = isatty(STDOUT_FILENO) == 1;
    return is_terminal;
}

// Standard output is the key terminal when it is this process's controlling terminal, the one
// /dev/tty names: tcgetpgrp answers only for that terminal (ENOTTY for any other). The session
// (tcgetsid) would say the same, but qemu-user does not report it.
namespace {

bool output_is_key_terminal() {
    return output_is_terminal() && tcgetpgrp(STDOUT_FILENO) != -1;
}

}  // namespace

void tell_key_terminal(std::string_view line) {
    if (output_is_key_terminal()) {
        return;
    }
    const int fd = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    // A background job's wait ends at once, so there is nothing to announce; and under
    // "stty tostop" its write would stop the job until it is brought to the foreground.
    if (in_foreground(fd)) {
        // The terminal is in its own mode here, which turns the line feed into a line end.
        static_cast<void>(write(fd, line.data(), line.size()));
        static_cast<void>(write(fd, "\n", 1));
    }
    close(fd);
}

bool read_key_press(DecodedKey& key) {
    const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool got_key = wait_in_raw_mode(fd, key);
    close(fd);
    return got_key;
}

}  // namespace console
