// The two answers of the dialogue, each read as one word of input. Kept apart from the
// terminal so that any byte source (a buffer in the fuzz tests) can feed them.
#pragma once

#include <cstdio>

#include "console.hpp"

namespace peakseek {

// The next word of source as the start point: a whole word in decimal notation within the
// range of a double. A word too long for the buffer is refused rather than read from its
// truncated text.
console::Answer read_start_point(std::FILE* source, double& start_point);

// The next word of source as the accuracy exponent: a whole word of an optional sign and
// decimal digits within the 32-bit signed range, refused when too long as above.
console::Answer read_accuracy_exponent(std::FILE* source, int& exponent);

}  // namespace peakseek
