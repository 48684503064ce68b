# Installs a build into a fresh prefix and checks what a user gets there:
# every public header of the library (include/brindle) and of the stand-in
# platform (include), the headers usable from the prefix alone, and the
# installed runner listing the offered types of the installed library with
# nothing from the build tree.
#
#   cmake -DBUILD=<build folder> -DPREFIX=<scratch prefix> -DSOURCE=<source folder>
#         -DCXX=<compiler> -DRUNNER=<runner, relative to the prefix>
#         [-DLOADED=<file names of libraries the runner must load from the prefix>]
#         [-DEMULATOR=<command>] -P check-install.cmake
# LOADED and EMULATOR separate their items with "|".
cmake_minimum_required(VERSION 3.20)
string(REPLACE "|" ";" LOADED "${LOADED}")
string(REPLACE "|" ";" EMULATOR "${EMULATOR}")
foreach(arg BUILD PREFIX SOURCE CXX RUNNER)
  if(NOT ${arg})
    message(FATAL_ERROR "check-install: ${arg} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                OUTPUT_QUIET RESULT_VARIABLE failed ERROR_VARIABLE error)
if(failed)
  message(FATAL_ERROR "check-install: cmake --install failed: ${error}")
endif()

set(problems)
macro(expect_file path)
  if(NOT EXISTS ${PREFIX}/${path})
    list(APPEND problems "missing ${path}")
  endif()
endmacro()

# Every header of the sources, at its place in the prefix.
file(GLOB_RECURSE headers RELATIVE ${SOURCE}/library ${SOURCE}/library/*.h)
set(includes)
foreach(header IN LISTS headers)
  expect_file(include/brindle/${header})
  string(APPEND includes "#include \"${header}\"\n")
endforeach()
foreach(part hlxexp basalt)
  file(GLOB_RECURSE headers RELATIVE ${SOURCE}/platform/${part}/include ${SOURCE}/platform/${part}/include/*.h)
  foreach(header IN LISTS headers)
    expect_file(include/${header})
    string(APPEND includes "#include \"${header}\"\n")
  endforeach()
endforeach()
expect_file(${RUNNER})
if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "check-install: ${PREFIX}:\n  ${text}")
endif()

# The headers compile from the prefix alone.
file(WRITE ${PREFIX}-headers.cpp "${includes}")
execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -I${PREFIX}/include/brindle -I${PREFIX}/include
                        ${PREFIX}-headers.cpp
                RESULT_VARIABLE failed ERROR_VARIABLE error)
if(failed)
  message(FATAL_ERROR "check-install: the installed headers do not compile on their own:\n${error}")
endif()

# The installed runner starts with the installed libraries and lists what
# the installed library offers.
set(ENV{HLXRUN_LIBRARY})
set(ENV{LD_LIBRARY_PATH})
if(LOADED)
  # Each of these must be loaded from the prefix, not the build tree: the
  # loader names every library it starts.
  set(ENV{LD_DEBUG} files)
endif()
execute_process(COMMAND ${EMULATOR} ${PREFIX}/${RUNNER} --list
                RESULT_VARIABLE failed OUTPUT_VARIABLE listed ERROR_VARIABLE error)
unset(ENV{LD_DEBUG})
if(failed OR NOT listed MATCHES "(^|\n)WORKSTREAM\r?\n")
  message(FATAL_ERROR "check-install: ${RUNNER} --list answered ${failed}:\n${listed}${error}")
endif()
file(REAL_PATH ${PREFIX} real_prefix)
foreach(library IN LISTS LOADED)
  string(REGEX MATCHALL "calling init: [^\n]*/${library}\n" started "${error}")
  if(NOT started)
    list(APPEND problems "${RUNNER} did not load ${library}")
  endif()
  foreach(line IN LISTS started)
    string(FIND "${line}" "calling init: ${PREFIX}/" at)
    string(FIND "${line}" "calling init: ${real_prefix}/" real_at)
    if(NOT at EQUAL 0 AND NOT real_at EQUAL 0)
      string(STRIP "${line}" line)
      list(APPEND problems "${RUNNER} loaded ${library} from outside the prefix (${line})")
    endif()
  endforeach()
endforeach()
if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "check-install: ${PREFIX}:\n  ${text}")
endif()
message(STATUS "check-install: ${PREFIX} holds the library, the platform, their headers and a working runner")
