// The bordered tables: the typed matrix (with the zero treatment) and the right half of the
// reduced work store, in cells of fixed notation with two decimals.
#pragma once

#include <cstddef>
#include <limits>
#include <span>
#include <string_view>

#include "fixed_text.hpp"
#include "matrix_store.hpp"

namespace gaussinv {

inline constexpr int cell_width = 10;
inline constexpr int cell_decimals = 2;
// Every column owns a segment of dashes one longer than its cell, for the bar after it.
inline constexpr int dash_segment_length = cell_width + 1;
// The widest finite cell: a sign, the 39 integer digits of the largest float, the point and
// the decimals.
inline constexpr std::size_t cell_capacity =
    1 + (std::numeric_limits<float>::max_exponent10 + 1) + 1 + cell_decimals;
// A leading bar, then every cell with the bar after it.
inline constexpr std::size_t row_line_capacity = 1 + max_dimension * (cell_capacity + 1);

using CellText = console::FixedText<cell_capacity>;
using RowLine = console::FixedText<row_line_capacity>;

// The value widened exactly to double, rounded to two decimals (an exact tie to the even
// digit), right-aligned in cell_width characters; longer values are kept whole. A negative
// value that rounds to zero keeps its sign (-0.00); non-finite values print as +INF, -INF,
// +NAN or -NAN.
CellText format_cell(float value);

// "|" followed by every cell and a "|" after each; for at most max_dimension cells.
void format_row_line(std::span<const float> cells, RowLine& line);

// The dash line above, between and below the rows of an N-column table, N from 0 to
// max_dimension.
std::string_view dash_line(int columns);

// An element equal to zero is replaced by its square, so a typed -0 becomes +0 for good.
void apply_zero_treatment(float& element);

// Rows and columns 0 to N-1 of input_matrix, zero treatment applied.
void show_input_table();
// Columns N to 2N-1 of rows 0 to N-1 of augmented_matrix, as they are.
void show_inverse_table();

}  // namespace gaussinv
