#include "program.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console.hpp"

namespace console {
namespace {

// One version for the whole project, set where the build declares the project.
constexpr std::string_view project_name = "numlab";
constexpr std::string_view project_version = NUMLAB_VERSION;

constexpr std::string_view help_option = "--help";
constexpr std::string_view short_help_option = "-h";
constexpr std::string_view version_option = "--version";

// Used in messages until start_program names the program.
std::string_view program_name = project_name;
// The errno of the read that failed on standard input, 0 while none did.
int read_error = 0;

enum class Request { help, version, unknown_option, operand, extra_argument };

// "--" and at least one letter: long options may be abbreviated while they stay unambiguous,
// and the two options here differ in their first letter.
bool abbreviates(std::string_view argument, std::string_view option) {
    constexpr std::size_t shortest_abbreviation = 3;
    return argument.size() >= shortest_abbreviation && option.starts_with(argument);
}

Request classify(std::string_view argument) {
    if (argument == short_help_option || abbreviates(argument, help_option)) {
        return Request::help;
    }
    if (abbreviates(argument, version_option)) {
        return Request::version;
    }
    // A lone "-" names standard input by convention; it is an operand, not an option.
    return argument.size() > 1 && argument[0] == '-' ? Request::unknown_option : Request::operand;
}

void print(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

// Windows has no man: the zip carries each manual page as text beside the program.
void print_manual_pointer(const ProgramAbout& about) {
#ifdef _WIN32
    print(stdout, "Exit statuses and examples: ");
    print(stdout, about.name);
    print(stdout, ".txt, beside the program\n");
#else
    print(stdout, "Exit statuses and examples: man ");
    print(stdout, about.name);
    print(stdout, "\n");
#endif
}

void print_help(const ProgramAbout& about) {
    print(stdout, "Usage: ");
    print(stdout, about.name);
    print(stdout, " [-h | --help | --version]\n");
    print(stdout, about.summary);
    print(stdout, "\n\nIts texts are in Polish");
    if (about.reads_numbers) {
        print(stdout,
              ". It reads its numbers as white-space separated words\n"
              "from standard input, so they may come from a file or a pipe as well:\n  ");
        print(stdout, about.name);
        print(stdout, " < answers.txt\nIt");
    } else {
        print(stdout, "; it");
    }
    print(stdout,
          " ends by waiting for one key press on the terminal.\n\n"
          "  -h, --help     show this help and exit\n"
          "      --version  show the program's version and exit\n\n");
    print_manual_pointer(about);
}

void print_version(const ProgramAbout& about) {
    print(stdout, about.name);
    print(stdout, " (");
    print(stdout, project_name);
    print(stdout, ") ");
    print(stdout, project_version);
    print(stdout, "\n");
}

// One line on standard error, with the hint that fits: a file meant as input belongs on
// standard input, for a program that reads numbers; anything else is answered by --help.
[[noreturn]] void refuse(const ProgramAbout& about, std::string_view argument, Request request) {
    print(stderr, about.name);
    print(stderr, request == Request::unknown_option ? ": unrecognized option '"
                                                     : ": unexpected argument '");
    print(stderr, argument);
    if (request == Request::operand && about.reads_numbers) {
        print(stderr, "'; the numbers are read from standard input: ");
        print(stderr, about.name);
        print(stderr, " < FILE\n");
    } else {
        print(stderr, "'; try '");
        print(stderr, about.name);
        print(stderr, " --help'\n");
    }
    std::exit(exit_usage);
}

void report_read_failure() {
    print(stderr, program_name);
    print(stderr, ": read error: ");
    print(stderr, std::strerror(read_error));
    print(stderr, "\n");
}

// Runs after main returns, before the C library's own final flush, whose failure it could
// not see.
void check_streams_at_exit() {
    if (read_error != 0) {
        report_read_failure();
    }
    flush_output();
}

}  // namespace

void start_program(int argc, const char* const argv[], const ProgramAbout& about) {
    program_name = about.name;
    buffer_standard_output();
    std::atexit(check_streams_at_exit);
    if (argc < 2) {
        return;
    }
    const std::string_view first = argv[1];
    const Request request = classify(first);
    // An option takes nothing after it; the first argument is named when it is refused itself.
    constexpr int argc_with_one_option = 2;
    const bool is_option = request == Request::help || request == Request::version;
    if (is_option && argc > argc_with_one_option) {
        refuse(about, argv[argc_with_one_option], Request::extra_argument);
    }
    switch (request) {
        case Request::help:
            print_help(about);
            std::exit(EXIT_SUCCESS);
        case Request::version:
            print_version(about);
            std::exit(EXIT_SUCCESS);
        default:
            refuse(about, first, request);
    }
}

void stop_on_failed_output(int error) {
    if (error != EPIPE) {
        print(stderr, program_name);
        print(stderr, ": write error");
        if (error != 0) {
            print(stderr, ": ");
            print(stderr, std::strerror(error));
        }
        print(stderr, "\n");
    }
    // _Exit: the exit handlers and the C library's final flush would only fail again.
    std::_Exit(exit_write_failed);
}

void note_read_failure(std::FILE* source) {
    if (source == stdin && read_error == 0 && std::ferror(source)) {
        read_error = errno;
    }
}

}  // namespace console
