#!/usr/bin/env bash
# The software 64-bit-significand arithmetic, the one machines without the 80-bit extended
# format use, selected on this machine with FORCE_SOFT_EXTENDED: builds everything and runs the
# whole test suite with it. Installs the build tools only when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

install_missing() {
    local packages=()
    command -v cmake >/dev/null || packages+=(cmake)
    command -v g++ >/dev/null || packages+=(g++)
    command -v make >/dev/null || packages+=(make)
    [ -f /usr/include/gtest/gtest.h ] || packages+=(libgtest-dev)
    if [ ${#packages[@]} -gt 0 ]; then
        echo "installing: ${packages[*]}"
        apt-get update -q
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${packages[@]}"
    fi
}

install_missing

echo "=== software extended arithmetic"
# Configure, build and test as the preset "soft" in CMakePresets.json says (build-soft/).
cmake --workflow --preset soft
echo "=== software extended arithmetic: ${SECONDS}s"
