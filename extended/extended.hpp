// Arithmetic "as if carried out with a 64-bit significand and rounding to nearest, then
// stored": the laboratory's printed digits depend on intermediates carried in the 80-bit
// extended format and on the exact points where they are rounded to double or float.
//
// Programs form intermediates as `Extended` and round them only through store_double and
// store_float, so every rounding point is visible in their code. Where long double is the
// 80-bit format, Extended is long double itself. The sine, cosine, exponential and powers of
// ten are the correctly rounded ones of elementary.hpp on every machine.
#pragma once

#include <cfloat>

#include "elementary.hpp"

#if !defined(NUMLAB_SOFT_EXTENDED) && LDBL_MANT_DIG == 64
#define NUMLAB_NATIVE_EXTENDED 1
#endif

#if defined(NUMLAB_NATIVE_EXTENDED)
#include <cstdint>
#include <cstring>

namespace ext {

using Extended = long double;

inline double store_double(Extended value) {
    return static_cast<double>(value);
}
inline float store_float(Extended value) {
    return static_cast<float>(value);
}

// The same 80 bits as a long double. In memory the x87 format is the 64-bit significand
// (integer bit included), then the sign and 15 exponent bits; a value below the normal range
// has exponent field 0 and its significand shifted right, which the rounding left exact.
inline long double to_long_double(SoftExtended value) {
    constexpr int bias = 16383;
    constexpr int min_exponent = 1 - bias;
    constexpr unsigned non_finite_field = 0x7fff;
    constexpr unsigned sign_bit = 0x8000;
    std::uint64_t significand = value.significand();
    unsigned field = 0;
    switch (value.kind()) {
        case SoftExtended::Kind::zero:
            break;
        case SoftExtended::Kind::infinity:
        case SoftExtended::Kind::nan:
            field = non_finite_field;
            break;
        case SoftExtended::Kind::finite:
            if (value.exponent() >= min_exponent) {
                field = static_cast<unsigned>(value.exponent() + bias);
            } else {
                significand >>= min_exponent - value.exponent();
            }
            break;
    }
    const auto sign_and_exponent =
        static_cast<std::uint16_t>(field | (value.is_negative() ? sign_bit : 0));
    long double result = 0;
    std::memcpy(&result, &significand, sizeof significand);
    std::memcpy(reinterpret_cast<char*>(&result) + sizeof significand, &sign_and_exponent,
                sizeof sign_and_exponent);
    return result;
}

inline Extended sin(double x) {
    return to_long_double(rounded_sin(x));
}
inline Extended cos(double x) {
    return to_long_double(rounded_cos(x));
}
inline Extended exp(double x) {
    return to_long_double(rounded_exp(x));
}
// 10^exponent, exponent >= 0, exact value rounded once.
inline Extended power_of_ten(int exponent) {
    return to_long_double(rounded_power_of_ten(exponent));
}

}  // namespace ext
#else
#include "extended_soft.hpp"
#endif
