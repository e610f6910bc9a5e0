#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "number_word.hpp"

namespace {

using gaussinv::NumberText;

struct ClassifierCase {
    std::string_view word;
    NumberText expected;
};

const ClassifierCase classifier_cases[] = {
    {"35", NumberText::without_point},
    {"-3", NumberText::without_point},
    {"2.5", NumberText::with_point},
    {"2.", NumberText::with_point},
    {"-.5", NumberText::with_point},  // the point is not first here
    {"", NumberText::refused},        // a number needs a digit
    {"-", NumberText::refused},
    {"-.", NumberText::refused},
    {"3-7", NumberText::refused},  // a minus sign only comes first
    {"7-", NumberText::refused},
    {"1.5-2", NumberText::refused},
    {".5", NumberText::refused},  // a point may not come first
    {".", NumberText::refused},
    {"1.2.3", NumberText::refused},
    {"--1", NumberText::refused},
    {"+1", NumberText::refused},
    {"1e5", NumberText::refused},
    {"1,5", NumberText::refused},
    {"12a", NumberText::refused},
    {" 1", NumberText::refused},
    {std::string_view("1\0"
                      "2",
                      3),
     NumberText::refused},          // a NUL byte does not end the word
    {"\xb9", NumberText::refused},  // bytes above 127 are never digits
};

TEST(GaussinvClassifyNumberText, FollowsTheCharacterRules) {
    for (const auto& c : classifier_cases) {
        EXPECT_EQ(gaussinv::classify_number_text(c.word), c.expected) << '"' << c.word << '"';
    }
}

// Only a word that would be a number but for its exponent gets the hint to write it out.
TEST(GaussinvHasExponent, OnlyNumbersWithAnExponent) {
    const struct {
        const char* word;
        bool has_exponent;
    } cases[] = {
        {"1e5", true},    {"2.5E-3", true}, {"-1e+2", true},
        {"1e-400", true}, {"1e400", false},  // beyond a double: no number anywhere
        {"1e", false},    {"e5", false},    {"1,5e2", false},
        {"15", false},    {"1.5", false},   {"x", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gaussinv::has_exponent(c.word), c.has_exponent) << c.word;
    }
}

TEST(GaussinvWordLength, FifteenCharactersAreAcceptedSixteenRefused) {
    int dimension = -1;
    EXPECT_TRUE(gaussinv::parse_dimension_word("000000000000035", dimension));
    EXPECT_EQ(dimension, 35);
    dimension = -1;
    EXPECT_FALSE(gaussinv::parse_dimension_word("0000000000000035", dimension));
    EXPECT_EQ(dimension, -1) << "a refused word sets no value";
    float element = -1.0F;
    EXPECT_TRUE(gaussinv::parse_element_word("999999999999999", element));
    EXPECT_EQ(element, 999999986991104.0F);
    EXPECT_FALSE(gaussinv::parse_element_word("9999999999999999", element));
    EXPECT_FALSE(gaussinv::parse_element_word("0.5000000000000000", element));
}

struct IntegerCase {
    std::string_view word;
    int expected;
};

const IntegerCase integer_cases[] = {
    {"35", 35},
    {"000000000000035", 35},
    {"0", 0},
    {"-3", -3},
    {"-0", 0},
    {"-", 0},
    {"", 0},
    {"3-7", 3},
    {"3-", 3},
    {"12a", 12},
    {"2147483647", 2147483647},
    {"2147483648", 2147483647},
    {"99999999999", 2147483647},
    {"-2147483648", -2147483647 - 1},
    {"-99999999999", -2147483647 - 1},
    {"9999999999999999999999999", 2147483647},  // no overflow of the accumulator either
};

TEST(GaussinvIntegerWordValue, ReadsTheLeadingIntegerAndClamps) {
    for (const auto& c : integer_cases) {
        EXPECT_EQ(gaussinv::integer_word_value(c.word), c.expected) << '"' << c.word << '"';
    }
}

struct RealCase {
    std::string_view word;
    float expected;
};

const RealCase real_cases[] = {
    {"-.5", -0.5f},
    {"5.", 5.0f},
    {"1.5-2", 1.5f},
    {"1-", 1.0f},
    {"-", 0.0f},
    {"-.", 0.0f},
    {"-0", -0.0f},  // the zero treatment of the input table removes the sign later
    {"0.125", 0.125f},
    {"999999999999999", 999999986991104.0f},
    {"0.0000000000001", 1e-13f},
    {"16777217", 16777216.0f},  // a tie between two floats goes to the even one
};

TEST(GaussinvRealWordValue, ReadsTheLeadingDecimalRoundedToSingle) {
    for (const auto& c : real_cases) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(gaussinv::real_word_value(c.word)),
                  std::bit_cast<std::uint32_t>(c.expected))
            << '"' << c.word << '"';
    }
}

}  // namespace
