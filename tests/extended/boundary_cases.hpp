// Operands whose exact result sits on a rounding boundary of the 64-bit significand or of the
// stored type, for the two places where the laboratory's programs round a sum twice: the
// chopping step of sumorder (carried + next * scale, then double) and the elimination update of
// gaussinv (source * factor + element, then float).
//
// Every generated case is checked with exact integer arithmetic before it is returned, so the
// cases are what their names claim, independently of the arithmetic under test.
#pragma once

#include <cstdint>
#include <optional>
#include <random>

namespace boundary {

// The exact result, with its trailing zero bits removed, has `significant_bits` bits and ends
// in `low_bits` (an odd pattern of `low_bit_count` bits).
struct SumPattern {
    int significant_bits;
    std::uint64_t low_bits;
    int low_bit_count;
};

// The bit that decides rounding to `kept` bits, in a result of `significant_bits` bits.
constexpr int rounding_bit(int significant_bits, int kept) {
    return significant_bits - kept - 1;
}

constexpr int extended_bits = 64;
constexpr int double_bits = 53;
constexpr int float_bits = 24;
constexpr int beyond_extended = extended_bits + 1;

// A tie at 64 bits: one bit more than the significand holds, and it is set.
constexpr SumPattern tie_at_extended{beyond_extended, 1, 1};
constexpr SumPattern tie_at_double{double_bits + 1, 1, 1};
constexpr SumPattern tie_at_float{float_bits + 1, 1, 1};

// Ties at 64 bits that the rounding to even turns into exact ties of the stored type, one from
// just above the stored type's midpoint, one from just below it: rounding twice differs from
// rounding once here.
constexpr std::uint64_t double_rounding_bit = std::uint64_t{1}
                                              << rounding_bit(beyond_extended, double_bits);
constexpr std::uint64_t float_rounding_bit = std::uint64_t{1}
                                             << rounding_bit(beyond_extended, float_bits);
constexpr SumPattern double_trap_above{beyond_extended, double_rounding_bit | 1,
                                       rounding_bit(beyond_extended, double_bits) + 1};
constexpr SumPattern double_trap_below{beyond_extended, double_rounding_bit - 1,
                                       rounding_bit(beyond_extended, double_bits) + 1};
constexpr SumPattern float_trap_above{beyond_extended, float_rounding_bit | 1,
                                      rounding_bit(beyond_extended, float_bits) + 1};
constexpr SumPattern float_trap_below{beyond_extended, float_rounding_bit - 1,
                                      rounding_bit(beyond_extended, float_bits) + 1};

// carried + next * scale, carried a whole number, scale 10, 100 or 1000.
struct ChopOperands {
    double carried;
    double next;
    double scale;
};

// source * factor + element.
struct UpdateOperands {
    float source;
    float factor;
    float element;
};

std::optional<ChopOperands> chop_step_on(const SumPattern& pattern, std::mt19937_64& random);
std::optional<UpdateOperands> update_on(const SumPattern& pattern, std::mt19937_64& random);

// True when the exact value of the expression has the pattern.
bool chop_step_has(const ChopOperands& operands, const SumPattern& pattern);
bool update_has(const UpdateOperands& operands, const SumPattern& pattern);

}  // namespace boundary
