#!/usr/bin/env bash
# The cost of gaussinv's step records for a 35 x 35 matrix, natively (g++ -O2, as the
# RelWithDebInfo build) and in WebAssembly under Node.js (em++ -O3, V8 as in Chromium): the
# inversion alone and with the records and the doubles the page is handed.
# The viewer's own cost in the page is measured by tools/gaussinv_steps_view.js.
# Usage: tools/gaussinv_steps_figures.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sources=(gaussinv/inversion.cpp gaussinv/elimination_steps.cpp gaussinv/matrix_store.cpp
    console/page_data.cpp extended/*.cpp tools/gaussinv_steps_bench.cpp)
includes=(-Igaussinv -Iconsole -Iextended)

g++ -O2 -DNDEBUG -std=c++20 "${includes[@]}" "${sources[@]}" \
    -Wl,--undefined=numlab_x87_precision_set -o "$work/native"
echo "native:"
"$work/native" "${1:-200}"

NODE_PATH=/usr/share/nodejs em++ -O3 -DNDEBUG -std=c++20 "${includes[@]}" "${sources[@]}" \
    -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sSINGLE_FILE=1 -o "$work/wasm.js"
echo "WebAssembly (Node.js):"
node "$work/wasm.js" "${1:-200}"
