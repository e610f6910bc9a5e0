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

tools/peakseek_dialogue_inputs.sh "$random_starts" >"$work/inputs"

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
