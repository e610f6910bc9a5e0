#!/usr/bin/env bash
# The software 64-bit-significand arithmetic, the one machines without the 80-bit extended
# format use, selected on this machine with FORCE_SOFT_EXTENDED: builds everything and runs the
# whole test suite with it. Installs the build tools only when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/install.sh

install_missing() {
    local packages=()
    mapfile -t packages < <(missing_build_tools)
    install_packages "${packages[@]}"
}

install_missing

echo "=== software extended arithmetic"
# Configure, build and test as the preset "soft" in CMakePresets.json says (build-soft/).
cmake --workflow --preset soft
echo "=== software extended arithmetic: ${SECONDS}s"
