#!/bin/sh
# Rebuilds the small library files beside this script from exports.c (gcc
# and the MinGW-w64 compilers; no C run time, stripped, no time stamp).
set -eu
cd "$(dirname "$0")"
gcc -shared -fPIC -nostdlib -s -O2 -Wl,-z,noseparate-code -Wl,--build-id=none -o exports.so exports.c
for arch in i686 x86_64; do
  $arch-w64-mingw32-gcc -shared -nostdlib -s -O2 -Wl,--entry=0 -Wl,--no-insert-timestamp -o exports-$arch.dll exports.c
done
