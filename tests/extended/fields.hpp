// The fields of a software extended value, compared whole in the tests of the arithmetic.
#pragma once

#include <cstdint>
#include <ostream>

#include "soft_extended.hpp"

namespace extended_test {

// Every field of a value, so that -0 differs from +0 and NaNs compare by sign and payload.
struct Fields {
    ext::SoftExtended::Kind kind;
    bool negative;
    std::uint64_t significand;
    int exponent;
    bool operator==(const Fields&) const = default;
};

inline Fields fields(ext::SoftExtended value) {
    const bool finite = value.kind() == ext::SoftExtended::Kind::finite;
    return {value.kind(), value.is_negative(), value.significand(), finite ? value.exponent() : 0};
}

inline void PrintTo(const Fields& f, std::ostream* out) {
    constexpr const char* kind_names[] = {"zero", "finite", "infinity", "nan"};
    *out << (f.negative ? '-' : '+') << kind_names[static_cast<int>(f.kind)] << " 0x" << std::hex
         << f.significand << std::dec << " p" << f.exponent;
}

}  // namespace extended_test
