/*
 * Reads words from a stream, checks them as decimal numbers and answers those that fail. read_word
 * collects one word, a parser such as parse_decimal_real or parse_decimal_int judges its text, and
 * write_refusal or report_end_of_input handles the failures. The real parser and the comma hint
 * share one syntax check, so the hint appears only where a point would have made the syntax right.
 * The byte that ends a word goes back to the stream, which lets drop_rest_of_line stop at the same
 * line's end.
 */
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "console.hpp"
#include "program.hpp"

namespace console {
namespace {

// Takes the int that getc returns; EOF is negative and matches none of these. The fixed set does
// not depend on the locale.
bool is_white_space(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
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

// Digits on both sides of the point are counted together, so "5." and ".5" pass while "." fails;
// "1e" fails for want of exponent digits. The final position check refuses trailing characters, as
// in "1.5x".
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

constexpr std::string_view end_of_input_message = "Koniec danych wejsciowych";
constexpr std::string_view decimal_comma_hint =
    "Uzyj kropki dziesietnej zamiast przecinka, np. 0.5";

// A Windows editor starts a UTF-8 file with this mark.
constexpr unsigned char byte_order_mark[] = {0xEF, 0xBB, 0xBF};
bool standard_input_started = false;

// The first byte of source for read_word. At the very start of standard input a byte-order mark
// is skipped; the bytes of a mark broken off by another byte start the word instead.
int first_byte(std::FILE* source, Word& word) {
    int c = std::getc(source);
    if (source != stdin || standard_input_started) {
        return c;
    }
    standard_input_started = true;
    std::size_t matched = 0;
    while (matched < sizeof byte_order_mark && c == byte_order_mark[matched]) {
        ++matched;
        c = std::getc(source);
    }
    // ungetc guarantees only one byte of push-back, so a partial match is kept in the word. For EF
    // BB 41, matched is 2: both bytes are appended and 41 is returned as the next one.
    if (matched < sizeof byte_order_mark) {
        word.append(std::string_view(reinterpret_cast<const char*>(byte_order_mark), matched));
    }
    return c;
}

}  // namespace

bool read_word(Word& word, std::FILE* source) {
    flush_output();
    word.clear();
    int c = first_byte(source, word);
    // Bytes left from a broken mark already began the word, so white space or EOF now ends it
    // instead of being skipped.
    if (word.view().empty()) {
        while (c != EOF && is_white_space(c)) {
            c = std::getc(source);
        }
        if (c == EOF) {
            note_read_failure(source);
            return false;
        }
    }
    // Reading goes on after the word is full: append then only marks it as cut, and the tail
    // cannot turn up as the next word.
    for (; c != EOF && !is_white_space(c); c = std::getc(source)) {
        const char byte = static_cast<char>(c);
        word.append(std::string_view(&byte, 1));
    }
    if (c != EOF) {
        std::ungetc(c, source);  // a line end stays to tell where the line ends
    }
    return true;
}

void drop_rest_of_line(std::FILE* source) {
    int c = std::getc(source);
    while (c != EOF && c != '\n') {
        c = std::getc(source);
    }
}

bool has_decimal_comma(std::string_view word) {
    const std::size_t comma = word.find(',');
    // The size check keeps the copy below within its array. "0,5" becomes "0.5" and passes;
    // "1,5.2" becomes "1.5.2" and fails at the second point.
    if (comma == std::string_view::npos || word.size() > word_capacity ||
        word.find(',', comma + 1) != std::string_view::npos) {
        return false;
    }
    char with_point[word_capacity];
    word.copy(with_point, word.size());
    with_point[comma] = '.';
    return is_decimal_real_text(std::string_view(with_point, word.size()));
}

void write_refusal(std::string_view message, const Word& word, Asked asked) {
    write_line(message);
    if (asked == Asked::real && !word.cut() && has_decimal_comma(word.view())) {
        write_line(decimal_comma_hint);
    }
}

void refuse_rest_of_line(std::string_view message, const Word& word, Asked asked,
                         std::FILE* source) {
    write_refusal(message, word, asked);
    drop_rest_of_line(source);
}

// The input ends at a prompt, which has no line end of its own.
int report_end_of_input() {
    end_line();
    write_line(end_of_input_message);
    return exit_input_ended;
}

bool parse_decimal_real(std::string_view text, double& value) {
    if (text.empty() || text.size() > word_capacity || !is_decimal_real_text(text)) {
        return false;
    }
    char terminated[word_capacity + 1];
    text.copy(terminated, text.size());
    terminated[text.size()] = '\0';
    // strtod leaves errno alone on success, so an old ERANGE must be cleared first.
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
        // The limit is one above int_max so that -2147483648 gets through; without a minus sign
        // that magnitude fails the range check below. Testing after every digit keeps long digit
        // runs from overflowing magnitude.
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
