#include "table_text.hpp"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "console.hpp"

namespace peakseek {
namespace {

constexpr int point_digits = 10;  // x and f'(x): one digit before the point, ten after
constexpr int value_digits = 3;   // f(x)

// "% .*e": a blank where a negative value has its minus sign, so the columns line up.
void append_exponent_field(RowText& row_text, double value, int digits) {
    if (!std::isfinite(value)) {
        row_text.append(console::non_finite_text(value));
        return;
    }
    char field[row_text_capacity];
    const int length = std::snprintf(field, sizeof field, "% .*e", digits, value);
    row_text.append(std::string_view(field, static_cast<std::size_t>(length)));
}

// "+" marks a minimum, "-" a maximum; an f'' of exactly zero shows "-".
std::string_view curvature_sign(double d2f) {
    if (!std::isfinite(d2f)) {
        return console::non_finite_text(d2f);
    }
    return d2f > 0 ? "+" : "-";
}

}  // namespace

RowText format_row(int number, const TableRow& row) {
    RowText row_text;
    char number_text[row_text_capacity];
    const int length = std::snprintf(number_text, sizeof number_text, " %d. ", number);
    row_text.append(std::string_view(number_text, static_cast<std::size_t>(length)));
    append_exponent_field(row_text, row.x, point_digits);
    row_text.append("\t");
    append_exponent_field(row_text, row.df, point_digits);
    row_text.append("\t");
    append_exponent_field(row_text, row.f, value_digits);
    row_text.append(" \t");
    row_text.append(curvature_sign(row.d2f));
    // The capacity holds the longest row; a cut row would be a fault here, not in the input.
    assert(!row_text.cut());
    return row_text;
}

}  // namespace peakseek
