// The web page's terminal driver on a scripted page: what the program's reads and key waits
// get from the bytes typed, and what the screen shows meanwhile.
#include <gtest/gtest.h>

#include <cstddef>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "terminal_driver.hpp"

namespace {

using console::LineSignal;
using console::PageTerminal;
using console::TerminalDriver;

// Typing comes in bursts: the first is there from the start, and each wait for as long as it
// takes brings the next. A wait with no burst left would never end.
class ScriptedPage final : public PageTerminal {
  public:
    explicit ScriptedPage(const std::vector<std::string>& bursts)
        : bursts_(bursts.begin(), bursts.end()) {
        arrive();
    }
    void write(std::string_view bytes) override { screen += bytes; }
    bool byte_pending() override { return next_ < typed_.size(); }
    unsigned char take_byte() override { return static_cast<unsigned char>(typed_[next_++]); }
    bool wait_for_byte(int milliseconds) override {
        if (milliseconds == wait_forever && !byte_pending()) {
            if (bursts_.empty()) {
                throw std::runtime_error("waits for a key that never comes");
            }
            arrive();
            ++waits;
        }
        return byte_pending();
    }
    std::size_t untaken() const { return typed_.size() - next_; }

    std::string screen;
    int waits = 0;

  private:
    void arrive() {
        if (!bursts_.empty()) {
            typed_ += bursts_.front();
            bursts_.pop_front();
        }
    }
    std::deque<std::string> bursts_;
    std::string typed_;
    std::size_t next_ = 0;
};

std::string read_once(TerminalDriver& driver, LineSignal& signal) {
    unsigned char buffer[console::LineDiscipline::longest_line + 1];
    const std::size_t count = driver.read(buffer, sizeof buffer, signal);
    return {reinterpret_cast<const char*>(buffer), count};
}

std::string read_once(TerminalDriver& driver) {
    LineSignal signal = LineSignal::none;
    std::string line = read_once(driver, signal);
    EXPECT_EQ(signal, LineSignal::none);
    return line;
}

// Lines that differ from one another, so that a lost or repeated line shows.
std::string numbered_lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += std::to_string(i) + std::string(90, static_cast<char>('a' + i % 26)) + "\n";
    }
    return text;
}

// A paste larger than the line discipline's buffer waits with the page, untaken, until reads
// make room; every byte is read once, in order, and echoed once.
TEST(TerminalDriver, APasteLargerThanTheBufferIsReadWhole) {
    const std::string paste = numbered_lines(400);
    ScriptedPage page({paste});
    TerminalDriver driver(page);
    std::string read = read_once(driver);
    EXPECT_GT(page.untaken(), 0U) << "the whole paste was taken at once";
    while (read.size() < paste.size()) {
        read += read_once(driver);
    }
    EXPECT_EQ(read, paste);
    EXPECT_EQ(page.screen, paste);
    EXPECT_EQ(page.waits, 0);
}

// A read waits for the rest of its line, typed later, and for nothing more.
TEST(TerminalDriver, AReadWaitsForTheLineToEnd) {
    ScriptedPage page({"12", "3\r4"});
    TerminalDriver driver(page);
    EXPECT_EQ(read_once(driver), "123\n");
    EXPECT_EQ(page.waits, 1);
    EXPECT_EQ(page.screen, "123\n4");
}

TEST(TerminalDriver, ASignalKeyEndsTheReadWithItsEchoShown) {
    ScriptedPage page(
        {"4\x03"
         "5\r"});
    TerminalDriver driver(page);
    LineSignal signal = LineSignal::none;
    EXPECT_EQ(read_once(driver, signal), "");
    EXPECT_EQ(signal, LineSignal::interrupt);
    EXPECT_EQ(page.screen, "4^C");
}

// The key wait takes the bytes typed ahead first, Enter as the CR it was, and drops the rest.
TEST(TerminalDriver, AKeyWaitTakesTheFirstByteTypedAheadAndDropsTheRest) {
    ScriptedPage page({"0\r\r6\rx"});
    TerminalDriver driver(page);
    EXPECT_EQ(read_once(driver), "0\n");
    console::DecodedKey key{};
    ASSERT_TRUE(driver.read_key_press(key));
    EXPECT_EQ(key.code, 13);
    EXPECT_FALSE(page.byte_pending());
}

// Bytes of an unfinished line that the key wait took are read: a Backspace typed at the next
// question finds nothing left to erase, and the next read holds only what was typed after.
TEST(TerminalDriver, AKeyWaitLeavesNothingOfTheLineItTookToErase) {
    ScriptedPage page({"0\r12",
                       "\x7f"
                       "5\r"});
    TerminalDriver driver(page);
    EXPECT_EQ(read_once(driver), "0\n");
    console::DecodedKey key{};
    ASSERT_TRUE(driver.read_key_press(key));
    EXPECT_EQ(key.code, '1');
    EXPECT_EQ(read_once(driver), "5\n");
    EXPECT_EQ(page.screen, "0\n125\n");
}

// Nothing follows a lone ESC within the escape wait: it is the Escape key.
TEST(TerminalDriver, ALoneEscapeIsTheEscapeKey) {
    ScriptedPage page({"", "\x1b"});
    TerminalDriver driver(page);
    console::DecodedKey key{};
    ASSERT_TRUE(driver.read_key_press(key));
    EXPECT_EQ(key.code, 27);
}

}  // namespace
