// The web build's exports for the page's picture of the search: f and f' as the table has them
// (the program's own arithmetic for the parameters the run was given, stored to double), so
// that the drawn curve passes exactly through the table's points.
#include <emscripten.h>

#include "extended.hpp"
#include "test_function.hpp"

extern "C" {

EMSCRIPTEN_KEEPALIVE double peakseek_f(double x) {
    return ext::store_double(peakseek::eval_f(x, peakseek::chosen_function()));
}

EMSCRIPTEN_KEEPALIVE double peakseek_df(double x) {
    return ext::store_double(peakseek::eval_df(x, peakseek::chosen_function()));
}

}  // extern "C"
