#include "word_input.hpp"

#include "number_word.hpp"

namespace gaussinv {
namespace {

bool is_dimension_word(const console::Word& word) {
    return has_acceptable_length(word.view(), word.too_long) &&
           classify_number_text(word.view()) == NumberText::without_point;
}

bool is_element_word(const console::Word& word) {
    return has_acceptable_length(word.view(), word.too_long) &&
           classify_number_text(word.view()) != NumberText::refused;
}

}  // namespace

console::Answer read_dimension_word(std::FILE* source, int& dimension) {
    console::Word word;
    if (!console::read_word(word, source)) {
        return console::Answer::input_ended;
    }
    if (!is_dimension_word(word)) {
        return console::Answer::refused;
    }
    dimension = integer_word_value(word.view());
    return console::Answer::number;
}

console::Answer read_element_word(std::FILE* source, float& element) {
    console::Word word;
    if (!console::read_word(word, source)) {
        return console::Answer::input_ended;
    }
    if (!is_element_word(word)) {
        return console::Answer::refused;
    }
    element = real_word_value(word.view());
    return console::Answer::number;
}

}  // namespace gaussinv
