#!/bin/sh
# Builds a client from every public header and links it against the built
# library with every symbol resolved: the headers and the library's exports
# say the same thing.
#
#   check-header-surface.sh WORK ROOT CXX LEVELS NM CXXFILT TARGET LIBRARY...
#
# The client is one unit that includes every header under ROOT/library and
# is compiled with -fkeep-inline-functions, so every inline function of the
# headers is compiled and every function and object its code refers to must
# be defined: by the client itself, or exported by the libraries (GCC; clang
# has no such option and compiles only what the unit uses). To it
# belongs a reference to every member of every class template instance the
# headers declare as the library's (extern template, frame/api.h): the same
# unit compiled once more with those declarations made definitions
# (BRINDLE_INSTANTIATE_DECLARED) defines each such member, and
# exported-symbols.awk (format members) picks them from its symbols by their
# classes, which the preprocessed headers name. Each is referred to from a
# table of addresses, as a client's call or its virtual table would.
#
# The client is compiled at each of LEVELS (for example "O0 O2") and linked
# with every symbol resolved: on ELF with --no-undefined against the shared
# libraries given, for a Windows TARGET (i686-w64-mingw32, x86_64-w64-mingw32)
# against the import libraries given, where an unresolved symbol always
# fails the link; there BRINDLE_LINK_FLAGS, when set, are the link's flags
# besides (the build's choice of linker: MinGW's ld takes over two minutes
# over this one client, lld a second). Exits 1 with the linker's words when
# a link fails.
set -eu
work=$1 root=$2 cxx=$3 levels=$4 nm=$5 cxxfilt=$6 target=$7
shift 7
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$work"
flags="-std=c++20 -DBRINDLE_CLIENT_BUILD -I$root/library -I$root/platform/hlxexp/include -I$root/platform/basalt/include"
case "$target" in
  *mingw*) windows=1; pic=; flags="$flags -Wa,-mbig-obj" ;;
  *) windows=0; pic=-fPIC ;;
esac
underscore=0
case "$target" in i686-*mingw*) underscore=1 ;; esac

# The client: every public header.
(cd "$root/library" && find . -name '*.h' -not -path './resources/*' | LC_ALL=C sort |
  sed 's|^\./|#include "|; s|$|"|') > "$work/headers.cpp"

# The client's objects, one large unit at each level, compile beside the
# rest of the check (on two cores the check takes half the time).
compiles=""
for level in $levels; do
  # shellcheck disable=SC2086
  "$cxx" $flags $pic -$level -fkeep-inline-functions -w -c "$work/headers.cpp" -o "$work/client-$level.o" &
  compiles="$compiles $!"
done

# The members of the instances the headers declare as the library's.
# shellcheck disable=SC2086
"$cxx" $flags -DBRINDLE_LIST_DECLARED -E -P "$work/headers.cpp" |
  grep -o '@@declared [^@]*@@' | sed 's/^@@declared //; s/ *@@$//' | sort -u > "$work/classes"
if [ ! -s "$work/classes" ]; then
  echo "check-header-surface: the headers declare no instance as the library's" >&2
  exit 1
fi
# Only the symbols of this object are read. For a Windows target GNU as
# takes minutes over its tens of thousands of COMDAT sections, and LLVM's
# assembler, where the machine has it, seconds: it is given the compiler's
# output without what it does not take (the compiler's identity line, and a
# section's .linkonce repeated where the section is entered again).
if [ "$windows" = 1 ] && command -v llvm-mc >/dev/null 2>&1; then
  # shellcheck disable=SC2086
  "$cxx" $flags -O0 -w -DBRINDLE_INSTANTIATE_DECLARED -S "$work/headers.cpp" -o "$work/instances.s"
  awk '/^\t\.section\t/ { section = $2; sub(/,.*/, "", section) }
       /^\t\.linkonce/ { if (section in once) next; once[section] = 1 }
       /^\t\.ident\t/ { next }
       { print }' "$work/instances.s" | llvm-mc -triple="$target" -filetype=obj -o "$work/instances.o"
else
  # shellcheck disable=SC2086
  "$cxx" $flags $pic -O0 -w -DBRINDLE_INSTANTIATE_DECLARED -c "$work/headers.cpp" -o "$work/instances.o"
fi
"$nm" -g --defined-only "$work/instances.o" |
  awk -v u="$underscore" 'NF >= 3 { n = $3; if (u == 1 && substr(n, 1, 1) == "_") n = substr(n, 2); print n "\t" $2 }' |
  sort -u > "$work/defined"
cut -f1 "$work/defined" | "$cxxfilt" > "$work/defined.demangled"
paste "$work/defined" "$work/defined.demangled" |
  awk -F'\t' -v format=members -f "$here/exported-symbols.awk" "$work/classes" - > "$work/members"
count=$(wc -l < "$work/members")
classes=$(wc -l < "$work/classes")
{
  if [ "$windows" = 1 ]; then printf '\t.section .rdata,"dr"\n'; else printf '\t.section .data.rel.ro,"aw"\n'; fi
  if [ "$underscore" = 1 ]; then reference='.long _'
  elif [ "$target" = "${target#i686}" ]; then reference='.quad '
  else reference='.long '; fi
  sed "s/^/\t$reference/" "$work/members"
  if [ "$windows" = 0 ]; then printf '\t.section .note.GNU-stack,"",@progbits\n'; fi
} > "$work/references.s"

"$cxx" -c "$work/references.s" -o "$work/references.o"
for pid in $compiles; do
  wait "$pid" || { echo "check-header-surface: the client of every header does not compile" >&2; exit 1; }
done

status=0
for level in $levels; do
  if [ "$windows" = 1 ]; then
    output="$work/client-$level.dll"
    link_flags="-static ${BRINDLE_LINK_FLAGS:-}"
  else
    output="$work/libclient-$level.so"
    link_flags="-Wl,--no-undefined"
  fi
  # shellcheck disable=SC2086
  if "$cxx" -shared -o "$output" "$work/client-$level.o" "$work/references.o" "$@" $link_flags \
      > "$work/link-$level.log" 2>&1; then
    echo "-$level: the client of every header and of the $count members of the $classes declared instances links"
  else
    echo "-$level: the client of every header does not link against the library:"
    grep -E "undefined reference|undefined symbol" "$work/link-$level.log" | sed 's/^.*undefined/  undefined/' | sort -u | head -60
    echo "  ($(grep -cE "undefined reference|undefined symbol" "$work/link-$level.log") unresolved references; $work/link-$level.log)"
    status=1
  fi
done
exit $status
