#include "chopped_sum.hpp"

#include <cmath>

namespace sumorder {

namespace {

// The whole units of a scaled value, and the partial sum they make.
ChopRecord keep_units(double added, double scale, double scaled_sum) {
    const double kept_units = std::floor(scaled_sum);
    const double kept = ext::store_double(ext::Extended(kept_units) / ext::Extended(scale));
    return {added, scale, scaled_sum, kept_units, kept};
}

}  // namespace

ext::Extended scaled(double value, double scale) {
    return ext::Extended(value) * ext::Extended(scale);
}

ChopRecord cut_first(double value, double scale) {
    return keep_units(value, scale, ext::store_double(scaled(value, scale)));
}

ChopRecord chop(ext::Extended carried, double next, double scale) {
    // The floor sees the sum only after its one rounding to double: a 64-bit sum just below
    // a whole number may round up to it.
    return keep_units(next, scale, ext::store_double(carried + scaled(next, scale)));
}

double chop_step(ext::Extended carried, double next, double scale) {
    return chop(carried, next, scale).kept;
}

OrderSteps steps_first_to_last(double first, double second, double third, double fourth) {
    OrderSteps steps;
    steps[0] = cut_first(first, thousandths);
    steps[1] = chop(ext::Extended(steps[0].kept_units), second, thousandths);
    steps[2] = chop(scaled(steps[1].kept, hundredths), third, hundredths);
    steps[3] = chop(scaled(steps[2].kept, tenths), fourth, tenths);
    return steps;
}

OrderSteps steps_last_to_first(double fourth, double third, double second, double first) {
    OrderSteps steps;
    steps[0] = cut_first(fourth, tenths);
    // The fourth number's tenths, carried on as hundredths.
    steps[1] = chop(scaled(steps[0].kept_units, hundredths / tenths), third, hundredths);
    steps[2] = chop(scaled(steps[1].kept, thousandths), second, thousandths);
    steps[3] = chop(scaled(steps[2].kept, thousandths), first, thousandths);
    return steps;
}

double chopped_first_to_last(double first, double second, double third, double fourth) {
    return order_sum(steps_first_to_last(first, second, third, fourth));
}

double chopped_last_to_first(double fourth, double third, double second, double first) {
    return order_sum(steps_last_to_first(fourth, third, second, first));
}

double order_error(double forward, double backward) {
    return ext::store_double(ext::Extended(forward) - ext::Extended(backward));
}

double dropped(const ChopRecord& step) {
    return ext::store_double(ext::Extended(step.scaled_sum - step.kept_units) /
                             ext::Extended(step.scale));
}

}  // namespace sumorder
