// The fixed test function of the extremum search,
//     f(x) = sin(6*pi*x) - cos(2*pi*x) + e^(-x),
// announced as the general formula with the parameters derived from two stored names, and
// its first two derivatives evaluated with the laboratory's rounding points.
#pragma once

#include "extended.hpp"

namespace peakseek {

// Writes the general formula and its four parameters, as two lines. The parameters come
// from the lengths of a stored surname and first name: n1 = 3, n2 = 1, h1 = 1, h2 = 1.
void print_parameters();

// f(x), f'(x) and f''(x), written out for the one parameter set the stored names produce.
// The results keep the 64-bit significand; the caller decides where they are stored.
ext::Extended eval_f(double x);
ext::Extended eval_df(double x);
ext::Extended eval_d2f(double x);

// The coefficients, each the shortest decimal that identifies the stored double.
inline constexpr double first_frequency = 18.849556;  // 2*pi*3 written to six decimals
inline constexpr double second_frequency = 6.283185;  // 2*pi written to six decimals
// The negated square of the stored first frequency, rounded to the nearest double.
inline constexpr double first_curvature = -355.305761397136;
// The square of the stored second frequency rounded to the nearest double, which is not the
// double nearest to 39.478413744225.
inline constexpr double second_curvature = 39.478413744224994;
// Kept as a float: -1.0 times any double is exactly its negation, so the width cannot change
// a digit.
inline constexpr float exponent_sign = -1.0f;

}  // namespace peakseek
