// A software model of the x87 80-bit extended format as the laboratory's programs use it: every
// +, -, *, / forms the exact result and rounds it once to a 64-bit significand, to nearest with
// ties to even, and store_double / store_float round that value once more to the stored type.
// The results, signed zeros, infinities and NaN signs included, are bit for bit those of the
// x87 unit with precision control at 64 bits and all exceptions masked.
//
// It is compiled into every build, so that it can be compared with the hardware where the
// hardware exists; extended_soft.hpp makes it the programs' Extended where it does not.
//
// Range: as on the x87, overflow beyond the 80-bit format's largest value gives an infinity, and
// a result below its normal range (2^-16382) is denormalised: rounded once to a multiple of
// 2^-16445, the smallest subnormal, and to a zero of its sign below half of that. Such values
// come from the exponential of arguments below about -11355 and from operations on them.
#pragma once

#include <cfloat>

#include <compare>
#include <cstdint>

#include "multiword.hpp"

namespace ext {

class SoftExtended {
  public:
    enum class Kind : std::uint8_t { zero, finite, infinity, nan };

    // Positive zero.
    constexpr SoftExtended() = default;
    // Exact, as loading the value onto the x87 stack; a signalling NaN comes back quiet.
    SoftExtended(double value);
    SoftExtended(float value);
    SoftExtended(int value);

    // The value rounded to a 64-bit significand, ties to even (exact where long double is the
    // 80-bit format).
    static SoftExtended from_long_double(long double value);
    // The x87 "real indefinite", the NaN produced by an invalid operation: negative, quiet.
    static SoftExtended default_nan();
    static SoftExtended infinity(bool negative);
    static SoftExtended zero(bool negative);
    // A NaN with the given x87 significand (integer and quiet bits set).
    static SoftExtended nan(bool negative, std::uint64_t significand);
    // significand * 2^(exponent - 63); bit 63 of the significand must be set, also for a
    // subnormal value (its exponent is then below -16382 and its low bits are zero).
    static SoftExtended finite(bool negative, std::uint64_t significand, int exponent) {
        return {Kind::finite, negative, significand, exponent};
    }

    Kind kind() const { return kind_; }
    bool is_negative() const { return negative_; }
    // Finite: value = significand * 2^(exponent - 63), bit 63 of the significand set.
    // NaN: the x87 significand with its payload; infinity: bit 63 alone; zero: 0.
    std::uint64_t significand() const { return significand_; }
    int exponent() const { return exponent_; }

    friend SoftExtended operator+(SoftExtended a, SoftExtended b);
    friend SoftExtended operator-(SoftExtended a, SoftExtended b);
    friend SoftExtended operator*(SoftExtended a, SoftExtended b);
    friend SoftExtended operator/(SoftExtended a, SoftExtended b);
    friend SoftExtended operator-(SoftExtended a);
    friend bool operator==(SoftExtended a, SoftExtended b);
    friend std::partial_ordering operator<=>(SoftExtended a, SoftExtended b);

    SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
    SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
    SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
    SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

  private:
    SoftExtended(Kind kind, bool negative, std::uint64_t significand, int exponent)
        : significand_(significand), exponent_(exponent), kind_(kind), negative_(negative) {}

    // In this order the value fills 16 bytes, which the x86-64 and AArch64 calling conventions
    // return in two registers rather than through memory.
    std::uint64_t significand_ = 0;
    int exponent_ = 0;
    Kind kind_ = Kind::zero;
    bool negative_ = false;
};

// magnitude * 2^scale rounded once to the 80-bit format, to nearest with ties to even, with the
// format's range (see above): the one rounding of every operation of the model and of the
// correctly rounded functions.
SoftExtended round_to_extended(bool negative, multiword::Wide magnitude, int scale);

// The value rounded once to the stored type, to nearest with ties to even, with subnormal
// results, overflow to infinity and the NaN's sign and leading payload bits kept.
double store_double(SoftExtended value);
float store_float(SoftExtended value);

}  // namespace ext
