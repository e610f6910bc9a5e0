#include "program.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "console.hpp"

#ifdef _WIN32
#include <windows.h>
// windows.h first: shellapi.h builds on its types.
#include <shellapi.h>
#endif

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

enum class Request { help, version, own_option, unknown_option, ambiguous_option, operand };

// What one argument asks for; for a program's own option, which one and its value when the
// argument holds it ("--surname=NOWAK").
struct Classified {
    Request request;
    std::size_t option = 0;
    const char* value = nullptr;
};

// "--" and at least one letter: long options may be abbreviated while they stay unambiguous.
bool abbreviates(std::string_view argument, std::string_view option) {
    constexpr std::size_t shortest_abbreviation = 3;
    return argument.size() >= shortest_abbreviation && option.starts_with(argument);
}

// The long options in one list, help and version first, then the program's own.
constexpr std::size_t common_options = 2;

std::string_view long_option(const ProgramAbout& about, std::size_t index) {
    if (index < common_options) {
        return index == 0 ? help_option : version_option;
    }
    return about.options[index - common_options].name;
}

Classified classify(const char* argument, const ProgramAbout& about) {
    const std::string_view text = argument;
    if (text == short_help_option) {
        return {Request::help};
    }
    if (!text.starts_with("--")) {
        // A lone "-" names standard input by convention; it is an operand, not an option.
        return {text.size() > 1 && text[0] == '-' ? Request::unknown_option : Request::operand};
    }
    const std::size_t equals = text.find('=');
    const std::string_view name = text.substr(0, equals);
    const std::size_t count = common_options + about.options.size();
    std::size_t found = count;
    std::size_t matches = 0;
    for (std::size_t index = 0; index < count; ++index) {
        if (name == long_option(about, index)) {
            found = index;
            matches = 1;
            break;
        }
        if (abbreviates(name, long_option(about, index))) {
            found = index;
            ++matches;
        }
    }
    if (matches > 1) {
        return {Request::ambiguous_option};
    }
    // Help and version take no value.
    if (matches == 0 || (found < common_options && equals != std::string_view::npos)) {
        return {Request::unknown_option};
    }
    if (found < common_options) {
        return {found == 0 ? Request::help : Request::version};
    }
    return {Request::own_option, found - common_options,
            equals == std::string_view::npos ? nullptr : argument + equals + 1};
}

