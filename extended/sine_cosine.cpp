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
//
// That is the accurate path. The first step, for |x| below 2^28, is cheaper: Cody and Waite's
// reduction in 128-bit integers, |x| = k pi/128 + r with k the integer nearest |x| 128/pi, so
// |r| <= pi/256 (below pi/256 r = |x|), and k = 64 q + j, so that sin |x| is +-sin or +-cos (by
// the quadrant q) of j pi/128 + r; sin and cos of j pi/128 come from a table
// (elementary_tables.cpp), and sin(a + r) = sin a cos r + cos a sin r, cos(a + r) =
// cos a cos r - sin a sin r. The series give 1 - sin(r)/r and 1 - cos r, both below 2^-13, so
// that their errors count 2^-12 times; their terms in r^6 and beyond are summed in single words.
// Near a multiple of pi, where the sine is sin r and the 128-bit reduction leaves r too few
// significant bits (near an odd multiple of pi/2 the cosine's), the accurate path is taken. The
// errors are added up in error_bounds.hpp (fast_rotated_total and the two beside it): near 2^25
// ulps of 128 bits, so that a result is left to the accurate path about once in 2 * 10^11 calls.
#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <optional>

#include "elementary.hpp"
#include "elementary_rounding.hpp"
#include "elementary_tables.hpp"
#include "error_bounds.hpp"
#include "extended.hpp"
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

// The first step's rounding when it decides; else the accurate path, which counts as a retry
// inside the first step's range (a result near a midpoint, or r alone the result and small).
template <typename Approximate>
SoftExtended round_from_first_step(const std::optional<Approximation<2>>& first,
                                   Approximate accurate, double x) {
    if (first) {
        if (const auto rounded =
                round_if_far_from_midpoint(*first, error_bounds::fast_trigonometric)) {
            return *rounded;
        }
    }
    if (std::fabs(x) >= fast_trigonometric_high) {
        return round_correctly(accurate, error_bounds::trigonometric);
    }
    count_retry();
    return round_accurately(accurate, error_bounds::trigonometric);
}

// The x87 library's results: a NaN argument comes back (quiet), an infinite one is invalid.
SoftExtended of_non_finite(double x) {
    return std::isnan(x) ? SoftExtended(x) : SoftExtended::default_nan();
}

// ---- The first step ----

using multiword::from_words;
using multiword::high_word;
using multiword::multiply_by_word;
using multiword::multiply_high;
using multiword::Wide;

constexpr int wide_bits = 2 * word_bits;
// Steps of pi/128: 2^6 to a quadrant, the table's j pi/128 for 0 < j < 64.
constexpr int step_bits = tables::rotation_table_bits;
constexpr unsigned step_mask = (1U << step_bits) - 1;
// Below pi/256 = 0.012272, |x| is its own reduced argument.
constexpr double fast_reduction_low = 0.01227;
// r is formed in units of 2^-133: |r| 2^133 <= 2^126.7, so that a difference modulo 2^128
// read as a signed integer is r. k pi/128 2^133 = k (pi/4) 2^128: pi/4's first two words are
// its integer, the third its fraction.
constexpr int reduced_fraction_bits = 133;
// Where r is the result (sin r at step 0), it needs this many significant bits of the 128-bit
// reduction, which errs by less than one unit: at least 2^113 units, so that its relative error
// stays below 2^-113 (error_bounds::fast_reduced_relative).
constexpr int reduced_significant_bits = 114;
// The series are in w = r^2 2^12 <= 0.6169, and give 2^12 times 1 - sin(r)/r and 1 - cos r.
constexpr int deficit_scale = 12;

// |r| = mantissa * 2^-(128 + shift), 6 <= shift <= 19 after a reduction; |x| is
// (64 quadrant + step) pi/128 + r modulo 2 pi. The mantissa is normalised (its top bit set)
// unless r is below 2^-20, where sin r and cos r beside a table step, and cos r alone, take r's
// error absolutely (it is below 2^-133); sin r alone, the result, would need r's bits.
struct FastReduced {
    Wide mantissa;
    int shift;
    bool negative;
    bool normalised;
    unsigned quadrant;
    unsigned step;
};

int wide_leading_zeros(Wide value) {
    return wide_bits - multiword::bit_length(value);
}

