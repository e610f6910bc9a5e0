/*
 * Both readers pass their source to console::read_answer and differ only in the parser, real or
 * integer, and its target.
 */
#include "search_input.hpp"

namespace peakseek {

console::Answer read_start_point(std::FILE* source, double& start_point) {
    return console::read_answer(source, console::parse_decimal_real, start_point);
}

console::Answer read_accuracy_exponent(std::FILE* source, int& exponent) {
    return console::read_answer(source, console::parse_decimal_int, exponent);
}

}  // namespace peakseek
