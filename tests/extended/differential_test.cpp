// The software model against the x87 hardware, where long double is the 80-bit format: the
// same expressions, written once for both, must give the same 80 bits before the store and
// the same stored bits after it, on random operands and on operands built to sit on rounding
// boundaries.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <string>

#include "boundary_cases.hpp"
#include "soft_extended.hpp"

namespace {

using boundary::ChopOperands;
using boundary::SumPattern;
using boundary::UpdateOperands;
using ext::SoftExtended;

constexpr bool hardware_extended = LDBL_MANT_DIG == 64;
constexpr int cases_per_source = 100000;
// A boundary case is rejected when the random parts do not fit; most attempts succeed.
constexpr int attempts_per_boundary_case = 64;
constexpr int reported_mismatches = 5;

#define SKIP_WITHOUT_HARDWARE_EXTENDED()                                        \
    if (!hardware_extended) {                                                   \
        GTEST_SKIP() << "long double is not the 80-bit format on this machine"; \
    }

// ---- The 80 bits of a value, in the x87 register's fields ----

struct X87Image {
    bool negative;
    unsigned exponent_field;
    std::uint64_t significand;
    bool operator==(const X87Image&) const = default;
};

void PrintTo(const X87Image& image, std::ostream* out) {
    *out << (image.negative ? '-' : '+') << std::hex << image.exponent_field << ':'
         << image.significand << std::dec;
}

X87Image image_of(long double value) {
    // In memory the x87 format is the 64-bit significand, then the sign and 15 exponent bits.
    struct {
        std::uint64_t significand;
        std::uint16_t sign_and_exponent;
    } raw{};
    std::memcpy(&raw.significand, &value, sizeof raw.significand);
    std::memcpy(&raw.sign_and_exponent,
                reinterpret_cast<const char*>(&value) + sizeof raw.significand,
                sizeof raw.sign_and_exponent);
    constexpr unsigned exponent_mask = 0x7fff;
    constexpr int sign_shift = 15;
    return {(raw.sign_and_exponent >> sign_shift) != 0, raw.sign_and_exponent & exponent_mask,
            raw.significand};
}

X87Image image_of(SoftExtended value) {
    constexpr unsigned exponent_bias = 16383;
    constexpr unsigned non_finite_field = 0x7fff;
    constexpr int smallest_normal_exponent = -16382;
    switch (value.kind()) {
        case SoftExtended::Kind::zero:
            return {value.is_negative(), 0, 0};
        case SoftExtended::Kind::infinity:
        case SoftExtended::Kind::nan:
            return {value.is_negative(), non_finite_field, value.significand()};
        case SoftExtended::Kind::finite:
            break;
    }
    if (value.exponent() < smallest_normal_exponent) {
        // A subnormal: exponent field 0 and the significand without its integer bit's place.
        return {value.is_negative(), 0,
                value.significand() >> (smallest_normal_exponent - value.exponent())};
    }
    return {value.is_negative(), static_cast<unsigned>(value.exponent()) + exponent_bias,
            value.significand()};
}

// ---- One outcome: the 64-bit value and its stored bits ----

struct Outcome {
    X87Image extended;
    std::uint64_t stored;
    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& outcome, std::ostream* out) {
    PrintTo(outcome.extended, out);
    *out << " stored " << std::hex << outcome.stored << std::dec;
}

Outcome stored_as_double(long double value) {
    return {image_of(value), std::bit_cast<std::uint64_t>(static_cast<double>(value))};
}
Outcome stored_as_double(SoftExtended value) {
    return {image_of(value), std::bit_cast<std::uint64_t>(ext::store_double(value))};
}
Outcome stored_as_float(long double value) {
    return {image_of(value), std::bit_cast<std::uint32_t>(static_cast<float>(value))};
}
Outcome stored_as_float(SoftExtended value) {
    return {image_of(value), std::bit_cast<std::uint32_t>(ext::store_float(value))};
}

// ---- The expressions of the programs, written once for both arithmetics ----

// sumorder's chopping step: the carried whole number (or partial sum times its scale) plus the
// next number times the step's scale; both products are exact, the sum is rounded once.
template <class Number>
Number chop_sum(Number carried, Number next, Number scale) {
    return carried + next * scale;
}
template <class Number>
Number carried_product_sum(Number partial, Number carry_scale, Number next, Number scale) {
    return partial * carry_scale + next * scale;
}
// gaussinv's elimination update and its two quotients.
template <class Number>
Number update(Number source, Number factor, Number element) {
    return source * factor + element;
}
template <class Number>
Number quotient(Number dividend, Number divisor) {
    return dividend / divisor;
}
template <class Number>
Number negated_quotient(Number dividend, Number divisor) {
    return -(dividend / divisor);
}

// ---- Operand sources ----

// Operands in hexadecimal, a NaN with its bits.
std::string hex(double value) {
    char text[64];
    if (std::isnan(value)) {
        std::snprintf(text, sizeof text, "nan:%016llx",
                      static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)));
    } else {
        std::snprintf(text, sizeof text, "%a", value);
    }
    return text;
}

