// The reading of one answer of the entry dialogues, kept apart from the terminal so that any
// byte source (a buffer in the fuzz tests) can feed it.
#pragma once

#include <cstdio>

#include "console.hpp"

namespace gaussinv {

// The next word of source as a dimension: a word of acceptable length that is a number
// without a point, and its integer value, which may lie beyond the dimension limit.
console::Answer read_dimension_word(std::FILE* source, int& dimension);

// The next word of source as an element: a word of acceptable length that is a number with or
// without a point, and its real value.
console::Answer read_element_word(std::FILE* source, float& element);

}  // namespace gaussinv
