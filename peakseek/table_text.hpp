// The text of one row of the iteration table, apart from the arithmetic that fills the row.
#pragma once

#include <cstddef>

#include "fixed_text.hpp"
#include "newton_search.hpp"

namespace peakseek {

// Room for the longest row: three exponent-notation fields, the row number and the separators.
inline constexpr std::size_t row_text_capacity = 128;

using RowText = console::FixedText<row_text_capacity>;

// The row as printed, without its line end: " %d. % .10e\t% .10e\t% .3e " for the number, x,
// f'(x) and f(x), then a tab and "+" when f''(x) > 0, "-" otherwise. A non-finite value shows
// as +INF, -INF, +NAN or -NAN in its column, the f''(x) column included.
RowText format_row(int number, const TableRow& row);

}  // namespace peakseek
