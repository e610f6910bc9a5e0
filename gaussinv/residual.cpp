/*
 * Checks a computed inverse by multiplying the input by it in double and measuring how far each
 * element lies from the identity, then sends the figures to the page as one flat array. The
 * outcome is settled first, and the product is formed only when there is an inverse to check.
 * Otherwise the page gets just two values.
 */
#include "residual.hpp"

#include <cmath>
#include <cstddef>
#include <span>

#include "inversion.hpp"
#include "page_data.hpp"

namespace gaussinv {
namespace {

constexpr std::size_t residual_header_values = 5;
constexpr std::size_t residual_values =
    residual_header_values + static_cast<std::size_t>(max_dimension) * max_dimension;

enum class Outcome { inverse = 0, no_inverse = 1, beyond_single_precision = 2 };

// The zero row is tested first, so a matrix that also holds non-finite elements still counts as
// having no inverse.
Outcome outcome_of(const AugmentedMatrix& work, int n) {
    if (has_zero_left_row(work, n)) {
        return Outcome::no_inverse;
    }
    if (has_non_finite_element(work, n)) {
        return Outcome::beyond_single_precision;
    }
    return Outcome::inverse;
}

}  // namespace

LargestResidual residual(const InputMatrix& input, const AugmentedMatrix& work, int n,
                         ResidualMatrix& result) {
    LargestResidual largest{.value = 0, .row = 0, .column = 0};
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            double product = 0;
            for (int k = 0; k < n; ++k) {
                product += static_cast<double>(input[i][k]) * static_cast<double>(work[k][n + j]);
            }
            const double identity = i == j ? 1.0 : 0.0;
            result[i][j] = std::fabs(product - identity);
            // When every element is exactly 0 this never holds, and the initial 0 at row 0, column
            // 0 is returned.
            if (result[i][j] > largest.value) {
                largest = {.value = result[i][j], .row = i, .column = j};
            }
        }
    }
    return largest;
}

void hand_residual_to_page(const InputMatrix& input, const AugmentedMatrix& work, int n) {
    double values[residual_values];
    std::size_t used = 0;
    const Outcome outcome = outcome_of(work, n);
    values[used++] = n;
    values[used++] = static_cast<double>(outcome);
    if (outcome == Outcome::inverse) {
        ResidualMatrix result;
        const LargestResidual largest = residual(input, work, n, result);
        values[used++] = largest.value;
        values[used++] = largest.row;
        values[used++] = largest.column;
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                values[used++] = result[i][j];
            }
        }
    }
    // Only the filled part is passed: 5 + 4 = 9 values for an inverse with n = 2.
    console::hand_to_page("gaussinv", std::span<const double>(values, used));
}

}  // namespace gaussinv
