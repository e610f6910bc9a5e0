// A program started through a small shell script, for the end-to-end tests that look at the
// shell's side of a dialogue: standard output sent to a file, or what the terminal still holds
// once the program has ended.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace testing_support {

// A file of its own under /tmp, removed with the object.
class TemporaryFile {
  public:
    TemporaryFile() {
        char name[] = "/tmp/numlab_test_XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0) {
            throw std::runtime_error("mkstemp failed");
        }
        close(fd);
        path_ = name;
    }
    ~TemporaryFile() { unlink(path_.c_str()); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& path() const { return path_; }
    std::string contents() const {
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

  private:
    std::string path_;
};

// The text in single quotes for the shell, each quote inside written as '\''.
inline std::string shell_quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// An executable /bin/sh script with the given body, to be run as a PtySession's program.
class ShellScript {
  public:
    explicit ShellScript(const std::string& body) {
        {
            std::ofstream out(file_.path(), std::ios::binary);
            out << "#!/bin/sh\n" << body << "\n";
        }
        chmod(file_.path().c_str(), S_IRWXU);
    }
    const std::string& path() const { return file_.path(); }

  private:
    TemporaryFile file_;
};

}  // namespace testing_support
