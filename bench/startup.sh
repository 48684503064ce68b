#!/usr/bin/env bash
# The runner's start: runs `hlxrun WORKSTREAM` (create the type, print it)
# on a build 10 times and prints the median wall time and the median peak
# memory (resident set, from GNU time, package `time`). Goal on the Release
# build: at most 20 ms and 30 MB.
#   bench/startup.sh [BUILD_FOLDER]   (default: build)
set -euo pipefail
build=${1:-build}
runner=$build/platform/hlxrun
[ -x "$runner" ] || { echo "startup.sh: no runner at $runner (build the target hlxrun)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "startup.sh: needs GNU time (/usr/bin/time, package time)" >&2; exit 2; }
runs=10
scratch=$(mktemp)
trap 'rm -f "$scratch"' EXIT
"$runner" WORKSTREAM >/dev/null  # once, so that the files are in the page cache
walls=() peaks=()
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  /usr/bin/time -o "$scratch" -f %M "$runner" WORKSTREAM >/dev/null
  end=$(date +%s%N)
  walls+=("$(((end - start) / 1000))")
  peaks+=("$(tail -n 1 "$scratch")")
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
wall=$(median "${walls[@]}")
peak=$(median "${peaks[@]}")
awk -v w="$wall" -v p="$peak" -v n="$runs" \
  'BEGIN { printf "hlxrun WORKSTREAM, median of %d runs: %.1f ms wall, %.1f MB peak memory\n", n, w / 1000, p / 1024 }'
