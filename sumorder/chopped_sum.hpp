// Decimal chopping in both orders of summation: after every addition only a fixed number of
// decimal places is kept and the rest is cut off. Which places are kept depends on the step,
// not on the size of the sum.
#pragma once

#include "extended.hpp"

namespace sumorder {

// Units of the kept places: a whole number of units of 1/scale remains after each step.
inline constexpr double tenths = 10.0;
inline constexpr double hundredths = 100.0;
inline constexpr double thousandths = 1000.0;

// value·scale with a 64-bit significand. Exact: a double has 53 significant bits and the
// scales need at most 10 more.
ext::Extended scaled(double value, double scale);

// floor(value·scale) with the product rounded to double before the floor: how the first
// number of each order is cut before anything is added to it.
double whole_units(double value, double scale);

// One chopping step: carried + next·scale formed with a 64-bit significand and rounded once
// to double, floored, then divided by scale and rounded to double. `carried` is the previous
// partial sum in units of 1/scale, exact; neither it nor the product is rounded to double
// before the addition, and that decides the result for inputs such as 56.9 + 757.8 (8146.99…
// at 64 bits, where doubles would give 8147).
double chop_step(ext::Extended carried, double next, double scale);

// first chopped to 3 places; + second, 3 places; + third, 2 places; + fourth, 1 place.
double chopped_first_to_last(double first, double second, double third, double fourth);
// fourth chopped to 1 place; + third, 2 places; + second, 3 places; + first, 3 places.
double chopped_last_to_first(double fourth, double third, double second, double first);

}  // namespace sumorder
