// The pieces of C++20's standard library that the libc++ of emscripten 3.1.6 (Debian's, which
// builds the web page) lacks: std::bit_cast, and std::to_chars and std::from_chars for reals.
// The code uses them through the functions at the bottom, which call the standard ones wherever
// the library announces them by their feature-test macros. The fallbacks give the same results
// another way; they are compiled everywhere, so that the native tests hold them to the standard.
#pragma once

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <type_traits>

namespace ext {

template <typename To, typename From>
concept bit_copyable = sizeof(To) == sizeof(From) &&
                       std::is_trivially_copyable_v<To>&& std::is_trivially_copyable_v<From>;

namespace fallback {

// The most decimals fixed_to_chars takes.
inline constexpr int most_fixed_decimals = 20;
// The longest text fixed_to_chars writes: a sign, the 309 integer digits of the largest double,
// the point and the decimals.
inline constexpr std::size_t longest_fixed_text =
    1 + (DBL_MAX_10_EXP + 1) + 1 + most_fixed_decimals;
// The longest text fixed_from_chars reads: any double written out exactly, a sign, the integer
// digits of the largest and the 1074 decimals of the smallest subnormal, fits.
inline constexpr std::size_t longest_fixed_input = 1 + (DBL_MAX_10_EXP + 1) + 1 + 1074;

// The compiler has the builtin that the library's bit_cast is made of.
template <typename To, typename From>
requires bit_copyable<To, From>
constexpr To bit_copy(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

// printf rounds the exact binary value as to_chars does, to nearest with a tie to the even
// digit; decimals may be at most most_fixed_decimals.
inline std::to_chars_result fixed_to_chars(char* first, char* last, double value, int decimals) {
    char text[longest_fixed_text + 1];
    const int written = std::snprintf(text, sizeof text, "%.*f", decimals, value);
    if (written < 0 || static_cast<std::size_t>(written) >= sizeof text || written > last - first) {
        return {last, std::errc::value_too_large};
    }
    std::memcpy(first, text, static_cast<std::size_t>(written));
    return {first + written, std::errc{}};
}

// The length of the fixed notation at the start of the text: an optional "-", digits, and a
// point with digits; 0 without a digit.
inline std::size_t fixed_text_length(const char* first, const char* last) {
    const auto digits_from = [last](const char* p) {
        while (p != last && *p >= '0' && *p <= '9') {
            ++p;
        }
        return p;
    };
    const char* p = first != last && *first == '-' ? first + 1 : first;
    const char* integer_end = digits_from(p);
    bool digits = integer_end != p;
    p = integer_end;
    if (p != last && *p == '.') {
        const char* fraction_end = digits_from(p + 1);
        digits = digits || fraction_end != p + 1;
        p = fraction_end;
    }
    return digits ? static_cast<std::size_t>(p - first) : 0;
}

inline bool starts_a_name(const char* first, const char* last) {
    return first != last && (*first == 'i' || *first == 'I' || *first == 'n' || *first == 'N');
}

// strtod rounds correctly, as from_chars does, but needs a terminated text and would also take
// a "+", leading blanks, an exponent and hexadecimal: it is given only the fixed notation found
// at the start, or the text from a name of infinity or NaN on, which it reads as from_chars
// does. A text longer than longest_fixed_input is refused.
inline std::from_chars_result fixed_from_chars(const char* first, const char* last, double& value) {
    const char* body = first != last && *first == '-' ? first + 1 : first;
    const std::size_t length =
        starts_a_name(body, last)
            ? std::min(static_cast<std::size_t>(last - first), longest_fixed_input)
            : fixed_text_length(first, last);
    if (length == 0 || length > longest_fixed_input) {
        return {first, std::errc::invalid_argument};
    }
    char text[longest_fixed_input + 1];
    std::memcpy(text, first, length);
    text[length] = '\0';
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text, &end);
    if (end == text) {
        return {first, std::errc::invalid_argument};
    }
    const char* read_end = first + (end - text);
    // A subnormal result is kept; nothing is kept of one that overflows or underflows to zero.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0.0)) {
        return {read_end, std::errc::result_out_of_range};
    }
    value = parsed;
    return {read_end, std::errc{}};
}

}  // namespace fallback

template <typename To, typename From>
requires bit_copyable<To, From>
constexpr To bit_copy(const From& from) noexcept {
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    return fallback::bit_copy<To>(from);
#endif
}

// std::to_chars in fixed notation with the given number of decimals.
inline std::to_chars_result fixed_to_chars(char* first, char* last, double value, int decimals) {
#if defined(__cpp_lib_to_chars)
    return std::to_chars(first, last, value, std::chars_format::fixed, decimals);
#else
    return fallback::fixed_to_chars(first, last, value, decimals);
#endif
}

// std::from_chars in fixed notation.
inline std::from_chars_result fixed_from_chars(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, value, std::chars_format::fixed);
#else
    return fallback::fixed_from_chars(first, last, value);
#endif
}

}  // namespace ext
