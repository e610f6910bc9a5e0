// The typed matrix and its inverse as stored, for the page's table exports
// (console/page_data.hpp).
#pragma once

#include "matrix_store.hpp"

namespace gaussinv {

// Hands the matrices under the name "gaussinv-matrices": n, then 1 when the right half is shown
// as the inverse at the end of the run (0 when the report of a matrix without an inverse
// replaced it), then the n x n elements of the input row by row, then, when shown, those of the
// right half. Each single-precision element is widened exactly to double. Called after the
// input table was printed, so a typed -0 is already the +0 the table shows.
void hand_matrices_to_page(const InputMatrix& input, const AugmentedMatrix& work, int n);

}  // namespace gaussinv
