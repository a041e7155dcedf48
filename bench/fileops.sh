#!/usr/bin/env bash
# File operations against reference commands on generated trees (see
# bench_fileops.cpp): the copy primitive and the transfer engine against
# `cp -r`, a move within one file system against python3 renaming the files,
# the trash against `gio trash` (or `trash-put`) one file per call.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TANDEMO_BUILD_DIR:-$root/build}
bench="$build/bench/bench_fileops"
work=$(mktemp -d "${TMPDIR:-/tmp}/tandemo-bench-fileops.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$bench" generate "$work/trees"
"$bench" time "$work/trees"
