/*
 * Holds the matrices and dimensions shared program-wide, zero at start; clearing resets only the
 * input.
 */
#include "matrix_store.hpp"

namespace gaussinv {

int row_count = 0;
int column_count = 0;
InputMatrix input_matrix{};
AugmentedMatrix augmented_matrix{};

void clear_input_matrix() {
    for (auto& row : input_matrix) {
        row.fill(0.0f);
    }
}

}  // namespace gaussinv
