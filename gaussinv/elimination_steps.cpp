/*
 * Records a matrix inversion as a flat log that can be replayed step by step. Each step record
 * holds the index where its row snapshots begin in one shared float array, and the snapshot length
 * follows from the operation and N instead of being stored. start() must run before add(), since
 * it sets N and drops any earlier recording; hand_steps_to_page() then flattens the log into one
 * list of doubles.
 */
#include "elimination_steps.hpp"

#include <cstddef>

#include "page_data.hpp"

namespace gaussinv {
namespace {

// Must match the number of values written ahead of each step's rows below, as the reserve there
// counts on it.
constexpr std::size_t step_header_values = 5;

}  // namespace

// Reserved up front for the most a column can take: a swap of two rows, a division (or the
// skip instead) and the elimination of every other row, once below and once above the
// diagonal. A 35 x 35 matrix keeps at most 1,330 rows of 70 floats, about 372 kB.
void EliminationSteps::start(const AugmentedMatrix& work, int n) {
    n_ = n;
    steps_.clear();
    values_.clear();
    const auto columns = static_cast<std::size_t>(n);
    const std::size_t eliminations = columns * (columns - 1);
    steps_.reserve(1 + 2 * columns + eliminations);
    values_.reserve((columns + 3 * columns + eliminations) * 2 * columns);
    steps_.push_back({RowOperation::start, no_row, no_row, no_row, 0.0f, 0});
    for (int row = 0; row < n; ++row) {
        keep_row(work, row);
    }
}

void EliminationSteps::add(RowOperation operation, int pivot, int row, int other_row, float number,
                           const AugmentedMatrix& work) {
    // The size is read before the rows are appended, so it indexes the step's first value. With N
    // = 3, start fills 0 to 17, a following swap begins at 18 and the step after it at 30.
    steps_.push_back({operation, pivot, row, other_row, number, values_.size()});
    keep_row(work, row);
    if (operation == RowOperation::swap) {
        keep_row(work, other_row);
    }
}

void EliminationSteps::keep_row(const AugmentedMatrix& work, int row) {
    const auto width = 2 * static_cast<std::ptrdiff_t>(n_);
    values_.insert(values_.end(), work[row].begin(), work[row].begin() + width);
}

int EliminationSteps::rows_kept(const StepRecord& step, int n) {
    switch (step.operation) {
        case RowOperation::start:
            return n;
        case RowOperation::swap:
            return 2;
        default:
            return 1;
    }
}

std::span<const float> EliminationSteps::values_of(const StepRecord& step) const {
    // The span points into values_, so a later start(), or an add() that reallocates, invalidates
    // it.
    const std::size_t count = static_cast<std::size_t>(rows_kept(step, n_)) * 2 * n_;
    return std::span<const float>(values_).subspan(step.first_value, count);
}

void hand_steps_to_page(const EliminationSteps& steps) {
    std::vector<double> values;
    values.reserve(2 + steps.steps().size() * step_header_values + steps.value_count());
    values.push_back(steps.dimension());
    values.push_back(static_cast<double>(steps.steps().size()));
    for (const StepRecord& step : steps.steps()) {
        // first_value is not sent: a reader finds each step's length from its operation code and
        // N.
        values.insert(values.end(), {static_cast<double>(step.operation),
                                     static_cast<double>(step.pivot), static_cast<double>(step.row),
                                     static_cast<double>(step.other_row), step.number});
        const std::span<const float> kept = steps.values_of(step);
        values.insert(values.end(), kept.begin(), kept.end());
    }
    console::hand_to_page("gaussinv-steps", values);
}

}  // namespace gaussinv
