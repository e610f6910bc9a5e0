// The arithmetic of peakseek checked digit for digit, without a terminal.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "extended.hpp"
#include "newton_search.hpp"
#include "table_text.hpp"
#include "test_function.hpp"

namespace {

using ext::Extended;
using ext::store_double;
using peakseek::IterationTable;
using peakseek::SearchEnd;
using peakseek::TableRow;

constexpr double infinity = std::numeric_limits<double>::infinity();
const double negative_nan = std::copysign(std::numeric_limits<double>::quiet_NaN(), -1.0);

// ---- the test function ----

TEST(PeakseekFunction, ValuesAtZeroAreExact) {
    // sin 0 = 0, cos 0 = 1 and e^0 = 1 make every rounding exact here, so any stray term or
    // wrong coefficient shows.
    EXPECT_TRUE(peakseek::eval_f(0.0) == Extended(0.0));
    EXPECT_TRUE(peakseek::eval_df(0.0) == Extended(17.849556));
    EXPECT_TRUE(peakseek::eval_d2f(0.0) == Extended(40.478413744224994));
}

// NOLINTNEXTLINE(modernize-use-using): __extension__ takes a typedef, not an alias.
__extension__ typedef unsigned __int128 Wide;

// The double nearest to the exact square of a positive double, found on integers: the square
// of a 53-bit significand is exact in 128 bits, so the one rounding (ties to even) is the last
// step. Independent of the 64-bit arithmetic, which would round twice.
double nearest_double_of_square(double value) {
    constexpr int significand_bits = 53;
    int exponent = 0;
    const double fraction = std::frexp(value, &exponent);
    const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, significand_bits));
    const Wide square = static_cast<Wide>(significand) * significand;
    int length = 0;
    while (length < 128 && (square >> length) != 0) {
        ++length;
    }
    const int dropped = length - significand_bits;
    Wide kept = square >> dropped;
    const Wide rest = square & ((static_cast<Wide>(1) << dropped) - 1);
    const Wide half = static_cast<Wide>(1) << (dropped - 1);
    if (rest > half || (rest == half && (kept & 1) != 0)) {
        ++kept;
    }
    return std::ldexp(static_cast<double>(kept), dropped + 2 * (exponent - significand_bits));
}

// f'' uses the squares of the stored frequencies rounded once to double; the second one is not
// the double nearest to the square of 2*pi written to six decimals as a decimal, 39.478413744225.
TEST(PeakseekFunction, CurvaturesAreTheNearestDoublesOfTheSquaredFrequencies) {
    EXPECT_EQ(peakseek::first_curvature, -nearest_double_of_square(peakseek::first_frequency));
    EXPECT_EQ(peakseek::second_curvature, nearest_double_of_square(peakseek::second_frequency));
    EXPECT_NE(peakseek::second_curvature, 39.478413744225);
}

// ---- the tolerance ----

struct ToleranceCase {
    const char* name;
    int exponent;
    double expected;
};

const ToleranceCase tolerance_cases[] = {
    {"zero_exponent_is_one", 0, 1.0},
    {"positive_is_reciprocal", 6, 1e-6},
    {"negative_is_power", -2, 100.0},
    {"largest_exact_power", 27, 1e-27},
    {"last_nonzero_subnormal", 323, 1e-323},
    {"underflows_to_zero", 324, 0.0},
    {"int_max_underflows", INT_MAX, 0.0},
    {"largest_finite", -308, 1e308},
    {"overflows_to_infinity", -309, infinity},
    // -INT_MIN does not exist as an int: the exponent must be bounded before negating.
    {"int_min_overflows", INT_MIN, infinity},
};

TEST(PeakseekTolerance, Table) {
    for (const ToleranceCase& c : tolerance_cases) {
        EXPECT_EQ(peakseek::tolerance(c.exponent), c.expected) << c.name;
    }
}

TEST(PeakseekTolerance, IsTheNearestDoubleUpToExponent27) {
    for (int exponent = 0; exponent <= 27; ++exponent) {
        char text[16];
        std::snprintf(text, sizeof text, "1e-%d", exponent);
        EXPECT_EQ(peakseek::tolerance(exponent), std::strtod(text, nullptr)) << text;
    }
}

// ---- the row text ----

struct RowCase {
    const char* name;
    int number;
    TableRow row;
    const char* expected;
};

