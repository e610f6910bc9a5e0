// The key decoder fed through the same reading loop the terminal layer uses: every byte belongs
// to exactly one decision, and only the documented codes come out.
#include <algorithm>
#include <cstdint>

#include "key_decoder.hpp"
#include "properties.hpp"

namespace fuzz {
namespace {

// Codes wait_for_key may return for a character: its code, with codes above 127 as code - 256.
// 0 is not among them: it announces a PC code.
constexpr int lowest_character_code = -128;
constexpr int highest_character_code = 127;
constexpr int lowest_pc_code = 1;
constexpr int highest_pc_code = 255;

// The fuzz input as the terminal would deliver it: a byte stream in bursts. Bit k % 16 of the
// pause pattern set means the terminal pauses before byte k, longer than the escape wait.
class BurstSource final : public console::KeyByteSource {
  public:
    BurstSource(const std::uint8_t* bytes, std::size_t count, unsigned pauses)
        : bytes_(bytes), count_(count), pauses_(pauses) {}

    bool read_byte(unsigned char& byte) override {
        if (position_ == count_) {
            return false;
        }
        byte = bytes_[position_++];
        return true;
    }
    bool byte_follows() override {
        constexpr unsigned pattern_length = 16;
        const bool pause = ((pauses_ >> (position_ % pattern_length)) & 1U) != 0;
        return position_ < count_ && !pause;
    }
    std::size_t bytes_read() const { return position_; }

  private:
    const std::uint8_t* bytes_;
    std::size_t count_;
    unsigned pauses_;
    std::size_t position_ = 0;
};

void check_codes(const console::DecodedKey& key) {
    if (key.status == console::KeyStatus::skipped) {
        require(key.extended_code == -1, "a skipped sequence gives no PC code");
        return;
    }
    require(key.status == console::KeyStatus::key, "a decision is a key or a skipped sequence");
    if (key.code == 0) {
        require(key.extended_code >= lowest_pc_code && key.extended_code <= highest_pc_code,
                "a 0 is followed by a PC code from 1 to 255");
    } else {
        require(key.code >= lowest_character_code && key.code <= highest_character_code,
                "a character code lies between -128 and 127");
        require(key.extended_code == -1, "a character owes no PC code");
    }
}

// Decoding the bytes at hand alone, in either mode, never takes more than it was given.
void check_single_decode(const std::uint8_t* bytes, std::size_t count) {
    const std::size_t at_hand = std::min(count, console::longest_key_sequence);
    const console::DecodedKey decided = console::decode_key(bytes, at_hand, false);
    require(decided.status != console::KeyStatus::incomplete,
            "with nothing more to come the bytes at hand are decided");
    require(decided.consumed <= at_hand, "a decision consumes only the bytes at hand");
    require(at_hand == 0 || decided.consumed >= 1, "a decision consumes at least one byte");
    const console::DecodedKey waiting = console::decode_key(bytes, at_hand, true);
    require(waiting.consumed <= at_hand, "a decision consumes only the bytes at hand");
}

}  // namespace

void check_key_decoder(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t pattern_bytes = 2;
    const unsigned pauses = size >= pattern_bytes ? data[0] | (data[1] << 8U) : 0U;
    const std::uint8_t* stream = data + std::min(size, pattern_bytes);
    const std::size_t stream_size = size - std::min(size, pattern_bytes);
    check_single_decode(stream, stream_size);

    BurstSource source(stream, stream_size, pauses);
    console::KeyReader reader;
    console::DecodedKey decided{};
    std::size_t consumed = 0;
    while (reader.next_decision(source, decided)) {
        require(decided.consumed >= 1, "every decision consumes at least one byte");
        consumed += decided.consumed;
        require(consumed <= source.bytes_read(), "a decision consumes only bytes read");
        require(source.bytes_read() - consumed < console::longest_key_sequence,
                "no more bytes wait than the longest sequence");
        check_codes(decided);
    }
    require(source.bytes_read() == stream_size, "the reader goes on to the end of the stream");
    require(consumed == stream_size, "every byte of the stream is consumed exactly once");
}

}  // namespace fuzz
