#!/bin/sh
# Writes the classes of the library's objects (those whose virtual tables
# they define) that a "yes" row of the exported surface names, one a line,
# as a demangler spells them: the tests ask it which instance the surface
# names (exported-symbols.awk, format named, makes the choice).
#
#   surface-classes.sh SURFACE OUTPUT NM CXXFILT UNDERSCORE OBJECT...
set -eu
surface=$1 output=$2 nm=$3 cxxfilt=$4 underscore=$5
shift 5
here=$(cd "$(dirname "$0")" && pwd)
"$nm" -g --defined-only "$@" |
  awk -v u="$underscore" 'NF >= 3 { n = $3; if (u == 1 && substr(n, 1, 1) == "_") n = substr(n, 2)
                                    if (n ~ /^_ZTV/ && !(n in seen)) { seen[n] = 1; print n } }' |
  "$cxxfilt" | sed -n 's/^vtable for //p' > "$output.candidates"
awk -F'\t' -v format=named -f "$here/exported-symbols.awk" "$surface" "$output.candidates" > "$output.tmp"
rm -f "$output.candidates"
mv "$output.tmp" "$output"
