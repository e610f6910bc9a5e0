// Both orders' steps as numbers for the page's step view (console/page_data.hpp): what each
// step took in, what it kept and what the chopping cut off.
#pragma once

#include "chopped_sum.hpp"

namespace sumorder {

// What an order cut off in all its steps: the sum of dropped() over its steps, rounded to
// double. The two orders' totals differ by the difference of their sums, up to the input
// numbers' own binary rounding.
double dropped_in_order(const OrderSteps& steps);

// Hands the steps under the name "sumorder-steps", in this order: the difference of the two
// sums as printed, what the first-to-last and then the last-to-first order cut off in all;
// then for each step of the first-to-last order and then of the last-to-first order the number
// taken in, the scale, the scaled value the floor saw, the whole units kept, the partial sum
// and what the step cut off.
void hand_steps_to_page(const OrderSteps& forward, const OrderSteps& backward);

}  // namespace sumorder
