#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "inversion.hpp"
#include "residual.hpp"

namespace {

using gaussinv::AugmentedMatrix;
using gaussinv::InputMatrix;

// Stands for "any NaN" in an expected inverse: the sign of a NaN is the hardware's choice.
const float any_nan = std::numeric_limits<float>::quiet_NaN();

enum class Outcome { inverse, no_inverse, beyond_single };

struct InversionCase {
    const char* name;
    int n;
    std::vector<float> matrix;   // row by row
    std::vector<float> inverse;  // the right half, row by row, compared bit for bit
    Outcome outcome;
};

// The results with a fraction were worked out independently with exact rational arithmetic,
// rounding to 64 significant bits and then to single precision at the stated points.
const InversionCase inversion_cases[] = {
    {"one element", 1, {8}, {0.125f}, Outcome::inverse},
    {"zero element", 1, {0}, {1}, Outcome::no_inverse},
    {"two by two",
     2,
     {4, 7, 2, 6},
     {0x1.333334p-1f, -0x1.666666p-1f, -0x1.99999ap-3f, 0x1.99999ap-2f},
     Outcome::inverse},
    {"zero pivot exchanges rows", 2, {0, 1, 1, 0}, {0, 1, 1, 0}, Outcome::inverse},
    // The zero pivot appears only after the first column is eliminated; the exchange must carry
    // the right halves along, which by then are no longer unit rows.
    {"zero pivot met during the elimination",
     3,
     {1, 1, 0, 1, 1, 1, 0, 1, 1},
     {0, 1, -1, 1, -1, 1, -1, 1, 0},
     Outcome::inverse},
    {"zero column is skipped",
     2,
     {0, 2, 0, 3},
     {1, -0x1.555556p-1f, 0, 0x1.555556p-2f},
     Outcome::no_inverse},
    {"dependent rows", 2, {1, 2, 2, 4}, {1, 0, -2, 1}, Outcome::no_inverse},
    {"equal rows", 2, {1, 2, 1, 2}, {1, 0, -1, 1}, Outcome::no_inverse},
    // Dividing the zero of row 1 by -4 gives a negative zero that reaches the right half.
    {"negative zero", 2, {2, 0, 0, -4}, {0.5f, 0, -0.0f, -0.25f}, Outcome::inverse},
    {"ties in the inverse", 2, {3, 1, 1, 3}, {0.375f, -0.125f, -0.125f, 0.375f}, Outcome::inverse},
    // Rounding each product to single precision on its own would give 0 for the first cell.
    {"product kept exact",
     2,
     {8, -6, -4, 0},
     {-0x1p-28f, -0.25f, -0x1.555556p-3f, -0x1.555556p-2f},
     Outcome::inverse},
    {"product kept exact, every cell",
     2,
     {-3, 4, -9, 7},
     {0x1.dddddcp-2f, -0x1.11111p-2f, 0x1.333332p-1f, -0x1.999998p-3f},
     Outcome::inverse},
    // Singular in exact arithmetic, but rounding leaves a tiny non-zero last pivot.
    {"singular only in exact arithmetic",
     3,
     {2, 3, 5, 1, 7, 1, 1, 7, 1},
     {-0x1.555558p-2f, 0x1.f07c2p+25f, -0x1.f07c2p+25f, 0x1.745d18p-29f, -0x1.745d18p+22f,
      0x1.745d18p+22f, 0x1.555556p-2f, -0x1.555556p+24f, 0x1.555556p+24f},
     Outcome::inverse},
    {"integer inverse",
     3,
     {1, 2, 3, 0, 1, 4, 5, 6, 0},
     {-24, 18, 5, 20, -15, -4, -5, 4, 1},
     Outcome::inverse},
    // The tiny pivot is used as it is; its row times -1e14 reaches about -1e41, which
    // overflows to -infinity, and the division by that pivot leaves NaNs and signed zeros.
    {"beyond single precision",
     2,
     {1e-13f, 1e14f, 1e14f, 1e14f},
     {any_nan, any_nan, 0, -0.0f},
     Outcome::beyond_single},
};

InputMatrix input_of(const InversionCase& c) {
    InputMatrix input{};
    for (int i = 0; i < c.n; ++i) {
        for (int j = 0; j < c.n; ++j) {
            input[i][j] = c.matrix[i * c.n + j];
        }
    }
    return input;
}

bool same_float(float actual, float expected) {
    if (std::isnan(expected)) {
        return std::isnan(actual);
    }
    return std::bit_cast<std::uint32_t>(actual) == std::bit_cast<std::uint32_t>(expected);
}

bool left_half_is_identity(const AugmentedMatrix& work, int n) {
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            // Zeros of either sign: the signs of the left half are not part of the result.
            if (work[i][j] != (i == j ? 1.0f : 0.0f)) {
                return false;
            }
        }
    }
    return true;
}

