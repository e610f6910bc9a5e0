// The correctly rounded sine, cosine, exponential and powers of ten on every build, with or
// without MPFR: special arguments, the hardest cases a search against MPFR found (kept as bit
// patterns in hard_cases.txt), exact powers of ten, and the Extended results (long double
// where it is the 80-bit format) equal to the software ones bit for bit.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "elementary.hpp"
#include "elementary_rounding.hpp"
#include "elementary_tables.hpp"
#include "error_bounds.hpp"
#include "extended.hpp"
#include "fields.hpp"

namespace {

using ext::SoftExtended;
using Kind = SoftExtended::Kind;

constexpr std::uint64_t integer_bit = std::uint64_t{1} << 63;
constexpr std::uint64_t quiet_nan = integer_bit | integer_bit >> 1;
// The 80-bit subnormals are multiples of 2^-16445, below 2^-16382.
constexpr int smallest_normal_exponent = -16382;
constexpr int subnormal_quantum_exponent = -16445;

using extended_test::Fields;
using extended_test::fields;

// ---- The Extended results are the software results, bit for bit ----

// The 80 bits of an Extended as the fields of a SoftExtended, whichever type Extended is.
Fields extended_fields(ext::Extended value) {
#if defined(NUMLAB_NATIVE_EXTENDED)
    std::uint64_t significand = 0;
    std::uint16_t sign_and_exponent = 0;
    std::memcpy(&significand, &value, sizeof significand);
    std::memcpy(&sign_and_exponent, reinterpret_cast<const char*>(&value) + sizeof significand,
                sizeof sign_and_exponent);
    constexpr unsigned exponent_mask = 0x7fff;
    constexpr int bias = 16383;
    const bool negative = (sign_and_exponent >> 15) != 0;
    const unsigned field = sign_and_exponent & exponent_mask;
    if (field == exponent_mask) {
        const bool infinite = significand == integer_bit;
        return {infinite ? Kind::infinity : Kind::nan, negative, significand, 0};
    }
    if (significand == 0) {
        return {Kind::zero, negative, 0, 0};
    }
    // A subnormal's significand, normalised, as SoftExtended keeps it.
    const int shift = field == 0 ? std::countl_zero(significand) : 0;
    const int exponent =
        field == 0 ? smallest_normal_exponent - shift : static_cast<int>(field) - bias;
    return {Kind::finite, negative, significand << shift, exponent};
#else
    return fields(value);
#endif
}

using SoftFunction = SoftExtended (*)(double);
using ExtendedFunction = ext::Extended (*)(double);

struct FunctionPair {
    const char* name;
    SoftFunction soft;
    ExtendedFunction extended;
};

const FunctionPair function_pairs[] = {
    {"sin", ext::rounded_sin, ext::sin},
    {"cos", ext::rounded_cos, ext::cos},
    {"exp", ext::rounded_exp, ext::exp},
};

// The arguments every path of the three functions sees: the special ones, the ends of the
// first steps' ranges (and the exponential's overflow through the rounding), both signs of
// small, moderate and large values, and the near multiples of pi where the sine's first step
// declines; then random ones of every magnitude.
std::vector<double> path_arguments() {
    std::vector<double> arguments = {0.0,
                                     -0.0,
                                     NAN,
                                     -NAN,
                                     HUGE_VAL,
                                     -HUGE_VAL,
                                     0x1p-1074,
                                     -0x1p-64,
                                     0.5,
                                     3.141592653589793,
                                     1.5707963267948966,
                                     -11355.0,
                                     -11355.000000000002,
                                     0x1.62e42fefa39efp+13,
                                     0x1.62e42fefa39f0p+13,
                                     11356.999999999998,
                                     11357.0,
                                     -11399.5,
                                     0x1.fffffffffffffp+27,
                                     0x1p28,
                                     1e300};
    std::mt19937_64 engine(11);
    std::uniform_real_distribution<double> moderate(-40, 40);
    std::uniform_int_distribution<int> exponent(-1074, 1023);
    constexpr int random_arguments = 20000;
    for (int i = 0; i < random_arguments; ++i) {
        const double x = moderate(engine);
        arguments.push_back(i % 2 == 0 ? x : std::ldexp(x, exponent(engine)));
    }
    return arguments;
}

TEST(ElementaryFunctions, ExtendedResultsAreTheSoftwareResults) {
    for (const double x : path_arguments()) {
        for (const FunctionPair& f : function_pairs) {
            SCOPED_TRACE(testing::Message() << f.name << " " << std::hexfloat << x);
            EXPECT_EQ(extended_fields(f.extended(x)), fields(f.soft(x)));
        }
    }
}

// ---- Special arguments ----

struct SpecialCase {
    const char* name;
    SoftExtended result;
    SoftExtended expected;
};

TEST(ElementaryFunctions, ExactValuesAndSpecialArguments) {
    const SpecialCase cases[] = {
        {"sin of zero", ext::rounded_sin(0.0), 0.0},
        {"sin of negative zero", ext::rounded_sin(-0.0), -0.0},
        {"cos of zero", ext::rounded_cos(0.0), 1.0},
        {"cos of negative zero", ext::rounded_cos(-0.0), 1.0},
        {"exp of zero", ext::rounded_exp(0.0), 1.0},
        {"exp of negative zero", ext::rounded_exp(-0.0), 1.0},
        {"sin of infinity is the default NaN", ext::rounded_sin(INFINITY),
         SoftExtended::default_nan()},
        {"cos of minus infinity", ext::rounded_cos(-HUGE_VAL), SoftExtended::default_nan()},
        {"cos of a NaN is that NaN", ext::rounded_cos(-NAN), SoftExtended::nan(true, quiet_nan)},
        {"sin of a NaN is that NaN", ext::rounded_sin(NAN), SoftExtended::nan(false, quiet_nan)},
        {"exp of a NaN is that NaN", ext::rounded_exp(NAN), SoftExtended::nan(false, quiet_nan)},
        {"exp of minus infinity", ext::rounded_exp(-HUGE_VAL), 0.0},
        {"exp of infinity", ext::rounded_exp(INFINITY), SoftExtended::infinity(false)},
        {"exp just beyond the 80-bit range", ext::rounded_exp(11357.0),
         SoftExtended::infinity(false)},
        {"exp of the largest double", ext::rounded_exp(DBL_MAX), SoftExtended::infinity(false)},
        {"exp below half the smallest subnormal", ext::rounded_exp(-11400.0), 0.0},
        {"exp of the most negative double", ext::rounded_exp(-DBL_MAX), 0.0},
        {"exp of the smallest subnormal double", ext::rounded_exp(0x1p-1074), 1.0},
        {"exp of -2^-70: 64 ones and more carry up to 1", ext::rounded_exp(-0x1p-70), 1.0},
        {"exp of -2^-64: 64 ones, the largest value below 1", ext::rounded_exp(-0x1p-64),
         SoftExtended::finite(false, ~std::uint64_t{0}, -1)},
        {"cos of the smallest subnormal double", ext::rounded_cos(-0x1p-1074), 1.0},
        {"sin of the smallest subnormal double is itself", ext::rounded_sin(-0x1p-1074),
         -0x1p-1074},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fields(c.result), fields(c.expected));
    }
}