// A number as typed in decimal with up to `max_decimals` places, below `limit`.
double typed_decimal(std::mt19937_64& random, int limit, int max_decimals) {
    const int decimals = std::uniform_int_distribution<int>(0, max_decimals)(random);
    const double power = std::pow(10.0, decimals);
    const auto units =
        std::uniform_int_distribution<long long>(0, static_cast<long long>(limit * power))(random);
    return static_cast<double>(units) / power;
}

// Any double or float bit pattern: every sign, exponent, subnormal, infinity and NaN, except
// signalling NaNs. No operation and no decimal conversion produces one, so they never reach the
// programs, and the x87's answer for them depends on whether the compiler loads an operand
// before the operation (which quiets it) or hands it to the operation from memory.
template <class Real, class Bits>
Real any_quiet(std::mt19937_64& random) {
    constexpr Bits quiet_bit = Bits{1} << (std::numeric_limits<Real>::digits - 2);
    const auto bits = static_cast<Bits>(random());
    const auto value = std::bit_cast<Real>(bits);
    return std::isnan(value) ? std::bit_cast<Real>(static_cast<Bits>(bits | quiet_bit)) : value;
}
double any_double(std::mt19937_64& random) {
    return any_quiet<double, std::uint64_t>(random);
}
float any_float(std::mt19937_64& random) {
    return any_quiet<float, std::uint32_t>(random);
}

// A float of moderate size, so that sums and products meet in the same range.
float moderate_float(std::mt19937_64& random) {
    constexpr int spread = 12;
    const float unit = std::uniform_real_distribution<float>(-1.0f, 1.0f)(random);
    return std::ldexp(unit, std::uniform_int_distribution<int>(-spread, spread)(random));
}

constexpr std::array<double, 3> chop_scales{10.0, 100.0, 1000.0};

double chop_scale(std::mt19937_64& random) {
    return chop_scales[std::uniform_int_distribution<std::size_t>(0,
                                                                  chop_scales.size() - 1)(random)];
}

// Runs `cases` comparisons; each yields the two outcomes and a description of its operands.
struct Comparison {
    Outcome native;
    Outcome soft;
    std::string operands;
};

void expect_no_differences(const std::function<Comparison()>& next_case,
                           int cases = cases_per_source) {
    int mismatches = 0;
    for (int i = 0; i < cases; ++i) {
        const Comparison comparison = next_case();
        if (comparison.native == comparison.soft) {
            continue;
        }
        if (++mismatches <= reported_mismatches) {
            ADD_FAILURE() << comparison.operands << "\n  native "
                          << testing::PrintToString(comparison.native) << "\n  soft   "
                          << testing::PrintToString(comparison.soft);
        }
    }
    EXPECT_EQ(mismatches, 0) << "of " << cases;
}

Comparison compare_chop(const ChopOperands& o) {
    return {stored_as_double(chop_sum<long double>(o.carried, o.next, o.scale)),
            stored_as_double(chop_sum<SoftExtended>(o.carried, o.next, o.scale)),
            hex(o.carried) + " + " + hex(o.next) + " * " + hex(o.scale)};
}

Comparison compare_update(const UpdateOperands& o) {
    return {stored_as_float(update<long double>(o.source, o.factor, o.element)),
            stored_as_float(update<SoftExtended>(o.source, o.factor, o.element)),
            hex(o.source) + " * " + hex(o.factor) + " + " + hex(o.element)};
}

template <class Operands>
Operands boundary_case(std::optional<Operands> (*make)(const SumPattern&, std::mt19937_64&),
                       const SumPattern& pattern, std::mt19937_64& random) {
    for (int attempt = 0; attempt < attempts_per_boundary_case; ++attempt) {
        if (const auto operands = make(pattern, random)) {
            return *operands;
        }
    }
    ADD_FAILURE() << "no boundary case found in " << attempts_per_boundary_case << " attempts";
    return {};
}

struct NamedPattern {
    const char* name;
    SumPattern pattern;
};

// ---- sumorder's chopping step ----

TEST(ChopStepAgainstHardware, TypedNumbersAndWholeCarries) {
    SKIP_WITHOUT_HARDWARE_EXTENDED();
    std::mt19937_64 random(1);
    constexpr int carried_limit = 1000000;
    expect_no_differences([&] {
        const double carried = std::floor(typed_decimal(random, carried_limit, 0));
        return compare_chop({carried, typed_decimal(random, 1000, 4), chop_scale(random)});
    });
}

