// The PC keyboard's codes for keys that type no character, shared by every platform's key
// wait: a terminal's escape sequence and a Windows console key event for the same key end in
// the same code because both look it up here.
#pragma once

namespace console {

// Keys with a PC code of their own.
enum class PcKey {
    f1,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    f11,
    f12,
    home,
    up,
    page_up,
    left,
    right,
    end,
    down,
    page_down,
    insert,
    del,
    count
};

// Modifier bits as xterm counts them (its modifier parameter is 1 + their sum).
inline constexpr int shift_bit = 1;
inline constexpr int alt_bit = 2;
inline constexpr int ctrl_bit = 4;

// Shift+Tab: 0, then this code.
inline constexpr int shift_tab_code = 15;
// Ctrl+2 (Ctrl+@, Ctrl+Space on a terminal): 0, then this code.
inline constexpr int ctrl_at_code = 3;

// The key's code with the modifiers held. Alt wins over Ctrl and Ctrl over Shift, as on the
// PC keyboard; Shift with a cursor or editing key gives that key's plain code.
int pc_code(PcKey key, int modifiers);

// The code of Alt with a letter, a digit, '-' or '=' (either case of a letter); -1 for any
// other character, which has no Alt code.
int alt_character_code(unsigned char c);

// The Alt code of the key whose plain, Shift or Ctrl code is given; the code itself when the
// key has none.
int with_alt(int code);

}  // namespace console
