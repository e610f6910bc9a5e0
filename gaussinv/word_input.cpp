#include "word_input.hpp"

#include "number_word.hpp"

namespace gaussinv {
namespace {

// A word too long for the console's buffer never gets here: read_answer refuses it, as it
// must be, being over the length limit.
constexpr bool too_long_for_buffer = false;

bool parse_dimension_word(std::string_view text, int& dimension) {
    if (!has_acceptable_length(text, too_long_for_buffer) ||
        classify_number_text(text) != NumberText::without_point) {
        return false;
    }
    dimension = integer_word_value(text);
    return true;
}

bool parse_element_word(std::string_view text, float& element) {
    if (!has_acceptable_length(text, too_long_for_buffer) ||
        classify_number_text(text) == NumberText::refused) {
        return false;
    }
    element = real_word_value(text);
    return true;
}

}  // namespace

console::Answer read_dimension_word(std::FILE* source, int& dimension) {
    return console::read_answer(source, parse_dimension_word, dimension);
}

console::Answer read_element_word(std::FILE* source, float& element) {
    return console::read_answer(source, parse_element_word, element);
}

}  // namespace gaussinv
