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

namespace console {

// Blanks the screen and homes the cursor; does nothing when standard output is not a
// terminal, so redirected output stays clean text.
void clear_screen();

// Waits for one key press on the controlling terminal (not standard input). Returns the
// character code (codes above 127 as code - 256, Enter 13, Escape 27, Ctrl+C 3), or 0 for a
// function, cursor or editing key, in which case the next call returns that key's PC code at
// once. Returns -1 when there is no terminal to read.
int wait_for_key();

// True when standard output is a terminal; redirected output gets no control sequences.
bool output_is_terminal();

void write_text(std::string_view text);
void write_int(long long value);
// The default real format described above.
void write_real(double value);
void end_line();
void flush_output();

// Room for the default real format and for any fixed or exponent format of a double.
inline constexpr std::size_t real_text_capacity = 32;

struct RealText {
    char text[real_text_capacity];
    std::size_t length;
    std::string_view view() const { return {text, length}; }
};

RealText format_real(double value);
// The text used for a non-finite value in every format: +INF, -INF, +NAN or -NAN.
std::string_view non_finite_text(double value);

// One white-space separated word of standard input. Words longer than the buffer are read
// whole (nothing is left behind for the next read) and marked too long.
struct Word {
    static constexpr std::size_t capacity = 1024;
    char text[capacity];
    std::size_t length;  // characters kept in text, at most capacity - 1
    bool too_long;       // the word had capacity characters or more
    std::string_view view() const { return {text, length}; }
};

// Flushes pending output, skips white space (line ends included) and reads the next word of
// source. Returns false when the source ends (or fails) before a word starts.
bool read_word(Word& word, std::FILE* source = stdin);

// What one word of input gives a dialogue that asks for a number: the number, a word that is
// not one (which the dialogue answers with its message), or the end of the input.
enum class Answer { number, refused, input_ended };

// Reads one word of source and answers with what parse makes of it. parse(text, value) sets the
// value and returns true only for a word it accepts; a word too long for the buffer is refused
// without being parsed, since its tail was never kept.
template <typename Number, typename Parse>
Answer read_answer(std::FILE* source, Parse parse, Number& value) {
    Word word;
    if (!read_word(word, source)) {
        return Answer::input_ended;
    }
    return !word.too_long && parse(word.view(), value) ? Answer::number : Answer::refused;
}

// A whole word in decimal notation: optional sign, digits with an optional point (at least
// one digit), optional exponent. Fails for anything else and for values beyond the range of
// a double; values too small for a double become zero or subnormal, as when typed.
bool parse_decimal_real(std::string_view text, double& value);
// A whole word of an optional sign and decimal digits within the 32-bit signed range.
bool parse_decimal_int(std::string_view text, int& value);

}  // namespace console
