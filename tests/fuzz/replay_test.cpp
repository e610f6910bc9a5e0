// Replays the committed seed corpus and every input that ever broke a property through the same
// property checks the fuzz targets run, so the normal build guards against each old failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "properties.hpp"

namespace {

namespace fs = std::filesystem;

struct Target {
    // Names the target's folder under corpus and regressions and ends its test's name, so it may
    // hold only letters, digits and underscores.
    const char* name;
    fuzz::PropertyCheck check;
};

const Target targets[] = {
    {"number_word", fuzz::check_number_word},     {"key_decoder", fuzz::check_key_decoder},
    {"peakseek_read", fuzz::check_peakseek_read}, {"sumorder_read", fuzz::check_sumorder_read},
    {"gaussinv_read", fuzz::check_gaussinv_read},
};

// GoogleTest finds this by argument-dependent lookup; without it, a parameter would print as raw
// bytes.
void PrintTo(const Target& target, std::ostream* os) {
    *os << target.name;
}

std::vector<std::uint8_t> contents(const fs::path& file) {
    // Binary mode keeps line ends and control bytes as stored.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> inputs_of(const Target& target) {
    const fs::path root = NUMLAB_FUZZ_DIR;
    std::vector<fs::path> files;
    for (const char* kind : {"corpus", "regressions"}) {
        const fs::path folder = root / kind / target.name;
        // A missing folder is skipped, since directory_iterator would throw on it; a target may
        // thus have no regressions.
        if (fs::is_directory(folder)) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                files.push_back(entry.path());
            }
        }
    }
    return files;
}

class FuzzReplay : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzReplay, EveryKeptInputKeepsTheProperties) {
    const Target& target = GetParam();
    const std::vector<fs::path> files = inputs_of(target);
    // Without this, a wrong path would leave the loop nothing to run and the test would pass.
    ASSERT_FALSE(files.empty()) << "no seed corpus for " << target.name;
    for (const fs::path& file : files) {
        const std::vector<std::uint8_t> bytes = contents(file);
        try {
            // An empty file gives size 0 and possibly a null pointer.
            target.check(bytes.data(), bytes.size());
        } catch (const fuzz::PropertyFailure& failure) {
            // Not fatal, so the remaining files still run.
            ADD_FAILURE() << file << ": " << failure.what;
        }
    }
}

// Yields names such as Targets/FuzzReplay.EveryKeptInputKeepsTheProperties/key_decoder, so one
// target can be filtered.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(targets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