void print(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

void print_padded(std::string_view text, std::size_t width) {
    print(stdout, text);
    for (std::size_t column = text.size(); column < width; ++column) {
        print(stdout, " ");
    }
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

void print_usage(const ProgramAbout& about) {
    print(stdout, "Usage: ");
    print(stdout, about.name);
    if (about.options.empty()) {
        print(stdout, " [-h | --help | --version]\n");
        return;
    }
    // One usage line each, the program's name before each.
    std::string_view rest = about.options_usage;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        print(stdout, " ");
        print(stdout, rest.substr(0, end));
        print(stdout, "\n       ");
        print(stdout, about.name);
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    print(stdout, " -h | --help | --version\n");
}

// The options in two columns, the second where the widest "--name=VALUE" leaves room.
void print_options(const ProgramAbout& about) {
    std::size_t width = version_option.size();
    for (const ProgramOption& option : about.options) {
        width = std::max(width, option.name.size() + 1 + option.value.size());
    }
    constexpr std::size_t gap = 2;
    print(stdout, "  -h, ");
    print_padded(help_option, width + gap);
    print(stdout, "show this help and exit\n      ");
    print_padded(version_option, width + gap);
    print(stdout, "show the program's version and exit\n");
    for (const ProgramOption& option : about.options) {
        print(stdout, "      ");
        print(stdout, option.name);
        print(stdout, "=");
        print_padded(option.value, width + gap - option.name.size() - 1);
        print(stdout, option.help);
        print(stdout, "\n");
    }
    print(stdout, "\n");
    if (!about.options_note.empty()) {
        print(stdout, about.options_note);
        print(stdout, "\n\n");
    }
}

void print_help(const ProgramAbout& about) {
    print_usage(about);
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
    print(stdout, " ends by waiting for one key press on the terminal.\n\n");
    print_options(about);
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

// One line on standard error: "NAME: WHAT 'ARGUMENT'" and the hint that fits: a file meant as
// input belongs on standard input, for a program that reads numbers; anything else is answered
// by --help.
[[noreturn]] void refuse(const ProgramAbout& about, std::string_view what,
                         std::string_view argument, std::string_view after = "'",
                         bool is_operand = false) {
    print(stderr, about.name);
    print(stderr, ": ");
    print(stderr, what);
    print(stderr, " '");
    print(stderr, argument);
    print(stderr, after);
    if (is_operand && about.reads_numbers) {
        print(stderr, "; the numbers are read from standard input: ");
        print(stderr, about.name);
        print(stderr, " < FILE\n");
    } else {
        print(stderr, "; try '");
        print(stderr, about.name);
        print(stderr, " --help'\n");
    }
    std::exit(exit_usage);
}

// An argument that is neither an option nor an operand where it stands: after help or
// version, or among a program's own options.
[[noreturn]] void refuse_extra(const ProgramAbout& about, std::string_view argument) {
    refuse(about, "unexpected argument", argument);
}

[[noreturn]] void refuse(const ProgramAbout& about, const char* argument, Request request) {
    switch (request) {
        case Request::unknown_option:
            refuse(about, "unrecognized option", argument);
        case Request::ambiguous_option:
            refuse(about, "ambiguous option", argument);
        default:
            refuse(about, "unexpected argument", argument, "'", request == Request::operand);
    }
}

// The program's own options, each with its value, at most once; anything else is refused.
void take_own_options(int argc, const char* const argv[], const ProgramAbout& about,
                      std::span<const char*> given) {
    for (int index = 1; index < argc; ++index) {
        const Classified classified = classify(argv[index], about);
        if (classified.request == Request::help || classified.request == Request::version) {
            // Help and version come alone, first.
            refuse_extra(about, argv[index]);
        }
        if (classified.request != Request::own_option) {
            refuse(about, argv[index], classified.request);
        }
        const std::string_view name = about.options[classified.option].name;
        const char* value = classified.value;
        if (value == nullptr) {
            if (index + 1 == argc) {
                refuse(about, "option", name, "' needs a value");
            }
            value = argv[++index];
        }
        if (given[classified.option] != nullptr) {
            refuse(about, "option", name, "' is given twice");
        }
        given[classified.option] = value;
    }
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

#ifdef _WIN32
// The C runtime hands main its arguments in the console's ANSI code page (1250 on a Polish
// Windows), where "Łukasz" is no UTF-8 and the letters of other alphabets are lost; the command
// line itself is UTF-16, and is converted here. The longest command line Windows takes is
// 32,767 UTF-16 units, at most 3 bytes of UTF-8 each, and holds at most half as many
// arguments.
constexpr int longest_command_line = 32767;
char utf8_text[3 * longest_command_line + longest_command_line];
const char* utf8_arguments[longest_command_line / 2 + 1];

void take_utf8_arguments(int& argc, const char* const*& argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        return;
    }
    std::size_t used = 0;
    int taken = 0;
    for (; taken < count && taken < static_cast<int>(std::size(utf8_arguments)) - 1; ++taken) {
        const int room = static_cast<int>(sizeof utf8_text - used);
        const int length = WideCharToMultiByte(CP_UTF8, 0, wide[taken], -1, utf8_text + used, room,
                                               nullptr, nullptr);
        if (length == 0) {
            break;  // the runtime's arguments stay
        }
        utf8_arguments[taken] = utf8_text + used;
        used += static_cast<std::size_t>(length);
    }
    LocalFree(wide);
    if (taken == count) {
        utf8_arguments[taken] = nullptr;
        argc = count;
        argv = utf8_arguments;
    }
}
#endif

}  // namespace

void start_program(int argc, const char* const argv[], const ProgramAbout& about,
                   std::span<const char*> given) {
    program_name = about.name;
    buffer_standard_output();
    std::atexit(check_streams_at_exit);
#ifdef _WIN32
    take_utf8_arguments(argc, argv);
#endif
    for (const char*& value : given) {
        value = nullptr;
    }
    if (argc < 2) {
        return;
    }
    const Request request = classify(argv[1], about).request;
    if (request == Request::own_option) {
        take_own_options(argc, argv, about, given);
        return;
    }
    // An option takes nothing after it; the first argument is named when it is refused itself.
    constexpr int argc_with_one_option = 2;
    const bool is_option = request == Request::help || request == Request::version;
    if (is_option && argc > argc_with_one_option) {
        refuse_extra(about, argv[argc_with_one_option]);
    }
    switch (request) {
        case Request::help:
            print_help(about);
            std::exit(EXIT_SUCCESS);
        case Request::version:
            print_version(about);
            std::exit(EXIT_SUCCESS);
        default:
            refuse(about, argv[1], request);
    }
}

int report_usage_error(std::string_view message) {
    print(stderr, program_name);
    print(stderr, ": ");
    print(stderr, message);
    print(stderr, "; try '");
    print(stderr, program_name);
    print(stderr, " --help'\n");
    return exit_usage;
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
