#!/bin/sh
# Holds a built library file's exports to the exported surface both ways
# (exported-symbols.awk, check): every member a "yes" row names is
# exported as its class's own, and nothing else is, deleting destructors
# and what a "no" row names above all.
#
#   check-exported-surface.sh LIBRARY SURFACE NM OBJDUMP CXXFILT
set -eu
library=$1 surface=$2 nm=$3 objdump=$4 cxxfilt=$5
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
case "$library" in
  *.dll|*.DLL)  # the names of the export table
    "$objdump" -p "$library" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
      awk '/^\t\[/ { print $NF "\t-" }' > "$work/exports" ;;
  *) "$nm" -D --defined-only "$library" | awk 'NF >= 3 { print $3 "\t" $2 }' > "$work/exports" ;;
esac
cut -f1 "$work/exports" | "$cxxfilt" > "$work/demangled"
paste "$work/exports" "$work/demangled" |
  awk -F'\t' -v format=check -f "$here/exported-symbols.awk" "$surface" -
