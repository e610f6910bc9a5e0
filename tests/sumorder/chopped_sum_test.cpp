// The chopping arithmetic of sumorder without a console. The step table holds inputs whose
// kept digits are decided by the 64-bit significand of the scaled sum or by its one rounding
// to double; the sum table checks whole results as doubles, bit for bit, and the step records
// the page shows against those same results.

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "chop_steps_page.hpp"
#include "chopped_sum.hpp"

namespace {

using sumorder::chop_step;
using sumorder::hundredths;
using sumorder::tenths;
using sumorder::thousandths;

struct StepCase {
    const char* name;
    double partial;  // carried into the step as partial·scale, exactly
    double next;
    double scale;
    double expected;
};

// "doubles give" names the result of a step that rounds partial·scale and next·scale to double
// before adding them; "a 64-bit floor gives" that of one that floors the 64-bit sum itself.
const StepCase step_cases[] = {
    // 569 + 7578 lies below 8147 by more than half a double's spacing: doubles give 814.7.
    {"tenths_56_9_plus_757_8_stays_below_8147", 56.9, 757.8, tenths, 814.6},
    // Doubles give 941.2.
    {"tenths_70_49_plus_870_81_reaches_9413", 70.49, 870.81, tenths, 941.3},
    // Doubles give 112.4.
    {"tenths_10_01_plus_102_49_reaches_1125", 10.01, 102.49, tenths, 112.5},
    // Doubles give 11.15.
    {"hundredths_1_13_plus_10_03_reaches_1116", 1.13, 10.03, hundredths, 11.16},
    // Doubles give 132.04.
    {"thousandths_128_01_plus_4_031_reaches_132041", 128.01, 4.031, thousandths, 132.041},
    // The 64-bit sum lies just below 1103 and rounds up to it as a double: a 64-bit floor
    // gives 110.2.
    {"tenths_10_plus_100_3_rounds_up_to_1103", 10.0, 100.3, tenths, 110.3},
    // Digits beyond the kept place are cut, not rounded: 137 + 1234.5 keeps 1371.
    {"tenths_cut_not_rounded", 13.7, 123.45, tenths, 137.1},
};

TEST(ChopStep, KeepsTheDigitsOfTheScaledSumRoundedOnceToDouble) {
    for (const StepCase& c : step_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chop_step(sumorder::scaled(c.partial, c.scale), c.next, c.scale), c.expected);
    }
}

struct SumCase {
    const char* name;
    double first, second, third, fourth;
    double first_to_last;
    double last_to_first;
};

// Each expected sum is the double nearest its decimal value, so equal decimal sums are equal
// doubles and their difference is exactly zero.
const SumCase sum_cases[] = {
    {"worked_example", 0.1234, 1.2345, 12.345, 123.45, 137.1, 137.097},
    {"all_nines", 0.999, 9.999, 99.99, 999.9, 1110.8, 1110.888},
    {"first_cut_to_three_places", 0.9999, 9.999, 99.99, 999.9, 1110.8, 1110.888},
    {"near_the_lower_bounds", 0.999, 1.999, 10.999, 100.99, 114.9, 114.888},
    {"nines_in_every_place", 0.09, 9.09, 90.09, 900.09, 999.3, 999.27},
    {"last_to_first_ends_in_a_tie_digit", 0.125, 10, 100, 1000, 1110.1, 1110.125},
    {"decided_by_64_bits_below", 0.3, 6.4, 50.2, 757.8, 814.6, 814.7},
    {"decided_by_64_bits_above", 0.75, 6.44, 63.30, 870.81, 941.3, 941.29},
    {"equal_halves", 0.5, 5.5, 55.5, 555.5, 617, 617},
    {"upper_bounds", 1, 10, 100, 1000, 1111, 1111},
    {"lower_bounds", 0, 1, 10, 100, 111, 111},
};

TEST(ChoppedSums, BothOrdersGiveTheNearestDoubleOfTheChoppedDecimal) {
    for (const SumCase& c : sum_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sumorder::chopped_first_to_last(c.first, c.second, c.third, c.fourth),
                  c.first_to_last);
        EXPECT_EQ(sumorder::chopped_last_to_first(c.fourth, c.third, c.second, c.first),
                  c.last_to_first);
    }
}

// The steps of both orders for a case's four numbers.
std::pair<sumorder::OrderSteps, sumorder::OrderSteps> steps_of(const SumCase& c) {
    return {sumorder::steps_first_to_last(c.first, c.second, c.third, c.fourth),
            sumorder::steps_last_to_first(c.fourth, c.third, c.second, c.first)};
}

