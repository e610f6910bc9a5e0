// The software path of extended.hpp, for machines whose long double is not the 80-bit format
// (and for any build configured with FORCE_SOFT_EXTENDED): Extended is the software model of
// that format, with the same rounding at every operation and every store.
#pragma once

#include "elementary.hpp"
#include "soft_extended.hpp"

namespace ext {

using Extended = SoftExtended;

// 10^exponent, exponent >= 0, exact value rounded once.
inline Extended power_of_ten(int exponent) {
    return rounded_power_of_ten(exponent);
}

}  // namespace ext