// Below 2^-16382 the exponential keeps only the bits above 2^-16445, as the 80-bit format does.
TEST(ElementaryFunctions, SubnormalResultsKeepOnlyTheFormatsBits) {
    for (double x = -11399.0; x < -11356.0; x += 0.37) {
        SCOPED_TRACE(x);
        const SoftExtended result = ext::rounded_exp(x);
        ASSERT_EQ(result.kind(), Kind::finite);
        ASSERT_LT(result.exponent(), smallest_normal_exponent);
        const int quantum_position = subnormal_quantum_exponent - (result.exponent() - 63);
        ASSERT_GT(quantum_position, 0);
        EXPECT_EQ(result.significand() & ((std::uint64_t{1} << quantum_position) - 1), 0U);
        EXPECT_EQ(extended_fields(ext::exp(x)), fields(result));
    }
}

// Arguments next to the ends of the exponential's range, where the early thresholds let the
// argument through and only the final rounding overflows to infinity or underflows to zero:
// the doubles on either side of 16384 ln 2, of ln(2^-16446) (half the smallest subnormal) and
// of ln(2^-16445). Native and software results alike.
TEST(ElementaryFunctions, ExponentialAtTheEndsOfTheRange) {
    constexpr int largest_exponent = 16383;
    const SoftExtended smallest_subnormal =
        SoftExtended::finite(false, integer_bit, subnormal_quantum_exponent);
    struct RangeEndCase {
        const char* name;
        double x;
        SoftExtended expected;
    };
    const RangeEndCase cases[] = {
        {"just below 16384 ln 2: the largest exponent, finite", 0x1.62e42fefa39efp+13,
         SoftExtended::finite(false, 0xffffffffff950d87, largest_exponent)},
        {"just above 16384 ln 2: infinity from the rounding", 0x1.62e42fefa39f0p+13,
         SoftExtended::infinity(false)},
        {"between 16384 ln 2 and the early threshold", 11356.9, SoftExtended::infinity(false)},
        {"just below half the smallest subnormal: zero from the rounding", -0x1.643bfcfe13c58p+13,
         0.0},
        {"just above half the smallest subnormal: rounds up to it", -0x1.643bfcfe13c57p+13,
         smallest_subnormal},
        {"just below the smallest subnormal", -0x1.6436716d5406fp+13, smallest_subnormal},
        {"just above the smallest subnormal", -0x1.6436716d5406ep+13, smallest_subnormal},
    };
    for (const RangeEndCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fields(ext::rounded_exp(c.x)), fields(c.expected));
        EXPECT_EQ(extended_fields(ext::exp(c.x)), fields(c.expected));
    }
}

