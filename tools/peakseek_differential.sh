#!/usr/bin/env bash
# peakseek on every build prints the same bytes: runs the same dialogues through the native
# x86-64 build (build/), the forced software arithmetic (build-soft/), long double as double
# (build-narrow/) and the aarch64 build under qemu-user (build-arm/), and compares the output
# of each run byte for byte. Build them first:
#   cmake --workflow --preset default   (and soft, narrow, arm)
# Usage: tools/peakseek_differential.sh [random-starts]   (default 6000; documented and huge
# starts are always added). Exits 1 if any output differs. With PEAKSEEK_BEFORE=path the
# peakseek at that path (an older build, say) is run too and counted against the native one,
# without affecting the exit status.
set -euo pipefail
cd "$(dirname "$0")/.."

random_starts=${1:-6000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

declare -A runner=(
    [native]="build/bin/peakseek"
    [soft]="build-soft/bin/peakseek"
    [narrow]="build-narrow/bin/peakseek"
    [arm]="qemu-aarch64 -L /usr/aarch64-linux-gnu build-arm/bin/peakseek"
)
builds=(native soft narrow arm)
if [ -n "${PEAKSEEK_BEFORE:-}" ]; then
    runner[before]=$PEAKSEEK_BEFORE
    builds+=(before)
fi
for build in "${builds[@]}"; do
    program=${runner[$build]##* }
    [ -x "$program" ] || { echo "missing $program: build the $build preset first" >&2; exit 2; }
done

# One "start accuracy" pair per line: the documented examples, huge and extreme starts, then
# random starts in [-4, 4] with accuracies 3 to 15, and starts of every magnitude.
{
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
} >"$work/inputs"

for build in "${builds[@]}"; do
    read -r -a command <<<"${runner[$build]}"
    while read -r start accuracy; do
        printf '=== %s %s\n' "$start" "$accuracy"
        # A here-string, not a pipe: a program that ends before reading everything must not
        # turn into a writer's SIGPIPE.
        "${command[@]}" <<<"$start"$'\n'"$accuracy"$'\n' || echo "status $?"
    done <"$work/inputs" >"$work/$build.out"
done

total=$(wc -l <"$work/inputs")
status=0
for build in "${builds[@]:1}"; do
    # Each output line numbered by its dialogue; a dialogue differs if any of its lines does.
    differing=$(diff <(awk '/^=== /{n++} {print n "\t" $0}' "$work/native.out") \
        <(awk '/^=== /{n++} {print n "\t" $0}' "$work/$build.out") |
        grep -E '^[<>]' | cut -f1 | tr -d '<> ' | sort -un | wc -l || true)
    echo "$build vs native: $differing of $total dialogues differ"
    if [ "$build" != before ] && [ "$differing" -ne 0 ]; then
        status=1
    fi
done
rows=$(grep -c '^ *[0-9]*\. ' "$work/native.out" || true)
echo "$total dialogues, $rows table rows on each build"
exit $status