// The page's step view must show the sums the program prints: each order's last kept partial
// sum is that order's sum, bit for bit, and every step keeps a whole number of its units.
TEST(OrderSteps, EndWithThePrintedSums) {
    for (const SumCase& c : sum_cases) {
        SCOPED_TRACE(c.name);
        const auto [forward, backward] = steps_of(c);
        EXPECT_EQ(sumorder::order_sum(forward), c.first_to_last);
        EXPECT_EQ(sumorder::order_sum(backward), c.last_to_first);
        for (const sumorder::ChopRecord& step : forward) {
            EXPECT_EQ(step.kept_units, std::floor(step.scaled_sum));
        }
    }
}

struct RecordedStep {
    double added;
    double scale;
    double kept_units;
    double kept;
};

// The worked example by hand: first to last 123, 1357, 1370, 1371 units; last to first 1234
// tenths, then 13574, 136974, 137097 units.
const RecordedStep example_forward[] = {
    {0.1234, thousandths, 123, 0.123},
    {1.2345, thousandths, 1357, 1.357},
    {12.345, hundredths, 1370, 13.7},
    {123.45, tenths, 1371, 137.1},
};
const RecordedStep example_backward[] = {
    {123.45, tenths, 1234, 123.4},
    {12.345, hundredths, 13574, 135.74},
    {1.2345, thousandths, 136974, 136.974},
    {0.1234, thousandths, 137097, 137.097},
};

void expect_steps(const sumorder::OrderSteps& steps, const RecordedStep (&expected)[4]) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(steps[i].added, expected[i].added);
        EXPECT_EQ(steps[i].scale, expected[i].scale);
        EXPECT_EQ(steps[i].kept_units, expected[i].kept_units);
        EXPECT_EQ(steps[i].kept, expected[i].kept);
    }
}

TEST(OrderSteps, FollowTheWorkedExample) {
    expect_steps(sumorder::steps_first_to_last(0.1234, 1.2345, 12.345, 123.45), example_forward);
    expect_steps(sumorder::steps_last_to_first(123.45, 12.345, 1.2345, 0.1234), example_backward);
}

// What the steps cut off explains the difference: each order's sum is the exact sum less what
// its steps cut off, so the difference of the sums is what the last-to-first order cut off less
// what the first-to-last order did. The input numbers' binary rounding adds far less than
// a millionth.
TEST(OrderSteps, CutOffAsMuchAsTheSumsDiffer) {
    constexpr double binary_noise = 1e-9;
    for (const SumCase& c : sum_cases) {
        SCOPED_TRACE(c.name);
        const auto [forward, backward] = steps_of(c);
        const double difference = sumorder::order_error(c.first_to_last, c.last_to_first);
        EXPECT_NEAR(sumorder::dropped_in_order(backward) - sumorder::dropped_in_order(forward),
                    difference, binary_noise);
    }
}

// 569 + 7578 lands on the double just below 8147: the step cuts off nearly a whole tenth.
TEST(OrderSteps, ShowTheTenthLostBelow8147) {
    const sumorder::OrderSteps forward = sumorder::steps_first_to_last(0.3, 6.4, 50.2, 757.8);
    EXPECT_EQ(forward[3].scaled_sum, std::nextafter(8147.0, 0.0));
    EXPECT_EQ(forward[3].kept_units, 8146);
    EXPECT_NEAR(sumorder::dropped(forward[3]), 0.1, 1e-12);
}

// Numbers with no digits beyond the kept places lose nothing in either order.
TEST(OrderSteps, DropNothingWhenNoDigitIsBeyondTheKeptPlaces) {
    const double cases[][4] = {{0.5, 5.5, 55.5, 555.5}, {1, 10, 100, 1000}, {0, 1, 10, 100}};
    for (const auto& [first, second, third, fourth] : cases) {
        SCOPED_TRACE(first);
        for (const auto& steps : {sumorder::steps_first_to_last(first, second, third, fourth),
                                  sumorder::steps_last_to_first(fourth, third, second, first)}) {
            for (const sumorder::ChopRecord& step : steps) {
                EXPECT_EQ(sumorder::dropped(step), 0.0);
            }
            EXPECT_EQ(sumorder::dropped_in_order(steps), 0.0);
        }
    }
}

}  // namespace
