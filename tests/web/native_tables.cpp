// The Linux side of the page's table exports: the CSV files the page saves for peakseek's
// iteration table, gaussinv's matrices and sumorder's result, made from the Linux build of the
// same arithmetic; and the way back, each value of such a file printed by the program's own
// formatting, for the tests to hold against the printed text.
//
//   native_tables peakseek START EXPONENT      the iteration table's CSV
//   native_tables gaussinv < "N a11 ... aNN"   the matrices' CSV
//   native_tables gaussinv-grid < "N a11 ..."  the matrices' CSV as grids, rows as rows
//   native_tables sumorder < "a b c d"         the result's CSV
//   native_tables printed PROGRAM < CSV        each row (peakseek), cell (gaussinv) or sum and
//                                              difference (sumorder) as the program prints it
//
// Words are read as the programs read them. Lines end in CR LF, values as printf's %.17g
// (%.9g for gaussinv's single-precision elements) writes them: the format of the page's files.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "chopped_sum.hpp"
#include "console.hpp"
#include "inversion.hpp"
#include "matrix_store.hpp"
#include "matrix_table.hpp"
#include "native_matrix.hpp"
#include "newton_search.hpp"
#include "number_word.hpp"
#include "table_text.hpp"

namespace {

gaussinv::InputMatrix input;
gaussinv::AugmentedMatrix work;
peakseek::IterationTable table;

// The sign column exactly as the program prints it: the row's text after its last tab.
std::string_view sign_text(const peakseek::RowText& row_text) {
    const std::string_view text = row_text.view();
    return text.substr(text.rfind('\t') + 1);
}

int print_peakseek(const char* start_word, const char* exponent_word) {
    double start = 0;
    if (!console::parse_decimal_real(start_word, start)) {
        std::cerr << "native_tables: the start point is not a number\n";
        return 1;
    }
    peakseek::newton_search(start, std::atoi(exponent_word), table);
    std::printf("row,x,df,f,d2f_sign\r\n");
    for (int index = 0; index < table.row_count; ++index) {
        const peakseek::TableRow& row = table.rows[index];
        const peakseek::RowText row_text = peakseek::format_row(index, row);
        const std::string_view sign = sign_text(row_text);
        std::printf("%d,%.17g,%.17g,%.17g,%.*s\r\n", index, row.x, row.df, row.f,
                    static_cast<int>(sign.size()), sign.data());
    }
    return 0;
}

template <typename Rows>
void print_matrix(const char* name, const Rows& rows, int first_column, int n) {
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            std::printf("%s,%d,%d,%.9g\r\n", name, i + 1, j + 1,
                        static_cast<double>(rows[i][first_column + j]));
        }
    }
}

// A matrix as a grid: its name and column numbers, then each row's number and elements.
template <typename Rows>
void print_grid(const char* name, const Rows& rows, int first_column, int n) {
    std::printf("%s", name);
    for (int j = 0; j < n; ++j) {
        std::printf(",%d", j + 1);
    }
    std::printf("\r\n");
    for (int i = 0; i < n; ++i) {
        std::printf("%d", i + 1);
        for (int j = 0; j < n; ++j) {
            std::printf(",%.9g", static_cast<double>(rows[i][first_column + j]));
        }
        std::printf("\r\n");
    }
}

int print_gaussinv(bool as_grids) {
    int n = 0;
    if (!native::read_typed_matrix(std::cin, input, n)) {
        std::cerr << "native_tables: expected N and N * N numbers\n";
        return 1;
    }
    gaussinv::invert(input, n, work);
    const bool inverse_shown = !gaussinv::has_zero_left_row(work, n);
    if (as_grids) {
        print_grid("input", input, 0, n);
        if (inverse_shown) {
            print_grid("inverse", work, n, n);
        }
        return 0;
    }
    std::printf("matrix,row,column,value\r\n");
    print_matrix("input", input, 0, n);
    if (inverse_shown) {
        print_matrix("inverse", work, n, n);
    }
    return 0;
}

