// The rounding test shared by the correctly rounded functions (Ziv's strategy): an
// approximation with a proven error bound decides the 80-bit result when both ends of its
// error interval round to the same value; otherwise the function evaluates again with twice
// as many bits. Internal to the library.
#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>

#include "extended.hpp"
#include "library_fallbacks.hpp"
#include "multiword.hpp"
#include "soft_extended.hpp"

namespace ext::elementary {

// (-1)^negative * 0.words * 2^exponent, words[0] with its top bit set: a function's value at
// a precision of N words, within that function's bound (error_bounds.hpp) in units of the last
// word, 2^(exponent - 64N).
template <int N>
struct Approximation {
    bool negative;
    multiword::Words<N> words;
    int exponent;
};

// (-1)^negative * value * 2^scale rounded once to the 80-bit format, to nearest with ties to
// even; value is the integer of `size` words source[0..size), most significant first.
SoftExtended round_scaled(bool negative, const std::uint64_t* source, int size, int scale);

// |x| = integer * 2^exponent, integer below 2^53, for a finite double.
struct DoubleParts {
    std::uint64_t integer;
    int exponent;
};
inline DoubleParts parts_of(double x) {
    constexpr int fraction_bits = 52;
    constexpr int exponent_bias = 1023;
    constexpr std::uint64_t exponent_mask = 0x7ff;
    const auto bits = bit_copy<std::uint64_t>(x);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << fraction_bits) - 1);
    const auto biased = static_cast<int>((bits >> fraction_bits) & exponent_mask);
    if (biased == 0) {
        return {fraction, 1 - exponent_bias - fraction_bits};
    }
    return {fraction | (std::uint64_t{1} << fraction_bits), biased - exponent_bias - fraction_bits};
}

bool same_bits(SoftExtended a, SoftExtended b);

void count_retry();
void count_undecided();

// The rounding of the approximation when both ends of its error interval round alike.
template <int N>
std::optional<SoftExtended> round_if_decided(const Approximation<N>& approximation,
                                             std::uint64_t error_bound) {
    multiword::Words<N + 1> centre{};
    multiword::Words<N + 1> error{};
    for (int i = 0; i < N; ++i) {
        centre[i + 1] = approximation.words[i];
    }
    error[N] = error_bound;
    multiword::Words<N + 1> low{};
    multiword::Words<N + 1> high{};
    multiword::subtract(low, centre, error);
    multiword::add(high, centre, error);
    const int scale = approximation.exponent - N * multiword::word_bits;
    const SoftExtended low_rounded = round_scaled(approximation.negative, low.data(), N + 1, scale);
    const SoftExtended high_rounded =
        round_scaled(approximation.negative, high.data(), N + 1, scale);
    if (!same_bits(low_rounded, high_rounded)) {
        return std::nullopt;
    }
    return low_rounded;
}

template <int N>
using Precision = std::integral_constant<int, N>;

// The first decided rounding of approximate(Precision<N>{}), an Approximation<N> within
// error_bound, for N = 4, 8, 16 words. Should the widest not decide either (no double argument
// is known to need it), its own rounding is returned and counted.
template <typename Approximate>
SoftExtended round_from_wider(Approximate approximate, std::uint64_t error_bound) {
    if (const auto rounded = round_if_decided(approximate(Precision<4>{}), error_bound)) {
        return *rounded;
    }
    if (const auto rounded = round_if_decided(approximate(Precision<8>{}), error_bound)) {
        return *rounded;
    }
    const auto widest = approximate(Precision<16>{});
    if (const auto rounded = round_if_decided(widest, error_bound)) {
        return *rounded;
    }
    count_undecided();
    constexpr int widest_words = 16;
    return round_scaled(widest.negative, widest.words.data(), widest_words,
                        widest.exponent - widest_words * multiword::word_bits);
}

// As round_from_wider, from N = 2 words on: the accurate path behind a faster first step.
template <typename Approximate>
SoftExtended round_accurately(Approximate approximate, std::uint64_t error_bound) {
    if (const auto rounded = round_if_decided(approximate(Precision<2>{}), error_bound)) {
        return *rounded;
    }
    return round_from_wider(approximate, error_bound);
}

// As round_accurately, with the 2 words as the first step: a call they leave undecided counts
// as a retry.
template <typename Approximate>
SoftExtended round_correctly(Approximate approximate, std::uint64_t error_bound) {
    if (const auto rounded = round_if_decided(approximate(Precision<2>{}), error_bound)) {
        return *rounded;
    }
    count_retry();
    return round_from_wider(approximate, error_bound);
}

