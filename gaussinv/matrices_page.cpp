/*
 * Flattens the input matrix and, unless a left-half row ended all zero, its inverse into one run
 * of doubles for the page.
 */
#include "matrices_page.hpp"

#include <cstddef>
#include <span>

#include "inversion.hpp"
#include "page_data.hpp"

namespace gaussinv {
namespace {

constexpr std::size_t header_values = 2;
constexpr std::size_t matrix_values = static_cast<std::size_t>(max_dimension) * max_dimension;
// With n = 35 and the inverse shown: 2 + 2 * 1225 = 2452 values.
constexpr std::size_t page_values = header_values + 2 * matrix_values;

template <typename Rows>
void put_elements(const Rows& rows, int first_column, int n, double (&values)[page_values],
                  std::size_t& used) {
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            values[used++] = rows[i][first_column + j];
        }
    }
}

}  // namespace

void hand_matrices_to_page(const InputMatrix& input, const AugmentedMatrix& work, int n) {
    double values[page_values];
    std::size_t used = 0;
    const bool inverse_shown = !has_zero_left_row(work, n);
    values[used++] = n;
    values[used++] = inverse_shown ? 1 : 0;
    put_elements(input, 0, n, values, used);
    if (inverse_shown) {
        // Column n starts the right half.
        put_elements(work, n, n, values, used);
    }
    // The array is uninitialised past used, so the span stops there: 11 values for n = 3 without
    // an inverse.
    console::hand_to_page("gaussinv-matrices", std::span<const double>(values, used));
}

}  // namespace gaussinv
