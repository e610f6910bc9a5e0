// The canonical-mode line discipline of the web terminal, on plain bytes: what each typed key
// echoes and what the reads of standard input then return, as a Linux terminal gives them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "line_discipline.hpp"

namespace {

using console::LineDiscipline;
using console::LineSignal;

struct Typed final : console::Echo {
    void show(std::string_view text) override { echo += text; }
    std::string echo;
    LineSignal signal = LineSignal::none;
};

Typed type(LineDiscipline& discipline, std::string_view bytes) {
    Typed typed;
    for (const char byte : bytes) {
        const LineSignal signal = discipline.take(static_cast<unsigned char>(byte), typed);
        if (signal != LineSignal::none) {
            typed.signal = signal;
        }
    }
    return typed;
}

// Every read that returns at once; an empty string is a read that returned nothing (the end
// of input).
std::vector<std::string> reads(LineDiscipline& discipline) {
    std::vector<std::string> results;
    while (discipline.read_ready()) {
        unsigned char buffer[LineDiscipline::longest_line + 1];
        const std::size_t count = discipline.read(buffer, sizeof buffer);
        results.emplace_back(reinterpret_cast<const char*>(buffer), count);
    }
    return results;
}

struct LineCase {
    const char* name;
    std::string typed;
    std::string echo;
    std::vector<std::string> reads;
};

const LineCase line_cases[] = {
    {"enter_ends_the_line_as_a_line_feed", "12\r", "12\n", {"12\n"}},
    {"nothing_is_read_before_the_line_ends", "12", "12", {}},
    {"pasted_lines_are_read_one_at_a_time", "1 2\n3\n", "1 2\n3\n", {"1 2\n", "3\n"}},
    {"backspace_erases_the_last_character",
     "12\x7f"
     "3\r",
     "12\b \b3\n",
     {"13\n"}},
    {"backspace_on_an_empty_line_does_nothing",
     "\x7f"
     "1\r",
     "1\n",
     {"1\n"}},
    {"backspace_stops_at_the_line_already_sent", "1\r\x7f", "1\n", {"1\n"}},
    {"control_character_shows_as_caret_and_erases_two_columns",
     "\x01\x7f\r",
     "^A\b \b\b \b\n",
     {"\n"}},
    {"escape_sequence_is_stored_and_shown_with_a_caret", "\x1b[A\r", "^[[A\n", {"\x1b[A\n"}},
    {"backspace_erases_a_whole_utf8_character", "a\xc3\xb3\x7f\r", "a\xc3\xb3\b \b\n", {"a\n"}},
    {"ctrl_u_erases_the_line",
     "ab\x15"
     "c\r",
     "ab\b \b\b \bc\n",
     {"c\n"}},
    {"ctrl_w_erases_the_last_word", "ab cd \x17\r", "ab cd \b \b\b \b\b \b\n", {"ab \n"}},
    {"ctrl_d_on_an_empty_line_is_the_end_of_input", "\x04", "", {""}},
    {"ctrl_d_sends_the_line_without_its_end", "5\x04\x04", "5", {"5", ""}},
    // A ^D right after a line end still ends the input once that line is read; each further
    // ^D is one more end of input.
    {"ctrl_d_after_a_line_end_is_the_end_of_input", "1\n\x04", "1\n", {"1\n", ""}},
    {"each_ctrl_d_after_a_line_end_counts", "1\n\x04\x04", "1\n", {"1\n", "", ""}},
    {"ctrl_s_and_ctrl_q_are_taken_silently",
     "\x13\x11"
     "1\r",
     "1\n",
     {"1\n"}},
    {"ctrl_z_is_echoed_and_stops_nothing",
     "\x1a"
     "1\r",
     "^Z1\n",
     {"1\n"}},
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class TypedLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(TypedLines, EchoAndReadsAreALinuxTerminals) {
    const LineCase& c = GetParam();
    LineDiscipline discipline;
    EXPECT_EQ(type(discipline, c.typed).echo, c.echo);
    EXPECT_EQ(reads(discipline), c.reads);
}

INSTANTIATE_TEST_SUITE_P(LineDiscipline, TypedLines, ::testing::ValuesIn(line_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineDisciplineSignals, CtrlCAndCtrlBackslashEndTheProgramAsTheirSignals) {
    LineDiscipline discipline;
    const Typed interrupt = type(discipline, "4\x03");
    EXPECT_EQ(interrupt.echo, "4^C");
    EXPECT_EQ(console::status_for(interrupt.signal), 130);
    const Typed quit = type(discipline, "\x1c");
    EXPECT_EQ(quit.echo, "^\\");
    EXPECT_EQ(console::status_for(quit.signal), 131);
}

// A key wait after a read takes what was typed and not read yet, Enter as the CR it was.
TEST(LineDisciplineKeyWait, TypedAheadBytesComeBackInOrderWithEnterAsCarriageReturn) {
    LineDiscipline discipline;
    type(discipline, "0\r6\rx");
    unsigned char line[LineDiscipline::longest_line + 1];
    ASSERT_EQ(discipline.read(line, sizeof line), 2U);
    std::string unread;
    unsigned char byte = 0;
    while (discipline.take_unread(byte)) {
        unread += static_cast<char>(byte);
    }
    EXPECT_EQ(unread, "6\rx");
}

TEST(LineDisciplineLimits, ALineKeepsAtMost4095CharactersAndItsEnd) {
    LineDiscipline discipline;
    type(discipline, std::string(LineDiscipline::longest_line + 10, '7') + "\r");
    const std::vector<std::string> lines = reads(discipline);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0], std::string(LineDiscipline::longest_line, '7') + "\n");
}

// The buffer takes lines until a longest line might not fit; the caller keeps the rest of a
// paste (terminal_driver_test.cpp), and what was taken comes back byte for byte once read.
TEST(LineDisciplineLimits, NoRoomUntilReadsFreeTheBuffer) {
    LineDiscipline discipline;
    std::string taken;
    for (int i = 0; discipline.has_room(); ++i) {
        const std::string line =
            std::to_string(i) + std::string(95, static_cast<char>('a' + i % 26)) + "\n";
        type(discipline, line);
        taken += line;
    }
    EXPECT_FALSE(taken.empty());
    std::string read;
    for (const std::string& line : reads(discipline)) {
        read += line;
    }
    EXPECT_EQ(read, taken);
    EXPECT_TRUE(discipline.has_room());
}

}  // namespace
