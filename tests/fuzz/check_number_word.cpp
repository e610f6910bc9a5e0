// gaussinv's word rules against their independent description: the classifier agrees with the
// transition table, and both values are read from the accepted prefix only.
#include <string>
#include <string_view>

#include "number_word.hpp"
#include "properties.hpp"
#include "reference.hpp"

namespace fuzz {

void check_number_word(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string_view word = bytes;

    require(gaussinv::classify_number_text(word) == reference_number_text(word),
            "the classifier agrees with the description of its rules");

    // Refused words are checked too: "12abc" is no number to the classifier, yet its integer value
    // must still be 12.
    const std::string_view integer_part = signed_digits_prefix(word);
    require(gaussinv::integer_word_value(word) == clamped_integer(integer_part),
            "the integer value is that of the sign and digits at the start, clamped");

    // Reading the prefix again through the same function needs no expected value, so this holds
    // for a word of any length.
    const std::string_view real_part = decimal_prefix(word);
    const float value = gaussinv::real_word_value(word);
    require(same_bits(value, gaussinv::real_word_value(real_part)),
            "the real value depends on the accepted prefix only");
    // Only up to this length is the value itself compared. A prefix without a digit, such as "-.",
    // must give positive zero, because the comparison is by bits and -0.0F would fail it.
    if (word.size() <= gaussinv::max_word_length) {
        const float expected = has_digit(real_part) ? single_precision_value(real_part) : 0.0F;
        require(same_bits(value, expected),
                "the real value of a word of acceptable length is its prefix rounded to single "
                "precision");
    }
}

}  // namespace fuzz
