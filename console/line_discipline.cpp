/*
 * Edits typed bytes into lines inside one ring buffer and hands finished lines to read(). The
 * positions keep read_ <= complete_ <= written_: take() adds or erases only past complete_, a line
 * end or ^D moves complete_ up to written_, and read() advances read_ towards it. Storing a byte
 * does not check for free space, so the caller asks has_room() before each take(). take_unread()
 * also draws on the line still being edited.
 */
#include "line_discipline.hpp"

#include <string_view>

namespace console {
namespace {

constexpr unsigned char line_feed = '\n';
constexpr unsigned char carriage_return = '\r';
constexpr unsigned char tab = '\t';
constexpr unsigned char erase_key = 0x7F;  // what Backspace sends
constexpr unsigned char control_offset = 0x40;
constexpr unsigned char first_printable = 0x20;

// 'D' is 0x44, so control('D') is 4; echo_caret() adds the same offset back to get the letter.
constexpr unsigned char control(char letter) {
    return static_cast<unsigned char>(letter - control_offset);
}

constexpr unsigned char end_of_file_key = control('D');
constexpr unsigned char interrupt_key = control('C');
constexpr unsigned char quit_key = control('\\');
constexpr unsigned char suspend_key = control('Z');
constexpr unsigned char kill_line_key = control('U');
constexpr unsigned char erase_word_key = control('W');
constexpr unsigned char stop_output_key = control('S');
constexpr unsigned char start_output_key = control('Q');

constexpr int signal_status_base = 128;
constexpr int sigint_number = 2;
constexpr int sigquit_number = 3;

constexpr std::string_view erase_one_column = "\b \b";

// Shown as ^ and a letter rather than acted on by the screen.
bool shown_as_caret(unsigned char byte) {
    return byte < first_printable && byte != tab && byte != line_feed;
}

bool is_utf8_continuation(unsigned char byte) {
    constexpr unsigned char continuation_mask = 0xC0;
    constexpr unsigned char continuation_bits = 0x80;
    // In the pair C5 82, 0x82 masks to 0x80 and continues a character, while 0xC5 masks to 0xC0
    // and leads one.
    return (byte & continuation_mask) == continuation_bits;
}

bool is_blank(unsigned char byte) {
    return byte == ' ' || byte == tab;
}

void echo_caret(unsigned char byte, Echo& echo) {
    const char shown[] = {'^', static_cast<char>(byte + control_offset)};
    echo.show(std::string_view(shown, sizeof shown));
}

}  // namespace

int status_for(LineSignal signal) {
    switch (signal) {
        case LineSignal::interrupt:
            return signal_status_base + sigint_number;
        case LineSignal::quit:
            return signal_status_base + sigquit_number;
        case LineSignal::none:
            break;
    }
    return 0;
}

LineSignal LineDiscipline::take(unsigned char byte, Echo& echo) {
    switch (byte) {
        case interrupt_key:
        case quit_key:
            // The line being edited stays in the ring; acting on the returned signal is left to
            // the caller.
            echo_caret(byte, echo);
            return byte == interrupt_key ? LineSignal::interrupt : LineSignal::quit;
        case suspend_key:
            echo_caret(byte, echo);
            return LineSignal::none;
        case stop_output_key:
        case start_output_key:
            return LineSignal::none;
        case carriage_return:
        case line_feed:
            end_line(echo);
            return LineSignal::none;
        case end_of_file_key:
            send_line();
            return LineSignal::none;
        case erase_key:
            erase_character(echo);
            return LineSignal::none;
        case kill_line_key:
            erase_line(echo);
            return LineSignal::none;
        case erase_word_key:
            erase_word(echo);
            return LineSignal::none;
        default:
            break;
    }
    // A full line takes nothing but its end, as on Linux.
    if (written_ - complete_ < longest_line) {
        store(byte, echo);
    }
    return LineSignal::none;
}

bool LineDiscipline::has_room() const {
    // With 4095 unread bytes, 4097 are free, which passes; with 4096 unread it fails. A full line
    // can therefore still receive its line end, and whenever this is false something is ready for
    // read(), so waiting for room cannot stall.
    return buffer_size - (written_ - read_) > longest_line + 1 &&
           sent_mark_count_ < most_sent_marks;
}

bool LineDiscipline::read_ready() const {
    return complete_ > read_ || (sent_mark_count_ > 0 && first_sent_mark() == read_);
}

std::size_t LineDiscipline::read(unsigned char* buffer, std::size_t capacity) {
    const bool marked = sent_mark_count_ > 0;
    // Marks are in ascending order and none lies before read_, so the first is the nearest stop;
    // bytes after it wait for a later read.
    const std::uint64_t stop = marked ? first_sent_mark() : complete_;
    std::size_t count = 0;
    bool line_ended = false;
    while (count < capacity && read_ < stop && !line_ended) {
        const unsigned char byte = at(read_++);
        buffer[count++] = byte;
        line_ended = byte == line_feed;
    }
    // A ^D has done its work once the read it ended has returned (empty: the end of input). A
    // read that stopped at a line end just before the ^D was ended by the line end: the ^D
    // still ends the next read, which returns nothing, as in "1\n" followed by ^D.
    if (marked && read_ == stop && !line_ended) {
        drop_first_mark();
    }
    return count;
}

bool LineDiscipline::take_unread(unsigned char& byte) {
    if (read_ == written_) {
        return false;
    }
    byte = at(read_++);
    if (byte == line_feed) {
        byte = carriage_return;
    }
    // The byte may come from the line being edited, so complete_ is pulled along to keep it from
    // falling behind read_.
    complete_ = complete_ < read_ ? read_ : complete_;
    // Only marks already passed go; one exactly at read_ stays and still ends the next read().
    while (sent_mark_count_ > 0 && first_sent_mark() < read_) {
        drop_first_mark();
    }
    return true;
}

unsigned char LineDiscipline::at(std::uint64_t position) const {
    return ring_[position % buffer_size];
}

void LineDiscipline::store(unsigned char byte, Echo& echo) {
    ring_[written_++ % buffer_size] = byte;
    if (shown_as_caret(byte)) {
        echo_caret(byte, echo);
    } else {
        const char shown = static_cast<char>(byte);
        echo.show(std::string_view(&shown, 1));
    }
}

void LineDiscipline::end_line(Echo& echo) {
    // Stored before complete_ moves, so the line feed belongs to the finished line and read()
    // stops after it.
    ring_[written_++ % buffer_size] = line_feed;
    complete_ = written_;
    echo.show("\n");
}

void LineDiscipline::send_line() {
    complete_ = written_;
    if (sent_mark_count_ < most_sent_marks) {
        // If everything before it has been read, the mark equals read_ and the next read() returns
        // 0.
        sent_marks_[sent_mark_count_++] = written_;
    }
}

bool LineDiscipline::erase_character(Echo& echo) {
    if (written_ == complete_) {
        return false;
    }
    // A UTF-8 character goes whole: its continuation bytes and the byte that leads them.
    while (written_ - 1 > complete_ && is_utf8_continuation(at(written_ - 1))) {
        --written_;
    }
    // The loop leaves at least one byte past complete_, so this step cannot reach into a finished
    // line.
    const unsigned char erased = at(--written_);
    echo.show(erase_one_column);
    if (shown_as_caret(erased)) {
        echo.show(erase_one_column);
    }
    return true;
}

void LineDiscipline::erase_word(Echo& echo) {
    while (written_ > complete_ && is_blank(at(written_ - 1))) {
        erase_character(echo);
    }
    // Trailing blanks went first, so "ab cd " becomes "ab ", keeping the blank before the word.
    while (written_ > complete_ && !is_blank(at(written_ - 1))) {
        erase_character(echo);
    }
}

void LineDiscipline::erase_line(Echo& echo) {
    while (written_ > complete_) {
        erase_character(echo);
    }
}

std::uint64_t LineDiscipline::first_sent_mark() const {
    return sent_marks_[0];
}

void LineDiscipline::drop_first_mark() {
    // Callers make sure that a mark exists; with none, the unsigned count would wrap around.
    for (std::size_t i = 1; i < sent_mark_count_; ++i) {
        sent_marks_[i - 1] = sent_marks_[i];
    }
    --sent_mark_count_;
}

}  // namespace console
