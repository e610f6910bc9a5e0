// The correctly rounded sine, cosine and exponential compiled to WebAssembly for
// tools/web_elementary_figures.js: each export runs one function over `count` doubles and
// returns the sum of the results' significands, so that no call can be left out.
#include <cstdint>
#include <vector>

#include "elementary.hpp"

namespace {

std::vector<double> arguments;

template <ext::SoftExtended (*Function)(double)>
double significand_sum(int count) {
    std::uint64_t sum = 0;
    for (int i = 0; i < count; ++i) {
        sum += Function(arguments[static_cast<std::size_t>(i)]).significand();
    }
    return static_cast<double>(sum);
}

}  // namespace

extern "C" {

// Room for `count` arguments, which the caller writes before the runs.
double* numlab_arguments(int count) {
    arguments.assign(static_cast<std::size_t>(count), 0.0);
    return arguments.data();
}

double numlab_sin(int count) {
    return significand_sum<ext::rounded_sin>(count);
}

double numlab_cos(int count) {
    return significand_sum<ext::rounded_cos>(count);
}

double numlab_exp(int count) {
    return significand_sum<ext::rounded_exp>(count);
}
}
