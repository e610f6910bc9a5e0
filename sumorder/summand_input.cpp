/*
 * Binds the console's word reader to its decimal parser.
 */
#include "summand_input.hpp"

namespace sumorder {

console::Answer read_number(std::FILE* source, double& value) {
    return console::read_answer(source, console::parse_decimal_real, value);
}

}  // namespace sumorder
