// The program as a process: its command line and what happens when its standard streams fail.
//
// Arguments follow the GNU conventions: "--help" or "-h" prints a short usage (no line wider
// than 80 columns) and "--version" the program's name and the project's version, both on
// standard output with status 0 and before any dialogue; a program's own options take a value;
// any other argument is refused on standard error with a one-line hint. Long options may be
// abbreviated as long as they stay unambiguous ("--h", "--vers", "--sur=").
//
// Streams follow coreutils' close_stdout: output that could not be written is never a
// success. The first failed flush of standard output is reported once on standard error
// ("peakseek: write error: No space left on device") and ends the program with
// exit_write_failed, since a dialogue whose questions cannot be shown must not wait for
// answers; what is still pending at exit is checked the same way. A broken pipe ends the
// program quietly, as for any filter: by SIGPIPE, or with exit_write_failed and no message
// where SIGPIPE is ignored. A read error on standard input ends the dialogue as the end of the
// input does, and is named on standard error when the program ends.
#pragma once

#include <cstdio>
#include <span>
#include <string_view>

namespace console {

// The statuses of sysexits.h, chosen so that they meet none of the dialogues' own statuses
// (0, 1 and 2; sumorder and unitround also end with a key's code, which can be any status).
inline constexpr int exit_usage = 64;         // EX_USAGE: an argument the program does not take
inline constexpr int exit_write_failed = 74;  // EX_IOERR: standard output could not be written

// A program's own long option, which takes a value: "--name=VALUE" or "--name VALUE".
struct ProgramOption {
    std::string_view name;   // "--surname"
    std::string_view value;  // the value's name in the help: "NAZWISKO"
    std::string_view help;   // what it sets, on one line of the help
};

struct ProgramAbout {
    std::string_view name;
    // One line saying what the program computes, for "--help".
    std::string_view summary;
    // Whether the dialogue reads numbers, which "--help" then says may come from a file.
    bool reads_numbers;
    // The program's own options, their usage lines (without the program's name, a line end
    // between them) and the help's paragraph on them.
    std::span<const ProgramOption> options = {};
    std::string_view options_usage = {};
    std::string_view options_note = {};
};

// Called first in main. Returns only when the dialogue is to run; answers "--help" ("-h") and
// "--version" and refuses any other argument by ending the process. The program's own options
// may come in any order, each at most once; given[i] is then the value of about.options[i],
// or null where that option was not given (given has as many places as about.options).
void start_program(int argc, const char* const argv[], const ProgramAbout& about,
                   std::span<const char*> given = {});

// For a value the program itself refuses, after start_program: "NAME: MESSAGE; try 'NAME
// --help'" on standard error, as one line. Returns exit_usage, for main to end with.
int report_usage_error(std::string_view message);

// Gives standard output the programs' large buffer; start_program does, before anything is
// written. Other binaries that link the console (the tests) keep the C library's buffering.
void buffer_standard_output();

// The one way out when standard output fails; error is the errno of the failed write, or 0
// when the failure was recorded earlier and its reason is gone.
[[noreturn]] void stop_on_failed_output(int error);

// Records why reading source failed, when it did, for the report at exit.
void note_read_failure(std::FILE* source);

}  // namespace console
