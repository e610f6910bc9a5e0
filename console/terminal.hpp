// What each platform's terminal file (terminal_posix.cpp, terminal_windows.cpp) gives the
// shared parts of the console support.
#pragma once

#include <string_view>

#include "key_decoder.hpp"

namespace console {

// Waits for one key press with a code on the keyboard itself, with no echo, and leaves the
// keyboard's mode as it found it. False when there is no keyboard to read.
bool read_key_press(DecodedKey& key);

// Writes the line on the terminal the keys are read from, unless standard output is that
// terminal; nothing when there is none, or when no key wait can happen on it (a background
// job's).
void tell_key_terminal(std::string_view line);

}  // namespace console
