/*
 * Works out what typed text must mean, so that the checks have expected answers to hold against
 * the readers. For whole-word decimal reading, a word first runs through a transition table, and
 * only an accepted one reaches the library conversion, which may therefore rely on its shape. The
 * gaussinv values take another path: a prefix is cut from the word, whatever follows it, and then
 * converted with clamping or rounding. The typed bytes are also split into words with line numbers
 * and opened as a stream, so that both views come from the same input.
 */
#include "reference.hpp"

#include <array>
#include <bit>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace fuzz {
namespace {

// ------------------------------------------------------------------ transition tables

enum Symbol { digit, minus, plus, point, exponent, other, symbol_count };

// The enumerators number the table columns, so their order must match the column headings. Bytes
// outside ASCII fall to other, whether char is signed or not.
Symbol symbol_of(char c) {
    if (c >= '0' && c <= '9') {
        return digit;
    }
    switch (c) {
        case '-':
            return minus;
        case '+':
            return plus;
        case '.':
            return point;
        case 'e':
        case 'E':
            return exponent;
        default:
            return other;
    }
}

constexpr int dead = -1;

template <std::size_t states>
using Table = std::array<std::array<int, symbol_count>, states>;

// Runs a table over the whole text; the state reached, or dead.
template <std::size_t states>
int run(const Table<states>& table, std::string_view text) {
    // Every table starts in row 0, so an empty text ends there, and no caller accepts that state.
    int state = 0;
    for (const char c : text) {
        state = table[static_cast<std::size_t>(state)][symbol_of(c)];
        // dead is -1 and must never index the table, so the run stops at once.
        if (state == dead) {
            return dead;
        }
    }
    return state;
}

// The classifier's words. States: 0 empty, 1 a leading minus, 2 digits without a point, 3 a
// minus and a point without a digit, 4 a point and a digit.
constexpr Table<5> number_text_table = {{
    //  digit minus plus  point exponent other
    {{2, 1, dead, dead, dead, dead}},
    {{2, dead, dead, 3, dead, dead}},
    {{2, dead, dead, 4, dead, dead}},
    {{4, dead, dead, dead, dead, dead}},
    {{4, dead, dead, dead, dead, dead}},
}};

// Decimal notation. States: 0 start, 1 sign, 2 integer digits, 3 point after digits,
// 4 fraction digits, 5 point before any digit, 6 exponent mark, 7 exponent sign,
// 8 exponent digits.
constexpr Table<9> decimal_real_table = {{
    //  digit minus plus  point exponent other
    {{2, 1, 1, 5, dead, dead}},
    {{2, dead, dead, 5, dead, dead}},
    {{2, dead, dead, 3, 6, dead}},
    {{4, dead, dead, dead, 6, dead}},
    {{4, dead, dead, dead, 6, dead}},
    {{4, dead, dead, dead, dead, dead}},
    {{8, 7, 7, dead, dead, dead}},
    {{8, dead, dead, dead, dead, dead}},
    {{8, dead, dead, dead, dead, dead}},
}};

// "5." and ".5" end in states 3 and 4 and are accepted; ".", "1e" and "1e+" stop in 5, 6 and 7 and
// are not.
bool is_decimal_real_accepting(int state) {
    return state == 2 || state == 3 || state == 4 || state == 8;
}

// Sign and digits. States: 0 start, 1 sign, 2 digits.
constexpr Table<3> decimal_int_table = {{
    //  digit minus plus  point exponent other
    {{2, 1, 1, dead, dead, dead}},
    {{2, dead, dead, dead, dead, dead}},
    {{2, dead, dead, dead, dead, dead}},
}};

// std::from_chars takes no leading plus, so it is removed. Callers run the table first, which has
// already refused "+-5".
std::string_view without_plus(std::string_view word) {
    return !word.empty() && word.front() == '+' ? word.substr(1) : word;
}

// The power of ten of the first significant digit of a word in decimal notation, saturated;
// tells an overflow from an underflow when the conversion finds the value out of range.
long long decimal_order(std::string_view word) {
    constexpr long long saturation = 1'000'000'000'000LL;
    const std::size_t mark = word.find_first_of("eE");
    const std::string_view mantissa = word.substr(0, mark);
    long long scale = 0;
    if (mark != std::string_view::npos) {
        const std::string_view power = without_plus(word.substr(mark + 1));
        const bool negative = !power.empty() && power.front() == '-';
        for (const char c : power.substr(negative ? 1 : 0)) {
            // Clamping keeps a long row of exponent digits from overflowing; the sign is applied
            // afterwards.
            scale = scale >= saturation ? saturation : scale * 10 + (c - '0');
        }
        scale = negative ? -scale : scale;
    }
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) {
        return -1;  // zero, which no exponent takes out of range
    }
    // Without a point, the integer part ends where the mantissa does.
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const auto place = static_cast<long long>(point) - static_cast<long long>(first);
    // Digits before the point count from 0, those after it from -1: "123.4" has point 3 and first
    // 0, giving 2; "0.05" has point 1 and first 3, giving -2.
    return scale + (first < point ? place - 1 : place);
}

}  // namespace

