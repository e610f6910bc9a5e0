// sumorder driven end to end through a pseudo-terminal, as a user at a console would: every
// transcript is the whole screen after the console was cleared, the terminal's echo of the
// typed answers included.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "pty_session.hpp"
#include "shell_script.hpp"

namespace {

using testing_support::Exchange;
using testing_support::play;
using testing_support::press_key_after;
using testing_support::PtySession;

const std::string prompt_1 = "Podaj liczbe 0-1 :  ";
const std::string prompt_2 = "Podaj liczbe 1-10 :  ";
const std::string prompt_3 = "Podaj liczbe 10-100 :  ";
const std::string prompt_4 = "Podaj liczbe 100-1000 :  ";
const std::string all_later_prompts = prompt_2 + prompt_3 + prompt_4;

// A position's range message, two line ends and its prompt again.
const std::string again_1 = "\nPodana liczba z zakresu 0-1 jest nieprawidlowa\n\n" + prompt_1;
const std::string again_2 = "Podana liczba z zakresu 1-10 jest nieprawidlowa\n\n" + prompt_2;
const std::string again_3 = "Podana liczba z zakresu 10-100 jest nieprawidlowa\n\n" + prompt_3;
const std::string again_4 = "Podana liczba z zakresu 100-1000 jest nieprawidlowa\n\n" + prompt_4;
// The first position's message for a word with a decimal comma, with the hint under it.
const std::string comma_again_1 =
    "\nPodana liczba z zakresu 0-1 jest nieprawidlowa\n"
    "Uzyj kropki dziesietnej zamiast przecinka, np. 0.5\n\n" +
    prompt_1;

// On a line of its own, not on the prompt's.
const std::string end_of_input = "\nKoniec danych wejsciowych\n";
constexpr std::string_view end_of_input_key = "\x04";  // Ctrl+D at the start of a line
constexpr int exit_input_ended = 2;

constexpr std::string_view final_key = "a";
constexpr int final_key_code = 97;

const std::string difference_label = "Blad w dodawaniu wynosi: ";

// The closing report; nothing follows the difference, not even a line end.
std::string results(std::string_view forward, std::string_view backward,
                    std::string_view difference) {
    return "Wynik dodawania liczb od pierwszej do ostatniej to: " + std::string(forward) +
           "\nWynik dodawania liczb od ostatniej do pierwszej to: " + std::string(backward) + "\n" +
           difference_label + std::string(difference);
}

const std::string results_of_halves = results("555.5", "555.5", "0");  // 0.5 5 50 500

struct DialogueCase {
    const char* name;
    std::vector<Exchange> exchanges;
    bool waits_for_key;
    int exit_status;
    std::string transcript;
};

const DialogueCase dialogue_cases[] = {
    // Each pass asks only for the numbers out of range when their turn comes; 2 replaces the
    // first number but is tested only in the next pass.
    {"range_loop_example",
     {{prompt_1, "5\n"},
      {prompt_2, "0\n"},
      {prompt_3, "50\n"},
      {prompt_4, "500\n"},
      {again_1, "2\n"},
      {again_2, "3\n"},
      {again_1, "0.5\n"}},
     true,
     final_key_code,
     prompt_1 + "5\n" + prompt_2 + "0\n" + prompt_3 + "50\n" + prompt_4 + "500\n" + again_1 +
         "2\n" + again_2 + "3\n" + again_1 + "0.5\n" + results("553.5", "553.5", "0")},
    {"one_line_answers_all_four_prompts",
     {{prompt_1, "0.5 5 50 500\n"}},
     true,
     final_key_code,
     prompt_1 + "0.5 5 50 500\n" + all_later_prompts + results_of_halves},
    // Just outside each range: every position asks again with its own message.
    {"each_position_rejects_a_number_beyond_its_bounds",
     {{prompt_1, "1.001 0.999 100.5 99.9\n"},
      {again_1, "0.5\n"},
      {again_2, "5\n"},
      {again_3, "50\n"},
      {again_4, "500\n"}},
     true,
     final_key_code,
     prompt_1 + "1.001 0.999 100.5 99.9\n" + all_later_prompts + again_1 + "0.5\n" + again_2 +
         "5\n" + again_3 + "50\n" + again_4 + "500\n" + results_of_halves},
    {"third_rejects_1000_which_is_valid_as_fourth",
     {{prompt_1, "0.5 5 1000 1000\n"}, {again_3, "50\n"}},
     true,
     final_key_code,
     prompt_1 + "0.5 5 1000 1000\n" + all_later_prompts + again_3 + "50\n" +
         results("1055.5", "1055.5", "0")},
    // A word that is no number, or no double, answers no prompt: the same position asks again
    // at once, and the rest of that line goes with the word.
    {"non_numbers_in_the_first_reads",
     {{prompt_1, "abc\n"}, {again_1, "0.5 1e400 50\n"}, {again_2, "5 50 500\n"}},
     true,
     final_key_code,
     prompt_1 + "abc\n" + again_1 + "0.5 1e400 50\n" + prompt_2 + again_2 + "5 50 500\n" +
         prompt_3 + prompt_4 + results_of_halves},
    // The numbers after a decimal comma do not slide into the wrong ranges.
    {"decimal_comma_drops_its_line",
     {{prompt_1, "0,5 5 50 500\n"}, {comma_again_1, "0.5 5 50 500\n"}},
     true,
     final_key_code,
     prompt_1 + "0,5 5 50 500\n" + comma_again_1 + "0.5 5 50 500\n" + all_later_prompts +
         results_of_halves},
    // A decimal comma is no number either, also when the range loop asks again.
    {"non_number_in_the_range_loop",
     {{prompt_1, "5 5 50 500\n"}, {again_1, "0,5\n"}, {comma_again_1, "0.5\n"}},
     true,
     final_key_code,
     prompt_1 + "5 5 50 500\n" + all_later_prompts + again_1 + "0,5\n" + comma_again_1 + "0.5\n" +
         results_of_halves},
    {"end_of_input_in_the_first_reads",
     {{prompt_1, "0.5 5\n"}, {prompt_3, std::string(end_of_input_key)}},
     false,
     exit_input_ended,
     prompt_1 + "0.5 5\n" + prompt_2 + prompt_3 + end_of_input},
    {"end_of_input_in_the_range_loop",
     {{prompt_1, "5 5 50 500\n"}, {again_1, std::string(end_of_input_key)}},
     false,
     exit_input_ended,
     prompt_1 + "5 5 50 500\n" + all_later_prompts + again_1 + end_of_input},
};

void run_dialogue(const DialogueCase& c) {
    PtySession session(testing_support::program_path("sumorder"));
    ASSERT_TRUE(play(session, c.exchanges));
    if (c.waits_for_key) {
        ASSERT_TRUE(press_key_after(session, difference_label, final_key));
    }
    EXPECT_EQ(session.wait_exit(), c.exit_status);
    EXPECT_NE(session.screen(), session.output()) << "the console was not cleared";
    EXPECT_EQ(session.screen(), c.transcript);
    EXPECT_TRUE(
        testing_support::same_terminal_mode(session.settings(), session.initial_settings()));
}

TEST(SumorderDialogue, Table) {
    for (const DialogueCase& c : dialogue_cases) {
        SCOPED_TRACE(c.name);
        run_dialogue(c);
    }
}

struct ResultCase {
    const char* name;
    std::string typed;  // all four numbers on one line
    std::string report;
};

// The sums themselves are checked digit by digit in the core's tests. Here: the printed form of
// a sum of 1000 or more with six digits and of a negative difference, and every bound accepted
// by the range loop.
const ResultCase result_cases[] = {
    {"six_digits_hide_the_third_decimal", "0.999 9.999 99.99 999.9",
     results("1110.8", "1110.89", "-0.088")},
    {"upper_bounds", "1 10 100 1000", results("1111", "1111", "0")},
    {"lower_bounds", "0 1 10 100", results("111", "111", "0")},
};

TEST(SumorderResults, Table) {
    for (const ResultCase& c : result_cases) {
        SCOPED_TRACE(c.name);
        PtySession session(testing_support::program_path("sumorder"));
        ASSERT_TRUE(session.expect(prompt_1)) << session.output();
        session.send(c.typed + "\n");
        ASSERT_TRUE(press_key_after(session, difference_label, final_key));
        EXPECT_EQ(session.wait_exit(), final_key_code);
        EXPECT_EQ(session.screen(), prompt_1 + c.typed + "\n" + all_later_prompts + c.report);
    }
}

struct KeyCase {
    const char* name;
    std::string_view bytes;
    int exit_status;
};

// Every dialogue above ends with a plain key. A function key gives 0 and the program ends
// before the key's own code could be read.
const KeyCase key_cases[] = {
    {"enter", "\r", 13},
    {"function_key_f1", "\x1bOP", 0},
};

TEST(SumorderExitStatus, IsTheCodeOfTheFinalKey) {
    for (const KeyCase& c : key_cases) {
        SCOPED_TRACE(c.name);
        PtySession session(testing_support::program_path("sumorder"));
        ASSERT_TRUE(session.expect(prompt_1)) << session.output();
        session.send("0.5 5 50 500\n");
        ASSERT_TRUE(press_key_after(session, difference_label, c.bytes));
        EXPECT_EQ(session.wait_exit(), c.exit_status);
    }
}

struct PasteCase {
    const char* name;
    std::string pasted;
    int exit_status;
};

// A block pasted at the first prompt with more lines than the dialogue needs: the first
// character after the four numbers ends the key wait, and the rest was left on the terminal
// for the shell to run ("00", "echo LEAKED"). An Enter typed ahead still is the key.
const PasteCase paste_cases[] = {
    {"a number too many", "0.5\n5\n50\n500\n600\necho LEAKED\n", '6'},
    {"an enter typed ahead", "0.5\n5\n50\n500\n\necho LEAKED\n", 13},
};

TEST(SumorderKeyWait, LeavesNothingOfAPasteForTheShell) {
    for (const PasteCase& c : paste_cases) {
        SCOPED_TRACE(c.name);
        // After the program, as a shell would, the script takes what the terminal still holds.
        const testing_support::ShellScript shell(
            testing_support::shell_quoted(testing_support::program_path("sumorder")) +
            "\nstatus=$?\n"
            "stty -icanon min 0 time 0\n"
            "printf 'left:[%s]\\n' \"$(dd bs=256 count=1 2>/dev/null)\"\n"
            "exit $status");
        PtySession session(shell.path());
        ASSERT_TRUE(session.expect(prompt_1)) << session.output();
        session.send(c.pasted);
        EXPECT_TRUE(session.expect("left:[]\n")) << session.output();
        EXPECT_EQ(session.wait_exit(), c.exit_status);
    }
}

}  // namespace
