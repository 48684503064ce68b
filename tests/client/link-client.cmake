# Builds the client library from its source with COMPILER at optimisation
# LEVEL (O0, Os, O2, ...) and links it against LIBRARIES ("|" between them)
# with every symbol resolved; fails with the compiler's and the linker's
# words when it does not link.
#
#   cmake -DCOMPILER=clang++ -DLEVEL=Os -DSOURCE=brindle_client.cpp -DOUTPUT=libclient.so
#         -DROOT=<project> -DLIBRARIES="libBrindle220_1.so|libhlxexp.so|libBasalt220_1.so" -P link-client.cmake
string(REPLACE "|" ";" libraries "${LIBRARIES}")
# GCC's unique binding of the statics of inline functions would keep the
# client loaded (tests/client/CMakeLists.txt).
execute_process(COMMAND ${COMPILER} --version OUTPUT_VARIABLE version)
set(unique)
if(NOT version MATCHES "clang")
  set(unique -fno-gnu-unique)
endif()
execute_process(
  COMMAND ${COMPILER} -std=c++20 ${unique} -${LEVEL} -fPIC -shared -Wall -Wextra -Werror -DBRINDLE_CLIENT_BUILD
          -I${ROOT} -I${ROOT}/library -I${ROOT}/platform/hlxexp/include -I${ROOT}/platform/basalt/include
          ${SOURCE} -o ${OUTPUT} ${libraries} -Wl,--no-undefined
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "The client library built by ${COMPILER} at -${LEVEL} does not link:\n${output}")
endif()
message(STATUS "The client library built by ${COMPILER} at -${LEVEL} links")
