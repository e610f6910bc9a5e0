#include "summand_input.hpp"

namespace sumorder {

console::Answer read_number(std::FILE* source, double& value) {
    console::Word word;
    if (!console::read_word(word, source)) {
        return console::Answer::input_ended;
    }
    if (!word.too_long && console::parse_decimal_real(word.view(), value)) {
        return console::Answer::number;
    }
    return console::Answer::refused;
}

}  // namespace sumorder
