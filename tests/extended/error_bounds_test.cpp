// The constants of the error analysis (extended/error_bounds.hpp) lie on the safe side of what
// they bound, worked out again here with the C library's long double functions: a bound
// rounded the wrong way would make a proof true of a smaller error than the code may make.
#include <gtest/gtest.h>

#include <cmath>

#include "error_bounds.hpp"

namespace {

namespace bounds = ext::elementary::error_bounds;

const long double pi = std::acos(-1.0L);
const long double ln_two = std::log(2.0L);

struct BoundCase {
    const char* name;
    long double bound;
    long double value;
};

// The exact partial sum of the exponential's series that Horner's scheme multiplies by r.
long double exponential_partial_sum(long double r) {
    return std::expm1(r) / (2 * r);
}

TEST(ErrorBounds, UpperBoundsLieAboveTheirValues) {
    const long double fast_rotation = pi / 256 * (1 + 0x1p-17L);
    const BoundCase cases[] = {
        {"pi/4", bounds::largest_reduced_argument, pi / 4},
        {"(pi/4)^2", bounds::largest_square, pi * pi / 16},
        {"ln(2)/2", bounds::largest_reduced_exponent, ln_two / 2},
        {"(exp(r) - 1) / 2r", bounds::largest_exponential_partial_sum,
         exponential_partial_sum(bounds::largest_reduced_exponent)},
        {"the exponential's series, with its exact partial sum", bounds::exponential_series,
         bounds::horner(
             bounds::reduced_exponent,
             static_cast<double>(exponential_partial_sum(bounds::largest_reduced_exponent)),
             bounds::largest_reduced_exponent)},
        {"ln(2)/256", bounds::largest_fast_reduced, ln_two / 256},
        {"exp(r) / 2 in the first step", bounds::largest_fast_half_exponential,
         std::exp(static_cast<long double>(bounds::largest_fast_reduced)) / 2},
        {"w = r^2 2^12", bounds::largest_fast_square, fast_rotation * fast_rotation * 4096},
        {"sin r in the first step", bounds::largest_fast_sine, std::sin(fast_rotation)},
    };
    for (const BoundCase& c : cases) {
        EXPECT_GE(c.bound, c.value) << c.name;
    }
}

TEST(ErrorBounds, LowerBoundsLieBelowTheirValues) {
    const BoundCase cases[] = {
        {"sin(pi/4) / (pi/2)", bounds::smallest_sine_series, std::sin(pi / 4) / (pi / 2)},
    };
    for (const BoundCase& c : cases) {
        EXPECT_LE(c.bound, c.value) << c.name;
    }
}

}  // namespace
