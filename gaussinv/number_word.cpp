#include "number_word.hpp"

#include <cstdint>
#include <limits>

#include "console.hpp"
#include "extended.hpp"
#include "library_fallbacks.hpp"

namespace gaussinv {
namespace {

using console::is_digit;

constexpr int max_points = 1;

// Length of the part of the word that reads as "-digits[.digits]"; digits tells whether any
// digit was met.
std::size_t real_prefix_length(std::string_view word, bool& digits) {
    std::size_t pos = 0;
    digits = false;
    if (pos < word.size() && word[pos] == '-') {
        ++pos;
    }
    for (; pos < word.size() && is_digit(word[pos]); ++pos) {
        digits = true;
    }
    if (pos < word.size() && word[pos] == '.') {
        ++pos;
        for (; pos < word.size() && is_digit(word[pos]); ++pos) {
            digits = true;
        }
    }
    return pos;
}

void convert_fixed_text(std::string_view text, double& value) {
    ext::fixed_from_chars(text.data(), text.data() + text.size(), value);
}

}  // namespace

// The minus sign may stand only first, and a word needs a digit: "3-4" would otherwise be
// stored as 3 and a lone "-" as 0, values the user never typed. The other rules (allowed
// characters, one point and not first) are the classic ones.
NumberText classify_number_text(std::string_view word) {
    int points = 0;
    bool digits = false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        if (!is_digit(c) && c != '.' && c != '-') {
            return NumberText::refused;
        }
        digits = digits || is_digit(c);
        points += c == '.' ? 1 : 0;
        if (points > max_points || (points == 1 && i == 0) || (c == '-' && i > 0)) {
            return NumberText::refused;
        }
    }
    if (!digits) {
        return NumberText::refused;
    }
    return points == 1 ? NumberText::with_point : NumberText::without_point;
}

bool parse_dimension_word(std::string_view word, int& dimension) {
    if (word.size() > max_word_length || classify_number_text(word) != NumberText::without_point) {
        return false;
    }
    dimension = integer_word_value(word);
    return true;
}

bool parse_element_word(std::string_view word, float& element) {
    if (word.size() > max_word_length || classify_number_text(word) == NumberText::refused) {
        return false;
    }
    element = real_word_value(word);
    return true;
}

bool has_exponent(std::string_view word) {
    double value = 0.0;
    return word.find_first_of("eE") != std::string_view::npos &&
           console::parse_decimal_real(word, value);
}

int integer_word_value(std::string_view word) {
    constexpr std::int64_t largest = std::numeric_limits<int>::max();
    constexpr std::int64_t smallest = std::numeric_limits<int>::min();
    std::size_t pos = 0;
    const bool negative = !word.empty() && word[0] == '-';
    if (negative) {
        ++pos;
    }
    // Accumulating stops one past the range, so any number of digits is clamped safely.
    std::int64_t magnitude = 0;
    for (; pos < word.size() && is_digit(word[pos]); ++pos) {
        if (magnitude <= largest) {
            magnitude = magnitude * 10 + (word[pos] - '0');
        }
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > largest) {
        return static_cast<int>(largest);
    }
    if (value < smallest) {
        return static_cast<int>(smallest);
    }
    return static_cast<int>(value);
}

float real_word_value(std::string_view word) {
    bool digits = false;
    const std::size_t length = real_prefix_length(word, digits);
    if (!digits) {
        return 0.0f;
    }
    // The text is converted to a double first, as a conversion of text to a real delivers
    // it, and that double is rounded to single precision when it is stored.
    double typed = 0.0;
    convert_fixed_text(word.substr(0, length), typed);
    return ext::store_float(ext::Extended{typed});
}

}  // namespace gaussinv
