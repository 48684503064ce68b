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
sh "$here/object-symbols.sh" "$nm" "$underscore" "$@" > "$output.symbols"
awk -F'\t' '$1 ~ /^_ZTV/ { print $1 }' "$output.symbols" | "$cxxfilt" | sed -n 's/^vtable for //p' > "$output.candidates"
rm -f "$output.symbols"
awk -F'\t' -v format=named -f "$here/exported-symbols.awk" "$surface" "$output.candidates" > "$output.tmp"
rm -f "$output.candidates"
mv "$output.tmp" "$output"
