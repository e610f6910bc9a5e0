/*
 * Flattens two finished summation orders into one array of doubles for the page. Three totals go
 * in first, then put_steps appends the forward steps and the backward ones through a shared write
 * index. The figures come from the stored step records, so no number is chopped a second time.
 */
#include "chop_steps_page.hpp"

#include <cstddef>
#include <span>

#include "page_data.hpp"

namespace sumorder {
namespace {

constexpr std::size_t header_values = 3;
constexpr std::size_t step_values = 6;
constexpr std::size_t order_count = 2;
// 3 + 2 * 4 * 6 = 51. The writes have no bounds check, so a value added in put_steps needs
// step_values raised with it.
constexpr std::size_t page_values = header_values + order_count * steps_per_order * step_values;

void put_steps(const OrderSteps& steps, double (&values)[page_values], std::size_t& used) {
    for (const ChopRecord& step : steps) {
        values[used++] = step.added;
        values[used++] = step.scale;
        values[used++] = step.scaled_sum;
        values[used++] = step.kept_units;
        values[used++] = step.kept;
        values[used++] = dropped(step);
    }
}

}  // namespace

double dropped_in_order(const OrderSteps& steps) {
    // Summed with the 64-bit significand, so the total itself is rounded to double just once, on
    // return.
    ext::Extended total(0.0);
    for (const ChopRecord& step : steps) {
        total = total + ext::Extended(dropped(step));
    }
    return ext::store_double(total);
}

void hand_steps_to_page(const OrderSteps& forward, const OrderSteps& backward) {
    double values[page_values];
    std::size_t used = 0;
    values[used++] = order_error(order_sum(forward), order_sum(backward));
    values[used++] = dropped_in_order(forward);
    values[used++] = dropped_in_order(backward);
    put_steps(forward, values, used);
    put_steps(backward, values, used);
    console::hand_to_page("sumorder-steps", std::span<const double>(values, used));
}

}  // namespace sumorder