// "12" ends in state 2, "1." and "-.5" in state 4. An empty word, "-" and "-." end elsewhere and
// are refused, as are ".5" and "+1", which die on their first character.
gaussinv::NumberText reference_number_text(std::string_view word) {
    switch (run(number_text_table, word)) {
        case 2:
            return gaussinv::NumberText::without_point;
        case 4:
            return gaussinv::NumberText::with_point;
        default:
            return gaussinv::NumberText::refused;
    }
}

// Only a minus counts as a sign, so "+5" gives an empty prefix; "-" alone is also a possible
// result.
std::string_view signed_digits_prefix(std::string_view word) {
    std::size_t end = !word.empty() && word.front() == '-' ? 1 : 0;
    while (end < word.size() && symbol_of(word[end]) == digit) {
        ++end;
    }
    return word.substr(0, end);
}

// Stops before an exponent: "1.5e3" gives "1.5". The point is kept even when no digit stands
// beside it.
std::string_view decimal_prefix(std::string_view word) {
    std::size_t end = signed_digits_prefix(word).size();
    if (end < word.size() && word[end] == '.') {
        ++end;
        while (end < word.size() && symbol_of(word[end]) == digit) {
            ++end;
        }
    }
    return word.substr(0, end);
}

bool has_digit(std::string_view text) {
    return text.find_first_of("0123456789") != std::string_view::npos;
}

int clamped_integer(std::string_view signed_digits) {
    const bool negative = !signed_digits.empty() && signed_digits.front() == '-';
    std::string_view digits = signed_digits.substr(negative ? 1 : 0);
    // Leading zeros go first so that the length below measures size; for all zeros or no digits,
    // min turns npos into the whole length.
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    constexpr std::size_t widest_in_range = 10;
    // More than ten digits cannot fit an int, so the magnitude stays at its maximum and is clamped
    // below. With no digits, from_chars leaves the 0 in place.
    long long magnitude = std::numeric_limits<long long>::max();
    if (digits.size() <= widest_in_range) {
        magnitude = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    }
    if (negative) {
        // The negative limit is one larger: -2147483648 passes unchanged, while -2147483649 is
        // clamped to it.
        return magnitude > -static_cast<long long>(std::numeric_limits<int>::min())
                   ? std::numeric_limits<int>::min()
                   : static_cast<int>(-magnitude);
    }
    return magnitude > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                       : static_cast<int>(magnitude);
}

// strtod needs a terminating zero, which a string_view does not promise, hence the copy. The value
// is rounded to double and then to float, which can differ in the last bit from rounding once.
float single_precision_value(std::string_view decimal) {
    const std::string terminated(decimal);
    return static_cast<float>(std::strtod(terminated.c_str(), nullptr));
}

std::optional<double> decimal_real(std::string_view word) {
    if (!is_decimal_real_accepting(run(decimal_real_table, word))) {
        return std::nullopt;
    }
    const std::string_view text = without_plus(word);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (end != text.data() + text.size()) {
        return std::nullopt;
    }
    // from_chars reports overflow and underflow alike, so the decimal order decides: "1e400" has
    // order 400 and is refused, "-1e-400" has order -400 and becomes -0.0.
    if (error == std::errc::result_out_of_range) {
        if (decimal_order(text) >= 0) {
            return std::nullopt;
        }
        return text.front() == '-' ? -0.0 : 0.0;
    }
    return value;
}

std::optional<int> decimal_int(std::string_view word) {
    if (run(decimal_int_table, word) != 2) {
        return std::nullopt;
    }
    const std::string_view text = without_plus(word);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Out of range is refused here, not clamped as in clamped_integer: "2147483648" gives nothing.
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::vector<TypedWord> words_of(const std::uint8_t* data, std::size_t size) {
    constexpr std::string_view white_space = " \t\n\r\v\f";
    std::vector<TypedWord> words;
    std::string word;
    std::size_t line = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const char c = static_cast<char>(data[i]);
        // A zero byte is not in this set, so it becomes part of a word.
        if (white_space.find(c) == std::string_view::npos) {
            word += c;
            continue;
        }
        if (!word.empty()) {
            words.push_back({std::move(word), line});
            // A moved-from string has unspecified contents; clear makes it empty for the next
            // word.
            word.clear();
        }
        // Counted after the word is stored, so a word ended by a newline belongs to the line
        // before it. A carriage return alone starts no new line.
        line += c == '\n' ? 1 : 0;
    }
    if (!word.empty()) {
        words.push_back({std::move(word), line});
    }
    return words;
}

#if defined(_WIN32)
// Windows has no memory streams; a temporary file in binary mode reads back the same bytes.
std::FILE* open_bytes(std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::tmpfile();
    if (file != nullptr) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::rewind(file);
    }
    return file;
}
#else
// The stream reads the vector's own memory, so the vector must outlive it and keep its size. The
// caller closes the stream.
std::FILE* open_bytes(std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) {
        // An empty vector may have a null data pointer, so a static byte supplies the address.
        static char empty[1] = {};
        return fmemopen(empty, 0, "r");
    }
    return fmemopen(bytes.data(), bytes.size(), "r");
}
#endif

// Unlike ==, this tells 0.0 from -0.0 and finds a NaN equal to itself, which the untouched marker
// values need.
bool same_bits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool same_bits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

}  // namespace fuzz
