#include "console_key_event.hpp"

#include "pc_keys.hpp"

namespace console {
namespace {

// Virtual key codes (winuser.h).
constexpr unsigned vk_back = 0x08;
constexpr unsigned vk_tab = 0x09;
constexpr unsigned vk_return = 0x0D;
constexpr unsigned vk_shift = 0x10;
constexpr unsigned vk_control = 0x11;
constexpr unsigned vk_menu = 0x12;  // Alt
constexpr unsigned vk_pause = 0x13;
constexpr unsigned vk_capital = 0x14;  // Caps Lock
constexpr unsigned vk_escape = 0x1B;
constexpr unsigned vk_space = 0x20;
constexpr unsigned vk_prior = 0x21;  // Page Up
constexpr unsigned vk_next = 0x22;   // Page Down
constexpr unsigned vk_end = 0x23;
constexpr unsigned vk_home = 0x24;
constexpr unsigned vk_left = 0x25;
constexpr unsigned vk_up = 0x26;
constexpr unsigned vk_right = 0x27;
constexpr unsigned vk_down = 0x28;
constexpr unsigned vk_snapshot = 0x2C;  // Print Screen
constexpr unsigned vk_insert = 0x2D;
constexpr unsigned vk_delete = 0x2E;
constexpr unsigned vk_2 = 0x32;
constexpr unsigned vk_lwin = 0x5B;
constexpr unsigned vk_rwin = 0x5C;
constexpr unsigned vk_apps = 0x5D;  // the menu key
constexpr unsigned vk_f1 = 0x70;
constexpr unsigned vk_f12 = 0x7B;
constexpr unsigned vk_numlock = 0x90;
constexpr unsigned vk_scroll = 0x91;
constexpr unsigned vk_lshift = 0xA0;
constexpr unsigned vk_rmenu = 0xA5;  // the last of the left and right Shift, Ctrl and Alt

// Control key state bits (wincon.h).
constexpr unsigned right_alt_pressed = 0x01;
constexpr unsigned left_alt_pressed = 0x02;
constexpr unsigned right_ctrl_pressed = 0x04;
constexpr unsigned left_ctrl_pressed = 0x08;
constexpr unsigned shift_pressed = 0x10;

constexpr int escape_code = 27;
constexpr int enter_code = 13;
constexpr int backspace_code = 8;
constexpr int tab_code = 9;
constexpr int no_key = -1;

DecodedKey skipped() {
    return {KeyStatus::skipped, 0, 0, -1};
}
DecodedKey character(int code) {
    return {KeyStatus::key, 1, code, -1};
}
DecodedKey extended(int code) {
    return {KeyStatus::key, 1, 0, code};
}

bool produces_nothing_alone(unsigned vk) {
    switch (vk) {
        case vk_shift:
        case vk_control:
        case vk_menu:
        case vk_pause:
        case vk_capital:
        case vk_snapshot:
        case vk_lwin:
        case vk_rwin:
        case vk_apps:
        case vk_numlock:
        case vk_scroll:
            return true;
        default:
            return vk >= vk_lshift && vk <= vk_rmenu;
    }
}

int modifier_bits(unsigned control_state) {
    int bits = 0;
    if (control_state & shift_pressed) {
        bits |= shift_bit;
    }
    if (control_state & (left_ctrl_pressed | right_ctrl_pressed)) {
        bits |= ctrl_bit;
    }
    if (control_state & (left_alt_pressed | right_alt_pressed)) {
        bits |= alt_bit;
    }
    return bits;
}

// The function, cursor and editing keys; no_key for any other.
int special_key(unsigned vk) {
    if (vk >= vk_f1 && vk <= vk_f12) {
        return static_cast<int>(PcKey::f1) + static_cast<int>(vk - vk_f1);
    }
    switch (vk) {
        case vk_home:
            return static_cast<int>(PcKey::home);
        case vk_up:
            return static_cast<int>(PcKey::up);
        case vk_prior:
            return static_cast<int>(PcKey::page_up);
        case vk_left:
            return static_cast<int>(PcKey::left);
        case vk_right:
            return static_cast<int>(PcKey::right);
        case vk_end:
            return static_cast<int>(PcKey::end);
        case vk_down:
            return static_cast<int>(PcKey::down);
        case vk_next:
            return static_cast<int>(PcKey::page_down);
        case vk_insert:
            return static_cast<int>(PcKey::insert);
        case vk_delete:
            return static_cast<int>(PcKey::del);
        default:
            return no_key;
    }
}

// Keys whose code the console's character would get wrong (Ctrl+Enter types a line feed,
// Ctrl+Backspace a DEL) or that type none at all in some consoles.
int named_key(unsigned vk) {
    switch (vk) {
        case vk_return:
            return enter_code;
        case vk_escape:
            return escape_code;
        case vk_back:
            return backspace_code;
        case vk_tab:
            return tab_code;
        default:
            return no_key;
    }
}

// One code per character, as a UTF-8 terminal gives it: Latin-1 characters as code - 256,
// others as their UTF-8 lead byte - 256. The high half of a surrogate pair stands for the
// whole character (its lead byte is known from it alone); the low half gives nothing.
DecodedKey unicode_character(unsigned unit) {
    constexpr unsigned last_ascii = 0x7F;
    constexpr unsigned last_latin1 = 0xFF;
    constexpr unsigned last_two_byte = 0x7FF;
    constexpr unsigned first_high_surrogate = 0xD800;
    constexpr unsigned first_low_surrogate = 0xDC00;
    constexpr unsigned last_low_surrogate = 0xDFFF;
    constexpr unsigned supplementary_start = 0x10000;
    constexpr int byte_values = 256;
    if (unit <= last_ascii) {
        return character(static_cast<int>(unit));
    }
    if (unit <= last_latin1) {
        return character(static_cast<int>(unit) - byte_values);
    }
    if (unit >= first_low_surrogate && unit <= last_low_surrogate) {
        return skipped();
    }
    unsigned lead = 0;
    if (unit <= last_two_byte) {
        lead = 0xC0 | (unit >> 6);
    } else if (unit >= first_high_surrogate && unit < first_low_surrogate) {
        const unsigned code_point = supplementary_start + ((unit - first_high_surrogate) << 10);
        lead = 0xF0 | (code_point >> 18);
    } else {
        lead = 0xE0 | (unit >> 12);
    }
    return character(static_cast<int>(lead) - byte_values);
}

}  // namespace

DecodedKey decode_console_key(const ConsoleKeyEvent& event) {
    // A character typed as Alt with its code on the numeric keypad comes with the release of
    // Alt, the only release that types anything; the keypad presses before it type nothing.
    if (!event.key_down && event.virtual_key == vk_menu && event.character != 0) {
        return unicode_character(event.character);
    }
    if (!event.key_down || produces_nothing_alone(event.virtual_key)) {
        return skipped();
    }
    const int modifiers = modifier_bits(event.control_state);
    if (event.virtual_key == vk_tab && (modifiers & shift_bit)) {
        return extended(shift_tab_code);
    }
    const int named = named_key(event.virtual_key);
    if (named != no_key) {
        return character(named);
    }
    const int special = special_key(event.virtual_key);
    if (special != no_key) {
        return extended(pc_code(static_cast<PcKey>(special), modifiers));
    }
    if (event.character == 0) {
        // Ctrl+2 and Ctrl+Space type NUL on a terminal; the console reports no character.
        const bool ctrl_at =
            (modifiers & ctrl_bit) && (event.virtual_key == vk_2 || event.virtual_key == vk_space);
        return ctrl_at ? extended(ctrl_at_code) : skipped();
    }
    // Alt alone with a character; Ctrl+Alt is AltGr, which types characters of its own.
    if ((modifiers & alt_bit) && !(modifiers & ctrl_bit)) {
        const int alt_code = event.character <= 0x7F
                                 ? alt_character_code(static_cast<unsigned char>(event.character))
                                 : -1;
        return alt_code >= 0 ? extended(alt_code) : skipped();
    }
    return unicode_character(event.character);
}

}  // namespace console
