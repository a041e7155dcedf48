#!/usr/bin/env bash
# The tools of the top pane: "Comparer" of two grids of 50,000 and 200,000
# rows against `sort -f` of both lists and `uniq -di` (every marked row
# checked against the names it lists, the two taking turns going first),
# and "Enregistrer la liste" of 50,000 and 200,000 rows with every
# conversion against `sed` (the same bytes); see bench_compare.cpp,
# bench_savelist.cpp.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TANDEMO_BUILD_DIR:-$root/build}
"$build/bench/bench_compare"
"$build/bench/bench_savelist" 50000
"$build/bench/bench_savelist" 200000
