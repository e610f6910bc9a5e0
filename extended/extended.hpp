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

// The long double whose 80 bits are the x87 format's: the 64-bit significand (integer bit
// included), then the sign and 15 exponent bits. The image is written whole, as the 16 bytes a
// long double occupies: assembled in parts in a long double's own storage, the x87 load would
// wait for the narrower stores it overlaps.
inline long double from_x87_image(std::uint64_t significand, unsigned sign_and_exponent) {
    struct Image {
        std::uint64_t significand;
        std::uint64_t sign_and_exponent;
    };
    static_assert(sizeof(Image) == sizeof(long double));
    const Image image{significand, sign_and_exponent};
    long double result;
    std::memcpy(&result, &image, sizeof result);
    return result;
}

inline constexpr int x87_bias = 16383;
inline constexpr unsigned x87_sign_bit = 0x8000;

// The same value as a long double. A value below the normal range has exponent field 0 and its
// significand shifted right, which the rounding left exact.
inline long double to_long_double(SoftExtended value) {
    constexpr int min_exponent = 1 - x87_bias;
    constexpr unsigned non_finite_field = 0x7fff;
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
                field = static_cast<unsigned>(value.exponent() + x87_bias);
            } else {
                significand >>= min_exponent - value.exponent();
            }
            break;
    }
    return from_x87_image(significand, field | (value.is_negative() ? x87_sign_bit : 0));
}

// 10^exponent, exponent >= 0, exact value rounded once.
inline Extended power_of_ten(int exponent) {
    return to_long_double(rounded_power_of_ten(exponent));
}

}  // namespace ext
#else
#include "extended_soft.hpp"
#endif

namespace ext {

// The correctly rounded sine, cosine and exponential as the programs call them
// (sine_cosine.cpp, exponential.cpp): rounded_sin, rounded_cos and rounded_exp as an Extended.
// Where that is long double, a result the first step decides is made into one directly.
Extended sin(double x);
Extended cos(double x);
Extended exp(double x);

}  // namespace ext
