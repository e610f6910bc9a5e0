// The matrix as gaussinv takes it, for the native tools: N, then N * N element words read by the
// program's own word rule, each element as the input table leaves it (a typed -0 is +0 by the
// time the inversion reads it).
#pragma once

#include <iostream>
#include <string>

#include "matrix_store.hpp"
#include "matrix_table.hpp"
#include "number_word.hpp"

namespace native {

inline bool read_typed_matrix(std::istream& in, gaussinv::InputMatrix& input, int& n) {
    if (!(in >> n) || n < 1 || n > gaussinv::max_dimension) {
        return false;
    }
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            std::string word;
            if (!(in >> word) || !gaussinv::parse_element_word(word, input[i][j])) {
                return false;
            }
            gaussinv::apply_zero_treatment(input[i][j]);
        }
    }
    return true;
}

}  // namespace native
