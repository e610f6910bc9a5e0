#!/usr/bin/env bash
# Start-up cost, output speed and peak memory of the four programs, each against its floor:
#  - each small program's scripted run (answers from a file, output thrown away) side by side
#    with an empty C program compiled here, in one hyperfine run: at most 1.3 times its time;
#  - gaussinv's largest matrix (35 x 35, read from a file; the output, not a terminal, holds the
#    input table and the inverse, 55 KB) side by side with cat of the same output: at most 1.5
#    times;
#  - peak memory (maximum resident set) of every scripted run: below 4 MiB.
# hyperfine runs without a shell (-N): a shell's start-up, which it would have to estimate and
# subtract, is noisier than the small programs themselves. Each command is therefore started by
# the same tiny launcher compiled here, which opens the answers as standard input and execs the
# command, floor and program alike. Ratios are of medians of wall time; the ratio of mean CPU
# time (user + system) is shown beside them. Where valgrind is installed, the instructions each
# run executes in user space are counted too: a figure that does not depend on the machine's
# load.
#
# usage: tools/release_figures.sh [directory of the programs] [runs per round]
#   e.g. tools/release_figures.sh build-release/bin     (default: build/bin)
# Exits non-zero when a figure misses its goal.
set -euo pipefail

programs_dir=$(realpath "${1:-build/bin}")
runs=${2:-100}
rounds=5
gaussinv_runs=10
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
cat > with_input.c <<'LAUNCHER'
#include <fcntl.h>
#include <unistd.h>
int main(int argc, char **argv) {
    int fd = argc > 2 ? open(argv[1], O_RDONLY) : -1;
    if (fd < 0 || dup2(fd, 0) < 0) return 126;
    close(fd);
    execv(argv[2], argv + 2);
    return 127;
}
LAUNCHER
cc -O2 -o with_input with_input.c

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

# side_by_side NAME RUNS FLOOR_LABEL FLOOR PROGRAM_LABEL PROGRAM: runs the floor and the program
# in one hyperfine run, `rounds` times, and prints the median over the rounds of each one's
# median; the ratios below are medians of the rounds' ratios, so that a change of the machine's load during one round does not decide the figure.
# hyperfine's CSV columns: command, mean, stddev, median, user, system, min, max (seconds).
side_by_side() {
    local name=$1 round_runs=$2
    : > "$name.rounds"
    for ((round = 0; round < rounds; round++)); do
        # -i: sumorder and unitround end with the key's code, 255 without a terminal.
        hyperfine -N --style none -i --warmup 3 --runs "$round_runs" --export-csv "$name.csv" \
            --command-name "$3" "$4" --command-name "$5" "$6" >/dev/null 2>>hyperfine.log
        awk -F, 'NR == 2 { f = $4; fc = $5 + $6 } NR == 3 {
            print f * 1000, $4 * 1000, fc * 1000, ($5 + $6) * 1000 }' "$name.csv" >> "$name.rounds"
    done
    printf '  %-40s median %8.3f ms\n' "$3" "$(column_median "$name" 1)" \
        "$5" "$(column_median "$name" 2)"
}

column_median() {
    awk -v c="$2" '{ print $c }' "$1.rounds" | sort -g |
        awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

# ratio NAME COLUMN COLUMN: the median over the rounds of one column's value over another's.
ratio() {
    awk -v n="$2" -v d="$3" '{ print $n / $d }' "$1.rounds" | sort -g |
        awk '{ r[NR] = $1 } END { printf "%.2f", r[int((NR + 1) / 2)] }'
}

echo "programs: $programs_dir ($rounds rounds)"
for program in peakseek sumorder unitround; do
    side_by_side "$program" "$runs" "empty C program" "./with_input $program.answers ./empty" \
        "$program" "./with_input $program.answers $programs_dir/$program"
    check "$program / empty C program (median)" "$(ratio "$program" 2 1)" "$small_goal"
    echo "  cpu (user + system) ratio $(ratio "$program" 4 3)"
done

bytes=$(stat -c %s gaussinv.output)
side_by_side gaussinv "$gaussinv_runs" \
    "cat of the $bytes-byte output" "./with_input gaussinv.output $(command -v cat)" \
    "gaussinv 35 x 35" "./with_input gaussinv.answers $programs_dir/gaussinv"
check "gaussinv 35 x 35 / cat of its output (median)" "$(ratio gaussinv 2 1)" "$gaussinv_goal"
echo "  cpu (user + system) ratio $(ratio gaussinv 4 3)"

for program in peakseek sumorder gaussinv unitround; do
    /usr/bin/time -f %M -o "$program.rss" "$programs_dir/$program" \
        < "$program.answers" > /dev/null || true
    check "$program peak memory (KiB)" "$(tail -n 1 "$program.rss")" "$memory_goal_kib"
done

# instructions COMMAND INPUT: user-space instructions of one run, counted by callgrind.
instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" < "$2" 2>&1 >/dev/null |
        awk '/Collected :/ { print $NF }'
}

if command -v valgrind >/dev/null; then
    echo "instructions per run (callgrind):"
    printf '  %-40s %12s\n' "empty C program" "$(instructions ./empty peakseek.answers)"
    for program in peakseek sumorder unitround gaussinv; do
        printf '  %-40s %12s\n' "$program" \
            "$(instructions "$programs_dir/$program" "$program.answers")"
    done
fi

exit "$failed"
