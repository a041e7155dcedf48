#!/usr/bin/env bash
# Column sort of 200,000 and 1,000,000 grid rows in the shown window, by name
# (mixed scripts and letter case) and by date, against `sort -f` of the same
# names, timed in the same run (see bench_sort.cpp).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TANDEMO_BUILD_DIR:-$root/build}
"$build/bench/bench_sort" 200000
"$build/bench/bench_sort" 1000000
