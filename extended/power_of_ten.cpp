// 10^p = 5^p * 2^p: 5^p is formed exactly as an integer and rounded once.
#include <array>
#include <cstdint>

#include "elementary.hpp"
#include "elementary_rounding.hpp"

namespace ext {
namespace {

// 10^4932 is the largest power of ten below the 80-bit format's largest value; 5^4932 has
// 11452 bits, 179 words.
constexpr int largest_finite_power = 4932;
constexpr int power_words = 180;
// 5^27 is the largest power of five below 2^64.
constexpr int chunk_power = 27;

constexpr std::uint64_t power_of_five(int exponent) {
    std::uint64_t power = 1;
    for (int i = 0; i < exponent; ++i) {
        power *= 5;
    }
    return power;
}

// The integer words[first..) (most significant word first) times factor, in place; the
// integer grows into words[first - 1] when it carries.
int multiply_in_place(std::array<std::uint64_t, power_words>& words, int first,
                      std::uint64_t factor) {
    std::uint64_t carry = 0;
    for (int i = power_words - 1; i >= first; --i) {
        const multiword::Wide partial = multiword::Wide{words[i]} * factor + carry;
        words[i] = static_cast<std::uint64_t>(partial);
        carry = static_cast<std::uint64_t>(partial >> multiword::word_bits);
    }
    if (carry != 0) {
        words[--first] = carry;
    }
    return first;
}

}  // namespace

SoftExtended rounded_power_of_ten(int exponent) {
    if (exponent < 0) {
        return SoftExtended::default_nan();
    }
    if (exponent > largest_finite_power) {
        return SoftExtended::infinity(false);
    }
    std::array<std::uint64_t, power_words> five_power{};
    five_power[power_words - 1] = 1;
    int first = power_words - 1;
    for (int left = exponent; left > 0; left -= chunk_power) {
        first = multiply_in_place(five_power, first,
                                  power_of_five(left < chunk_power ? left : chunk_power));
    }
    return elementary::round_scaled(false, five_power.data() + first, power_words - first,
                                    exponent);
}

}  // namespace ext
