#!/usr/bin/env bash
# The release build and the Debian package: builds the preset "release" (build-release/),
# checks the install rules, the links of the installed documents, the manual pages and that the
# programs need only the C library, makes the .deb with CPack, checks its contents, runs lintian
# on it, installs and removes it, and prints the benchmark figures of the release build.
# Installs dpkg-dev (dpkg-shlibdeps), lintian (which brings man-db and groff) and hyperfine only
# when they are missing.
# The zip of a Windows build is checked where that build is made.
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/install.sh

install_missing() {
    local packages=()
    mapfile -t packages < <(missing_build_tools)
    command -v dpkg-shlibdeps >/dev/null || packages+=(dpkg-dev)
    command -v lintian >/dev/null || packages+=(lintian)
    command -v hyperfine >/dev/null || packages+=(hyperfine)
    command -v objdump >/dev/null || packages+=(binutils)
    install_packages "${packages[@]}"
}

programs=(peakseek sumorder gaussinv unitround)
build=build-release

# The files a package or an installation holds, relative to its prefix, sorted: of web/ only
# the pictures the README shows.
expected_files() {
    {
        printf 'bin/%s\n' "${programs[@]}"
        printf 'share/man/man1/%s.1.gz\n' "${programs[@]}"
        printf 'share/doc/numlab/%s\n' README.md changelog.gz copyright
        (cd docs && printf 'share/doc/numlab/docs/%s\n' *.md *.png)
        grep -oE '\]\(web/[^)/]+\.png\)' README.md | sed 's|^](|share/doc/numlab/|; s|)$||'
    } | LC_ALL=C sort -u
}

# The files and every folder above them, each folder with a trailing slash: a folder that holds
# none of our files (an empty one, or one of web/node_modules) is then a difference too.
expected_entries() {
    expected_files | awk -F/ '{
        folder = ""
        for (i = 1; i < NF; i++) { folder = folder $i "/"; print folder }
        print
    }' | LC_ALL=C sort -u
}

# Every entry below a folder, relative to it, folders with a trailing slash, sorted.
entries_below() {
    (cd "$1" && find . -mindepth 1 \( -type d -printf '%P/\n' \) -o -printf '%P\n') | LC_ALL=C sort
}

# Nothing but the C library (libc, libm and the dynamic loader) may be needed at run time.
check_only_c_library() {
    local program needed
    for program in "${programs[@]}"; do
        needed=$(objdump -p "$1/$program" | awk '$1 == "NEEDED" { print $2 }' |
            grep -vE '^(libc|libm)\.so\.6$|^ld-linux-x86-64\.so\.2$' || true)
        [ -z "$needed" ] || { echo "$program needs $needed" >&2; return 1; }
    done
}