const RowCase row_cases[] = {
    {"blank_for_positive_sign_for_negative",
     3,
     {1.5, -0.25, 12.0, 2.0},
     " 3.  1.5000000000e+00\t-2.5000000000e-01\t 1.200e+01 \t+"},
    {"zero_curvature_shows_minus",
     0,
     {0.0, 17.849556, 0.0, 0.0},
     " 0.  0.0000000000e+00\t 1.7849556000e+01\t 0.000e+00 \t-"},
    {"negative_zero_keeps_its_sign",
     12,
     {-0.0, 1e-300, -1e300, -1.0},
     " 12. -0.0000000000e+00\t 1.0000000000e-300\t-1.000e+300 \t-"},
    {"infinities_in_every_column",
     1,
     {-infinity, infinity, -infinity, infinity},
     " 1. -INF\t+INF\t-INF \t+INF"},
    {"nan_in_every_column",
     29,
     {negative_nan, negative_nan, negative_nan, negative_nan},
     " 29. -NAN\t-NAN\t-NAN \t-NAN"},
};

TEST(PeakseekRow, Table) {
    for (const RowCase& c : row_cases) {
        EXPECT_EQ(peakseek::format_row(c.number, c.row).view(), c.expected) << c.name;
    }
}

// ---- the search ----

struct SearchCase {
    const char* name;
    double start;
    int exponent;
    std::vector<std::string> rows;  // the printed rows, numbered from 0
    SearchEnd end;
    double point;
};

std::vector<std::string> printed_rows(const IterationTable& table) {
    std::vector<std::string> rows;
    rows.reserve(static_cast<std::size_t>(table.row_count));
    for (int number = 0; number < table.row_count; ++number) {
        rows.emplace_back(peakseek::format_row(number, table.rows[number]).view());
    }
    return rows;
}

