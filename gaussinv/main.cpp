// gaussinv: reads a square matrix of dimension 1 to 35 word by word, shows it as a bordered
// table, inverts it by Gauss-Jordan elimination and shows the inverse, or reports that the
// matrix has no inverse.
#include <string_view>

#include "console.hpp"
#include "inversion.hpp"
#include "matrices_page.hpp"
#include "matrix_store.hpp"
#include "matrix_table.hpp"
#include "number_word.hpp"
#include "program.hpp"
#include "residual.hpp"

namespace {

using namespace gaussinv;

// Every run that completes its dialogue ends with this status, whatever it found.
constexpr int exit_status_done = 1;

constexpr std::string_view entry_heading = "Wpisywanie macierzy";
constexpr std::string_view dimension_prompt = "Podaj wymiar macierzy: ";
constexpr std::string_view refusal = "Podana liczba jest niepoprawna";
constexpr std::string_view exponent_hint = "Wpisz liczbe bez wykladnika, np. 100000 zamiast 1e5";
constexpr std::string_view key_note = "Nacisnij dowolny klawisz aby kontynuowac...";
constexpr std::string_view no_data = "Brak danych";
constexpr std::string_view input_heading = "Macierz wejsciowa";
constexpr std::string_view inverse_heading = "Macierz odwrotna";
constexpr std::string_view beyond_single_precision =
    "Wynik wykracza poza zakres liczb pojedynczej precyzji";
constexpr std::string_view zero_determinant = "Wyznacznik danej macierzy jest rowny 0";
constexpr std::string_view no_inverse = "Macierz nie posiada macierzy do niej odwrotnej";

enum class Entry { complete, input_ended };

// Where nothing is cleared (output to a file or a pipe), every redraw of the entry would stay
// in the output, one after another: a 35 x 35 matrix left 33.7 MB, its inverse from line 88,275.
// There the entry writes only its refusals, which tell the reader that words were left out, and
// the tables and the report that follow are what the reader needs.
bool entry_on_screen() {
    return console::output_is_terminal();
}

// A refused word gets the message and a key wait, and takes the rest of its line with it, so
// that "2,5 1" does not make a 1 x 1 matrix; a dimension above the limit is asked again without
// a message; 0 or below ends the entry with no matrix. The wait says so on screen: unwarned,
// the user would type the next answer, whose first character would be taken as the key. It is
// there for the message to be read, so output that is not on screen gets no wait.
Entry read_dimension() {
    const bool on_screen = entry_on_screen();
    const auto ask = [on_screen] {
        if (on_screen) {
            console::write_text(dimension_prompt);
        }
    };
    const auto refuse = [on_screen](const console::Word& word) {
        console::refuse_rest_of_line(refusal, word, console::Asked::integer);
        if (on_screen) {
            console::write_line(key_note);
            console::wait_for_key();
        }
    };
    do {
        if (!console::ask_until_accepted(ask, parse_dimension_word, refuse, row_count)) {
            return Entry::input_ended;
        }
    } while (row_count > max_dimension);
    return Entry::complete;
}

void write_element_prompt(int row, int column) {
    console::write_text("a");
    console::write_int(row + 1);
    console::write_text(" ");
    console::write_int(column + 1);
    console::write_text(" = ");
}

// The word rules are the classic ones, which know no exponent: a student used to peakseek and
// sumorder, where 1e5 is a number, is told how to write it here.
void write_element_refusal(const console::Word& word) {
    console::write_refusal(refusal, word, console::Asked::real);
    if (!word.cut() && has_exponent(word.view())) {
        console::write_line(exponent_hint);
    }
}

// The table is drawn afresh before every attempt, so a refusal is written under the new table,
// just above the repeated prompt: written where the word was typed, the next attempt's clearing
// would take it off the screen before anyone could read it. The rest of the refused word's line
// goes with it, for its words were meant for the cells after the refused one, and their redraws
// would take the message away as well.
Entry read_element(int row, int column) {
    const bool on_screen = entry_on_screen();
    console::Word refused;
    bool last_refused = false;
    const auto ask = [&] {
        if (on_screen) {
            console::clear_screen();
            show_input_table();
        }
        if (last_refused) {
            write_element_refusal(refused);
            last_refused = false;
        }
        if (on_screen) {
            write_element_prompt(row, column);
        }
    };
    const auto refuse = [&](const console::Word& word) {
        refused = word;
        last_refused = true;
        console::drop_rest_of_line();
    };
    return console::ask_until_accepted(ask, parse_element_word, refuse, input_matrix[row][column])
               ? Entry::complete
               : Entry::input_ended;
}

Entry enter_matrix() {
    clear_input_matrix();
    console::clear_screen();
    if (entry_on_screen()) {
        console::write_line(entry_heading);
    }
    if (read_dimension() == Entry::input_ended) {
        return Entry::input_ended;
    }
    column_count = row_count;
    for (int row = 0; row < row_count; ++row) {
        for (int column = 0; column < column_count; ++column) {
            if (read_element(row, column) == Entry::input_ended) {
                return Entry::input_ended;
            }
        }
    }
    return Entry::complete;
}

void write_no_inverse_report() {
    console::write_line(zero_determinant);
    console::write_line(no_inverse);
}

// The report replaces everything on screen, the inverse table included.
void report_no_inverse() {
    console::clear_screen();
    show_input_table();
    write_no_inverse_report();
}

// A non-finite value never passes as an inverse: the table shows it as +INF, -INF, +NAN or
// -NAN and a line under it says why.
void run_inversion() {
    console::clear_screen();
    console::write_line(input_heading);
    show_input_table();
    invert_matrix();
    hand_residual_to_page(input_matrix, augmented_matrix, row_count);
    hand_matrices_to_page(input_matrix, augmented_matrix, row_count);
    const bool singular = has_zero_left_row(augmented_matrix, row_count);
    // Where nothing can be cleared (a file, a pipe) the report comes straight under the input
    // table: the right half would stay there under "Macierz odwrotna" and read as an inverse.
    if (!console::output_is_terminal() && singular) {
        write_no_inverse_report();
        return;
    }
    console::write_line(inverse_heading);
    show_inverse_table();
    if (has_non_finite_element(augmented_matrix, row_count)) {
        console::write_line(beyond_single_precision);
    }
    if (singular) {
        report_no_inverse();
    }
}

}  // namespace

constexpr console::ProgramAbout about{
    "gaussinv",
    "Inverts a square matrix of dimension 1 to 35 by Gauss-Jordan elimination in\n"
    "single precision.",
    true};

int main(int argc, char* argv[]) {
    console::start_program(argc, argv, about);
    clear_input_matrix();
    console::clear_screen();
    if (enter_matrix() == Entry::input_ended) {
        return console::report_end_of_input();
    }
    if (row_count <= 0) {
        console::write_line(no_data);
    } else {
        run_inversion();
    }
    console::wait_for_closing_key();
    return exit_status_done;
}
