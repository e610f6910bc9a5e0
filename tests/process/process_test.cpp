// The programs as processes started by a script: their arguments, and what they do when a
// standard stream fails. These are stream conditions, not key presses, so the programs run
// without a terminal (the closing key wait ends at once) and their streams are files and pipes.

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pty_session.hpp"

namespace {

constexpr int exit_input_ended = 2;
constexpr int exit_usage = 64;
constexpr int exit_write_failed = 74;

// Where the program's standard output goes.
enum class Output {
    pipe,         // read by the test
    full_device,  // /dev/full: every write fails with ENOSPC
    closed,       // as after ">&-": writes fail with EBADF
    broken_pipe,  // a pipe whose reading end is already closed
};

struct Launch {
    std::vector<std::string> arguments;
    std::string input;                 // written to standard input through a pipe ...
    const char* input_path = nullptr;  // ... unless a file is opened instead
    Output output = Output::pipe;
    bool sigpipe_ignored = false;
};

struct Ended {
    int status = -1;  // exit status, or -1 when a signal ended the program
    int signal = 0;
    std::string out;
    std::string err;
};

[[noreturn]] void exec_program(const std::string& path, const Launch& launch) {
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& argument : launch.arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    signal(SIGPIPE, launch.sigpipe_ignored ? SIG_IGN : SIG_DFL);
    setsid();  // no controlling terminal: the key wait ends at once
    execv(path.c_str(), argv.data());
    _exit(127);
}

void move_fd(int from, int to) {
    dup2(from, to);
    close(from);
}

int open_input(const Launch& launch) {
    if (launch.input_path != nullptr) {
        return open(launch.input_path, O_RDONLY);
    }
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    // The inputs are a few words, far below a pipe's capacity.
    EXPECT_EQ(write(fds[1], launch.input.data(), launch.input.size()),
              static_cast<ssize_t>(launch.input.size()));
    close(fds[1]);
    return fds[0];
}

// Reads both pipes until the program has closed them, so that neither blocks it.
void drain(int out_fd, int err_fd, Ended& ended) {
    std::vector<pollfd> fds;
    if (out_fd >= 0) {
        fds.push_back({out_fd, POLLIN, 0});
    }
    fds.push_back({err_fd, POLLIN, 0});
    while (!fds.empty() && poll(fds.data(), fds.size(), -1) > 0) {
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                (fds[i].fd == err_fd ? ended.err : ended.out).append(buffer, n);
            } else {
                close(fds[i].fd);
                fds.erase(fds.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
    }
}

Ended run(const std::string& program, const Launch& launch) {
    const std::string path = testing_support::program_path(program);
    int out[2] = {-1, -1};
    int err[2];
    EXPECT_EQ(pipe(err), 0);
    if (launch.output == Output::pipe || launch.output == Output::broken_pipe) {
        EXPECT_EQ(pipe(out), 0);
    }
    const int input = open_input(launch);
    const pid_t pid = fork();
    if (pid == 0) {
        move_fd(input, STDIN_FILENO);
        close(err[0]);
        move_fd(err[1], STDERR_FILENO);
        if (launch.output == Output::full_device) {
            move_fd(open("/dev/full", O_WRONLY), STDOUT_FILENO);
        } else if (launch.output == Output::closed) {
            close(STDOUT_FILENO);
        } else {
            close(out[0]);
            move_fd(out[1], STDOUT_FILENO);
        }
        exec_program(path, launch);
    }
    close(input);
    close(err[1]);
    if (out[1] >= 0) {
        close(out[1]);
    }
    if (launch.output == Output::broken_pipe) {
        close(out[0]);
        out[0] = -1;
    }
    Ended ended;
    drain(out[0], err[0], ended);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) {
        ended.status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        ended.signal = WTERMSIG(status);
    }
    return ended;
}

struct Program {
    const char* name;
    std::string answers;  // a complete dialogue's input
    bool reads_numbers;
};

const Program programs[] = {
    {"peakseek", "0 6\n", true},
    {"sumorder", "0.5 5 50 500\n", true},
    {"gaussinv", "2  4 7 2 6\n", true},
    {"unitround", "", false},
};

// peakseek's own options come first in its usage; the others take only help and version.
std::string usage_line(const std::string& name) {
    if (name == "peakseek") {
        return "Usage: peakseek [--surname=NAZWISKO --first-name=IMIE]\n"
               "       peakseek --parameters=N1,N2,H1,H2\n"
               "       peakseek -h | --help | --version\n";
    }
    return "Usage: " + name + " [-h | --help | --version]\n";
}

// --- Arguments ---------------------------------------------------------------------------

TEST(Arguments, HelpIsUsageOnStandardOutputAndNoDialogue) {
    for (const Program& program : programs) {
        SCOPED_TRACE(program.name);
        const std::string name = program.name;
        for (const char* spelling : {"--help", "--h", "-h"}) {
            const Ended ended = run(name, {{spelling}, program.answers});
            EXPECT_EQ(ended.status, 0);
            EXPECT_EQ(ended.err, "");
            EXPECT_EQ(ended.out.rfind(usage_line(name), 0), 0u) << ended.out;
            // The usage ends with the manual's name: nothing of a dialogue follows it.
            const std::string last_line = "Exit statuses and examples: man " + name + "\n";
            ASSERT_GE(ended.out.size(), last_line.size());
            EXPECT_EQ(ended.out.substr(ended.out.size() - last_line.size()), last_line);
            EXPECT_EQ(ended.out.find("< answers.txt") != std::string::npos, program.reads_numbers);
        }
    }
}

// A usage wider than a standard terminal wraps in the middle of its words.
TEST(Arguments, HelpFitsEightyColumns) {
    constexpr std::size_t terminal_width = 80;
    for (const Program& program : programs) {
        SCOPED_TRACE(program.name);
        std::istringstream help(run(program.name, {{"--help"}, program.answers}).out);
        for (std::string line; std::getline(help, line);) {
            EXPECT_LE(line.size(), terminal_width) << line;
        }
    }
}

TEST(Arguments, VersionIsNameAndProjectVersion) {
    for (const Program& program : programs) {
        SCOPED_TRACE(program.name);
        const std::string name = program.name;
        for (const char* spelling : {"--version", "--vers"}) {
            const Ended ended = run(name, {{spelling}, program.answers});
            EXPECT_EQ(ended.status, 0);
            EXPECT_EQ(ended.err, "");
            EXPECT_EQ(ended.out, name + " (numlab) " NUMLAB_VERSION "\n");
        }
    }
}

struct RefusalCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string refused;  // the argument the one line names
    // Whether a program that reads numbers points to standard input instead of to --help: a
    // program that reads none must not.
    bool points_to_standard_input;
};

