#!/usr/bin/env bash
# The runner's start: runs `hlxrun WORKSTREAM` (create the type, print it)
# on a build 10 times and prints the median wall time and the median peak
# memory (resident set, from GNU time, package `time`), and beside them the
# same wall time of /bin/true, the cost of starting any program here. Goal
# on the Release build: at most 20 ms and 30 MB.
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
# Median wall time (us) and peak memory (KB) of runs of a command, each
# timed the same way: the shell's own clock (EPOCHREALTIME, no process of
# its own) around GNU time around the command.
measure() {
  local walls=() peaks=() start end
  for _ in $(seq "$runs"); do
    start=${EPOCHREALTIME/[.,]/}
    /usr/bin/time -o "$scratch" -f %M "$@" >/dev/null
    end=${EPOCHREALTIME/[.,]/}
    walls+=("$((10#$end - 10#$start))")
    peaks+=("$(tail -n 1 "$scratch")")
  done
  echo "$(median "${walls[@]}") $(median "${peaks[@]}")"
}
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
read -r wall peak < <(measure "$runner" WORKSTREAM)
# The same measure of a program that does nothing: what starting any
# program costs on this machine (a few ms on an idle one; far more on a
# busy or virtual one), for reading the runner's figure.
read -r base _ < <(measure /bin/true)
awk -v w="$wall" -v p="$peak" -v n="$runs" -v b="$base" \
  'BEGIN { printf "hlxrun WORKSTREAM, median of %d runs: %.1f ms wall, %.1f MB peak memory (/bin/true measured alike: %.1f ms)\n", n, w / 1000, p / 1024, b / 1000 }'