TEST(GaussinvInvert, ExactSinglePrecisionResults) {
    static AugmentedMatrix work;
    for (const auto& c : inversion_cases) {
        SCOPED_TRACE(c.name);
        const InputMatrix input = input_of(c);
        gaussinv::invert(input, c.n, work);
        for (int i = 0; i < c.n; ++i) {
            for (int j = 0; j < c.n; ++j) {
                const float expected = c.inverse[i * c.n + j];
                EXPECT_TRUE(same_float(work[i][c.n + j], expected))
                    << "cell (" << i << ", " << j << ") is " << work[i][c.n + j] << ", expected "
                    << expected;
            }
        }
        EXPECT_EQ(gaussinv::has_zero_left_row(work, c.n), c.outcome == Outcome::no_inverse);
        EXPECT_EQ(gaussinv::has_non_finite_element(work, c.n), c.outcome == Outcome::beyond_single);
        if (c.outcome == Outcome::inverse) {
            EXPECT_TRUE(left_half_is_identity(work, c.n));
        }
    }
}

// Whatever the work store held, the set-up leaves zeros beyond the N rows and 2N columns of
// [A | I], and the typed matrix is read, never written.
TEST(GaussinvInvert, LeavesTheInputAloneAndClearsTheRestOfTheStore) {
    static AugmentedMatrix work;
    for (auto& row : work) {
        row.fill(7.0f);
    }
    InputMatrix input{};
    input[0] = {4, 7};
    input[1] = {2, 6};
    const InputMatrix before = input;
    constexpr int n = 2;
    constexpr std::size_t rows = n;
    constexpr std::size_t columns = 2 * rows;
    gaussinv::invert(input, n, work);
    EXPECT_EQ(input, before);
    for (std::size_t i = 0; i < work.size(); ++i) {
        for (std::size_t j = 0; j < work[i].size(); ++j) {
            if (i < rows && j < columns) {
                continue;
            }
            EXPECT_EQ(work[i][j], 0.0f) << "cell (" << i << ", " << j << ")";
        }
    }
    EXPECT_TRUE(left_half_is_identity(work, n));
}

// A dimension beyond the limit would read past the typed matrix's rows.
TEST(GaussinvInvertDeathTest, DimensionBeyondTheLimitIsStopped) {
#ifdef NDEBUG
    GTEST_SKIP() << "assertions are compiled out";
#else
    static AugmentedMatrix work;
    static const InputMatrix input{};
    EXPECT_DEATH(gaussinv::invert(input, gaussinv::max_dimension + 1, work), "max_dimension");
#endif
}

// ---- the residual |A X - I| ----

struct ResidualCase {
    const char* name;
    int n;
    std::vector<float> matrix;   // row by row
    std::vector<float> inverse;  // row by row, put straight into the right half
    std::vector<double> residual;
    int largest_row;
    int largest_column;
};

// The nearest floats to 1/3 and 1/5 are 0xAAAAAB * 2^-25 and 0xCCCCCD * 2^-26, so that
// 3 * 0x1.555556p-2 = 1 + 2^-25 and 5 * 0x1.99999ap-3 = 1 + 2^-26: exact in double, while a
// product rounded to single precision would be 1 and hide the error.
const ResidualCase residual_cases[] = {
    {"thirds and fifths",
     2,
     {3, 0, 0, 5},
     {0x1.555556p-2f, 0, 0, 0x1.99999ap-3f},
     {0x1p-25, 0, 0, 0x1p-26},
     0,
     0},
    {"the largest below the first row",
     2,
     {5, 0, 0, 3},
     {0x1.99999ap-3f, 0, 0, 0x1.555556p-2f},
     {0x1p-26, 0, 0, 0x1p-25},
     1,
     1},
    {"equal largest elements: the first in row order",
     2,
     {3, 0, 0, 3},
     {0x1.555556p-2f, 0, 0, 0x1.555556p-2f},
     {0x1p-25, 0, 0, 0x1p-25},
     0,
     0},
    // Row 0 of A X is 1 * 1 + 1 * (-1 + 2^-24) = 2^-24 in column 1, the terms of the sum in
    // that order; off the diagonal the identity takes nothing away.
    {"a sum over k", 2, {1, 1, 0, 1}, {1, -1 + 0x1p-24f, 0, 1}, {0, 0x1p-24, 0, 0}, 0, 1},
    {"exact inverse", 2, {0, 1, 1, 0}, {0, 1, 1, 0}, {0, 0, 0, 0}, 0, 0},
};

TEST(GaussinvResidual, HandMadeCases) {
    static AugmentedMatrix work;
    static gaussinv::ResidualMatrix result;
    for (const auto& c : residual_cases) {
        SCOPED_TRACE(c.name);
        InputMatrix input{};
        for (auto& row : work) {
            row.fill(0);
        }
        for (int i = 0; i < c.n; ++i) {
            for (int j = 0; j < c.n; ++j) {
                input[i][j] = c.matrix[i * c.n + j];
                // The left half as the elimination leaves it; the residual must not read it.
                work[i][j] = 9;
                work[i][c.n + j] = c.inverse[i * c.n + j];
            }
        }
        const gaussinv::LargestResidual largest = gaussinv::residual(input, work, c.n, result);
        for (int i = 0; i < c.n; ++i) {
            for (int j = 0; j < c.n; ++j) {
                EXPECT_EQ(result[i][j], c.residual[i * c.n + j])
                    << "cell (" << i << ", " << j << ")";
            }
        }
        EXPECT_EQ(largest.value, result[c.largest_row][c.largest_column]);
        EXPECT_EQ(largest.row, c.largest_row);
        EXPECT_EQ(largest.column, c.largest_column);
    }
}

}  // namespace
