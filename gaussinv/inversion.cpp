#include "inversion.hpp"

#include <cassert>
#include <cmath>
#include <utility>

#include "extended.hpp"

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
// non-zero element in the column; false when there is none and the column is skipped.
bool find_pivot(AugmentedMatrix& work, int n, int p) {
    if (work[p][p] != zero) {
        return true;
    }
    for (int r = p + 1; r < n; ++r) {
        if (work[r][p] != zero) {
            swap_rows(work, n, p, r);
            return true;
        }
    }
    return false;
}

// The whole row, left of the pivot too; the pivot itself becomes exactly 1.
void divide_pivot_row(AugmentedMatrix& work, int n, int p) {
    const float pivot = work[p][p];
    for (int k = 0; k < 2 * n; ++k) {
        work[p][k] = stored_quotient(work[p][k], pivot);
    }
}

// Row r loses its element in column p; the pivot row p has 1 there, so the factor is exactly
// minus that element and the column ends with an exact zero.
void eliminate(AugmentedMatrix& work, int n, int p, int r) {
    const float factor = stored_negated_quotient(work[r][p], work[p][p]);
    for (int k = p; k < 2 * n; ++k) {
        work[r][k] = stored_elimination(work[p][k], factor, work[r][k]);
    }
}

void forward_phase(AugmentedMatrix& work, int n) {
    for (int p = 0; p < n; ++p) {
        if (!find_pivot(work, n, p)) {
            continue;
        }
        divide_pivot_row(work, n, p);
        for (int r = p + 1; r < n; ++r) {
            eliminate(work, n, p, r);
        }
    }
}

// A skipped column left a zero on the diagonal; the rows above keep their elements there.
void backward_phase(AugmentedMatrix& work, int n) {
    for (int q = n - 1; q >= 0; --q) {
        if (work[q][q] == zero) {
            continue;
        }
        for (int r = q - 1; r >= 0; --r) {
            eliminate(work, n, q, r);
        }
    }
}

}  // namespace

void invert(const InputMatrix& input, int n, AugmentedMatrix& work) {
    // A larger n would read past the input rows; the dialogue never passes one.
    assert(n <= max_dimension);
    build_augmented(input, n, work);
    forward_phase(work, n);
    backward_phase(work, n);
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

void invert_matrix() {
    invert(input_matrix, row_count, augmented_matrix);
}

}  // namespace gaussinv
