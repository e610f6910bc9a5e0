// The Taylor coefficients of the correctly rounded functions, halved so that every partial sum
// stays below 1: H[n] = 1/(2 * n!), each formed from the one before by a truncated division,
// so that it lies less than 2 ulps below the exact value (the error of H[n-1] shrinks by the
// division by n, which adds less than one more). Internal to the library.
#pragma once

#include <array>

#include "multiword.hpp"

namespace ext::elementary {

// The number of terms after which ratio^count / count! < 2^-(64 * words), for an argument
// whose magnitude is at most `ratio`: each series below stays within one ulp of its limit.
constexpr int terms_for(int words, double ratio) {
    double threshold = 1;
    for (int i = 0; i < words * multiword::word_bits; ++i) {
        threshold /= 2;
    }
    double term = 1;
    int count = 0;
    while (term >= threshold) {
        ++count;
        term *= ratio / count;
    }
    return count;
}

// |r| <= pi/4 for the sine and cosine (the largest ratio), ln(2)/2 for the exponential; the
// bounds are rounded up, since a rounded reduction may overshoot them by a few ulps.
inline constexpr double trigonometric_ratio = 0.7854;
inline constexpr double exponential_ratio = 0.3466;

template <int N>
inline constexpr int coefficient_count = terms_for(N, trigonometric_ratio) + 2;

template <int N>
constexpr std::array<multiword::Words<N>, coefficient_count<N>> make_half_reciprocals() {
    std::array<multiword::Words<N>, coefficient_count<N>> coefficients{};
    coefficients[0][0] = std::uint64_t{1} << (multiword::word_bits - 1);
    for (int n = 1; n < coefficient_count<N>; ++n) {
        coefficients[n] = multiword::divide(coefficients[n - 1], static_cast<std::uint64_t>(n));
    }
    return coefficients;
}

template <int N>
inline constexpr std::array<multiword::Words<N>, coefficient_count<N>> half_reciprocals =
    make_half_reciprocals<N>();

}  // namespace ext::elementary
