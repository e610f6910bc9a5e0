// The software path of extended.hpp, for machines whose long double is not the 80-bit format
// (and for any build configured with FORCE_SOFT_EXTENDED): Extended is the software model of
// that format, with the same rounding at every operation and every store.
#pragma once

#include "soft_extended.hpp"

namespace ext {

using Extended = SoftExtended;

#if NUMLAB_WIDE_FUNCTIONS
inline Extended sin(double x) {
    return soft_sin(x);
}
inline Extended cos(double x) {
    return soft_cos(x);
}
inline Extended exp(double x) {
    return soft_exp(x);
}

// 10^exponent for exponent >= 0; exact up to 10^27, whose odd part 5^27 fits 64 bits.
inline Extended power_of_ten(int exponent) {
    return soft_power_of_ten(exponent);
}
#endif

}  // namespace ext
