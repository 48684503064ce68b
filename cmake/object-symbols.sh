#!/bin/sh
# Lists each defined external symbol of the objects once, "name<TAB>nm
# type", for the choice of the library's exports (exported-symbols.sh,
# surface-classes.sh).
#
#   object-symbols.sh NM UNDERSCORE OBJECT...
#
# UNDERSCORE 1: the objects' names carry the platform's leading underscore
# (32-bit Windows), which is taken off. A target's objects include the
# precompiled header its units read (cmake_pch.hxx.gch, or .pch from
# clang), which is no object and holds no symbol: it is passed over, not
# handed to nm, which would call it an error.
set -eu
nm=$1 underscore=$2
shift 2
for object; do
  shift
  case "$object" in
    *.gch|*.pch) ;;
    *) set -- "$@" "$object" ;;
  esac
done
# (nm's listing goes to a file first, so that its failure fails the script.)
listing=$(mktemp)
trap 'rm -f "$listing"' EXIT
"$nm" -g --defined-only "$@" > "$listing"
awk -v u="$underscore" 'NF >= 3 { n = $3; if (u == 1 && substr(n, 1, 1) == "_") n = substr(n, 2)
                                  if (!(n in seen)) { seen[n] = 1; print n "\t" $2 } }' "$listing"
