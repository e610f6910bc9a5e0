// Linked into peakseek_traced in place of nothing: the linker's --wrap sends every call of the
// correctly rounded sine, cosine and exponential (ext::sin, ext::cos, ext::exp) here first, and
// each argument is appended, as "sin 0x1.8p+1", to the file NUMLAB_ARGUMENT_TRACE names (nothing is
// written without it). The benchmark reads that file: the arguments peakseek really passes.
#include <cstdio>
#include <cstdlib>

#include "extended.hpp"

// The originals, under the names --wrap gives them.
ext::Extended real_sin(double x) __asm__("__real__ZN3ext3sinEd");
ext::Extended real_cos(double x) __asm__("__real__ZN3ext3cosEd");
ext::Extended real_exp(double x) __asm__("__real__ZN3ext3expEd");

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

ext::Extended traced_sin(double x) __asm__("__wrap__ZN3ext3sinEd");
ext::Extended traced_cos(double x) __asm__("__wrap__ZN3ext3cosEd");
ext::Extended traced_exp(double x) __asm__("__wrap__ZN3ext3expEd");

ext::Extended traced_sin(double x) {
    trace("sin", x);
    return real_sin(x);
}

ext::Extended traced_cos(double x) {
    trace("cos", x);
    return real_cos(x);
}

ext::Extended traced_exp(double x) {
    trace("exp", x);
    return real_exp(x);
}
