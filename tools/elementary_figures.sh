#!/usr/bin/env bash
# The correctly rounded sine, cosine and exponential beside the C library's sinl, cosl and expl:
# collects the arguments peakseek passes over the differential dialogues (through
# peakseek_traced, which records them), then runs elementary_bench with them and the hard cases.
# The figures are medians of several rounds run in turns; on a shared machine compare the ratios
# more than the nanoseconds. Build first:
#   cmake --preset default && cmake --build build --target elementary_bench peakseek_traced
# Usage: tools/elementary_figures.sh [random-starts]   (default 6000, as the differential run)
set -euo pipefail
cd "$(dirname "$0")/.."

random_starts=${1:-6000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for program in build/bin/elementary_bench build/bin/peakseek_traced; do
    [ -x "$program" ] || { echo "missing $program: build it first" >&2; exit 2; }
done

tools/peakseek_dialogue_inputs.sh "$random_starts" >"$work/inputs"
while read -r start accuracy; do
    NUMLAB_ARGUMENT_TRACE=$work/arguments build/bin/peakseek_traced \
        <<<"$start"$'\n'"$accuracy"$'\n' >/dev/null || true
done <"$work/inputs"
echo "$(wc -l <"$work/inputs") dialogues, $(wc -l <"$work/arguments") calls:" \
    "$(cut -d' ' -f1 "$work/arguments" | sort | uniq -c | tr -s ' ' | paste -sd,)"
build/bin/elementary_bench tests/extended/hard_cases.txt "$work/arguments"
