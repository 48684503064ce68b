#!/usr/bin/env bash
# The runner's start: runs `hlxrun WORKSTREAM` (create the type, print it)
# on a build 10 times and prints the median wall time and the median peak
# memory (resident set), and beside them the same wall time of /bin/true,
# the cost of starting any program here. Then the same with the library
# file padded with zeros to ten times its size (as bench/library_load_bench
# pads it), which the runner checks before it loads: the check reads only
# what it checks, so the start stays as fast. Goal on the Release build: at
# most 20 ms and 30 MB, both. The benchmark target startup_timer starts each
# run and times it from its start to its end, counting no other program.
# On a machine shared with other work, run it on one core
# (`taskset -c 0 bench/startup.sh`) and read the runner's figure against
# /bin/true's.
#   bench/startup.sh [BUILD_FOLDER]   (default: build)
set -euo pipefail
build=${1:-build}
runner=$build/platform/hlxrun
[ -x "$runner" ] || { echo "startup.sh: no runner at $runner (build the target hlxrun)" >&2; exit 2; }
timer=$build/bench/startup_timer
[ -x "$timer" ] || { echo "startup.sh: no timer at $timer (build the target startup_timer)" >&2; exit 2; }
library=$build/library/libBrindle220_1.so
[ -f "$library" ] || { echo "startup.sh: no library at $library (build the target Brindle220_1)" >&2; exit 2; }
padded=$(mktemp -d "$build/bench/startup.XXXXXX")
trap 'rm -rf "$padded"' EXIT
cp "$library" "$padded/libBrindle220_1.so"
size=$(stat -c %s "$library")
head -c $((9 * size)) /dev/zero >>"$padded/libBrindle220_1.so"
runs=10
# Median wall time (us) and peak memory (KB) of the runs of PROGRAM ARGUMENT...
measure() {
  "$@" >/dev/null  # once, so that the files are in the page cache
  "$timer" "$runs" "$@"
}
read -r wall peak <<<"$(measure "$runner" WORKSTREAM)"
read -r paddedWall paddedPeak <<<"$(measure "$runner" --library "$padded/libBrindle220_1.so" WORKSTREAM)"
# The same measure of a program that does nothing: what starting any
# program costs on this machine (a millisecond or two on an idle one; more
# on a busy or virtual one), for reading the runner's figure.
read -r base _ <<<"$(measure /bin/true)"
awk -v w="$wall" -v p="$peak" -v pw="$paddedWall" -v pp="$paddedPeak" -v n="$runs" -v b="$base" 'BEGIN {
  printf "hlxrun WORKSTREAM, median of %d runs: %.1f ms wall, %.1f MB peak memory (/bin/true measured alike: %.1f ms)\n", n, w / 1000, p / 1024, b / 1000
  printf "the same, library padded tenfold: %.1f ms wall, %.1f MB peak memory\n", pw / 1000, pp / 1024 }'
