// A student's parameters from their names, and the four numbers given directly.

#include <gtest/gtest.h>

#include <string>

#include "parameters.hpp"

namespace {

using peakseek::NameProblem;

// One name and the outcome expected of it. A row whose problem is not none carries 0 in letters
// only as a filler, since the test reads letters for accepted names alone.
struct NameCase {
    const char* name;
    std::string text;
    NameProblem problem;
    int letters;
};

// The literals are UTF-8 bytes, so this source must stay saved as UTF-8. A \x escape takes in
// every hex digit after it: a letter from a to f straight after one would change the byte.
const NameCase name_cases[] = {
    {"ascii", "KORVELAN", NameProblem::none, 8},
    {"polish_letter_is_one_letter", "Łukasz", NameProblem::none, 6},
    {"case_does_not_matter", "LUKASZ", NameProblem::none, 6},
    {"every_polish_letter", "ąćęłńóśźżĄĆĘŁŃÓŚŹŻ", NameProblem::none, 18},
    {"double_surname_hyphen_is_no_letter", "Nowak-Jeziorańska", NameProblem::none, 16},
    {"blank_and_apostrophes", "O'Neill d’Arc", NameProblem::none, 10},
    {"en_dash_of_a_word_processor", "Kowalska–Nowak", NameProblem::none, 13},
    // "ó" typed as "o" and a combining acute accent: one letter, as the composed form.
    {"combining_accent_joins_its_letter", "Go\xcc\x81rska", NameProblem::none, 6},
    {"cyrillic", "Олена", NameProblem::none, 5},
    {"empty", "", NameProblem::no_letters, 0},
    {"only_a_hyphen", "-", NameProblem::no_letters, 0},
    {"only_blanks", "   ", NameProblem::no_letters, 0},
    {"combining_accent_alone", "\xcc\x81", NameProblem::not_a_letter, 0},
    {"digit", "Nowak2", NameProblem::not_a_letter, 0},
    {"comma", "Nowak,Jan", NameProblem::not_a_letter, 0},
    {"tab", "Nowak\tJan", NameProblem::not_a_letter, 0},
    {"emoji", "Ala\xf0\x9f\x98\x80", NameProblem::not_a_letter, 0},
    {"latin2_byte_of_a_legacy_console", "\xa3ukasz", NameProblem::invalid_utf8, 0},
    {"cut_short_sequence", "Nowa\xc5", NameProblem::invalid_utf8, 0},
    {"overlong_slash", "a\xc0\xaf", NameProblem::invalid_utf8, 0},
    {"surrogate", "a\xed\xa0\x80", NameProblem::invalid_utf8, 0},
    {"beyond_the_last_code_point", "a\xf4\x90\x80\x80", NameProblem::invalid_utf8, 0},
};

TEST(PeakseekNames, LettersAreCountedOrTheNameRefused) {
    for (const NameCase& c : name_cases) {
        // EXPECT failures let the loop go on, so the trace is what ties a failure to its row.
        SCOPED_TRACE(c.name);
        const peakseek::NameCount count = peakseek::count_letters(c.text);
        EXPECT_EQ(count.problem, c.problem);
        if (c.problem == NameProblem::none) {
            EXPECT_EQ(count.letters, c.letters);
        }
    }
}

// Each round adds two letters in four bytes, as "ź" takes two bytes and the hyphen is not counted:
// 500 rounds give 1000 letters in 2000 bytes, so counting bytes or characters would fail.
TEST(PeakseekNames, AThousandLettersAreCounted) {
    std::string name;
    for (int letter = 0; letter < 500; ++letter) {
        name += "ź-a";
    }
    const peakseek::NameCount count = peakseek::count_letters(name);
    EXPECT_EQ(count.problem, NameProblem::none);
    EXPECT_EQ(count.letters, 1000);
}

// A printable character is quoted as itself in UTF-8; a tab or a no-break space, which would not
// show between quotes, is given as U+ and four hex digits.
TEST(PeakseekNames, RefusedCharacterIsNamed) {
    EXPECT_EQ(peakseek::count_letters("Nowak2").refused, U'2');
    EXPECT_EQ(peakseek::character_name(U'2').view(), "'2'");
    EXPECT_EQ(peakseek::character_name(U'€').view(), "'€'");
    EXPECT_EQ(peakseek::character_name(0x1F600).view(), "'\xf0\x9f\x98\x80'");
    EXPECT_EQ(peakseek::character_name(U'\t').view(), "U+0009");
    EXPECT_EQ(peakseek::character_name(0xA0).view(), "U+00A0");
}

struct LettersCase {
    int surname;
    int first_name;
    peakseek::Parameters expected;
};

// n1 = s mod 3 + 1, n2 = f mod 3 + 1, h1 = s mod 2 + 1, h2 = f mod 2 + 1: six letters apart
// repeat, so 1 to 6 letters of each name meet all 36 sets.
const LettersCase letters_cases[] = {
    {8, 6, {3, 1, 1, 1}},  // KORVELAN PELDOR, the laboratory's own
    {1, 1, {2, 2, 2, 2}}, {2, 3, {3, 1, 1, 2}},    {3, 4, {1, 2, 2, 1}},
    {6, 5, {1, 3, 1, 2}}, {1000, 7, {2, 2, 1, 2}},
};

// For 1000 and 7 letters: 1000 mod 3 + 1 = 2, 7 mod 3 + 1 = 2, 1000 mod 2 + 1 = 1 and 7 mod 2 + 1
// = 2. Rows with unlike counts, such as 2 and 3, also catch the two names being swapped.
TEST(PeakseekNames, ParametersComeFromTheLetters) {
    for (const LettersCase& c : letters_cases) {
        SCOPED_TRACE(testing::Message() << c.surname << " " << c.first_name);
        const peakseek::Parameters p = peakseek::parameters_from_letters(c.surname, c.first_name);
        EXPECT_EQ(p.n1, c.expected.n1);
        EXPECT_EQ(p.n2, c.expected.n2);
        EXPECT_EQ(p.h1, c.expected.h1);
        EXPECT_EQ(p.h2, c.expected.h2);
    }
}

TEST(PeakseekParameters, FourNumbersInTheirRanges) {
    peakseek::Parameters p{};
    // ASSERT, because the fields read next mean nothing if the text was refused.
    ASSERT_TRUE(peakseek::parse_parameters("2,3,2,1", p));
    EXPECT_EQ(p.n1, 2);
    EXPECT_EQ(p.n2, 3);
    EXPECT_EQ(p.h1, 2);
    EXPECT_EQ(p.h2, 1);
    // The lowest value of every field, then the highest: 3 for n1 and n2, 2 for h1 and h2.
    ASSERT_TRUE(peakseek::parse_parameters("1,1,1,1", p));
    ASSERT_TRUE(peakseek::parse_parameters("3,3,2,2", p));
    // First each field in turn one above its range, then a zero, too few and too many numbers, and
    // spellings a lenient number reader might let through: blanks, a leading zero, a sign. Only
    // the return value is checked, not what p holds after a refusal.
    for (const char* refused :
         {"", "4,1,1,1", "1,4,1,1", "1,1,3,1", "1,1,1,3", "0,1,1,1", "1,1,1", "1,1,1,1,1",
          "1 1 1 1", "1,1,1,1 ", "01,1,1,1", "+1,1,1,1", "-1,1,1,1", "a,b,c,d", "1;1;1;1"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(peakseek::parse_parameters(refused, p));
    }
}

}  // namespace
