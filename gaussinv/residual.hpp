// How far the single-precision inverse is from exact: the residual |A X - I| of the typed matrix A
// and the inverse X the table shows, for the page's heat map (console/page_data.hpp).
#pragma once

#include <array>

#include "matrix_store.hpp"

namespace gaussinv {

using ResidualMatrix = std::array<std::array<double, max_dimension>, max_dimension>;

struct LargestResidual {
    double value;
    int row;     // counted from 0
    int column;  // counted from 0
};

// |A X - I| element by element for the n x n matrix A of input and the inverse X in the right
// half of work, both as stored in single precision. The product of two floats is exact in
// double; the sum over k, in the order of k, and the difference are rounded to double. Returns
// the largest element, the first in row order among equals.
LargestResidual residual(const InputMatrix& input, const AugmentedMatrix& work, int n,
                         ResidualMatrix& result);

// Hands the residual under the name "gaussinv": n, the outcome (0 an inverse, 1 no inverse,
// 2 a result beyond single precision), then for an inverse the largest element, its row and
// column (from 0) and the n x n elements row by row.
void hand_residual_to_page(const InputMatrix& input, const AugmentedMatrix& work, int n);

}  // namespace gaussinv
