// Numbers of N 64-bit words for the correctly rounded functions, most significant word first
// (the order in which elementary_tables.cpp lists its constants), read as a binary fraction in
// [0, 1), words[0] * 2^-64 + words[1] * 2^-128 + ..., or, where an operation says so, as an
// integer. The fraction operations truncate (round towards zero), so each one loses less than
// one unit of the last word, 2^-(64N): the error analyses count in that unit, "ulp".
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace ext::multiword {

// NOLINTNEXTLINE(modernize-use-using): __extension__ takes a typedef, not an alias.
__extension__ typedef unsigned __int128 Wide;

inline constexpr int word_bits = 64;

// Number of significant bits of value (0 for zero).
constexpr int bit_length(Wide value) {
    const auto high = static_cast<std::uint64_t>(value >> word_bits);
    const auto low = static_cast<std::uint64_t>(value);
    return high != 0 ? 2 * word_bits - std::countl_zero(high) : word_bits - std::countl_zero(low);
}

// ---- Two words in one 128-bit integer, for the first steps ----

constexpr Wide from_words(std::uint64_t high, std::uint64_t low) {
    return (Wide{high} << word_bits) | low;
}

constexpr std::uint64_t high_word(Wide value) {
    return static_cast<std::uint64_t>(value >> word_bits);
}

// value * s for a fraction value of two words and s of one, truncated to two words: less than
// one unit of the last below the exact product.
constexpr Wide multiply_by_word(Wide value, std::uint64_t s) {
    return Wide{high_word(value)} * s +
           ((Wide{static_cast<std::uint64_t>(value)} * s) >> word_bits);
}

// a * b for fractions of two words, truncated to two: the product of the low words and the
// low halves of the cross products are dropped, less than three units of the last word.
constexpr Wide multiply_high(Wide a, Wide b) {
    const Wide highs = static_cast<Wide>(high_word(a)) * high_word(b);
    const Wide cross_a = static_cast<Wide>(high_word(a)) * static_cast<std::uint64_t>(b);
    const Wide cross_b = static_cast<Wide>(static_cast<std::uint64_t>(a)) * high_word(b);
    return highs + high_word(cross_a) + high_word(cross_b);
}

// The top 128 bits of a * b for fractions of two words, both in [1/2, 1), normalised (shifted
// left until the top bit is set), and the number of leading zeros the exact product had: 1 when
// it lies below 1/2, else 0. The bits shifted in come from below the 128, so the result is the
// exact normalised product truncated, less than one unit of its last word below it.
struct NormalisedProduct {
    Wide value;
    int zeros;
};

constexpr NormalisedProduct multiply_normalised(Wide a, Wide b) {
    const std::uint64_t a_high = high_word(a);
    const auto a_low = static_cast<std::uint64_t>(a);
    const std::uint64_t b_high = high_word(b);
    const auto b_low = static_cast<std::uint64_t>(b);
    const Wide cross_one = Wide{a_high} * b_low;
    const Wide cross_two = Wide{a_low} * b_high;
    const Wide middle = Wide{static_cast<std::uint64_t>(cross_one)} +
                        static_cast<std::uint64_t>(cross_two) + high_word(Wide{a_low} * b_low);
    const Wide top =
        Wide{a_high} * b_high + high_word(cross_one) + high_word(cross_two) + high_word(middle);
    const int zeros = std::countl_zero(high_word(top));
    // Shifted in two steps, so that no zeros shifts a word by its whole width (undefined): with
    // no zero nothing comes in from below.
    const auto below = static_cast<std::uint64_t>(middle);
    return {(top << zeros) | ((below >> 1) >> (word_bits - 1 - zeros)), zeros};
}

// N words, a fraction or an integer by use.
template <std::size_t N>
using Words = std::array<std::uint64_t, N>;

// a + b; the carry out of the top word is returned.
template <std::size_t N>
constexpr bool add(Words<N>& sum, const Words<N>& a, const Words<N>& b) {
    bool carry = false;
    for (int i = static_cast<int>(N) - 1; i >= 0; --i) {
        const Wide total = Wide{a[i]} + b[i] + (carry ? 1 : 0);
        sum[i] = static_cast<std::uint64_t>(total);
        carry = (total >> word_bits) != 0;
    }
    return carry;
}

// a - b; the borrow out of the top word is returned (set when b > a).
template <std::size_t N>
constexpr bool subtract(Words<N>& difference, const Words<N>& a, const Words<N>& b) {
    bool borrow = false;
    for (int i = static_cast<int>(N) - 1; i >= 0; --i) {
        const std::uint64_t step = a[i] - b[i] - (borrow ? 1 : 0);
        borrow = a[i] < b[i] || (a[i] == b[i] && borrow);
        difference[i] = step;
    }
    return borrow;
}

// The full product of two fractions, 2N words, exact.
template <std::size_t N>
constexpr Words<2 * N> multiply_exact(const Words<N>& a, const Words<N>& b) {
    Words<2 * N> product{};
    for (int i = static_cast<int>(N) - 1; i >= 0; --i) {
        std::uint64_t carry = 0;
        for (int j = static_cast<int>(N) - 1; j >= 0; --j) {
            const Wide partial = Wide{a[i]} * b[j] + product[i + j + 1] + carry;
            product[i + j + 1] = static_cast<std::uint64_t>(partial);
            carry = static_cast<std::uint64_t>(partial >> word_bits);
        }
        product[i] = carry;
    }
    return product;
}

// The product truncated to N words: less than one ulp below the exact one.
template <std::size_t N>
constexpr Words<N> multiply(const Words<N>& a, const Words<N>& b) {
    const Words<2 * N> full = multiply_exact(a, b);
    Words<N> high{};
    for (int i = 0; i < static_cast<int>(N); ++i) {
        high[i] = full[i];
    }
    return high;
}

// value / divisor, truncated; divisor non-zero.
template <std::size_t N>
constexpr Words<N> divide(const Words<N>& value, std::uint64_t divisor) {
    Words<N> quotient{};
    std::uint64_t remainder = 0;
    for (int i = 0; i < static_cast<int>(N); ++i) {
        const Wide numerator = (Wide{remainder} << word_bits) | value[i];
        quotient[i] = static_cast<std::uint64_t>(numerator / divisor);
        remainder = static_cast<std::uint64_t>(numerator % divisor);
    }
    return quotient;
}

// Number of zero bits of the words value[0..size) above the first set one (64 size for zero).
constexpr int leading_zeros(const std::uint64_t* value, int size) {
    for (int i = 0; i < size; ++i) {
        if (value[i] != 0) {
            return i * word_bits + std::countl_zero(value[i]);
        }
    }
    return size * word_bits;
}

template <std::size_t N>
constexpr int leading_zeros(const Words<N>& value) {
    return leading_zeros(value.data(), static_cast<int>(N));
}

// Word `index` of the bit string source[0..size) read from bit `first_bit` on (bit 0 is the
// top bit of source[0]); bits beyond the end read as zero.
constexpr std::uint64_t word_at(const std::uint64_t* source, int size, int first_bit, int index) {
    const int start = first_bit + index * word_bits;
    const int word = start / word_bits;
    const int offset = start % word_bits;
    const std::uint64_t high = word < size ? source[word] : 0;
    if (offset == 0) {
        return high;
    }
    const std::uint64_t low = word + 1 < size ? source[word + 1] : 0;
    return (high << offset) | (low >> (word_bits - offset));
}

// M words of the bit string source[0..size) from bit `first_bit` on.
template <std::size_t M>
constexpr Words<M> bits_from(const std::uint64_t* source, int size, int first_bit) {
    Words<M> window{};
    for (int i = 0; i < static_cast<int>(M); ++i) {
        window[i] = word_at(source, size, first_bit, i);
    }
    return window;
}

// value * 2^-distance, truncated.
template <std::size_t N>
constexpr Words<N> shift_right(const Words<N>& value, int distance) {
    Words<N> shifted{};
    const int words = distance / word_bits;
    const int bits = distance % word_bits;
    for (int i = N - 1; i >= words; --i) {
        const std::uint64_t high = value[i - words];
        const std::uint64_t above = i - words - 1 >= 0 ? value[i - words - 1] : 0;
        shifted[i] = bits == 0 ? high : (high >> bits) | (above << (word_bits - bits));
    }
    return shifted;
}

// value * 2^distance, the bits shifted beyond the top word dropped.
template <std::size_t N>
constexpr Words<N> shift_left(const Words<N>& value, int distance) {
    Words<N> shifted{};
    const int words = distance / word_bits;
    const int bits = distance % word_bits;
    for (int i = 0; i + words < static_cast<int>(N); ++i) {
        const std::uint64_t low = value[i + words];
        const std::uint64_t below = i + words + 1 < static_cast<int>(N) ? value[i + words + 1] : 0;
        shifted[i] = bits == 0 ? low : (low << bits) | (below >> (word_bits - bits));
    }
    return shifted;
}

// value * factor as an integer of N words (value read as an integer too); the top word must
// have room for the carry.
template <std::size_t N>
constexpr Words<N> multiply_small(const Words<N>& value, std::uint64_t factor) {
    Words<N> product{};
    std::uint64_t carry = 0;
    for (int i = static_cast<int>(N) - 1; i >= 0; --i) {
        const Wide partial = Wide{value[i]} * factor + carry;
        product[i] = static_cast<std::uint64_t>(partial);
        carry = static_cast<std::uint64_t>(partial >> word_bits);
    }
    return product;
}

}  // namespace ext::multiword
