// Arithmetic "as if carried out with a 64-bit significand and rounding to nearest, then
// stored": the laboratory's printed digits depend on intermediates carried in the 80-bit
// extended format and on the exact points where they are rounded to double or float.
//
// Programs form intermediates as `Extended` and round them only through store_double and
// store_float, so every rounding point is visible in their code. Where long double is the
// 80-bit format, Extended is long double itself.
#pragma once

#include <cfloat>

#if !defined(NUMLAB_SOFT_EXTENDED) && LDBL_MANT_DIG == 64
#define NUMLAB_NATIVE_EXTENDED 1
#endif

#if defined(NUMLAB_NATIVE_EXTENDED)
#include <cmath>

namespace ext {

using Extended = long double;

inline double store_double(Extended value) {
    return static_cast<double>(value);
}
inline float store_float(Extended value) {
    return static_cast<float>(value);
}

inline Extended sin(double x) {
    return sinl(static_cast<long double>(x));
}
inline Extended cos(double x) {
    return cosl(static_cast<long double>(x));
}
inline Extended exp(double x) {
    return expl(static_cast<long double>(x));
}

// 10^exponent for exponent >= 0; exact up to 10^27, whose odd part 5^27 fits 64 bits.
inline Extended power_of_ten(int exponent) {
    return powl(10.0L, static_cast<long double>(exponent));
}

}  // namespace ext
#else
#include "extended_soft.hpp"
#endif
