#!/usr/bin/env bash
# The correctly rounded functions' speed in WebAssembly: compiles extended/ and
# tools/web_elementary_bench.cpp with em++ as the web build does (Release: -O3, no assertions), then runs
# tools/web_elementary_figures.js under Node.js. Needs Debian's emscripten and nodejs.
# Usage: tools/web_elementary_figures.sh [rounds]
set -euo pipefail
cd "$(dirname "$0")/.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
NODE_PATH=/usr/share/nodejs em++ -O3 -DNDEBUG -std=c++20 -Iextended \
    extended/soft_extended.cpp extended/elementary_rounding.cpp extended/elementary_tables.cpp \
    extended/sine_cosine.cpp extended/exponential.cpp tools/web_elementary_bench.cpp \
    -sMODULARIZE=1 -sSINGLE_FILE=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 \
    -sEXPORTED_FUNCTIONS=_numlab_arguments,_numlab_sin,_numlab_cos,_numlab_exp \
    -sEXPORTED_RUNTIME_METHODS=HEAPF64 -o "$work/web_elementary_bench.js"
node tools/web_elementary_figures.js "$work/web_elementary_bench.js" "${1:-11}"