// A finite 80-bit value, (-1)^negative * significand * 2^(exponent - 63), bit 63 of the
// significand set; an exponent above the format's largest stands for infinity.
struct NormalRounding {
    bool negative;
    std::uint64_t significand;
    int exponent;
};
inline constexpr int largest_exponent = 16383;

// The rounding of a 128-bit approximation of a value in the 80-bit normal range (or above it)
// when both ends of its error interval round alike: its last 64 bits, the part below the 64
// kept, lie farther than error_bound from half of their range, the one place where the rounding
// changes. (Near the bottom of a binade the neighbours below are closer, but their midpoint is
// 2^62 ulps away.)
inline std::optional<NormalRounding> normal_rounding_if_decided(
    const Approximation<2>& approximation, std::uint64_t error_bound) {
    constexpr std::uint64_t midpoint = std::uint64_t{1} << (multiword::word_bits - 1);
    const std::uint64_t low = approximation.words[1];
    const std::uint64_t distance = low >= midpoint ? low - midpoint : midpoint - low;
    if (distance <= error_bound) {
        return std::nullopt;
    }
    // 0.words * 2^exponent = words[0] * 2^(exponent - 1 - 63).
    std::uint64_t significand = approximation.words[0] + (low > midpoint ? 1 : 0);
    int exponent = approximation.exponent - 1;
    if (significand == 0) {
        // 64 ones rounded up: 2^64.
        significand = midpoint;
        ++exponent;
    }
    return NormalRounding{approximation.negative, significand, exponent};
}

// The same rounding as a SoftExtended.
inline std::optional<SoftExtended> round_if_far_from_midpoint(const Approximation<2>& approximation,
                                                              std::uint64_t error_bound) {
    const auto rounded = normal_rounding_if_decided(approximation, error_bound);
    if (!rounded) {
        return std::nullopt;
    }
    if (rounded->exponent > largest_exponent) {
        return SoftExtended::infinity(rounded->negative);
    }
    return SoftExtended::finite(rounded->negative, rounded->significand, rounded->exponent);
}

#if defined(NUMLAB_NATIVE_EXTENDED)
// The same rounding as the long double itself, for ext::sin, ext::cos and ext::exp: every call
// pays for the result's form, and a SoftExtended converted afterwards made the exponential some
// 15 % slower.
inline long double long_double_of(const NormalRounding& rounded) {
    constexpr unsigned infinity_field = 0x7fff;
    constexpr std::uint64_t integer_bit = std::uint64_t{1} << 63;
    const unsigned sign = rounded.negative ? x87_sign_bit : 0;
    if (rounded.exponent > largest_exponent) {
        return from_x87_image(integer_bit, sign | infinity_field);
    }
    return from_x87_image(rounded.significand,
                          sign | static_cast<unsigned>(rounded.exponent + x87_bias));
}
#endif

// The approximations the functions round from, for N = 2, 4, 8 and 16 (instantiated in their
// files), exposed for the measurement of their errors: the sine and cosine of a finite non-zero
// double, the exponential of a non-zero double from -11400 to 11357.
template <int N>
Approximation<N> sine_approximation(double x);
template <int N>
Approximation<N> cosine_approximation(double x);
template <int N>
Approximation<N> exponential_approximation(double x);

// The doubles nearest 1/ln 2, 256/ln 2 and 128/pi, with which the reductions choose their
// multiples of ln 2, ln(2)/256 and pi/128 (the comments there say what their error does); the
// tests check them against the generated tables of ln 2 and 2/pi.
inline constexpr double inverse_ln_two = 1.4426950408889634;
inline constexpr double table_steps_per_ln_two = 369.3299304675746;
inline constexpr double steps_per_radian = 40.74366543152521;

// The exponential's first step, within error_bounds::fast_exponential, for x from
// fast_exponential_low up to (not including) fast_exponential_high, where exp x is a normal
// 80-bit value or rounds to infinity.
inline constexpr double fast_exponential_low = -11355;
inline constexpr double fast_exponential_high = 11357;
Approximation<2> fast_exponential_approximation(double x);

// The sine's and cosine's first step, within error_bounds::fast_trigonometric, for a non-zero
// x below fast_trigonometric_high in magnitude; none there when x lies so near a multiple of
// pi/128 that the step's reduction leaves too few bits, and none beyond.
inline constexpr double fast_trigonometric_high = 0x1p28;
std::optional<Approximation<2>> fast_sine_approximation(double x);
std::optional<Approximation<2>> fast_cosine_approximation(double x);

}  // namespace ext::elementary
