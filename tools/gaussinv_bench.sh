#!/usr/bin/env bash
# Cost of gaussinv's largest matrix: a 35 x 35 matrix typed ahead from a file, output thrown
# away. Not a terminal, the output holds only the input table and the inverse (55 KB); the table
# redrawn before each element goes to a terminal alone. The cost of the whole process is
# compared with cat writing the same bytes, side by side in one run; the target is a ratio of
# at most 3.
#
# usage: tools/gaussinv_bench.sh [path/to/gaussinv] [repetitions]
set -euo pipefail

program=${1:-build/bin/gaussinv}
repetitions=${2:-20}
dimension=35

# The program ends with a key wait on the controlling terminal; without one the wait returns
# at once, so the benchmark runs in a session of its own.
if [[ -z ${GAUSSINV_BENCH_DETACHED:-} ]]; then
    GAUSSINV_BENCH_DETACHED=1 exec setsid -w "$0" "$program" "$repetitions"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A diagonally dominant matrix with two-decimal values, so that the inversion is ordinary.
awk -v n="$dimension" 'BEGIN {
    print n
    for (i = 0; i < n; i++)
        for (j = 0; j < n; j++)
            printf "%s\n", (i == j) ? 100 + i : ((i * 7 + j * 3) % 19 - 9) / 4
}' > "$work/answers"

"$program" < "$work/answers" > "$work/output" || true
bytes=$(stat -c %s "$work/output")

now_ns() { date +%s%N; }

cat_ns=0
program_ns=0
for ((run = 0; run < repetitions; run++)); do
    start=$(now_ns)
    cat "$work/output" > /dev/null
    middle=$(now_ns)
    "$program" < "$work/answers" > /dev/null || true
    end=$(now_ns)
    cat_ns=$((cat_ns + middle - start))
    program_ns=$((program_ns + end - middle))
done

awk -v bytes="$bytes" -v runs="$repetitions" -v c="$cat_ns" -v p="$program_ns" 'BEGIN {
    printf "output: %d bytes per run, %d runs\n", bytes, runs
    printf "cat:      %.2f ms per run\n", c / runs / 1e6
    printf "gaussinv: %.2f ms per run\n", p / runs / 1e6
    printf "ratio gaussinv / cat: %.2f (target: at most 3)\n", p / c
}'
