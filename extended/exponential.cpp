// Correctly rounded exponential of a double.
//
// Reduction: x = k ln 2 + r with k the integer nearest x / ln 2, so |r| <= ln(2)/2, and
// exp x = 2^k exp r. |x| is held with one integer word and N + 1 fraction words (truncated
// below 2^-(64N + 64)) and ln 2 with N + 1 fraction words, so that k ln 2, k < 2^15, is within
// 2^-(64N + 49): r is within 1.01 ulps of N words once truncated to them.
// Evaluation: exp r = 2E with E = sum r^n H[n], H[n] = 1/(2 n!) (series.hpp), by Horner's
// scheme, each step truncating one product; the error carried from the step before shrinks by
// |r| <= 0.35. The errors are added up in error_bounds.hpp (error_bounds::exponential_total).
//
// That is the accurate path. The first step is cheaper: x = M ln(2)/256 + r with M the integer
// below x 256/ln 2, so 0 <= r < ln(2)/256 = 0.0027, and exp x = 2^m 2^(j/256) exp r with
// M = 256 m + j; 2^(j/256) comes from a table (elementary_tables.cpp), exp r from a series of
// 11 terms in 128-bit fixed point, its high terms in single words, since each step's error
// counts r^k times. The reduction works in 128 bits, x and M ln(2)/256 in units of 2^-114, which
// sets the step's error bound, error_bounds::fast_exponential_total: near 2^16 ulps of 128 bits,
// so that a result is left to the accurate path about once in 10^14 calls.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "elementary.hpp"
#include "elementary_rounding.hpp"
#include "elementary_tables.hpp"
#include "error_bounds.hpp"
#include "extended.hpp"
#include "series.hpp"

