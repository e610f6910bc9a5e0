// Decimal chopping in both orders of summation: after every addition only a fixed number of
// decimal places is kept and the rest is cut off. Which places are kept depends on the step,
// not on the size of the sum.
#pragma once

#include <array>
#include <cstddef>

#include "extended.hpp"

namespace sumorder {

// Units of the kept places: a whole number of units of 1/scale remains after each step.
inline constexpr double tenths = 10.0;
inline constexpr double hundredths = 100.0;
inline constexpr double thousandths = 1000.0;

// What one step of a sum did, as the sum itself did it: the number it took in (step 1: the
// number it cut, steps 2 to 4: the number it added), the scaled value the floor saw, the whole
// units kept and the partial sum they make. The rest of the scaled value is what was cut off.
struct ChopRecord {
    double added;
    double scale;
    double scaled_sum;  // in units of 1/scale, rounded to double as the floor saw it
    double kept_units;  // floor(scaled_sum)
    double kept;        // kept_units / scale rounded to double: the partial sum
};

// The first number cut, then three additions.
inline constexpr std::size_t steps_per_order = 4;
using OrderSteps = std::array<ChopRecord, steps_per_order>;

// value·scale with a 64-bit significand. Exact: a double has 53 significant bits and the
// scales need at most 10 more.
ext::Extended scaled(double value, double scale);

// floor(value·scale) with the product rounded to double before the floor: how the first
// number of each order is cut before anything is added to it.
ChopRecord cut_first(double value, double scale);

// One chopping step: carried + next·scale formed with a 64-bit significand and rounded once
// to double, floored, then divided by scale and rounded to double. `carried` is the previous
// partial sum in units of 1/scale, exact; neither it nor the product is rounded to double
// before the addition, and that decides the result for inputs such as 56.9 + 757.8 (8146.99…
// at 64 bits, where doubles would give 8147).
ChopRecord chop(ext::Extended carried, double next, double scale);
// The partial sum of that step alone.
double chop_step(ext::Extended carried, double next, double scale);

// first chopped to 3 places; + second, 3 places; + third, 2 places; + fourth, 1 place.
OrderSteps steps_first_to_last(double first, double second, double third, double fourth);
// fourth chopped to 1 place; + third, 2 places; + second, 3 places; + first, 3 places.
OrderSteps steps_last_to_first(double fourth, double third, double second, double first);

// The sum an order ends with: the partial sum of its last step.
inline double order_sum(const OrderSteps& steps) {
    return steps.back().kept;
}

double chopped_first_to_last(double first, double second, double third, double fourth);
double chopped_last_to_first(double fourth, double third, double second, double first);

// forward − backward, rounded to double: the error caused by the order of summation.
double order_error(double forward, double backward);

// What a step cut off, in the sum's own units: (scaled_sum − kept_units) / scale rounded to
// double. The difference of the two scaled values is exact, so only the division rounds.
double dropped(const ChopRecord& step);

}  // namespace sumorder
