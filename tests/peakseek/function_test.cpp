// Every student's test function against an evaluation of this test's own: GNU MPFR carries
// each intermediate at the 64-bit significand and rounds it to double exactly where the
// laboratory stores it, with the stored coefficients worked out here from 2*pi*n written to six
// decimals. All 36 parameter sets, at points across the range the search visits.

#include <gtest/gtest.h>
#include <mpfr.h>

#include <string>

#include "extended.hpp"
#include "parameters.hpp"
#include "test_function.hpp"

namespace {

constexpr mpfr_prec_t extended_bits = 64;
constexpr mpfr_prec_t double_bits = 53;

// An MPFR number of a given precision, freed with its scope.
class Number {
  public:
    explicit Number(mpfr_prec_t bits) { mpfr_init2(value_, bits); }
    ~Number() { mpfr_clear(value_); }
    Number(const Number&) = delete;
    Number& operator=(const Number&) = delete;
    mpfr_ptr get() { return value_; }

  private:
    mpfr_t value_;
};

// a op b rounded once to 64 bits; the operands are exact doubles or 64-bit values.
double stored(mpfr_srcptr value) {
    return mpfr_get_d(value, MPFR_RNDN);
}

double product_stored(double a, double b) {
    Number product(extended_bits);
    mpfr_set_d(product.get(), a, MPFR_RNDN);
    mpfr_mul_d(product.get(), product.get(), b, MPFR_RNDN);
    // To 64 bits, then to double: the same two roundings as storing an extended product.
    Number result(double_bits);
    mpfr_set(result.get(), product.get(), MPFR_RNDN);
    return stored(result.get());
}

using Elementary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

// The function correctly rounded to 64 bits at a double argument.
void elementary(Number& result, Elementary function, double x) {
    Number argument(double_bits);
    mpfr_set_d(argument.get(), x, MPFR_RNDN);
    function(result.get(), argument.get(), MPFR_RNDN);
}

// (64-bit value) * factor, rounded to 64 bits, then stored.
double scaled_stored(Number& value, double factor) {
    Number product(extended_bits);
    mpfr_mul_d(product.get(), value.get(), factor, MPFR_RNDN);
    Number result(double_bits);
    mpfr_set(result.get(), product.get(), MPFR_RNDN);
    return stored(result.get());
}

// (64-bit value) * factor + addend, each operation rounded to 64 bits, then stored.
double fused_stored(Number& value, double factor, double addend) {
    Number sum(extended_bits);
    mpfr_mul_d(sum.get(), value.get(), factor, MPFR_RNDN);
    mpfr_add_d(sum.get(), sum.get(), addend, MPFR_RNDN);
    Number result(double_bits);
    mpfr_set(result.get(), sum.get(), MPFR_RNDN);
    return stored(result.get());
}

// h * e^(stored(-h2 * x)) + addend with the exponential at 64 bits, the sum rounded to 64 bits
// and then stored as the caller stores it.
double with_exponential(double factor, double x, double decay, double addend) {
    Number exponential(extended_bits);
    elementary(exponential, mpfr_exp, product_stored(-decay, x));
    return fused_stored(exponential, factor, addend);
}

struct Reference {
    double f;
    double df;
    double d2f;
};

double frequency(int n) {
    // 2*pi*n written to six decimals, read as a decimal.
    const char* const written[] = {"6.283185", "12.566371", "18.849556"};
    return std::stod(written[n - 1]);
}

Reference reference(const peakseek::Parameters& p, double x) {
    const double c1 = frequency(p.n1);
    const double c2 = frequency(p.n2);
    const double sign = p.h1 % 2 == 0 ? 1.0 : -1.0;
    const double decay = p.h2;
    Number square(double_bits);
    mpfr_set_d(square.get(), c1, MPFR_RNDN);
    mpfr_mul_d(square.get(), square.get(), -c1, MPFR_RNDN);
    const double q1 = stored(square.get());
    mpfr_set_d(square.get(), c2, MPFR_RNDN);
    mpfr_mul_d(square.get(), square.get(), c2, MPFR_RNDN);
    const double r2 = stored(square.get());
    const double phase1 = product_stored(c1, x);
    const double phase2 = product_stored(c2, x);
    Number sine1(extended_bits);
    Number cosine1(extended_bits);
    Number sine2(extended_bits);
    Number cosine2(extended_bits);
    elementary(sine1, mpfr_sin, phase1);
    elementary(cosine1, mpfr_cos, phase1);
    elementary(sine2, mpfr_sin, phase2);
    elementary(cosine2, mpfr_cos, phase2);

    Reference result{};
    const double s1 = scaled_stored(sine1, 1.0);
    result.f = with_exponential(1.0, x, decay, fused_stored(cosine2, sign, s1));
    const double a = scaled_stored(cosine1, c1);
    result.df = with_exponential(-decay, x, decay, fused_stored(sine2, -sign * c2, a));
    const double b = scaled_stored(sine1, q1);
    result.d2f = with_exponential(decay * decay, x, decay, fused_stored(cosine2, -sign * r2, b));
    return result;
}

// The start points of the lab's exercises and points either side of zero, small and large.
const double points[] = {0.0, 0.1, -0.402, 0.37, 1.25, -2.0, 2.7, -3.3, 0.0291559, 7.5};

TEST(PeakseekFunction, EveryParameterSetMatchesTheReferenceDigitForDigit) {
    for (int n1 = 1; n1 <= peakseek::most_frequency; ++n1) {
        for (int n2 = 1; n2 <= peakseek::most_frequency; ++n2) {
            for (int h1 = 1; h1 <= peakseek::most_decay; ++h1) {
                for (int h2 = 1; h2 <= peakseek::most_decay; ++h2) {
                    const peakseek::Parameters parameters{n1, n2, h1, h2};
                    const peakseek::TestFunction function =
                        peakseek::make_test_function(parameters);
                    for (const double x : points) {
                        SCOPED_TRACE(testing::Message()
                                     << n1 << "," << n2 << "," << h1 << "," << h2 << " at " << x);
                        const Reference expected = reference(parameters, x);
                        EXPECT_EQ(ext::store_double(peakseek::eval_f(x, function)), expected.f);
                        EXPECT_EQ(ext::store_double(peakseek::eval_df(x, function)), expected.df);
                        EXPECT_EQ(ext::store_double(peakseek::eval_d2f(x, function)), expected.d2f);
                    }
                }
            }
        }
    }
}

}  // namespace
