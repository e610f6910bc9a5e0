#include <cerrno>
#include <cmath>
#include <cstdio>

#include "console.hpp"
#include "program.hpp"

namespace console {
namespace {

// Large enough that the biggest table redraws leave in a few writes.
constexpr std::size_t output_buffer_size = 1 << 16;

// Given, not left to the C library: glibc ignores the size when the buffer is null and takes
// the device's block size, 4 KiB for a pipe or /dev/null: sixteen writes where one will do.
char output_buffer[output_buffer_size];

}  // namespace

// Fully buffered everywhere: the explicit flushes below decide when text reaches the screen.
void buffer_standard_output() {
    std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);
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
    // A write that failed here or in an earlier automatic flush ends the program (program.hpp).
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        stop_on_failed_output(errno);
    }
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
