/*
 * Flattens a finished iteration table into doubles for the page: four values about the whole
 * search, then eight for each row. The fourth value is the row count, which tells how many groups
 * follow. Only the part of the buffer that was written is passed on.
 */
#include "search_picture.hpp"

#include <cstddef>
#include <span>

#include "page_data.hpp"

namespace peakseek {
namespace {

constexpr std::size_t search_header_values = 4;
constexpr std::size_t row_values = 8;
// Room for the longest table: 4 + 30 * 8 = 244 values.
constexpr std::size_t search_values = search_header_values + max_table_rows * row_values;

// The codes do not follow the enumerators' own values: midpoint_outside_tolerance is 2 in the enum
// but sent as 3, while not_finite leaves the switch and is sent as 2.
double end_code(SearchEnd end) {
    switch (end) {
        case SearchEnd::converged:
            return 0;
        case SearchEnd::step_limit_reached:
            return 1;
        case SearchEnd::midpoint_outside_tolerance:
            return 3;
        case SearchEnd::not_finite:
            break;
    }
    return 2;
}

std::size_t search_picture_values(const IterationTable& table, double (&values)[search_values]) {
    std::size_t used = 0;
    values[used++] = table.tolerance;
    values[used++] = end_code(table.end);
    values[used++] = table.point;
    values[used++] = table.row_count;
    for (int index = 0; index < table.row_count; ++index) {
        const TableRow& row = table.rows[index];
        values[used++] = row.x;
        values[used++] = row.df;
        values[used++] = row.f;
        values[used++] = row.d2f;
        values[used++] = table.halved[index] ? 1 : 0;
        values[used++] = table.next_start[index];
        values[used++] = table.start_df[index];
        values[used++] = table.start_d2f[index];
    }
    return used;
}

}  // namespace

void hand_search_to_page(const IterationTable& table) {
    double values[search_values];
    const std::size_t used = search_picture_values(table, values);
    console::hand_to_page("peakseek", std::span<const double>(values, used));
}

}  // namespace peakseek
