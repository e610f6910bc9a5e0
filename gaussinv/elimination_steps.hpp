// The row operations of the inversion, in the order invert() carries them out, each with the
// rows it changed as they were stored afterwards: the page's step view replays them from
// [A | I] as first stored. Nothing is recorded unless a page asks for the steps.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "matrix_store.hpp"

namespace gaussinv {

// The codes the page reads; start is [A | I] as first stored, no_pivot the column that had no
// non-zero element on or below the diagonal and was skipped (the matrix is singular).
enum class RowOperation { start = 0, swap = 1, divide = 2, eliminate = 3, no_pivot = 4 };

inline constexpr int no_row = -1;

// Rows and columns counted from 0. A swap changes row and other_row, in that order; no_pivot
// changes nothing but keeps the pivot row as it stands; start keeps every row.
struct StepRecord {
    RowOperation operation;
    int pivot;      // the column being reduced; no_row for start
    int row;        // the row changed; no_row for start
    int other_row;  // the row a swap exchanged with; no_row otherwise
    float number;   // divide: the pivot divided by; eliminate: the factor; otherwise 0
    std::size_t first_value;
};

class EliminationSteps {
  public:
    void start(const AugmentedMatrix& work, int n);
    void add(RowOperation operation, int pivot, int row, int other_row, float number,
             const AugmentedMatrix& work);

    int dimension() const { return n_; }
    const std::vector<StepRecord>& steps() const { return steps_; }
    std::size_t value_count() const { return values_.size(); }
    // The rows a step keeps, one after another, 2N values each.
    std::span<const float> values_of(const StepRecord& step) const;
    static int rows_kept(const StepRecord& step, int n);

  private:
    void keep_row(const AugmentedMatrix& work, int row);

    int n_ = 0;
    std::vector<StepRecord> steps_;
    std::vector<float> values_;
};

// The steps as doubles for the page (console/page_data.hpp), under "gaussinv-steps": N and the
// number of steps, then per step its operation code, pivot, row, other row (-1 for none), number
// and the rows it keeps.
void hand_steps_to_page(const EliminationSteps& steps);

}  // namespace gaussinv