FastReduced fast_reduce(double magnitude) {
    const DoubleParts parts = parts_of(magnitude);
    if (magnitude < fast_reduction_low) {
        const int zeros = std::countl_zero(parts.integer) + word_bits;
        return FastReduced{
            Wide{parts.integer} << zeros, zeros - parts.exponent - wide_bits, false, true, 0, 0};
    }
    // |x| 128/pi is below 2^34, within 2^-18 in double: |r| <= pi/256 (1 + 2^-17).
    constexpr double half = 0.5;
    const auto k = static_cast<std::uint64_t>(magnitude * steps_per_radian + half);
    // |x| >= 2^-7 has no bits below 2^-60, so |x| 2^133 is exact modulo 2^128.
    const int place = parts.exponent + reduced_fraction_bits;
    const Wide scaled = place < wide_bits ? Wide{parts.integer} << place : 0;
    const Wide multiple = k * from_words(tables::pi_over_four[0], tables::pi_over_four[1]) +
                          high_word(Wide{k} * tables::pi_over_four[2]);
    const Wide difference = scaled - multiple;
    const bool negative = (difference >> (wide_bits - 1)) != 0;
    const Wide reduced = negative ? -difference : difference;
    const unsigned step = static_cast<unsigned>(k) & step_mask;
    constexpr int most_zeros = wide_bits - reduced_significant_bits;
    const int leading_zeros = wide_leading_zeros(reduced);
    const int zeros = std::min(leading_zeros, most_zeros);
    constexpr int unit_shift = reduced_fraction_bits - wide_bits;
    return FastReduced{reduced << zeros,
                       zeros + unit_shift,
                       negative,
                       leading_zeros <= most_zeros,
                       static_cast<unsigned>(k >> step_bits) & 3,
                       step};
}

// w = r^2 2^12 as a fraction: the square of the mantissa truncated (less than 3 units), shifted.
Wide scaled_square(const FastReduced& r) {
    const std::uint64_t high = high_word(r.mantissa);
    const Wide square = Wide{high} * high +
                        (Wide{high_word(Wide{high} * static_cast<std::uint64_t>(r.mantissa))} << 1);
    const int distance = 2 * r.shift - deficit_scale;
    return distance < wide_bits ? square >> distance : 0;
}

// 2^12 (1 - sin(r)/r) = w sum (-w)^i c_i with c_i = 2^(-12 i)/(2i + 3)!, and 2^12 (1 - cos r)
// the same with c_i = 2^(-12 i)/(2i + 2)!, for i <= 5 (the terms left out are below 2^-111):
// c_0 and c_1 in two words, c_2 to c_5 in single words scaled by 2^tail_scale so that c_2 has
// its top bit within the first. From H[n] = 1/(2 n!) (series.hpp): c_i = H[first + 2i] 2^(1 - 12i).
struct DeficitSeries {
    Wide constant;
    Wide linear;
    std::uint64_t tail[4];
    int tail_scale;
};

constexpr Wide shifted_reciprocal(int n, int shift) {
    const auto& h = half_reciprocals<2>[n];
    const Wide value = from_words(h[0], h[1]);
    return shift >= 0 ? value << shift : value >> -shift;
}

constexpr DeficitSeries deficit_series(int first, int tail_scale) {
    DeficitSeries series{shifted_reciprocal(first, 1),
                         shifted_reciprocal(first + 2, 1 - deficit_scale),
                         {},
                         tail_scale};
    for (int i = 2; i <= 5; ++i) {
        series.tail[i - 2] =
            high_word(shifted_reciprocal(first + 2 * i, 1 - deficit_scale * i + tail_scale));
    }
    return series;
}

constexpr int sine_tail_scale = 36;
constexpr int cosine_tail_scale = 33;
constexpr DeficitSeries sine_deficit_series = deficit_series(3, sine_tail_scale);
constexpr DeficitSeries cosine_deficit_series = deficit_series(2, cosine_tail_scale);

// By Horner's scheme: each partial sum is positive, the terms falling by 2^-12 at least.
Wide deficit(const DeficitSeries& series, Wide w) {
    const std::uint64_t w_high = high_word(w);
    std::uint64_t tail = series.tail[3];
    for (int i = 2; i >= 0; --i) {
        tail = series.tail[i] - high_word(Wide{w_high} * tail);
    }
    const Wide linear = series.linear - (multiply_by_word(w, tail) >> series.tail_scale);
    const Wide constant = series.constant - multiply_high(w, linear);
    return multiply_high(w, constant);
}

Approximation<2> normalised_fraction(bool negative, Wide value, int exponent) {
    const int zeros = wide_leading_zeros(value);
    const Wide normalised = value << zeros;
    return {negative,
            {high_word(normalised), static_cast<std::uint64_t>(normalised)},
            exponent - zeros};
}

// sin r: the mantissa times 1 - sin(r)/r, at r's scale, within one bit of normalised.
Wide sine_mantissa(const FastReduced& r, Wide w) {
    const Wide sine_deficit = deficit(sine_deficit_series, w);
    return r.mantissa - (multiply_high(r.mantissa, sine_deficit) >> deficit_scale);
}

Approximation<2> fast_sine_of_reduced(const FastReduced& r, Wide w) {
    return normalised_fraction(r.negative, sine_mantissa(r, w), -r.shift);
}

