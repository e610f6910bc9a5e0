#include "matrix_table.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstring>

#include "console.hpp"
#include "extended.hpp"
#include "library_fallbacks.hpp"

namespace gaussinv {
namespace {

constexpr char cell_bar = '|';

constexpr std::size_t longest_dash_line =
    static_cast<std::size_t>(max_dimension) * dash_segment_length;

constexpr std::array<char, longest_dash_line> dashes = [] {
    std::array<char, longest_dash_line> line{};
    line.fill('-');
    return line;
}();

// What a row line of the input table shows, so that a redraw formats a row again only when
// one of its elements has changed: the element dialogue redraws the whole table before every
// element, and a 35 x 35 run would otherwise format about 1.5 million cells.
struct ShownInputRow {
    std::array<float, max_dimension> elements;
    std::size_t count;
    bool valid;
    RowLine line;
};

std::array<ShownInputRow, max_dimension> shown_input_rows{};
RowLine inverse_row_line{};

// Bitwise, so that a negative zero differs from the positive zero that was shown.
bool shows_elements(const ShownInputRow& shown, std::span<const float> elements) {
    return shown.valid && shown.count == elements.size() &&
           std::memcmp(shown.elements.data(), elements.data(), elements.size_bytes()) == 0;
}

// The row was shown after its zero treatment, so an unchanged row holds no negative zero and
// needs neither the treatment nor new text.
const RowLine& input_row_line(int row) {
    const std::span<float> elements(input_matrix[row].data(),
                                    static_cast<std::size_t>(column_count));
    ShownInputRow& shown = shown_input_rows[row];
    if (!shows_elements(shown, elements)) {
        std::for_each(elements.begin(), elements.end(), apply_zero_treatment);
        format_row_line(elements, shown.line);
        std::copy(elements.begin(), elements.end(), shown.elements.begin());
        shown.count = elements.size();
        shown.valid = true;
    }
    return shown.line;
}

void write_row(int columns, const RowLine& line) {
    console::write_text(dash_line(columns));
    console::end_line();
    console::write_text(line.view());
    console::end_line();
}

void write_table_end(int columns) {
    console::write_text(dash_line(columns));
    console::end_line();
    console::end_line();
}

std::size_t fixed_digits(double value, char (&digits)[cell_capacity]) {
    const auto result = ext::fixed_to_chars(digits, digits + cell_capacity, value, cell_decimals);
    return static_cast<std::size_t>(result.ptr - digits);
}

}  // namespace

CellText format_cell(float value) {
    char digits[cell_capacity];
    std::size_t length = 0;
    if (std::isfinite(value)) {
        // Widening to double is exact; to_chars then rounds the exact binary value.
        const double exact = value;
        length = fixed_digits(exact, digits);
    } else {
        length = console::non_finite_text(value).copy(digits, cell_capacity);
    }
    constexpr std::string_view blanks = "          ";
    static_assert(blanks.size() == cell_width);
    CellText cell;
    cell.append(blanks.substr(0, length < cell_width ? cell_width - length : 0));
    cell.append(std::string_view(digits, length));
    return cell;
}

void format_row_line(std::span<const float> cells, RowLine& line) {
    assert(cells.size() <= static_cast<std::size_t>(max_dimension));
    const std::string_view bar(&cell_bar, 1);
    line.clear();
    line.append(bar);
    for (const float value : cells) {
        line.append(format_cell(value).view());
        line.append(bar);
    }
    assert(!line.cut());
}

std::string_view dash_line(int columns) {
    assert(columns >= 0 && columns <= max_dimension);
    return {dashes.data(), static_cast<std::size_t>(columns) * dash_segment_length};
}

void apply_zero_treatment(float& element) {
    if (element == 0.0f) {
        element = ext::store_float(ext::Extended{element} * ext::Extended{element});
    }
}

void show_input_table() {
    assert(row_count <= max_dimension && column_count <= max_dimension);
    for (int row = 0; row < row_count; ++row) {
        write_row(column_count, input_row_line(row));
    }
    write_table_end(column_count);
}

void show_inverse_table() {
    assert(row_count <= max_dimension && column_count <= max_dimension);
    for (int row = 0; row < row_count; ++row) {
        const std::span<const float> right_half(augmented_matrix[row].data() + column_count,
                                                static_cast<std::size_t>(column_count));
        format_row_line(right_half, inverse_row_line);
        write_row(column_count, inverse_row_line);
    }
    write_table_end(column_count);
}

}  // namespace gaussinv
