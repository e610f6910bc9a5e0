// Nanoseconds per call of the correctly rounded functions (a benchmark, not a test):
//   elementary_bench [hard_cases.txt]
// Fast path: random arguments of the ranges peakseek uses and of the whole double range.
// Accurate path: those of the kept hard cases that the first precision cannot decide.
// Then the software model's +, * and / on random operands, for the cost of its rounding.
#include <bit>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "elementary.hpp"
#include "soft_extended.hpp"

namespace {

using Function = ext::SoftExtended (*)(double);
constexpr int repetitions = 200;

struct Measurement {
    double nanoseconds_per_call;
    std::uint64_t retried;
    std::uint64_t calls;
};

Measurement measure(Function function, const std::vector<double>& arguments, int rounds) {
    const ext::AccuratePathCounts before = ext::accurate_path_counts();
    std::uint64_t sink = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < rounds; ++r) {
        for (const double x : arguments) {
            sink += function(x).significand();
        }
    }
    const auto stop = std::chrono::steady_clock::now();
    const ext::AccuratePathCounts after = ext::accurate_path_counts();
    const auto calls = static_cast<std::uint64_t>(rounds) * arguments.size();
    if (sink == 1) {
        std::puts("");
    }
    const std::chrono::duration<double, std::nano> elapsed = stop - start;
    return {elapsed.count() / static_cast<double>(calls), after.retried - before.retried, calls};
}

std::vector<double> uniform_arguments(double low, double high, int count) {
    std::mt19937_64 engine(1);
    std::uniform_real_distribution<double> draw(low, high);
    std::vector<double> arguments(static_cast<std::size_t>(count));
    for (double& x : arguments) {
        x = draw(engine);
    }
    return arguments;
}

std::vector<double> hard_arguments(const char* path, const std::string& function) {
    std::ifstream in(path);
    std::vector<double> arguments;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name;
        std::string bits;
        fields >> name >> bits;
        if (name == function) {
            arguments.push_back(std::bit_cast<double>(std::strtoull(bits.c_str(), nullptr, 16)));
        }
    }
    return arguments;
}

// Those of the arguments that the first precision cannot decide.
std::vector<double> accurate_path_arguments(Function function,
                                            const std::vector<double>& arguments) {
    std::vector<double> retried;
    for (const double x : arguments) {
        const std::uint64_t before = ext::accurate_path_counts().retried;
        function(x);
        if (ext::accurate_path_counts().retried != before) {
            retried.push_back(x);
        }
    }
    return retried;
}

void report(const char* name, const char* kind, const Measurement& m) {
    std::printf("%-4s %-34s %8.0f ns/call  %10" PRIu64 " calls, %" PRIu64 " on the accurate path\n",
                name, kind, m.nanoseconds_per_call, m.calls, m.retried);
}

// Nanoseconds per operation of the software model: a product, a sum and a quotient of random
// moderate operands, each rounded once.
void report_soft_operations() {
    constexpr int operands = 4096;
    constexpr int rounds = 500;
    const std::vector<double> values = uniform_arguments(-1e6, 1e6, operands);
    std::vector<ext::SoftExtended> soft(values.begin(), values.end());
    std::uint64_t sink = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < rounds; ++r) {
        for (std::size_t i = 0; i + 2 < soft.size(); ++i) {
            sink += ((soft[i] * soft[i + 1] + soft[i + 2]) / soft[i + 1]).significand();
        }
    }
    const std::chrono::duration<double, std::nano> elapsed =
        std::chrono::steady_clock::now() - start;
    constexpr int operations_per_step = 3;
    const double steps = static_cast<double>(rounds) * static_cast<double>(soft.size() - 2);
    std::printf("soft model, +, * and /: %.1f ns/operation%s\n",
                elapsed.count() / (steps * operations_per_step), sink == 1 ? " " : "");
}

}  // namespace

int main(int argc, char** argv) {
    constexpr int sample = 10000;
    struct Entry {
        const char* name;
        Function function;
        double wide_low;
        double wide_high;
    };
    // The wide range: huge arguments for the sine and cosine, the whole finite range of the
    // 80-bit result for the exponential.
    const Entry entries[] = {
        {"sin", ext::rounded_sin, -1e300, 1e300},
        {"cos", ext::rounded_cos, -1e300, 1e300},
        {"exp", ext::rounded_exp, -11400, 11357},
    };
    for (const Entry& e : entries) {
        constexpr double moderate = 40;
        report(e.name, "random, |x| < 40",
               measure(e.function, uniform_arguments(-moderate, moderate, sample), repetitions));
        report(
            e.name, "random, wide range",
            measure(e.function, uniform_arguments(e.wide_low, e.wide_high, sample), repetitions));
        if (argc > 1) {
            const std::vector<double> hard =
                accurate_path_arguments(e.function, hard_arguments(argv[1], e.name));
            if (!hard.empty()) {
                report(e.name, "hard cases, fast then accurate path",
                       measure(e.function, hard,
                               repetitions * sample / static_cast<int>(hard.size()) / 10));
            }
        }
    }
    const auto start = std::chrono::steady_clock::now();
    constexpr int largest_power = 400;
    std::uint64_t sink = 0;
    for (int p = 0; p <= largest_power; ++p) {
        sink += ext::rounded_power_of_ten(p).significand();
    }
    const std::chrono::duration<double, std::nano> elapsed =
        std::chrono::steady_clock::now() - start;
    std::printf("power_of_ten, p = 0 to 400: %.0f ns/call%s\n",
                elapsed.count() / (largest_power + 1), sink == 1 ? " " : "");
    report_soft_operations();
    return 0;
}
