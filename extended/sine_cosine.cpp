// Correctly rounded sine and cosine of a double.
//
// Reduction: |x| = q * pi/2 + r with |r| <= pi/4, exact for every double. Below pi/4 r = |x|.
// Above, Payne and Hanek's method: |x| * 2/pi is formed from the 53-bit integer of x and a
// window of the bits of 2/pi (elementary_tables.cpp) starting where the product's bits of
// weight 4 and more end, since those do not change q mod 4 or the fraction. The window has
// W = 64(N + 3) bits; the bits of 2/pi after it, times the integer below 2^53, change |x| * 2/pi
// by less than 2^(53 - D), D being the number of the product's bits below the binary point
// (D = W - 2 from |x| >= 2^54 on, more below): 2^(55 - W) for large x.
// Evaluation: with u = r^2, sin r = 2r * S and cos r = 2C, where S = sum (-u)^j H[2j+1] and
// C = sum (-u)^j H[2j] with H[n] = 1/(2 n!) (series.hpp), both by Horner's scheme. The errors
// of the steps are added up in error_bounds.hpp.
#include <bit>
#include <cassert>
#include <cmath>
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

// Below this |x| is its own reduced argument; any bound up to pi/4 would do.
constexpr double reduction_threshold = 0.785;

// r = (-1)^negative * mantissa * 2^-shift, mantissa in [1/2, 1), with |x| = quadrant * pi/2 + r
// (mod 2 pi); error_bounds::reduced_argument_relative bounds the mantissa's relative error.
template <int N>
struct ReducedArgument {
    Words<N> mantissa;
    int shift;
    bool negative;
    unsigned quadrant;
};

template <int N>
ReducedArgument<N> reduce_small(DoubleParts x) {
    const int leading = std::countl_zero(x.integer);
    Words<N> mantissa{};
    mantissa[0] = x.integer << leading;
    return {mantissa, leading - x.exponent - word_bits, false, 0};
}

template <int N>
ReducedArgument<N> reduce_large(DoubleParts x) {
    constexpr int window_words = N + 3;
    constexpr int product_words = N + 4;
    // Bits of 2/pi are numbered from 1 (weight 2^-1); bit i times x has weight 2^(exponent - i)
    // relative to the integer, so bits before exponent - 1 only add multiples of 4.
    const int first_bit = x.exponent >= 2 ? x.exponent - 1 : 1;
    const Words<window_words> window = multiword::bits_from<window_words>(
        tables::two_over_pi, tables::two_over_pi_words, first_bit - 1);
    Words<product_words> product{};
    for (int i = 0; i < window_words; ++i) {
        product[i + 1] = window[i];
    }
    product = multiword::multiply_small(product, x.integer);
    // The product's bit b has weight 2^(b - fraction_bits) in |x| * 2/pi.
    const int fraction_bits = window_words * word_bits + first_bit - 1 - x.exponent;
    const int integer_shift = product_words * word_bits - fraction_bits - 2;
    product = multiword::shift_left(product, integer_shift);
    auto quadrant = static_cast<unsigned>(product[0] >> (word_bits - 2));
    Words<product_words> fraction = multiword::shift_left(product, 2);
    bool negative = false;
    if ((fraction[0] >> (word_bits - 1)) != 0) {
        // Round to the nearer multiple of pi/2: r = (fraction - 1) * pi/2.
        multiword::subtract(fraction, Words<product_words>{}, fraction);
        ++quadrant;
        negative = true;
    }
    // The fraction has D bits, and error below 2^(53 - D): relatively below 2^-(64N + 10) while
    // it has at most D - 64N - 64 leading zeros. That margin (126 zeros for large x) is the same
    // at every precision, so a wider one would not help; no double needs it, the nearest to a
    // multiple of pi/2 (6381956970095103 * 2^797) leaving about 61 zeros.
    const int zeros = multiword::leading_zeros(fraction);
    assert(zeros <= fraction_bits - N * word_bits - word_bits);
    const Words<N + 1> normalised =
        multiword::bits_from<N + 1>(fraction.data(), product_words, zeros);
    const Words<N + 1> pi_over_four =
        multiword::bits_from<N + 1>(tables::pi_over_four, tables::constant_words, 0);
    const Words<2 * N + 2> scaled = multiword::multiply_exact(normalised, pi_over_four);
    // fraction * pi/2 = normalised * pi/4 * 2^(1 - zeros); normalised * pi/4 lies in
    // [0.39, 0.79), so at most one more bit moves into place.
    const int lift = (scaled[0] >> (word_bits - 1)) != 0 ? 0 : 1;
    return ReducedArgument<N>{multiword::bits_from<N>(scaled.data(), 2 * N + 2, lift),
                              zeros - 1 + lift, negative, quadrant & 3};
}

