// The Linux side of the page's step views: the CSV files the page saves for sumorder's chopping,
// unitround's probe and gaussinv's elimination, printed from the Linux build of the same
// arithmetic.
//
//   native_steps sumorder < "first second third fourth"
//   native_steps sumorder-scaled < "first ..."  each step's scaled sum as the floor saw it
//   native_steps unitround
//   native_steps gaussinv < "N a11 a12 ... aNN"
//
// The words are read as the programs read them. Lines end in CR LF, as RFC 4180 has them, and
// values are written as printf's %.17g writes them, gaussinv's single-precision ones as %.9g:
// the format of the page's files.
#include <cstdio>
#include <iostream>
#include <span>
#include <string>
#include <string_view>

#include "chopped_sum.hpp"
#include "console.hpp"
#include "elimination_steps.hpp"
#include "epsilon_probe.hpp"
#include "inversion.hpp"
#include "native_matrix.hpp"
#include "number_word.hpp"

namespace {

constexpr int sumorder_numbers = 4;

bool read_numbers(double (&numbers)[sumorder_numbers]) {
    for (double& number : numbers) {
        std::string word;
        if (!(std::cin >> word) || !console::parse_decimal_real(word, number)) {
            return false;
        }
    }
    return true;
}

void print_order(int order, const sumorder::OrderSteps& steps, bool scaled) {
    int step = 1;
    for (const sumorder::ChopRecord& record : steps) {
        if (scaled) {
            std::printf("%d,%d,%.17g,%.17g\r\n", order, step++, record.scale, record.scaled_sum);
        } else {
            std::printf("%d,%d,%.17g,%.17g\r\n", order, step++, record.added, record.kept);
        }
    }
}

// scaled: the view's struck digits come from each step's scale and scaled sum, which the
// page's file leaves out.
int print_sumorder(bool scaled) {
    double numbers[sumorder_numbers];
    if (!read_numbers(numbers)) {
        std::cerr << "native_steps: expected four numbers\n";
        return 1;
    }
    const auto [first, second, third, fourth] = numbers;
    std::printf(scaled ? "order,step,scale,scaled_sum\r\n" : "order,step,added,kept\r\n");
    print_order(1, sumorder::steps_first_to_last(first, second, third, fourth), scaled);
    print_order(2, sumorder::steps_last_to_first(fourth, third, second, first), scaled);
    return 0;
}

int print_unitround() {
    unitround::ProbeRecord record;
    unitround::decimal_epsilon_exponent(record);
    std::printf("k,quotient,sum,equals_one\r\n");
    for (std::size_t i = 0; i < record.count; ++i) {
        const unitround::Probe& probe = record.probes[i];
        std::printf("%d,%.17g,%.17g,%d\r\n", probe.k, probe.quotient, probe.sum,
                    probe.equals_one ? 1 : 0);
    }
    return 0;
}

gaussinv::InputMatrix input;
gaussinv::AugmentedMatrix work;

const char* operation_name(gaussinv::RowOperation operation) {
    switch (operation) {
        case gaussinv::RowOperation::start:
            return "start";
        case gaussinv::RowOperation::swap:
            return "swap";
        case gaussinv::RowOperation::divide:
            return "divide";
        case gaussinv::RowOperation::eliminate:
            return "eliminate";
        case gaussinv::RowOperation::no_pivot:
            return "singular";
    }
    return "";
}

// Step 0 keeps every row in order; a swap its pivot row, then the row exchanged with it.
int kept_row(const gaussinv::StepRecord& step, int index) {
    if (step.operation == gaussinv::RowOperation::start) {
        return index;
    }
    return index == 0 ? step.row : step.other_row;
}

// Step 0 has no pivot: its field is empty. The rows a step kept, one line each.
void print_step(int number, const gaussinv::StepRecord& step,
                const gaussinv::EliminationSteps& steps) {
    const int n = steps.dimension();
    const std::span<const float> kept = steps.values_of(step);
    const int rows = gaussinv::EliminationSteps::rows_kept(step, n);
    for (int r = 0; r < rows; ++r) {
        const int row = kept_row(step, r);
        std::printf("%d,%s,", number, operation_name(step.operation));
        if (step.pivot != gaussinv::no_row) {
            std::printf("%d", step.pivot + 1);
        }
        std::printf(",%d", row + 1);
        for (int k = 0; k < 2 * n; ++k) {
            std::printf(",%.9g", static_cast<double>(kept[r * 2 * n + k]));
        }
        std::printf("\r\n");
    }
}

int print_gaussinv() {
    int n = 0;
    if (!native::read_typed_matrix(std::cin, input, n)) {
        std::cerr << "native_steps: expected N and N * N numbers\n";
        return 1;
    }
    gaussinv::EliminationSteps steps;
    gaussinv::invert(input, n, work, &steps);
    std::printf("step,operation,pivot,row");
    for (int k = 1; k <= 2 * n; ++k) {
        std::printf(",c%d", k);
    }
    std::printf("\r\n");
    int number = 0;
    for (const gaussinv::StepRecord& step : steps.steps()) {
        print_step(number++, step, steps);
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::string_view program = argc == 2 ? argv[1] : "";
    if (program == "sumorder" || program == "sumorder-scaled") {
        return print_sumorder(program == "sumorder-scaled");
    }
    if (program == "unitround") {
        return print_unitround();
    }
    if (program == "gaussinv") {
        return print_gaussinv();
    }
    std::cerr << "usage: native_steps sumorder|sumorder-scaled|unitround|gaussinv\n";
    return 1;
}
