#!/usr/bin/env bash
# The 64-bit Windows cross build: compiles everything with Debian's mingw-w64, runs the unit
# tests under wine and drives the Windows programs through a pseudo-terminal under wine,
# comparing their screens with the Linux programs'. Installs the cross compiler, wine, libvterm
# and GoogleTest's sources only when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/install.sh

install_missing() {
    local packages=()
    mapfile -t packages < <(missing_build_tools)
    command -v x86_64-w64-mingw32-g++-posix >/dev/null || packages+=(g++-mingw-w64-x86-64)
    [ -x /usr/lib/wine/wine64 ] || packages+=(wine64)
    command -v wine >/dev/null || packages+=(wine)
    [ -f /usr/include/vterm.h ] || packages+=(libvterm-dev)
    [ -f /usr/src/googletest/CMakeLists.txt ] || packages+=(googletest)
    install_packages "${packages[@]}"
}

install_missing

echo "=== Windows cross build, tests under wine"
# Configure, build and test as the preset "windows" in CMakePresets.json says (build-windows/,
# with wine's prefix in build-windows/wine-prefix).
cmake --workflow --preset windows
echo "=== Windows: ${SECONDS}s"
