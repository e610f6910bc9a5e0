// The proven error bounds of the correctly rounded functions: how far the approximation from
// which each one rounds (Approximation<N>, elementary_rounding.hpp) may lie from the exact value,
// in units of its last word, 2^(exponent - 64N), at every precision N = 2, 4, 8, 16 words.
// Each step's bound is stated, with its reason, beside the code it bounds (sine_cosine.cpp,
// exponential.cpp, series.hpp, multiword.hpp); here they are added up, and the compiler checks
// that each named bound covers its total. tests/extended/mpfr_check.cpp measures the largest
// error against GNU MPFR and fails above a bound. The powers of ten need none: 5^p is formed
// exactly and rounded once.
#pragma once

#include <cstdint>

namespace ext::elementary::error_bounds {

// ---- Constants the compiler works out, rounded outward ----

// A double evaluation of a few operations and series errs by a few units of 2^-53 relatively;
// each constant below is widened by far more, 2^-40, upward where it bounds from above and
// downward where it bounds from below, so that no rounding can leave it on the wrong side.
inline constexpr double outward_margin = 0x1p-40;
constexpr double upward(double value) {
    return value * (1 + outward_margin);
}
constexpr double downward(double value) {
    return value * (1 - outward_margin);
}

// The doubles nearest ln 2 and pi, within 2^-53 relatively.
inline constexpr double ln_two = 0.6931471805599453;
inline constexpr double pi = 3.141592653589793;

// exp x and sin x for |x| <= 1 by their Taylor series, summed until the terms fall below 2^-53
// of the sum.
inline constexpr int taylor_terms = 30;
constexpr double exp_taylor(double x) {
    double term = 1;
    double sum = 1;
    for (int n = 1; n < taylor_terms; ++n) {
        term *= x / n;
        sum += term;
    }
    return sum;
}
constexpr double sin_taylor(double x) {
    double term = x;
    double sum = x;
    for (int n = 1; n < taylor_terms; ++n) {
        term *= -x * x / ((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

// ---- Steps shared by every series, in ulps of N words, 2^-64N ----

// A coefficient H[n] = 1/(2 n!) lies less than 2 ulps below its exact value (series.hpp).
inline constexpr double coefficient = 2;
// Every truncation (a product cut to N words, a shift) loses less than one ulp.
inline constexpr double truncation = 1;
// The terms each series leaves out add up to less than one ulp (terms_for, series.hpp).
inline constexpr double terms_left_out = 1;

// Horner's scheme, sum_j = H_j +- t * sum_(j+1): each step adds the coefficient's error, the
// product's truncation and the error of t times the partial sum it multiplies (at most
// `partial_sum`), and carries the step before's error shrunk by |t| <= `shrink`. The carried
// errors form a geometric series.
constexpr double horner(double argument_error, double partial_sum, double shrink) {
    return (coefficient + truncation + argument_error * partial_sum) / (1 - shrink) +
           terms_left_out;
}

// ---- Sine and cosine (sine_cosine.cpp) ----

// The reduced argument r = mantissa * 2^-shift, |r| <= pi/4 = 0.7854 (the few ulps a reduction
// may overshoot lie far inside the margin), so u = r^2 <= 0.6169.
inline constexpr double largest_reduced_argument = upward(pi / 4);
inline constexpr double largest_square =
    upward(largest_reduced_argument * largest_reduced_argument);
// The mantissa's relative error, in ulps: below 2 for its final truncation (the mantissa is at
// least 1/2), 2^-10 for the bits of 2/pi left out (at the margin the reduction checks) and 2^-63
// each for the truncated pi/4 and fraction.
inline constexpr double reduced_argument_relative = 2.001;
// u = mantissa^2 * 2^(-2 shift): twice the mantissa's relative error times u, and the product's
// and the shift's truncations.
inline constexpr double square = 2 * reduced_argument_relative * largest_square + 2 * truncation;
// S = sin(r) / (2r) = sum (-u)^j H[2j+1]: each partial sum multiplied by u is at most H[3] = 1/12.
inline constexpr double sine_series = horner(square, 1.0 / 12, largest_square);
// C = cos(r) / 2 = sum (-u)^j H[2j]: each partial sum multiplied by u is at most H[2] = 1/4.
inline constexpr double cosine_series = horner(square, 1.0 / 4, largest_square);
// Smallest value of S, at r = pi/4: sin(pi/4) / (pi/2) = 0.4502 (C's, cos(pi/4) / 2, is not
// needed).
inline constexpr double smallest_sine_series = downward(sin_taylor(pi / 4) / (pi / 2));
// sin r = 2 * mantissa * S, formed exactly, normalised and truncated to N words: the relative
// errors of S and of the mantissa add, and a value normalised into [1/2, 1) has an error in ulps
// at most its relative error; then one more truncation.
inline constexpr double sine_total =
    sine_series / smallest_sine_series + reduced_argument_relative + truncation;
// cos r = 2C with C in [0.35, 0.5]: normalising doubles C at most, and adds no truncation.
inline constexpr double cosine_total = 2 * cosine_series;

// ---- Exponential (exponential.cpp) ----

// |r| <= ln(2)/2 = 0.34657, and 10^-11 more for the error of the integer k's choice.
inline constexpr double largest_reduced_exponent = upward(ln_two / 2 + 1e-11);
// r is within 1.01 ulps: its truncation to N words, and k ln 2 and |x| within 2^-(64N + 48).
inline constexpr double reduced_exponent = 1.01;
// E = exp(r) / 2 = sum r^n H[n]: each partial sum multiplied by r is at most
// (exp(0.3466) - 1) / (2 * 0.3466) = 0.5976.
inline constexpr double largest_exponential_partial_sum =
    upward((exp_taylor(largest_reduced_exponent) - 1) / (2 * largest_reduced_exponent));
inline constexpr double exponential_series =
    horner(reduced_exponent, largest_exponential_partial_sum, largest_reduced_exponent);
// E in [0.353, 0.708]: normalising doubles it at most, and adds no truncation.
inline constexpr double exponential_total = 2 * exponential_series;

// ---- The exponential's first step (exponential.cpp, fast_exponential_approximation) ----
// Counted in units u = 2^-128 of the 128-bit fractions it computes with, up to the final
// approximation, which is in ulps of its own last (second) word.

// r in [0, ln(2)/256) = [0, 0.0027076), overshooting by at most 2^-30 relative from the choice
// of M in double.
inline constexpr double largest_fast_reduced = upward(ln_two / 256 * (1 + 0x1p-30));
// One 64-bit word's unit in u, and 2^14 u, the reduction's unit.
inline constexpr double word_unit = 18446744073709551616.0;
inline constexpr double reduction_unit = 16384;
// r within 4.01 reduction units: |x| and M ln(2)/256 truncated to them (1 each) and ln(2)/256
// truncated to 2^-135, times |M| < 11400 * 256 / ln 2, 2^-21 reduction units each (2.008).
inline constexpr double largest_fast_multiple = upward(11400 * 256 / ln_two);
inline constexpr double fast_reduced_exponent =
    (2 + largest_fast_multiple * 0x1p-21) * reduction_unit;

constexpr double power(double base, int exponent) {
    double result = 1;
    for (int i = 0; i < exponent; ++i) {
        result *= base;
    }
    return result;
}

// E(s) = sum s^n H[n], n <= 10, at s = the top word of r: the terms of degree 7 to 10 in single
// words (each step a truncated coefficient and product, 2 word units, carried shrunk by s), the
// step to degree 6 exact, then 128-bit steps of one coefficient (2 u) and one truncation (1 u)
// each, the carried error shrinking by s; the single-word error counts s^7 times. The terms left
// out, s^11 H[11] and beyond, are below 2^-120 (11! = 39916800).
inline constexpr double fast_tail_words = 2 * truncation / (1 - largest_fast_reduced) + 0.01;
inline constexpr double fast_terms_left_out = power(largest_fast_reduced, 11) / (2 * 39916800.0) *
                                              word_unit * word_unit / (1 - largest_fast_reduced);
inline constexpr double fast_series = (coefficient + truncation) / (1 - largest_fast_reduced) +
                                      power(largest_fast_reduced, 7) * fast_tail_words * word_unit +
                                      fast_terms_left_out;
// E = exp(r) / 2 = E(s) (1 + t), t = r - s below 2^-64: the product t E(s) from E's top word
// (2 truncations), E(s) (exp(t) - 1 - t) < E t^2 / 2 (0.2507 u), and r's own error, which is
// relative in exp(r) (E < 0.5014).
inline constexpr double largest_fast_half_exponential =
    upward(exp_taylor(largest_fast_reduced) / 2);
inline constexpr double fast_half_exponential =
    fast_series + 2 * truncation + largest_fast_half_exponential / 2 +
    largest_fast_half_exponential * fast_reduced_exponent;
// exp x = 2^(m + 2) * (2^(j/256) / 2) * E: both factors at least 1/2 and the table's entries
// within 1 u, so the exact product errs by 2 (1 + E's error) u relatively to 2^-128, and that
// product normalised and truncated to 128 bits adds one ulp.
inline constexpr double fast_exponential_total = 2 * (1 + fast_half_exponential) + truncation;

// ---- The sine's and cosine's first step (sine_cosine.cpp, fast_sine_approximation) ----
// Counted in units u = 2^-128 of the 128-bit fractions it computes with; a relative error is
// counted as its multiple of 2^-128 too.

// r's relative error: the reduction errs by less than 1 + 2^-30 units of 2^-133 (pi/4 cut after
// its third word, times k < 2^34, and that product's truncation), and r has at least 2^113.
inline constexpr double fast_reduced_relative = 1.0001 * 32768;
// w = r^2 2^12 <= 0.6169 (|r| <= pi/256 (1 + 2^-17)): the square truncated (3 u) and shifted
// (1 u), and twice r's relative error.
inline constexpr double largest_fast_rotation = upward(pi / 256 * (1 + 0x1p-17));
inline constexpr double largest_fast_square =
    upward(largest_fast_rotation * largest_fast_rotation * 4096);
inline constexpr double fast_square =
    4 * truncation + 2 * fast_reduced_relative * largest_fast_square;
// The single-word tail, c_2 - w c_3 + w^2 c_4 - w^3 c_5 scaled by 2^tail_scale: each step a
// truncated coefficient and product (2 units of its word), carried shrunk by w; w's own error
// (its top word only) times the partial sums, below 2^-12, adds 0.01.
inline constexpr double rotation_tail_words = 2 * truncation / (1 - largest_fast_square) + 0.01;
// The terms left out, c_6 w^4 and beyond, in u: c_6 = 2^-72 / factorial.
constexpr double rotation_terms_left_out(double factorial) {
    return power(largest_fast_square, 4) * (word_unit / 256) / factorial;
}
// The series 2^12 (1 - sin(r)/r) and 2^12 (1 - cos r) = w (c_0 - w (c_1 - w tail)): the tail's
// error (its word's unit is tail_unit u) and the terms left out; c_1 - w tail with c_1's
// truncation (1.01 u), the product's and the shift's (2 u) and the tail's error times w; then
// c_0 (4 u) - w times that (3 u), and w times the result (3 u), each adding w's error times the
// factor it multiplies.
constexpr double fast_deficit(double tail_unit, double left_out, double linear_coefficient,
                              double constant_coefficient) {
    const double tail = rotation_tail_words * tail_unit + left_out;
    const double linear = 1.01 + 2 * truncation + largest_fast_square * tail + 0.01;
    const double constant = 2 * coefficient + 3 * truncation + largest_fast_square * linear +
                            fast_square * linear_coefficient;
    return 3 * truncation + largest_fast_square * constant + fast_square * constant_coefficient;
}
inline constexpr double fast_sine_deficit =
    fast_deficit(268435456.0, rotation_terms_left_out(1307674368000.0), 1.0 / 491520, 1.0 / 6);
inline constexpr double fast_cosine_deficit =
    fast_deficit(2147483648.0, rotation_terms_left_out(87178291200.0), 1.0 / 98304, 1.0 / 2);
// The deficits count 2^-12 times in sin r = r (1 - 2^-12 d) and cos r = 1 - 2^-12 d.
inline constexpr double deficit_weight = 1.0 / 4096;
// sin r's relative error: r's, and the product m d (3 u) and its shift (1 u) with d's error,
// at the scale of r's mantissa m, over sin r's mantissa, at least 0.4999.
inline constexpr double fast_sine_relative =
    fast_reduced_relative + (4 * truncation + deficit_weight * fast_sine_deficit) / 0.4999;
// At step 0 (near a multiple of pi/2) the result is sin r, rounded from its own mantissa: at
// most its relative error in ulps; or cos r = 1 - 2^-12 d in [1/2, 1], with the shift's
// truncation.
inline constexpr double fast_sine_of_reduced_total = fast_sine_relative;
inline constexpr double fast_cosine_of_reduced_total =
    deficit_weight * fast_cosine_deficit + truncation;
// Elsewhere sin(a + r) = sin a cos r + cos a sin r (or the cosine's rotation), the table's
// entries within 1 u: a cos r = a - a 2^-12 d with the entry's error, a product (3 u), a shift
// (1 u) and d's; b sin |r| with sin r <= 0.01228, the entry's error times it, a product and a
// shift (3/64 + 1 u) and sin r's relative error times sin r. (Where r, below 2^-20, is not
// normalised, its error is below 2^-133 absolutely, and that of sin r below 2^-6 times that of
// its mantissa, less than the relative bound allows at sin r's largest; w's error is below
// 2^-12 u. So too for cos r alone.) The value is at least
// sin(pi/256) (1 - 2^-16) > 2^-7, so normalising multiplies the error by 64 at most.
inline constexpr double largest_fast_sine = upward(sin_taylor(largest_fast_rotation));
inline constexpr double fast_along = 1 + 4 * truncation + deficit_weight * fast_cosine_deficit;
inline constexpr double fast_across = largest_fast_sine * (1 + fast_sine_relative) + 1.05;
inline constexpr double fast_rotated_total = 64 * (fast_along + fast_across);

// ---- The bounds the rounding test uses ----

// The sine and the cosine of x each evaluate sin r or cos r, by x's quadrant.
inline constexpr std::uint64_t trigonometric = 25;
inline constexpr std::uint64_t exponential = 14;
// The exponential's first step, in ulps of its 128 bits.
inline constexpr std::uint64_t fast_exponential = 67000;
// The sine's and cosine's first step, in ulps of its 128 bits.
inline constexpr std::uint64_t fast_trigonometric = 42000000;

static_assert(sine_total <= trigonometric && cosine_total <= trigonometric,
              "the bound of sine and cosine does not cover their error");
static_assert(exponential_total <= exponential, "the exponential's bound does not cover its error");
static_assert(fast_exponential_total <= fast_exponential,
              "the exponential's first step's bound does not cover its error");
static_assert(fast_sine_of_reduced_total <= fast_trigonometric &&
                  fast_cosine_of_reduced_total <= fast_trigonometric &&
                  fast_rotated_total <= fast_trigonometric,
              "the bound of the sine's and cosine's first step does not cover its error");

}  // namespace ext::elementary::error_bounds
