#include "inversion.hpp"

#include <cassert>
#include <cmath>
#include <utility>

#include "extended.hpp"
#include "page_data.hpp"

namespace gaussinv {
namespace {

using ext::Extended;

constexpr float zero = 0.0f;
constexpr float one = 1.0f;

// Stored in single precision: the quotient is formed in extended precision first.
float stored_quotient(float dividend, float divisor) {
    return ext::store_float(Extended{dividend} / Extended{divisor});
}

float stored_negated_quotient(float dividend, float divisor) {
    return ext::store_float(-(Extended{dividend} / Extended{divisor}));
}

// element + source * factor: the product of two floats is exact in the 64-bit significand,
// the sum is rounded to it, and only the stored result is rounded to single precision.
float stored_elimination(float source, float factor, float element) {
    return ext::store_float(Extended{source} * Extended{factor} + Extended{element});
}

void build_augmented(const InputMatrix& input, int n, AugmentedMatrix& work) {
    for (auto& row : work) {
        row.fill(zero);
    }
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            work[i][j] = input[i][j];
        }
        work[i][n + i] = one;
    }
}

// Exchanges rows a and b over the 2n columns of [A | I].
void swap_rows(AugmentedMatrix& work, int n, int a, int b) {
    for (int k = 0; k < 2 * n; ++k) {
        std::swap(work[a][k], work[b][k]);
    }
}

// A zero diagonal element is replaced by exchanging with the first row below that has a
// non-zero element in the column: that row, p itself when its element is non-zero, no_row when
// there is none and the column is skipped.
int pivot_row(const AugmentedMatrix& work, int n, int p) {
    if (work[p][p] != zero) {
        return p;
    }
    for (int r = p + 1; r < n; ++r) {
        if (work[r][p] != zero) {
            return r;
        }
    }
    return no_row;
}

// The console programs pass no record: a pointer tested once per row operation, never per element.
void note(EliminationSteps* steps, RowOperation operation, int pivot, int row, int other_row,
          float number, const AugmentedMatrix& work) {
    if (steps != nullptr) {
        steps->add(operation, pivot, row, other_row, number, work);
    }
}

// The whole row, left of the pivot too; the pivot itself becomes exactly 1.
float divide_pivot_row(AugmentedMatrix& work, int n, int p) {
    const float pivot = work[p][p];
    for (int k = 0; k < 2 * n; ++k) {
        work[p][k] = stored_quotient(work[p][k], pivot);
    }
    return pivot;
}

// Row r loses its element in column p; the pivot row p has 1 there, so the factor is exactly
// minus that element and the column ends with an exact zero.
void eliminate(AugmentedMatrix& work, int n, int p, int r, EliminationSteps* steps) {
    const float factor = stored_negated_quotient(work[r][p], work[p][p]);
    for (int k = p; k < 2 * n; ++k) {
        work[r][k] = stored_elimination(work[p][k], factor, work[r][k]);
    }
    note(steps, RowOperation::eliminate, p, r, no_row, factor, work);
}

// False when the column has no pivot and is skipped.
bool place_pivot(AugmentedMatrix& work, int n, int p, EliminationSteps* steps) {
    const int found = pivot_row(work, n, p);
    if (found == no_row) {
        note(steps, RowOperation::no_pivot, p, p, no_row, zero, work);
        return false;
    }
    if (found != p) {
        swap_rows(work, n, p, found);
        note(steps, RowOperation::swap, p, p, found, zero, work);
    }
    return true;
}

void forward_phase(AugmentedMatrix& work, int n, EliminationSteps* steps) {
    for (int p = 0; p < n; ++p) {
        if (!place_pivot(work, n, p, steps)) {
            continue;
        }
        const float pivot = divide_pivot_row(work, n, p);
        note(steps, RowOperation::divide, p, p, no_row, pivot, work);
        for (int r = p + 1; r < n; ++r) {
            eliminate(work, n, p, r, steps);
        }
    }
}

// A skipped column left a zero on the diagonal; the rows above keep their elements there.
void backward_phase(AugmentedMatrix& work, int n, EliminationSteps* steps) {
    for (int q = n - 1; q >= 0; --q) {
        if (work[q][q] == zero) {
            continue;
        }
        for (int r = q - 1; r >= 0; --r) {
            eliminate(work, n, q, r, steps);
        }
    }
}

}  // namespace

void invert(const InputMatrix& input, int n, AugmentedMatrix& work, EliminationSteps* steps) {
    // A larger n would read past the input rows; the dialogue never passes one.
    assert(n <= max_dimension);
    build_augmented(input, n, work);
    if (steps != nullptr) {
        steps->start(work, n);
    }
    forward_phase(work, n, steps);
    backward_phase(work, n, steps);
}

bool has_zero_left_row(const AugmentedMatrix& work, int n) {
    for (int i = 0; i < n; ++i) {
        int non_zero = 0;
        for (int j = 0; j < n; ++j) {
            non_zero += work[i][j] != zero ? 1 : 0;
        }
        if (non_zero == 0) {
            return true;
        }
    }
    return false;
}

bool has_non_finite_element(const AugmentedMatrix& work, int n) {
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < 2 * n; ++k) {
            if (!std::isfinite(work[i][k])) {
                return true;
            }
        }
    }
    return false;
}

// The steps are recorded only for a page that shows them; a console program does none of it.
void invert_matrix() {
    if (!console::page_takes_values()) {
        invert(input_matrix, row_count, augmented_matrix);
        return;
    }
    EliminationSteps steps;
    invert(input_matrix, row_count, augmented_matrix, &steps);
    hand_steps_to_page(steps);
}

}  // namespace gaussinv