const RefusalCase refusal_cases[] = {
    // A file named on the command line would otherwise look like the input it is not.
    {"file_operand", {"matrix.txt"}, "matrix.txt", true},
    {"unknown_option", {"--frobnicate"}, "--frobnicate", false},
    {"short_option", {"-x"}, "-x", false},
    {"short_help_joined_with_another", {"-hx"}, "-hx", false},
    {"first_argument_decides", {"extra", "--help"}, "extra", true},
    // An option takes nothing after it: the help was printed and the argument ignored.
    {"argument_after_help", {"--help", "extra"}, "extra", false},
    {"argument_after_short_help", {"-h", "extra"}, "extra", false},
    {"option_after_version", {"--version", "--help"}, "--help", false},
};

TEST(Arguments, OthersAreRefusedWithOneLineBeforeAnyDialogue) {
    for (const Program& program : programs) {
        for (const RefusalCase& refusal : refusal_cases) {
            SCOPED_TRACE(std::string(program.name) + " " + refusal.name);
            const Ended ended = run(program.name, {refusal.arguments, program.answers});
            EXPECT_EQ(ended.status, exit_usage);
            EXPECT_EQ(ended.out, "");
            EXPECT_EQ(ended.err.rfind(std::string(program.name) + ": ", 0), 0u) << ended.err;
            EXPECT_NE(ended.err.find("'" + refusal.refused + "'"), std::string::npos);
            const bool to_standard_input =
                refusal.points_to_standard_input && program.reads_numbers;
            const std::string hint =
                to_standard_input ? "standard input: " + std::string(program.name) + " < FILE\n"
                                  : "; try '" + std::string(program.name) + " --help'\n";
            EXPECT_TRUE(ended.err.ends_with(hint)) << ended.err;
            EXPECT_EQ(ended.err.find('\n'), ended.err.size() - 1) << ended.err;
        }
    }
}

// A student's own function: what peakseek refuses of its options, each as one line naming the
// fault, with status 64 and no dialogue.
struct OwnOptionRefusal {
    const char* name;
    std::vector<std::string> arguments;
    std::string message;  // what follows "peakseek: "
};

const OwnOptionRefusal own_option_refusals[] = {
    {"surname_alone", {"--surname=Nowak"}, "--surname and --first-name go together"},
    {"first_name_alone", {"--first-name=Jan"}, "--surname and --first-name go together"},
    {"names_and_parameters",
     {"--parameters=1,1,1,1", "--surname=Nowak", "--first-name=Jan"},
     "--parameters goes without the names"},
    {"parameter_out_of_range",
     {"--parameters=4,1,1,1"},
     "--parameters takes N1,N2,H1,H2: n1 and n2 from 1 to 3, h1 and h2 1 or 2"},
    {"empty_name", {"--surname=", "--first-name=Jan"}, "--surname has no letters"},
    {"only_a_hyphen", {"--surname=Nowak", "--first-name=-"}, "--first-name has no letters"},
    {"digit_in_a_name",
     {"--surname=Nowak2", "--first-name=Jan"},
     "--surname holds '2', which no name holds (letters, blanks, hyphens, apostrophes)"},
    {"invalid_utf8", {"--surname=\xa3ukasz", "--first-name=Jan"}, "--surname is not valid UTF-8"},
    {"value_missing", {"--surname=Nowak", "--first-name"}, "option '--first-name' needs a value"},
    {"given_twice",
     {"--surname=Nowak", "--first-name=Jan", "--sur=Kowal"},
     "option '--surname' is given twice"},
    {"help_among_options", {"--surname=Nowak", "--help"}, "unexpected argument '--help'"},
    {"unknown_after_an_option",
     {"--parameters=1,1,1,1", "--frobnicate"},
     "unrecognized option '--frobnicate'"},
};

