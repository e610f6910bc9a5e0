// A student's own test function: its four parameters from the letters of their names, as the
// laboratory derives its own from the stored KORVELAN PELDOR, or given as four numbers.
#pragma once

#include <string_view>

#include "fixed_text.hpp"
#include "test_function.hpp"

namespace peakseek {

enum class NameProblem {
    none,
    invalid_utf8,  // the bytes are not UTF-8
    not_a_letter,  // a character that no name holds (a digit, a comma, ...)
    no_letters,    // empty, or only blanks, hyphens and apostrophes
};

struct NameCount {
    NameProblem problem;
    int letters;       // with problem none
    char32_t refused;  // with not_a_letter: the character
};

// The letters of a name in UTF-8: a Polish letter is one letter ("Łukasz" and "LUKASZ" both
// 6), whatever its case, and a letter typed as a base and combining accents is one letter too.
// Blanks, hyphens and apostrophes, as in a double surname, are no letters. Letters are the
// Latin (with every extension), Greek and Cyrillic ones.
NameCount count_letters(std::string_view name);

// A refused character as a message names it: quoted in UTF-8 ('3', ','), or as U+XXXX where
// quoting would not show it (a control character, a blank other than the space).
console::FixedText<16> character_name(char32_t character);

// n1 = surname mod 3 + 1, n2 = first name mod 3 + 1, h1 = surname mod 2 + 1,
// h2 = first name mod 2 + 1, from the letters counted.
Parameters parameters_from_letters(int surname_letters, int first_name_letters);

// "N1,N2,H1,H2": four whole numbers, n1 and n2 from 1 to 3, h1 and h2 1 or 2, nothing else.
bool parse_parameters(std::string_view text, Parameters& parameters);

}  // namespace peakseek