const SearchCase search_cases[] = {
    {"from_zero_five_steps_to_a_minimum",
     0.0,
     6,
     {" 0.  0.0000000000e+00\t 1.7849556000e+01\t 0.000e+00 \t+",
      " 1. -4.4096480936e-01\t-1.2166328520e+01\t 1.589e+00 \t+",
      " 2. -3.9804199810e-01\t 1.2380298964e+00\t 1.352e+00 \t+",
      " 3. -4.0212154401e-01\t-1.6608343331e-02\t 1.349e+00 \t+",
      " 4. -4.0206818988e-01\t-2.3823877576e-06\t 1.349e+00 \t+",
      " 5. -4.0206818223e-01\t-3.4720056691e-14\t 1.349e+00 \t+"},
     SearchEnd::converged,
     -0.40206818222624702},
    {"from_a_tenth_three_steps_to_a_maximum",
     0.1,
     6,
     {" 0.  1.0000000000e-01\t-3.0365073748e+00\t 1.047e+00 \t-",
      " 1.  9.0046597986e-02\t 7.5462225757e-02\t 1.062e+00 \t-",
      " 2.  9.0283733248e-02\t 2.0276088030e-05\t 1.062e+00 \t-",
      " 3.  9.0283796999e-02\t 1.5030325617e-12\t 1.062e+00 \t-"},
     SearchEnd::converged,
     0.090283796999062846},
    // |f'| grows at the first Newton point, so the second step starts from the midpoint
    // -2.12226486906 while the row still shows the rejected point.
    {"halved_step_from_minus_two",
     -2.0,
     8,
     {" 0. -2.0000000000e+00\t 1.1460503761e+01\t 6.389e+00 \t+",
      " 1. -2.2445297381e+00\t-1.7655621017e+01\t 1.040e+01 \t-",
      " 2. -2.0379650496e+00\t 5.0658545521e+00\t 6.047e+00 \t+",
      " 3. -2.0561126303e+00\t-7.3230898443e-01\t 6.006e+00 \t+",
      " 4. -2.0540464003e+00\t-7.0146525169e-03\t 6.005e+00 \t+",
      " 5. -2.0540262171e+00\t-7.0029320234e-07\t 6.005e+00 \t+",
      " 6. -2.0540262151e+00\t-1.2293985274e-14\t 6.005e+00 \t+"},
     SearchEnd::converged,
     -2.0540262150864406},
    // Two halved steps in a row: the second midpoint lies halfway back to the first midpoint
    // 1.50515843609, where that step started, not to row 1's point. Halfway to row 1 the
    // third step would land on -4.9488506729e-01 and the search end at -1.58784.
    {"two_halved_steps_in_a_row_from_1_1667",
     1.1667,
     8,
     {" 0.  1.1667000000e+00\t-1.3718890567e+01\t-1.891e-01 \t+",
      " 1.  1.8436168722e+00\t-2.3881977788e+01\t-5.893e-01 \t+",
      " 2. -2.5406770346e+00\t-2.4674771478e+01\t 1.435e+01 \t-",
      " 3. -6.3949325384e-01\t 1.9363480257e+01\t 3.025e+00 \t-",
      " 4. -5.4145118290e-01\t-1.3483186715e+01\t 3.389e+00 \t-",
      " 5. -5.8848909405e-01\t 3.3439096622e+00\t 3.646e+00 \t-",
      " 6. -5.7981172791e-01\t-1.5598275343e-02\t 3.660e+00 \t-",
      " 7. -5.7985199657e-01\t 2.6067607672e-07\t 3.660e+00 \t-",
      " 8. -5.7985199589e-01\t 7.5677311639e-17\t 3.660e+00 \t-"},
     SearchEnd::converged,
     -0.57985199589208669},
    // A tolerance of 100 is met at once, yet one Newton step is always taken.
    {"tolerance_hundred_one_step",
     0.0,
     -2,
     {" 0.  0.0000000000e+00\t 1.7849556000e+01\t 0.000e+00 \t+",
      " 1. -4.4096480936e-01\t-1.2166328520e+01\t 1.589e+00 \t+"},
     SearchEnd::converged,
     -0.44096480936204113},
    {"tolerance_one_three_steps",
     0.5,
     0,
     {" 0.  5.0000000000e-01\t-1.9456085695e+01\t 1.607e+00 \t-",
      " 1. -5.1839858230e-04\t 1.7827672043e+01\t-9.248e-03 \t+",
      " 2. -4.0614847584e-01\t-1.2823708283e+00\t 1.352e+00 \t+",
      " 3. -4.0210359240e-01\t-1.1020546749e-02\t 1.349e+00 \t+"},
     SearchEnd::converged,
     -0.4021035924047674},
    // The start point and the first Newton point both meet the tolerance of 1, but |f'| grew,
    // so the step is halved: f' at the midpoint -2.85597, never shown, is -29.6, and the point
    // is not reported as an extremum.
    {"halved_first_step_midpoint_outside_the_tolerance",
     -2.99164,
     0,
     {" 0. -2.9916400000e+00\t-9.7242535546e-01\t 1.908e+01 \t+",
      " 1. -2.7203090280e+00\t 9.9636806466e-01\t 1.452e+01 \t+"},
     SearchEnd::midpoint_outside_tolerance,
     -2.8559745139789716},
    // Halved the same way, but |f'| at the midpoint is within the tolerance of 10.
    {"halved_first_step_midpoint_within_the_tolerance",
     -3.00088,
     -1,
     {" 0. -3.0008800000e+00\t-1.2909922424e+00\t 1.909e+01 \t+",
      " 1. -2.9811625236e+00\t-1.2950631946e+00\t 1.907e+01 \t-"},
     SearchEnd::converged,
     -2.9910212618031462},
    // A tolerance beyond the double range is infinite: any finite f' meets it.
    {"infinite_tolerance_one_step",
     0.0,
     INT_MIN,
     {" 0.  0.0000000000e+00\t 1.7849556000e+01\t 0.000e+00 \t+",
      " 1. -4.4096480936e-01\t-1.2166328520e+01\t 1.589e+00 \t+"},
     SearchEnd::converged,
     -0.44096480936204113},
    // e^800 overflows the double: the start row is not finite and no step is taken.
    {"overflowing_start_row",
     -800.0,
     6,
     {" 0. -8.0000000000e+02\t-INF\t+INF \t+INF"},
     SearchEnd::not_finite,
     -800.0},
    // f'' is nearly zero here, and the first Newton point lands where e^(-x) overflows.
    {"newton_point_overflows",
     -0.1697,
     6,
     {" 0. -1.6970000000e-01\t-2.5503983524e+01\t 7.587e-01 \t-",
      " 1. -7.2365719072e+02\t-INF\t+INF \t+INF"},
     SearchEnd::not_finite,
     -723.65719071513979},
};