TEST(Arguments, PeakseekRefusesWhatItsOwnOptionsCannotUse) {
    for (const OwnOptionRefusal& refusal : own_option_refusals) {
        SCOPED_TRACE(refusal.name);
        const Ended ended = run("peakseek", {refusal.arguments, "0 6\n"});
        EXPECT_EQ(ended.status, exit_usage);
        EXPECT_EQ(ended.out, "");
        EXPECT_EQ(ended.err, "peakseek: " + refusal.message + "; try 'peakseek --help'\n");
    }
}

// The names are counted, never printed: the same letters give the same run.
TEST(Arguments, PeakseekNamesGiveTheirParametersAndNothingOfThemselves) {
    const Ended named =
        run("peakseek", {{"--surname=Łęcka-Żółcik", "--first-name=Małgo"}, "0 6\n"});
    const Ended given = run("peakseek", {{"--parameters=3,3,2,2"}, "0 6\n"});
    EXPECT_EQ(named.status, 0);
    EXPECT_EQ(named.err, "");
    EXPECT_NE(named.out.find("n1 = 3, n2 = 3, h1 = 2, h2 = 2\n"), std::string::npos);
    EXPECT_EQ(named.out, given.out);
    EXPECT_EQ(named.out.find("cka"), std::string::npos);
}

// --- Failed streams ----------------------------------------------------------------------

std::string write_error(const std::string& name, int error) {
    return name + ": write error: " + std::strerror(error) + "\n";
}

TEST(FailedOutput, IsReportedOnceAndEndsWithItsOwnStatus) {
    for (const Program& program : programs) {
        SCOPED_TRACE(program.name);
        const std::string name = program.name;
        const Ended full = run(name, {{}, program.answers, nullptr, Output::full_device});
        EXPECT_EQ(full.status, exit_write_failed);
        EXPECT_EQ(full.err, write_error(name, ENOSPC));

        const Ended closed = run(name, {{}, program.answers, nullptr, Output::closed});
        EXPECT_EQ(closed.status, exit_write_failed);
        EXPECT_EQ(closed.err, write_error(name, EBADF));
    }
}

// The final flush at exit is checked too: the usage is the whole output and nothing flushes
// it before the program ends.
TEST(FailedOutput, IsCaughtAtTheFinalFlush) {
    const Ended ended = run("peakseek", {{"--help"}, "", nullptr, Output::full_device});
    EXPECT_EQ(ended.status, exit_write_failed);
    EXPECT_EQ(ended.err, write_error("peakseek", ENOSPC));
}

TEST(FailedOutput, BrokenPipeEndsQuietlyAsForAnyFilter) {
    for (const Program& program : programs) {
        SCOPED_TRACE(program.name);
        const Ended killed = run(program.name, {{}, program.answers, nullptr, Output::broken_pipe});
        EXPECT_EQ(killed.signal, SIGPIPE);
        EXPECT_EQ(killed.err, "");

        const Ended ignored =
            run(program.name, {{}, program.answers, nullptr, Output::broken_pipe, true});
        EXPECT_EQ(ignored.status, exit_write_failed);
        EXPECT_EQ(ignored.err, "");
    }
}

// A directory as standard input fails every read with EISDIR, which must not pass for a plain
// end of the input.
TEST(FailedInput, IsNamedBesideTheEndOfInputReport) {
    for (const Program& program : programs) {
        if (!program.reads_numbers) {
            continue;
        }
        SCOPED_TRACE(program.name);
        const std::string name = program.name;
        const Ended ended = run(name, {{}, "", "/"});
        EXPECT_EQ(ended.status, exit_input_ended);
        const std::string report = "Koniec danych wejsciowych\n";
        ASSERT_GE(ended.out.size(), report.size());
        EXPECT_EQ(ended.out.substr(ended.out.size() - report.size()), report);
        EXPECT_EQ(ended.err, name + ": read error: " + std::strerror(EISDIR) + "\n");
    }
}

TEST(FailedInput, PlainEndOfInputStaysWithoutMessage) {
    const Ended ended = run("sumorder", {{}, "0.5\n"});
    EXPECT_EQ(ended.status, exit_input_ended);
    EXPECT_EQ(ended.err, "");
}

}  // namespace