namespace ext::elementary {
namespace {

using multiword::from_words;
using multiword::high_word;
using multiword::multiply_by_word;
using multiword::multiply_normalised;
using multiword::NormalisedProduct;
using multiword::Wide;
using multiword::word_bits;
using multiword::Words;

// exp x rounds to infinity from ln(2^16384) = 11356.52 on, and to zero below
// ln(2^-16446) = -11399.5, half the smallest subnormal; between, |k| < 2^15.
constexpr double overflow_threshold = fast_exponential_high;
constexpr double underflow_threshold = -11400;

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

// ---- The first step ----

// table_steps_per_ln_two = 2^8 / ln 2, for the choice of M: its error and the product's (2^-52
// relative, below 2^-30 for |M| < 2^22.01) may make M one too large, which the reduction mends, or
// one too small, which leaves r up to 2^-30 relative beyond ln(2)/256
// (error_bounds::largest_fast_reduced).
constexpr int table_mask = (1 << tables::exponential_table_bits) - 1;
// x and M ln(2)/256 in units of 2^-114: below 11400 * 2^114 < 2^128.
constexpr int reduction_fraction_bits = 114;
// ln(2)/256 * 2^135 = ln 2 * 2^127 (below 2^126.5), truncated: M times it, shifted right by 21,
// is M ln(2)/256 in units of 2^-114.
constexpr int step_fraction_bits = 135;
// The highest degree of the series, and the lowest one summed in single words (every step
// below it is carried in 128 bits).
constexpr int fast_series_degree = 10;
constexpr int fast_single_word_degree = 7;

Wide table_step_scaled() {
    return from_words(tables::ln_two[0], tables::ln_two[1]) >> 1;
}

// |x| * 2^114, truncated.
Wide magnitude_scaled(double magnitude) {
    const DoubleParts parts = parts_of(magnitude);
    const int place = parts.exponent + reduction_fraction_bits;
    if (place >= 0) {
        return Wide{parts.integer} << place;
    }
    return -place < word_bits ? Wide{parts.integer >> -place} : 0;
}

// |M| ln(2)/256 in units of 2^-114, truncated.
Wide multiple_of_step(std::int64_t steps) {
    constexpr int shift = step_fraction_bits - reduction_fraction_bits;
    const Wide step = table_step_scaled();
    const auto count = static_cast<std::uint64_t>(steps < 0 ? -steps : steps);
    return ((Wide{count} * high_word(step)) << (word_bits - shift)) +
           ((Wide{count} * static_cast<std::uint64_t>(step)) >> shift);
}

// E(s) = sum s^n H[n], n <= fast_series_degree, for s = the top word of r.
Wide half_exponential_series(std::uint64_t s) {
    const auto& coefficients = half_reciprocals<2>;
    std::uint64_t tail = coefficients[fast_series_degree][0];
    for (int n = fast_series_degree - 1; n >= fast_single_word_degree; --n) {
        tail = coefficients[n][0] + high_word(Wide{tail} * s);
    }
    // The single words' product is exact in two.
    const auto& first_wide = coefficients[fast_single_word_degree - 1];
    Wide sum = from_words(first_wide[0], first_wide[1]) + Wide{tail} * s;
    for (int n = fast_single_word_degree - 2; n >= 0; --n) {
        sum = from_words(coefficients[n][0], coefficients[n][1]) + multiply_by_word(sum, s);
    }
    return sum;
}

}  // namespace

Approximation<2> fast_exponential_approximation(double x) {
    const bool negative = x < 0;
    const Wide magnitude = magnitude_scaled(negative ? -x : x);
    const double quotient = x * table_steps_per_ln_two;
    auto steps = static_cast<std::int64_t>(quotient);
    steps -= static_cast<double>(steps) > quotient ? 1 : 0;
    Wide multiple = multiple_of_step(steps);
    if (negative ? multiple < magnitude : magnitude < multiple) {
        --steps;
        multiple = multiple_of_step(steps);
    }
    // r = x - M ln(2)/256 >= 0 in units of 2^-128, its last 14 bits zero.
    const Wide r = (negative ? multiple - magnitude : magnitude - multiple)
                   << (2 * word_bits - reduction_fraction_bits);
    const std::uint64_t s = high_word(r);
    const auto t = static_cast<std::uint64_t>(r);
    // E(s) (1 + t): exp t = 1 + t within t^2 < 2^-128.
    Wide half = half_exponential_series(s);
    half += high_word(Wide{high_word(half)} * t);
    const auto& entry = tables::half_powers_of_two[steps & table_mask];
    // 2^(j/256) exp(r) / 4 lies below 1/2 unless r passes ln(2)/256 at j = 255 (M one too
    // small); the exponent follows the product's leading zeros either way.
    const NormalisedProduct product = multiply_normalised(from_words(entry[0], entry[1]), half);
    const auto power = static_cast<int>(steps >> tables::exponential_table_bits);
    return {false,
            {high_word(product.value), static_cast<std::uint64_t>(product.value)},
            power + 2 - product.zeros};
}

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
    const auto accurate = [x](auto precision) {
        return elementary::exponential_approximation<decltype(precision)::value>(x);
    };
    if (x < elementary::fast_exponential_low) {
        return elementary::round_correctly(accurate, elementary::error_bounds::exponential);
    }
    if (const auto rounded =
            elementary::round_if_far_from_midpoint(elementary::fast_exponential_approximation(x),
                                                   elementary::error_bounds::fast_exponential)) {
        return *rounded;
    }
    elementary::count_retry();
    return elementary::round_accurately(accurate, elementary::error_bounds::exponential);
}

#if defined(NUMLAB_NATIVE_EXTENDED)
// What the first step decides goes straight into the long double; the rest, rare, through
// rounded_exp.
Extended exp(double x) {
    if (x != 0 && x >= elementary::fast_exponential_low && x < elementary::fast_exponential_high) {
        if (const auto rounded = elementary::normal_rounding_if_decided(
                elementary::fast_exponential_approximation(x),
                elementary::error_bounds::fast_exponential)) {
            return elementary::long_double_of(*rounded);
        }
    }
    return to_long_double(rounded_exp(x));
}
#else
Extended exp(double x) {
    return rounded_exp(x);
}
#endif

}  // namespace ext
