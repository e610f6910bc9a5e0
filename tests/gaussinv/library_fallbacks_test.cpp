// The web build converts reals and copies bits through the fallbacks of library_fallbacks.hpp,
// which only the browser tests would otherwise run: here they must agree with the standard
// functions, bit for bit, on the texts and values gaussinv converts and on their edges.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

#include "library_fallbacks.hpp"

namespace {

using ext::fallback::fixed_from_chars;
using ext::fallback::fixed_to_chars;

std::string standard_fixed(double value, int decimals) {
    char text[ext::fallback::longest_fixed_text];
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    // std::to_chars writes no terminating NUL, so the string is built from the range up to the
    // returned pointer.
    return {text, result.ptr};
}

// EXPECT_EQ is used because this function returns a string: an ASSERT macro returns without a
// value and would not compile here.
std::string fallback_fixed(double value, int decimals) {
    char text[ext::fallback::longest_fixed_text];
    const auto result = fixed_to_chars(text, text + sizeof text, value, decimals);
    EXPECT_EQ(result.ec, std::errc{});
    return {text, result.ptr};
}

struct FixedCase {
    const char* name;
    double value;
    int decimals;
    std::string_view expected;
};

// 0.125 and 0.375 are exact in binary and lie halfway between two texts, 0.12 and 0.13 or 0.37 and
// 0.38; the even last digit wins.
const FixedCase fixed_cases[] = {
    {"tie to even below", 0.125, 2, "0.12"},
    {"tie to even above", 0.375, 2, "0.38"},
    // 2.675 is 2.67499999..., so the exact binary value decides.
    {"binary value below a decimal tie", 2.675, 2, "2.67"},
    {"negative zero", -0.0, 2, "-0.00"},
    {"small negative", -0.004, 2, "-0.00"},
    {"single precision's nearest to 10^15 - 1", 999999986991104.0, 2, "999999986991104.00"},
    {"largest float", static_cast<double>(std::numeric_limits<float>::max()), 2,
     "340282346638528859811704183484516925440.00"},
    {"no decimals, tie to even", 2.5, 0, "2"},
    {"smallest subnormal", std::numeric_limits<double>::denorm_min(), 20, "0.00000000000000000000"},
};

TEST(FixedToChars, AgreesWithTheStandard) {
    for (const auto& c : fixed_cases) {
        SCOPED_TRACE(c.name);
        // Comparing both sides with the written-out text shows which one departs from it.
        EXPECT_EQ(standard_fixed(c.value, c.decimals), c.expected);
        EXPECT_EQ(fallback_fixed(c.value, c.decimals), c.expected);
    }
}

// Every cell of a table is a single-precision value widened to double.
TEST(FixedToChars, AgreesOnRandomFloats) {
    // The fixed seed gives the same sequence on each run, so a mismatch can be reproduced.
    std::mt19937 engine(20240611);
    for (int i = 0; i < 200000; ++i) {
        // Any 32-bit pattern is a float, so both signs, subnormals and large exponents turn up.
        // About one in 256 has all its exponent bits set and is skipped below as an infinity or
        // NaN.
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(engine()));
        if (!std::isfinite(value)) {
            continue;
        }
        ASSERT_EQ(fallback_fixed(value, 2), standard_fixed(value, 2)) << value;
    }
}

TEST(FixedToChars, TooSmallABufferIsRefused) {
    // "12.50" needs five characters. The refusal has the form std::to_chars gives it:
    // value_too_large, with the pointer at the end of the buffer.
    char text[4];
    const auto result = fixed_to_chars(text, text + sizeof text, 12.5, 2);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    EXPECT_EQ(result.ptr, text + sizeof text);
}

// There is no expected value here: std::from_chars supplies it when the test runs.
struct ReadCase {
    const char* name;
    std::string text;
};

