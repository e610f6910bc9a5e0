/*
 * Checks the console's conversions between numbers and text, in both directions, from tables of
 * cases. One test compares the exact text given for a double; the other two hand words to the
 * parsers, which return whether they accept a word and write the number through their second
 * argument. The loops use EXPECT rather than ASSERT, so one failing row does not hide the next,
 * and each message carries the row's input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "console.hpp"

namespace {

struct RealCase {
    double value;
    const char* text;
};

TEST(DefaultRealFormat, GeneralNotationWithSixDigits) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Six significant digits, as printf's %g gives: 123456 has exponent 5 and stays plain, 1234567
    // has exponent 6 and becomes 1.23457e+06. 1110.125 is exact in binary, so it is a true tie and
    // goes to the even digit, 1110.12.
    const RealCase cases[] = {
        {0.1, "0.1"},
        {1e6, "1e+06"},
        {1e-5, "1e-05"},
        {-0.402068182, "-0.402068"},
        {1110.125, "1110.12"},
        {0.0, "0"},
        {-0.0, "-0"},
        {123456.0, "123456"},
        {1234567.0, "1.23457e+06"},
        {inf, "+INF"},
        {-inf, "-INF"},
        {nan, "+NAN"},
        {-nan, "-NAN"},
    };
    for (const RealCase& c : cases) {
        EXPECT_EQ(std::string(console::format_real(c.value).view()), c.text) << c.value;
    }
}

struct ParseCase {
    const char* text;
    bool accepted;
    double value;
};

TEST(ParseDecimalReal, AcceptsWholeDecimalWordsOnly) {
    const ParseCase cases[] = {
        {"0", true, 0.0},
        {"-2", true, -2.0},
        {"+1.5", true, 1.5},
        {".5", true, 0.5},
        {"5.", true, 5.0},
        {"1e3", true, 1000.0},
        {"1.5E-2", true, 0.015},
        {"1e-400", true, 0.0},
        {"", false, 0},
        {"-", false, 0},
        {".", false, 0},
        {"1e", false, 0},
        {"1e+", false, 0},
        {"12abc", false, 0},
        {"abc", false, 0},
        {"1,5", false, 0},
        {"inf", false, 0},
        {"nan", false, 0},
        {"0x10", false, 0},
        {"1e999", false, 0},
        {"--1", false, 0},
        {"1.2.3", false, 0},
        // Overflow is refused on both sides; a negative underflow keeps its sign.
        {"-1e400", false, 0},
        {"-1e999", false, 0},
        {"-1e-400", true, -0.0},
    };
    for (const ParseCase& c : cases) {
        // No row expects -1234.5, so finding it afterwards shows that a refusal wrote nothing.
        double value = -1234.5;
        EXPECT_EQ(console::parse_decimal_real(c.text, value), c.accepted) << c.text;
        if (c.accepted) {
            EXPECT_EQ(value, c.value) << c.text;
            // -0.0 == 0.0 holds, so only the sign bit tells the result of -1e-400 from a plain
            // zero.
            EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.text;
        } else {
            EXPECT_EQ(value, -1234.5) << "a refused word must leave the value alone: " << c.text;
        }
    }
}

TEST(ParseDecimalInt, AcceptsThe32BitRangeOnly) {
    struct IntCase {
        const char* text;
        bool accepted;
        int value;
    };
    // 2147483648 does not fit an int, so the lowest value is built as -2147483647 - 1.
    const IntCase cases[] = {
        {"6", true, 6},
        {"-2", true, -2},
        {"+7", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999999", false, 0},
        {"1.0", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"6x", false, 0},
    };
    for (const IntCase& c : cases) {
        int value = 42;
        EXPECT_EQ(console::parse_decimal_int(c.text, value), c.accepted) << c.text;
        EXPECT_EQ(value, c.accepted ? c.value : 42) << c.text;
    }
}

}  // namespace
