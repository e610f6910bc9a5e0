// unitround: estimates the machine epsilon of double-precision arithmetic as a power of ten,
// prints it without a line end and ends with the code of the key pressed.
#include <string_view>

#include "console.hpp"
#include "epsilon_probe.hpp"
#include "program.hpp"

namespace {
constexpr std::string_view result_label = "Macheps wynosi 10e";
}  // namespace

constexpr console::ProgramAbout about{
    "unitround", "Estimates the machine epsilon of double-precision arithmetic as a power of ten.",
    false};

int main(int argc, char* argv[]) {
    console::start_program(argc, argv, about);
    console::clear_screen();
    unitround::ProbeRecord probes;
    const int exponent = unitround::decimal_epsilon_exponent(probes);
    console::write_text(result_label);
    console::write_int(exponent);
    unitround::hand_probes_to_page(probes);
    return console::wait_for_closing_key();
}
