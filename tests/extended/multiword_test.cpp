// The normalised two-word product of the exponential's first step against products worked out
// exactly (Python's integers), at the ends of its range.
#include <gtest/gtest.h>

#include <cstdint>

#include "multiword.hpp"

namespace {

using ext::multiword::from_words;
using ext::multiword::high_word;
using ext::multiword::multiply_normalised;
using ext::multiword::Wide;

constexpr std::uint64_t all_ones = ~std::uint64_t{0};
constexpr std::uint64_t half = std::uint64_t{1} << 63;

struct NormalisedCase {
    const char* name;
    std::uint64_t a_high, a_low, b_high, b_low;
    std::uint64_t high, low;
    int zeros;
};

// A product at or above 1/2 has no leading zero, and nothing may come in from below it: an
// exponential's table entry for j = 255 times exp(r) / 2 with r at the top of its range.
const NormalisedCase normalised_cases[] = {
    {"three quarters squared, no zero", 0xC000000000000000, 1, 0xC000000000000000, 1,
     0x9000000000000000, 1, 0},
    {"just above one half, no zero", half, all_ones, all_ones, 0x8000000000000001, half,
     0xBFFFFFFFFFFFFFFF, 0},
    {"largest", all_ones, all_ones, all_ones, all_ones, all_ones, 0xFFFFFFFFFFFFFFFE, 0},
    {"smallest, exact", half, 0, half, 0, half, 0, 1},
    {"one quarter and a little", half, 1, half, 1, half, 2, 1},
    {"just below one half, the last bit from below", 0xB504F333F9DE6484, 0x597D89B3754ABE9F,
     0xB504F333F9DE6484, 0x597D89B3754ABE9F, all_ones, all_ones, 1},
};

TEST(Multiword, NormalisedProductIsTheExactOneTruncated) {
    for (const NormalisedCase& c : normalised_cases) {
        SCOPED_TRACE(c.name);
        const auto product =
            multiply_normalised(from_words(c.a_high, c.a_low), from_words(c.b_high, c.b_low));
        EXPECT_EQ(high_word(product.value), c.high);
        EXPECT_EQ(static_cast<std::uint64_t>(product.value), c.low);
        EXPECT_EQ(product.zeros, c.zeros);
    }
}

}  // namespace
