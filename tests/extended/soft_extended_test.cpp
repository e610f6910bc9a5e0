// The software model's results for chosen operands, on every machine: rounding of each
// operation to 64 bits, the x87's special values, rounding to double and float, and the cases
// of the laboratory's programs that only the 64-bit rounding decides.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <compare>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <string_view>

#include "fields.hpp"
#include "soft_extended.hpp"

namespace {

using ext::SoftExtended;
using Kind = SoftExtended::Kind;

constexpr std::uint64_t integer_bit = std::uint64_t{1} << 63;
// Bit 63 is the leading 1, which the 80-bit format stores explicitly, and bit 62 marks a NaN as
// quiet.
constexpr std::uint64_t quiet_nan = integer_bit | integer_bit >> 1;
constexpr std::uint64_t all_ones = ~std::uint64_t{0};
constexpr int max_exponent = 16383;

using extended_test::Fields;
using extended_test::fields;

// A hexadecimal literal ("0x1.8p-3") of at most 64 significant bits, read exactly whatever the
// width of long double on the machine.
SoftExtended exactly(std::string_view literal) {
    // Sixteen hexadecimal digits after a leading 1 make 65 bits: "0x1.0000000000000002p0" is read
    // as 2^64 + 2 and fits 64 bits once its trailing zero is gone.
    __extension__ using Wide = unsigned __int128;
    constexpr std::size_t prefix = 2;  // "0x"
    const std::size_t exponent_mark = literal.find('p');
    Wide digits = 0;
    int fraction_digits = 0;
    bool after_point = false;
    for (const char c : literal.substr(prefix, exponent_mark - prefix)) {
        if (c == '.') {
            after_point = true;
            continue;
        }
        // Letters must be lower case. No sign is read, so the result is positive and a negative
        // operand needs a unary minus outside.
        const int digit = c <= '9' ? c - '0' : c - 'a' + 10;
        digits = digits * 16 + static_cast<unsigned>(digit);
        fraction_digits += after_point ? 1 : 0;
    }
    const int exponent = std::atoi(std::string(literal.substr(exponent_mark + 1)).c_str());
    // Each digit after the point is worth four binary places. "0x1.8p-3" gives digits 24 and scale
    // -7; dropping three zeros leaves 3 and -4; a shift of 62 brings the leading 1 to bit 63, and
    // the exponent is -4 + 63 - 62 = -3.
    int scale = exponent - 4 * fraction_digits;
    // Stops at a set bit, so the literal must not be zero. It has to run before the cast below,
    // which keeps just the low 64 bits.
    while ((digits & 1) == 0) {
        digits >>= 1;
        ++scale;
    }
    const auto significand = static_cast<std::uint64_t>(digits);
    const int shift = std::countl_zero(significand);
    return SoftExtended::finite(false, significand << shift, scale + 63 - shift);
}

// The integer bit alone is the significand 1.0. Subnormals are written normalised too, with an
// exponent below the normal range, as in two_to(-16445) for the smallest.
SoftExtended two_to(int exponent) {
    return SoftExtended::finite(false, integer_bit, exponent);
}

// The payload belongs in the bits below the quiet bit; with 0 and a negative sign this is the
// default NaN.
SoftExtended nan_with(bool negative, std::uint64_t payload) {
    return SoftExtended::nan(negative, quiet_nan | payload);
}

enum class Op { add, subtract, multiply, divide };

SoftExtended apply(SoftExtended a, Op op, SoftExtended b) {
    switch (op) {
        case Op::add:
            return a + b;
        case Op::subtract:
            return a - b;
        case Op::multiply:
            return a * b;
        case Op::divide:
            break;
    }
    return a / b;
}

// The operands are SoftExtended, so the doubles and floats written in a row are converted on the
// way in, and the tables rely on that loading being exact.
struct OperationCase {
    const char* name;
    SoftExtended a;
    Op op;
    SoftExtended b;
    SoftExtended expected;
};

void expect_results(const OperationCase& c) {
    SCOPED_TRACE(c.name);
    // Fields are compared instead of values, because == takes -0 for +0 and finds a NaN unequal to
    // itself.
    EXPECT_EQ(fields(apply(c.a, c.op, c.b)), fields(c.expected));
}

TEST(SoftExtendedRounding, EachOperationRoundsOnceToSixtyFourBits) {
    // Significands of 64 bits are 2^-63 apart just above 1 and 2^-64 just below, so sums tie at
    // 2^-64 and differences at 2^-65. An addend of 2^-64 * (1 + 2^-63) has its last bit at 2^-127,
    // and that bit alone lifts the sum off the tie. (1 + 2^-32)^2 is 1 + 2^-31 + 2^-64, a tie that
    // falls to the even 1 + 2^-31. Among the subnormals 2^-16440 / 3 is 32/3 = 10.67 quanta of
    // 2^-16445 and becomes 11, or 1.375 * 2^-16442.
    const OperationCase cases[] = {
        {"a tie goes to the even neighbour below", 1.0, Op::add, 0x1p-64, 1.0},
        {"a tie goes to the even neighbour above", exactly("0x1.0000000000000002p0"), Op::add,
         0x1p-64, exactly("0x1.0000000000000004p0")},
        {"just above a tie rounds up", 1.0, Op::add, exactly("0x1.00000000000001p-64"),
         exactly("0x1.0000000000000002p0")},
        // Operands of 64 bits lose their last bits when aligned; those bits still count.
        {"a tie decided by a bit shifted out of the addend", 1.0, Op::add,
         exactly("0x1.0000000000000002p-64"), exactly("0x1.0000000000000002p0")},
        {"a tie decided by a bit shifted out of the subtrahend", 1.0, Op::subtract,
         exactly("0x1.0000000000000002p-65"), exactly("0x1.fffffffffffffffep-1")},
        {"a subtrahend of half an ulp is a tie, to 1", 1.0, Op::subtract, 0x1p-65, 1.0},
        {"a bit beyond half an ulp below 1 rounds down", 1.0, Op::subtract,
         exactly("0x1.00000000000001p-65"), exactly("0x1.fffffffffffffffep-1")},
        {"a subtrahend far below half an ulp leaves 1", 1.0, Op::subtract, 0x1p-200, 1.0},
        {"an addend far below half an ulp leaves 1", 1.0, Op::add, 0x1p-200, 1.0},
        {"cancellation is exact", exactly("0x1.0000000000000002p0"), Op::subtract, 1.0, 0x1p-63},
        {"a product tie goes to even", exactly("0x1.00000001p0"), Op::multiply,
         exactly("0x1.00000001p0"), exactly("0x1.00000002p0")},
        {"a product of 64-bit values", exactly("0x1.0000000000000002p0"), Op::multiply,
         exactly("0x1.0000000000000002p0"), exactly("0x1.0000000000000004p0")},
        {"the square of 2^53 - 1 keeps its top 64 bits", 0x1.fffffffffffffp52, Op::multiply,
         0x1.fffffffffffffp52, 0x1.ffffffffffffep105},
        {"one third rounds up", 1.0, Op::divide, 3.0,
         SoftExtended::finite(false, 0xAAAAAAAAAAAAAAABu, -2)},
        {"two thirds rounds up", 2.0, Op::divide, 3.0,
         SoftExtended::finite(false, 0xAAAAAAAAAAAAAAABu, -1)},
        {"one tenth rounds up", 1.0, Op::divide, 10.0,
         SoftExtended::finite(false, 0xCCCCCCCCCCCCCCCDu, -4)},
        {"an exact quotient", 1.0f, Op::divide, 8.0f, 0.125},
        {"a quotient of the largest significands", exactly("0x1.fffffffffffffffep0"), Op::divide,
         exactly("0x1.fffffffffffffffep-1"), 2.0},
        {"a sum rounds up into the next exponent", exactly("0x1.fffffffffffffffep0"), Op::add,
         0x1p-64, 2.0},
        {"beyond the 80-bit range an infinity", SoftExtended::finite(false, all_ones, max_exponent),
         Op::multiply, 2.0, SoftExtended::infinity(false)},
        {"the largest 80-bit value is finite", SoftExtended::finite(false, all_ones, max_exponent),
         Op::multiply, 1.0, SoftExtended::finite(false, all_ones, max_exponent)},
        {"a product below the double range is kept", 0x1p-1074, Op::multiply, 0x1p-1074,
         two_to(-2148)},
        // Below 2^-16382 the x87 denormalises: only multiples of 2^-16445 remain.
        {"a subnormal product loses the bits below 2^-16445", two_to(-16400), Op::multiply,
         exactly("0x1.0000000000000002p0"), two_to(-16400)},
        {"half the smallest subnormal is a tie, to zero", two_to(-16445), Op::multiply, 0.5, 0.0},
        {"above half the smallest subnormal rounds up to it", two_to(-16445), Op::multiply, 0.75,
         two_to(-16445)},
        {"a subnormal quotient, 32/3 quanta, rounds to 11", two_to(-16440), Op::divide, 3.0,
         exactly("0x1.6p-16442")},
    };
    for (const auto& c : cases) {
        expect_results(c);
    }
}

TEST(SoftExtendedSpecialValues, FollowTheX87) {
    const SoftExtended infinity = SoftExtended::infinity(false);
    const SoftExtended indefinite = SoftExtended::default_nan();
    const SoftExtended negative_zero = SoftExtended::zero(true);
    const SoftExtended positive_zero = SoftExtended::zero(false);
    // Of two NaNs the larger significand wins whatever its sign, and with equal significands the
    // positive one. Subtraction must not flip the sign of a NaN subtrahend, although unary minus
    // does, so a - b is not simply a + (-b). For zeros, -0 + -0 and -0 - 0 stay negative while an
    // exact cancellation gives +0.
    const OperationCase cases[] = {
        {"infinity minus infinity is the negative default NaN", infinity, Op::subtract, infinity,
         indefinite},
        {"zero times infinity", 0.0, Op::multiply, infinity, indefinite},
        {"zero over zero", 0.0, Op::divide, -0.0, indefinite},
        {"infinity over infinity", infinity, Op::divide, -infinity, indefinite},
        {"division by zero gives a signed infinity", -1.0, Op::divide, 0.0, -infinity},
        {"division by negative zero", 1.0, Op::divide, -0.0, -infinity},
        {"a finite value over infinity is a signed zero", -1.0, Op::divide, infinity,
         negative_zero},
        {"zero over a negative value is negative zero", 0.0f, Op::divide, -4.0f, negative_zero},
        {"negative zero plus negative zero", -0.0, Op::add, -0.0, negative_zero},
        {"negative zero plus zero", -0.0, Op::add, 0.0, positive_zero},
        {"negative zero minus zero", -0.0, Op::subtract, 0.0, negative_zero},
        {"an exact cancellation is positive zero", -2.0, Op::add, 2.0, positive_zero},
        {"zero times a negative value", 0.0, Op::multiply, -3.0, negative_zero},
        {"zero plus a value is the value", 0.0, Op::add, -5.0, -5.0},
        {"infinity plus a finite value", -infinity, Op::add, 1e300, -infinity},
        {"a NaN passes through", nan_with(false, 1), Op::add, 1.0, nan_with(false, 1)},
        {"a NaN subtrahend keeps its sign", 1.0, Op::subtract, nan_with(false, 1),
         nan_with(false, 1)},
        {"of two NaNs the larger significand wins", nan_with(true, 2), Op::multiply,
         nan_with(false, 1), nan_with(true, 2)},
        {"equal NaNs of opposite signs give the positive one", indefinite, Op::add, -indefinite,
         -indefinite},
        {"equal negative NaNs stay negative", indefinite, Op::divide, indefinite, indefinite},
    };
    for (const auto& c : cases) {
        expect_results(c);
    }
    // Unary minus flips the sign of a NaN and leaves its significand alone.
    EXPECT_EQ(fields(-indefinite), fields(nan_with(false, 0)));
    EXPECT_EQ(fields(indefinite), fields(nan_with(true, 0)));
}

// ---- Loading doubles, floats and ints ----

struct LoadCase {
    const char* name;
    SoftExtended loaded;
    Fields expected;
};

TEST(SoftExtendedLoading, IsExactAndQuietsNaNs) {
    // A double's 53 bits move up by 11 and a float's 24 by 40, so payload bit 0 arrives at bit 11
    // or bit 40. 13 is 1101 in binary, whose four bits go to the top (13 << 60) with exponent 3.
    // The magnitude of INT_MIN, 2^31, does not fit an int, so loading cannot negate it as one. A
    // zero has significand and exponent 0, an infinity the integer bit and exponent 0.
    const LoadCase cases[] = {
        {"the smallest double subnormal is normalised",
         0x1p-1074,
         {Kind::finite, false, integer_bit, -1074}},
        {"the smallest float subnormal", 0x1p-149f, {Kind::finite, false, integer_bit, -149}},
        {"a double's 53 bits lead the significand",
         -0x1.fffffffffffffp0,
         {Kind::finite, true, all_ones << 11, 0}},
        {"negative zero", -0.0, {Kind::zero, true, 0, 0}},
        {"infinity", -INFINITY, {Kind::infinity, true, integer_bit, 0}},
        {"a signalling NaN comes back quiet, payload kept",
         std::bit_cast<double>(std::uint64_t{0x7ff0000000000001}),
         {Kind::nan, false, quiet_nan | std::uint64_t{1} << 11, 0}},
        {"a float NaN's payload",
         std::bit_cast<float>(std::uint32_t{0xffc00001}),
         {Kind::nan, true, quiet_nan | std::uint64_t{1} << 40, 0}},
        {"the most negative int", INT_MIN, {Kind::finite, true, integer_bit, 31}},
        {"an int", 13, {Kind::finite, false, std::uint64_t{13} << 60, 3}},
        {"int zero", 0, {Kind::zero, false, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fields(c.loaded), c.expected);
    }
}

TEST(SoftExtendedLoading, StoringBackGivesEveryDoubleAndFloatUnchanged) {
    constexpr int samples = 100000;
    constexpr std::uint64_t double_quiet_bit = std::uint64_t{1} << 51;
    constexpr std::uint32_t float_quiet_bit = std::uint32_t{1} << 22;
    // The fixed seed repeats the same samples on every run. Random bits reach the unusual patterns
    // as well: about one double in 2048 and one float in 256 has the all-ones exponent of a NaN.
    std::mt19937_64 random(11);
    int changed = 0;
    for (int i = 0; i < samples; ++i) {
        const std::uint64_t double_bits = random();
        const auto float_bits = static_cast<std::uint32_t>(random());
        const double d = std::bit_cast<double>(double_bits);
        const float f = std::bit_cast<float>(float_bits);
        // Loading quiets a signalling NaN, as the x87 does.
        const std::uint64_t double_expected =
            std::isnan(d) ? double_bits | double_quiet_bit : double_bits;
        const std::uint32_t float_expected =
            std::isnan(f) ? float_bits | float_quiet_bit : float_bits;
        // Bit patterns are compared so that payloads and the sign of zero count. Mismatches are
        // added up and checked after the loop, so a failure gives one message instead of
        // thousands.
        if (std::bit_cast<std::uint64_t>(ext::store_double(SoftExtended(d))) != double_expected ||
            std::bit_cast<std::uint32_t>(ext::store_float(SoftExtended(f))) != float_expected) {
            ++changed;
        }
    }
    EXPECT_EQ(changed, 0);
}

// ---- Storing ----

struct DoubleStoreCase {
    const char* name;
    SoftExtended value;
    double expected;
};

TEST(SoftExtendedStore, DoubleRoundsOnceToNearestEven) {
    // Storing drops 11 of the 64 bits, and the midpoint above 1 is 1 + 2^-53. Below 2^-1022 the
    // spacing stays at 2^-1074, so more bits go: 1.5 * 2^-1074 lies between one and two quanta and
    // takes the even two, 2^-1073. 0x1.fffffffffffffp-1023 is half a quantum below 2^-1022 and
    // rounds up into the normal range. At the top, the midpoint above DBL_MAX has 2^1024 as its
    // even neighbour, which becomes infinity.
    const DoubleStoreCase cases[] = {
        {"a tie goes to the even neighbour below", exactly("0x1.00000000000008p0"), 1.0},
        {"a tie goes to the even neighbour above", exactly("0x1.00000000000018p0"),
         0x1.0000000000002p0},
        {"just above a tie rounds up", exactly("0x1.0000000000000802p0"), 0x1.0000000000001p0},
        {"just below a tie rounds down", exactly("0x1.00000000000007fep0"), 1.0},
        {"the smallest subnormal", 0x1p-1074, 0x1p-1074},
        {"half the smallest subnormal is a tie, to zero", two_to(-1075), 0.0},
        {"just above half the smallest subnormal", exactly("0x1.0000000000000002p-1075"),
         0x1p-1074},
        {"a subnormal tie goes to even", exactly("0x1.8p-1074"), 0x1p-1073},
        {"a subnormal rounds up to the smallest normal", exactly("0x1.fffffffffffffp-1023"),
         0x1p-1022},
        {"far below the subnormals a signed zero", -two_to(-1200), -0.0},
        {"the largest double", DBL_MAX, DBL_MAX},
        {"the midpoint above the largest double overflows", exactly("0x1.fffffffffffff8p1023"),
         INFINITY},
        {"just below that midpoint stays finite", exactly("0x1.fffffffffffff7fep1023"), DBL_MAX},
        {"beyond the double range an infinity", -two_to(1100), -HUGE_VAL},
        {"negative zero", SoftExtended::zero(true), -0.0},
        {"the default NaN is negative", SoftExtended::default_nan(),
         std::bit_cast<double>(std::uint64_t{0xfff8000000000000})},
        {"a NaN keeps its leading payload bits", nan_with(false, std::uint64_t{1} << 11 | 1),
         std::bit_cast<double>(std::uint64_t{0x7ff8000000000001})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Compared as bits, since == would accept +0 for -0 and reject two identical NaNs. The
        // numbers are streamed to make a failure readable.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(ext::store_double(c.value)),
                  std::bit_cast<std::uint64_t>(c.expected))
            << ext::store_double(c.value) << " against " << c.expected;
    }
}

struct FloatStoreCase {
    const char* name;
    SoftExtended value;
    float expected;
};

TEST(SoftExtendedStore, FloatRoundsOnceToNearestEven) {
    // The midpoint above 1 is now 1 + 2^-24. The value 1 + 2^-24 + 2^-63 shows that store_float
    // has to round straight from the 64 bits: going through double would lose the 2^-63, leave a
    // tie and give 1 instead of 1 + 2^-23.
    const FloatStoreCase cases[] = {
        {"a tie goes to the even neighbour below", exactly("0x1.000001p0"), 1.0f},
        {"a tie goes to the even neighbour above", exactly("0x1.000003p0"), 0x1.000004p0f},
        {"just above a tie rounds up", exactly("0x1.0000010000000002p0"), 0x1.000002p0f},
        {"the smallest subnormal", 0x1p-149f, 0x1p-149f},
        {"half the smallest subnormal is a tie, to zero", two_to(-150), 0.0f},
        {"a subnormal tie goes to even", exactly("0x1.8p-149"), 0x1p-148f},
        {"the midpoint above the largest float overflows", exactly("0x1.ffffffp127"), INFINITY},
        {"just below that midpoint stays finite", exactly("0x1.fffffefffp127"), FLT_MAX},
        {"a double's range is beyond a float's", -1e300, -INFINITY},
        {"negative zero", SoftExtended::zero(true), -0.0f},
        {"the default NaN is negative", SoftExtended::default_nan(),
         std::bit_cast<float>(std::uint32_t{0xffc00000})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(ext::store_float(c.value)),
                  std::bit_cast<std::uint32_t>(c.expected))
            << ext::store_float(c.value) << " against " << c.expected;
    }
}

// ---- Comparisons ----

struct ComparisonCase {
    const char* name;
    SoftExtended a;
    SoftExtended b;
    std::partial_ordering expected;
};

TEST(SoftExtendedComparison, OrdersLikeTheNumbers) {
    const SoftExtended infinity = SoftExtended::infinity(false);
    // Equal kinds and signs are not enough to compare significands directly: 2.0 has the smaller
    // significand (0x8000000000000000 against 0xC000000000000000 for 1.5) but the larger exponent,
    // and the exponent decides. For negative values the order of the magnitudes is reversed.
    const ComparisonCase cases[] = {
        {"negative zero equals zero", -0.0, 0.0, std::partial_ordering::equivalent},
        {"a NaN is unordered, even with itself", SoftExtended::default_nan(),
         SoftExtended::default_nan(), std::partial_ordering::unordered},
        {"a NaN against a number", 1.0, SoftExtended::default_nan(),
         std::partial_ordering::unordered},
        {"the last of 64 bits counts", exactly("0x1.0000000000000002p0"), 1.0,
         std::partial_ordering::greater},
        {"negative values in reverse", -2.0, -1.0, std::partial_ordering::less},
        {"a larger exponent with a smaller significand", 2.0, 1.5, std::partial_ordering::greater},
        {"negative zero above a negative value", -0.0, -1e-300, std::partial_ordering::greater},
        {"infinity above the largest finite", infinity, DBL_MAX, std::partial_ordering::greater},
        {"minus infinity below everything", -infinity, -DBL_MAX, std::partial_ordering::less},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a <=> c.b, c.expected);
        // Checked beside <=> because a hand-written <=> does not supply ==, so the two could
        // disagree. Both unordered and unequal pairs must give false here.
        EXPECT_EQ(c.a == c.b, c.expected == std::partial_ordering::equivalent);
    }
}

// ---- Cases of the programs that only the 64-bit rounding decides ----

struct ChopCase {
    const char* name;
    double partial;
    double carry_scale;
    double next;
    double scale;
    double expected_sum;
};

// sumorder's chopping step: partial * carry_scale + next * scale, rounded to 64 bits and then to
// double, before the floor.
TEST(SoftExtendedPrograms, ChoppingStepsDecidedByTheSixtyFourBitSum) {
    // In the first row 569 + 7578 would be 8147, but neither 56.9 nor 757.8 is exact in binary,
    // and the stored sum is 2^-40 below 8147. A floor then gives 8146 instead of 8147, a whole
    // unit of the chopped digit. In the second row 704.9 + 8708.1 must come out as 9413 itself.
    const ChopCase cases[] = {
        {"56.9 and 757.8: just below 8147, so the chopped sum is 814.6", 56.9, 10, 757.8, 10,
         0x1.fd2ffffffffffp+12},
        {"70.49 and 870.81: rounds to 9413 exactly, so the chopped sum is 941.3", 70.49, 10, 870.81,
         10, 9413.0},
        {"the worked example's last step", 136.974, 1000, 0.1234, 1000, 137097.4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each factor is converted before multiplying, so both products and the sum round to 64
        // bits; multiplying the doubles first would bring in rounding to 53.
        const SoftExtended sum = SoftExtended(c.partial) * SoftExtended(c.carry_scale) +
                                 SoftExtended(c.next) * SoftExtended(c.scale);
        // Equality has to be exact, as a tolerance would hide the last bit that decides the floor.
        EXPECT_EQ(ext::store_double(sum), c.expected_sum);
    }
}

// Rounding a sum to 64 bits and then to the stored type differs from rounding it once where the
// 64-bit rounding lands on a midpoint of the stored type.
TEST(SoftExtendedPrograms, SumsRoundedTwice) {
    // 1 + 2^-53 + 2^-64: a tie at 64 bits, to even, leaves 1 + 2^-53, a tie to even at 53.
    EXPECT_EQ(ext::store_double(SoftExtended(1.0) + SoftExtended(0x1.002p-53)), 1.0);
    // 1 + 2^-52 + 2^-53 - 2^-64: the 64-bit tie rounds up to the midpoint, which goes up too.
    EXPECT_EQ(ext::store_double(SoftExtended(0x1.0000000000001p0) + SoftExtended(0x1.ffcp-54)),
              0x1.0000000000002p0);
    // The same for float: 1 + 2^-24 + 2^-64 stored as 1.
    EXPECT_EQ(ext::store_float(SoftExtended(1.0f) + SoftExtended(0x1.0000000001p-24)), 1.0f);
}

}  // namespace
