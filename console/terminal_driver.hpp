// What a terminal driver does between a program and a terminal that has none below it: the
// web page's xterm.js, which only shows bytes and hands over the bytes typed. Reads of standard
// input go through the canonical line discipline (line_discipline.hpp), and a key wait reads
// the bytes typed ahead first, as a raw-mode read at a Linux terminal would.
//
// Nothing here touches the page: terminal_web.cpp gives the driver its PageTerminal, and the
// tests give it a scripted one.
#pragma once

#include <cstddef>
#include <string_view>

#include "key_decoder.hpp"
#include "line_discipline.hpp"

namespace console {

// The page's terminal: its screen and the bytes typed, kept there until taken.
class PageTerminal {
  public:
    static constexpr int wait_forever = -1;

    virtual void write(std::string_view bytes) = 0;
    virtual bool byte_pending() = 0;
    // Call only when byte_pending().
    virtual unsigned char take_byte() = 0;
    // Waits for at most the time given (wait_forever: as long as it takes); true once a byte
    // is there.
    virtual bool wait_for_byte(int milliseconds) = 0;

  protected:
    PageTerminal() = default;
    PageTerminal(const PageTerminal&) = default;
    PageTerminal& operator=(const PageTerminal&) = default;
    ~PageTerminal() = default;
};

class TerminalDriver {
  public:
    explicit TerminalDriver(PageTerminal& page) : page_(page) {}
    TerminalDriver(const TerminalDriver&) = delete;
    TerminalDriver& operator=(const TerminalDriver&) = delete;

    // A read of standard input: waits for a line (or a ^D) and copies it, or as much of it as
    // fits; 0 is the end of input. A signal key typed before the line is complete ends the read
    // at once, with nothing copied and signal set: the program is to end as the signal would.
    std::size_t read(unsigned char* buffer, std::size_t capacity, LineSignal& signal);

    // One key press, in raw mode: the bytes typed and not yet read come first, with Enter as
    // the CR it was. Whatever else was typed is dropped with it. False when no key came.
    bool read_key_press(DecodedKey& key);

  private:
    LineSignal cook_typed_bytes();
    void discard_pending_input();

    PageTerminal& page_;
    LineDiscipline line_discipline_;
    KeyReader key_reader_;
};

}  // namespace console
