// The floating-point environment the native arithmetic needs: rounding to nearest and, where
// long double is the x87's 80-bit format (x86 Linux, mingw-w64), the x87 set to round every
// result to a 64-bit significand. Extended is long double there and its operations are x87
// instructions, which round to the width in the control word's precision field: with 53 bits,
// as some start-up code leaves it, every intermediate would be a double in disguise.
//
// Every program and test that links the library gets set_x87_precision run before main
// (x87_precision.cpp); the platforms' own start-up (the kernel on Linux, mingw-w64's CRT)
// already leaves these settings, so this only makes sure of them.
#pragma once

#include <cfloat>

namespace ext {

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
#define NUMLAB_X87_IN_USE 1
inline constexpr bool x87_in_use = true;
#else
inline constexpr bool x87_in_use = false;
#endif

// Rounding to nearest; where the x87 is in use, its precision field set to 64 bits and its
// rounding field to nearest, the exception masks kept as they are.
void set_x87_precision();

// The x87 control word, and loading one; 0 and nothing where the x87 is not in use.
unsigned x87_control_word();
void load_x87_control_word(unsigned word);

// True when the x87 rounds to a 64-bit significand and to nearest, or is not in use.
bool x87_precision_is_full();

}  // namespace ext
