// The rules for a typed word: which words count as numbers, and the value a dimension word
// and an element word stand for.
#pragma once

#include <cstddef>
#include <string_view>

namespace gaussinv {

// A longer word is refused whatever its characters.
inline constexpr std::size_t max_word_length = 15;

enum class NumberText {
    refused = 0,
    with_point = 1,
    without_point = 2,
};

// Digits (at least one), at most one "." (not first) and at most one "-", which must come
// first; anything else, a NUL byte included, is refused, and so is the empty word.
NumberText classify_number_text(std::string_view word);

// An optional "-" and the digits after it, read from the start of the word; the rest is
// ignored, no digits give 0, and values beyond the 32-bit range are clamped to it.
int integer_word_value(std::string_view word);

// An optional "-", digits, and an optional point with digits, read from the start of the word
// and rounded to single precision; the rest is ignored and no digits give 0. Meant for words
// of at most max_word_length characters, whose values a double always holds.
float real_word_value(std::string_view word);

// A dimension word: at most max_word_length characters and a number without a point. Sets
// its integer value, which may lie beyond the dimension limit, and returns true; false for a
// refused word.
bool parse_dimension_word(std::string_view word, int& dimension);

// An element word: at most max_word_length characters and a number with or without a point.
// Sets its real value and returns true; false for a refused word.
bool parse_element_word(std::string_view word, float& element);

// True for a refused word that peakseek and sumorder would take as a number written with an
// exponent (1e5, 2.5E-3): its refusal deserves the hint that the digits are written out.
bool has_exponent(std::string_view word);

}  // namespace gaussinv