// ---- The hardest cases found against MPFR ----

struct HardCase {
    std::string function;
    std::uint64_t argument;
    Fields expected;
    std::string line;
};

std::vector<HardCase> read_hard_cases() {
    std::ifstream in(NUMLAB_HARD_CASES);
    std::vector<HardCase> cases;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields_in(line);
        HardCase c{.function = {}, .argument = 0, .expected = {}, .line = line};
        std::string argument;
        std::string sign;
        std::string significand;
        int exponent = 0;
        fields_in >> c.function >> argument >> sign >> exponent >> significand;
        c.argument = std::strtoull(argument.c_str(), nullptr, 16);
        const std::uint64_t bits = std::strtoull(significand.c_str(), nullptr, 16);
        c.expected = {bits == 0 ? Kind::zero : Kind::finite, sign == "-", bits,
                      bits == 0 ? 0 : exponent};
        cases.push_back(c);
    }
    return cases;
}

struct Results {
    SoftExtended soft;
    ext::Extended extended;
};

Results evaluate(const HardCase& c) {
    const auto x = std::bit_cast<double>(c.argument);
    if (c.function == "sin") {
        return {ext::rounded_sin(x), ext::sin(x)};
    }
    if (c.function == "cos") {
        return {ext::rounded_cos(x), ext::cos(x)};
    }
    if (c.function == "exp") {
        return {ext::rounded_exp(x), ext::exp(x)};
    }
    const auto p = static_cast<int>(c.argument);
    return {ext::rounded_power_of_ten(p), ext::power_of_ten(p)};
}

TEST(ElementaryFunctions, HardestCasesFoundAgainstMpfr) {
    const std::vector<HardCase> cases = read_hard_cases();
    ASSERT_FALSE(cases.empty()) << "no cases read from " << NUMLAB_HARD_CASES;
    for (const HardCase& c : cases) {
        SCOPED_TRACE(c.line);
        const Results results = evaluate(c);
        EXPECT_EQ(fields(results.soft), c.expected);
        EXPECT_EQ(extended_fields(results.extended), c.expected);
    }
}

// ---- The sine's and cosine's first step ----

