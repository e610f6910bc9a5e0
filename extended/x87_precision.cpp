#include "x87_precision.hpp"

#include <cfenv>

namespace ext {

#if defined(NUMLAB_X87_IN_USE)
namespace {

// The control word's fields: precision control in bits 8-9 (3 for a 64-bit significand) and
// rounding control in bits 10-11 (0 for to nearest).
constexpr unsigned precision_and_rounding_mask = 0x0F00;
constexpr unsigned full_precision_to_nearest = 0x0300;

}  // namespace

unsigned x87_control_word() {
    unsigned short word = 0;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

void load_x87_control_word(unsigned word) {
    const auto loaded = static_cast<unsigned short>(word);
    __asm__ volatile("fldcw %0" : : "m"(loaded));
}

void set_x87_precision() {
    std::fesetround(FE_TONEAREST);
    const unsigned word = x87_control_word();
    load_x87_control_word((word & ~precision_and_rounding_mask) | full_precision_to_nearest);
}

bool x87_precision_is_full() {
    return (x87_control_word() & precision_and_rounding_mask) == full_precision_to_nearest;
}
#else
unsigned x87_control_word() {
    return 0;
}

void load_x87_control_word(unsigned) {}

void set_x87_precision() {
    std::fesetround(FE_TONEAREST);
}

bool x87_precision_is_full() {
    return true;
}
#endif

}  // namespace ext

// Set before main in every binary that links the library. extended/CMakeLists.txt names this
// object to the linker, which would otherwise leave it out of the archive: nothing calls into
// this file.
extern "C" {
extern const bool numlab_x87_precision_set;
const bool numlab_x87_precision_set = (ext::set_x87_precision(), true);
}
