/*
 * Evaluates sin, cos, exp and powers of ten in MPFR and hands them over as ext::SoftExtended
 * values, as counts of bits or as errors. The rounding functions narrow MPFR's exponent range to
 * the 80-bit one, round, put the range back and convert through to_soft. The others keep the
 * caller's range and take many more bits, to scan them or to measure approximations against them.
 * The exponent range is state shared with other users of MPFR, so a change to it must be undone
 * before returning.
 */
#include "mpfr_reference.hpp"

#include <gmp.h>
#include <mpfr.h>

#include <bit>
#include <cmath>
#include <cstddef>

namespace mpfr_reference {
namespace {

constexpr int significand_bits = 64;
// MPFR writes values as 0.1b... * 2^e: the 80-bit subnormals end at 2^-16445 = 0.1 * 2^-16444
// and the finite values below 2^16384.
constexpr mpfr_exp_t extended_emin = -16444;
constexpr mpfr_exp_t extended_emax = 16384;
// Enough to see the identical run of any argument a search can find.
constexpr int search_bits = 400;
// 128 bits beyond the widest approximation (16 words): its error is measured to 2^-128 ulps.
constexpr int exact_bits = 17 * 64 + 64;
constexpr int word_bits = 64;

// Returns MPFR's ternary value: zero for an exact result, otherwise the sign of the rounded result
// minus the true one.
int evaluate(Function function, mpfr_t result, const mpfr_t x, mpfr_rnd_t rounding) {
    switch (function) {
        case Function::sin:
            return mpfr_sin(result, x, rounding);
        case Function::cos:
            return mpfr_cos(result, x, rounding);
        case Function::exp:
            return mpfr_exp(result, x, rounding);
    }
    return 0;
}

// Expects 64 bits of precision and no NaN. Zero and infinity leave first, having no significand to
// normalise.
ext::SoftExtended to_soft(const mpfr_t value) {
    const bool negative = mpfr_signbit(value) != 0;
    if (mpfr_zero_p(value)) {
        return ext::SoftExtended::zero(negative);
    }
    if (mpfr_inf_p(value)) {
        return ext::SoftExtended::infinity(negative);
    }
    mpz_t integer;
    mpz_init(integer);
    // value is integer * 2^scale. For 1.0 the integer is 2^63 and scale -63, so shift is 0 and the
    // exponent passed on is -63 + 64 - 1 = 0.
    const mpfr_exp_t scale = mpfr_get_z_2exp(integer, value);
    mpz_abs(integer, integer);
    // The significand has exactly 64 bits (fewer significant ones for a subnormal).
    const auto significand = static_cast<std::uint64_t>(mpz_get_ui(integer));
    mpz_clear(integer);
    const int shift = std::countl_zero(significand);
    return ext::SoftExtended::finite(negative, significand << shift,
                                     static_cast<int>(scale) + significand_bits - 1 - shift);
}

}  // namespace

const char* name_of(Function function) {
    switch (function) {
        case Function::sin:
            return "sin";
        case Function::cos:
            return "cos";
        case Function::exp:
            return "exp";
    }
    return "?";
}

ext::SoftExtended rounded(Function function, double x) {
    const mpfr_exp_t saved_emin = mpfr_get_emin();
    const mpfr_exp_t saved_emax = mpfr_get_emax();
    mpfr_t argument;
    mpfr_t result;
    mpfr_init2(argument, 53);
    mpfr_init2(result, significand_bits);
    mpfr_set_d(argument, x, MPFR_RNDN);
    mpfr_set_emin(extended_emin);
    mpfr_set_emax(extended_emax);
    const int inexact = evaluate(function, result, argument, MPFR_RNDN);
    // Below 2^-16382 the result still has 64 bits; this cuts it to a multiple of 2^-16445. inexact
    // tells which way the first rounding went, so that a false tie is not rounded wrongly. The
    // call reads the current emin and must precede its restoration.
    mpfr_subnormalize(result, inexact, MPFR_RNDN);
    mpfr_set_emin(saved_emin);
    mpfr_set_emax(saved_emax);
    const ext::SoftExtended soft = to_soft(result);
    mpfr_clear(argument);
    mpfr_clear(result);
    return soft;
}

// With p >= 0 the result is at least 1, so emin can stay. 10^4932 is still finite, 10^4933 becomes
// infinity.
ext::SoftExtended rounded_power_of_ten(int p) {
    const mpfr_exp_t saved_emax = mpfr_get_emax();
    mpfr_t result;
    mpfr_init2(result, significand_bits);
    mpfr_set_emax(extended_emax);
    mpfr_ui_pow_ui(result, 10, static_cast<unsigned long>(p), MPFR_RNDN);
    mpfr_set_emax(saved_emax);
    const ext::SoftExtended soft = to_soft(result);
    mpfr_clear(result);
    return soft;
}

int bits_towards_midpoint(Function function, double x) {
    mpfr_t argument;
    mpfr_t result;
    mpfr_init2(argument, 53);
    mpfr_init2(result, search_bits);
    mpfr_set_d(argument, x, MPFR_RNDN);
    // Truncation keeps the leading bits as they are; rounding to nearest could carry through a run
    // of ones and destroy it.
    evaluate(function, result, argument, MPFR_RNDZ);
    mpz_t integer;
    mpz_init(integer);
    mpfr_get_z_2exp(integer, result);
    mpz_abs(integer, integer);
    const auto length = static_cast<long>(mpz_sizeinbase(integer, 2));
    // Bit length - 65 is the rounding bit; the run after it of the opposite bit measures how
    // close the value comes to a midpoint between two 80-bit values.
    const long rounding_bit = length - significand_bits - 1;
    int run = 0;
    if (rounding_bit >= 1) {
        // Bits 01110 from the rounding bit on give a run of 3, which puts the value within 2^-4
        // ulp of the midpoint.
        const int opposite = 1 - mpz_tstbit(integer, static_cast<mp_bitcnt_t>(rounding_bit));
        for (long bit = rounding_bit - 1;
             bit >= 0 && mpz_tstbit(integer, static_cast<mp_bitcnt_t>(bit)) == opposite; --bit) {
            ++run;
        }
    }
    mpz_clear(integer);
    mpfr_clear(argument);
    mpfr_clear(result);
    return run;
}

ExactValue::ExactValue(Function function, double x) {
    mpfr_t argument;
    mpfr_init2(argument, 53);
    mpfr_set_d(argument, x, MPFR_RNDN);
    mpfr_init2(value_, exact_bits);
    evaluate(function, value_, argument, MPFR_RNDN);
    mpfr_clear(argument);
}

ExactValue::~ExactValue() {
    mpfr_clear(value_);
}

double ExactValue::error_in_units(bool negative, const std::uint64_t* words, int size,
                                  int scale) const {
    mpz_t integer;
    mpz_init(integer);
    // Most significant word first, each word in the machine's own byte order.
    mpz_import(integer, static_cast<std::size_t>(size), 1, sizeof *words, 0, 0, words);
    mpfr_t approximation;
    mpfr_t difference;
    const mpfr_prec_t approximation_bits = static_cast<mpfr_prec_t>(size) * word_bits;
    mpfr_init2(approximation, approximation_bits);
    mpfr_init2(difference, exact_bits + approximation_bits);
    mpfr_set_z_2exp(approximation, integer, scale, MPFR_RNDN);
    if (negative) {
        mpfr_neg(approximation, approximation, MPFR_RNDN);
    }
    mpfr_sub(difference, approximation, value_, MPFR_RNDN);
    // Divides by 2^scale: the single word 3 with scale -2 is 0.75, and against an exact 0.7 the
    // difference 0.05 becomes 0.2 units.
    mpfr_mul_2si(difference, difference, -scale, MPFR_RNDN);
    const double error = std::fabs(mpfr_get_d(difference, MPFR_RNDU));
    mpfr_clear(difference);
    mpfr_clear(approximation);
    mpz_clear(integer);
    return error;
}

}  // namespace mpfr_reference
