#include "chopped_sum.hpp"

#include <cmath>

namespace sumorder {

ext::Extended scaled(double value, double scale) {
    return ext::Extended(value) * ext::Extended(scale);
}

double whole_units(double value, double scale) {
    return std::floor(ext::store_double(scaled(value, scale)));
}

double chop_step(ext::Extended carried, double next, double scale) {
    // The floor sees the sum only after its one rounding to double: a 64-bit sum just below
    // a whole number may round up to it.
    const double scaled_sum = ext::store_double(carried + scaled(next, scale));
    const double kept_units = std::floor(scaled_sum);
    return ext::store_double(ext::Extended(kept_units) / ext::Extended(scale));
}

double chopped_first_to_last(double first, double second, double third, double fourth) {
    const ext::Extended first_units = ext::Extended(whole_units(first, thousandths));
    const double with_second = chop_step(first_units, second, thousandths);
    const double with_third = chop_step(scaled(with_second, hundredths), third, hundredths);
    return chop_step(scaled(with_third, tenths), fourth, tenths);
}

double chopped_last_to_first(double fourth, double third, double second, double first) {
    // The fourth number's tenths, carried on as hundredths.
    const ext::Extended fourth_units = scaled(whole_units(fourth, tenths), hundredths / tenths);
    const double with_third = chop_step(fourth_units, third, hundredths);
    const double with_second = chop_step(scaled(with_third, thousandths), second, thousandths);
    return chop_step(scaled(with_second, thousandths), first, thousandths);
}

}  // namespace sumorder
