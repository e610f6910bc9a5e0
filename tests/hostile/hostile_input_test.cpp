// Every program fed a few hundred random byte streams through a pseudo-terminal, as a person
// mashing keys or pasting garbage would type them: digits, signs, points, letters, control
// characters, escape sequences, bytes beyond ASCII, very long words, and an end at any point.
// Whatever arrives, the program must end when the input does, not crash, not write without
// bound, and leave the terminal in the mode it found it in. The streams come from a fixed seed,
// so a failure names a stream that can be made again.
#include <gtest/gtest.h>
#include <termios.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "pty_session.hpp"

namespace {

using testing_support::PtySession;

constexpr int streams_per_program = 200;

struct HostileCase {
    const char* program;
    // Answers the dialogue takes, so that streams reach beyond the first prompt.
    std::vector<std::string> answers;
    // A whole dialogue, with which some streams start so that the rest reaches the final wait.
    std::string complete_dialogue;
    // Output allowed whatever is typed, and for each byte typed: the most one word can cause,
    // with the echo.
    std::size_t fixed_output;
    std::size_t output_per_typed_byte;
};

// A redraw of gaussinv's largest table with its prompt and a refusal; the table alone takes
// about 27.5 KB.
constexpr std::size_t largest_table_output = 32768;
// peakseek's announcement and the table of at most 30 rows.
constexpr std::size_t peakseek_report_output = 16384;
// A prompt, a message and the echo of a word; the longest message is under 60 bytes.
constexpr std::size_t prompt_and_message_output = 256;
// Closing lines and the echo of a key.
constexpr std::size_t closing_output = 4096;
// The echo of one byte, ^X for a control character.
constexpr std::size_t echo_output = 8;

void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.program;
}

const HostileCase hostile_cases[] = {
    {"peakseek",
     {"0", "0.1", "-2", "6", "8", "0.5", "1e308", "-1e-300", "400", "-400"},
     "0 6\n",
     peakseek_report_output,
     prompt_and_message_output},
    {"sumorder",
     {"0.5", "5", "50", "500", "0", "1", "10", "100", "1000", "1.001", "1e309"},
     "0.5 5 50 500\n",
     closing_output,
     prompt_and_message_output},
    // The input table, the inverse and the report after it.
    {"gaussinv",
     {"2", "1", "3", "0", "-1", "36", "1.5", "-.5", "5.", "999999999999999"},
     "2 1 0 0 1\n",
     4 * largest_table_output,
     largest_table_output},
    {"unitround", {"1"}, "", closing_output, echo_output},
};

// Bytes the terminal acts on itself, by a signal or by stopping output, rather than passing
// them to the program.
std::string terminal_controls(const termios& settings) {
    std::string controls;
    for (const int index : {VINTR, VQUIT, VSUSP, VSTOP, VSTART}) {
        controls += static_cast<char>(settings.c_cc[index]);
    }
    return controls;
}

class StreamMaker {
  public:
    StreamMaker(std::uint32_t seed, const HostileCase& c, std::string excluded)
        : engine_(seed),
          answers_(c.answers),
          complete_dialogue_(c.complete_dialogue),
          excluded_(std::move(excluded)) {}

    std::string make() {
        constexpr unsigned most_fragments = 80;
        std::string stream = below(3) == 0 ? complete_dialogue_ : "";
        const std::size_t opening = stream.size();
        const unsigned fragments = 1 + below(most_fragments);
        for (unsigned i = 0; i < fragments; ++i) {
            add_fragment(stream);
        }
        // Most streams are cut at a random point: in a word, a sequence or a character.
        if (below(4) != 0) {
            stream.resize(opening + below(static_cast<unsigned>(stream.size() - opening) + 1));
        }
        return stream;
    }

  private:
    // Each line stays well below the terminal's 4096-byte limit for an unfinished line.
    static constexpr std::size_t longest_line = 200;

    unsigned below(unsigned n) { return static_cast<unsigned>(engine_() % n); }

    char pick(std::string_view characters) { return characters[below(characters.size())]; }

    std::string run_of(std::string_view characters, unsigned longest) {
        std::string run;
        for (unsigned n = 1 + below(longest); n > 0; --n) {
            run += pick(characters);
        }
        return run;
    }

    char control_character() {
        constexpr unsigned delete_character = 0x7F;
        constexpr unsigned control_count = 0x20;
        for (;;) {
            const unsigned code = below(control_count + 1);
            const char c = static_cast<char>(code == control_count ? delete_character : code);
            if (excluded_.find(c) == std::string::npos) {
                return c;
            }
        }
    }

    std::string escape_sequence() {
        static const std::string_view known[] = {"\x1b",
                                                 "\x1b[",
                                                 "\x1b[A",
                                                 "\x1b[1;5C",
                                                 "\x1bOP",
                                                 "\x1b[15~",
                                                 "\x1b[24;5~",
                                                 "\x1b[[A",
                                                 "\x1b\x1b[A",
                                                 "\x1b[Z",
                                                 "\x1bq",
                                                 "\x1b[?1;2c",
                                                 "\x1b[99999999999999~",
                                                 "\x1bO",
                                                 "\x1b[1;",
                                                 "\x1b\x1b"};
        std::string sequence(known[below(std::size(known))]);
        if (below(3) == 0) {
            sequence += run_of("0123456789;[O~$^@ABCDPZ", 12);
        }
        return sequence;
    }