// Where the first step decides, it rounds as the accurate path does, on every table step of
// pi/128 in every quadrant and beside the midpoints between steps (where k's choice may go
// either way), and it declines only where r alone is the result and has too few bits.
// Besides: the arguments small enough to need no reduction, and the ends of the step's range.
std::vector<double> first_step_arguments() {
    constexpr double step = 0.02454369260617026;  // pi/128
    constexpr int steps = 4 * 64;
    std::vector<double> arguments = {0x1p-1074,
                                     0x1p-60,
                                     0x1p-33,
                                     0x1p-20,
                                     0.0122718463030851,
                                     0.012271846303085,
                                     0x1.fffffffffffffp+27,
                                     0x1p28};
    for (int k = 1; k <= steps + 1; ++k) {
        for (const double offset : {-0.5, -0.49999, -1e-9, 1e-9, 0.3, 0.49999, 0.5}) {
            arguments.push_back((k + offset) * step);
            arguments.push_back((k + 0x1p27 + offset) * step);
        }
    }
    return arguments;
}

template <typename First, typename Accurate>
void expect_first_step_rounds_as_accurate(First first, Accurate accurate, double x,
                                          bool may_decline) {
    namespace elementary = ext::elementary;
    const auto approximation = first(x);
    ASSERT_TRUE(approximation.has_value() || may_decline);
    if (!approximation) {
        return;
    }
    const auto rounded = elementary::round_if_far_from_midpoint(
        *approximation, elementary::error_bounds::fast_trigonometric);
    ASSERT_TRUE(rounded.has_value());
    const SoftExtended expected =
        elementary::round_from_wider(accurate, elementary::error_bounds::trigonometric);
    EXPECT_EQ(fields(*rounded), fields(expected));
}

TEST(ElementaryFunctions, FirstStepRoundsAsTheAccuratePath) {
    namespace elementary = ext::elementary;
    constexpr double half_pi = 1.5707963267948966;
    for (const double magnitude : first_step_arguments()) {
        for (const double x : {magnitude, -magnitude}) {
            SCOPED_TRACE(x);
            // Where r alone is the result and small: the sine beside a multiple of pi, the
            // cosine beside an odd multiple of pi/2.
            const double quadrants = std::fabs(x) / half_pi;
            const double nearest = std::round(quadrants);
            const bool beside = std::fabs(quadrants - nearest) < 1e-6;
            const bool odd = std::fmod(nearest, 2) != 0;
            const bool in_range = std::fabs(x) < elementary::fast_trigonometric_high;
            if (!in_range) {
                EXPECT_FALSE(elementary::fast_sine_approximation(x).has_value());
                continue;
            }
            expect_first_step_rounds_as_accurate(
                elementary::fast_sine_approximation,
                [x](auto p) { return elementary::sine_approximation<decltype(p)::value>(x); }, x,
                beside && !odd);
            expect_first_step_rounds_as_accurate(
                elementary::fast_cosine_approximation,
                [x](auto p) { return elementary::cosine_approximation<decltype(p)::value>(x); }, x,
                beside && odd);
        }
    }
}

// ---- Powers of ten ----

// 10^p for p up to 27 is exact (its odd part 5^p fits 64 bits), and the reciprocal stored as a
// double is the double nearest 10^-p: peakseek's tolerance for accuracy exponents 0 to 27.
TEST(ElementaryFunctions, PowersOfTenAndTheirStoredReciprocals) {
    constexpr int last_exact_power = 27;
    std::uint64_t odd_part = 1;
    for (int p = 0; p <= last_exact_power; ++p, odd_part *= 5) {
        SCOPED_TRACE(p);
        const int shift = std::countl_zero(odd_part);
        const SoftExtended expected =
            SoftExtended::finite(false, odd_part << shift, p + 63 - shift);
        EXPECT_EQ(fields(ext::rounded_power_of_ten(p)), fields(expected));
        EXPECT_EQ(extended_fields(ext::power_of_ten(p)), fields(expected));
        const std::string decimal = "1e-" + std::to_string(p);
        EXPECT_EQ(ext::store_double(SoftExtended(1) / ext::rounded_power_of_ten(p)),
                  std::strtod(decimal.c_str(), nullptr));
    }
}

