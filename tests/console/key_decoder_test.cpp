/*
 * Checks how bytes from a terminal become key codes, first for the decoder alone and then for the
 * reading loop around it. The table rows go through a helper that offers each sequence one byte
 * longer at a time. The last argument of decode_key says whether more bytes may still come: with
 * true it may answer incomplete, with false it has to settle on a key or a skip. The consumed
 * count tells the caller where the next key starts, so it is checked for skipped sequences too.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "key_decoder.hpp"

namespace {

using console::decode_key;
using console::DecodedKey;
using console::KeyStatus;

// Lies outside the codes the table expects, which run from -128 (0x80 - 256) to 127 at the widest,
// so it cannot be mistaken for one.
constexpr int skip = -1000;  // the sequence gives no key at all

struct KeyCase {
    const char* name;
    // A view with its own length, since ctrl_space_nul_byte holds a NUL that a plain C string
    // would end at.
    std::string_view bytes;
    // Bytes from 0x80 up are expected as negative numbers, as a signed char holds them: 0xC3 - 256
    // is -61. A whole UTF-8 character gives only its first byte as the code, yet all its bytes are
    // consumed.
    int code;           // expected code, or skip
    int extended_code;  // expected PC code after a 0, otherwise -1
    std::size_t consumed;
};

// Decodes a complete burst as the terminal layer would: waiting for more while the decoder
// asks for it, and deciding once the burst is exhausted.
DecodedKey decode_burst(std::string_view bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // Growing the prefix also checks that no answer comes too early. For "\x1b[A" lengths 1 and 2
    // must be incomplete and length 3 gives the key; an early Escape at length 1 would return code
    // 27 and fail the row. A lone "\x1b" is still incomplete at its full length, so it is decided
    // by the second call, with false.
    for (std::size_t available = 1; available <= bytes.size(); ++available) {
        const bool last = available == bytes.size();
        const DecodedKey key = decode_key(data, available, true);
        if (key.status != KeyStatus::incomplete) {
            return key;
        }
        if (last) {
            return decode_key(data, available, false);
        }
    }
    // Reached only for an empty burst, as the loop returns at the last byte at the latest.
    return decode_key(data, 0, false);
}

// In the xterm forms the number after the semicolon is 1 plus shift 1, alt 2 and ctrl 4, so 5 is
// ctrl and 7 is ctrl with alt, where the alt code is expected. Malformed UTF-8 consumes just its
// first byte, which leaves the "a" after "\xc3" to be read as a key; likewise "\x1b[1\r" is
// skipped without its "\r". Some literals are split because a hex escape takes in every hex digit
// that follows: "\x1bA" would be one escape.
const KeyCase key_cases[] = {
    {"letter", "a", 'a', -1, 1},
    {"enter", "\r", 13, -1, 1},
    {"ctrl_c", "\x03", 3, -1, 1},
    {"backspace_sends_delete_gives_8", "\x7f", 8, -1, 1},
    {"ctrl_h_gives_8", "\x08", 8, -1, 1},
    {"ctrl_space_nul_byte", std::string_view("\0", 1), 0, 3, 1},
    {"escape_alone", "\x1b", 27, -1, 1},
    {"escape_twice_first_is_a_key", "\x1b\x1b", 27, -1, 1},
    {"xterm_up", "\x1b[A", 0, 72, 3},
    {"xterm_down", "\x1b[B", 0, 80, 3},
    {"xterm_right", "\x1b[C", 0, 77, 3},
    {"xterm_left", "\x1b[D", 0, 75, 3},
    {"xterm_home", "\x1b[H", 0, 71, 3},
    {"xterm_end", "\x1b[F", 0, 79, 3},
    {"application_up", "\x1bOA", 0, 72, 3},
    {"application_home", "\x1bOH", 0, 71, 3},
    {"ss3_f1", "\x1bOP", 0, 59, 3},
    {"ss3_f4", "\x1bOS", 0, 62, 3},
    {"vt220_home", "\x1b[1~", 0, 71, 4},
    {"vt220_insert", "\x1b[2~", 0, 82, 4},
    {"vt220_delete", "\x1b[3~", 0, 83, 4},
    {"vt220_end", "\x1b[4~", 0, 79, 4},
    {"vt220_page_up", "\x1b[5~", 0, 73, 4},
    {"vt220_page_down", "\x1b[6~", 0, 81, 4},
    {"rxvt_home", "\x1b[7~", 0, 71, 4},
    {"rxvt_end", "\x1b[8~", 0, 79, 4},
    {"vt220_f1", "\x1b[11~", 0, 59, 5},
    {"vt220_f5", "\x1b[15~", 0, 63, 5},
    {"vt220_f6", "\x1b[17~", 0, 64, 5},
    {"vt220_f10", "\x1b[21~", 0, 68, 5},
    {"f11", "\x1b[23~", 0, 133, 5},
    {"f12", "\x1b[24~", 0, 134, 5},
    {"linux_console_f1", "\x1b[[A", 0, 59, 4},
    {"linux_console_f5", "\x1b[[E", 0, 63, 4},
    {"ctrl_left", "\x1b[1;5D", 0, 115, 6},
    {"ctrl_right", "\x1b[1;5C", 0, 116, 6},
    {"ctrl_up", "\x1b[1;5A", 0, 141, 6},
    {"alt_down", "\x1b[1;3B", 0, 160, 6},
    {"shift_left_is_left", "\x1b[1;2D", 0, 75, 6},
    {"shift_f1", "\x1b[1;2P", 0, 84, 6},
    {"ctrl_f1", "\x1b[1;5P", 0, 94, 6},
    {"alt_f4", "\x1b[1;3S", 0, 107, 6},
    {"ctrl_delete", "\x1b[3;5~", 0, 147, 6},
    {"ctrl_f12", "\x1b[24;5~", 0, 138, 7},
    {"shift_f12", "\x1b[24;2~", 0, 136, 7},
    {"alt_page_up", "\x1b[5;3~", 0, 153, 6},
    {"ctrl_alt_home_alt_wins", "\x1b[1;7H", 0, 151, 6},
    {"rxvt_ctrl_insert", "\x1b[2^", 0, 146, 4},
    {"rxvt_shift_f1", "\x1b[11$", 0, 84, 5},
    {"rxvt_ctrl_left", "\x1bOd", 0, 115, 3},
    {"rxvt_shift_up", "\x1b[a", 0, 72, 3},
    {"rxvt_alt_up", "\x1b\x1b[A", 0, 152, 4},
    {"old_xterm_ctrl_f1", "\x1bO5P", 0, 94, 4},
    {"shift_tab", "\x1b[Z", 0, 15, 3},
    {"alt_q", "\x1bq", 0, 16, 2},
    {"alt_minus", "\x1b-", 0, 130, 2},
    {"alt_equals", "\x1b=", 0, 131, 2},
    {"alt_capital_a",
     "\x1b"
     "A",
     0, 30, 2},
    {"alt_m", "\x1bm", 0, 50, 2},
    {"alt_1",
     "\x1b"
     "1",
     0, 120, 2},
    {"alt_0",
     "\x1b"
     "0",
     0, 129, 2},
    {"keypad_enter", "\x1bOM", 13, -1, 3},
    {"keypad_digit", "\x1bOq", '1', -1, 3},
    {"keypad_star", "\x1bOj", '*', -1, 3},
    {"latin1_e_acute", "\xc3\xa9", 0xE9 - 256, -1, 2},
    {"polish_a_ogonek", "\xc4\x85", 0xC4 - 256, -1, 2},
    {"euro_sign", "\xe2\x82\xac", 0xE2 - 256, -1, 3},
    {"emoji", "\xf0\x9f\x98\x80", 0xF0 - 256, -1, 4},
    {"stray_continuation_byte", "\x80", 0x80 - 256, -1, 1},
    {"lead_without_continuation",
     "\xc3"
     "a",
     0xC3 - 256, -1, 1},
    {"overlong_lead", "\xc0\xaf", 0xC0 - 256, -1, 1},
    {"surrogate_is_refused", "\xed\xa0\x80", 0xED - 256, -1, 1},
    {"unknown_csi_skipped_whole", "\x1b[99;5~", skip, -1, 7},
    {"focus_event_skipped", "\x1b[I", skip, -1, 3},
    {"private_sequence_skipped", "\x1b[?1;2c", skip, -1, 7},
    {"csi_with_intermediate_skipped", "\x1b[1 q", skip, -1, 5},
    {"keypad_centre_skipped", "\x1b[E", skip, -1, 3},
    {"alt_punctuation_skipped", "\x1b;", skip, -1, 2},
    {"unfinished_csi_skipped", "\x1b[1;5", skip, -1, 5},
    {"csi_broken_by_control_byte", "\x1b[1\r", skip, -1, 3},
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyDecoderTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyDecoderTest, DecodesTheWholeKey) {
    const KeyCase& c = GetParam();
    const DecodedKey key = decode_burst(c.bytes);
    // A skipped sequence carries no key, so its codes are not compared.
    if (c.code == skip) {
        EXPECT_EQ(key.status, KeyStatus::skipped);
    } else {
        // ASSERT, because the codes mean nothing to compare when no key was decoded.
        ASSERT_EQ(key.status, KeyStatus::key);
        EXPECT_EQ(key.code, c.code);
        EXPECT_EQ(key.extended_code, c.extended_code);
    }
    EXPECT_EQ(key.consumed, c.consumed);
}

// GoogleTest builds test names from these, so a row's name must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Keys, KeyDecoderTest, ::testing::ValuesIn(key_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyDecoder, WaitsForTheRestOfASequence) {
    // Each of these begins a longer sequence; "\x1b[[" still lacks the letter of a Linux console
    // function key.
    const std::string_view prefixes[] = {"\x1b", "\x1b[", "\x1b[1;", "\x1bO", "\xe2\x82", "\x1b[["};
    for (std::string_view prefix : prefixes) {
        const auto* data = reinterpret_cast<const unsigned char*>(prefix.data());
        EXPECT_EQ(decode_key(data, prefix.size(), true).status, KeyStatus::incomplete)
            << "prefix of " << prefix.size() << " bytes";
    }
}

TEST(KeyDecoder, SkipsAnUnfinishedSequenceOnceNothingMoreComes) {
    std::string endless = "\x1b[";
    // Two bytes longer than longest_key_sequence in all: even then the decoder keeps asking for
    // more, and gives up only when told that nothing follows.
    endless.append(console::longest_key_sequence, '1');
    const auto* data = reinterpret_cast<const unsigned char*>(endless.data());
    EXPECT_EQ(decode_key(data, endless.size(), true).status, KeyStatus::incomplete);
    const DecodedKey key = decode_key(data, endless.size(), false);
    EXPECT_EQ(key.status, KeyStatus::skipped);
    EXPECT_EQ(key.consumed, endless.size());
}

// Bytes as a terminal sends them in one burst, for the reading loop around the decoder.
class BurstBytes final : public console::KeyByteSource {
  public:
    // Keeps a view, not a copy, so the string behind it must outlive this object.
    explicit BurstBytes(std::string_view bytes) : bytes_(bytes) {}
    bool read_byte(unsigned char& byte) override {
        if (bytes_.empty()) {
            return false;
        }
        byte = static_cast<unsigned char>(bytes_.front());
        bytes_.remove_prefix(1);
        return true;
    }
    bool byte_follows() override { return !bytes_.empty(); }

  private:
    std::string_view bytes_;
};

TEST(KeyReader, SkipsASequenceLongerThanItsBufferWhole) {
    std::string burst = "\x1b[";
    // With the two bytes in front and the "~" behind, the sequence is 2 * longest_key_sequence + 3
    // bytes long.
    burst.append(2 * console::longest_key_sequence, '9');
    burst += "~x";
    BurstBytes source(burst);
    console::KeyReader reader;
    DecodedKey decided{};
    ASSERT_TRUE(reader.next_decision(source, decided));
    EXPECT_EQ(decided.status, KeyStatus::skipped);
    // Everything but the final "x", counted across the whole sequence and not just the part that
    // fits the buffer.
    EXPECT_EQ(decided.consumed, burst.size() - 1);
    // The same reader goes on, so any leftover of the long sequence would show up here before the
    // "x".
    ASSERT_TRUE(reader.next_decision(source, decided));
    EXPECT_EQ(decided.status, KeyStatus::key);
    EXPECT_EQ(decided.code, 'x') << "no byte of the long sequence may come out as a key";
}

TEST(KeyDecoder, LeavesTheNextKeyAlone) {
    const std::string_view two_keys = "\x1b[Ab";
    const auto* data = reinterpret_cast<const unsigned char*>(two_keys.data());
    const DecodedKey first = decode_key(data, two_keys.size(), true);
    EXPECT_EQ(first.consumed, 3u);
    // Three of the four bytes are consumed, so exactly one is left to decode.
    const DecodedKey second = decode_key(data + first.consumed, 1, true);
    EXPECT_EQ(second.code, 'b');
}

}  // namespace
