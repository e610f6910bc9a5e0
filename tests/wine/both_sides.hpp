// Runs one dialogue with the Linux program and with the Windows program under wine, the same
// way: through a pseudo-terminal, typing each answer once the text before it was written, or
// with the answers on a pipe and no console at all.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "screen_model.hpp"

namespace wine_testing {

enum class Side { linux_program, windows_program };

const char* side_name(Side side);

// One step: the text written before it, then what is typed. Blanks and line ends do not count
// when looking for the text, since wine's console draws some blanks as cursor moves.
struct Step {
    std::string wait_for;
    std::string typed;
    // The step presses a key at a key wait: it is sent once the terminal is in raw mode, as
    // everything typed into wine's console is.
    bool at_key_wait = false;
    // Time left to the program before the key is sent. Ctrl+C must arrive once the wait has
    // begun, and under wine nothing outside the program shows that moment: the terminal may
    // still be raw from the read before it.
    std::chrono::milliseconds settle{0};
};

struct AtConsole {
    Screen screen;
    int exit_status;
    bool terminal_restored;  // the terminal's settings after the end are those before the start
    std::string failure;     // empty when every step found its text
    std::string raw;         // the bytes the terminal received, for diagnostics
};

AtConsole run_at_console(Side side, const std::string& program, const std::vector<Step>& steps);

struct Scripted {
    std::string output;  // standard output, with the Windows "\r\n" turned into "\n"
    bool crlf_only;      // every line end was "\r\n" (Windows) or "\n" alone (Linux)
    int exit_status;
};

// The program with standard input from a pipe holding input, standard output to a pipe, and no
// controlling terminal (so no console under wine).
Scripted run_scripted(Side side, const std::string& program, const std::string& input);

}  // namespace wine_testing
