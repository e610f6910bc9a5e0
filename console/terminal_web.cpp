// The terminal side of the console support in a web page. The program runs as WebAssembly on
// the page's own thread; the page's terminal (xterm.js) shows what it writes and hands over
// the bytes typed, and the terminal driver (terminal_driver.hpp) is everything a terminal
// driver would be between the two. This file only connects them.
//
// Escape sequences written:
//   ESC [ H    cursor to the top-left cell
//   ESC [ 2 J  erase the whole screen
//
// The C library reads standard input and writes standard output through the two WASI calls
// fd_read and fd_write, which are defined here rather than taken from emscripten's JavaScript:
// a read of standard input goes through the driver's canonical line discipline, so typing, echo and
// editing behave as at a Linux terminal, and the bytes written reach the screen as they are
// flushed. A read has to wait for the person at the keyboard without blocking the page; Asyncify
// suspends the program in that one call (terminal_wait_for_byte) and resumes it when a key arrives.
//
// The page's side is Module.numlabTerminal (web/terminal.js): write(bytes), pending(),
// takeByte() and waitForByte(milliseconds), which resolves true once a byte is there,
// closingKeyWait() and keyWaiting(waits).
#include <emscripten.h>
#include <wasi/api.h>

#include <cstdlib>
#include <string_view>

#include "ansi_terminal.hpp"
#include "console.hpp"
#include "terminal.hpp"
#include "terminal_driver.hpp"

namespace {

// clang-format off
EM_JS(void, terminal_write, (const unsigned char* bytes, std::size_t count), {
    Module.numlabTerminal.write(HEAPU8.slice(bytes, bytes + count));
});
EM_JS(int, terminal_pending, (), { return Module.numlabTerminal.pending(); });
EM_JS(int, terminal_take_byte, (), { return Module.numlabTerminal.takeByte(); });
// The closing key wait prints no prompt of its own: the page says beside the terminal that a key
// ends the program, where a real terminal would just sit there.
EM_JS(void, terminal_closing_key_wait, (), { Module.numlabTerminal.closingKeyWait(); });
// Every key wait, gaussinv's after a refused dimension too: a link's answers give it one key
// where a read of a line gets the rest of a line.
EM_JS(void, terminal_key_waiting, (int waits), { Module.numlabTerminal.keyWaiting(waits !== 0); });
// A negative time waits for as long as it takes.
EM_ASYNC_JS(int, terminal_wait_for_byte, (int milliseconds), {
    return (await Module.numlabTerminal.waitForByte(milliseconds)) ? 1 : 0;
});
// clang-format on

constexpr __wasi_fd_t standard_input = 0;
constexpr __wasi_fd_t standard_output = 1;
constexpr __wasi_fd_t standard_error = 2;

class XtermPage final : public console::PageTerminal {
  public:
    void write(std::string_view bytes) override {
        terminal_write(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    }
    bool byte_pending() override { return terminal_pending() > 0; }
    unsigned char take_byte() override { return static_cast<unsigned char>(terminal_take_byte()); }
    bool wait_for_byte(int milliseconds) override {
        return terminal_wait_for_byte(milliseconds) != 0;
    }
};

XtermPage page;
console::TerminalDriver driver(page);

// One line at most, as from a terminal; the first buffer that takes bytes gets them. A signal
// key ends the program as the signal would: at once, without flushing what is buffered or
// running the exit handlers.
std::size_t read_line(const __wasi_iovec_t* iovs, std::size_t iovs_len) {
    std::size_t i = 0;
    while (i < iovs_len && iovs[i].buf_len == 0) {
        ++i;
    }
    unsigned char* buffer = i < iovs_len ? iovs[i].buf : nullptr;
    const std::size_t capacity = i < iovs_len ? iovs[i].buf_len : 0;
    console::LineSignal signal = console::LineSignal::none;
    const std::size_t count = driver.read(buffer, capacity, signal);
    if (signal != console::LineSignal::none) {
        std::_Exit(console::status_for(signal));
    }
    return count;
}

std::size_t write_all(const __wasi_ciovec_t* iovs, std::size_t iovs_len) {
    std::size_t written = 0;
    for (std::size_t i = 0; i < iovs_len; ++i) {
        terminal_write(iovs[i].buf, iovs[i].buf_len);
        written += iovs[i].buf_len;
    }
    return written;
}

}  // namespace

extern "C" __wasi_errno_t __wasi_fd_read(__wasi_fd_t fd, const __wasi_iovec_t* iovs,
                                         std::size_t iovs_len, __wasi_size_t* nread) {
    if (fd != standard_input) {
        return __WASI_ERRNO_BADF;
    }
    *nread = read_line(iovs, iovs_len);
    return __WASI_ERRNO_SUCCESS;
}

extern "C" __wasi_errno_t __wasi_fd_write(__wasi_fd_t fd, const __wasi_ciovec_t* iovs,
                                          std::size_t iovs_len, __wasi_size_t* nwritten) {
    if (fd != standard_output && fd != standard_error) {
        return __WASI_ERRNO_BADF;
    }
    *nwritten = write_all(iovs, iovs_len);
    return __WASI_ERRNO_SUCCESS;
}

namespace console {

void clear_screen() {
    write_text(clear_sequence);
    flush_output();
}

bool output_is_terminal() {
    return true;
}

// Standard output is always the page's terminal, where the key is read; the page says the rest.
void tell_key_terminal(std::string_view /*line*/) {
    terminal_closing_key_wait();
}

bool read_key_press(DecodedKey& key) {
    terminal_key_waiting(1);
    const bool pressed = driver.read_key_press(key);
    terminal_key_waiting(0);
    return pressed;
}

}  // namespace console
