#include "key_decoder.hpp"

#include <cstring>

#include "pc_keys.hpp"

namespace console {
namespace {

constexpr unsigned char escape = 0x1B;
// Backspace sends DEL, the terminal's erase character; the PC keyboard gives it code 8.
constexpr unsigned char delete_byte = 0x7F;
constexpr int backspace_code = 8;

// Ctrl+Space or Ctrl+@ sends a NUL byte. Its code 0 would announce a PC code that never came;
// the PC keyboard gives that key (Ctrl+2 there) the code 0 followed by 3.
constexpr unsigned char nul = 0x00;

constexpr int no_special = -1;

DecodedKey incomplete() {
    return {KeyStatus::incomplete, 0, 0, -1};
}
DecodedKey skipped(std::size_t consumed) {
    return {KeyStatus::skipped, consumed, 0, -1};
}
DecodedKey character(std::size_t consumed, int code) {
    return {KeyStatus::key, consumed, code, -1};
}
DecodedKey extended(std::size_t consumed, int code) {
    return {KeyStatus::key, consumed, 0, code};
}

DecodedKey special_key(std::size_t consumed, int key, int modifiers) {
    if (key == no_special) {
        return skipped(consumed);
    }
    return extended(consumed, pc_code(static_cast<PcKey>(key), modifiers));
}

// ------------------------------------------------------------------ UTF-8 and plain bytes

// Number of continuation bytes a UTF-8 lead byte announces; 0 for bytes that lead nothing.
int continuation_count(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 1;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 2;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 3;
    }
    return 0;
}

// The second byte of some leads has a narrower range: no overlong forms, no surrogates and
// nothing beyond U+10FFFF.
bool valid_continuation(unsigned char lead, std::size_t index, unsigned char byte) {
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (index == 1) {
        if (lead == 0xE0) {
            low = 0xA0;
        } else if (lead == 0xED) {
            high = 0x9F;
        } else if (lead == 0xF0) {
            low = 0x90;
        } else if (lead == 0xF4) {
            high = 0x8F;
        }
    }
    return byte >= low && byte <= high;
}

// A character beyond ASCII gives one negative code, as a single-byte code page would: its
// Latin-1 code minus 256 where it has one, otherwise its lead byte minus 256.
DecodedKey utf8_character(const unsigned char* bytes, std::size_t count, bool more_may_follow) {
    const unsigned char lead = bytes[0];
    const int lead_code = lead - 256;
    const auto length = static_cast<std::size_t>(continuation_count(lead)) + 1;
    if (length == 1) {
        return character(1, lead_code);
    }
    unsigned long code_point = lead & (0x3F >> (length - 1));
    for (std::size_t i = 1; i < length; ++i) {
        if (i == count) {
            return more_may_follow ? incomplete() : character(count, lead_code);
        }
        if (!valid_continuation(lead, i, bytes[i])) {
            return character(i, lead_code);
        }
        code_point = (code_point << 6) | (bytes[i] & 0x3F);
    }
    constexpr unsigned long last_latin1 = 0xFF;
    return character(length,
                     code_point <= last_latin1 ? static_cast<int>(code_point) - 256 : lead_code);
}

// ------------------------------------------------------------------ escape sequences

struct Parameters {
    int first = 1;  // the key number of "~" sequences
    int modifiers = 0;
    bool private_marker = false;
};

bool is_parameter_byte(unsigned char b) {
    return b >= 0x30 && b <= 0x3F;
}
bool is_intermediate_byte(unsigned char b) {
    return b >= 0x20 && b <= 0x2F;
}
bool is_final_byte(unsigned char b) {
    return b >= 0x40 && b <= 0x7E;
}

Parameters parse_parameters(const unsigned char* bytes, std::size_t count) {
    constexpr int parameter_cap = 10000;
    Parameters result;
    int values[2] = {-1, -1};
    int index = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char b = bytes[i];
        if (b >= '0' && b <= '9') {
            if (index < 2) {
                const int value = values[index] < 0 ? 0 : values[index];
                values[index] = value >= parameter_cap ? parameter_cap : value * 10 + (b - '0');
            }
        } else if (b == ';') {
            ++index;
        } else {
            result.private_marker = true;
        }
    }
    if (values[0] >= 0) {
        result.first = values[0];
    }
    if (values[1] >= 1) {
        result.modifiers = values[1] - 1;
    }
    return result;
}

int tilde_key(int number) {
    switch (number) {
        case 1:
        case 7:
            return static_cast<int>(PcKey::home);
        case 2:
            return static_cast<int>(PcKey::insert);
        case 3:
            return static_cast<int>(PcKey::del);
        case 4:
        case 8:
            return static_cast<int>(PcKey::end);
        case 5:
            return static_cast<int>(PcKey::page_up);
        case 6:
            return static_cast<int>(PcKey::page_down);
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return static_cast<int>(PcKey::f1) + number - 11;
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return static_cast<int>(PcKey::f6) + number - 17;
        case 23:
            return static_cast<int>(PcKey::f11);
        case 24:
            return static_cast<int>(PcKey::f12);
        default:
            return no_special;
    }
}

