#!/usr/bin/env bash
# The runner's start: runs `hlxrun WORKSTREAM` (create the type, print it)
# on a build 10 times and prints the median wall time and the median peak
# memory (resident set), and beside them the same wall time of /bin/true,
# the cost of starting any program here. Goal on the Release build: at most
# 20 ms and 30 MB. The benchmark target startup_timer starts each run and
# times it from its start to its end, counting no other program.
#   bench/startup.sh [BUILD_FOLDER]   (default: build)
set -euo pipefail
build=${1:-build}
runner=$build/platform/hlxrun
[ -x "$runner" ] || { echo "startup.sh: no runner at $runner (build the target hlxrun)" >&2; exit 2; }
timer=$build/bench/startup_timer
[ -x "$timer" ] || { echo "startup.sh: no timer at $timer (build the target startup_timer)" >&2; exit 2; }
runs=10
"$runner" WORKSTREAM >/dev/null  # once, so that the files are in the page cache
# Median wall time (us) and peak memory (KB) of the runs.
figures=$("$timer" "$runs" "$runner" WORKSTREAM)
read -r wall peak <<<"$figures"
# The same measure of a program that does nothing: what starting any
# program costs on this machine (a millisecond or two on an idle one; more
# on a busy or virtual one), for reading the runner's figure.
figures=$("$timer" "$runs" /bin/true)
read -r base _ <<<"$figures"
awk -v w="$wall" -v p="$peak" -v n="$runs" -v b="$base" \
  'BEGIN { printf "hlxrun WORKSTREAM, median of %d runs: %.1f ms wall, %.1f MB peak memory (/bin/true measured alike: %.1f ms)\n", n, w / 1000, p / 1024, b / 1000 }'
