# Sourced by the CI scripts: installs the Debian packages named, if any. Each script lists only
# what it finds missing, so a machine that has everything installs nothing.
install_packages() {
    if [ $# -gt 0 ]; then
        echo "installing: $*"
        apt-get update -q
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$@"
    fi
}

# The tools of the normal build and its tests.
missing_build_tools() {
    command -v cmake >/dev/null || echo cmake
    command -v g++ >/dev/null || echo g++
    command -v make >/dev/null || echo make
    [ -f /usr/include/gtest/gtest.h ] || echo libgtest-dev
    # GNU MPFR, the reference the correctly rounded functions are checked against.
    [ -f /usr/include/mpfr.h ] || echo libmpfr-dev
}