TEST(ElementaryFunctions, PowersOfTenBeyondTheRange) {
    EXPECT_EQ(fields(ext::rounded_power_of_ten(4933)), fields(SoftExtended::infinity(false)));
    EXPECT_EQ(ext::rounded_power_of_ten(-1).kind(), Kind::nan);
}

// ---- The reductions' double constants ----

// The double nearest q 2^-scale, q a 64-bit integer within `error` units of the exact constant
// times 2^scale. The rounding drops q's last 11 bits; the check fails where they lie too near
// their midpoint for q to tell which way the exact value rounds.
double nearest_double(std::uint64_t q, int scale, std::uint64_t error) {
    constexpr int dropped_bits = 64 - DBL_MANT_DIG;
    constexpr std::uint64_t dropped_mask = (std::uint64_t{1} << dropped_bits) - 1;
    constexpr std::uint64_t midpoint = std::uint64_t{1} << (dropped_bits - 1);
    EXPECT_EQ(q >> 63, 1U);
    const std::uint64_t dropped = q & dropped_mask;
    EXPECT_GT(dropped > midpoint ? dropped - midpoint : midpoint - dropped, error);
    return std::ldexp(static_cast<double>(q), -scale);
}

// 128/pi, 1/ln 2 and 256/ln 2 as the code writes them are the doubles nearest the constants of
// the generated tables: a digit lost in copying would move a reduction's multiple.
TEST(ElementaryFunctions, ReductionConstantsAreTheDoublesNearestTheTables) {
    namespace elementary = ext::elementary;
    namespace tables = ext::tables;
    // The table's first word of 2/pi is 2^64 2/pi truncated, within one unit.
    EXPECT_EQ(elementary::steps_per_radian, nearest_double(tables::two_over_pi[0], 58, 1));
    // The first word of ln 2 is L = 2^64 ln 2 - d, d < 1, so 2^127 / L, truncated, lies within
    // two units of 2^63 / ln 2.
    const auto inverse =
        static_cast<std::uint64_t>((ext::multiword::Wide{1} << 127) / tables::ln_two[0]);
    EXPECT_EQ(elementary::inverse_ln_two, nearest_double(inverse, 63, 2));
    EXPECT_EQ(elementary::table_steps_per_ln_two, nearest_double(inverse, 55, 2));
}

// ---- Agreement with the double functions, a check independent of MPFR ----

// The results stored as doubles agree with the platform's double functions to within the
// latter's error: a wrong quadrant, sign, scale or reduction would not.
TEST(ElementaryFunctions, AgreeWithTheDoubleFunctionsWithinAnUlp) {
#if defined(_WIN32)
    // The Windows C runtime's sin and cos are off by far more than an ulp for large arguments
    // (sin 19725349123720.117 by 2.4e-8): there is nothing to compare with.
    GTEST_SKIP() << "the C runtime's double functions are not accurate to an ulp here";
#endif
    std::mt19937_64 engine(9);
    std::uniform_real_distribution<double> moderate(-40, 40);
    std::uniform_int_distribution<int> exponent(-60, 60);
    constexpr int arguments = 20000;
    for (int i = 0; i < arguments; ++i) {
        const double x =
            i % 2 == 0 ? moderate(engine) : std::ldexp(moderate(engine), exponent(engine));
        SCOPED_TRACE(x);
        const auto ulp = [](double value) {
            return std::nextafter(std::fabs(value), INFINITY) - std::fabs(value);
        };
        const double sine = std::sin(x);
        const double cosine = std::cos(x);
        EXPECT_NEAR(ext::store_double(ext::rounded_sin(x)), sine, ulp(sine));
        EXPECT_NEAR(ext::store_double(ext::rounded_cos(x)), cosine, ulp(cosine));
        if (std::fabs(x) < 700) {
            const double exponential = std::exp(x);
            EXPECT_NEAR(ext::store_double(ext::rounded_exp(x)), exponential, ulp(exponential));
        }
    }
}

}  // namespace
