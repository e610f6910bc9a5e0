// The chopping arithmetic of sumorder without a console. The step table holds inputs whose
// kept digits are decided by the 64-bit significand of the scaled sum or by its one rounding
// to double; the sum table checks whole results as doubles, bit for bit.

#include <gtest/gtest.h>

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

}  // namespace