TEST(PeakseekSearch, Table) {
    for (const SearchCase& c : search_cases) {
        IterationTable table;
        peakseek::newton_search(c.start, c.exponent, table);
        EXPECT_EQ(printed_rows(table), c.rows) << c.name;
        EXPECT_EQ(table.end, c.end) << c.name;
        EXPECT_EQ(table.point, c.point) << c.name;
    }
}

// The safeguard's record: only the step to row 1 from -2 was halved, and the next step started
// from the midpoint back towards -2; every other step starts from its own row's point.
TEST(PeakseekSearch, HalvedStepsAndWhereTheNextStepStarts) {
    IterationTable table;
    peakseek::newton_search(-2.0, 8, table);
    ASSERT_EQ(table.row_count, 7);
    EXPECT_EQ(table.tolerance, 1e-8);
    for (int index = 0; index < table.row_count; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(table.halved[index], index == 1);
        const double midpoint =
            store_double((Extended(table.rows[1].x) + Extended(-2.0)) * Extended(0.5));
        EXPECT_EQ(table.next_start[index], index == 1 ? midpoint : table.rows[index].x);
    }
    char midpoint_text[32];
    std::snprintf(midpoint_text, sizeof midpoint_text, "%.11e", table.next_start[1]);
    EXPECT_STREQ(midpoint_text, "-2.12226486906e+00");
}

// The tangent each step used, kept for the page: at a row's own point its printed f' and f'';
// at the midpoint after the halved step the program's f' and f'' there, which no row shows. Its
// zero is the next row's x, up to the rounding of f'' that the step itself does without.
TEST(PeakseekSearch, EachStepKeepsTheTangentItUsed) {
    IterationTable table;
    peakseek::newton_search(-2.0, 8, table);
    ASSERT_EQ(table.row_count, 7);
    for (int index = 0; index < table.row_count; ++index) {
        SCOPED_TRACE(index);
        const double start = table.next_start[index];
        EXPECT_EQ(table.start_df[index], store_double(peakseek::eval_df(start)));
        EXPECT_EQ(table.start_d2f[index], store_double(peakseek::eval_d2f(start)));
        if (index != 1) {
            EXPECT_EQ(table.start_df[index], table.rows[index].df);
            EXPECT_EQ(table.start_d2f[index], table.rows[index].d2f);
        }
        if (index + 1 < table.row_count) {
            const double zero = start - table.start_df[index] / table.start_d2f[index];
            EXPECT_NEAR(table.rows[index + 1].x, zero, 1e-14);
        }
    }
    EXPECT_NE(table.start_df[1], table.rows[1].df);
}

// |f'| that stays equal counts as not dropping: the step is halved.
TEST(PeakseekSearch, EqualSlopeHalvesTheStep) {
    const TableRow previous{.x = 0, .df = -2.5, .f = 0, .d2f = 1};
    EXPECT_TRUE(peakseek::halves_step(previous, TableRow{.x = 1, .df = 2.5, .f = 0, .d2f = 1}));
    EXPECT_TRUE(peakseek::halves_step(previous, TableRow{.x = 1, .df = 3, .f = 0, .d2f = 1}));
    EXPECT_FALSE(peakseek::halves_step(previous, TableRow{.x = 1, .df = 2, .f = 0, .d2f = 1}));
}

// From 10^324 on the tolerance is 0, which the search meets only at an exact zero of f'; near
// the minimum f' settles on a tiny nonzero value, so all 29 steps run.
TEST(PeakseekSearch, ZeroToleranceRunsIntoTheStepLimit) {
    IterationTable table;
    peakseek::newton_search(0.0, 324, table);
    ASSERT_EQ(table.row_count, peakseek::max_table_rows);
    EXPECT_EQ(table.end, SearchEnd::step_limit_reached);
    EXPECT_EQ(peakseek::format_row(29, table.rows[29]).view(),
              " 29. -4.0206818223e-01\t-4.1340628837e-15\t 1.349e+00 \t+");
    EXPECT_EQ(table.point, -0.40206818222624691);
}

// sin and cos of an infinite phase are NaN; the sign of that NaN is the platform's.
TEST(PeakseekSearch, NanRowEndsTheSearch) {
    IterationTable table;
    peakseek::newton_search(1e308, 2, table);
    ASSERT_EQ(table.row_count, 1);
    EXPECT_EQ(table.end, SearchEnd::not_finite);
    EXPECT_TRUE(std::isnan(table.rows[0].df));
    EXPECT_EQ(table.point, 1e308);
}

}  // namespace