// Final letters shared by CSI and SS3: cursor keys, Home, End and F1-F4.
int letter_key(unsigned char final_byte) {
    switch (final_byte) {
        case 'A':
            return static_cast<int>(PcKey::up);
        case 'B':
            return static_cast<int>(PcKey::down);
        case 'C':
            return static_cast<int>(PcKey::right);
        case 'D':
            return static_cast<int>(PcKey::left);
        case 'H':
            return static_cast<int>(PcKey::home);
        case 'F':
            return static_cast<int>(PcKey::end);
        case 'P':
            return static_cast<int>(PcKey::f1);
        case 'Q':
            return static_cast<int>(PcKey::f2);
        case 'R':
            return static_cast<int>(PcKey::f3);
        case 'S':
            return static_cast<int>(PcKey::f4);
        default:
            return no_special;
    }
}

// rxvt sends the arrows with a lower-case final: after CSI with Shift, after SS3 with Ctrl.
int rxvt_arrow(unsigned char final_byte) {
    if (final_byte < 'a' || final_byte > 'd') {
        return no_special;
    }
    return letter_key(static_cast<unsigned char>(final_byte - 'a' + 'A'));
}

DecodedKey csi_key(const Parameters& parameters, unsigned char final_byte, std::size_t consumed) {
    if (parameters.private_marker) {
        return skipped(consumed);
    }
    switch (final_byte) {
        case '~':
            return special_key(consumed, tilde_key(parameters.first), parameters.modifiers);
        case '$':
            return special_key(consumed, tilde_key(parameters.first), shift_bit);
        case '^':
            return special_key(consumed, tilde_key(parameters.first), ctrl_bit);
        case '@':
            return special_key(consumed, tilde_key(parameters.first), ctrl_bit | shift_bit);
        case 'Z':
            return extended(consumed, shift_tab_code);
        default:
            break;
    }
    if (rxvt_arrow(final_byte) != no_special) {
        return special_key(consumed, rxvt_arrow(final_byte), shift_bit);
    }
    return special_key(consumed, letter_key(final_byte), parameters.modifiers);
}

// The Linux console sends F1-F5 as CSI [ A to CSI [ E.
DecodedKey linux_console_key(const unsigned char* bytes, std::size_t count, bool more_may_follow) {
    constexpr std::size_t length = 4;
    if (count < length) {
        return more_may_follow ? incomplete() : skipped(count);
    }
    if (bytes[3] >= 'A' && bytes[3] <= 'E') {
        return special_key(length, static_cast<int>(PcKey::f1) + bytes[3] - 'A', 0);
    }
    return skipped(is_final_byte(bytes[3]) ? length : length - 1);
}

DecodedKey csi_sequence(const unsigned char* bytes, std::size_t count, bool more_may_follow) {
    constexpr std::size_t body_start = 2;
    if (count > body_start && bytes[body_start] == '[') {
        return linux_console_key(bytes, count, more_may_follow);
    }
    std::size_t i = body_start;
    while (i < count && is_parameter_byte(bytes[i])) {
        ++i;
    }
    const std::size_t parameters_end = i;
    // rxvt ends a shifted editing or function key with "$", which is otherwise an
    // intermediate byte.
    if (i < count && bytes[i] == '$' && i > body_start) {
        return csi_key(parse_parameters(bytes + body_start, i - body_start), '$', i + 1);
    }
    while (i < count && is_intermediate_byte(bytes[i])) {
        ++i;
    }
    if (i == count) {
        return more_may_follow ? incomplete() : skipped(count);
    }
    if (!is_final_byte(bytes[i])) {
        return skipped(i);  // broken off by a byte that belongs to the next key
    }
    if (parameters_end != i) {
        return skipped(i + 1);
    }
    const Parameters parameters = parse_parameters(bytes + body_start, parameters_end - body_start);
    return csi_key(parameters, bytes[i], i + 1);
}

// Keypad keys in application mode send SS3 with a letter that stands for their character.
int application_keypad_character(unsigned char final_byte) {
    if (final_byte == 'M') {
        return '\r';
    }
    if (final_byte == 'X') {
        return '=';
    }
    if (final_byte >= 'j' && final_byte <= 'y') {
        constexpr char characters[] = "*+,-./0123456789";
        return characters[final_byte - 'j'];
    }
    return -1;
}