int print_sumorder() {
    double numbers[4];
    for (double& number : numbers) {
        std::string word;
        if (!(std::cin >> word) || !console::parse_decimal_real(word, number)) {
            std::cerr << "native_tables: expected four numbers\n";
            return 1;
        }
    }
    const auto [first, second, third, fourth] = numbers;
    const double forward =
        sumorder::order_sum(sumorder::steps_first_to_last(first, second, third, fourth));
    const double backward =
        sumorder::order_sum(sumorder::steps_last_to_first(fourth, third, second, first));
    std::printf("first,second,third,fourth,first_to_last,last_to_first,difference\r\n");
    std::printf("%.17g,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g\r\n", first, second, third, fourth,
                forward, backward, sumorder::order_error(forward, backward));
    return 0;
}

std::vector<std::string> fields_of(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (std::size_t comma = line.find(','); comma != std::string::npos;
         comma = line.find(',', from)) {
        fields.push_back(line.substr(from, comma - from));
        from = comma + 1;
    }
    fields.push_back(line.substr(from));
    if (!fields.back().empty() && fields.back().back() == '\r') {
        fields.back().pop_back();
    }
    return fields;
}

void put_line(std::string_view text) {
    std::printf("%.*s\n", static_cast<int>(text.size()), text.data());
}

double value_of(const std::string& field) {
    return std::strtod(field.c_str(), nullptr);
}

// A row's sign stands for its f'': "+" for a positive one, "-" for the rest, and a non-finite
// one is written in words (+INF, -NAN), which strtod reads with their sign.
double curvature_of(const std::string& sign) {
    if (sign == "+") {
        return 1.0;
    }
    return sign == "-" ? -1.0 : value_of(sign);
}

void print_row(const std::vector<std::string>& fields) {
    const peakseek::TableRow row{.x = value_of(fields[1]),
                                 .df = value_of(fields[2]),
                                 .f = value_of(fields[3]),
                                 .d2f = curvature_of(fields[4])};
    put_line(peakseek::format_row(std::atoi(fields[0].c_str()), row).view());
}

void print_cell(const std::vector<std::string>& fields) {
    const std::string_view cell =
        gaussinv::format_cell(std::strtof(fields[3].c_str(), nullptr)).view();
    std::printf("%s,%s,%s,%.*s\n", fields[0].c_str(), fields[1].c_str(), fields[2].c_str(),
                static_cast<int>(cell.size()), cell.data());
}

void print_sums(const std::vector<std::string>& fields) {
    for (std::size_t i = 4; i < fields.size(); ++i) {
        put_line(console::format_real(value_of(fields[i])).view());
    }
}

int print_printed(std::string_view program) {
    void (*print)(const std::vector<std::string>&) = program == "peakseek"   ? print_row
                                                     : program == "gaussinv" ? print_cell
                                                     : program == "sumorder" ? print_sums
                                                                             : nullptr;
    if (print == nullptr) {
        std::cerr << "native_tables: no program " << program << '\n';
        return 1;
    }
    std::string line;
    std::getline(std::cin, line);  // the header
    while (std::getline(std::cin, line)) {
        print(fields_of(line));
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::string_view mode = argc >= 2 ? argv[1] : "";
    if (mode == "peakseek" && argc == 4) {
        return print_peakseek(argv[2], argv[3]);
    }
    if (mode == "gaussinv" || mode == "gaussinv-grid") {
        return print_gaussinv(mode == "gaussinv-grid");
    }
    if (mode == "sumorder") {
        return print_sumorder();
    }
    if (mode == "printed" && argc == 3) {
        return print_printed(argv[2]);
    }
    std::cerr
        << "usage: native_tables peakseek START EXPONENT | gaussinv | gaussinv-grid | sumorder"
           " | printed PROGRAM\n";
    return 1;
}
