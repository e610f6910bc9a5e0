// Linked as the programs are, and reads the x87 control word before anything else in main: the
// set-up of the floating-point environment must have happened before the program's own code.
// Ends with 0 when the x87 rounds to a 64-bit significand and to nearest, 1 when it does not,
// and 77 (a skipped test) where long double is not the x87's.
#include <cstdio>

#include "x87_precision.hpp"

int main() {
    constexpr int not_in_use = 77;
    const unsigned word = ext::x87_control_word();
    if (!ext::x87_in_use) {
        return not_in_use;
    }
    std::printf("x87 control word at main: %#06x\n", word);
    return ext::x87_precision_is_full() ? 0 : 1;
}
