// sumorder: reads four numbers of growing magnitude, one from each decade between 0 and 1000,
// insists until each lies in its range, adds them with decimal chopping from the first to the
// last and from the last to the first, and prints both sums and their difference: the error
// caused by the order of summation. Ends with the code of the key that closes the run.
#include <array>
#include <cstddef>
#include <string_view>

#include "chop_steps_page.hpp"
#include "chopped_sum.hpp"
#include "console.hpp"
#include "program.hpp"

namespace {

struct Position {
    double lower;  // both bounds belong to the range
    double upper;
    std::string_view prompt;
    std::string_view out_of_range;
};

constexpr std::size_t position_count = 4;

// Only the first message starts with a line end.
constexpr std::array<Position, position_count> positions{{
    {0.0, 1.0, "Podaj liczbe 0-1 :  ", "\nPodana liczba z zakresu 0-1 jest nieprawidlowa"},
    {1.0, 10.0, "Podaj liczbe 1-10 :  ", "Podana liczba z zakresu 1-10 jest nieprawidlowa"},
    {10.0, 100.0, "Podaj liczbe 10-100 :  ", "Podana liczba z zakresu 10-100 jest nieprawidlowa"},
    {100.0, 1000.0,
     "Podaj liczbe 100-1000 :  ", "Podana liczba z zakresu 100-1000 jest nieprawidlowa"},
}};

using Numbers = std::array<double, position_count>;

enum class Outcome { compared, input_ended };

bool is_out_of_range(double value, const Position& position) {
    return value > position.upper || !(value >= position.lower);
}

bool any_out_of_range(const Numbers& numbers) {
    for (std::size_t i = 0; i < position_count; ++i) {
        if (is_out_of_range(numbers[i], positions[i])) {
            return true;
        }
    }
    return false;
}

void write_out_of_range(const Position& position) {
    console::write_text(position.out_of_range);
    console::end_line();
    console::end_line();
}

// Asks until a word is a number. Any other word is met like a number out of range, and the rest
// of its line goes with it. False at the end of input.
bool ask_for(const Position& position, double& value) {
    return console::ask_until_accepted(
        [&position] { console::write_text(position.prompt); }, console::parse_decimal_real,
        [&position](const console::Word& word) {
            console::refuse_rest_of_line(position.out_of_range, word, console::Asked::real);
            console::end_line();
        },
        value);
}

// The first reads test nothing but that a number was typed; the ranges wait for
// check_and_compare.
bool read_four_numbers(Numbers& numbers) {
    for (std::size_t i = 0; i < position_count; ++i) {
        if (!ask_for(positions[i], numbers[i])) {
            return false;
        }
    }
    return true;
}

// Writes the sum after its label, with a line end, and gives it back.
double write_sum(std::string_view label, double sum) {
    console::write_text(label);
    console::write_real(sum);
    console::end_line();
    return sum;
}

// Each sum keeps its steps for the page's step view, which shows them as the sum made them.
double sum_first_to_last(double first, double second, double third, double fourth,
                         sumorder::OrderSteps& steps) {
    steps = sumorder::steps_first_to_last(first, second, third, fourth);
    return write_sum("Wynik dodawania liczb od pierwszej do ostatniej to: ",
                     sumorder::order_sum(steps));
}

double sum_last_to_first(double fourth, double third, double second, double first,
                         sumorder::OrderSteps& steps) {
    steps = sumorder::steps_last_to_first(fourth, third, second, first);
    return write_sum("Wynik dodawania liczb od ostatniej do pierwszej to: ",
                     sumorder::order_sum(steps));
}

// The difference stays without a line end: the cursor waits behind it for the key.
void compare_orders(const Numbers& numbers) {
    const auto [first, second, third, fourth] = numbers;
    sumorder::OrderSteps forward_steps{};
    sumorder::OrderSteps backward_steps{};
    const double forward = sum_first_to_last(first, second, third, fourth, forward_steps);
    const double backward = sum_last_to_first(fourth, third, second, first, backward_steps);
    console::write_text("Blad w dodawaniu wynosi: ");
    console::write_real(sumorder::order_error(forward, backward));
    sumorder::hand_steps_to_page(forward_steps, backward_steps);
}

// Each pass asks again, in position order, for every number out of range when its turn
// comes; the number read then waits for the next pass to be tested.
Outcome check_and_compare(double first, double second, double third, double fourth) {
    Numbers numbers{first, second, third, fourth};
    while (any_out_of_range(numbers)) {
        for (std::size_t i = 0; i < position_count; ++i) {
            if (!is_out_of_range(numbers[i], positions[i])) {
                continue;
            }
            write_out_of_range(positions[i]);
            if (!ask_for(positions[i], numbers[i])) {
                return Outcome::input_ended;
            }
        }
    }
    compare_orders(numbers);
    return Outcome::compared;
}

}  // namespace

constexpr console::ProgramAbout about{
    "sumorder",
    "Adds four numbers with decimal chopping in both orders and prints the error\n"
    "caused by the order of summation.",
    true};

int main(int argc, char* argv[]) {
    console::start_program(argc, argv, about);
    console::clear_screen();
    Numbers typed{};
    if (!read_four_numbers(typed)) {
        return console::report_end_of_input();
    }
    const auto [first, second, third, fourth] = typed;
    if (check_and_compare(first, second, third, fourth) == Outcome::input_ended) {
        return console::report_end_of_input();
    }
    return console::wait_for_closing_key();
}
