// Linked into peakseek_traced in place of nothing: the linker's --wrap sends every call of the
// correctly rounded sine, cosine and exponential here first, and each argument is appended, as
// "sin 0x1.8p+1", to the file NUMLAB_ARGUMENT_TRACE names (nothing is written without it). The
// benchmark reads that file: the arguments peakseek really passes.
#include <cstdio>
#include <cstdlib>

#include "elementary.hpp"

// The originals, under the names --wrap gives them.
ext::SoftExtended real_sin(double x) __asm__("__real__ZN3ext11rounded_sinEd");
ext::SoftExtended real_cos(double x) __asm__("__real__ZN3ext11rounded_cosEd");
ext::SoftExtended real_exp(double x) __asm__("__real__ZN3ext11rounded_expEd");

namespace {

void trace(const char* name, double x) {
    static std::FILE* const file = [] {
        const char* path = std::getenv("NUMLAB_ARGUMENT_TRACE");
        return path == nullptr ? nullptr : std::fopen(path, "a");
    }();
    if (file != nullptr) {
        std::fprintf(file, "%s %a\n", name, x);
    }
}

}  // namespace

ext::SoftExtended traced_sin(double x) __asm__("__wrap__ZN3ext11rounded_sinEd");
ext::SoftExtended traced_cos(double x) __asm__("__wrap__ZN3ext11rounded_cosEd");
ext::SoftExtended traced_exp(double x) __asm__("__wrap__ZN3ext11rounded_expEd");

ext::SoftExtended traced_sin(double x) {
    trace("sin", x);
    return real_sin(x);
}

ext::SoftExtended traced_cos(double x) {
    trace("cos", x);
    return real_cos(x);
}

ext::SoftExtended traced_exp(double x) {
    trace("exp", x);
    return real_exp(x);
}
