// The correctly rounded functions against GNU MPFR, bit for bit: the first byte chooses sine,
// cosine, exponential or power of ten, the next eight are the double's bits (little-endian,
// missing bytes zero); for the powers of ten they give the exponent, modulo 5000.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "elementary.hpp"
#include "mpfr_reference.hpp"
#include "properties.hpp"

namespace fuzz {
namespace {

constexpr int function_count = 4;
constexpr int power_range = 5000;

bool same(ext::SoftExtended a, ext::SoftExtended b) {
    return a.kind() == b.kind() && a.is_negative() == b.is_negative() &&
           a.significand() == b.significand() && a.exponent() == b.exponent();
}

}  // namespace

void check_elementary(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return;
    }
    std::uint64_t bits = 0;
    const std::size_t argument_bytes = std::min(size - 1, sizeof bits);
    for (std::size_t i = 0; i < argument_bytes; ++i) {
        bits |= std::uint64_t{data[1 + i]} << (8 * i);
    }
    const double x = std::bit_cast<double>(bits);
    using mpfr_reference::Function;
    switch (data[0] % function_count) {
        case 0:
            require(!std::isfinite(x) ||
                        same(ext::rounded_sin(x), mpfr_reference::rounded(Function::sin, x)),
                    "sin differs from MPFR");
            break;
        case 1:
            require(!std::isfinite(x) ||
                        same(ext::rounded_cos(x), mpfr_reference::rounded(Function::cos, x)),
                    "cos differs from MPFR");
            break;
        case 2:
            require(!std::isfinite(x) ||
                        same(ext::rounded_exp(x), mpfr_reference::rounded(Function::exp, x)),
                    "exp differs from MPFR");
            break;
        default: {
            const auto p = static_cast<int>(bits % power_range);
            require(same(ext::rounded_power_of_ten(p), mpfr_reference::rounded_power_of_ten(p)),
                    "power of ten differs from MPFR");
        }
    }
}

}  // namespace fuzz
