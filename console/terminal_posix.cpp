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
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>

#include "console.hpp"
#include "key_decoder.hpp"
#include "terminal.hpp"

namespace console {
namespace {

constexpr char clear_sequence[] = "\x1b[H\x1b[2J";

// How long a lone ESC waits for the rest of a sequence before it counts as the Escape key.
// Terminals send a sequence in one burst; a person cannot type a second key this fast.
constexpr int escape_wait_ms = 75;

// The settings a signal handler must put back. Written before the handlers are installed and
// only read by them.
int tty_fd = -1;
termios saved_settings;
termios raw_settings;

// Keeps the bytes read from the terminal ahead of their key from one wait to the next.
KeyReader key_reader;

constexpr int ending_signals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

struct SavedHandlers {
    struct sigaction ending[sizeof ending_signals / sizeof ending_signals[0]];
    struct sigaction stop;
    struct sigaction resume;
};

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

void install(int signal_number, void (*handler)(int), struct sigaction* previous) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, previous);
}

void restore_default_and_raise(int signal_number) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
    raise(signal_number);  // delivered when the handler returns, with the default action
}

void on_ending_signal(int signal_number) {
    tcsetattr(tty_fd, TCSANOW, &saved_settings);
    restore_default_and_raise(signal_number);
}

// Stops the process with the terminal in its own mode, and takes raw mode back on return. The
// stop is delivered inside the handler, so execution resumes here after SIGCONT; in an orphaned
// process group the kernel discards the stop and the wait simply goes on.
void on_stop(int signal_number) {
    const int saved_errno = errno;
    tcsetattr(tty_fd, TCSANOW, &saved_settings);
    restore_default_and_raise(signal_number);
    sigset_t stop_only;
    sigemptyset(&stop_only);
    sigaddset(&stop_only, signal_number);
    sigprocmask(SIG_UNBLOCK, &stop_only, nullptr);
    install(signal_number, on_stop, nullptr);
    tcsetattr(tty_fd, TCSANOW, &raw_settings);
    errno = saved_errno;
}

// A stop by SIGSTOP bypasses on_stop, and the shell may have changed the terminal meanwhile.
void on_resume(int) {
    const int saved_errno = errno;
    tcsetattr(tty_fd, TCSANOW, &raw_settings);
    errno = saved_errno;
}

void install_handlers(SavedHandlers& saved) {
    for (std::size_t i = 0; i < sizeof ending_signals / sizeof ending_signals[0]; ++i) {
        install(ending_signals[i], on_ending_signal, &saved.ending[i]);
    }
    install(SIGTSTP, on_stop, &saved.stop);
    install(SIGCONT, on_resume, &saved.resume);
}

void restore_handlers(const SavedHandlers& saved) {
    for (std::size_t i = 0; i < sizeof ending_signals / sizeof ending_signals[0]; ++i) {
        sigaction(ending_signals[i], &saved.ending[i], nullptr);
    }
    sigaction(SIGTSTP, &saved.stop, nullptr);
    sigaction(SIGCONT, &saved.resume, nullptr);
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
    explicit TerminalBytes(int fd) : fd_(fd) {}
    bool read_byte(unsigned char& byte) override { return read_terminal_byte(fd_, byte); }
    bool byte_follows() override { return terminal_byte_follows(fd_); }

  private:
    int fd_;
};

// Reads bytes until they make up one key with a code; skipped sequences are dropped.
bool read_key(int fd, DecodedKey& key) {
    TerminalBytes source(fd);
    while (key_reader.next_decision(source, key)) {
        if (key.status == KeyStatus::key) {
            return true;
        }
    }
    return false;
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

bool read_key_press(DecodedKey& key) {
    const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    if (tcgetattr(fd, &saved_settings) != 0) {
        close(fd);
        return false;
    }
    tty_fd = fd;
    raw_settings = saved_settings;
    make_raw(raw_settings);
    SavedHandlers saved_handlers;
    install_handlers(saved_handlers);
    // TCSANOW rather than TCSAFLUSH: a key typed ahead is a key press like any other.
    tcsetattr(fd, TCSANOW, &raw_settings);
    const bool got_key = read_key(fd, key);
    tcsetattr(fd, TCSANOW, &saved_settings);
    restore_handlers(saved_handlers);
    tty_fd = -1;
    close(fd);
    return got_key;
}

}  // namespace console
