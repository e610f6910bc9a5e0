#!/usr/bin/env bash
# long double as wide as double, as with MSVC and on macOS ARM, imitated on x86-64 with
# -mlong-double-64: builds everything (GoogleTest compiled from its sources with the same flag)
# and runs the whole test suite, peakseek included. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/install.sh

install_missing() {
    local packages=()
    mapfile -t packages < <(missing_build_tools)
    [ -f /usr/src/googletest/CMakeLists.txt ] || packages+=(googletest)
    install_packages "${packages[@]}"
}

install_missing

echo "=== long double as double"
# Configure, build and test as the preset "narrow" in CMakePresets.json says (build-narrow/).
cmake --workflow --preset narrow
echo "=== long double as double: ${SECONDS}s"
