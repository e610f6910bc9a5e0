#!/usr/bin/env bash
# The web build: the four programs compiled to WebAssembly with Debian's emscripten, the page
# assembled in build-web/site and tested against the Linux programs in three browser engines
# (Debian's headless Chromium and Firefox ESR, WebKitGTK under a virtual X server); then the
# site's zip. Installs emscripten, the browsers, node with npm, libvterm, GoogleTest,
# rsvg-convert (librsvg2-bin, which draws the app's icons and the cards' QR codes), zbarimg
# (zbar-tools), xmllint (libxml2-utils) and, for the LaTeX exports, pdflatex
# with booktabs only when they are missing; the configure step installs the page's npm packages
# from the committed package-lock.json (cmake/web_packages.cmake).
set -euo pipefail
cd "$(dirname "$0")/.."
source .ci/install.sh

install_missing() {
    local packages=()
    mapfile -t packages < <(missing_build_tools)
    command -v emcc >/dev/null || packages+=(emscripten)
    command -v chromium >/dev/null || packages+=(chromium)
    command -v firefox-esr >/dev/null || packages+=(firefox-esr)
    command -v WebKitWebDriver >/dev/null || packages+=(webkit2gtk-driver)
    command -v xvfb-run >/dev/null || packages+=(xvfb)
    command -v xauth >/dev/null || packages+=(xauth)
    command -v pdftotext >/dev/null || packages+=(poppler-utils)
    # pdflatex and booktabs (with the T1 encoding's fonts): the LaTeX exports compiled.
    command -v pdflatex >/dev/null || packages+=(texlive-latex-base)
    kpsewhich booktabs.sty >/dev/null 2>&1 || packages+=(texlive-latex-recommended)
    command -v node >/dev/null || packages+=(nodejs)
    command -v npm >/dev/null || packages+=(npm)
    [ -f /usr/include/vterm.h ] || packages+=(libvterm-dev)
    command -v rsvg-convert >/dev/null || packages+=(librsvg2-bin)
    # The students' cards' QR codes read back (zbarimg), the Moodle question bank checked (xmllint).
    command -v zbarimg >/dev/null || packages+=(zbar-tools)
    command -v xmllint >/dev/null || packages+=(libxml2-utils)
    install_packages "${packages[@]}"
}

install_missing

echo "=== web build, the page tested in Chromium, Firefox ESR and WebKit"
# The README's command as written: configure (the npm packages too), build and test as the
# preset "web" in CMakePresets.json says (build-web/, the site in build-web/site, the Linux
# programs the tests compare with in build-web/host).
cmake --workflow --preset web

# The zip holds the page's folder: index.html, its two scripts (main.js, views.js) and style,
# xterm.js, the four programs (single scripts for a folder, and script and WebAssembly apart
# for a server), the app's manifest, icons and service worker, and the Polish
# note on opening it (CZYTAJ.txt), and nothing else.
check_zip() {
    local zip listing
    (cd build-web && rm -f ./*.zip && cpack >/dev/null)
    zip=build-web/numlab-$(sed -n 's/^project(numlab VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)-web.zip
    ls -l "$zip"
    # C's order, whatever the machine's locale: capitals before small letters.
    listing=$(cmake -E tar tf "$zip" | sed 's#^[^/]*/##' | grep -v '/$' | LC_ALL=C sort | tr '\n' ' ')
    local expected="CZYTAJ.txt favicon.ico "
    expected+="icons/icon-192.png icons/icon-512.png icons/maskable-512.png "
    expected+="index.html main.js manifest.webmanifest page.css "
    expected+="programs/gaussinv.js programs/http/gaussinv.js programs/http/gaussinv.wasm "
    expected+="programs/http/peakseek.js programs/http/peakseek.wasm "
    expected+="programs/http/sumorder.js programs/http/sumorder.wasm "
    expected+="programs/http/unitround.js programs/http/unitround.wasm "
    expected+="programs/peakseek.js programs/sumorder.js programs/unitround.js "
    expected+="sw.js views.js xterm/LICENSE xterm/xterm.css xterm/xterm.js "
    if [ "$listing" != "$expected" ]; then
        echo "unexpected zip contents: $listing"
        return 1
    fi
}

check_zip
echo "=== web: ${SECONDS}s"
