#include "matrix_table.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "console.hpp"
#include "extended.hpp"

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

void append(RowLine& line, std::string_view text) {
    std::memcpy(line.text + line.length, text.data(), text.size());
    line.length += text.size();
}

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

}  // namespace

CellText format_cell(float value) {
    char digits[cell_capacity];
    std::size_t length = 0;
    if (std::isfinite(value)) {
        // Widening to double is exact; to_chars then rounds the exact binary value.
        const double exact = value;
        const auto result = std::to_chars(digits, digits + cell_capacity, exact,
                                          std::chars_format::fixed, cell_decimals);
        length = static_cast<std::size_t>(result.ptr - digits);
    } else {
        const std::string_view text = console::non_finite_text(value);
        length = text.copy(digits, cell_capacity);
    }
    CellText cell{};
    const std::size_t padding = length < cell_width ? cell_width - length : 0;
    std::fill_n(cell.text, padding, ' ');
    std::memcpy(cell.text + padding, digits, length);
    cell.length = padding + length;
    return cell;
}

void format_row_line(std::span<const float> cells, RowLine& line) {
    // The line has room for the largest table's row and no more.
    cells = cells.first(std::min(cells.size(), static_cast<std::size_t>(max_dimension)));
    line.length = 0;
    append(line, std::string_view(&cell_bar, 1));
    for (const float value : cells) {
        append(line, format_cell(value).view());
        append(line, std::string_view(&cell_bar, 1));
    }
}

std::string_view dash_line(int columns) {
    const int shown_columns = std::clamp(columns, 0, max_dimension);
    return {dashes.data(), static_cast<std::size_t>(shown_columns) * dash_segment_length};
}

void apply_zero_treatment(float& element) {
    if (element == 0.0f) {
        element = ext::store_float(ext::Extended{element} * ext::Extended{element});
    }
}

void show_input_table() {
    for (int row = 0; row < row_count; ++row) {
        write_row(column_count, input_row_line(row));
    }
    write_table_end(column_count);
}

void show_inverse_table() {
    for (int row = 0; row < row_count; ++row) {
        const std::span<const float> right_half(augmented_matrix[row].data() + column_count,
                                                static_cast<std::size_t>(column_count));
        format_row_line(right_half, inverse_row_line);
        write_row(column_count, inverse_row_line);
    }
    write_table_end(column_count);
}

}  // namespace gaussinv
