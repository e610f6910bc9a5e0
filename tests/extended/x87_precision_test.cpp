// The set-up repairs whatever precision and rounding the start-up code left, and keeps the
// rest of the control word: afterwards 1 + 2^-60, which needs 61 significant bits, stays
// above 1 in the x87's registers.
#include <gtest/gtest.h>

#include "x87_precision.hpp"

namespace {

constexpr unsigned precision_and_rounding_mask = 0x0F00;

struct StartCase {
    const char* name;
    unsigned control_word;
};

// Windows' own start-up for x87 code and the C runtime's CRT_fp8 leave 53 bits.
const StartCase start_cases[] = {
    {"53_bit_significand", 0x027F},
    {"24_bit_significand_rounding_up", 0x087F},
    {"toward_zero_with_an_exception_unmasked", 0x0F7E},
};

// In long double, the x87's own type, also where Extended is the software model (the soft
// build), which has no volatile or integer constructors to offer.
bool keeps_sixty_four_bits() {
    const volatile long double one = 1.0L;
    const long double tiny = 1.0L / static_cast<long double>(1ULL << 60);
    return one + tiny != 1.0L;
}

// Puts back the control word it found, however the scope is left: a failed ASSERT returns
// at once, and a start case's word, with an exception unmasked, would stay loaded for the
// tests that run next (and for GoogleTest's own arithmetic).
class ControlWordKept {
  public:
    ControlWordKept() : found_(ext::x87_control_word()) {}
    ~ControlWordKept() { ext::load_x87_control_word(found_); }
    ControlWordKept(const ControlWordKept&) = delete;
    ControlWordKept& operator=(const ControlWordKept&) = delete;

  private:
    unsigned found_;
};

// Each test leaves the control word as it found it, whether it passed or not.
class X87Precision : public ::testing::Test {
  protected:
    void TearDown() override { EXPECT_EQ(ext::x87_control_word(), found_); }

  private:
    unsigned found_ = ext::x87_control_word();
};

TEST_F(X87Precision, SetUpGivesSixtyFourBitsToNearestAndKeepsTheMasks) {
    if (!ext::x87_in_use) {
        GTEST_SKIP() << "long double is not the x87's here";
    }
    const ControlWordKept kept;
    for (const StartCase& c : start_cases) {
        SCOPED_TRACE(c.name);
        ext::load_x87_control_word(c.control_word);
        ASSERT_FALSE(ext::x87_precision_is_full());
        ext::set_x87_precision();
        EXPECT_TRUE(ext::x87_precision_is_full());
        EXPECT_TRUE(keeps_sixty_four_bits());
        EXPECT_EQ(ext::x87_control_word() & ~precision_and_rounding_mask,
                  c.control_word & ~precision_and_rounding_mask);
    }
}

}  // namespace