# groff's warnings, all of them, and man's own: each page must give none.
check_manual_pages() {
    local page warnings
    for page in "$1"/share/man/man1/*.1.gz; do
        warnings=$(zcat "$page" | groff -ww -z -man -Tutf8 2>&1)
        warnings+=$(man --warnings -l "$page" 2>&1 >/dev/null)
        [ -z "$warnings" ] || { echo "$page: $warnings" >&2; return 1; }
    done
}

# Texts each rendered page must show as the reader sees them, in the ASCII of LANG=C and in
# UTF-8: the words of a quoted program text must stay apart (.BR joins its arguments), and
# every glyph must have an ASCII form (groff shows "<pi>" for one without).
required_texts() {
    local program=$1
    echo 'Nacisnij dowolny klawisz aby zakonczyc program'
    case $program in
        # peakseek's own options take a value and may come in any order.
        peakseek)
            echo 'f(x) = sin(6*PI*x) - cos(2*PI*x) + e^(-x)'
            echo 'Any other argument, an option given twice, and any argument after --help or'
            ;;&
        sumorder | gaussinv | unitround)
            echo 'Any other argument, and any argument after an option, is refused'
            ;;&
        peakseek | sumorder | gaussinv)
            echo '"Uzyj kropki dziesietnej zamiast przecinka, np. 0.5"'
            echo 'a key typed ahead at the terminal does (an Enter typed ahead gives 13)'
            ;;&
        gaussinv) echo '"Wpisz liczbe bez wykladnika, np. 100000 zamiast 1e5"' ;;
    esac
}

# One line of the rendered page, blanks and line ends squeezed, as the texts are searched in it.
rendered_page() {
    LANG=$2 MANWIDTH=80 man -l "$1" 2>/dev/null | tr -s ' \n' '  '
}

check_rendered_pages() {
    local program page locale text rendered
    for program in "${programs[@]}"; do
        page="$1/share/man/man1/$program.1.gz"
        for locale in C C.UTF-8; do
            rendered=$(rendered_page "$page" "$locale")
            while IFS= read -r text; do
                [[ $rendered == *"$text"* ]] ||
                    { echo "$program.1 under LANG=$locale lacks: $text" >&2; return 1; }
            done < <(required_texts "$program")
            if [ "$locale" = C ] && grep -Eo '<[a-z]{1,4}>' <<<"$rendered"; then
                echo "$program.1 under LANG=C has glyphs without an ASCII form" >&2
                return 1
            fi
        done
    done
}

# Every relative link of the installed documents, pictures included, names an installed file:
# the README points into docs/ and web/ as in the source tree.
check_document_links() {
    local document target missing=0
    while IFS= read -r document; do
        while IFS= read -r target; do
            target=${target%%#*}
            [ -e "$(dirname "$document")/$target" ] && continue
            echo "${document#"$1"/} links $target, which is not installed" >&2
            missing=1
        done < <(grep -oE '\]\([^)]+\)' "$document" | sed 's/^](//; s/)$//' | grep -vE '^([a-z]+:|#)')
    done < <(find "$1/share/doc/numlab" -name '*.md')
    return "$missing"
}

check_installation() {
    local prefix
    prefix=$(mktemp -d)
    cmake --install "$build" --prefix "$prefix" >/dev/null
    diff <(expected_entries) <(entries_below "$prefix")
    check_document_links "$prefix"
    check_only_c_library "$prefix/bin"
    check_manual_pages "$prefix"
    check_rendered_pages "$prefix"
    "$prefix/bin/peakseek" --version
    rm -rf "$prefix"
}

check_package() {
    local deb=$1
    dpkg-deb --field "$deb" Package Version Section Depends
    [ "$(dpkg-deb --field "$deb" Section)" = math ]
    diff <({ echo usr/; expected_entries | sed 's|^|usr/|'; } | LC_ALL=C sort) \
        <(dpkg-deb --contents "$deb" | awk '{ sub(/^\.\//, "", $6) } $6 != "" { print $6 }' | LC_ALL=C sort)
    lintian --fail-on error --display-info "$deb"
}

# Installed and removed for real: the pages reach man, and removal leaves nothing behind.
check_install_and_remove() {
    local deb=$1
    dpkg -i "$deb" >/dev/null
    trap 'dpkg -r numlab >/dev/null 2>&1 || true' EXIT
    peakseek --version
    man -w peakseek
    dpkg -r numlab >/dev/null
    trap - EXIT
    ! ls /usr/bin/peakseek /usr/share/man/man1/peakseek.1.gz /usr/share/doc/numlab 2>/dev/null
}

install_missing

echo "=== release build"
(cmake --preset release >/dev/null && cmake --build --preset release)
check_installation

echo "=== Debian package"
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/*.deb)
ls -l "$deb"
check_package "$deb"
check_install_and_remove "$deb"

echo "=== benchmark figures of the release build (a report: load can move them)"
tools/release_figures.sh "$build/bin" || echo "a figure missed its goal on this run"
echo "=== release build and package: ${SECONDS}s"
