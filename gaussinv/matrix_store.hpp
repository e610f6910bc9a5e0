// The program-wide stores of gaussinv: the typed matrix and the work store of the inversion.
// They are fixed in size and live for the whole run; nothing is allocated.
#pragma once

#include <array>

namespace gaussinv {

// The largest dimension the dialogue accepts: its augmented matrix, 2 * 35 = 70 columns wide,
// fits the work store.
inline constexpr int max_dimension = 35;

inline constexpr int input_rows = max_dimension;
// One column more than any matrix uses; it stays zero.
inline constexpr int input_columns = max_dimension + 1;
inline constexpr int augmented_rows = 100;
inline constexpr int augmented_columns = 100;

static_assert(2 * max_dimension <= augmented_columns, "[A | I] must fit the work store");

using InputMatrix = std::array<std::array<float, input_columns>, input_rows>;
using AugmentedMatrix = std::array<std::array<float, augmented_columns>, augmented_rows>;

// The dimension N as typed; 0 or negative when there is no matrix.
extern int row_count;
// Set to row_count when the dimension dialogue ends: row loops run to row_count, column
// loops to column_count.
extern int column_count;
// Element (i, j) of the typed matrix, counted from 0; only rows and columns below N are used.
extern InputMatrix input_matrix;
// [A | I] during the inversion: columns 0 to N-1 form the left half, N to 2N-1 the right.
extern AugmentedMatrix augmented_matrix;

void clear_input_matrix();

}  // namespace gaussinv
