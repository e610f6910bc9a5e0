// Sine, cosine and exponential of a double, and the powers of ten, each the exact value rounded
// once to a 64-bit significand, to nearest with ties to even: the correctly rounded 80-bit
// result, with that format's range (infinity above it, subnormal values with fewer significant
// bits below it, then zero). Computed by the same integer code on every machine, without the
// platform's mathematical library, so that the digits cannot depend on the machine.
//
// Each function evaluates with 128 fraction bits and an error bound first; only when that
// bound cannot decide the rounding does it evaluate again with 256, 512 and at last 1024 bits.
#pragma once

#include <cstdint>

#include "soft_extended.hpp"

namespace ext {

// The results for a NaN argument are that NaN (quiet) and, for sine and cosine of an infinity,
// the x87's invalid-operation NaN, as the x87 library functions give them.
SoftExtended rounded_sin(double x);
SoftExtended rounded_cos(double x);
SoftExtended rounded_exp(double x);
// 10^exponent for exponent >= 0 (infinity from 4933 on); a negative exponent gives a NaN.
SoftExtended rounded_power_of_ten(int exponent);

// How many calls, since the start, the first precision could not decide and how many the
// last one could not decide either (those are rounded from the last approximation; no double
// argument is known to need it).
struct AccuratePathCounts {
    std::uint64_t retried;
    std::uint64_t undecided;
};
AccuratePathCounts accurate_path_counts();

}  // namespace ext
