// The properties every input decoder must keep for any bytes at all. Each check function takes
// one input, runs the decoder over it and throws PropertyFailure when a property breaks. The
// fuzz targets call them on generated inputs; the normal build replays the committed corpus
// and every input that ever failed through the same functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

struct PropertyFailure {
    std::string what;
};

inline void require(bool holds, std::string_view what) {
    if (!holds) {
        throw PropertyFailure{std::string(what)};
    }
}

using PropertyCheck = void (*)(const std::uint8_t* data, std::size_t size);

// gaussinv's word classifier and the integer and real value of a word; the input is the word.
void check_number_word(const std::uint8_t* data, std::size_t size);
// The key decoder behind the reading loop of the terminal layer; the first two bytes say where
// the terminal pauses, the rest is the byte stream.
void check_key_decoder(const std::uint8_t* data, std::size_t size);
// Each program's number reading; the input is everything typed on standard input.
void check_peakseek_read(const std::uint8_t* data, std::size_t size);
void check_sumorder_read(const std::uint8_t* data, std::size_t size);
void check_gaussinv_read(const std::uint8_t* data, std::size_t size);
// The correctly rounded functions against GNU MPFR (fuzz build only, where MPFR is found); the
// first byte chooses the function, the next eight give the argument.
void check_elementary(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
