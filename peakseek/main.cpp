// peakseek: announces the test function, reads a start point and an accuracy exponent, finds a
// local extremum by Newton's method on f', prints every iterate and waits for a key.
//
// The function is the laboratory's own unless the command line gives a student's names or the
// four parameters (parameters.hpp).
//
// Exit status: 0 after the key press, 2 when standard input ends before both numbers are read;
// 64 and 74 for a refused argument and a failed write (program.hpp).

#include <cstddef>
#include <string_view>
#include <type_traits>

#include "console.hpp"
#include "fixed_text.hpp"
#include "newton_search.hpp"
#include "parameters.hpp"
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

// The student's own function: from their names, or from the four numbers.
enum Option : std::size_t { surname_option, first_name_option, parameters_option, option_count };

constexpr console::ProgramOption options[option_count] = {
    {"--surname", "NAZWISKO", "the student's surname"},
    {"--first-name", "IMIE", "the student's first name"},
    {"--parameters", "N1,N2,H1,H2", "the four parameters themselves"},
};

constexpr console::ProgramAbout about{
    "peakseek",
    "Finds a local extremum of the test function\n"
    "  f(x) = sin(2 pi n1 x) + (-1)^h1 cos(2 pi n2 x) + e^(-h2 x)\n"
    "by Newton's method; by default with the laboratory's own n1 = 3, n2 = 1, h1 = 1,\n"
    "h2 = 1: f(x) = sin(6 pi x) - cos(2 pi x) + e^(-x).",
    true,
    options,
    "[--surname=NAZWISKO --first-name=IMIE]\n--parameters=N1,N2,H1,H2",
    "A student's parameters come from the letters of their names (a Polish letter is\n"
    "one letter; blanks, hyphens and apostrophes are none; case does not matter):\n"
    "n1 = surname mod 3 + 1, n2 = first name mod 3 + 1, h1 = surname mod 2 + 1,\n"
    "h2 = first name mod 2 + 1. --parameters gives them directly: n1 and n2 from 1\n"
    "to 3, h1 and h2 1 or 2. The names are read as UTF-8 and never printed.",
};

// A refusal's text: an option's name, a character and the rule, well inside this.
using Problem = console::FixedText<160>;

// The letters of one name, or the message that refuses it.
bool count_name(std::string_view option, const char* name, int& letters, Problem& problem) {
    const peakseek::NameCount count = peakseek::count_letters(name);
    if (count.problem == peakseek::NameProblem::none) {
        letters = count.letters;
        return true;
    }
    problem.append(option);
    switch (count.problem) {
        case peakseek::NameProblem::invalid_utf8:
            problem.append(" is not valid UTF-8");
            break;
        case peakseek::NameProblem::not_a_letter:
            problem.append(" holds ");
            problem.append(peakseek::character_name(count.refused).view());
            problem.append(", which no name holds (letters, blanks, hyphens, apostrophes)");
            break;
        default:
            problem.append(" has no letters");
            break;
    }
    return false;
}

// The parameters the command line asks for; the laboratory's when it names none. False, with
// the message, when what it gives cannot be used.
bool chosen_parameters(const char* const (&given)[option_count], peakseek::Parameters& parameters,
                       Problem& problem) {
    const bool named = given[surname_option] != nullptr || given[first_name_option] != nullptr;
    if (given[parameters_option] != nullptr) {
        if (named) {
            problem.append("--parameters goes without the names");
            return false;
        }
        if (!peakseek::parse_parameters(given[parameters_option], parameters)) {
            problem.append(
                "--parameters takes N1,N2,H1,H2: n1 and n2 from 1 to 3, h1 and h2 1 or 2");
            return false;
        }
        return true;
    }
    if (!named) {
        parameters = peakseek::laboratory_parameters;
        return true;
    }
    if (given[surname_option] == nullptr || given[first_name_option] == nullptr) {
        problem.append("--surname and --first-name go together");
        return false;
    }
    int surname_letters = 0;
    int first_name_letters = 0;
    if (!count_name("--surname", given[surname_option], surname_letters, problem) ||
        !count_name("--first-name", given[first_name_option], first_name_letters, problem)) {
        return false;
    }
    parameters = peakseek::parameters_from_letters(surname_letters, first_name_letters);
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    const char* given[option_count] = {};
    console::start_program(argc, argv, about, given);
    peakseek::Parameters parameters{};
    Problem problem;
    if (!chosen_parameters(given, parameters, problem)) {
        return console::report_usage_error(problem.view());
    }
    peakseek::choose_function(parameters);
    peakseek::print_parameters(parameters);

    double start_point = 0;
    int exponent = 0;
    if (!ask(start_point_prompt, console::parse_decimal_real, start_point) ||
        !ask(accuracy_prompt, console::parse_decimal_int, exponent)) {
        return console::report_end_of_input();
    }

    print_table_header();
    peakseek::IterationTable table;
    peakseek::newton_search(start_point, exponent, table, peakseek::chosen_function());
    print_rows(table);
    print_result(table);
    peakseek::hand_search_to_page(table);

    console::end_line();
    console::write_line(key_prompt);
    console::wait_for_closing_key();
    return exit_done;
}
