// Decoding of one Windows console key event into the codes wait_for_key returns. The event is
// given in plain types, so that the rules are tested on every platform, not only on Windows.
#pragma once

#include "key_decoder.hpp"

namespace console {

// The fields of a console KEY_EVENT_RECORD that decide the code.
struct ConsoleKeyEvent {
    bool key_down;
    unsigned virtual_key;    // the VK_ value
    unsigned scan_code;      // the keyboard's scan code
    unsigned character;      // the UTF-16 code unit typed, 0 when the key types none
    unsigned control_state;  // the ..._PRESSED bits of dwControlKeyState
};

// The same codes the terminal decoder gives for the same key: a character code (above 127 as
// code - 256, a character beyond Latin-1 as its UTF-8 lead byte - 256, as a UTF-8 terminal
// gives), Enter 13, Escape 27, Backspace 8 and Tab 9 whatever the event's character, and 0 with
// the PC code for function, cursor and editing keys. Key releases, modifier and lock keys alone
// and combinations without a code are skipped, except the release of Alt that carries a
// character typed with Alt and the numeric keypad; consumed is 1 for a key, 0 for a skipped
// event.
DecodedKey decode_console_key(const ConsoleKeyEvent& event);

}  // namespace console
