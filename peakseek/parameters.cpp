#include "parameters.hpp"

#include <algorithm>
#include <iterator>

namespace peakseek {
namespace {

constexpr int frequency_choices = 3;
constexpr int sign_choices = 2;

struct Range {
    char32_t first;
    char32_t last;
};

// Letters, by the Unicode blocks that hold the names a Polish class meets: Latin-1's letters
// (not its x and division signs), Latin Extended-A and -B, Greek and Coptic without the Greek
// punctuation, Cyrillic and its Supplement without the signs and combining marks between them,
// Latin Extended Additional (Vietnamese).
constexpr Range letter_ranges[] = {
    {U'A', U'Z'},     {U'a', U'z'},     {0x00C0, 0x00D6}, {0x00D8, 0x00F6}, {0x00F8, 0x024F},
    {0x0370, 0x0373}, {0x0376, 0x0377}, {0x037B, 0x037D}, {0x037F, 0x037F}, {0x0386, 0x0386},
    {0x0388, 0x03FF}, {0x0400, 0x0481}, {0x048A, 0x052F}, {0x1E00, 0x1EFF},
};

// What joins the parts of a name: blanks, hyphens (ASCII's, Unicode's, the non-breaking one,
// the en dash a word processor puts in a double surname) and apostrophes (ASCII's, the right
// single quotation mark, the modifier letter).
constexpr char32_t joiners[] = {U' ', U'-', 0x2010, 0x2011, 0x2013, U'\'', 0x2019, 0x02BC};

// Combining accents: "ó" may come as "o" and U+0301, one letter.
constexpr Range combining_marks = {0x0300, 0x036F};

bool within(char32_t character, const Range& range) {
    return character >= range.first && character <= range.last;
}

// Iterators rather than ranges: emscripten's C++ library has no std::ranges algorithms.
bool is_letter(char32_t character) {
    return std::any_of(std::begin(letter_ranges), std::end(letter_ranges),
                       [character](const Range& range) { return within(character, range); });
}

bool is_joiner(char32_t character) {
    return std::find(std::begin(joiners), std::end(joiners), character) != std::end(joiners);
}

// Decodes the character at text[at], advancing at; false for anything that is not UTF-8 (a
// stray continuation byte, a sequence cut short, an overlong form, a surrogate, beyond
// U+10FFFF).
bool decode(std::string_view text, std::size_t& at, char32_t& character) {
    const auto lead = static_cast<unsigned char>(text[at]);
    int continuation = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        character = lead;
        ++at;
        return true;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuation = 1;
        least = 0x80;
        character = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuation = 2;
        least = 0x800;
        character = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuation = 3;
        least = 0x10000;
        character = lead & 0x07;
    } else {
        return false;
    }
    if (text.size() - at <= static_cast<std::size_t>(continuation)) {
        return false;
    }
    for (int index = 1; index <= continuation; ++index) {
        const auto byte = static_cast<unsigned char>(text[at + index]);
        if ((byte & 0xC0) != 0x80) {
            return false;
        }
        character = (character << 6) | (byte & 0x3F);
    }
    constexpr char32_t last_code_point = 0x10FFFF;
    constexpr Range surrogates = {0xD800, 0xDFFF};
    if (character < least || character > last_code_point || within(character, surrogates)) {
        return false;
    }
    at += 1 + continuation;
    return true;
}

}  // namespace

NameCount count_letters(std::string_view name) {
    NameCount count{NameProblem::none, 0, 0};
    for (std::size_t at = 0; at < name.size();) {
        char32_t character = 0;
        if (!decode(name, at, character)) {
            return NameCount{NameProblem::invalid_utf8, 0, 0};
        }
        if (is_letter(character)) {
            ++count.letters;
        } else if (!is_joiner(character) &&
                   !(within(character, combining_marks) && count.letters > 0)) {
            return NameCount{NameProblem::not_a_letter, 0, character};
        }
    }
    if (count.letters == 0) {
        count.problem = NameProblem::no_letters;
    }
    return count;
}

console::FixedText<16> character_name(char32_t character) {
    console::FixedText<16> name;
    constexpr char32_t first_printable = 0x21;
    constexpr Range invisible = {0x7F, 0xA0};
    if (character < first_printable || within(character, invisible)) {
        constexpr char digits[] = "0123456789ABCDEF";
        char code[] = "U+00";
        code[2] = digits[character >> 4];
        code[3] = digits[character & 0xF];
        name.append("U+00");
        name.append(std::string_view(code + 2, 2));
        return name;
    }
    // UTF-8 again: the lead byte's marker for 1 to 4 bytes, then six bits a byte.
    constexpr unsigned char markers[] = {0x00, 0xC0, 0xE0, 0xF0};
    constexpr char32_t limits[] = {0x80, 0x800, 0x10000};
    std::size_t continuation = 0;
    while (continuation < 3 && character >= limits[continuation]) {
        ++continuation;
    }
    char bytes[4];
    for (std::size_t index = continuation; index > 0; --index) {
        bytes[index] = static_cast<char>(0x80 | (character & 0x3F));
        character >>= 6;
    }
    bytes[0] = static_cast<char>(markers[continuation] | character);
    name.append("'");
    name.append(std::string_view(bytes, continuation + 1));
    name.append("'");
    return name;
}

Parameters parameters_from_letters(int surname_letters, int first_name_letters) {
    return Parameters{
        .n1 = surname_letters % frequency_choices + 1,
        .n2 = first_name_letters % frequency_choices + 1,
        .h1 = surname_letters % sign_choices + 1,
        .h2 = first_name_letters % sign_choices + 1,
    };
}

bool parse_parameters(std::string_view text, Parameters& parameters) {
    constexpr std::size_t count = 4;
    constexpr int most[count] = {most_frequency, most_frequency, most_decay, most_decay};
    int values[count] = {};
    // Exactly "D,D,D,D", each a single digit in its range: no blanks, signs or zeros before.
    constexpr std::size_t length = 2 * count - 1;
    if (text.size() != length) {
        return false;
    }
    for (std::size_t index = 0; index < count; ++index) {
        const char digit = text[2 * index];
        if (digit < '1' || digit > '0' + most[index] ||
            (index + 1 < count && text[2 * index + 1] != ',')) {
            return false;
        }
        values[index] = digit - '0';
    }
    parameters = Parameters{values[0], values[1], values[2], values[3]};
    return true;
}

}  // namespace peakseek
