# 64-bit Windows: the same sources, run under wine64 (not built by CI).
set(BRINDLE_MINGW_ARCH x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
