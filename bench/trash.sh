#!/usr/bin/env bash
# The trash against one `gio trash` call and one `trash-put` call with all the
# files, and files of one name against files of distinct names (see
# bench_trash.cpp). Every trash of the run, the references' too, lies in a
# temporary folder (XDG_DATA_HOME and HOME point there), never the user's.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TANDEMO_BUILD_DIR:-$root/build}
work=$(mktemp -d "${TMPDIR:-/tmp}/tandemo-bench-trash.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$build/bench/bench_trash" "$work"
