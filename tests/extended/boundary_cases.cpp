#include "boundary_cases.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

namespace boundary {
namespace {

// NOLINTNEXTLINE(modernize-use-using): __extension__ takes a typedef, not an alias.
__extension__ typedef unsigned __int128 Wide;

// Exact sums here span far fewer bits; refusing wider ones keeps the arithmetic in 128 bits.
constexpr int widest_exact_sum = 120;
constexpr int product_width_limit = 2 * float_bits;
// A trap is a single set bit below a 25-bit product, with zeros between them.
constexpr int trap_low_width = 1;
// Exponents that keep the generated floats well inside the normal range.
constexpr int exponent_spread = 8;
// The chopping step's next number lies in [1, 2^largest_next_octave + 1).
constexpr int largest_next_octave = 9;

// value = (negative ? -1 : 1) * magnitude * 2^scale, the magnitude odd or zero
struct Exact {
    bool negative;
    Wide magnitude;
    int scale;
};

int bit_length(Wide value) {
    int length = 0;
    for (; value != 0; value >>= 1) {
        ++length;
    }
    return length;
}

template <class Real>
Exact exact(Real value) {
    constexpr int digits = std::numeric_limits<Real>::digits;
    int exponent = 0;
    const Real fraction = std::frexp(std::fabs(value), &exponent);
    Exact result{std::signbit(value), static_cast<std::uint64_t>(std::ldexp(fraction, digits)),
                 exponent - digits};
    while (result.magnitude != 0 && (result.magnitude & 1) == 0) {
        result.magnitude >>= 1;
        ++result.scale;
    }
    return result;
}

Exact product(const Exact& a, const Exact& b) {
    return {a.negative != b.negative, a.magnitude * b.magnitude, a.scale + b.scale};
}

std::optional<Exact> sum(const Exact& a, const Exact& b) {
    const int scale = std::min(a.scale, b.scale);
    const int a_shift = a.scale - scale;
    const int b_shift = b.scale - scale;
    if (bit_length(a.magnitude) + a_shift > widest_exact_sum ||
        bit_length(b.magnitude) + b_shift > widest_exact_sum) {
        return std::nullopt;
    }
    const Wide a_aligned = a.magnitude << a_shift;
    const Wide b_aligned = b.magnitude << b_shift;
    if (a.negative == b.negative) {
        return Exact{a.negative, a_aligned + b_aligned, scale};
    }
    if (a_aligned >= b_aligned) {
        return Exact{a.negative, a_aligned - b_aligned, scale};
    }
    return Exact{b.negative, b_aligned - a_aligned, scale};
}

bool has_pattern(const std::optional<Exact>& value, const SumPattern& pattern) {
    if (!value || value->magnitude == 0) {
        return false;
    }
    Wide bits = value->magnitude;
    while ((bits & 1) == 0) {
        bits >>= 1;
    }
    const Wide low_mask = (Wide{1} << pattern.low_bit_count) - 1;
    return bit_length(bits) == pattern.significant_bits && (bits & low_mask) == pattern.low_bits;
}

int uniform(std::mt19937_64& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

bool coin(std::mt19937_64& random) {
    return (random() & 1) != 0;
}

// An odd number of exactly `width` bits.
std::uint64_t odd_of_width(std::mt19937_64& random, int width) {
    const std::uint64_t top = std::uint64_t{1} << (width - 1);
    return (random() & (top - 1)) | top | 1;
}

// The inverse of an odd number modulo 2^64, by Newton's iteration (each step doubles the
// number of correct low bits, starting from 3 correct ones: odd * odd = 1 mod 8).
std::uint64_t inverse_of_odd(std::uint64_t odd) {
    constexpr int newton_steps = 5;
    std::uint64_t inverse = odd;
    for (int step = 0; step < newton_steps; ++step) {
        inverse *= 2 - odd * inverse;
    }
    return inverse;
}

struct Scale {
    double value;
    std::uint64_t odd_part;
    int twos;
};

constexpr std::array<Scale, 3> chop_scales{{{10.0, 5, 1}, {100.0, 25, 2}, {1000.0, 125, 3}}};

// A float of `width` bits whose lowest set bit has the value 2^lowest_bit.
float float_with(std::mt19937_64& random, int width, int lowest_bit, bool negative) {
    const auto magnitude = std::ldexp(static_cast<float>(odd_of_width(random, width)), lowest_bit);
    return negative ? -magnitude : magnitude;
}

}  // namespace

bool chop_step_has(const ChopOperands& operands, const SumPattern& pattern) {
    const Exact scaled_next = product(exact(operands.next), exact(operands.scale));
    return has_pattern(sum(exact(operands.carried), scaled_next), pattern);
}

bool update_has(const UpdateOperands& operands, const SumPattern& pattern) {
    const Exact scaled = product(exact(operands.source), exact(operands.factor));
    return has_pattern(sum(scaled, exact(operands.element)), pattern);
}

// next * scale supplies the low bits: its odd part ends in the pattern, because the next
// number's significand does so after multiplication by the inverse of the scale's odd part.
// The whole number carried then tops the sum up to the pattern's width.
std::optional<ChopOperands> chop_step_on(const SumPattern& pattern, std::mt19937_64& random) {
    const Scale& scale = chop_scales[uniform(random, 0, static_cast<int>(chop_scales.size()) - 1)];
    const int next_width =
        std::min(double_bits,
                 pattern.significant_bits - 1 - static_cast<int>(std::bit_width(scale.odd_part)));
    const std::uint64_t low_mask = (std::uint64_t{1} << pattern.low_bit_count) - 1;
    const std::uint64_t low_bits = (pattern.low_bits * inverse_of_odd(scale.odd_part)) & low_mask;
    const std::uint64_t next_significand =
        (odd_of_width(random, next_width) & ~low_mask) | low_bits;
    const int next_exponent = 1 - next_width + uniform(random, 0, largest_next_octave);
    const double next = std::ldexp(static_cast<double>(next_significand), next_exponent);

    const int fraction_bits = -(next_exponent + scale.twos);
    const Wide scaled_odd = Wide{next_significand} * scale.odd_part;
    const Wide lowest_sum = Wide{1} << (pattern.significant_bits - 1);
    const Wide highest_sum = (Wide{1} << pattern.significant_bits) - 1;
    if (fraction_bits < pattern.low_bit_count || scaled_odd > highest_sum) {
        return std::nullopt;
    }
    const Wide unit = Wide{1} << fraction_bits;
    const Wide fewest_units =
        scaled_odd >= lowest_sum ? 0 : (lowest_sum - scaled_odd + unit - 1) >> fraction_bits;
    const Wide most_units = (highest_sum - scaled_odd) >> fraction_bits;
    if (most_units < fewest_units) {
        return std::nullopt;
    }
    const auto spread = static_cast<std::uint64_t>(most_units - fewest_units);
    const auto units = static_cast<std::uint64_t>(fewest_units) +
                       std::uniform_int_distribution<std::uint64_t>(0, spread)(random);
    const ChopOperands operands{static_cast<double>(units), next, scale.value};
    if (!chop_step_has(operands, pattern)) {
        return std::nullopt;
    }
    return operands;
}

// One addend supplies the high bits, the other the low ones, with zeros between them. For a
// trap the product is the high part (25 bits, more than a float holds) and the element a single
// bit far below it, of the same sign for the trap above the midpoint (...1000...001) and of the
// opposite sign for the one below it (...0111...111), where the borrow fills the zeros.
std::optional<UpdateOperands> update_on(const SumPattern& pattern, std::mt19937_64& random) {
    const bool trap = pattern.low_bit_count > 1;
    const bool trap_below = trap && (pattern.low_bits & 2) != 0;
    const bool product_is_high = trap || coin(random);
    const int product_width =
        trap ? pattern.significant_bits - pattern.low_bit_count + 1
             : uniform(random, 1, std::min(product_width_limit, pattern.significant_bits - 1));
    const int element_width =
        trap ? trap_low_width
             : uniform(random, 1, std::min(float_bits, pattern.significant_bits - product_width));
    const int gap = pattern.significant_bits - product_width - element_width;

    const int source_width = uniform(random, std::max(1, product_width - float_bits),
                                     std::min(float_bits, product_width));
    const int factor_width =
        std::clamp(product_width - source_width + uniform(random, 0, 1), 1, float_bits);
    const bool product_negative = coin(random);
    const float source = float_with(
        random, source_width, uniform(random, -exponent_spread, exponent_spread) - source_width,
        product_negative);
    const float factor =
        float_with(random, factor_width,
                   uniform(random, -exponent_spread, exponent_spread) - factor_width, false);

    const Exact scaled = product(exact(source), exact(factor));
    if (bit_length(scaled.magnitude) != product_width) {
        return std::nullopt;
    }
    const int element_lowest =
        product_is_high ? scaled.scale - gap - element_width : scaled.scale + product_width + gap;
    const bool element_negative = trap ? product_negative != trap_below : coin(random);
    const UpdateOperands operands{
        source, factor, float_with(random, element_width, element_lowest, element_negative)};
    if (!update_has(operands, pattern)) {
        return std::nullopt;
    }
    return operands;
}

}  // namespace boundary
