# 32-bit Windows: the library as the host loads it.
set(BRINDLE_MINGW_ARCH i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
