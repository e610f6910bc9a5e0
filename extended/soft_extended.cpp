#include "soft_extended.hpp"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <utility>

#include "library_fallbacks.hpp"

namespace ext {
namespace {

using multiword::Wide;
using Kind = SoftExtended::Kind;

constexpr int significand_bits = 64;
constexpr int top_bit = significand_bits - 1;
constexpr int wide_bits = 2 * multiword::word_bits;
constexpr std::uint64_t integer_bit = std::uint64_t{1} << top_bit;
// The x87 marks a NaN quiet by the bit below the integer bit.
constexpr std::uint64_t quiet_bit = integer_bit >> 1;
// Finite 80-bit values lie below 2^(max_exponent + 1); below 2^-16382 they are subnormal,
// multiples of 2^-16445.
constexpr int max_exponent = 16383;
constexpr int subnormal_quantum_exponent = -16445;
// Room below a sum's 64 significand bits, and one bit above them for its carry: a sticky bit
// jammed into bit 0 then lies some 60 places below any rounding position.
constexpr int sum_guard_bits = 62;

// An IEEE 754 interchange format, by its significand width (integer bit included) and exponent
// field width.
struct BinaryFormat {
    int precision;
    int exponent_bits;

    int fraction_bits() const { return precision - 1; }
    int bias() const { return (1 << (exponent_bits - 1)) - 1; }
    int min_exponent() const { return 1 - bias(); }
    std::uint64_t sign_mask() const {
        return std::uint64_t{1} << (fraction_bits() + exponent_bits);
    }
    std::uint64_t fraction_mask() const { return (std::uint64_t{1} << fraction_bits()) - 1; }
    std::uint64_t exponent_all_ones() const { return (std::uint64_t{1} << exponent_bits) - 1; }
    std::uint64_t infinity_bits() const { return exponent_all_ones() << fraction_bits(); }
};

constexpr BinaryFormat double_format{.precision = DBL_MANT_DIG, .exponent_bits = 11};
constexpr BinaryFormat float_format{.precision = FLT_MANT_DIG, .exponent_bits = 8};

// magnitude / 2^dropped rounded to an integer, to nearest with ties to even. Dropping all 128
// bits leaves 1 only above a tie; dropping more leaves less than half a unit.
Wide shift_right_rounded(Wide magnitude, int dropped) {
    if (dropped <= 0) {
        return magnitude << -dropped;
    }
    if (dropped >= wide_bits) {
        const Wide half = Wide{1} << (wide_bits - 1);
        return dropped == wide_bits && magnitude > half ? 1 : 0;
    }
    const Wide kept = magnitude >> dropped;
    const Wide rest = magnitude & ((Wide{1} << dropped) - 1);
    const Wide half = Wide{1} << (dropped - 1);
    const bool round_up = rest > half || (rest == half && (kept & 1) != 0);
    return kept + (round_up ? 1 : 0);
}

// Bits shifted out are folded into bit 0 ("sticky"): the exact and the folded value then lie
// strictly between the same two multiples of 2, so they round alike at any higher position.
Wide shift_right_jamming(Wide value, int distance) {
    if (distance >= wide_bits) {
        return value != 0 ? 1 : 0;
    }
    const bool lost = (value & ((Wide{1} << distance) - 1)) != 0;
    return (value >> distance) | (lost ? 1 : 0);
}

bool is_nan(SoftExtended value) {
    return value.kind() == Kind::nan;
}
bool is_infinite(SoftExtended value) {
    return value.kind() == Kind::infinity;
}
bool is_zero(SoftExtended value) {
    return value.kind() == Kind::zero;
}

// At least one operand is a NaN. The x87 returns the NaN with the larger significand; with
// equal significands the result is negative only when both are.
SoftExtended propagate_nan(SoftExtended a, SoftExtended b) {
    if (!is_nan(b)) {
        return a;
    }
    if (!is_nan(a)) {
        return b;
    }
    if (a.significand() != b.significand()) {
        return a.significand() > b.significand() ? a : b;
    }
    return SoftExtended::nan(a.is_negative() && b.is_negative(), a.significand());
}

// Zero < finite < infinity; finite magnitudes by exponent, then significand.
std::strong_ordering compare_magnitudes(SoftExtended a, SoftExtended b) {
    if (a.kind() != b.kind()) {
        return a.kind() <=> b.kind();
    }
    if (a.kind() != Kind::finite) {
        return std::strong_ordering::equal;
    }
    if (a.exponent() != b.exponent()) {
        return a.exponent() <=> b.exponent();
    }
    return a.significand() <=> b.significand();
}

SoftExtended add_finite(SoftExtended a, SoftExtended b) {
    if (compare_magnitudes(a, b) < 0) {
        std::swap(a, b);
    }
    const Wide larger = Wide{a.significand()} << sum_guard_bits;
    const Wide smaller =
        shift_right_jamming(Wide{b.significand()} << sum_guard_bits, a.exponent() - b.exponent());
    const int scale = a.exponent() - top_bit - sum_guard_bits;
    if (a.is_negative() == b.is_negative()) {
        return round_to_extended(a.is_negative(), larger + smaller, scale);
    }
    if (larger == smaller) {
        // An exact cancellation gives +0 when rounding to nearest.
        return SoftExtended::zero(false);
    }
    return round_to_extended(a.is_negative(), larger - smaller, scale);
}

SoftExtended divide_finite(SoftExtended a, SoftExtended b) {
    // Scaled so that the first quotient block has exactly 64 bits; a second block of 64 and a
    // sticky bit for the remainder follow it.
    const int numerator_shift = a.significand() >= b.significand() ? top_bit : significand_bits;
    const Wide numerator = Wide{a.significand()} << numerator_shift;
    const Wide high = numerator / b.significand();
    const Wide low_numerator = (numerator % b.significand()) << significand_bits;
    const Wide low = low_numerator / b.significand();
    const bool inexact = low_numerator % b.significand() != 0;
    const Wide quotient = (high << significand_bits) | low | (inexact ? 1 : 0);
    const int scale = a.exponent() - b.exponent() - numerator_shift - significand_bits;
    return round_to_extended(a.is_negative() != b.is_negative(), quotient, scale);
}

SoftExtended decode(std::uint64_t bits, BinaryFormat format) {
    const bool negative = (bits & format.sign_mask()) != 0;
    const std::uint64_t biased = (bits >> format.fraction_bits()) & format.exponent_all_ones();
    const std::uint64_t fraction = bits & format.fraction_mask();
    if (biased == format.exponent_all_ones()) {
        if (fraction == 0) {
            return SoftExtended::infinity(negative);
        }
        const int align = significand_bits - format.precision;
        return SoftExtended::nan(negative, integer_bit | quiet_bit | (fraction << align));
    }
    if (biased == 0 && fraction == 0) {
        return SoftExtended::zero(negative);
    }
    // A subnormal has the smallest normal exponent and no integer bit.
    const std::uint64_t integer_part = biased == 0 ? 0 : std::uint64_t{1} << format.fraction_bits();
    const int exponent =
        biased == 0 ? format.min_exponent() : static_cast<int>(biased) - format.bias();
    return round_to_extended(negative, Wide{integer_part | fraction},
                             exponent - format.fraction_bits());
}

std::uint64_t encode(SoftExtended value, BinaryFormat format) {
    const std::uint64_t sign = value.is_negative() ? format.sign_mask() : 0;
    switch (value.kind()) {
        case Kind::zero:
            return sign;
        case Kind::infinity:
            return sign | format.infinity_bits();
        case Kind::nan:
            // The leading payload bits survive, the quiet bit among them.
            return sign | format.infinity_bits() |
                   ((value.significand() & ~integer_bit) >> (significand_bits - format.precision));
        case Kind::finite:
            break;
    }
    if (value.exponent() > format.bias()) {
        return sign | format.infinity_bits();
    }
    // Below the smallest normal exponent fewer bits are kept: the result is subnormal.
    const int below_normal = std::max(format.min_exponent() - value.exponent(), 0);
    const int dropped = significand_bits - format.precision + below_normal;
    const auto kept = static_cast<std::uint64_t>(shift_right_rounded(value.significand(), dropped));
    // Adding the rounded significand, integer bit included, to the exponent field lets a carry
    // out of the significand raise the exponent, up to infinity, and a subnormal that rounds up
    // to the smallest normal value come out right.
    const auto field =
        static_cast<std::uint64_t>(std::max(value.exponent() - format.min_exponent(), 0));
    return sign | ((field << format.fraction_bits()) + kept);
}

}  // namespace

SoftExtended round_to_extended(bool negative, Wide magnitude, int scale) {
    // 64 significant bits, but none below the smallest subnormal's place: the x87 denormalises
    // a tiny result and rounds it once, at that place.
    const int normal_dropped = multiword::bit_length(magnitude) - significand_bits;
    const int dropped = std::max(normal_dropped, subnormal_quantum_exponent - scale);
    Wide rounded = shift_right_rounded(magnitude, dropped);
    int exponent = scale + dropped + top_bit;
    if (dropped != normal_dropped) {
        if (rounded == 0) {
            return SoftExtended::zero(negative);
        }
        // A subnormal keeps its value with the significand normalised, as finite() asks; one
        // that rounds up to 2^-16382 comes out normal.
        const int normalising_shift = std::countl_zero(static_cast<std::uint64_t>(rounded));
        rounded <<= normalising_shift;
        exponent -= normalising_shift;
    } else if (rounded >> significand_bits != 0) {
        // Rounding up from 64 ones gives 2^64, exactly representable one exponent higher.
        rounded >>= 1;
        ++exponent;
    }
    if (exponent > max_exponent) {
        return SoftExtended::infinity(negative);
    }
    return SoftExtended::finite(negative, static_cast<std::uint64_t>(rounded), exponent);
}

SoftExtended::SoftExtended(double value)
    : SoftExtended(decode(bit_copy<std::uint64_t>(value), double_format)) {}

SoftExtended::SoftExtended(float value)
    : SoftExtended(decode(bit_copy<std::uint32_t>(value), float_format)) {}

SoftExtended::SoftExtended(int value) {
    if (value != 0) {
        const auto wide_value = static_cast<long long>(value);
        *this = round_to_extended(value < 0, Wide(wide_value < 0 ? -wide_value : wide_value), 0);
    }
}

SoftExtended SoftExtended::from_long_double(long double value) {
    const bool negative = std::signbit(value);
    if (std::isnan(value)) {
        return nan(negative, integer_bit | quiet_bit);
    }
    if (std::isinf(value)) {
        return infinity(negative);
    }
    if (value == 0) {
        return zero(negative);
    }
    int binary_exponent = 0;
    // Both the integer part, below 2^64, and the fraction left over are exact in long double.
    const long double scaled =
        std::ldexp(std::frexp(std::fabs(value), &binary_exponent), significand_bits);
    const auto integer_part = static_cast<std::uint64_t>(scaled);
    const long double rest = scaled - static_cast<long double>(integer_part);
    constexpr long double half = 0.5L;
    const bool round_up = rest > half || (rest == half && (integer_part & 1) != 0);
    return round_to_extended(negative, Wide{integer_part} + (round_up ? 1 : 0),
                             binary_exponent - significand_bits);
}

SoftExtended SoftExtended::default_nan() {
    return {Kind::nan, true, integer_bit | quiet_bit, 0};
}

SoftExtended SoftExtended::infinity(bool negative) {
    return {Kind::infinity, negative, integer_bit, 0};
}

SoftExtended SoftExtended::zero(bool negative) {
    return {Kind::zero, negative, 0, 0};
}

SoftExtended SoftExtended::nan(bool negative, std::uint64_t significand) {
    return {Kind::nan, negative, significand, 0};
}

SoftExtended operator+(SoftExtended a, SoftExtended b) {
    if (is_nan(a) || is_nan(b)) {
        return propagate_nan(a, b);
    }
    if (is_infinite(a) || is_infinite(b)) {
        const bool opposite_infinities =
            is_infinite(a) && is_infinite(b) && a.is_negative() != b.is_negative();
        return opposite_infinities ? SoftExtended::default_nan() : (is_infinite(a) ? a : b);
    }
    if (is_zero(a) && is_zero(b)) {
        return SoftExtended::zero(a.is_negative() && b.is_negative());
    }
    if (is_zero(a) || is_zero(b)) {
        return is_zero(a) ? b : a;
    }
    return add_finite(a, b);
}

SoftExtended operator-(SoftExtended a, SoftExtended b) {
    // A NaN subtrahend keeps its sign: only numbers are negated.
    if (is_nan(a) || is_nan(b)) {
        return propagate_nan(a, b);
    }
    return a + -b;
}

SoftExtended operator*(SoftExtended a, SoftExtended b) {
    if (is_nan(a) || is_nan(b)) {
        return propagate_nan(a, b);
    }
    const bool negative = a.is_negative() != b.is_negative();
    if (is_infinite(a) || is_infinite(b)) {
        const bool times_zero = is_zero(a) || is_zero(b);
        return times_zero ? SoftExtended::default_nan() : SoftExtended::infinity(negative);
    }
    if (is_zero(a) || is_zero(b)) {
        return SoftExtended::zero(negative);
    }
    const Wide product = Wide{a.significand()} * b.significand();
    return round_to_extended(negative, product, a.exponent() + b.exponent() - 2 * top_bit);
}

SoftExtended operator/(SoftExtended a, SoftExtended b) {
    if (is_nan(a) || is_nan(b)) {
        return propagate_nan(a, b);
    }
    const bool negative = a.is_negative() != b.is_negative();
    const bool both_infinite = is_infinite(a) && is_infinite(b);
    const bool both_zero = is_zero(a) && is_zero(b);
    if (both_infinite || both_zero) {
        return SoftExtended::default_nan();
    }
    // Division by zero is masked, as on the x87, and gives an infinity.
    if (is_infinite(a) || is_zero(b)) {
        return SoftExtended::infinity(negative);
    }
    if (is_zero(a) || is_infinite(b)) {
        return SoftExtended::zero(negative);
    }
    return divide_finite(a, b);
}

SoftExtended operator-(SoftExtended a) {
    a.negative_ = !a.negative_;
    return a;
}

bool operator==(SoftExtended a, SoftExtended b) {
    return (a <=> b) == 0;
}

std::partial_ordering operator<=>(SoftExtended a, SoftExtended b) {
    if (is_nan(a) || is_nan(b)) {
        return std::partial_ordering::unordered;
    }
    if (is_zero(a) && is_zero(b)) {
        return std::partial_ordering::equivalent;
    }
    if (a.is_negative() != b.is_negative()) {
        return a.is_negative() ? std::partial_ordering::less : std::partial_ordering::greater;
    }
    const std::strong_ordering magnitudes = compare_magnitudes(a, b);
    return a.is_negative() ? 0 <=> magnitudes : magnitudes;
}

double store_double(SoftExtended value) {
    return bit_copy<double>(encode(value, double_format));
}

float store_float(SoftExtended value) {
    return bit_copy<float>(static_cast<std::uint32_t>(encode(value, float_format)));
}

}  // namespace ext
