#include "test_function.hpp"

#include <string_view>

#include "console.hpp"

namespace peakseek {
namespace {

using ext::Extended;
using ext::store_double;

// Only the lengths of the names matter; the names themselves are never printed.
constexpr std::string_view stored_surname = "KORVELAN";
constexpr std::string_view stored_first_name = "PELDOR";

constexpr std::string_view formula_line = "sin (2*PI*n1*x) + (-1)^h1 * cos (2*PI*n2*x) + e^(-h2*x)";

// The general formula sin(2*PI*n1*x) + (-1)^h1 * cos(2*PI*n2*x) + e^(-h2*x) takes its four
// integers from the lengths of the stored names.
struct Parameters {
    int n1;
    int n2;
    int h1;
    int h2;
};

constexpr int frequency_choices = 3;
constexpr int sign_choices = 2;

int choose(std::string_view name, int choices) {
    return static_cast<int>(name.size()) % choices + 1;
}

// Every phase and the exponential's argument are rounded to double before the sine, cosine or
// exponential sees them: those functions take a double argument.
double first_phase(double x) {
    return store_double(Extended(first_frequency) * Extended(x));
}
double second_phase(double x) {
    return store_double(Extended(second_frequency) * Extended(x));
}
double exponent_argument(double x) {
    return store_double(Extended(exponent_sign) * Extended(x));
}

Parameters compute_parameters() {
    return Parameters{
        .n1 = choose(stored_surname, frequency_choices),
        .n2 = choose(stored_first_name, frequency_choices),
        .h1 = choose(stored_surname, sign_choices),
        .h2 = choose(stored_first_name, sign_choices),
    };
}

}  // namespace

void print_parameters() {
    const Parameters parameters = compute_parameters();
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
// iteration table depend on exactly these three rounding points.

Extended eval_f(double x) {
    const double sine_term = store_double(ext::sin(first_phase(x)));
    const double trig_sum = store_double(Extended(sine_term) - ext::cos(second_phase(x)));
    return ext::exp(exponent_argument(x)) + Extended(trig_sum);
}

Extended eval_df(double x) {
    const double cosine_term = store_double(ext::cos(first_phase(x)) * Extended(first_frequency));
    const double trig_sum = store_double(ext::sin(second_phase(x)) * Extended(second_frequency) +
                                         Extended(cosine_term));
    return Extended(trig_sum) - ext::exp(exponent_argument(x));
}

Extended eval_d2f(double x) {
    const double sine_term = store_double(ext::sin(first_phase(x)) * Extended(first_curvature));
    const double trig_sum =
        store_double(ext::cos(second_phase(x)) * Extended(second_curvature) + Extended(sine_term));
    return ext::exp(exponent_argument(x)) + Extended(trig_sum);
}

}  // namespace peakseek
