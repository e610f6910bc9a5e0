#!/usr/bin/env bash
# Stress test of the key wait's terminal handling: many runs of a key wait under a flood of
# SIGCONT, each checked for a terminal put back in its own mode. Too slow for the suite, which
# makes a few runs of the same test.
#
# usage: tools/sigcont_flood.sh [build directory] [runs]
set -euo pipefail

build=${1:-build}
runs=${2:-3000}
time NUMLAB_FLOOD_RUNS=$runs "$build/bin/sigcont_flood_test"
