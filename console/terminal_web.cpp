// The terminal side of the console support in a web page. The program runs as WebAssembly on
// the page's own thread; the page's terminal (xterm.js) shows what it writes and hands over
// the bytes typed, and this file is everything a terminal driver would be between the two.
//
// Escape sequences written:
//   ESC [ H    cursor to the top-left cell
//   ESC [ 2 J  erase the whole screen
//
// The C library reads standard input and writes standard output through the two WASI calls
// fd_read and fd_write, which are defined here rather than taken from emscripten's JavaScript:
// a read of standard input goes through the canonical line discipline (line_discipline.hpp),
// so typing, echo and editing behave as at a Linux terminal, and the bytes written reach the
// screen as they are flushed. A read has to wait for the person at the keyboard without
// blocking the page; Asyncify suspends the program in that one call (terminal_wait_for_byte)
// and resumes it when a key arrives.
//
// The page's side is Module.numlabTerminal (web/terminal.js): write(bytes), pending(),
// takeByte() and waitForByte(milliseconds), which resolves true once a byte is there.
#include <emscripten.h>
#include <wasi/api.h>

#include <cstdlib>
#include <string_view>

#include "ansi_terminal.hpp"
#include "console.hpp"
#include "key_decoder.hpp"
#include "line_discipline.hpp"
#include "terminal.hpp"

namespace {

// clang-format off
EM_JS(void, terminal_write, (const unsigned char* bytes, std::size_t count), {
    Module.numlabTerminal.write(HEAPU8.slice(bytes, bytes + count));
});
EM_JS(int, terminal_pending, (), { return Module.numlabTerminal.pending(); });
EM_JS(int, terminal_take_byte, (), { return Module.numlabTerminal.takeByte(); });
// A negative time waits for as long as it takes.
EM_ASYNC_JS(int, terminal_wait_for_byte, (int milliseconds), {
    return (await Module.numlabTerminal.waitForByte(milliseconds)) ? 1 : 0;
});
// clang-format on

constexpr int wait_forever = -1;

constexpr __wasi_fd_t standard_input = 0;
constexpr __wasi_fd_t standard_output = 1;
constexpr __wasi_fd_t standard_error = 2;

console::LineDiscipline line_discipline;
console::KeyReader key_reader;

void show(std::string_view text) {
    terminal_write(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

// The echo of the bytes cooked in one go reaches the screen in one write: a pasted block
// would otherwise cost a write for each of its bytes.
class ScreenEcho final : public console::Echo {
  public:
    ScreenEcho() = default;
    ScreenEcho(const ScreenEcho&) = delete;
    ScreenEcho& operator=(const ScreenEcho&) = delete;
    ~ScreenEcho() { flush(); }
    void show(std::string_view text) override {
        if (pending_.view().size() + text.size() > capacity) {
            flush();
        }
        if (text.size() > capacity) {
            ::show(text);
        } else {
            pending_.append(text);
        }
    }
    void flush() {
        ::show(pending_.view());
        pending_.clear();
    }

  private:
    static constexpr std::size_t capacity = 4096;
    console::FixedText<capacity> pending_;
};

// A signal key ends the program as the signal would: at once, without flushing what is
// buffered or running the exit handlers; the echo of the key itself is shown first.
void cook(unsigned char byte, ScreenEcho& echo) {
    const console::LineSignal signal = line_discipline.take(byte, echo);
    if (signal != console::LineSignal::none) {
        echo.flush();
        std::_Exit(console::status_for(signal));
    }
}

// The terminal driver takes typed bytes as they come, echoing them, even those that answer
// later questions; here that happens whenever the program asks for input.
void cook_typed_bytes() {
    ScreenEcho echo;
    while (line_discipline.has_room() && terminal_pending() > 0) {
        cook(static_cast<unsigned char>(terminal_take_byte()), echo);
    }
}

std::size_t read_line(const __wasi_iovec_t* iovs, std::size_t iovs_len) {
    while (!line_discipline.read_ready()) {
        cook_typed_bytes();
        if (!line_discipline.read_ready()) {
            terminal_wait_for_byte(wait_forever);
        }
    }
    // One line at most, as from a terminal; the first buffer that takes bytes gets them.
    for (std::size_t i = 0; i < iovs_len; ++i) {
        if (iovs[i].buf_len > 0) {
            return line_discipline.read(iovs[i].buf, iovs[i].buf_len);
        }
    }
    return 0;
}

std::size_t write_all(const __wasi_ciovec_t* iovs, std::size_t iovs_len) {
    std::size_t written = 0;
    for (std::size_t i = 0; i < iovs_len; ++i) {
        terminal_write(iovs[i].buf, iovs[i].buf_len);
        written += iovs[i].buf_len;
    }
    return written;
}

// In raw mode the bytes typed ahead and not yet read come first, then the keyboard's.
class KeyboardBytes final : public console::KeyByteSource {
  public:
    bool read_byte(unsigned char& byte) override {
        if (line_discipline.take_unread(byte)) {
            return true;
        }
        while (terminal_pending() == 0) {
            terminal_wait_for_byte(wait_forever);
        }
        byte = static_cast<unsigned char>(terminal_take_byte());
        return true;
    }
    bool byte_follows() override {
        return line_discipline.has_unread() || terminal_pending() > 0 ||
               terminal_wait_for_byte(console::escape_wait_ms) != 0;
    }
};

// The wait takes one key press; the rest of a pasted block is dropped with it, as the Linux
// terminal's is, so that the screens stay alike.
void discard_pending_input() {
    unsigned char byte = 0;
    while (line_discipline.take_unread(byte)) {
    }
    while (terminal_pending() > 0) {
        terminal_take_byte();
    }
    key_reader = console::KeyReader{};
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

// Standard output is always the page's terminal, where the key is read.
void tell_key_terminal(std::string_view /*line*/) {}

bool read_key_press(DecodedKey& key) {
    KeyboardBytes source;
    while (key_reader.next_decision(source, key)) {
        if (key.status == KeyStatus::key) {
            discard_pending_input();
            return true;
        }
    }
    return false;
}

}  // namespace console