// 9007199254740993 is 2^53 + 1, halfway between the doubles ending in 992 and 994. The tie goes to
// 992, but a single non-zero digit far behind the point must tip it to 994, so no digit may be
// dropped unseen.
const ReadCase read_cases[] = {
    {"decimal fraction", "0.1"},
    {"minus and point", "-.5"},
    {"trailing point", "5."},
    {"fifteen nines", "999999999999999"},
    {"leading zeros", "00000000000001."},
    {"stops at a second minus sign", "1.5-2"},
    {"stops at an exponent", "1e5"},
    {"stops at a comma", "1,5"},
    {"halfway between two doubles, to even", "9007199254740993"},
    {"just above halfway", "9007199254740993.0000000000000001"},
    {"lone minus sign", "-"},
    {"minus sign and point", "-."},
    {"lone point", "."},
    {"plus sign", "+1"},
    {"leading blank", " 1"},
    {"hexadecimal", "0x10"},
    {"empty", ""},
    {"infinity by name", "inf"},
    {"infinity by its long name", "-Infinity"},
    {"stops after the name", "infx"},
    {"part of a name", "-in"},
    {"not a number", "nan"},
    {"negative not a number", "-nan"},
    {"beyond the range", "1" + std::string(400, '0')},
    {"subnormal", "0." + std::string(320, '0') + "1"},
    {"below the range", "0." + std::string(400, '0') + "1"},
    {"below half the smallest subnormal", "0." + std::string(323, '0') + "247032822920623272"},
};

TEST(FixedFromChars, AgreesWithTheStandard) {
    // Both variables start from this value, so a fallback that writes its argument on a failure
    // where the standard function leaves it alone shows up in the comparison of the bits.
    constexpr double untouched = -12345.678;
    for (const auto& c : read_cases) {
        SCOPED_TRACE(c.name);
        const char* first = c.text.data();
        const char* last = first + c.text.size();
        double standard_value = untouched;
        double fallback_value = untouched;
        const auto standard =
            std::from_chars(first, last, standard_value, std::chars_format::fixed);
        const auto fallback = fixed_from_chars(first, last, fallback_value);
        EXPECT_EQ(fallback.ptr - first, standard.ptr - first);
        EXPECT_EQ(fallback.ec, standard.ec);
        // Bits are compared because == would take -0.0 for 0.0 and would fail for two equal NaNs.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(fallback_value),
                  std::bit_cast<std::uint64_t>(standard_value))
            << fallback_value << " " << standard_value;
    }
}

TEST(FixedFromChars, TextLongerThanAnyDoubleWrittenOutIsRefused) {
    // The value is plainly 1 and std::from_chars would accept it, so this case cannot stand in the
    // table above; the fallback refuses it for its length alone and reports that nothing was
    // consumed.
    const std::string text = "1." + std::string(ext::fallback::longest_fixed_input, '0');
    double value = 0;
    const auto result = fixed_from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(result.ec, std::errc::invalid_argument);
    EXPECT_EQ(result.ptr, text.data());
}

struct BitsCase {
    const char* name;
    double value;
    std::uint64_t bits;
};

const BitsCase bits_cases[] = {
    {"one", 1.0, 0x3FF0'0000'0000'0000},
    {"negative zero", -0.0, 0x8000'0000'0000'0000},
    {"smallest subnormal", std::numeric_limits<double>::denorm_min(), 1},
};

TEST(BitCopy, GivesTheObjectRepresentation) {
    for (const auto& c : bits_cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ext::fallback::bit_copy<std::uint64_t>(c.value), c.bits);
        EXPECT_EQ(ext::fallback::bit_copy<double>(c.bits), c.value);
    }
    // This also requires the copy to work in a constant expression. 1.0f has sign 0, biased
    // exponent 127 and an empty fraction: 127 * 2^23 = 0x3F800000.
    static_assert(ext::fallback::bit_copy<std::uint32_t>(1.0f) == 0x3F80'0000);
}

}  // namespace
