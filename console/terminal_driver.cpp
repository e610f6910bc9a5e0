#include "terminal_driver.hpp"

#include "ansi_terminal.hpp"
#include "fixed_text.hpp"

namespace console {
namespace {

// The echo of the bytes cooked in one go reaches the screen in one write: a pasted block
// would otherwise cost a write for each of its bytes.
class ScreenEcho final : public Echo {
  public:
    explicit ScreenEcho(PageTerminal& page) : page_(page) {}
    ScreenEcho(const ScreenEcho&) = delete;
    ScreenEcho& operator=(const ScreenEcho&) = delete;
    ~ScreenEcho() { flush(); }
    void show(std::string_view text) override {
        if (pending_.view().size() + text.size() > capacity) {
            flush();
        }
        if (text.size() > capacity) {
            page_.write(text);
        } else {
            pending_.append(text);
        }
    }
    void flush() {
        page_.write(pending_.view());
        pending_.clear();
    }

  private:
    static constexpr std::size_t capacity = 4096;
    PageTerminal& page_;
    FixedText<capacity> pending_;
};

// In raw mode the bytes typed ahead and not yet read come first, then the keyboard's.
class KeyboardBytes final : public KeyByteSource {
  public:
    KeyboardBytes(PageTerminal& page, LineDiscipline& line_discipline)
        : page_(page), line_discipline_(line_discipline) {}
    bool read_byte(unsigned char& byte) override {
        if (line_discipline_.take_unread(byte)) {
            return true;
        }
        while (!page_.byte_pending()) {
            page_.wait_for_byte(PageTerminal::wait_forever);
        }
        byte = page_.take_byte();
        return true;
    }
    bool byte_follows() override {
        return line_discipline_.has_unread() || page_.byte_pending() ||
               page_.wait_for_byte(escape_wait_ms);
    }

  private:
    PageTerminal& page_;
    LineDiscipline& line_discipline_;
};

}  // namespace

std::size_t TerminalDriver::read(unsigned char* buffer, std::size_t capacity, LineSignal& signal) {
    signal = LineSignal::none;
    while (!line_discipline_.read_ready()) {
        signal = cook_typed_bytes();
        if (signal != LineSignal::none) {
            return 0;
        }
        if (!line_discipline_.read_ready()) {
            page_.wait_for_byte(PageTerminal::wait_forever);
        }
    }
    return line_discipline_.read(buffer, capacity);
}

bool TerminalDriver::read_key_press(DecodedKey& key) {
    KeyboardBytes source(page_, line_discipline_);
    while (key_reader_.next_decision(source, key)) {
        if (key.status == KeyStatus::key) {
            discard_pending_input();
            return true;
        }
    }
    return false;
}

// The terminal driver takes typed bytes as they come, echoing them, even those that answer
// later questions; here that happens whenever the program asks for input. A paste larger than
// the line discipline's buffer stays with the page, untaken, until reads make room. The echo
// of a signal key reaches the screen before the program ends.
LineSignal TerminalDriver::cook_typed_bytes() {
    ScreenEcho echo(page_);
    while (line_discipline_.has_room() && page_.byte_pending()) {
        const LineSignal signal = line_discipline_.take(page_.take_byte(), echo);
        if (signal != LineSignal::none) {
            return signal;
        }
    }
    return LineSignal::none;
}

// The wait takes one key press; the rest of a pasted block is dropped with it, as the Linux
// terminal's is, so that the screens stay alike.
void TerminalDriver::discard_pending_input() {
    unsigned char byte = 0;
    while (line_discipline_.take_unread(byte)) {
    }
    while (page_.byte_pending()) {
        page_.take_byte();
    }
    key_reader_ = KeyReader{};
}

}  // namespace console
