// The Windows console's key events decoded into the codes the terminal decoder gives for the
// same keys. Virtual keys and scan codes are those a PC keyboard (and wine's console) reports.
#include <gtest/gtest.h>

#include "console_key_event.hpp"
#include "key_decoder.hpp"

namespace {

using console::ConsoleKeyEvent;
using console::decode_console_key;
using console::KeyStatus;

// Lies outside the codes expected here, which run from -60 to 97, so a row marked with it cannot
// be mistaken for a key.
constexpr int skip = -1000;  // the event gives no key

// Bits of the key state that a Windows key record carries. They combine with |: AltGr arrives as
// right_alt | left_ctrl, 0x01 + 0x08 = 0x09.
constexpr unsigned right_alt = 0x01;
constexpr unsigned left_alt = 0x02;
constexpr unsigned right_ctrl = 0x04;
constexpr unsigned left_ctrl = 0x08;
constexpr unsigned shift = 0x10;
constexpr unsigned num_lock_on = 0x20;

// One row serves both tests: the first holds the decoded event against code and extended_code, the
// second against the decoding of terminal_bytes. The event's values stand in the order pressed,
// virtual key, scan code, UTF-16 character, modifier bits.
struct EventCase {
    const char* name;
    ConsoleKeyEvent event;
    // Bytes above 127 appear as signed values: 0xF3 is 243, and 243 - 256 = -13.
    int code;                    // expected code, or skip
    // Goes with a code of 0 alone: the left arrow is 0 and then 75, while Enter is 13 with -1
    // here.
    int extended_code;           // expected PC code after a 0, otherwise -1
    // Null keeps the row out of the comparison with the terminal. A skipped event may still have
    // bytes, as alt_comma_has_no_code does; the terminal decoder then has to skip them too. Where
    // a hex digit follows the escape byte the literal is split, because "\x1ba" would be read as
    // one longer hex number.
    const char* terminal_bytes;  // what a terminal sends for the same key, when it is defined
};

// A typed character up to 0xFF is expected as that byte, one beyond it as the first byte of its
// UTF-8 form: 0x0142 encodes as C5 82, and 0xC5 - 256 = -59. A surrogate pair arrives as two
// events, so the high half gives 0xF0 - 256 = -16 and the low half nothing, leaving one key for
// one character. Enter, Escape and Backspace go by the key even when the character differs or is
// 0. Left Alt turns 'a' into 0 and 30, but with AltGr the typed character stands.
const EventCase event_cases[] = {
    {"letter", {true, 0x41, 30, 'a', 0}, 'a', -1, "a"},
    {"capital_letter", {true, 0x41, 30, 'A', shift}, 'A', -1, "A"},
    {"digit_with_num_lock", {true, 0x34, 5, '4', num_lock_on}, '4', -1, "4"},
    {"enter", {true, 0x0D, 28, '\r', 0}, 13, -1, "\r"},
    {"ctrl_enter_types_line_feed_still_enter", {true, 0x0D, 28, '\n', left_ctrl}, 13, -1, nullptr},
    {"enter_without_character", {true, 0x0D, 28, 0, 0}, 13, -1, nullptr},
    {"escape", {true, 0x1B, 1, 0x1B, 0}, 27, -1, "\x1b"},
    {"escape_without_character", {true, 0x1B, 1, 0, 0}, 27, -1, nullptr},
    {"backspace_is_8_not_del", {true, 0x08, 14, 0x7F, left_ctrl}, 8, -1, nullptr},
    {"tab", {true, 0x09, 15, '\t', 0}, 9, -1, "\t"},
    {"shift_tab", {true, 0x09, 15, 0, shift}, 0, 15, "\x1b[Z"},
    {"ctrl_c_is_a_key", {true, 0x43, 46, 3, left_ctrl}, 3, -1, "\x03"},
    {"ctrl_backslash", {true, 0xDC, 43, 0x1C, right_ctrl}, 28, -1, "\x1c"},
    // Keys a Unix terminal under wine turns into signals before the console sees them (SIGTSTP,
    // SIGQUIT); a Windows console reports them as these key events.
    {"ctrl_z", {true, 0x5A, 44, 0x1A, left_ctrl}, 26, -1, "\x1a"},
    {"ctrl_d", {true, 0x44, 32, 0x04, left_ctrl}, 4, -1, "\x04"},
    {"ctrl_2_is_ctrl_at", {true, 0x32, 3, 0, left_ctrl}, 0, 3, nullptr},
    {"ctrl_space_is_ctrl_at", {true, 0x20, 57, 0, left_ctrl}, 0, 3, nullptr},
    {"ctrl_digit_without_code_skipped", {true, 0x35, 6, 0, left_ctrl}, skip, -1, nullptr},
    {"f1", {true, 0x70, 59, 0, 0}, 0, 59, "\x1bOP"},
    {"f10", {true, 0x79, 68, 0, 0}, 0, 68, "\x1b[21~"},
    {"f11", {true, 0x7A, 87, 0, 0}, 0, 133, "\x1b[23~"},
    {"f12", {true, 0x7B, 88, 0, 0}, 0, 134, "\x1b[24~"},
    {"shift_f1", {true, 0x70, 59, 0, shift}, 0, 84, "\x1b[1;2P"},
    {"ctrl_f1", {true, 0x70, 59, 0, right_ctrl}, 0, 94, "\x1b[1;5P"},
    {"alt_f4", {true, 0x73, 62, 0, left_alt}, 0, 107, "\x1b[1;3S"},
    {"up", {true, 0x26, 72, 0, 0}, 0, 72, "\x1b[A"},
    {"down", {true, 0x28, 80, 0, 0}, 0, 80, "\x1b[B"},
    {"left", {true, 0x25, 75, 0, 0}, 0, 75, "\x1b[D"},
    {"right", {true, 0x27, 77, 0, 0}, 0, 77, "\x1b[C"},
    {"home", {true, 0x24, 71, 0, 0}, 0, 71, "\x1b[H"},
    {"end", {true, 0x23, 79, 0, 0}, 0, 79, "\x1b[F"},
    {"page_up", {true, 0x21, 73, 0, 0}, 0, 73, "\x1b[5~"},
    {"page_down", {true, 0x22, 81, 0, 0}, 0, 81, "\x1b[6~"},
    {"insert", {true, 0x2D, 82, 0, 0}, 0, 82, "\x1b[2~"},
    {"delete", {true, 0x2E, 83, 0, 0}, 0, 83, "\x1b[3~"},
    {"keypad_home_without_num_lock", {true, 0x24, 71, 0, 0}, 0, 71, nullptr},
    {"ctrl_left", {true, 0x25, 75, 0, left_ctrl}, 0, 115, "\x1b[1;5D"},
    {"shift_left_is_left", {true, 0x25, 75, 0, shift}, 0, 75, "\x1b[1;2D"},
    {"alt_down", {true, 0x28, 80, 0, right_alt}, 0, 160, "\x1b[1;3B"},
    {"alt_wins_over_ctrl", {true, 0x26, 72, 0, left_alt | left_ctrl}, 0, 152, "\x1b[1;7A"},
    {"alt_letter",
     {true, 0x41, 30, 'a', left_alt},
     0,
     30,
     "\x1b"
     "a"},
    {"alt_digit",
     {true, 0x31, 2, '1', left_alt},
     0,
     120,
     "\x1b"
     "1"},
    {"alt_comma_has_no_code", {true, 0xBC, 51, ',', left_alt}, skip, -1, "\x1b,"},
    {"altgr_types_its_character",
     {true, 0x41, 30, 0x0105, right_alt | left_ctrl},
     -60,
     -1,
     "\xc4\x85"},
    {"latin1_character", {true, 0xBA, 39, 0xF3, 0}, -13, -1, "\xc3\xb3"},
    {"character_beyond_latin1", {true, 0x41, 30, 0x0142, 0}, -59, -1, "\xc5\x82"},
    {"three_byte_character", {true, 0, 0, 0x20AC, right_alt | left_ctrl}, -30, -1, "\xe2\x82\xac"},
    {"surrogate_pair_high_half", {true, 0, 0, 0xD83D, 0}, -16, -1, "\xf0\x9f\x98\x80"},
    {"surrogate_pair_low_half_skipped", {true, 0, 0, 0xDE00, 0}, skip, -1, nullptr},
    {"key_release_skipped", {false, 0x41, 30, 'a', 0}, skip, -1, nullptr},
    {"shift_alone_skipped", {true, 0x10, 42, 0, shift}, skip, -1, nullptr},
    {"left_ctrl_alone_skipped", {true, 0xA2, 29, 0, left_ctrl}, skip, -1, nullptr},
    {"alt_alone_skipped", {true, 0x12, 56, 0, left_alt}, skip, -1, nullptr},
    // Alt+0243 on the keypad: the digits' presses type nothing, the release of Alt types the
    // character, as a terminal sends it at once.
    {"alt_numpad_digit_skipped", {true, 0x62, 80, 0, left_alt | num_lock_on}, skip, -1, nullptr},
    {"alt_numpad_character_on_the_release_of_alt",
     {false, 0x12, 56, 0xF3, num_lock_on},
     -13,
     -1,
     "\xc3\xb3"},
    {"alt_numpad_ascii_character", {false, 0x12, 56, 'A', left_alt}, 'A', -1, "A"},
    {"alt_numpad_character_beyond_latin1", {false, 0x12, 56, 0x0142, 0}, -59, -1, "\xc5\x82"},
    {"alt_release_without_character_skipped", {false, 0x12, 56, 0, 0}, skip, -1, nullptr},
    {"other_release_with_character_skipped", {false, 0x41, 30, 'a', left_alt}, skip, -1, nullptr},
    {"caps_lock_skipped", {true, 0x14, 58, 0, 0}, skip, -1, nullptr},
    {"num_lock_skipped", {true, 0x90, 69, 0, 0}, skip, -1, nullptr},
    {"pause_skipped", {true, 0x13, 69, 0, 0}, skip, -1, nullptr},
    {"print_screen_skipped", {true, 0x2C, 55, 0, 0}, skip, -1, nullptr},
    {"windows_key_skipped", {true, 0x5B, 91, 0, 0}, skip, -1, nullptr},
    {"menu_key_skipped", {true, 0x5D, 93, 0, 0}, skip, -1, nullptr},
    {"keypad_5_without_num_lock_skipped", {true, 0x0C, 76, 0, 0}, skip, -1, "\x1b[E"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in EventCase's namespace;
// otherwise a failure would print the struct as raw bytes.
void PrintTo(const EventCase& c, std::ostream* os) {
    *os << c.name;
}

class ConsoleKeyEvents : public ::testing::TestWithParam<EventCase> {};

TEST_P(ConsoleKeyEvents, GiveTheCodeOfTheKey) {
    const EventCase& c = GetParam();
    const console::DecodedKey key = decode_console_key(c.event);
    // A skipped event has no code to compare, so the case ends with its status.
    if (c.code == skip) {
        EXPECT_EQ(key.status, KeyStatus::skipped);
        return;
    }
    // Stops the case on a wrong status, since comparing the codes of something that is not a key
    // would only add misleading failures.
    ASSERT_EQ(key.status, KeyStatus::key);
    EXPECT_EQ(key.code, c.code);
    EXPECT_EQ(key.extended_code, c.extended_code);
}

// The row names become part of the test names, so they must be unique and hold just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Events, ConsoleKeyEvents, ::testing::ValuesIn(event_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The point of the shared tables: a key gives one code whichever way it arrives.
TEST(ConsoleKeyEventsAndTerminal, GiveTheSameCodeForTheSameKey) {
    for (const EventCase& c : event_cases) {
        // Has to come before the string_view below, which must not be built from a null pointer.
        if (c.terminal_bytes == nullptr) {
            continue;
        }
        // The rows share one test here, so the trace tells which of them a failed check belongs
        // to.
        SCOPED_TRACE(c.name);
        // The length ends at the first zero byte, so a key that a terminal sends as NUL cannot be
        // written in terminal_bytes.
        const std::string_view bytes(c.terminal_bytes);
        const console::DecodedKey from_terminal = console::decode_key(
            reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), false);
        const console::DecodedKey from_console = decode_console_key(c.event);
        // The two decoders are compared with each other, not with the row's code; a mistake common
        // to both shows up just in the parameterized test.
        EXPECT_EQ(from_console.status, from_terminal.status);
        // When both skip, as for Alt+comma, there is no key whose codes could be compared.
        if (from_terminal.status == KeyStatus::key) {
            EXPECT_EQ(from_console.code, from_terminal.code);
            EXPECT_EQ(from_console.extended_code, from_terminal.extended_code);
        }
    }
}

}  // namespace
