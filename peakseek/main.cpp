// peakseek: announces the test function, reads a start point and an accuracy exponent, finds a
// local extremum by Newton's method on f', prints every iterate and waits for a key.
//
// Exit status: 0 after the key press, 2 when standard input ends before both numbers are read;
// 64 and 74 for a refused argument and a failed write (program.hpp).

#include <string_view>
#include <type_traits>

#include "console.hpp"
#include "newton_search.hpp"
#include "program.hpp"
#include "search_picture.hpp"
#include "table_text.hpp"
#include "test_function.hpp"

namespace {

constexpr std::string_view start_point_prompt = "Okresl punkt inicjalizujacy: ";
constexpr std::string_view accuracy_prompt = "Okresl dokladnosc (10^(-x)): ";
constexpr std::string_view invalid_number_message = "Podana liczba jest niepoprawna";
// Fixed text, deliberately not aligned with the columns of the rows.
constexpr std::string_view table_header =
    "Nr   x                   f'(x)                   f(x)         f''(x)";
constexpr std::string_view found_label = "Znaleziono ekstremum w punkcie: ";
constexpr std::string_view not_found_label =
    "Nie znaleziono ekstremum z zadana dokladnoscia, ostatni punkt: ";
constexpr std::string_view key_prompt = "Nacisnij dowolny klawisz aby kontynuowac...";

constexpr int exit_done = 0;

// Asks until a whole word parses as a number. A refused word takes the rest of its line with
// it. False when the input ends first.
template <typename Number>
bool ask(std::string_view prompt, bool (*parse)(std::string_view, Number&), Number& value) {
    constexpr console::Asked asked =
        std::is_integral_v<Number> ? console::Asked::integer : console::Asked::real;
    return console::ask_until_accepted([prompt] { console::write_text(prompt); }, parse,
                                       [](const console::Word& word) {
                                           console::refuse_rest_of_line(invalid_number_message,
                                                                        word, asked);
                                       },
                                       value);
}

void print_table_header() {
    console::end_line();
    console::end_line();
    console::write_line(table_header);
}

void print_rows(const peakseek::IterationTable& table) {
    for (int number = 0; number < table.row_count; ++number) {
        console::write_line(peakseek::format_row(number, table.rows[number]).view());
    }
}

// Only a met tolerance is reported as an extremum found.
void print_result(const peakseek::IterationTable& table) {
    const bool found = table.end == peakseek::SearchEnd::converged;
    console::write_text(found ? found_label : not_found_label);
    console::write_real(table.point);
    console::end_line();
}

}  // namespace

constexpr console::ProgramAbout about{
    "peakseek",
    "Finds a local extremum of f(x) = sin(6 pi x) - cos(2 pi x) + e^(-x)\n"
    "by Newton's method.",
    true};

int main(int argc, char* argv[]) {
    console::start_program(argc, argv, about);
    peakseek::print_parameters();

    double start_point = 0;
    int exponent = 0;
    if (!ask(start_point_prompt, console::parse_decimal_real, start_point) ||
        !ask(accuracy_prompt, console::parse_decimal_int, exponent)) {
        return console::report_end_of_input();
    }

    print_table_header();
    peakseek::IterationTable table;
    peakseek::newton_search(start_point, exponent, table);
    print_rows(table);
    print_result(table);
    peakseek::hand_search_to_page(table);

    console::end_line();
    console::write_line(key_prompt);
    console::wait_for_closing_key();
    return exit_done;
}
