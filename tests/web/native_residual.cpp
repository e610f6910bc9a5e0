// The Linux side of the page's residual map: inverts a matrix with the Linux build of gaussinv's
// arithmetic and forms its residual |A X - I| from that stored inverse, for the browser tests to
// compare with the largest element the page shows.
//
//   native_residual < "N a11 a12 ... aNN"
//
// The words are read as gaussinv reads them. Prints "largest VALUE ROW COLUMN", the value as the
// shortest decimal that reads back as the same double, row and column counted from 1.
#include <charconv>
#include <cstdio>
#include <iostream>
#include <string>

#include "inversion.hpp"
#include "matrix_store.hpp"
#include "native_matrix.hpp"
#include "residual.hpp"

namespace {

gaussinv::InputMatrix input;
gaussinv::AugmentedMatrix work;
gaussinv::ResidualMatrix result;

}  // namespace

int main() {
    int n = 0;
    if (!native::read_typed_matrix(std::cin, input, n)) {
        std::cerr << "native_residual: expected N and N * N numbers\n";
        return 1;
    }
    gaussinv::invert(input, n, work);
    const gaussinv::LargestResidual largest = gaussinv::residual(input, work, n, result);
    char value[64];
    const auto written = std::to_chars(value, value + sizeof value, largest.value);
    std::printf("largest %.*s %d %d\n", static_cast<int>(written.ptr - value), value,
                largest.row + 1, largest.column + 1);
    return 0;
}
