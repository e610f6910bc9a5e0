/*
 * Divides 1 by growing powers of ten and adds each quotient to 1 until the sum comes out as 1,
 * recording the passes so that a page can show them. Arithmetic goes through ext::Extended and is
 * stored back to double at each step. The probe has to fill a record before that record is handed
 * over as one flat list, a header followed by a group of values per pass.
 */
#include "epsilon_probe.hpp"

#include <cfenv>
#include <cmath>
#include <limits>
#include <span>

#include "extended.hpp"
#include "page_data.hpp"

namespace unitround {

namespace {
constexpr int initial_counter = 1;
constexpr double initial_divisor = 10.0;
constexpr double one = 1.0;
constexpr double ten = 10.0;

constexpr std::size_t header_values = 4;
constexpr std::size_t probe_values = 4;
constexpr std::size_t page_values = header_values + most_kept_probes * probe_values;

void keep(ProbeRecord& record, const Probe& probe) {
    if (record.count < most_kept_probes) {
        record.probes[record.count++] = probe;
    }
}
}  // namespace

// Appends to record without clearing it, so each probe needs a fresh one.
int decimal_epsilon_exponent(ProbeRecord& record) {
    int counter = initial_counter;
    double divisor = initial_divisor;
    double sum = 0.0;
    do {
        // Every value is rounded to double before it is used again: a sum kept with a
        // 64-bit significand would stay above 1 until 10^-20 and the probe would report -21.
        const double quotient = ext::store_double(ext::Extended(one) / ext::Extended(divisor));
        sum = ext::store_double(ext::Extended(one) + ext::Extended(quotient));
        divisor = ext::store_double(ext::Extended(divisor) * ext::Extended(ten));
        keep(record, {counter, quotient, sum, sum == one});
        ++counter;
    } while (sum != one);
    // 10^-16 is under half the spacing of doubles above 1, so pass 16 ends the loop with counter
    // already at 17, giving -17.
    return -counter;
}

int decimal_epsilon_exponent() {
    ProbeRecord unused;
    return decimal_epsilon_exponent(unused);
}

void hand_probes_to_page(const ProbeRecord& record) {
    // Sized for 32 kept passes, 132 values; 16 passes fill 68.
    double values[page_values];
    std::size_t used = 0;
    values[used++] = std::numeric_limits<double>::epsilon();
    values[used++] = std::nextafter(one, 2 * one) - one;
    values[used++] = std::fegetround() == FE_TONEAREST ? 1 : 0;
    values[used++] = static_cast<double>(record.count);
    for (std::size_t i = 0; i < record.count; ++i) {
        const Probe& probe = record.probes[i];
        values[used++] = probe.k;
        values[used++] = probe.quotient;
        values[used++] = probe.sum;
        values[used++] = probe.equals_one ? 1 : 0;
    }
    console::hand_to_page("unitround-steps", std::span<const double>(values, used));
}

}  // namespace unitround
