#!/usr/bin/env bash
# The 64-bit ARM Linux cross build: compiles everything with Debian's g++-aarch64-linux-gnu and
# runs the whole test suite under qemu-user, the pseudo-terminal tests included. Installs the
# cross compiler, qemu-user and GoogleTest's sources only when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/install.sh

install_missing() {
    local packages=()
    command -v cmake >/dev/null || packages+=(cmake)
    command -v make >/dev/null || packages+=(make)
    command -v aarch64-linux-gnu-g++ >/dev/null || packages+=(g++-aarch64-linux-gnu)
    command -v qemu-aarch64 >/dev/null || packages+=(qemu-user)
    [ -f /usr/src/googletest/CMakeLists.txt ] || packages+=(googletest)
    install_packages "${packages[@]}"
}

install_missing

echo "=== aarch64 cross build, tests under qemu-user"
# Configure, build and test as the preset "arm" in CMakePresets.json says (build-arm/).
cmake --workflow --preset arm
echo "=== aarch64: ${SECONDS}s"
