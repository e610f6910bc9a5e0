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
    RealText result{};
    if (!std::isfinite(value)) {
        const std::string_view text = non_finite_text(value);
        text.copy(result.text, text.size());
        result.length = text.size();
        return result;
    }
    const int written = std::snprintf(result.text, sizeof result.text, "%g", value);
    result.length = written > 0 ? static_cast<std::size_t>(written) : 0;
    return result;
}

}  // namespace console
