#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <span>
#include <vector>

#include "elimination_steps.hpp"
#include "inversion.hpp"
#include "page_data.hpp"

// Every allocation of this test program is counted: the steps would be kept in vectors, so an
// inversion that records them cannot do it without allocating.
namespace {
long allocation_count = 0;
}  // namespace

void* operator new(std::size_t size) {
    ++allocation_count;
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t /*size*/) noexcept {
    std::free(block);
}

namespace {

using gaussinv::AugmentedMatrix;
using gaussinv::EliminationSteps;
using gaussinv::InputMatrix;
using gaussinv::no_row;
using gaussinv::RowOperation;
using gaussinv::StepRecord;

struct Matrix {
    const char* name;
    int n;
    std::vector<float> elements;  // row by row
};

InputMatrix input_of(const Matrix& m) {
    InputMatrix input{};
    for (int i = 0; i < m.n; ++i) {
        for (int j = 0; j < m.n; ++j) {
            input[i][j] = m.elements[i * m.n + j];
        }
    }
    return input;
}

// The benchmark's 35 x 35 matrix (tools/gaussinv_bench.sh): the largest the dialogue takes.
Matrix largest_matrix() {
    constexpr int n = gaussinv::max_dimension;
    Matrix m{"35 x 35, diagonally dominant", n, {}};
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            m.elements.push_back(i == j ? 100.0f + static_cast<float>(i)
                                        : static_cast<float>((i * 7 + j * 3) % 19 - 9) / 4);
        }
    }
    return m;
}

// Row 2 starts with two zeros, so the second column needs a swap deep inside a large
// elimination, and the last row is all zero, so the last column is skipped.
Matrix largest_with_swap_and_no_pivot() {
    Matrix m = largest_matrix();
    m.name = "35 x 35 with a swap and a skipped column";
    const int n = m.n;
    m.elements[1 * n + 0] = 0;
    m.elements[1 * n + 1] = 0;
    for (int j = 0; j < n; ++j) {
        m.elements[(n - 1) * n + j] = 0;
    }
    return m;
}

std::vector<Matrix> replay_cases() {
    return {
        {"1 x 1", 1, {8}},
        {"1 x 1 zero", 1, {0}},
        {"the manual's example", 2, {4, 7, 2, 6}},
        {"zero pivot met during the elimination", 3, {1, 1, 0, 1, 1, 1, 0, 1, 1}},
        {"zero column is skipped", 2, {0, 2, 0, 3}},
        {"dependent rows", 3, {1, 2, 3, 2, 4, 6, 1, 0, 1}},
        {"beyond single precision", 2, {1e-13f, 1e14f, 1e14f, 1e14f}},
        largest_matrix(),
        largest_with_swap_and_no_pivot(),
    };
}

// What the page does: [A | I] from step 0, then each step's rows copied over.
void replay(const EliminationSteps& steps, AugmentedMatrix& work) {
    const int n = steps.dimension();
    const auto width = 2 * static_cast<std::size_t>(n);
    for (const StepRecord& step : steps.steps()) {
        const std::span<const float> kept = steps.values_of(step);
        std::vector<int> rows;
        if (step.operation == RowOperation::start) {
            for (int row = 0; row < n; ++row) {
                rows.push_back(row);
            }
        } else {
            rows.push_back(step.row);
        }
        if (step.operation == RowOperation::swap) {
            rows.push_back(step.other_row);
        }
        ASSERT_EQ(kept.size(), rows.size() * width);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::size_t k = 0; k < width; ++k) {
                work[rows[r]][k] = kept[r * width + k];
            }
        }
    }
}

void expect_same_bits(const AugmentedMatrix& actual, const AugmentedMatrix& expected, int n) {
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < 2 * n; ++k) {
            EXPECT_EQ(std::bit_cast<std::uint32_t>(actual[i][k]),
                      std::bit_cast<std::uint32_t>(expected[i][k]))
                << "element (" << i << ", " << k << ")";
        }
    }
}

TEST(GaussinvSteps, ReplayEndsWithTheStoredResultBitForBit) {
    static AugmentedMatrix work;
    for (const Matrix& m : replay_cases()) {
        SCOPED_TRACE(m.name);
        EliminationSteps steps;
        gaussinv::invert(input_of(m), m.n, work, &steps);
        AugmentedMatrix replayed{};
        replay(steps, replayed);
        expect_same_bits(replayed, work, m.n);
    }
}

TEST(GaussinvSteps, TheLargeCaseSwapsAndSkips) {
    static AugmentedMatrix work;
    const Matrix m = largest_with_swap_and_no_pivot();
    EliminationSteps steps;
    gaussinv::invert(input_of(m), m.n, work, &steps);
    int swaps = 0;
    int skips = 0;
    for (const StepRecord& step : steps.steps()) {
        swaps += step.operation == RowOperation::swap ? 1 : 0;
        skips += step.operation == RowOperation::no_pivot ? 1 : 0;
    }
    EXPECT_EQ(swaps, 1);
    EXPECT_EQ(skips, 1);
    EXPECT_EQ(steps.steps().back().operation, RowOperation::eliminate);
}

