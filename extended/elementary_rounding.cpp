#include "elementary_rounding.hpp"

#include <atomic>
#include <bit>

#include "elementary.hpp"

namespace ext::elementary {
namespace {

using multiword::Wide;
using multiword::word_bits;

std::atomic<std::uint64_t> retried{0};
std::atomic<std::uint64_t> undecided{0};

// Whether any bit of source[0..size) from bit `first_bit` on (bit 0 being the top bit of
// source[0]) is set.
bool any_bit_from(const std::uint64_t* source, int size, int first_bit) {
    const int word = first_bit / word_bits;
    if (word >= size) {
        return false;
    }
    const int offset = first_bit % word_bits;
    if ((source[word] << offset) != 0) {
        return true;
    }
    for (int i = word + 1; i < size; ++i) {
        if (source[i] != 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The top 127 bits of the integer, with every bit below them folded into the lowest ("sticky"):
// a rounding at 64 bits or fewer sees the same value between the same two neighbours.
SoftExtended round_scaled(bool negative, const std::uint64_t* source, int size, int scale) {
    const int zeros = multiword::leading_zeros(source, size);
    const int length = size * word_bits - zeros;
    if (length == 0) {
        return SoftExtended::zero(negative);
    }
    constexpr int kept_bits = 2 * word_bits - 1;
    const Wide window = (Wide{multiword::word_at(source, size, zeros, 0)} << word_bits) |
                        multiword::word_at(source, size, zeros, 1);
    const bool lost = (window & 1) != 0 || any_bit_from(source, size, zeros + 2 * word_bits);
    const Wide kept = (window >> 1) | (lost ? 1 : 0);
    return round_to_extended(negative, kept, scale + length - kept_bits);
}

bool same_bits(SoftExtended a, SoftExtended b) {
    return a.kind() == b.kind() && a.is_negative() == b.is_negative() &&
           a.significand() == b.significand() && a.exponent() == b.exponent();
}

void count_retry() {
    retried.fetch_add(1, std::memory_order_relaxed);
}

void count_undecided() {
    undecided.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace ext::elementary

namespace ext {

AccuratePathCounts accurate_path_counts() {
    return {elementary::retried.load(std::memory_order_relaxed),
            elementary::undecided.load(std::memory_order_relaxed)};
}

}  // namespace ext
