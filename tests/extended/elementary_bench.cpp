// Nanoseconds per call of the correctly rounded functions (a benchmark, not a test):
//   elementary_bench [hard_cases.txt [peakseek_arguments]]
// ext::sin, ext::cos and ext::exp as the programs call them (their Extended result, long double
// where it is the 80-bit format) beside the C library's sinl, cosl and expl on the same
// arguments, in alternating blocks, the medians over several rounds of each round's medians over
// its blocks, times and ratios: random doubles in [-20, 20] and in [-10^6, 10^6], and the
// arguments peakseek passed (lines "sin 0x1.8p+1", written by peakseek_traced;
// tools/elementary_figures.sh collects them over the differential dialogues). Then ours alone
// over the whole double range, and those of the kept hard cases that the first step cannot
// decide; then the software model's +, * and / on random operands, for the cost of its rounding.
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "elementary.hpp"
#include "extended.hpp"
#include "library_fallbacks.hpp"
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

// The arguments of one function in a file whose lines begin "name argument": the hard cases
// give the argument's bits in hexadecimal, peakseek_traced the value itself ("0x1.8p+1").
using ArgumentField = double (*)(const std::string&);

double argument_from_bits(const std::string& field) {
    return ext::bit_copy<double>(std::strtoull(field.c_str(), nullptr, 16));
}

double argument_from_value(const std::string& field) {
    return std::strtod(field.c_str(), nullptr);
}

std::vector<double> arguments_in(const char* path, const std::string& function,
                                 ArgumentField argument) {
    std::ifstream in(path);
    std::vector<double> arguments;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name;
        std::string field;
        fields >> name >> field;
        if (name == function) {
            arguments.push_back(argument(field));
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

// ---- Beside the C library ----

using ProgramFunction = ext::Extended (*)(double);
using LibraryFunction = long double (*)(long double);
using Clock = std::chrono::steady_clock;
constexpr int side_by_side_rounds = 15;
// Calls per function and round, whatever the number of arguments, made in blocks of `block`
// arguments, ours and the library's in turns (the order alternating), so that the machine's
// changing load touches both alike.
constexpr int calls_per_round = 200000;
constexpr std::size_t block = 256;

// Medians over the blocks of a round: a block the scheduler interrupts (other work sharing the
// cores) stands out from the rest and moves a median little, where it would move a total.
struct Pair {
    double ours_nanoseconds;
    double library_nanoseconds;
    double ratio;
    std::uint64_t retried;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Each result is added into a long double, as the library's are, so that no call can be left
// out; the software Extended adds its significand.
[[maybe_unused]] void fold(long double& sink, long double value) {
    sink += value;
}
[[maybe_unused]] void fold(long double& sink, ext::SoftExtended value) {
    sink += static_cast<long double>(value.significand());
}

Pair measure_pair(ProgramFunction ours, LibraryFunction library,
                  const std::vector<double>& arguments, int repeats) {
    const ext::AccuratePathCounts before = ext::accurate_path_counts();
    long double sink = 0;
    long double library_sink = 0;
    std::vector<double> ours_per_call;
    std::vector<double> library_per_call;
    std::vector<double> ratios;
    bool ours_first = true;
    for (int r = 0; r < repeats; ++r) {
        for (std::size_t first = 0; first < arguments.size(); first += block) {
            const std::size_t last = std::min(first + block, arguments.size());
            Clock::duration ours_time{};
            Clock::duration library_time{};
            for (int turn = 0; turn < 2; ++turn) {
                const auto start = Clock::now();
                if ((turn == 0) == ours_first) {
                    for (std::size_t i = first; i < last; ++i) {
                        fold(sink, ours(arguments[i]));
                    }
                    ours_time = Clock::now() - start;
                } else {
                    for (std::size_t i = first; i < last; ++i) {
                        library_sink += library(static_cast<long double>(arguments[i]));
                    }
                    library_time = Clock::now() - start;
                }
            }
            ours_first = !ours_first;
            const std::chrono::duration<double, std::nano> ours_ns = ours_time;
            const std::chrono::duration<double, std::nano> library_ns = library_time;
            const auto calls = static_cast<double>(last - first);
            ours_per_call.push_back(ours_ns.count() / calls);
            library_per_call.push_back(library_ns.count() / calls);
            ratios.push_back(ours_ns.count() / library_ns.count());
        }
    }
    if (sink == 1 || library_sink == 1) {
        std::puts("");
    }
    return {median(ours_per_call), median(library_per_call), median(ratios),
            ext::accurate_path_counts().retried - before.retried};
}

void report_side_by_side(const char* name, ProgramFunction ours, LibraryFunction library,
                         const char* kind, const std::vector<double>& arguments) {
    if (arguments.empty()) {
        return;
    }
    const int repeats = std::max<int>(1, calls_per_round / static_cast<int>(std::min<std::size_t>(
                                                               arguments.size(), calls_per_round)));
    std::vector<double> our_times;
    std::vector<double> library_times;
    std::vector<double> ratios;
    std::uint64_t retried = 0;
    for (int round = 0; round < side_by_side_rounds; ++round) {
        const Pair p = measure_pair(ours, library, arguments, repeats);
        our_times.push_back(p.ours_nanoseconds);
        library_times.push_back(p.library_nanoseconds);
        ratios.push_back(p.ratio);
        retried += p.retried;
    }
    const double calls =
        static_cast<double>(side_by_side_rounds) * repeats * static_cast<double>(arguments.size());
    std::printf(
        "%-4s %-22s ext::%s %6.1f ns, %sl %6.1f ns, ratio %.2f (medians of %d rounds' block "
        "medians); "
        "%.0f calls, %" PRIu64 " on the accurate path\n",
        name, kind, name, median(our_times), name, median(library_times), median(ratios),
        side_by_side_rounds, calls, retried);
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
        ProgramFunction program;
        LibraryFunction library;
        double wide_low;
        double wide_high;
    };
    // The wide range: huge arguments for the sine and cosine, the whole finite range of the
    // 80-bit result for the exponential.
    const Entry entries[] = {
        {"sin", ext::rounded_sin, ext::sin, sinl, -1e300, 1e300},
        {"cos", ext::rounded_cos, ext::cos, cosl, -1e300, 1e300},
        {"exp", ext::rounded_exp, ext::exp, expl, -11400, 11357},
    };
    constexpr double moderate = 20;
    constexpr double large = 1e6;
    for (const Entry& e : entries) {
        report_side_by_side(e.name, e.program, e.library, "random, |x| <= 20",
                            uniform_arguments(-moderate, moderate, sample));
        report_side_by_side(e.name, e.program, e.library, "random, |x| <= 10^6",
                            uniform_arguments(-large, large, sample));
        if (argc > 2) {
            report_side_by_side(e.name, e.program, e.library, "peakseek's arguments",
                                arguments_in(argv[2], e.name, argument_from_value));
        }
    }
    for (const Entry& e : entries) {
        report(
            e.name, "random, wide range",
            measure(e.function, uniform_arguments(e.wide_low, e.wide_high, sample), repetitions));
        if (argc > 1) {
            const std::vector<double> hard = accurate_path_arguments(
                e.function, arguments_in(argv[1], e.name, argument_from_bits));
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
