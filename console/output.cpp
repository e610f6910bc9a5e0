#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "console.hpp"

namespace console {
namespace {

// Large enough that the biggest table redraws leave in a few writes.
constexpr std::size_t output_buffer_size = 1 << 16;

// Runs before any program code writes: stdout becomes fully buffered everywhere, and the
// explicit flushes below decide when text reaches the screen.
struct OutputSetup {
    OutputSetup() { std::setvbuf(stdout, nullptr, _IOFBF, output_buffer_size); }
};
const OutputSetup output_setup;

}  // namespace

bool output_is_terminal() {
    static const bool is_terminal = isatty(STDOUT_FILENO) == 1;
    return is_terminal;
}

void write_text(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void write_int(long long value) {
    std::fprintf(stdout, "%lld", value);
}

void write_real(double value) {
    write_text(format_real(value).view());
}

void end_line() {
    std::fputc('\n', stdout);
    if (output_is_terminal()) {
        flush_output();
    }
}

void write_line(std::string_view text) {
    write_text(text);
    end_line();
}

void flush_output() {
    std::fflush(stdout);
}

std::string_view non_finite_text(double value) {
    if (std::isnan(value)) {
        return std::signbit(value) ? "-NAN" : "+NAN";
    }
    return std::signbit(value) ? "-INF" : "+INF";
}

RealText format_real(double value) {
    RealText result;
    if (!std::isfinite(value)) {
        result.append(non_finite_text(value));
        return result;
    }
    char digits[real_text_capacity];
    const int written = std::snprintf(digits, sizeof digits, "%g", value);
    result.append(std::string_view(digits, written > 0 ? static_cast<std::size_t>(written) : 0));
    return result;
}

}  // namespace console
