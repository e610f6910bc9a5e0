#!/usr/bin/env bash
# The 64-bit Windows cross build: compiles everything with Debian's mingw-w64, runs the unit
# tests under wine and drives the Windows programs through a pseudo-terminal under wine,
# comparing their screens with the Linux programs'. Installs the cross compiler, wine, libvterm
# GoogleTest's sources and groff (which renders the manual pages for the zip) only when they are
# missing.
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
    command -v groff >/dev/null || packages+=(groff-base)
    install_packages "${packages[@]}"
}

install_missing

echo "=== Windows cross build, tests under wine"
# Configure, build and test as the preset "windows" in CMakePresets.json says (build-windows/,
# with wine's prefix in build-windows/wine-prefix).
cmake --workflow --preset windows

programs=(peakseek sumorder gaussinv unitround)
build=build-windows

# Windows' own libraries only: the C++ runtime is linked into each program.
check_system_libraries_only() {
    local exe=$1 imported
    imported=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\tDLL Name: //p')
    for dll in $imported; do
        case "${dll,,}" in
        kernel32.dll | msvcrt.dll | user32.dll | advapi32.dll | shell32.dll) ;;
        *)
            echo "$exe imports $dll, which a fresh Windows lacks"
            return 1
            ;;
        esac
    done
}

# README.txt is read in Notepad: Windows line ends on every line, the UTF-8 byte-order mark
# that makes every Notepad read it as UTF-8, and no Markdown link, since what the README links
# to (docs/, the pictures) is not in the zip.
check_readme_text() {
    local readme=$1
    if grep -qv $'\r$' "$readme"; then
        echo "README.txt in the zip has lines without Windows line ends"
        return 1
    fi
    if [ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" != efbbbf ]; then
        echo "README.txt in the zip does not start with a UTF-8 byte-order mark"
        return 1
    fi
    if grep -nE '\]\([^)]*\)' "$readme"; then
        echo "README.txt in the zip has Markdown links"
        return 1
    fi
}

# The zip holds exactly the four programs, the README and the manual pages as text (with
# Windows line ends), a program from it runs, and its --help names its page.
check_zip() {
    local zip listing unpacked
    (cd "$build" && rm -f ./*.zip && cpack -G ZIP >/dev/null)
    zip=$(ls "$build"/*.zip)
    ls -l "$zip"
    listing=$(cmake -E tar tf "$zip" | sed 's#^[^/]*/##' | grep -v '/$' | sort | tr '\n' ' ')
    local expected="README.txt gaussinv.exe gaussinv.txt peakseek.exe peakseek.txt sumorder.exe "
    expected+="sumorder.txt unitround.exe unitround.txt "
    if [ "$listing" != "$expected" ]; then
        echo "unexpected zip contents: $listing"
        return 1
    fi
    unpacked=$(mktemp -d)
    (cd "$unpacked" && cmake -E tar xf "$OLDPWD/$zip")
    for exe in "$unpacked"/*/*.exe; do
        check_system_libraries_only "$exe"
    done
    check_readme_text "$unpacked"/*/README.txt
    if ! grep -q $'^       peakseek - find a local extremum.*\r$' "$unpacked"/*/peakseek.txt; then
        echo "peakseek.txt in the zip is not the manual page as text with Windows line ends"
        return 1
    fi
    local help
    help=$(WINEPREFIX="$PWD/$build/wine-prefix" WINEDEBUG=-all wine "$unpacked"/*/gaussinv.exe \
        --help 2>/dev/null)
    if [[ "$help" != *"Exit statuses and examples: gaussinv.txt, beside the program"* ]]; then
        echo "gaussinv.exe --help does not name its page: $help"
        return 1
    fi
    # No console under CI: the closing wait gives -1, which the exit status shows as 255.
    local status=0 output
    output=$(printf '0.1234 1.2345 12.345 123.45\r\n' |
        WINEPREFIX="$PWD/$build/wine-prefix" WINEDEBUG=-all setsid wine "$unpacked"/*/sumorder.exe \
            2>/dev/null) || status=$?
    rm -rf "$unpacked"
    if [ "$status" -ne 255 ] || [[ "$output" != *"Blad w dodawaniu wynosi: "* ]]; then
        echo "sumorder.exe from the zip ended with $status, not 255, having written: $output"
        return 1
    fi
}

for program in "${programs[@]}"; do
    check_system_libraries_only "$build/bin/$program.exe"
done
check_zip
echo "=== Windows: ${SECONDS}s"
