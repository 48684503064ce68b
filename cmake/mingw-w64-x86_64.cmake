# 64-bit Windows: the same sources, run under wine64 (CI builds it where the
# machine runs no 32-bit programs and has more than two cores: .ci/windows).
set(BRINDLE_MINGW_ARCH x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
