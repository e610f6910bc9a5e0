#include "epsilon_probe.hpp"

#include "extended.hpp"

namespace unitround {

namespace {
constexpr int initial_counter = 1;
constexpr double initial_divisor = 10.0;
constexpr double one = 1.0;
constexpr double ten = 10.0;
}  // namespace

int decimal_epsilon_exponent() {
    int counter = initial_counter;
    double divisor = initial_divisor;
    double sum = 0.0;
    do {
        // Every value is rounded to double before it is used again: a sum kept with a
        // 64-bit significand would stay above 1 until 10^-20 and the probe would report -21.
        const double quotient = ext::store_double(ext::Extended(one) / ext::Extended(divisor));
        sum = ext::store_double(ext::Extended(one) + ext::Extended(quotient));
        divisor = ext::store_double(ext::Extended(divisor) * ext::Extended(ten));
        ++counter;
    } while (sum != one);
    return -counter;
}

}  // namespace unitround
