// The rounding test shared by the correctly rounded functions (Ziv's strategy): an
// approximation with a proven error bound decides the 80-bit result when both ends of its
// error interval round to the same value; otherwise the function evaluates again with twice
// as many bits. Internal to the library.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <type_traits>

#include "multiword.hpp"
#include "soft_extended.hpp"

namespace ext::elementary {

// (-1)^negative * 0.words * 2^exponent, words[0] with its top bit set, within
// error_bound_ulps units of the last word of the exact value. Every function's analysis
// (in its file) stays below 40 of them.
template <int N>
struct Approximation {
    bool negative;
    multiword::Fraction<N> words;
    int exponent;
};

inline constexpr std::uint64_t error_bound_ulps = 64;

// (-1)^negative * value * 2^scale rounded once to the 80-bit format, to nearest with ties to
// even; value is the integer of `size` words source[0..size), most significant first.
SoftExtended round_scaled(bool negative, const std::uint64_t* source, int size, int scale);

// |x| = integer * 2^exponent, integer below 2^53, for a finite double.
struct DoubleParts {
    std::uint64_t integer;
    int exponent;
};
DoubleParts parts_of(double x);

bool same_bits(SoftExtended a, SoftExtended b);

void count_retry();
void count_undecided();

template <int N>
std::optional<SoftExtended> round_if_decided(const Approximation<N>& approximation) {
    multiword::Fraction<N + 1> centre{};
    multiword::Fraction<N + 1> error{};
    for (int i = 0; i < N; ++i) {
        centre[i + 1] = approximation.words[i];
    }
    error[N] = error_bound_ulps;
    multiword::Fraction<N + 1> low{};
    multiword::Fraction<N + 1> high{};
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

// The first decided rounding of approximate(Precision<N>{}) for N = 2, 4, 8, 16 words; the
// function returns std::optional<Approximation<N>>, empty where it cannot meet the bound.
template <typename Approximate>
SoftExtended round_correctly(Approximate approximate) {
    if (const auto fast = approximate(Precision<2>{})) {
        if (const auto rounded = round_if_decided(*fast)) {
            return *rounded;
        }
    }
    count_retry();
    if (const auto wider = approximate(Precision<4>{})) {
        if (const auto rounded = round_if_decided(*wider)) {
            return *rounded;
        }
    }
    if (const auto wider = approximate(Precision<8>{})) {
        if (const auto rounded = round_if_decided(*wider)) {
            return *rounded;
        }
    }
    const auto widest = approximate(Precision<16>{});
    if (widest) {
        if (const auto rounded = round_if_decided(*widest)) {
            return *rounded;
        }
        count_undecided();
        constexpr int widest_words = 16;
        return round_scaled(widest->negative, widest->words.data(), widest_words,
                            widest->exponent - widest_words * multiword::word_bits);
    }
    count_undecided();
    return SoftExtended::default_nan();
}

}  // namespace ext::elementary
