// The Linux side of the page's step views: the CSV files the page saves for sumorder's chopping
// and unitround's probe, printed from the Linux build of the same arithmetic.
//
//   native_steps sumorder < "first second third fourth"
//   native_steps unitround
//
// The words are read as sumorder reads them. Lines end in CR LF, as RFC 4180 has them, and
// values are written as printf's %.17g writes them: the format of the page's files.
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "chopped_sum.hpp"
#include "console.hpp"
#include "epsilon_probe.hpp"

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

void print_order(int order, const sumorder::OrderSteps& steps) {
    int step = 1;
    for (const sumorder::ChopRecord& record : steps) {
        std::printf("%d,%d,%.17g,%.17g\r\n", order, step++, record.added, record.kept);
    }
}

int print_sumorder() {
    double numbers[sumorder_numbers];
    if (!read_numbers(numbers)) {
        std::cerr << "native_steps: expected four numbers\n";
        return 1;
    }
    const auto [first, second, third, fourth] = numbers;
    std::printf("order,step,added,kept\r\n");
    print_order(1, sumorder::steps_first_to_last(first, second, third, fourth));
    print_order(2, sumorder::steps_last_to_first(fourth, third, second, first));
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

}  // namespace

int main(int argc, char* argv[]) {
    const std::string_view program = argc == 2 ? argv[1] : "";
    if (program == "sumorder") {
        return print_sumorder();
    }
    if (program == "unitround") {
        return print_unitround();
    }
    std::cerr << "usage: native_steps sumorder|unitround\n";
    return 1;
}
