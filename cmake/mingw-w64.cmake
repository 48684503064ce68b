# Cross build for Windows with MinGW-w64 (Debian's g++-mingw-w64-* packages,
# posix thread model). Used through one of the two architecture files:
#   cmake -S . -B build-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
# which set BRINDLE_MINGW_ARCH before including this file.
#
# Programs and libraries link the compiler's run time statically, so that
# each DLL and program depends on the Windows system DLLs and on the
# platform's own DLLs only.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${BRINDLE_MINGW_ARCH})
set(BRINDLE_MINGW_TRIPLE ${BRINDLE_MINGW_ARCH}-w64-mingw32)

set(CMAKE_C_COMPILER ${BRINDLE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BRINDLE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${BRINDLE_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${BRINDLE_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The template-heavy objects pass the 32767 sections of a plain COFF object
# when built without optimisation, and come close with it.
set(CMAKE_CXX_FLAGS_INIT "-Wa,-mbig-obj")

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")

# Each build runs its programs (the tests among them) under the Wine loader
# of its own width, in a Wine prefix of its own inside the build tree: the
# 32-bit build under 32-bit Wine (Debian's wine32, an i386 package), the
# 64-bit build under wine64.
if(BRINDLE_MINGW_ARCH STREQUAL "x86_64")
  set(brindle_wine_loader wine64)
else()
  set(brindle_wine_loader wine)
endif()
find_program(BRINDLE_WINE NAMES ${brindle_wine_loader} PATHS /usr/lib/wine NO_DEFAULT_PATH)
# The Wine server, which the tests keep up between them
# (tests/CMakeLists.txt): the one the loaders start, Debian's script that
# runs the 64-bit server where it is installed (32-bit Wine's programs use
# it too), or else the 32-bit one.
find_program(BRINDLE_WINESERVER NAMES wineserver PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(BRINDLE_WINE)
  set(BRINDLE_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
  if(BRINDLE_MINGW_ARCH STREQUAL "x86_64")
    set(brindle_wine_arch win64)
  else()
    set(brindle_wine_arch win32)
  endif()
  set(CMAKE_CROSSCOMPILING_EMULATOR
      /usr/bin/env WINEPREFIX=${BRINDLE_WINEPREFIX} WINEARCH=${brindle_wine_arch} WINEDEBUG=-all
      WINEDLLOVERRIDES=mscoree,mshtml= ${BRINDLE_WINE})
endif()
