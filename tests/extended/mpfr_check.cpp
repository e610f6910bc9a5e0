// Compares the correctly rounded sine, cosine and exponential with GNU MPFR, bit for bit, over
// random arguments in every range that matters, measures the error of the approximations they
// round from at every precision against their proven bounds, and searches for hard cases.
//   mpfr_check [count [seed [function]]]
//                               count arguments per function (default 10^7), split over the
//                               ranges below, for sin, cos and exp and the powers of ten, or
//                               for the one function named; exits 1 on any difference, on any
//                               result the widest precision left undecided and on any error
//                               above its bound
//   mpfr_check --search count   prints the hardest of `count` candidates per function as lines
//                               of hard_cases.txt
#include <algorithm>
#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "elementary.hpp"
#include "elementary_rounding.hpp"
#include "error_bounds.hpp"
#include "mpfr_reference.hpp"

namespace {

using mpfr_reference::Function;
using Engine = std::mt19937_64;

constexpr long default_count = 10'000'000;
// Cap on the differences printed in full for one function, counted across its ranges; those beyond
// it are still counted as failures.
constexpr int reported_differences = 10;
// The double nearest pi/2. Its relative error is below 2^-53, so k * half_pi, with k exact in a
// double, stays within an ulp of the true multiple even for a large k.
constexpr double half_pi = 1.5707963267948966;

// Draws the exponent uniformly, so each power of two in [2^low, 2^high) is equally likely; a
// uniform draw over the interval would almost never give a small value. The top exponent is high -
// 1 because the mantissa reaches up to 2. At the subnormal end ldexp rounds the mantissa to the
// few bits left.
double random_double_between_powers(Engine& engine, int low, int high) {
    std::uniform_int_distribution<int> exponent(low, high - 1);
    std::uniform_real_distribution<double> mantissa(1.0, 2.0);
    const double magnitude = std::ldexp(mantissa(engine), exponent(engine));
    return (engine() & 1) != 0 ? -magnitude : magnitude;
}

double uniform(Engine& engine, double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(engine);
}

// A double within a few ulps of k * step for a random k below 2^max_bits.
double near_multiple(Engine& engine, double step, int max_bits) {
    // The bit count is drawn first so that small multiples come up as often as large ones. With
    // bits = 3 the shift is 61 and k is 0 to 7. max_bits must lie between 1 and 64 to keep the
    // shift within 0 to 63.
    std::uniform_int_distribution<int> bits(1, max_bits);
    const auto k = static_cast<double>(engine() >> (64 - bits(engine)));
    double x = k * step;
    // Starts between -4 and 4 and moves towards zero, one neighbouring double per turn: -3 takes x
    // three doubles down, and 0 leaves the rounded product as it is.
    for (auto steps = static_cast<int>(engine() % 9) - 4; steps != 0; steps += steps > 0 ? -1 : 1) {
        x = std::nextafter(x, steps > 0 ? INFINITY : -INFINITY);
    }
    return x;
}

// cppcheck-suppress constParameter ; the engine advances through operator()
double any_finite_double(Engine& engine) {
    // Draws again on infinities and NaNs, the patterns whose exponent field is all ones, about 1
    // in 2048. Zeros, subnormals and both signs remain possible.
    for (;;) {
        const double x = std::bit_cast<double>(engine());
        if (std::isfinite(x)) {
            return x;
        }
    }
}

// One family of arguments: the name appears in the report, and draw takes its randomness from the
// engine passed in, so a seed fixes the whole sequence.
struct Range {
    const char* name;
    double (*draw)(Engine&);
};

// Shared by sine and cosine. In the multiples of pi/256 an even k gives a table step of pi/128 and
// an odd k a midpoint between two steps.
const Range trigonometric_ranges[] = {
    {"near zero, 2^-1074 to 2^-1",
     [](Engine& e) { return random_double_between_powers(e, -1074, 0); }},
    {"moderate, |x| < 8", [](Engine& e) { return uniform(e, -8, 8); }},
    {"peakseek's phases, |x| < 200", [](Engine& e) { return uniform(e, -200, 200); }},
    {"near multiples of pi/2", [](Engine& e) { return near_multiple(e, half_pi, 40); }},
    // The first step's table steps (pi/128) and the midpoints between them, where it reduces.
    {"near multiples of pi/256, |x| < 2^29",
     [](Engine& e) { return near_multiple(e, half_pi / 128, 36); }},
    {"large, 2^3 to 2^60", [](Engine& e) { return random_double_between_powers(e, 3, 60); }},
    {"huge, 2^60 to 2^1024", [](Engine& e) { return random_double_between_powers(e, 60, 1024); }},
    {"any finite bit pattern", any_finite_double},
};

// The first range has the same ends as the interval in is_approximated. Bit patterns drawn from
// the last one often fall outside it; those results are still compared with MPFR, but no
// approximation error is measured for them.
const Range exponential_ranges[] = {
    {"whole range, -11400 to 11357", [](Engine& e) { return uniform(e, -11400, 11357); }},
    {"near zero, 2^-1074 to 2^-1",
     [](Engine& e) { return random_double_between_powers(e, -1074, 0); }},
    {"moderate, |x| < 50", [](Engine& e) { return uniform(e, -50, 50); }},
    {"peakseek's, |x| < 1000", [](Engine& e) { return uniform(e, -1000, 1000); }},
    {"subnormal results, -11400 to -11355", [](Engine& e) { return uniform(e, -11400, -11355); }},
    {"towards overflow, 11350 to 11357", [](Engine& e) { return uniform(e, 11350, 11357); }},
    {"any finite bit pattern", any_finite_double},
};

// The span refers to the constant arrays above, which live as long as the program, so callers may
// keep it.
std::span<const Range> ranges_of(Function function) {
    if (function == Function::exp) {
        return exponential_ranges;
    }
    return trigonometric_ranges;
}

ext::SoftExtended ours(Function function, double x) {
    switch (function) {
        case Function::sin:
            return ext::rounded_sin(x);
        case Function::cos:
            return ext::rounded_cos(x);
        case Function::exp:
            return ext::rounded_exp(x);
    }
    // Reached only if function holds none of the three enumerators.
    return {};
}

// ---- The approximations' errors against their bounds ----

namespace elementary = ext::elementary;

constexpr int precision_count = 4;
// The position of each word count here is the index that record_errors passes with the same
// template argument; the two must change together, or an error would be reported under the wrong
// precision.
constexpr int precision_words[precision_count] = {2, 4, 8, 16};

// The largest error seen at each precision, in units of the approximation's last word, and the
// argument that gave it; for the exponential also of its first step.
struct LargestErrors {
    // Starts at zero in check and only grows, so an error of 0 at argument 0 means that nothing
    // above zero was recorded.
    double ulps[precision_count];
    double argument[precision_count];
    double first_step_ulps;
    double first_step_argument;
};

// One bound serves all four precisions, because the errors are measured in units of each
// approximation's own last word.
std::uint64_t error_bound(Function function) {
    return function == Function::exp ? elementary::error_bounds::exponential
                                     : elementary::error_bounds::trigonometric;
}

// Whether the function rounds x from its approximations (other arguments have exact results).
bool is_approximated(Function function, double x) {
    constexpr double exponential_low = -11400;
    constexpr double exponential_high = 11357;
    // Catches -0 as well as +0, infinities and NaNs, for which there is no rounding from an
    // approximation to measure.
    if (x == 0 || !std::isfinite(x)) {
        return false;
    }
    // The interval is half open: -11400 is measured, 11357 is not. Sine and cosine are
    // approximated for every finite argument other than zero.
    return function != Function::exp || (x >= exponential_low && x < exponential_high);
}

// Turns the function chosen at run time into a call at a precision fixed at compile time. The
// exponential is handled after the switch so that every path returns a value.
template <int N>
elementary::Approximation<N> approximation(Function function, double x) {
    switch (function) {
        case Function::sin:
            return elementary::sine_approximation<N>(x);
        case Function::cos:
            return elementary::cosine_approximation<N>(x);
        case Function::exp:
            break;
    }
    return elementary::exponential_approximation<N>(x);
}

template <int N>
void record_error(int index, Function function, double x, const mpfr_reference::ExactValue& exact,
                  LargestErrors& largest) {
    // The words are read as one integer of N words, so the last argument below is the exponent of
    // its lowest bit: with N = 4 and an exponent of 0, one unit is 2^-256.
    const elementary::Approximation<N> a = approximation<N>(function, x);
    const double ulps = exact.error_in_units(a.negative, a.words.data(), N,
                                             a.exponent - N * ext::multiword::word_bits);
    // Strictly greater, so among equal errors the argument drawn first is the one reported.
    if (ulps > largest.ulps[index]) {
        largest.ulps[index] = ulps;
        largest.argument[index] = x;
    }
}

// The first step's approximation of x, if it gives one there.
std::optional<elementary::Approximation<2>> first_step(Function function, double x) {
    switch (function) {
        case Function::sin:
            return elementary::fast_sine_approximation(x);
        case Function::cos:
            return elementary::fast_cosine_approximation(x);
        case Function::exp:
            break;
    }
    // The exponential's lower limit is tested here, before the call; record_errors has already
    // turned away arguments from 11357 upwards. Sine and cosine decline by returning an empty
    // optional.
    if (x < elementary::fast_exponential_low) {
        return std::nullopt;
    }
    return elementary::fast_exponential_approximation(x);
}

std::uint64_t first_step_bound(Function function) {
    return function == Function::exp ? elementary::error_bounds::fast_exponential
                                     : elementary::error_bounds::fast_trigonometric;
}

void record_first_step_error(Function function, double x, const mpfr_reference::ExactValue& exact,
                             LargestErrors& largest) {
    constexpr int words = 2;
    const std::optional<elementary::Approximation<words>> a = first_step(function, x);
    // An argument the first step declines is no error: the maximum stays as it was.
    if (!a) {
        return;
    }
    const double ulps = exact.error_in_units(a->negative, a->words.data(), words,
                                             a->exponent - words * ext::multiword::word_bits);
    if (ulps > largest.first_step_ulps) {
        largest.first_step_ulps = ulps;
        largest.first_step_argument = x;
    }
}

void record_errors(Function function, double x, LargestErrors& largest) {
    if (!is_approximated(function, x)) {
        return;
    }
    // The reference value is built once per argument and shared by the five measurements that
    // follow.
    const mpfr_reference::ExactValue exact(function, x);
    record_first_step_error(function, x, exact, largest);
    record_error<2>(0, function, x, exact, largest);
    record_error<4>(1, function, x, exact, largest);
    record_error<8>(2, function, x, exact, largest);
    record_error<16>(3, function, x, exact, largest);
}

// Prints the largest errors; the number of precisions whose error exceeds the bound.
long report_errors(Function function, const LargestErrors& largest) {
    // The comparison below is strict, so an error equal to its bound passes. The count is of
    // precisions above the bound, plus one for the first step, hence 5 at most, however many
    // arguments went over.
    const auto bound = static_cast<double>(error_bound(function));
    long exceeded = 0;
    for (int i = 0; i < precision_count; ++i) {
        const bool above = largest.ulps[i] > bound;
        std::printf("%s: %4d bits, largest error %6.3f ulps (bound %.0f) at %a%s\n",
                    mpfr_reference::name_of(function),
                    precision_words[i] * ext::multiword::word_bits, largest.ulps[i], bound,
                    largest.argument[i], above ? "  ABOVE THE BOUND" : "");
        exceeded += above ? 1 : 0;
    }
    const auto first_bound = static_cast<double>(first_step_bound(function));
    const bool above = largest.first_step_ulps > first_bound;
    std::printf("%s: first step, 128 bits, largest error %.0f ulps (bound %.0f) at %a%s\n",
                mpfr_reference::name_of(function), largest.first_step_ulps, first_bound,
                largest.first_step_argument, above ? "  ABOVE THE BOUND" : "");
    exceeded += above ? 1 : 0;
    return exceeded;
}

// ---- Bit for bit against MPFR ----

bool same(ext::SoftExtended a, ext::SoftExtended b) {
    // Equality of representation, not of value: -0 differs from +0, and two NaNs with the same
    // sign and payload are equal, which a floating-point comparison would deny.
    return a.kind() == b.kind() && a.is_negative() == b.is_negative() &&
           a.significand() == b.significand() && a.exponent() == b.exponent();
}

// The kind is printed as its enumerator's number: 0 zero, 1 finite, 2 infinity, 3 NaN.
void print_value(const char* label, ext::SoftExtended value) {
    std::printf("  %s: %c kind %d exponent %d significand 0x%016" PRIx64 "\n", label,
                value.is_negative() ? '-' : '+', static_cast<int>(value.kind()), value.exponent(),
                value.significand());
}

// The number of failures: differences, undecided results and errors above the bound.
long check(Function function, std::span<const Range> ranges, long count, Engine& engine) {
    const auto range_count = static_cast<long>(ranges.size());
    long differences = 0;
    LargestErrors largest{};
    // The counters run on from one function to the next, so the counts for this one are the
    // differences between two readings.
    const ext::AccuratePathCounts before = ext::accurate_path_counts();
    for (long r = 0; r < range_count; ++r) {
        const Range& range = ranges[static_cast<std::size_t>(r)];
        // The first count % range_count ranges take one argument more, so the shares add up to
        // count exactly: 10^7 over seven ranges gives three of 1428572 and four of 1428571.
        const long per_range = count / range_count + (r < count % range_count ? 1 : 0);
        long range_differences = 0;
        for (long i = 0; i < per_range; ++i) {
            const double x = range.draw(engine);
            const ext::SoftExtended expected = mpfr_reference::rounded(function, x);
            const ext::SoftExtended got = ours(function, x);
            // Recorded even when the results agree, since an error can exceed its bound without
            // changing the rounded result.
            record_errors(function, x, largest);
            if (!same(expected, got)) {
                if (differences < reported_differences) {
                    std::printf("DIFFERENCE %s(%a)\n", mpfr_reference::name_of(function), x);
                    print_value("MPFR", expected);
                    print_value("ours", got);
                }
                ++differences;
                ++range_differences;
            }
        }
        std::printf("%s %-40s %10ld arguments, %ld differences\n",
                    mpfr_reference::name_of(function), range.name, per_range, range_differences);
    }
    const ext::AccuratePathCounts after = ext::accurate_path_counts();
    const std::uint64_t undecided = after.undecided - before.undecided;
    std::printf("%s: %ld arguments, %ld differences, %" PRIu64 " took the accurate path, %" PRIu64
                " undecided\n",
                mpfr_reference::name_of(function), count, differences,
                after.retried - before.retried, undecided);
    // Three different things are added, and one argument may count under more than one of them.
    // The caller needs zero to mean success; the size of the sum has no further meaning. An
    // undecided result fails the run even if it equals MPFR's.
    return differences + static_cast<long>(undecided) + report_errors(function, largest);
}

// Every power of ten the function has, 10^0 to 10^4932, and the first infinite one.
long check_powers_of_ten() {
    // 10^4933 lies above the largest finite 80-bit value, about 1.19 * 10^4932. The loop includes
    // it, so 4934 exponents are checked.
    constexpr int first_infinite = 4933;
    long differences = 0;
    for (int p = 0; p <= first_infinite; ++p) {
        const ext::SoftExtended expected = mpfr_reference::rounded_power_of_ten(p);
        const ext::SoftExtended got = ext::rounded_power_of_ten(p);
        if (!same(expected, got)) {
            std::printf("DIFFERENCE 10^%d\n", p);
            print_value("MPFR", expected);
            print_value("ours", got);
            ++differences;
        }
    }
    std::printf("pow10: %d exponents, %ld differences\n", first_infinite + 1, differences);
    return differences;
}

// Candidates for hard cases: random arguments of every range, and arguments of few significant
// bits near zero, where the Taylor series leaves long runs of identical bits.
double structured_candidate(Engine& engine) {
    // Setting the low bit makes each odd number from 1 to 63 equally likely, at most six
    // significant bits. The power runs from -97 to -8, so the magnitude lies between 2^-97 and
    // 63/256, and ldexp is exact.
    const auto odd = static_cast<double>((engine() % 64) | 1);
    const int power = -static_cast<int>(engine() % 90) - 8;
    const double x = std::ldexp(odd, power);
    return (engine() & 1) != 0 ? -x : x;
}

double random_candidate(Function function, Engine& engine) {
    const std::span<const Range> ranges = ranges_of(function);
    // Every range is equally likely, whatever its width.
    const Range& range = ranges[engine() % ranges.size()];
    return range.draw(engine);
}

using Hardest = std::vector<std::pair<int, double>>;

// Keeps the list sorted by falling run, the number of bits towards the midpoint, with at most
// `kept` entries. `kept` must be at least 1, because a full list is judged by its last entry.
void keep_if_hard(Hardest& hardest, int run, double x, std::size_t kept) {
    // Repeats are certain in a long search: there are only 32 * 90 * 2 = 5760 structured
    // candidates. Without this test copies of one argument would fill the list.
    const bool known = std::any_of(hardest.begin(), hardest.end(),
                                   [x](const auto& entry) { return entry.second == x; });
    // A full list also turns away a run equal to its smallest, so the earlier candidate stays.
    if (known || (hardest.size() >= kept && run <= hardest.back().first)) {
        return;
    }
    hardest.emplace_back(run, x);
    std::sort(hardest.begin(), hardest.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    // The list holds one entry too many for a moment; after the sort the last is the least hard.
    if (hardest.size() > kept) {
        hardest.pop_back();
    }
}

void print_cases(Function function, const Hardest& hardest) {
    for (const auto& [run, x] : hardest) {
        const ext::SoftExtended value = mpfr_reference::rounded(function, x);
        // The order of columns is the one read_hard_cases expects: function, argument bits in
        // hexadecimal, sign, decimal exponent, significand in hexadecimal. The run comes last and
        // is not read back. There is no column for the kind: a zero significand is read as zero,
        // any other as a finite value.
        std::printf("%s %016" PRIx64 " %c %d %016" PRIx64 " %d\n",
                    mpfr_reference::name_of(function), std::bit_cast<std::uint64_t>(x),
                    value.is_negative() ? '-' : '+', value.exponent(), value.significand(), run);
    }
}

// Arguments chosen by hand: the double nearest a multiple of pi/2 (6381956970095103 * 2^797,
// within 2^-61 of it), the ends of the exponential's range and its subnormal results.
constexpr double chosen_trigonometric[] = {0x1.6ac5b262ca1ffp+849, -0x1.6ac5b262ca1ffp+849,
                                           0x1.921fb54442d18p+0, 0x1.fffffffffffffp+1023};
constexpr double chosen_exponential[] = {11356.5,  11356.523, -11355.2, -11390.0,
                                         -11399.4, -708.5,    709.7};
// 28 is the first power whose odd part 5^p no longer fits 64 bits, and 55 the last whose odd part
// fits 128. 308 is the last finite power of ten in a double, 4932 the last in the 80-bit format.
constexpr int chosen_powers[] = {28, 55, 100, 307, 308, 309, 323, 324, 400, 4931, 4932};

void print_chosen_cases() {
    for (const Function function : {Function::sin, Function::cos}) {
        Hardest cases;
        for (const double x : chosen_trigonometric) {
            // Added directly, not through keep_if_hard, so every chosen argument is printed, in
            // the order of its array, however short its run.
            cases.emplace_back(mpfr_reference::bits_towards_midpoint(function, x), x);
        }
        print_cases(function, cases);
    }
    Hardest cases;
    for (const double x : chosen_exponential) {
        cases.emplace_back(mpfr_reference::bits_towards_midpoint(Function::exp, x), x);
    }
    print_cases(Function::exp, cases);
    for (const int p : chosen_powers) {
        const ext::SoftExtended value = mpfr_reference::rounded_power_of_ten(p);
        // The exponent p takes the place of the argument bits and is printed in hexadecimal too,
        // since the reader parses that column in base 16: 28 becomes 1c. The final 0 fills the
        // run's column.
        std::printf("pow10 %016x %c %d %016" PRIx64 " 0\n", p, value.is_negative() ? '-' : '+',
                    value.exponent(), value.significand());
    }
}

// The hardest of `count` random and of `count` structured candidates per function.
int search(long count, Engine& engine) {
    constexpr std::size_t kept_random = 10;
    constexpr std::size_t kept_structured = 6;
    for (const Function function : {Function::sin, Function::cos, Function::exp}) {
        // Two lists, so that random and structured candidates compete only with their own kind.
        Hardest random_cases;
        Hardest structured_cases;
        for (long i = 0; i < count; ++i) {
            const double x = random_candidate(function, engine);
            keep_if_hard(random_cases, mpfr_reference::bits_towards_midpoint(function, x), x,
                         kept_random);
            const double y = structured_candidate(engine);
            keep_if_hard(structured_cases, mpfr_reference::bits_towards_midpoint(function, y), y,
                         kept_structured);
        }
        print_cases(function, random_cases);
        print_cases(function, structured_cases);
    }
    print_chosen_cases();
    // A search judges nothing, so it ends with success.
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--search") == 0) {
        // Seeded afresh, so that repeated searches try different candidates; the comparison below
        // has a fixed default seed, so that a failure can be reproduced.
        Engine engine(std::random_device{}());
        return search(std::strtol(argv[2], nullptr, 10), engine);
    }
    const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : default_count;
    const auto seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20261216ULL;
    const char* only = argc > 3 ? argv[3] : nullptr;
    // Each range's line as it ends: a run of 10^7 takes long.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // One engine runs through the functions in turn. With the same seed, cos or exp named alone
    // therefore sees other arguments than in a full run, while sin, which comes first, sees the
    // same ones.
    Engine engine(seed);
    long failures = 0;
    bool checked = false;
    for (const Function function : {Function::sin, Function::cos, Function::exp}) {
        if (only == nullptr || std::strcmp(only, mpfr_reference::name_of(function)) == 0) {
            failures += check(function, ranges_of(function), count, engine);
            checked = true;
        }
    }
    // The powers of ten belong to the full run and cannot be named alone. An unknown name exits
    // with 2, distinct from the 1 that reports failures, so that a misspelt name does not pass as
    // a successful run.
    if (only == nullptr) {
        failures += check_powers_of_ten();
    } else if (!checked) {
        std::fprintf(stderr, "mpfr_check: no function %s (sin, cos or exp)\n", only);
        return 2;
    }
    std::printf("%s\n", failures == 0
                            ? "no differences, all decided, all errors within their bounds"
                            : "FAILURES FOUND");
    return failures == 0 ? 0 : 1;
}
