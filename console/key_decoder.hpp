// Decoding of the bytes a terminal sends for one key press into the codes wait_for_key
// returns. Kept apart from the terminal so that it can be tested and fuzzed on plain bytes.
//
// Sequences understood (ESC is 0x1B, CSI is ESC [, SS3 is ESC O, mod is xterm's modifier
// parameter 1 + shift(1) + alt(2) + ctrl(4)):
//   CSI A B C D H F, CSI 1;mod A..F      Up Down Right Left Home End (xterm)
//   SS3 A B C D H F                     the same in application cursor mode
//   CSI 1;mod P..S, SS3 P..S            F1-F4 (xterm)
//   CSI n ~, CSI n;mod ~                VT220 editing and function keys: 1 Home, 2 Insert,
//                                       3 Delete, 4 End, 5 PgUp, 6 PgDn, 7 Home, 8 End,
//                                       11-15 F1-F5, 17-21 F6-F10, 23 F11, 24 F12
//   CSI n $, CSI n ^, CSI n @           the same with Shift, Ctrl, Ctrl+Shift (rxvt)
//   CSI [ A..E                          F1-F5 (Linux console)
//   CSI a b c d, SS3 a b c d            Shift / Ctrl with the arrows (rxvt)
//   CSI Z                               Shift+Tab
//   SS3 M, SS3 j..y, SS3 X              keypad Enter, operators and digits (application keypad)
//   ESC ESC <sequence>                  Alt with that key (rxvt)
//   ESC <letter or digit>               Alt with that key (meta sends escape)
//   NUL                                 Ctrl+Space or Ctrl+@: 0, then PC code 3 (Ctrl+2)
//   DEL                                 Backspace: 8, as on the PC keyboard
// Any other well-formed CSI or SS3 sequence is consumed whole and skipped.
#pragma once

#include <cstddef>

namespace console {

enum class KeyStatus {
    incomplete,  // the bytes so far may be the start of a longer sequence
    key,         // a key: code (and extended_code when code is 0)
    skipped,     // a sequence or combination that gives no code; its bytes are consumed
};

struct DecodedKey {
    KeyStatus status;
    std::size_t consumed;  // bytes belonging to this key, from the first one given
    int code;              // the character code, or 0 for a key with a PC code of its own
    int extended_code;     // with code 0: the PC code the next wait returns; otherwise -1
};

// Longest sequence kept while waiting for its end; a longer one is skipped whole, up to its
// final byte.
inline constexpr std::size_t longest_key_sequence = 32;

// Decodes the key that starts at bytes[0]. When more_may_follow is false (the terminal sent
// nothing more within the escape wait), a sequence is decided from the bytes at hand: a lone
// ESC is the Escape key.
DecodedKey decode_key(const unsigned char* bytes, std::size_t count, bool more_may_follow);

// Where a KeyReader takes its bytes from: the terminal, or a buffer in the tests.
class KeyByteSource {
  public:
    // The next byte; false at the end of the input or on an error.
    virtual bool read_byte(unsigned char& byte) = 0;
    // True when another byte arrives within the time a terminal takes to send the rest of a
    // sequence; false when whatever has arrived must be decided on its own.
    virtual bool byte_follows() = 0;

  protected:
    KeyByteSource() = default;
    KeyByteSource(const KeyByteSource&) = default;
    KeyByteSource& operator=(const KeyByteSource&) = default;
    ~KeyByteSource() = default;
};

// Turns the bytes of a source into keys. Bytes that arrive ahead of their key (the second of
// two ESC bytes, say) are kept for the next decision.
class KeyReader {
  public:
    // Reads until the bytes decide one key or one skipped sequence, which consumes its bytes.
    // False when the source ends first; the bytes read so far then wait for the next call.
    bool next_decision(KeyByteSource& source, DecodedKey& decided);

  private:
    void drop(std::size_t count);
    // Returns how many bytes it dropped.
    std::size_t skip_rest_of_sequence(KeyByteSource& source);

    unsigned char pending_[longest_key_sequence] = {};
    std::size_t pending_count_ = 0;
};

}  // namespace console