// The record is a side road: the inversion stores the same bits with and without it.
TEST(GaussinvSteps, RecordingChangesNoStoredBit) {
    static AugmentedMatrix plain;
    static AugmentedMatrix recorded;
    for (const Matrix& m : replay_cases()) {
        SCOPED_TRACE(m.name);
        const InputMatrix input = input_of(m);
        gaussinv::invert(input, m.n, plain);
        EliminationSteps steps;
        gaussinv::invert(input, m.n, recorded, &steps);
        expect_same_bits(recorded, plain, m.n);
    }
}

struct ExpectedStep {
    RowOperation operation;
    int pivot;
    int row;
    int other_row;
    float number;
};

struct SequenceCase {
    Matrix matrix;
    std::vector<ExpectedStep> steps;
};

constexpr auto start = RowOperation::start;
constexpr auto swap = RowOperation::swap;
constexpr auto divide = RowOperation::divide;
constexpr auto eliminate = RowOperation::eliminate;
constexpr auto no_pivot = RowOperation::no_pivot;

// Worked by hand. The factor of an elimination is minus the element it clears (the pivot is
// 1 by then), so a row with a zero there is still "eliminated", by -0.
const SequenceCase sequence_cases[] = {
    {{"zero pivot met during the elimination", 3, {1, 1, 0, 1, 1, 1, 0, 1, 1}},
     {{start, no_row, no_row, no_row, 0},
      {divide, 0, 0, no_row, 1},
      {eliminate, 0, 1, no_row, -1},
      {eliminate, 0, 2, no_row, -0.0f},
      {swap, 1, 1, 2, 0},
      {divide, 1, 1, no_row, 1},
      {eliminate, 1, 2, no_row, -0.0f},
      {divide, 2, 2, no_row, 1},
      {eliminate, 2, 1, no_row, -1},
      {eliminate, 2, 0, no_row, -0.0f},
      {eliminate, 1, 0, no_row, -1}}},
    // The skipped column is not divided and, in the backward pass, eliminates nothing.
    {{"zero column is skipped", 2, {0, 2, 0, 3}},
     {{start, no_row, no_row, no_row, 0},
      {no_pivot, 0, 0, no_row, 0},
      {divide, 1, 1, no_row, 3},
      {eliminate, 1, 0, no_row, -2}}},
    {{"1 x 1", 1, {8}}, {{start, no_row, no_row, no_row, 0}, {divide, 0, 0, no_row, 8}}},
};

TEST(GaussinvSteps, OperationsInTheirOrder) {
    static AugmentedMatrix work;
    for (const SequenceCase& c : sequence_cases) {
        SCOPED_TRACE(c.matrix.name);
        EliminationSteps steps;
        gaussinv::invert(input_of(c.matrix), c.matrix.n, work, &steps);
        ASSERT_EQ(steps.steps().size(), c.steps.size());
        for (std::size_t s = 0; s < c.steps.size(); ++s) {
            SCOPED_TRACE(s);
            const StepRecord& actual = steps.steps()[s];
            const ExpectedStep& expected = c.steps[s];
            EXPECT_EQ(actual.operation, expected.operation);
            EXPECT_EQ(actual.pivot, expected.pivot);
            EXPECT_EQ(actual.row, expected.row);
            EXPECT_EQ(actual.other_row, expected.other_row);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(actual.number),
                      std::bit_cast<std::uint32_t>(expected.number));
        }
    }
}

// The rows a swap keeps are the two rows after the exchange, the pivot row first; a skipped
// column keeps its row as it stands.
TEST(GaussinvSteps, RowsKeptByASwapAndASkip) {
    static AugmentedMatrix work;
    EliminationSteps swapped;
    gaussinv::invert(input_of(sequence_cases[0].matrix), 3, work, &swapped);
    const std::vector<float> after_swap{0, 1, 1, 0, 0, 1, 0, 0, 1, -1, 1, 0};
    const std::span<const float> kept = swapped.values_of(swapped.steps()[4]);
    EXPECT_EQ(std::vector<float>(kept.begin(), kept.end()), after_swap);

    EliminationSteps skipped;
    gaussinv::invert(input_of(sequence_cases[1].matrix), 2, work, &skipped);
    const std::span<const float> row = skipped.values_of(skipped.steps()[1]);
    EXPECT_EQ(std::vector<float>(row.begin(), row.end()), (std::vector<float>{0, 2, 1, 0}));
}

// A console program has no page: the inversion it runs records nothing and hands nothing over.
// Its swap and skipped column would each be a step, had any been kept.
TEST(GaussinvSteps, TheConsoleProgramsRecordNothing) {
    EXPECT_FALSE(console::page_takes_values());
    const Matrix m = largest_with_swap_and_no_pivot();
    gaussinv::input_matrix = input_of(m);
    gaussinv::row_count = m.n;
    gaussinv::column_count = m.n;
    const long allocations_before = allocation_count;
    gaussinv::invert_matrix();
    EXPECT_EQ(allocation_count - allocations_before, 0) << "the program's inversion allocated";

    static AugmentedMatrix without_steps;
    gaussinv::invert(gaussinv::input_matrix, m.n, without_steps);
    EXPECT_EQ(gaussinv::augmented_matrix, without_steps);
}

}  // namespace
