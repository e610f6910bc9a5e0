// The decimal machine-epsilon probe: the first negative power of ten that vanishes when it is
// added to 1 in double-precision arithmetic.
#pragma once

namespace unitround {

// Adds 10^-1, 10^-2, ... to 1, each sum rounded to double, until the sum equals 1. Returns
// the exponent the program prints after "10e": -(k + 1) when 10^-k vanished, which read as
// "10e-(k+1)" is 10^-k again. IEEE doubles give -17.
int decimal_epsilon_exponent();

}  // namespace unitround
