// The test function of the extremum search,
//     f(x) = sin(2*pi*n1*x) + (-1)^h1 * cos(2*pi*n2*x) + e^(-h2*x),
// announced as the general formula with its four parameters, and its first two derivatives
// evaluated with the laboratory's rounding points. The laboratory's own parameters come from
// the lengths of two stored names (3, 1, 1, 1: sin(6*pi*x) - cos(2*pi*x) + e^(-x)); a student's
// come from their own name (parameters.hpp).
#pragma once

#include "extended.hpp"

namespace peakseek {

struct Parameters {
    int n1;  // 1 to 3: the first term's frequency, 2*pi*n1
    int n2;  // 1 to 3: the second term's frequency
    int h1;  // 1 or 2: the second term's sign, (-1)^h1
    int h2;  // 1 or 2: the exponential's decay, e^(-h2*x)
};

inline constexpr int most_frequency = 3;
inline constexpr int most_decay = 2;

// The coefficients of one parameter set, each stored as the laboratory stores them.
struct TestFunction {
    double first_frequency;   // 2*pi*n1 written to six decimals
    double second_frequency;  // 2*pi*n2 written to six decimals
    // The negated square of the stored first frequency and the square of the second, each
    // rounded once to the nearest double.
    double first_curvature;
    double second_curvature;
    // (-1)^h1, and -h2 kept as a float: -1.0 and -2.0 times any double are exact, so the
    // width cannot change a digit.
    double second_sign;
    float exponent_sign;
};

// 2*pi*n written to six decimals, for n = 1, 2, 3.
inline constexpr double frequencies[most_frequency] = {6.283185, 12.566371, 18.849556};

// A double product rounds once, to the nearest double, also when the compiler evaluates it.
constexpr TestFunction make_test_function(const Parameters& parameters) {
    const double first = frequencies[parameters.n1 - 1];
    const double second = frequencies[parameters.n2 - 1];
    return TestFunction{
        .first_frequency = first,
        .second_frequency = second,
        .first_curvature = -(first * first),
        .second_curvature = second * second,
        .second_sign = parameters.h1 % 2 == 0 ? 1.0 : -1.0,
        .exponent_sign = static_cast<float>(-parameters.h2),
    };
}

// From the stored names KORVELAN (8 letters) and PELDOR (6): n1 = 8 mod 3 + 1 and so on.
inline constexpr Parameters laboratory_parameters{3, 1, 1, 1};
inline constexpr TestFunction laboratory_function = make_test_function(laboratory_parameters);

// The laboratory's coefficients, each the shortest decimal that identifies the stored double.
inline constexpr double first_frequency = 18.849556;
inline constexpr double second_frequency = 6.283185;
inline constexpr double first_curvature = -355.305761397136;
// Not the double nearest to 39.478413744225.
inline constexpr double second_curvature = 39.478413744224994;
static_assert(laboratory_function.first_frequency == first_frequency &&
              laboratory_function.second_frequency == second_frequency &&
              laboratory_function.first_curvature == first_curvature &&
              laboratory_function.second_curvature == second_curvature &&
              laboratory_function.second_sign == -1.0 &&
              laboratory_function.exponent_sign == -1.0f);

// The function this run searches, chosen once before the search (the laboratory's until then):
// the page's picture evaluates it after the run.
void choose_function(const Parameters& parameters);
const TestFunction& chosen_function();

// Writes the general formula and the four parameters, as two lines.
void print_parameters(const Parameters& parameters = laboratory_parameters);

// f(x), f'(x) and f''(x). The results keep the 64-bit significand; the caller decides where
// they are stored.
ext::Extended eval_f(double x, const TestFunction& function = laboratory_function);
ext::Extended eval_df(double x, const TestFunction& function = laboratory_function);
ext::Extended eval_d2f(double x, const TestFunction& function = laboratory_function);

}  // namespace peakseek
