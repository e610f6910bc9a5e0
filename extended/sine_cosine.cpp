// Correctly rounded sine and cosine of a double.
//
// Reduction: |x| = q * pi/2 + r with |r| <= pi/4, exact for every double. Below pi/4 r = |x|.
// Above, Payne and Hanek's method: |x| * 2/pi is formed from the 53-bit integer of x and a
// window of the bits of 2/pi (elementary_tables.cpp) starting where the product's bits of
// weight 4 and more end, since those do not change q mod 4 or the fraction. The window has
// N + 3 words, so the bits of 2/pi left out change the fraction by less than 2^(53 - D), D its
// number of bits (at least 64N + 190).
// Evaluation: with u = r^2, sin r = 2r * S and cos r = 2C, where S = sum (-u)^j H[2j+1] and
// C = sum (-u)^j H[2j] with H[n] = 1/(2 n!) (series.hpp), both by Horner's scheme.
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

#include "elementary.hpp"
#include "elementary_rounding.hpp"
#include "elementary_tables.hpp"
#include "series.hpp"

namespace ext {
namespace {

using elementary::Approximation;
using elementary::DoubleParts;
using multiword::Fraction;
using multiword::word_bits;

// Below this |x| is its own reduced argument; any bound up to pi/4 would do.
constexpr double reduction_threshold = 0.785;

// r = (-1)^negative * mantissa * 2^-shift, mantissa in [1/2, 1), with |x| = quadrant * pi/2 + r
// (mod 2 pi). The relative error of r is below 2.01 ulps of N words: the 2/pi tail (below
// 2^-(64N + 10) relatively while the fraction has at most D - 64N - 64 leading zeros, which
// is checked), the truncations of the normalised fraction and of pi/4 (2^-(64N + 63) each)
// and the final truncation to N words (below 2 ulps, the mantissa being at least 1/2).
template <int N>
struct ReducedArgument {
    Fraction<N> mantissa;
    int shift;
    bool negative;
    unsigned quadrant;
};

template <int N>
ReducedArgument<N> reduce_small(DoubleParts x) {
    const int leading = std::countl_zero(x.integer);
    Fraction<N> mantissa{};
    mantissa[0] = x.integer << leading;
    return {mantissa, leading - x.exponent - word_bits, false, 0};
}

template <int N>
std::optional<ReducedArgument<N>> reduce_large(DoubleParts x) {
    constexpr int window_words = N + 3;
    constexpr int product_words = N + 4;
    // Bits of 2/pi are numbered from 1 (weight 2^-1); bit i times x has weight 2^(exponent - i)
    // relative to the integer, so bits before exponent - 1 only add multiples of 4.
    const int first_bit = x.exponent >= 2 ? x.exponent - 1 : 1;
    const Fraction<window_words> window = multiword::bits_from<window_words>(
        tables::two_over_pi, tables::two_over_pi_words, first_bit - 1);
    Fraction<product_words> product{};
    for (int i = 0; i < window_words; ++i) {
        product[i + 1] = window[i];
    }
    product = multiword::multiply_small(product, x.integer);
    // The product's bit b has weight 2^(b - fraction_bits) in |x| * 2/pi.
    const int fraction_bits = window_words * word_bits + first_bit - 1 - x.exponent;
    const int integer_shift = product_words * word_bits - fraction_bits - 2;
    product = multiword::shift_left(product, integer_shift);
    auto quadrant = static_cast<unsigned>(product[0] >> (word_bits - 2));
    Fraction<product_words> fraction = multiword::shift_left(product, 2);
    bool negative = false;
    if ((fraction[0] >> (word_bits - 1)) != 0) {
        // Round to the nearer multiple of pi/2: r = (fraction - 1) * pi/2.
        multiword::subtract(fraction, Fraction<product_words>{}, fraction);
        ++quadrant;
        negative = true;
    }
    const int zeros = multiword::leading_zeros(fraction);
    if (zeros > fraction_bits - N * word_bits - word_bits) {
        // Never seen for a double (the nearest comes within 2^-62 of a multiple of pi/2);
        // the next precision has the same margin, so the rounding falls back to the widest.
        return std::nullopt;
    }
    const Fraction<N + 1> normalised =
        multiword::bits_from<N + 1>(fraction.data(), product_words, zeros);
    const Fraction<N + 1> pi_over_four =
        multiword::bits_from<N + 1>(tables::pi_over_four, tables::constant_words, 0);
    const Fraction<2 * N + 2> scaled = multiword::multiply_exact(normalised, pi_over_four);
    // fraction * pi/2 = normalised * pi/4 * 2^(1 - zeros); normalised * pi/4 lies in
    // [0.39, 0.79), so at most one more bit moves into place.
    const int lift = (scaled[0] >> (word_bits - 1)) != 0 ? 0 : 1;
    return ReducedArgument<N>{multiword::bits_from<N>(scaled.data(), 2 * N + 2, lift),
                              zeros - 1 + lift, negative, quadrant & 3};
}

// u = r^2, within 4.6 ulps: the relative error of r doubled times u <= 0.62, and two truncations.
template <int N>
Fraction<N> square(const ReducedArgument<N>& r) {
    const Fraction<N> squared = multiword::multiply(r.mantissa, r.mantissa);
    const int shift = 2 * r.shift;
    return shift >= N * word_bits ? Fraction<N>{} : multiword::shift_right(squared, shift);
}

// sum (-u)^j H[first + 2j] for j < terms, by Horner's scheme. Each step adds under 3 ulps (the
// coefficient's 2, the product's 1) and u's 4.6-ulp error times the partial sum (at most H[2],
// 1/4); the error carried from the step before shrinks by u <= 0.62: in all below
// (3 + 1.15) / 0.38 < 11 ulps, plus under 1 for the terms left out (series.hpp). Every exact
// partial sum is positive, so one that comes out negative is set to 0, which only brings it
// closer.
template <int N>
Fraction<N> alternating_series(const Fraction<N>& u, int first, int terms) {
    const auto& coefficients = elementary::half_reciprocals<N>;
    Fraction<N> sum = coefficients[first + 2 * (terms - 1)];
    for (int j = terms - 2; j >= 0; --j) {
        const Fraction<N> product = multiword::multiply(u, sum);
        if (multiword::subtract(sum, coefficients[first + 2 * j], product)) {
            sum = Fraction<N>{};
        }
    }
    return sum;
}

// Normalises value * 2^exponent, value in [1/8, 1), into an approximation.
template <int N, std::size_t M>
Approximation<N> normalise(bool negative, const Fraction<M>& value, int exponent) {
    const int zeros = multiword::leading_zeros(value);
    return {negative, multiword::bits_from<N>(value.data(), M, zeros), exponent - zeros};
}

// sin r (odd quadrant: cos r) of the reduced argument, rotated by the quadrant. Relative errors:
// S >= 0.45 within 11 ulps and C >= 0.35 within 12, so below 25 and 34 ulps with r's 2.01 and
// the product's truncation: below the bound of elementary_rounding.hpp.
template <int N>
Approximation<N> rotate(const ReducedArgument<N>& r, unsigned quadrant) {
    constexpr int terms = elementary::terms_for(N, elementary::trigonometric_ratio);
    constexpr int series_terms = (terms + 1) / 2;
    const Fraction<N> u = square(r);
    // sin(q pi/2 + r) is sin r, cos r, -sin r, -cos r for q = 0, 1, 2, 3.
    const bool minus = (quadrant & 2) != 0;
    if ((quadrant & 1) != 0) {
        return normalise<N>(minus, alternating_series<N>(u, 0, series_terms), 1);
    }
    const Fraction<N> half_sine_over_r = alternating_series<N>(u, 1, series_terms);
    return normalise<N>(minus != r.negative,
                        multiword::multiply_exact(r.mantissa, half_sine_over_r), 1 - r.shift);
}

template <int N>
std::optional<Approximation<N>> sine_approximation(double x, unsigned quadrant_offset) {
    const DoubleParts parts = elementary::parts_of(x);
    std::optional<ReducedArgument<N>> reduced;
    if (x < reduction_threshold && x > -reduction_threshold) {
        reduced = reduce_small<N>(parts);
    } else {
        reduced = reduce_large<N>(parts);
    }
    if (!reduced) {
        return std::nullopt;
    }
    return rotate(*reduced, (reduced->quadrant + quadrant_offset) & 3);
}

// sin and cos of |x|, the sine's sign then following x's.
SoftExtended rounded_rotation(double x, unsigned quadrant_offset) {
    const double magnitude = x < 0 ? -x : x;
    const SoftExtended result = elementary::round_correctly([&](auto precision) {
        return sine_approximation<decltype(precision)::value>(magnitude, quadrant_offset);
    });
    return quadrant_offset == 0 && x < 0 ? -result : result;
}

// The x87 library's results: a NaN argument comes back (quiet), an infinite one is invalid.
SoftExtended of_non_finite(double x) {
    return std::isnan(x) ? SoftExtended(x) : SoftExtended::default_nan();
}

}  // namespace

SoftExtended rounded_sin(double x) {
    if (!std::isfinite(x)) {
        return of_non_finite(x);
    }
    // sin(+-0) = +-0 exactly.
    return x == 0 ? SoftExtended(x) : rounded_rotation(x, 0);
}

SoftExtended rounded_cos(double x) {
    if (!std::isfinite(x)) {
        return of_non_finite(x);
    }
    return x == 0 ? SoftExtended(1) : rounded_rotation(x, 1);
}

}  // namespace ext