TEST(ChopStepAgainstHardware, PartialSumTimesItsScaleAsCarry) {
    SKIP_WITHOUT_HARDWARE_EXTENDED();
    std::mt19937_64 random(2);
    expect_no_differences([&] {
        const double partial = typed_decimal(random, 1000, 3);
        const double carry_scale = chop_scale(random);
        const double next = typed_decimal(random, 1000, 4);
        const double scale = chop_scale(random);
        return Comparison{
            stored_as_double(carried_product_sum<long double>(partial, carry_scale, next, scale)),
            stored_as_double(carried_product_sum<SoftExtended>(partial, carry_scale, next, scale)),
            hex(partial) + " * " + hex(carry_scale) + " + " + hex(next) + " * " + hex(scale)};
    });
}

const NamedPattern chop_boundaries[] = {
    {"tie at 64 bits", boundary::tie_at_extended},
    {"tie at double precision", boundary::tie_at_double},
    {"64-bit tie that becomes a double tie from above", boundary::double_trap_above},
    {"64-bit tie that becomes a double tie from below", boundary::double_trap_below},
};

TEST(ChopStepAgainstHardware, SumsOnRoundingBoundaries) {
    SKIP_WITHOUT_HARDWARE_EXTENDED();
    std::mt19937_64 random(3);
    for (const NamedPattern& named : chop_boundaries) {
        SCOPED_TRACE(named.name);
        expect_no_differences([&] {
            return compare_chop(boundary_case(&boundary::chop_step_on, named.pattern, random));
        });
    }
}

// ---- gaussinv's update and quotients ----

TEST(EliminationUpdateAgainstHardware, ModerateAndArbitraryFloats) {
    SKIP_WITHOUT_HARDWARE_EXTENDED();
    std::mt19937_64 random(4);
    expect_no_differences([&] {
        return compare_update(
            {moderate_float(random), moderate_float(random), moderate_float(random)});
    });
    expect_no_differences([&] {
        return compare_update({any_float(random), any_float(random), any_float(random)});
    });
}

const NamedPattern update_boundaries[] = {
    {"tie at 64 bits", boundary::tie_at_extended},
    {"tie at float precision", boundary::tie_at_float},
    {"64-bit tie that becomes a float tie from above", boundary::float_trap_above},
    {"64-bit tie that becomes a float tie from below", boundary::float_trap_below},
};

TEST(EliminationUpdateAgainstHardware, SumsOnRoundingBoundaries) {
    SKIP_WITHOUT_HARDWARE_EXTENDED();
    std::mt19937_64 random(5);
    for (const NamedPattern& named : update_boundaries) {
        SCOPED_TRACE(named.name);
        expect_no_differences([&] {
            return compare_update(boundary_case(&boundary::update_on, named.pattern, random));
        });
    }
}

Comparison compare_quotients(float dividend, float divisor) {
    const std::string operands = hex(dividend) + " / " + hex(divisor);
    Comparison plain{stored_as_float(quotient<long double>(dividend, divisor)),
                     stored_as_float(quotient<SoftExtended>(dividend, divisor)), operands};
    if (!(plain.native == plain.soft)) {
        return plain;
    }
    return {stored_as_float(negated_quotient<long double>(dividend, divisor)),
            stored_as_float(negated_quotient<SoftExtended>(dividend, divisor)),
            "-(" + operands + ")"};
}

// The dividend is the float nearest to a float midpoint times the divisor, so the quotient
// lies within a float's rounding error of that midpoint.
float dividend_near_midpoint(float divisor, std::mt19937_64& random) {
    constexpr int midpoint_bits = boundary::float_bits + 1;
    const auto midpoint_significand = static_cast<double>(random() >> (64 - midpoint_bits) | 1 |
                                                          std::uint64_t{1} << (midpoint_bits - 1));
    const double midpoint = std::ldexp(midpoint_significand, -midpoint_bits);
    return static_cast<float>(midpoint * static_cast<double>(divisor));
}

TEST(QuotientsAgainstHardware, ModerateArbitraryAndNearMidpoints) {
    SKIP_WITHOUT_HARDWARE_EXTENDED();
    std::mt19937_64 random(6);
    expect_no_differences(
        [&] { return compare_quotients(moderate_float(random), moderate_float(random)); });
    expect_no_differences([&] { return compare_quotients(any_float(random), any_float(random)); });
    expect_no_differences([&] {
        const float divisor = moderate_float(random);
        return compare_quotients(dividend_near_midpoint(divisor, random), divisor);
    });
}

// ---- Every operation on arbitrary doubles, the special values included ----

enum class Operation { add, subtract, multiply, divide, negate };

template <class Number>
Number apply(Operation operation, Number a, Number b) {
    switch (operation) {
        case Operation::add:
            return a + b;
        case Operation::subtract:
            return a - b;
        case Operation::multiply:
            return a * b;
        case Operation::divide:
            return a / b;
        case Operation::negate:
            break;
    }
    return -a;
}

