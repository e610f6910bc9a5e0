// Gauss-Jordan inversion of the typed matrix on [A | I] in single-precision storage, and the
// two checks made on its result.
#pragma once

#include "elimination_steps.hpp"
#include "matrix_store.hpp"

namespace gaussinv {

// Builds [A | I] for the n x n matrix A of input and reduces it in place: a row is exchanged
// only when its diagonal element is exactly zero, with the first row below whose element in
// that column is non-zero; a column without such a row is skipped. Every operation is carried
// out in extended precision and rounded to single precision where it is stored. Without a
// skipped column the left half ends as the identity and the right half holds the inverse.
// With steps, each row operation is recorded there as it is done.
void invert(const InputMatrix& input, int n, AugmentedMatrix& work,
            EliminationSteps* steps = nullptr);

// True when some row of the left half ended all zero (negative zero counts as zero): the
// elimination had to skip a column, so the matrix has no inverse.
bool has_zero_left_row(const AugmentedMatrix& work, int n);

// True when the reduction left an infinity or a NaN anywhere in [A | I]: the result went
// beyond single precision and the right half is not the inverse.
bool has_non_finite_element(const AugmentedMatrix& work, int n);

// invert() on the program-wide stores; its steps go to the page when there is one.
void invert_matrix();

}  // namespace gaussinv
