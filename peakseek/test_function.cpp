#include "test_function.hpp"

#include <string_view>

#include "console.hpp"

namespace peakseek {
namespace {

using ext::Extended;
using ext::store_double;

constexpr std::string_view formula_line = "sin (2*PI*n1*x) + (-1)^h1 * cos (2*PI*n2*x) + e^(-h2*x)";

// Every phase and the exponential's argument are rounded to double before the sine, cosine or
// exponential sees them: those functions take a double argument.
double phase(double frequency, double x) {
    return store_double(Extended(frequency) * Extended(x));
}
double exponent_argument(const TestFunction& function, double x) {
    return store_double(Extended(function.exponent_sign) * Extended(x));
}

TestFunction chosen = laboratory_function;

}  // namespace

void choose_function(const Parameters& parameters) {
    chosen = make_test_function(parameters);
}

const TestFunction& chosen_function() {
    return chosen;
}

void print_parameters(const Parameters& parameters) {
    console::write_text(formula_line);
    console::end_line();
    console::write_text("n1 = ");
    console::write_int(parameters.n1);
    console::write_text(", n2 = ");
    console::write_int(parameters.n2);
    console::write_text(", h1 = ");
    console::write_int(parameters.h1);
    console::write_text(", h2 = ");
    console::write_int(parameters.h2);
    console::end_line();
}

// In each routine the first trigonometric term is stored before the second is added, the sum
// of both is stored, and the exponential comes last, unrounded: the last printed digits of the
// iteration table depend on exactly these three rounding points. The signs and the exponential's
// factors (h2 and h2^2: 1, 2, 1, 4) change no rounding, being exact; with the laboratory's
// parameters every operation is the one its formulas name.

Extended eval_f(double x, const TestFunction& function) {
    const double sine_term = store_double(ext::sin(phase(function.first_frequency, x)));
    const Extended cosine = ext::cos(phase(function.second_frequency, x));
    const double trig_sum = store_double(function.second_sign < 0 ? Extended(sine_term) - cosine
                                                                  : Extended(sine_term) + cosine);
    return ext::exp(exponent_argument(function, x)) + Extended(trig_sum);
}

Extended eval_df(double x, const TestFunction& function) {
    const double cosine_term = store_double(ext::cos(phase(function.first_frequency, x)) *
                                            Extended(function.first_frequency));
    const double trig_sum =
        store_double(ext::sin(phase(function.second_frequency, x)) *
                         Extended(-function.second_sign * function.second_frequency) +
                     Extended(cosine_term));
    return Extended(trig_sum) -
           Extended(-function.exponent_sign) * ext::exp(exponent_argument(function, x));
}

Extended eval_d2f(double x, const TestFunction& function) {
    const double sine_term = store_double(ext::sin(phase(function.first_frequency, x)) *
                                          Extended(function.first_curvature));
    const double trig_sum =
        store_double(ext::cos(phase(function.second_frequency, x)) *
                         Extended(-function.second_sign * function.second_curvature) +
                     Extended(sine_term));
    const float decay_square = function.exponent_sign * function.exponent_sign;
    return Extended(decay_square) * ext::exp(exponent_argument(function, x)) + Extended(trig_sum);
}

}  // namespace peakseek
