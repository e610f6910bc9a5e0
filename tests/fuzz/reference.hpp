// Independent descriptions of the input rules the decoders follow, written apart from the code
// they check (transition tables and a second text-to-number conversion) so that a fault in the
// code is not simply repeated here.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "number_word.hpp"

namespace fuzz {

// gaussinv's classifier: digits (at least one), one "-" only first, one "." anywhere but first.
gaussinv::NumberText reference_number_text(std::string_view word);

// The longest prefix of the form "-digits" (both parts optional).
std::string_view signed_digits_prefix(std::string_view word);
// The longest prefix of the form "-digits.digits" (every part optional).
std::string_view decimal_prefix(std::string_view word);
bool has_digit(std::string_view text);

// The value of "-digits", clamped to the 32-bit signed range.
int clamped_integer(std::string_view signed_digits);
// The value of "-digits.digits" with at least one digit, rounded to single precision.
float single_precision_value(std::string_view decimal);

// A whole word in decimal notation (sign, digits with at most one point and at least one digit,
// optional exponent) within the range of a double: its value, or nothing.
std::optional<double> decimal_real(std::string_view word);
// A whole word of a sign and digits within the 32-bit signed range: its value, or nothing.
std::optional<int> decimal_int(std::string_view word);

// One white-space separated word of the bytes, and the number of the line it stands on.
struct TypedWord {
    std::string text;
    std::size_t line;
};

// The words of the bytes, as a program reading its input sees them.
std::vector<TypedWord> words_of(const std::uint8_t* data, std::size_t size);
// Longest word the programs read whole; a longer one is refused whatever it holds.
inline constexpr std::size_t longest_whole_word = 1023;

// The bytes as a stream to read from, or nullptr.
std::FILE* open_bytes(std::vector<std::uint8_t>& bytes);

bool same_bits(double a, double b);
bool same_bits(float a, float b);

}  // namespace fuzz
