#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "console.hpp"
#include "program.hpp"

namespace console {
namespace {

bool is_white_space(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Advances over a run of digits and tells how many there were.
std::size_t skip_digits(std::string_view text, std::size_t& pos) {
    const std::size_t start = pos;
    while (pos < text.size() && is_digit(text[pos])) {
        ++pos;
    }
    return pos - start;
}

void skip_sign(std::string_view text, std::size_t& pos) {
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        ++pos;
    }
}

bool is_decimal_real_text(std::string_view text) {
    std::size_t pos = 0;
    skip_sign(text, pos);
    std::size_t digits = skip_digits(text, pos);
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        digits += skip_digits(text, pos);
    }
    if (digits == 0) {
        return false;
    }
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        skip_sign(text, pos);
        if (skip_digits(text, pos) == 0) {
            return false;
        }
    }
    return pos == text.size();
}

}  // namespace

bool read_word(Word& word, std::FILE* source) {
    flush_output();
    word.length = 0;
    word.too_long = false;
    int c = std::getc(source);
    while (c != EOF && is_white_space(c)) {
        c = std::getc(source);
    }
    if (c == EOF) {
        note_read_failure(source);
        word.text[0] = '\0';
        return false;
    }
    for (; c != EOF && !is_white_space(c); c = std::getc(source)) {
        if (word.length + 1 < Word::capacity) {
            word.text[word.length++] = static_cast<char>(c);
        } else {
            word.too_long = true;
        }
    }
    word.text[word.length] = '\0';
    return true;
}

bool parse_decimal_real(std::string_view text, double& value) {
    constexpr std::size_t longest_number = Word::capacity;
    if (text.empty() || text.size() >= longest_number || !is_decimal_real_text(text)) {
        return false;
    }
    char terminated[longest_number];
    text.copy(terminated, text.size());
    terminated[text.size()] = '\0';
    errno = 0;
    const double parsed = std::strtod(terminated, nullptr);
    // strtod also reports ERANGE for results that merely underflow; only overflow is refused.
    if (errno == ERANGE && (parsed == HUGE_VAL || parsed == -HUGE_VAL)) {
        return false;
    }
    value = parsed;
    return true;
}

bool parse_decimal_int(std::string_view text, int& value) {
    constexpr long long int_min = -2147483648LL;
    constexpr long long int_max = 2147483647LL;
    std::size_t pos = 0;
    skip_sign(text, pos);
    const bool negative = pos > 0 && text[0] == '-';
    const std::size_t first_digit = pos;
    if (skip_digits(text, pos) == 0 || pos != text.size()) {
        return false;
    }
    long long magnitude = 0;
    for (std::size_t i = first_digit; i < text.size(); ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > int_max + 1) {
            return false;
        }
    }
    const long long signed_value = negative ? -magnitude : magnitude;
    if (signed_value < int_min || signed_value > int_max) {
        return false;
    }
    value = static_cast<int>(signed_value);
    return true;
}

}  // namespace console
