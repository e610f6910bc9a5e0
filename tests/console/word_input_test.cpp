// Reading words and dropping the rest of a line, on byte streams without a terminal.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "console.hpp"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

struct CommaCase {
    std::string_view word;
    bool hinted;
};

const CommaCase comma_cases[] = {
    {"0,5", true}, {"-1,25e3", true}, {",5", true},   {"5,", true},     {"1,2,3", false},
    {",", false},  {"a,5", false},    {"0.5", false}, {"0,5.1", false}, {"", false},
};

TEST(DecimalComma, OnlyAWordThatIsANumberWithAPointGetsTheHint) {
    for (const CommaCase& c : comma_cases) {
        EXPECT_EQ(console::has_decimal_comma(c.word), c.hinted) << '"' << c.word << '"';
    }
}

// A stream that reads back the text's bytes: the read end of a pipe that already holds them.
// Not a temporary file: Windows' tmpfile under wine picks its name from the clock and is not
// safe with other test processes running beside it; not a memory stream, which Windows lacks.
// Binary mode, so no line end is translated; every text here fits in the pipe's buffer.
constexpr unsigned pipe_buffer_size = 1 << 16;

#if defined(_WIN32)
int open_pipe(int (&ends)[2]) {
    return _pipe(ends, pipe_buffer_size, _O_BINARY);
}
bool write_whole(int end, const std::string& text) {
    return _write(end, text.data(), static_cast<unsigned>(text.size())) ==
           static_cast<int>(text.size());
}
void close_end(int end) {
    _close(end);
}
std::FILE* read_stream(int end) {
    return _fdopen(end, "rb");
}
#else
int open_pipe(int (&ends)[2]) {
    return pipe(ends);
}
bool write_whole(int end, const std::string& text) {
    return write(end, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}
void close_end(int end) {
    close(end);
}
std::FILE* read_stream(int end) {
    return fdopen(end, "rb");
}
#endif

std::FILE* stream_of(const std::string& text) {
    int ends[2];
    if (open_pipe(ends) != 0) {
        return nullptr;
    }
    const bool written = write_whole(ends[1], text);
    close_end(ends[1]);
    if (!written) {
        close_end(ends[0]);
        return nullptr;
    }
    return read_stream(ends[0]);
}

// The words read in turn, with the rest of the line dropped after each word in drop_after.
std::vector<std::string> words_read(const std::string& text,
                                    const std::vector<std::string>& drop_after) {
    std::FILE* source = stream_of(text);
    std::vector<std::string> words;
    if (source == nullptr) {
        ADD_FAILURE() << "no stream for the text";
        return words;
    }
    console::Word word;
    while (console::read_word(word, source)) {
        words.emplace_back(word.view());
        for (const std::string& dropped : drop_after) {
            if (dropped == word.view()) {
                console::drop_rest_of_line(source);
            }
        }
    }
    std::fclose(source);
    return words;
}

TEST(DropRestOfLine, DropsOnlyTheLineOfTheWord) {
    using Words = std::vector<std::string>;
    EXPECT_EQ(words_read("0,5 6\n0.25 6\n", {"0,5"}), (Words{"0,5", "0.25", "6"}));
    // A word at the end of its line leaves the next line whole.
    EXPECT_EQ(words_read("abc\n1 2\n", {"abc"}), (Words{"abc", "1", "2"}));
    EXPECT_EQ(words_read("x 1\t2\r\n3", {"x"}), (Words{"x", "3"}));
    EXPECT_EQ(words_read("x 1 2", {"x"}), (Words{"x"}));
}

TEST(ReadWord, AWordLongerThanTheBufferIsReadWholeAndMarkedCut) {
    std::string text = std::string(console::word_capacity + 5, '7') + " 8";
    std::FILE* source = stream_of(text);
    ASSERT_NE(source, nullptr);
    console::Word word;
    ASSERT_TRUE(console::read_word(word, source));
    EXPECT_TRUE(word.cut());
    EXPECT_EQ(word.view(), std::string(console::word_capacity, '7'));
    ASSERT_TRUE(console::read_word(word, source));
    EXPECT_FALSE(word.cut());
    EXPECT_EQ(word.view(), "8");
    EXPECT_FALSE(console::read_word(word, source));
    std::fclose(source);
}

}  // namespace
