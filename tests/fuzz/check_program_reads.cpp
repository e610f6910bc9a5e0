// Each program's number reading fed with arbitrary typed bytes. The answers are compared word by
// word with an independent split of the bytes into words and lines: every call reads exactly
// one word, so a dialogue that answers each refused word with one message writes no more
// messages than words were typed, and stops when the input ends; a number comes only from a
// word typed whole that is a number by the rules, and has that word's value. In every dialogue a
// refused word takes the rest of its line with it.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console.hpp"
#include "matrix_store.hpp"
#include "number_word.hpp"
#include "properties.hpp"
#include "reference.hpp"

namespace fuzz {
namespace {

template <typename Number>
struct AnswerRule {
    bool (*parse)(std::string_view, Number&);
    // The value the word must give, or nothing for a word that must be refused.
    std::optional<Number> (*expected)(std::string_view word);
};

// Values no reading produces, so that a value written on a refusal shows.
template <typename Number>
Number untouched();
template <>
double untouched<double>() {
    return std::bit_cast<double>(0x7FF8'DEAD'BEEF'0001ULL);
}
template <>
float untouched<float>() {
    return std::bit_cast<float>(0x7FC0'BEEFU);
}
template <>
int untouched<int>() {
    return 0x5EED'5EED;
}

bool same_value(int a, int b) {
    return a == b;
}
bool same_value(double a, double b) {
    return same_bits(a, b);
}
bool same_value(float a, float b) {
    return same_bits(a, b);
}

// The typed bytes as a stream, together with the words a reader must find in them.
class TypedInput {
  public:
    TypedInput(const std::uint8_t* data, std::size_t size)
        : bytes_(data, data + size), words_(words_of(data, size)), stream_(open_bytes(bytes_)) {
        require(stream_ != nullptr, "the bytes open as a stream");
    }

    // Asks with one rule until it gives a number, as a dialogue repeats one prompt, and
    // compares every answer with the word it came from. False when the input ended.
    template <typename Number>
    bool ask(const AnswerRule<Number>& rule, Number& value) {
        for (;;) {
            value = untouched<Number>();
            console::Word read_word;
            const console::Answer answer =
                console::read_answer(stream_.get(), rule.parse, value, read_word);
            if (next_word_ == words_.size()) {
                require(answer == console::Answer::input_ended,
                        "the input ends right after its last word");
                require(same_value(value, untouched<Number>()), "the end gives no number");
                return false;
            }
            require(answer != console::Answer::input_ended, "the input ends after its last word");
            const TypedWord& typed = words_[next_word_++];
            const std::string& word = typed.text;
            const std::optional<Number> expected =
                word.size() <= longest_whole_word ? rule.expected(word) : std::nullopt;
            if (!expected) {
                require(answer == console::Answer::refused, "a word that is no number is refused");
                require(same_value(value, untouched<Number>()), "a refused word gives no number");
                console::drop_rest_of_line(stream_.get());
                skip_line(typed.line);
                continue;
            }
            require(answer == console::Answer::number, "a number typed whole is read");
            require(same_value(value, *expected), "the number read is the number typed");
            return true;
        }
    }

    template <typename Number>
    void require_ended(const AnswerRule<Number>& rule) {
        Number value = untouched<Number>();
        console::Word word;
        require(console::read_answer(stream_.get(), rule.parse, value, word) ==
                    console::Answer::input_ended,
                "an ended input stays ended");
    }

  private:
    struct Closer {
        void operator()(std::FILE* stream) const { std::fclose(stream); }
    };

    void skip_line(std::size_t line) {
        while (next_word_ < words_.size() && words_[next_word_].line == line) {
            ++next_word_;
        }
    }

    std::vector<std::uint8_t> bytes_;
    std::vector<TypedWord> words_;
    std::unique_ptr<std::FILE, Closer> stream_;
    std::size_t next_word_ = 0;
};

std::optional<int> dimension_value(std::string_view word) {
    if (word.size() > gaussinv::max_word_length ||
        reference_number_text(word) != gaussinv::NumberText::without_point) {
        return std::nullopt;
    }
    return clamped_integer(signed_digits_prefix(word));
}

std::optional<float> element_value(std::string_view word) {
    if (word.size() > gaussinv::max_word_length ||
        reference_number_text(word) == gaussinv::NumberText::refused) {
        return std::nullopt;
    }
    const std::string_view prefix = decimal_prefix(word);
    return has_digit(prefix) ? single_precision_value(prefix) : 0.0F;
}

}  // namespace

// The dialogue asks for the start point and then the exponent; asking in turn goes on to the
// end of the input.
void check_peakseek_read(const std::uint8_t* data, std::size_t size) {
    const AnswerRule<double> start_point{console::parse_decimal_real, decimal_real};
    const AnswerRule<int> exponent{console::parse_decimal_int, decimal_int};
    TypedInput input(data, size);
    double start = 0;
    int power = 0;
    while (input.ask(start_point, start) && input.ask(exponent, power)) {
    }
    input.require_ended(start_point);
}

void check_sumorder_read(const std::uint8_t* data, std::size_t size) {
    const AnswerRule<double> number{console::parse_decimal_real, decimal_real};
    TypedInput input(data, size);
    double value = 0;
    while (input.ask(number, value)) {
    }
    input.require_ended(number);
}

// The dimension is asked until it is at most the limit; a dimension of 0 or below ends the
// entry, and the next run starts over with the dimension.
void check_gaussinv_read(const std::uint8_t* data, std::size_t size) {
    const AnswerRule<int> dimension_rule{gaussinv::parse_dimension_word, dimension_value};
    const AnswerRule<float> element_rule{gaussinv::parse_element_word, element_value};
    TypedInput input(data, size);
    int dimension = 0;
    float element = 0;
    for (;;) {
        if (!input.ask(dimension_rule, dimension)) {
            break;
        }
        if (dimension > gaussinv::max_dimension || dimension <= 0) {
            continue;
        }
        for (int i = 0; i < dimension * dimension; ++i) {
            if (!input.ask(element_rule, element)) {
                input.require_ended(element_rule);
                return;
            }
        }
    }
    input.require_ended(dimension_rule);
}

}  // namespace fuzz
