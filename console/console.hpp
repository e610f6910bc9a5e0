// Console support shared by the laboratory programs: clearing the screen, waiting for one
// key press, and the output and input conventions every dialogue relies on.
//
// Output conventions:
//  - everything written here goes through one buffer that is flushed before every read of
//    standard input, before every key wait and at exit, so a prompt without a line end is
//    always visible while the program waits;
//  - on a terminal every line end is flushed as well; redirected output is flushed in large
//    blocks only, which keeps the big table dialogues fast;
//  - reals without explicit formatting use general notation with 6 significant digits
//    (0.1, 1e+06, 1e-05) and non-finite values print as +INF, -INF, +NAN or -NAN.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

#include "fixed_text.hpp"

namespace console {

// Blanks the screen and homes the cursor; does nothing when standard output is not a
// terminal, so redirected output stays clean text.
void clear_screen();

// Waits for one key press on the controlling terminal (not standard input). Returns the
// character code (codes above 127 as code - 256, Enter 13, Escape 27, Ctrl+C 3), or 0 for a
// function, cursor or editing key, in which case the next call returns that key's PC code at
// once. Returns -1 when there is no terminal to read.
int wait_for_key();

// The dialogue's last key wait: wait_for_key, after one line on the terminal the key is read
// from saying that a key ends the program, when standard output goes elsewhere (a file, a
// pipe) and the dialogue's own screen cannot say it.
int wait_for_closing_key();

// True when standard output is a terminal; redirected output gets no control sequences.
bool output_is_terminal();

void write_text(std::string_view text);
void write_int(long long value);
// The default real format described above.
void write_real(double value);
void end_line();
// The text and a line end.
void write_line(std::string_view text);
void flush_output();

// Room for the default real format and for any fixed or exponent format of a double.
inline constexpr std::size_t real_text_capacity = 32;
using RealText = FixedText<real_text_capacity>;

RealText format_real(double value);
// The text used for a non-finite value in every format: +INF, -INF, +NAN or -NAN.
std::string_view non_finite_text(double value);

// The exit status of a dialogue whose input ended before it had all its numbers.
inline constexpr int exit_input_ended = 2;
// Says on a line of its own that the input ended before the dialogue was done; returns
// exit_input_ended.
int report_end_of_input();

// The longest word read whole. A longer word is still read to its end, and kept cut.
inline constexpr std::size_t word_capacity = 1023;
using Word = FixedText<word_capacity>;

// Flushes pending output, skips white space (line ends included) and reads the next word of
// source; the white space that ends the word stays in source. A UTF-8 byte-order mark at the
// very start of standard input, as a Windows editor saves it, is skipped. Returns false when the
// source ends (or fails) before a word starts.
bool read_word(Word& word, std::FILE* source = stdin);

// Drops what is left of the current line of source, its line end included.
void drop_rest_of_line(std::FILE* source = stdin);

// What one word of input gives a dialogue that asks for a number: the number, a word that is
// not one (which the dialogue answers with its message), or the end of the input.
enum class Answer { number, refused, input_ended };

// Reads one word of source into word and answers with what parse makes of it. parse(text,
// value) sets the value and returns true only for a word it accepts; a word too long for the
// buffer is refused without being parsed, since its tail was never kept.
template <typename Number, typename Parse>
Answer read_answer(std::FILE* source, Parse parse, Number& value, Word& word) {
    if (!read_word(word, source)) {
        return Answer::input_ended;
    }
    return !word.cut() && parse(word.view(), value) ? Answer::number : Answer::refused;
}

// The one loop of every question: ask() puts the question, an answer parse accepts ends the
// loop, and refuse(word) answers any other word before the question is put again. False when
// the input ends first.
template <typename Number, typename Parse, typename Ask, typename Refuse>
bool ask_until_accepted(Ask ask, Parse parse, Refuse refuse, Number& value,
                        std::FILE* source = stdin) {
    Word word;
    for (;;) {
        ask();
        switch (read_answer(source, parse, value, word)) {
            case Answer::number:
                return true;
            case Answer::input_ended:
                return false;
            case Answer::refused:
                refuse(word);
                break;
        }
    }
}

// True for a word that would be a decimal number with its one comma written as a point.
bool has_decimal_comma(std::string_view word);

// What a question asks for: a real number, where a decimal comma deserves a hint, or an
// integer, where a point would be refused as well.
enum class Asked { real, integer };

// Writes the message and, when a real was asked for and the word has a decimal comma, a line
// with the hint that the point is used.
void write_refusal(std::string_view message, const Word& word, Asked asked);

// For the dialogues that take a line's numbers as answers to their questions in turn: writes
// the refusal and drops the rest of the line, so that nothing typed after a mistake answers a
// question it was not meant for.
void refuse_rest_of_line(std::string_view message, const Word& word, Asked asked,
                         std::FILE* source = stdin);

// A decimal digit 0 to 9; a byte above 127 is never one, whatever the locale.
constexpr bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// A whole word in decimal notation: optional sign, digits with an optional point (at least
// one digit), optional exponent. Fails for anything else and for values beyond the range of
// a double; values too small for a double become zero or subnormal, as when typed.
bool parse_decimal_real(std::string_view text, double& value);
// A whole word of an optional sign and decimal digits within the 32-bit signed range.
bool parse_decimal_int(std::string_view text, int& value);

}  // namespace console
