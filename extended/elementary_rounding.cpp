#include "elementary_rounding.hpp"

#include <algorithm>
#include <bit>

#include "bit_copy.hpp"
#include "elementary.hpp"

namespace ext::elementary {
namespace {

using multiword::word_bits;

constexpr int significand_bits = 64;
// The 80-bit subnormals are multiples of 2^-16445; finite values lie below 2^16384.
constexpr int subnormal_quantum_exponent = -16445;
constexpr int max_exponent = 16383;

std::atomic<std::uint64_t> retried{0};
std::atomic<std::uint64_t> undecided{0};

// Bit `index` of the integer source[0..size), counted from its least significant bit; bits
// outside read as zero.
bool bit_at(const std::uint64_t* source, int size, int index) {
    if (index < 0 || index >= size * word_bits) {
        return false;
    }
    const int word = size - 1 - index / word_bits;
    return ((source[word] >> (index % word_bits)) & 1) != 0;
}

bool any_bit_below(const std::uint64_t* source, int size, int index) {
    const int whole_words = std::min(index / word_bits, size);
    for (int i = 0; i < whole_words; ++i) {
        if (source[size - 1 - i] != 0) {
            return true;
        }
    }
    if (whole_words == size) {
        return false;
    }
    const std::uint64_t mask = (std::uint64_t{1} << (index % word_bits)) - 1;
    return (source[size - 1 - whole_words] & mask) != 0;
}

// The integer source >> shift (shift >= 0), of which at most 64 bits may remain.
std::uint64_t bits_above(const std::uint64_t* source, int size, int shift) {
    const int first_bit = size * word_bits - shift - word_bits;
    if (first_bit >= 0) {
        return multiword::word_at(source, size, first_bit, 0);
    }
    return -first_bit < word_bits ? source[0] >> -first_bit : 0;
}

int bit_length(const std::uint64_t* source, int size) {
    for (int i = 0; i < size; ++i) {
        if (source[i] != 0) {
            return (size - i) * word_bits - std::countl_zero(source[i]);
        }
    }
    return 0;
}

}  // namespace

SoftExtended round_scaled(bool negative, const std::uint64_t* source, int size, int scale) {
    const int length = bit_length(source, size);
    if (length == 0) {
        return SoftExtended::zero(negative);
    }
    // 64 significant bits, but none below the smallest subnormal's place.
    const int dropped = std::max(length - significand_bits, subnormal_quantum_exponent - scale);
    multiword::Wide kept = 0;
    if (dropped <= 0) {
        kept = multiword::Wide{bits_above(source, size, 0)} << -dropped;
    } else {
        kept = dropped < length ? bits_above(source, size, dropped) : 0;
        const bool half = bit_at(source, size, dropped - 1);
        const bool beyond_half = any_bit_below(source, size, dropped - 1);
        if (half && (beyond_half || (kept & 1) != 0)) {
            ++kept;
        }
    }
    if (kept == 0) {
        return SoftExtended::zero(negative);
    }
    int exponent = scale + dropped + significand_bits - 1;
    if (kept >> significand_bits != 0) {
        kept >>= 1;
        ++exponent;
    }
    const auto significand = static_cast<std::uint64_t>(kept);
    const int normalising_shift = std::countl_zero(significand);
    exponent -= normalising_shift;
    if (exponent > max_exponent) {
        return SoftExtended::infinity(negative);
    }
    return SoftExtended::finite(negative, significand << normalising_shift, exponent);
}

DoubleParts parts_of(double x) {
    constexpr int fraction_bits = 52;
    constexpr int exponent_bias = 1023;
    constexpr std::uint64_t exponent_mask = 0x7ff;
    const auto bits = bit_copy<std::uint64_t>(x);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << fraction_bits) - 1);
    const auto biased = static_cast<int>((bits >> fraction_bits) & exponent_mask);
    if (biased == 0) {
        return {fraction, 1 - exponent_bias - fraction_bits};
    }
    return {fraction | (std::uint64_t{1} << fraction_bits), biased - exponent_bias - fraction_bits};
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
