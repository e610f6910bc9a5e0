// The reading of one answer of the dialogue, kept apart from the terminal so that any byte
// source (a buffer in the fuzz tests) can feed it.
#pragma once

#include <cstdio>

#include "console.hpp"

namespace sumorder {

// The next word of source as a number: a whole word in decimal notation within the range of
// a double. Any other word answers no prompt. A word too long for the buffer is refused rather
// than parsed from its truncated text.
console::Answer read_number(std::FILE* source, double& value);

}  // namespace sumorder
