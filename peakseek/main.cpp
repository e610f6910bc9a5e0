// peakseek: announces the test function, reads a start point and an accuracy exponent, finds a
// local extremum by Newton's method on f', prints every iterate and waits for a key.
//
// Exit status: 0 after the key press, 2 when standard input ends before both numbers are read;
// 64 and 74 for a refused argument and a failed write (program.hpp).

#include <cstdio>
#include <string_view>

#include "console.hpp"
#include "newton_search.hpp"
#include "program.hpp"
#include "search_input.hpp"
#include "test_function.hpp"

namespace {

constexpr std::string_view start_point_prompt = "Okresl punkt inicjalizujacy: ";
constexpr std::string_view accuracy_prompt = "Okresl dokladnosc (10^(-x)): ";
constexpr std::string_view invalid_number_message = "Podana liczba jest niepoprawna";
constexpr std::string_view end_of_input_message = "Koniec danych wejsciowych";
// Fixed text, deliberately not aligned with the columns of the rows.
constexpr std::string_view table_header =
    "Nr   x                   f'(x)                   f(x)         f''(x)";
constexpr std::string_view found_label = "Znaleziono ekstremum w punkcie: ";
constexpr std::string_view not_found_label =
    "Nie znaleziono ekstremum z zadana dokladnoscia, ostatni punkt: ";
constexpr std::string_view key_prompt = "Nacisnij dowolny klawisz aby kontynuowac...";

constexpr int exit_done = 0;
constexpr int exit_end_of_input = 2;

// Asks until a whole word parses as a number; a refused word is dropped up to the next white
// space. False when the input ends first.
template <typename Number>
bool ask(std::string_view prompt, console::Answer (*read)(std::FILE*, Number&), Number& value) {
    for (;;) {
        console::write_text(prompt);
        const console::Answer answer = read(stdin, value);
        if (answer != console::Answer::refused) {
            return answer == console::Answer::number;
        }
        console::write_text(invalid_number_message);
        console::end_line();
    }
}

void print_line(std::string_view text) {
    console::write_text(text);
    console::end_line();
}

void print_table_header() {
    console::end_line();
    console::end_line();
    print_line(table_header);
}

void print_rows(const peakseek::IterationTable& table) {
    for (int number = 0; number < table.row_count; ++number) {
        print_line(peakseek::format_row(number, table.rows[number]).view());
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
    if (!ask(start_point_prompt, peakseek::read_start_point, start_point) ||
        !ask(accuracy_prompt, peakseek::read_accuracy_exponent, exponent)) {
        print_line(end_of_input_message);
        return exit_end_of_input;
    }

    print_table_header();
    peakseek::IterationTable table;
    peakseek::newton_search(start_point, exponent, table);
    print_rows(table);
    print_result(table);

    console::end_line();
    print_line(key_prompt);
    console::wait_for_key();
    return exit_done;
}
