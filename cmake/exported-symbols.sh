#!/bin/sh
# Writes what the library file exports, chosen from its objects' symbols by
# the exported surface (exported-symbols.awk): a linker version script
# (version) that exports those symbols and keeps every other one local, or
# a module definition file (def) whose EXPORTS are those symbols.
#
#   exported-symbols.sh FORMAT SURFACE OUTPUT NM CXXFILT UNDERSCORE OBJECT...
#
# UNDERSCORE 1: the objects' names carry the platform's leading underscore
# (32-bit Windows), which the exported names do not.
set -eu
format=$1 surface=$2 output=$3 nm=$4 cxxfilt=$5 underscore=$6
shift 6
here=$(cd "$(dirname "$0")" && pwd)
work=$output.symbols
# Each defined external symbol once, with its kind (code or data).
sh "$here/object-symbols.sh" "$nm" "$underscore" "$@" > "$work"
cut -f1 "$work" | "$cxxfilt" > "$work.demangled"
{
  case "$format" in
    version) printf '{\n  global:\n' ;;
    def) printf 'EXPORTS\n' ;;
  esac
  paste "$work" "$work.demangled" | awk -F'\t' -v format="$format" -f "$here/exported-symbols.awk" "$surface" -
  case "$format" in
    version) printf '  local: *;\n};\n' ;;
  esac
} > "$output.tmp"
rm -f "$work" "$work.demangled"
if ! grep -v -q -e '^{' -e '^  global:' -e '^  local:' -e '^};' -e '^EXPORTS' "$output.tmp"; then
  echo "exported-symbols: no symbol of the objects is one the surface names" >&2
  exit 1
fi
mv "$output.tmp" "$output"