struct NamedOperation {
    const char* name;
    Operation operation;
};

const NamedOperation operations[] = {
    {"+", Operation::add},    {"-", Operation::subtract},    {"*", Operation::multiply},
    {"/", Operation::divide}, {"negate", Operation::negate},
};

TEST(OperationsAgainstHardware, ArbitraryDoublesStoredAsDoubleAndAsFloat) {
    SKIP_WITHOUT_HARDWARE_EXTENDED();
    std::mt19937_64 random(7);
    for (const NamedOperation& named : operations) {
        SCOPED_TRACE(named.name);
        const auto next_case = [&](bool store_as_float) {
            const double a = any_double(random);
            const double b = any_double(random);
            const long double native = apply<long double>(named.operation, a, b);
            const SoftExtended soft = apply<SoftExtended>(named.operation, a, b);
            const std::string operands = hex(a) + " " + named.name + " " + hex(b);
            if (store_as_float) {
                return Comparison{stored_as_float(native), stored_as_float(soft), operands};
            }
            return Comparison{stored_as_double(native), stored_as_double(soft), operands};
        };
        expect_no_differences([&] { return next_case(false); });
        expect_no_differences([&] { return next_case(true); });
    }
}

// ---- Operands and results below the 80-bit normal range ----

// Values from 2^-16450 (below the smallest subnormal) to 2^-16370, so that some operands and
// results are normal, most subnormal and some round to zero or up to the smallest normal.
struct TinyOperand {
    long double native;
    SoftExtended soft;
};

TinyOperand tiny_operand(std::mt19937_64& random) {
    constexpr int lowest_exponent = -16450;
    constexpr int highest_exponent = -16370;
    constexpr int significand_scale = -63;
    const std::uint64_t significand = random() | std::uint64_t{1} << 63;
    const int exponent =
        std::uniform_int_distribution<int>(lowest_exponent, highest_exponent)(random);
    const bool negative = (random() & 1) != 0;
    const long double magnitude =
        std::ldexp(static_cast<long double>(significand), exponent + significand_scale);
    return {negative ? -magnitude : magnitude,
            ext::round_to_extended(negative, significand, exponent + significand_scale)};
}

// A factor or divisor that moves a tiny value across the subnormal range: 2^-40 to 2^40.
double moderate_double(std::mt19937_64& random) {
    constexpr int spread = 40;
    const double unit = std::uniform_real_distribution<double>(-2.0, 2.0)(random);
    return std::ldexp(unit, std::uniform_int_distribution<int>(-spread, spread)(random));
}

std::string hex(long double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%La", value);
    return text;
}

TEST(SubnormalsAgainstHardware, OperandsAndResultsBelowTheNormalRange) {
    SKIP_WITHOUT_HARDWARE_EXTENDED();
    std::mt19937_64 random(9);
    expect_no_differences([&] {
        const TinyOperand a = tiny_operand(random);
        return Comparison{stored_as_double(a.native), stored_as_double(a.soft), hex(a.native)};
    });
    for (const NamedOperation& named : operations) {
        SCOPED_TRACE(named.name);
        expect_no_differences([&] {
            const TinyOperand a = tiny_operand(random);
            const TinyOperand b = tiny_operand(random);
            return Comparison{stored_as_double(apply(named.operation, a.native, b.native)),
                              stored_as_double(apply(named.operation, a.soft, b.soft)),
                              hex(a.native) + " " + named.name + " " + hex(b.native)};
        });
        expect_no_differences([&] {
            const TinyOperand a = tiny_operand(random);
            const double b = moderate_double(random);
            return Comparison{stored_as_double(apply<long double>(named.operation, a.native, b)),
                              stored_as_double(apply<SoftExtended>(named.operation, a.soft, b)),
                              hex(a.native) + " " + named.name + " " + hex(b)};
        });
    }
}

template <class Number>
std::array<bool, 6> relations(Number a, Number b) {
    return {a<b, a <= b, a == b, a != b, a> b, a >= b};
}

TEST(ComparisonsAgainstHardware, ArbitraryDoublesAndTheirNegations) {
    SKIP_WITHOUT_HARDWARE_EXTENDED();
    std::mt19937_64 random(8);
    int mismatches = 0;
    for (int i = 0; i < cases_per_source; ++i) {
        const double a = any_double(random);
        // Equal values and +0 against -0 must come up, not only unequal ones.
        const double b = (random() & 1) != 0 ? any_double(random) : std::fabs(a);
        const bool agree = relations<long double>(a, b) == relations<SoftExtended>(a, b);
        if (!agree && ++mismatches <= reported_mismatches) {
            ADD_FAILURE() << hex(a) << " against " << hex(b);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