// cos r = 1 - d: 1 itself (one word 2^63, exponent 1) when d is below the last bit.
Approximation<2> fast_cosine_of_reduced(Wide w) {
    const Wide complement = deficit(cosine_deficit_series, w) >> deficit_scale;
    if (complement == 0) {
        return {false, {std::uint64_t{1} << (word_bits - 1), 0}, 1};
    }
    return normalised_fraction(false, -complement, 0);
}

// sin(a + r) (cos(a + r) for `cosine`), a = step pi/128 with 0 < step < 64: at least
// sin(pi/256), so the sum and difference below stay positive.
Approximation<2> fast_rotated(const FastReduced& r, Wide w, bool cosine) {
    const auto& entry = tables::step_sines_cosines[r.step - 1];
    const Wide sine_step = from_words(entry[0], entry[1]);
    const Wide cosine_step = from_words(entry[2], entry[3]);
    const Wide along_factor = cosine ? cosine_step : sine_step;
    const Wide across_factor = cosine ? sine_step : cosine_step;
    const Wide cosine_deficit = deficit(cosine_deficit_series, w);
    // a cos r and b sin |r|.
    const Wide along =
        along_factor - (multiply_high(along_factor, cosine_deficit) >> deficit_scale);
    const Wide across = multiply_high(across_factor, sine_mantissa(r, w)) >> r.shift;
    const bool add = r.negative == cosine;
    return normalised_fraction(false, add ? along + across : along - across, 0);
}

// sin |x| for quadrant_offset 0, cos |x| for 1.
std::optional<Approximation<2>> fast_rotation(double magnitude, unsigned quadrant_offset) {
    if (magnitude >= fast_trigonometric_high) {
        return std::nullopt;
    }
    const FastReduced reduced = fast_reduce(magnitude);
    const unsigned quadrant = (reduced.quadrant + quadrant_offset) & 3;
    const bool cosine = (quadrant & 1) != 0;
    const Wide w = scaled_square(reduced);
    Approximation<2> approximation{};
    if (reduced.step != 0) {
        approximation = fast_rotated(reduced, w, cosine);
    } else if (cosine) {
        approximation = fast_cosine_of_reduced(w);
    } else if (reduced.normalised) {
        approximation = fast_sine_of_reduced(reduced, w);
    } else {
        return std::nullopt;
    }
    approximation.negative = approximation.negative != ((quadrant & 2) != 0);
    return approximation;
}

}  // namespace

std::optional<Approximation<2>> fast_sine_approximation(double x) {
    std::optional<Approximation<2>> approximation = fast_rotation(x < 0 ? -x : x, 0);
    if (approximation) {
        approximation->negative = approximation->negative != (x < 0);
    }
    return approximation;
}

std::optional<Approximation<2>> fast_cosine_approximation(double x) {
    return fast_rotation(x < 0 ? -x : x, 1);
}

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
    return elementary::round_from_first_step(
        elementary::fast_sine_approximation(x),
        [x](auto precision) {
            return elementary::sine_approximation<decltype(precision)::value>(x);
        },
        x);
}

SoftExtended rounded_cos(double x) {
    if (!std::isfinite(x)) {
        return elementary::of_non_finite(x);
    }
    if (x == 0) {
        return SoftExtended(1);
    }
    return elementary::round_from_first_step(
        elementary::fast_cosine_approximation(x),
        [x](auto precision) {
            return elementary::cosine_approximation<decltype(precision)::value>(x);
        },
        x);
}

#if defined(NUMLAB_NATIVE_EXTENDED)
namespace {

// The first step's rounding, where it applies and decides.
std::optional<elementary::NormalRounding> decided_rotation(
    const std::optional<elementary::Approximation<2>>& first) {
    if (!first) {
        return std::nullopt;
    }
    return elementary::normal_rounding_if_decided(*first,
                                                  elementary::error_bounds::fast_trigonometric);
}

}  // namespace

// What the first step decides goes straight into the long double; the rest through rounded_sin
// and rounded_cos.
Extended sin(double x) {
    if (x != 0 && std::fabs(x) < elementary::fast_trigonometric_high) {
        if (const auto rounded = decided_rotation(elementary::fast_sine_approximation(x))) {
            return elementary::long_double_of(*rounded);
        }
    }
    return to_long_double(rounded_sin(x));
}

Extended cos(double x) {
    if (x != 0 && std::fabs(x) < elementary::fast_trigonometric_high) {
        if (const auto rounded = decided_rotation(elementary::fast_cosine_approximation(x))) {
            return elementary::long_double_of(*rounded);
        }
    }
    return to_long_double(rounded_cos(x));
}
#else
Extended sin(double x) {
    return rounded_sin(x);
}

Extended cos(double x) {
    return rounded_cos(x);
}
#endif

}  // namespace ext
