#!/bin/sh
# Compiles one of the library's objects for Windows (the compiler command,
# after it any launcher, follows OBJCOPY) and takes the export directives
# out of it: the compiler writes one for every member of a class marked for
# export, deleting destructors and the library's internals among them,
# while the DLL exports what its module definition file lists and nothing
# else (library/CMakeLists.txt).
#
#   strip-export-directives.sh OBJCOPY COMMAND...
set -eu
objcopy=$1
shift
"$@"
object=
while [ $# -gt 0 ]; do
  if [ "$1" = -o ] && [ $# -gt 1 ]; then object=$2; fi
  shift
done
# (A precompiled header, which the target's units read, is no object.)
case "$object" in
  ''|*.gch|*.pch) ;;
  *) "$objcopy" --remove-section=.drectve "$object" ;;
esac
