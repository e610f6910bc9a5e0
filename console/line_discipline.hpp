// A terminal's canonical-mode line discipline, for a platform where nothing below the program
// provides one (the web page, where the program receives the bytes xterm.js sends). It does
// what the Linux terminal driver does with its default settings (ICANON, ECHO, ECHOE, ECHOK,
// ECHOCTL, ECHOKE, ISIG, ICRNL, IXON, IEXTEN), as far as the dialogues can tell:
//
//   CR or LF       ends the line (CR becomes LF); echoed as a line end
//   DEL (^?)       erases the last character (a whole UTF-8 character); echo "\b \b", twice
//                  for a control character shown as ^X
//   ^U             erases the whole line;  ^W erases the last word
//   ^D             sends the line without a line end; on an empty line it is the end of input
//   ^C, ^\         echoed as ^C, ^\ and end the program as SIGINT and SIGQUIT do
//   ^S, ^Q         flow control: taken and not stored
//   ^Z             echoed as ^Z; the page has no job control, so nothing stops
//   other controls stored and echoed as ^ and a letter (ESC as ^[)
//
// Nothing here reads or writes a device: bytes are given to take(), what the screen should
// show goes to an Echo, and reads take the lines from read().
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace console {

// Where the echo of typed bytes goes: the screen, or a test's record.
class Echo {
  public:
    virtual void show(std::string_view text) = 0;

  protected:
    Echo() = default;
    Echo(const Echo&) = default;
    Echo& operator=(const Echo&) = default;
    ~Echo() = default;
};

// What a typed byte does beyond editing the line.
enum class LineSignal { none, interrupt, quit };

// The exit status a shell reports for a program that a signal key ended (128 + the signal).
int status_for(LineSignal signal);

class LineDiscipline {
  public:
    // Linux's terminal driver keeps lines of up to 4095 characters and a line end.
    static constexpr std::size_t longest_line = 4095;

    // Takes one typed byte; echo is given what the screen shows for it.
    LineSignal take(unsigned char byte, Echo& echo);

    // False while a byte taken now might not fit; the caller keeps it until a read makes room.
    bool has_room() const;
    // True when a read returns at once: a whole line, a line sent by ^D, or the end of input.
    bool read_ready() const;
    // Copies the next line (or as much of it as fits) and returns its length: 0 is the end of
    // input. Call only when read_ready().
    std::size_t read(unsigned char* buffer, std::size_t capacity);

    // For a key wait in raw mode: the next byte typed but not yet read, with a line end given
    // back as the CR that Enter sent. False when none is left.
    bool take_unread(unsigned char& byte);
    bool has_unread() const { return read_ < written_; }

  private:
    static constexpr std::size_t buffer_size = 8192;
    static constexpr std::size_t most_sent_marks = 16;

    unsigned char at(std::uint64_t position) const;
    void store(unsigned char byte, Echo& echo);
    void end_line(Echo& echo);
    void send_line();
    bool erase_character(Echo& echo);
    void erase_word(Echo& echo);
    void erase_line(Echo& echo);
    std::uint64_t first_sent_mark() const;
    void drop_first_mark();

    unsigned char ring_[buffer_size] = {};
    // Positions count every byte ever stored: [read_, complete_) is ready for reading,
    // [complete_, written_) is the line being edited.
    std::uint64_t read_ = 0;
    std::uint64_t complete_ = 0;
    std::uint64_t written_ = 0;
    // Where a ^D ended a read: a read stops there even without a line end.
    std::uint64_t sent_marks_[most_sent_marks] = {};
    std::size_t sent_mark_count_ = 0;
};

}  // namespace console
