// The Linux side of the page's tests: runs one dialogue with a native program through a
// pseudo-terminal, exactly as the wine tests do (tests/wine/both_sides.hpp), and prints the
// screen it leaves on a terminal of the page's size, for the browser tests to compare.
//
//   native_screen PROGRAM ROWS COLUMNS < steps
//
// Each line of steps is "line" or "key" (a key typed at the key wait), a tab, the text waited
// for and a tab, the bytes typed, both in hexadecimal. Prints "status N", "cursor ROW COLUMN"
// and then the screen's rows; a step whose text never came is named on standard error, with
// status 1.
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "both_sides.hpp"
#include "screen_model.hpp"

namespace {

using wine_testing::Step;

std::string from_hex(const std::string& hex) {
    constexpr int hex_base = 16;
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, hex_base));
    }
    return bytes;
}

std::vector<Step> read_steps(std::istream& in) {
    std::vector<Step> steps;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind;
        std::string wait_for;
        std::string typed;
        std::getline(fields, kind, '\t');
        std::getline(fields, wait_for, '\t');
        std::getline(fields, typed, '\t');
        steps.push_back({from_hex(wait_for), from_hex(typed), kind == "key"});
    }
    return steps;
}

}  // namespace

int main(int argc, char* argv[]) {
    constexpr int expected_arguments = 4;
    if (argc != expected_arguments) {
        std::cerr << "usage: native_screen PROGRAM ROWS COLUMNS < steps\n";
        return EXIT_FAILURE;
    }
    const auto result = wine_testing::run_at_console(wine_testing::Side::linux_program, argv[1],
                                                     read_steps(std::cin));
    if (!result.failure.empty()) {
        std::cerr << result.failure << "\n";
        return EXIT_FAILURE;
    }
    const wine_testing::Screen screen =
        wine_testing::render_screen(result.raw, std::atoi(argv[2]), std::atoi(argv[3]));
    std::cout << "status " << result.exit_status << "\ncursor " << screen.cursor_row << " "
              << screen.cursor_column << "\n"
              << screen.text;
    return EXIT_SUCCESS;
}
