#!/usr/bin/env bash
# Copy and move against reference commands on generated trees (see
# bench_fileops.cpp): the copy primitive and the transfer engine against
# `cp -a` (also on folders of mixed-script names, in interleaved pairs), a
# move within one file system against python3 renaming the files one by one
# and against `mv` of the whole folder; each result checked.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TANDEMO_BUILD_DIR:-$root/build}
bench="$build/bench/bench_fileops"
work=$(mktemp -d "${TMPDIR:-/tmp}/tandemo-bench-fileops.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$bench" generate "$work/trees"
"$bench" time "$work/trees"