    std::string beyond_ascii() {
        std::string bytes;
        for (unsigned n = 1 + below(4); n > 0; --n) {
            bytes += static_cast<char>(0x80 + below(0x80));
        }
        return bytes;
    }

    // Around the 1024-byte word buffer, and far beyond it.
    std::string very_long_word() {
        constexpr unsigned buffer_size = 1024;
        constexpr unsigned longest_word = 3000;
        const unsigned length =
            below(2) == 0 ? buffer_size - 2 + below(5) : buffer_size + below(longest_word);
        std::string word;
        for (unsigned i = 0; i < length; ++i) {
            word += pick("0123456789.-e");
        }
        return "\n" + word + "\n";
    }

    enum class Kind {
        answer,
        number_like,
        letters,
        white_space,
        control,
        escape,
        beyond_ascii,
        very_long,
    };

    // How often each kind of fragment comes, out of the sum of the weights.
    struct Weighted {
        Kind kind;
        unsigned weight;
    };
    static constexpr Weighted weights[] = {
        {Kind::answer, 20},      {Kind::number_like, 20}, {Kind::letters, 8},
        {Kind::white_space, 20}, {Kind::control, 9},      {Kind::escape, 13},
        {Kind::beyond_ascii, 7}, {Kind::very_long, 3},
    };

    Kind draw_kind() {
        unsigned total = 0;
        for (const Weighted& w : weights) {
            total += w.weight;
        }
        unsigned draw = below(total);
        for (const Weighted& w : weights) {
            if (draw < w.weight) {
                return w.kind;
            }
            draw -= w.weight;
        }
        return Kind::white_space;
    }

    std::string fragment() {
        switch (draw_kind()) {
            case Kind::answer:
                return answers_[below(answers_.size())];
            case Kind::number_like:
                return run_of("0123456789+-.eE", 20);
            case Kind::letters:
                return run_of("abcxyzABCXYZ,;:!?", 10);
            case Kind::white_space:
                return std::string(1, pick(" \t\n"));
            case Kind::control:
                return std::string(1, control_character());
            case Kind::escape:
                return escape_sequence();
            case Kind::beyond_ascii:
                return beyond_ascii();
            case Kind::very_long:
                return very_long_word();
        }
        return " ";
    }

    void add_fragment(std::string& stream) {
        const std::string piece = fragment();
        const std::size_t line_start = stream.rfind('\n');
        const std::size_t line_length =
            stream.size() - (line_start == std::string::npos ? 0 : line_start + 1);
        if (line_length + piece.size() > longest_line && piece.front() != '\n') {
            stream += '\n';
        }
        stream += piece;
    }

    std::mt19937 engine_;
    const std::vector<std::string>& answers_;
    const std::string& complete_dialogue_;
    std::string excluded_;
};

// Once the stream is typed the program may wait for more words or for a key: end of input
// (a line end, then Ctrl+D at the start of a line) ends the one, Enter the other.
bool end_the_run(PtySession& session, std::size_t& typed) {
    constexpr int most_rounds = 100;
    constexpr std::chrono::milliseconds settle(50);
    for (int round = 0; round < most_rounds; ++round) {
        if (session.wait_exit(settle) >= 0) {
            return true;
        }
        const bool canonical = (session.settings().c_lflag & ICANON) != 0;
        const std::string_view ending = canonical ? "\n\x04" : "\r";
        session.send(ending);
        typed += ending.size();
    }
    return session.wait_exit(std::chrono::seconds(1)) >= 0;
}

std::string printable(std::string_view bytes) {
    constexpr std::size_t shown = 120;
    std::string text;
    for (const char c : bytes.substr(0, shown)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            text += c;
        } else {
            constexpr char digits[] = "0123456789abcdef";
            text += "\\x";
            text += digits[byte >> 4];
            text += digits[byte & 0xF];
        }
    }
    return bytes.size() > shown ? text + "..." : text;
}

class HostileInput : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileInput, EndsWithoutCrashingWithBoundedOutputAndTheTerminalRestored) {
    const HostileCase& c = GetParam();
    const std::string path = testing_support::program_path(c.program);
    for (int index = 0; index < streams_per_program; ++index) {
        PtySession session(path);
        StreamMaker maker(static_cast<std::uint32_t>(index), c,
                          terminal_controls(session.initial_settings()));
        const std::string stream = maker.make();
        SCOPED_TRACE("stream " + std::to_string(index) + ": " + printable(stream));
        session.send(stream);
        std::size_t typed = stream.size();
        ASSERT_TRUE(end_the_run(session, typed)) << "the program did not end";
        EXPECT_EQ(session.end_signal(), 0) << "the program was killed by a signal";
        EXPECT_LE(session.output().size(), c.fixed_output + c.output_per_typed_byte * typed);
        EXPECT_TRUE(
            testing_support::same_terminal_mode(session.settings(), session.initial_settings()))
            << "the terminal was left in another mode";
        if (HasFailure()) {
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, HostileInput, ::testing::ValuesIn(hostile_cases),
                         [](const auto& info) { return std::string(info.param.program); });

}  // namespace
