#!/usr/bin/env bash
# Prints the differential dialogues' inputs, one "start accuracy" pair per line: the documented
# examples, huge and extreme starts, then random starts in [-4, 4] with accuracies 3 to 15, and
# starts of every magnitude (a fixed seed, so every run gets the same lines).
# Usage: tools/peakseek_dialogue_inputs.sh [random-starts]   (default 6000)
set -euo pipefail

random_starts=${1:-6000}
printf '%s\n' "0 6" "0.1 6" "-2 8" "0 -2" "0.5 0" "0 324" "0 400" "0 -400" "0 27" "0 28" \
    "-2.99164 0"
for start in 1e300 -1e300 -800 800 1e16 -1e16 9007199254740993 1e10 -1e10 709.78 -709.78 \
    745 -745 11356 -11400 1e-300 -1e-320 4.9e-324 1.7976931348623157e308; do
    for accuracy in 0 6 15 400; do
        echo "$start $accuracy"
    done
done
awk -v count="$random_starts" 'BEGIN {
    srand(20261216)
    for (i = 0; i < count; i++) {
        if (i % 3 == 2) {
            start = (rand() < 0.5 ? -1 : 1) * 10 ^ (rand() * 12 - 6)
        } else {
            start = rand() * 8 - 4
        }
        printf "%.17g %d\n", start, 3 + int(rand() * 13)
    }
}'
