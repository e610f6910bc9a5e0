#include "search_input.hpp"

#include <string_view>

namespace peakseek {
namespace {

template <typename Number>
console::Answer read_answer(std::FILE* source, bool (*parse)(std::string_view, Number&),
                            Number& value) {
    console::Word word;
    if (!console::read_word(word, source)) {
        return console::Answer::input_ended;
    }
    if (!word.too_long && parse(word.view(), value)) {
        return console::Answer::number;
    }
    return console::Answer::refused;
}

}  // namespace

console::Answer read_start_point(std::FILE* source, double& start_point) {
    return read_answer(source, console::parse_decimal_real, start_point);
}

console::Answer read_accuracy_exponent(std::FILE* source, int& exponent) {
    return read_answer(source, console::parse_decimal_int, exponent);
}

}  // namespace peakseek