DecodedKey ss3_sequence(const unsigned char* bytes, std::size_t count, bool more_may_follow) {
    constexpr std::size_t body_start = 2;
    std::size_t i = body_start;
    // Some terminals put the modifier parameter here: SS3 5 P is Ctrl+F1.
    while (i < count && bytes[i] >= '0' && bytes[i] <= '9') {
        ++i;
    }
    if (i == count) {
        return more_may_follow ? incomplete() : skipped(count);
    }
    const unsigned char final_byte = bytes[i];
    if (!is_final_byte(final_byte)) {
        return skipped(i);
    }
    const Parameters parameters = parse_parameters(bytes + body_start, i - body_start);
    const int modifiers = i > body_start && parameters.first > 0 ? parameters.first - 1 : 0;
    const int keypad = application_keypad_character(final_byte);
    if (keypad >= 0) {
        return character(i + 1, keypad);
    }
    if (rxvt_arrow(final_byte) != no_special) {
        return special_key(i + 1, rxvt_arrow(final_byte), ctrl_bit);
    }
    return special_key(i + 1, letter_key(final_byte), modifiers);
}

DecodedKey escape_sequence(const unsigned char* bytes, std::size_t count, bool more_may_follow);

// rxvt sends Alt with a special key as ESC followed by that key's own sequence.
DecodedKey alt_prefixed(const unsigned char* bytes, std::size_t count, bool more_may_follow) {
    const DecodedKey inner = escape_sequence(bytes + 1, count - 1, more_may_follow);
    if (inner.status == KeyStatus::incomplete) {
        return inner;
    }
    if (inner.status == KeyStatus::key && inner.code == 0) {
        return extended(inner.consumed + 1, with_alt(inner.extended_code));
    }
    // Escape pressed twice: the first one is a key of its own, the second starts anew.
    return character(1, escape);
}

DecodedKey escape_sequence(const unsigned char* bytes, std::size_t count, bool more_may_follow) {
    if (count == 1) {
        return more_may_follow ? incomplete() : character(1, escape);
    }
    switch (bytes[1]) {
        case '[':
            return csi_sequence(bytes, count, more_may_follow);
        case 'O':
            return ss3_sequence(bytes, count, more_may_follow);
        case escape:
            return alt_prefixed(bytes, count, more_may_follow);
        default:
            break;
    }
    // A terminal that sends Meta as an ESC prefix delivers Alt with a letter or digit so.
    const int alt_code = alt_character_code(bytes[1]);
    if (alt_code >= 0) {
        return extended(2, alt_code);
    }
    if (bytes[1] >= 0x20 && bytes[1] < 0x7F) {
        return skipped(2);  // Alt with a character that has no code of its own
    }
    return character(1, escape);
}

}  // namespace

DecodedKey decode_key(const unsigned char* bytes, std::size_t count, bool more_may_follow) {
    if (count == 0) {
        return more_may_follow ? incomplete() : skipped(0);
    }
    if (bytes[0] == escape) {
        return escape_sequence(bytes, count, more_may_follow);
    }
    if (bytes[0] == nul) {
        return extended(1, ctrl_at_code);
    }
    if (bytes[0] == delete_byte) {
        return character(1, backspace_code);
    }
    if (bytes[0] < 0x80) {
        return character(1, bytes[0]);
    }
    return utf8_character(bytes, count, more_may_follow);
}

// ------------------------------------------------------------------ reading keys from bytes

bool KeyReader::next_decision(KeyByteSource& source, DecodedKey& decided) {
    if (pending_count_ == 0) {
        if (!source.read_byte(pending_[0])) {
            return false;
        }
        pending_count_ = 1;
    }
    decided = decode_key(pending_, pending_count_, true);
    bool cut_short = false;
    while (decided.status == KeyStatus::incomplete) {
        cut_short = pending_count_ == longest_key_sequence;
        const bool more = !cut_short && source.byte_follows();
        if (more) {
            if (!source.read_byte(pending_[pending_count_])) {
                return false;
            }
            ++pending_count_;
        }
        decided = decode_key(pending_, pending_count_, more);
    }
    drop(decided.consumed > 0 ? decided.consumed : pending_count_);
    // Only a sequence that filled the buffer and was dropped whole has a rest to drop; an Alt
    // prefix decided on its own leaves its sequence waiting here instead.
    if (cut_short && pending_count_ == 0) {
        decided.consumed += skip_rest_of_sequence(source);
    }
    return true;
}

// A sequence longer than the buffer is still one key's bytes: the rest of it, up to its final
// byte, is dropped too, so that none of it comes out as characters.
std::size_t KeyReader::skip_rest_of_sequence(KeyByteSource& source) {
    std::size_t skipped_count = 0;
    unsigned char byte = 0;
    while (source.byte_follows() && source.read_byte(byte)) {
        if (!is_parameter_byte(byte) && !is_intermediate_byte(byte) && !is_final_byte(byte)) {
            pending_[0] = byte;  // it starts the next key
            pending_count_ = 1;
            break;
        }
        ++skipped_count;
        if (is_final_byte(byte)) {
            break;
        }
    }
    return skipped_count;
}

void KeyReader::drop(std::size_t count) {
    std::memmove(pending_, pending_ + count, pending_count_ - count);
    pending_count_ -= count;
}

}  // namespace console