// u = r^2, within error_bounds::square: r's relative error doubled, times u, and two truncations.
template <int N>
Words<N> square(const ReducedArgument<N>& r) {
    const Words<N> squared = multiword::multiply(r.mantissa, r.mantissa);
    const int shift = 2 * r.shift;
    return shift >= N * word_bits ? Words<N>{} : multiword::shift_right(squared, shift);
}

// sum (-u)^j H[first + 2j] for j < terms, by Horner's scheme: each step truncates one product,
// and the error carried from the step before shrinks by u <= 0.62 (error_bounds::horner). Every
// exact partial sum is positive, so one that comes out negative is set to 0, which only brings
// it closer.
template <int N>
Words<N> alternating_series(const Words<N>& u, int first, int terms) {
    const auto& coefficients = half_reciprocals<N>;
    Words<N> sum = coefficients[first + 2 * (terms - 1)];
    for (int j = terms - 2; j >= 0; --j) {
        const Words<N> product = multiword::multiply(u, sum);
        if (multiword::subtract(sum, coefficients[first + 2 * j], product)) {
            sum = Words<N>{};
        }
    }
    return sum;
}

// Normalises value * 2^exponent, value in [1/8, 1), into an approximation.
template <int N, std::size_t M>
Approximation<N> normalise(bool negative, const Words<M>& value, int exponent) {
    const int zeros = multiword::leading_zeros(value);
    return {negative, multiword::bits_from<N>(value.data(), M, zeros), exponent - zeros};
}

// sin r (odd quadrant: cos r) of the reduced argument, rotated by the quadrant; within
// error_bounds::sine_total (cosine_total).
template <int N>
Approximation<N> rotate(const ReducedArgument<N>& r, unsigned quadrant) {
    constexpr int terms = terms_for(N, trigonometric_ratio);
    constexpr int series_terms = (terms + 1) / 2;
    const Words<N> u = square(r);
    // sin(q pi/2 + r) is sin r, cos r, -sin r, -cos r for q = 0, 1, 2, 3.
    const bool minus = (quadrant & 2) != 0;
    if ((quadrant & 1) != 0) {
        return normalise<N>(minus, alternating_series<N>(u, 0, series_terms), 1);
    }
    const Words<N> half_sine_over_r = alternating_series<N>(u, 1, series_terms);
    return normalise<N>(minus != r.negative,
                        multiword::multiply_exact(r.mantissa, half_sine_over_r), 1 - r.shift);
}

// sin and cos of |x| for quadrant_offset 0 and 1.
template <int N>
Approximation<N> rotation_approximation(double magnitude, unsigned quadrant_offset) {
    const DoubleParts parts = parts_of(magnitude);
    const ReducedArgument<N> reduced =
        magnitude < reduction_threshold ? reduce_small<N>(parts) : reduce_large<N>(parts);
    return rotate(reduced, (reduced.quadrant + quadrant_offset) & 3);
}

// The x87 library's results: a NaN argument comes back (quiet), an infinite one is invalid.
SoftExtended of_non_finite(double x) {
    return std::isnan(x) ? SoftExtended(x) : SoftExtended::default_nan();
}

}  // namespace

template <int N>
Approximation<N> sine_approximation(double x) {
    Approximation<N> approximation = rotation_approximation<N>(x < 0 ? -x : x, 0);
    approximation.negative = approximation.negative != (x < 0);
    return approximation;
}

template <int N>
Approximation<N> cosine_approximation(double x) {
    return rotation_approximation<N>(x < 0 ? -x : x, 1);
}

template Approximation<2> sine_approximation<2>(double);
template Approximation<4> sine_approximation<4>(double);
template Approximation<8> sine_approximation<8>(double);
template Approximation<16> sine_approximation<16>(double);
template Approximation<2> cosine_approximation<2>(double);
template Approximation<4> cosine_approximation<4>(double);
template Approximation<8> cosine_approximation<8>(double);
template Approximation<16> cosine_approximation<16>(double);

}  // namespace ext::elementary

namespace ext {

SoftExtended rounded_sin(double x) {
    if (!std::isfinite(x)) {
        return elementary::of_non_finite(x);
    }
    // sin(+-0) = +-0 exactly.
    if (x == 0) {
        return SoftExtended(x);
    }
    return elementary::round_correctly(
        [x](auto precision) {
            return elementary::sine_approximation<decltype(precision)::value>(x);
        },
        elementary::error_bounds::trigonometric);
}

SoftExtended rounded_cos(double x) {
    if (!std::isfinite(x)) {
        return elementary::of_non_finite(x);
    }
    if (x == 0) {
        return SoftExtended(1);
    }
    return elementary::round_correctly(
        [x](auto precision) {
            return elementary::cosine_approximation<decltype(precision)::value>(x);
        },
        elementary::error_bounds::trigonometric);
}

}  // namespace ext
