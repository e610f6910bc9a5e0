// Cost of gaussinv's step records for its largest matrix, the benchmark's 35 x 35 one
// (tools/gaussinv_bench.sh): the inversion alone, then with every row operation recorded and
// turned into the doubles handed to the page, each timed over many runs. Built natively and for
// WebAssembly by tools/gaussinv_steps_figures.sh.
//
//   gaussinv_steps_bench [runs]
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "elimination_steps.hpp"
#include "inversion.hpp"

namespace {

constexpr int dimension = gaussinv::max_dimension;
constexpr int default_runs = 200;
constexpr std::size_t step_header_values = 5;

gaussinv::InputMatrix input;
gaussinv::AugmentedMatrix work;

// The same diagonally dominant matrix as tools/gaussinv_bench.sh.
void fill_input() {
    for (int i = 0; i < dimension; ++i) {
        for (int j = 0; j < dimension; ++j) {
            input[i][j] = i == j ? 100.0f + i : static_cast<float>((i * 7 + j * 3) % 19 - 9) / 4;
        }
    }
}

// One run first, unmeasured: the stores' first touch is not the inversion's cost.
template <typename Run>
double milliseconds_per_run(int runs, Run run) {
    run();
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < runs; ++r) {
        run();
    }
    const std::chrono::duration<double, std::milli> spent =
        std::chrono::steady_clock::now() - start;
    return spent.count() / runs;
}

}  // namespace

int main(int argc, char* argv[]) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : default_runs;
    fill_input();
    const double plain =
        milliseconds_per_run(runs, [] { gaussinv::invert(input, dimension, work); });
    const double recorded = milliseconds_per_run(runs, [] {
        gaussinv::EliminationSteps steps;
        gaussinv::invert(input, dimension, work, &steps);
        gaussinv::hand_steps_to_page(steps);
    });
    gaussinv::EliminationSteps steps;
    gaussinv::invert(input, dimension, work, &steps);
    const std::size_t handed = 2 + steps.steps().size() * step_header_values + steps.value_count();
    std::printf("35 x 35: %zu steps after step 0, %zu floats kept (%zu bytes)\n",
                steps.steps().size() - 1, steps.value_count(), steps.value_count() * sizeof(float));
    std::printf("handed to the page: %zu doubles (%zu bytes)\n", handed, handed * sizeof(double));
    std::printf("inversion alone:             %.3f ms per run (%d runs)\n", plain, runs);
    std::printf("with the records and doubles: %.3f ms per run\n", recorded);
    return 0;
}
