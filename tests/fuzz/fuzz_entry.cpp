// The libFuzzer entry of one target; NUMLAB_FUZZ_CHECK names its property check. A broken
// property aborts, so that libFuzzer keeps the input that broke it.
#include <cstdio>
#include <cstdlib>

#include "properties.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        fuzz::NUMLAB_FUZZ_CHECK(data, size);
    } catch (const fuzz::PropertyFailure& failure) {
        std::fprintf(stderr, "property broken: %s\n", failure.what.c_str());
        std::abort();
    }
    return 0;
}
