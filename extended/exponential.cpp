// Correctly rounded exponential of a double.
//
// Reduction: x = k ln 2 + r with k the integer nearest x / ln 2, so |r| <= ln(2)/2, and
// exp x = 2^k exp r. |x| is held with one integer word and N + 1 fraction words (truncated
// below 2^-(64N + 64)) and ln 2 with N + 1 fraction words, so that k ln 2, k < 2^15, is within
// 2^-(64N + 49): r is within 1.01 ulps of N words once truncated to them.
// Evaluation: exp r = 2E with E = sum r^n H[n], H[n] = 1/(2 n!) (series.hpp), by Horner's
// scheme, each step truncating one product; the error carried from the step before shrinks by
// |r| <= 0.35. The errors are added up in error_bounds.hpp (error_bounds::exponential_total).
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "elementary.hpp"
#include "elementary_rounding.hpp"
#include "elementary_tables.hpp"
#include "error_bounds.hpp"
#include "series.hpp"

namespace ext::elementary {
namespace {

using multiword::word_bits;
using multiword::Words;

// exp x rounds to infinity from ln(2^16384) = 11356.52 on, and to zero below
// ln(2^-16446) = -11399.5, half the smallest subnormal; between, |k| < 2^15.
constexpr double overflow_threshold = 11357;
constexpr double underflow_threshold = -11400;
constexpr double inverse_ln_two = 1.4426950408889634;

// sign * (|x| - k ln 2) truncated to N words, and its sign.
template <int N>
struct ReducedArgument {
    Words<N> magnitude;
    bool negative;
};

template <int N>
ReducedArgument<N> reduce(double magnitude, bool negative, std::uint64_t k) {
    constexpr int words = N + 2;
    const DoubleParts parts = parts_of(magnitude);
    // |x| * 2^(64(N + 1)) as an integer of N + 2 words.
    Words<words> x{};
    x[words - 1] = parts.integer;
    const int place = parts.exponent + (N + 1) * word_bits;
    x = place >= 0 ? multiword::shift_left(x, place) : multiword::shift_right(x, -place);
    Words<words> ln_two{};
    for (int i = 1; i < words; ++i) {
        ln_two[i] = tables::ln_two[i - 1];
    }
    const Words<words> multiple = multiword::multiply_small(ln_two, k);
    Words<words> r{};
    const bool below = multiword::subtract(r, x, multiple);
    if (below) {
        const Words<words> zero{};
        multiword::subtract(r, zero, r);
    }
    // |r| < 1/2: its integer word is zero.
    Words<N> reduced{};
    for (std::size_t i = 0; i < reduced.size(); ++i) {
        reduced[i] = r[i + 1];
    }
    return {reduced, below != negative};
}

// The integer nearest |x| / ln 2, up to the double quotient's rounding error (below 2^-38 for
// |x| < 11400), which leaves |r| within 10^-11 of ln(2)/2: inside the series' bound.
std::uint64_t nearest_multiple_of_ln_two(double magnitude) {
    const double quotient = magnitude * inverse_ln_two;
    const auto below = static_cast<std::uint64_t>(quotient);
    constexpr double half = 0.5;
    return quotient - static_cast<double>(below) >= half ? below + 1 : below;
}

}  // namespace

template <int N>
Approximation<N> exponential_approximation(double x) {
    const bool negative = x < 0;
    const double magnitude = negative ? -x : x;
    constexpr int terms = terms_for(N, exponential_ratio);
    const auto& coefficients = half_reciprocals<N>;
    const std::uint64_t k = nearest_multiple_of_ln_two(magnitude);
    const ReducedArgument<N> r = reduce<N>(magnitude, negative, k);
    Words<N> sum = coefficients[terms - 1];
    for (int n = terms - 2; n >= 0; --n) {
        const Words<N> product = multiword::multiply(r.magnitude, sum);
        if (!r.negative) {
            multiword::add(sum, coefficients[n], product);
        } else if (multiword::subtract(sum, coefficients[n], product)) {
            // The exact partial sums are positive; 0 is closer than a negative one.
            sum = Words<N>{};
        }
    }
    const int zeros = multiword::leading_zeros(sum);
    const int power = negative ? -static_cast<int>(k) : static_cast<int>(k);
    return {false, multiword::shift_left(sum, zeros), 1 - zeros + power};
}

template Approximation<2> exponential_approximation<2>(double);
template Approximation<4> exponential_approximation<4>(double);
template Approximation<8> exponential_approximation<8>(double);
template Approximation<16> exponential_approximation<16>(double);

}  // namespace ext::elementary

namespace ext {

SoftExtended rounded_exp(double x) {
    if (std::isnan(x)) {
        return SoftExtended(x);
    }
    if (x == 0) {
        return SoftExtended(1);
    }
    if (x >= elementary::overflow_threshold) {
        return SoftExtended::infinity(false);
    }
    if (x < elementary::underflow_threshold) {
        return SoftExtended::zero(false);
    }
    return elementary::round_correctly(
        [x](auto precision) {
            return elementary::exponential_approximation<decltype(precision)::value>(x);
        },
        elementary::error_bounds::exponential);
}

}  // namespace ext
