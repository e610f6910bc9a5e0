// GNU MPFR as the reference for the correctly rounded functions: the exact value rounded once
// to a 64-bit significand with the 80-bit format's range, its subnormals included. Test-only.
#pragma once

#include <mpfr.h>

#include <cstdint>

#include "soft_extended.hpp"

namespace mpfr_reference {

enum class Function : std::uint8_t { sin, cos, exp };

const char* name_of(Function function);

// The correctly rounded 80-bit result for a finite argument.
ext::SoftExtended rounded(Function function, double x);

// 10^p rounded once to 64 bits, p >= 0, infinity beyond the 80-bit range.
ext::SoftExtended rounded_power_of_ten(int p);

// How many bits after the rounding bit (the 65th significant bit) of the exact value are
// identical and opposite to it (0111... or 1000...): how close the value comes to a midpoint
// between two 80-bit values, and so how hard it is to round to nearest.
int bits_towards_midpoint(Function function, double x);

// f(x) to far more bits than the widest approximation of the correctly rounded functions has,
// to measure their errors.
class ExactValue {
  public:
    ExactValue(Function function, double x);
    ~ExactValue();
    ExactValue(const ExactValue&) = delete;
    ExactValue& operator=(const ExactValue&) = delete;

    // |(-1)^negative * integer * 2^scale - f(x)| / 2^scale, integer being the words[0..size)
    // (most significant first) of an approximation of at most 16 words.
    double error_in_units(bool negative, const std::uint64_t* words, int size, int scale) const;

  private:
    mpfr_t value_;
};

}  // namespace mpfr_reference
