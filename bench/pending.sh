#!/usr/bin/env bash
# The trash and the replace while another program has 1 GiB of unsaved data
# on the same file system, against `gio trash` and `cp` + `sed -i` under the
# same load (see bench_pending.cpp). Every trash of the run lies in a
# temporary folder (XDG_DATA_HOME and HOME point there), never the user's.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TANDEMO_BUILD_DIR:-$root/build}
work=$(mktemp -d "${TMPDIR:-/tmp}/tandemo-bench-pending.XXXXXX")
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8
"$build/bench/bench_pending" "$work"
