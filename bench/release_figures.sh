#!/usr/bin/env bash
# Start-up cost, output speed and peak memory of the four programs, each against its floor:
#  - each small program's scripted run (answers from a file, output thrown away) side by side
#    with an empty C program compiled here, in one hyperfine run: at most 1.3 times its time;
#  - gaussinv's largest dialogue (35 x 35, about 33 MB of redrawn tables) side by side with cat
#    of the same output: at most 1.5 times;
#  - peak memory (maximum resident set) of every scripted run: below 4 MiB.
# Ratios are of hyperfine's medians of wall time, whose shell start-up it subtracts; the mean
# CPU time (user + system) of each command is shown beside them.
#
# usage: bench/release_figures.sh [directory of the programs] [runs]
#   e.g. bench/release_figures.sh build-release/bin     (default: build/bin)
# Exits non-zero when a figure misses its goal.
set -euo pipefail

programs_dir=$(realpath "${1:-build/bin}")
runs=${2:-300}
gaussinv_runs=20
small_goal=1.3
gaussinv_goal=1.5
memory_goal_kib=4096

# The programs end with a key wait on the controlling terminal; without one the wait ends at
# once, so the benchmark runs in a session of its own.
if [[ -z ${NUMLAB_BENCH_DETACHED:-} ]]; then
    NUMLAB_BENCH_DETACHED=1 exec setsid -w "$0" "$@"
fi

for tool in hyperfine cc /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

echo 'int main(void) { return 0; }' > empty.c
cc -O2 -o empty empty.c

printf '0 6\n' > peakseek.answers
printf '0.1234 1.2345 12.345 123.45\n' > sumorder.answers
: > unitround.answers
# A diagonally dominant 35 x 35 matrix with two-decimal values: an ordinary inversion.
awk -v n=35 'BEGIN {
    print n
    for (i = 0; i < n; i++)
        for (j = 0; j < n; j++)
            printf "%s\n", (i == j) ? 100 + i : ((i * 7 + j * 3) % 19 - 9) / 4
}' > gaussinv.answers
"$programs_dir/gaussinv" < gaussinv.answers > gaussinv.output || true

failed=0

# check LABEL VALUE GOAL: prints the figure and remembers a miss.
check() {
    local verdict=ok
    awk -v v="$2" -v g="$3" 'BEGIN { exit !(v <= g) }' || { verdict=MISSED; failed=1; }
    printf '%-44s %8s   goal <= %-6s %s\n' "$1" "$2" "$3" "$verdict"
}

# side_by_side CSV: runs hyperfine on the floor and the program; prints "floor program" medians.
# The CSV columns are command, mean, stddev, median, user, system, min, max (seconds).
report_pair() {
    awk -F, 'NR > 1 {
        printf "  %-40s median %8.3f ms   cpu %8.3f ms\n", $1, $4 * 1000, ($5 + $6) * 1000
    }' "$1"
}

median_ratio() {
    awk -F, 'NR == 2 { floor = $4 } NR == 3 { printf "%.2f", $4 / floor }' "$1"
}

cpu_ratio() {
    awk -F, 'NR == 2 { floor = $5 + $6 } NR == 3 { printf "%.2f", ($5 + $6) / floor }' "$1"
}

echo "programs: $programs_dir"
for program in peakseek sumorder unitround; do
    # -i: sumorder and unitround end with the key's code, 255 without a terminal.
    hyperfine --style none -i --warmup 20 --runs "$runs" --export-csv "$program.csv" \
        --command-name "empty C program" "./empty < $program.answers" \
        --command-name "$program" "$programs_dir/$program < $program.answers" >/dev/null 2>>hyperfine.log
    report_pair "$program.csv"
    check "$program / empty C program (median)" "$(median_ratio "$program.csv")" "$small_goal"
    echo "  cpu ratio $(cpu_ratio "$program.csv")"
done

bytes=$(stat -c %s gaussinv.output)
hyperfine --style none -i --warmup 2 --runs "$gaussinv_runs" --export-csv gaussinv.csv \
    --command-name "cat of the $bytes-byte output" "cat gaussinv.output" \
    --command-name "gaussinv 35 x 35" "$programs_dir/gaussinv < gaussinv.answers" >/dev/null 2>>hyperfine.log
report_pair gaussinv.csv
check "gaussinv 35 x 35 / cat of its output (median)" "$(median_ratio gaussinv.csv)" "$gaussinv_goal"
echo "  cpu ratio $(cpu_ratio gaussinv.csv)"

for program in peakseek sumorder gaussinv unitround; do
    /usr/bin/time -f %M -o "$program.rss" "$programs_dir/$program" \
        < "$program.answers" > /dev/null || true
    check "$program peak memory (KiB)" "$(tail -n 1 "$program.rss")" "$memory_goal_kib"
done

exit "$failed"
