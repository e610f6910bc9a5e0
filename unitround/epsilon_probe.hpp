// The decimal machine-epsilon probe: the first negative power of ten that vanishes when it is
// added to 1 in double-precision arithmetic.
#pragma once

#include <array>
#include <cstddef>

namespace unitround {

// One pass of the probe, as the probe rounded it: 10^-k and 1 + 10^-k, each a double.
struct Probe {
    int k;
    double quotient;
    double sum;
    bool equals_one;
};

// IEEE doubles need 16 passes and a 64-bit sum would need 20: room for both and more. Passes
// beyond it are made but not kept.
inline constexpr std::size_t most_kept_probes = 32;

struct ProbeRecord {
    std::array<Probe, most_kept_probes> probes{};
    std::size_t count = 0;
};

// Adds 10^-1, 10^-2, ... to 1, each sum rounded to double, until the sum equals 1. Returns
// the exponent the program prints after "10e": -(k + 1) when 10^-k vanished, which read as
// "10e-(k+1)" is 10^-k again. IEEE doubles give -17. Keeps each pass in record.
int decimal_epsilon_exponent(ProbeRecord& record);
int decimal_epsilon_exponent();

// Hands the passes under the name "unitround-steps", in this order: the double's epsilon, the
// spacing of doubles just above 1, 1 if the arithmetic rounds to nearest (0 otherwise), the
// number of passes kept; then for each pass k, 10^-k, 1 + 10^-k and 1 if that sum equals 1.
void hand_probes_to_page(const ProbeRecord& record);

}  // namespace unitround
