# Installs a build into a fresh prefix and checks what a user gets there:
# every public header of the library (include/brindle) and of the stand-in
# platform (include), the headers usable from the prefix alone, and the
# installed runner listing the offered types of the installed library with
# nothing from the build tree, and failing, with nothing from there either,
# where that library is missing.
#
#   cmake -DBUILD=<build folder> -DPREFIX=<scratch prefix> -DSOURCE=<source folder>
#         -DCXX=<compiler> -DRUNNER=<runner, relative to the prefix> -DLIBDIR=<libraries, relative to it>
#         [-DLOADED=<file names of libraries the runner must load from the prefix>]
#         [-DMODEL_LIBRARY=<file name of the model library, which the runner must not find elsewhere>]
#         [-DEMULATOR=<command>] [-DTOOLCHAIN=<toolchain file of a cross build>]
#         [-DCLIENT_FLAGS=<flags a program linked against the library needs besides pkg-config's>] -P check-install.cmake
# LOADED and EMULATOR separate their items with "|". A cross build's client
# is built with its toolchain (through the CMake package alone).
cmake_minimum_required(VERSION 3.20)
string(REPLACE "|" ";" LOADED "${LOADED}")
string(REPLACE "|" ";" EMULATOR "${EMULATOR}")
foreach(arg BUILD PREFIX SOURCE CXX RUNNER LIBDIR)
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
if(failed OR NOT listed MATCHES "(^|\n)WORKSTREAM +runs on its own\r?\n")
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
# With the installed model library moved away, the installed runner loads
# nothing in its place (the build tree's least of all): it fails, naming
# the file it looked for in the prefix.
if(MODEL_LIBRARY)
  set(model ${PREFIX}/${LIBDIR}/${MODEL_LIBRARY})
  file(RENAME ${model} ${model}.away)
  set(ENV{LD_DEBUG} files)
  execute_process(COMMAND ${PREFIX}/${RUNNER} --list
                  RESULT_VARIABLE failed OUTPUT_VARIABLE listed ERROR_VARIABLE error)
  unset(ENV{LD_DEBUG})
  file(RENAME ${model}.away ${model})
  string(REGEX MATCHALL "calling init: [^\n]*/${MODEL_LIBRARY}\n" started "${error}")
  string(REGEX REPLACE "(^|\n) *[0-9]+:[^\n]*" "" said "${error}")
  string(STRIP "${said}" said)
  if(failed EQUAL 0 OR NOT listed STREQUAL "" OR started)
    string(SUBSTRING "${listed}" 0 200 listed)
    list(APPEND problems "${RUNNER} --list without ${LIBDIR}/${MODEL_LIBRARY} answered ${failed}, loading "
                         "${started}:\n${listed}...\n${said}")
  elseif(NOT said MATCHES "^hlxrun: no model library at (${PREFIX}|${real_prefix})/${LIBDIR}/${MODEL_LIBRARY}, .*cmake --install")
    list(APPEND problems "${RUNNER} --list without ${LIBDIR}/${MODEL_LIBRARY} does not name the file it looked for "
                         "and what to do: ${said}")
  endif()
endif()
if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "check-install: ${PREFIX}:\n  ${text}")
endif()
# A client's build finds the installed library through its CMake package,
# with nothing of the build tree: the tests' client library, built by the
# client CMakeLists.txt that README.md shows (its source in the place of
# mymodels.cpp), each symbol resolved at its link. Then the same through
# the pkg-config file (on the build's own system).
if(NOT EMULATOR OR TOOLCHAIN)
  file(READ ${SOURCE}/README.md readme)
  string(REGEX MATCH "\n    cmake_minimum_required[^\n]*\n(    [^\n]*\n)*" lists "${readme}")
  if(NOT lists MATCHES "find_package\\(Brindle220_1 CONFIG REQUIRED\\)")
    message(FATAL_ERROR "check-install: README.md shows no client CMakeLists.txt with find_package(Brindle220_1 ...)")
  endif()
  string(REGEX REPLACE "\n    " "\n" lists "${lists}")
  # Four lines, as the README says.
  string(REGEX MATCHALL "\n[^\n]+" lines "${lists}")
  list(LENGTH lines count)
  if(NOT count EQUAL 4)
    message(FATAL_ERROR "check-install: README.md's client CMakeLists.txt has ${count} lines, not the four it says:${lists}")
  endif()
  set(client ${PREFIX}-client)
  file(REMOVE_RECURSE ${client} ${client}-build)
  file(WRITE ${client}/CMakeLists.txt "${lists}")
  configure_file(${SOURCE}/tests/client/brindle_client.cpp ${client}/mymodels.cpp COPYONLY)
  configure_file(${SOURCE}/tests/client/brindle_client.h ${client}/tests/client/brindle_client.h COPYONLY)
  # A cross build's toolchain looks for packages in its own system root
  # alone: the package is named by its folder in the prefix.
  set(toolchain)
  if(TOOLCHAIN)
    set(toolchain -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DBrindle220_1_DIR=${PREFIX}/${LIBDIR}/cmake/Brindle220_1)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${client} -B ${client}-build -DCMAKE_PREFIX_PATH=${PREFIX} ${toolchain}
                          -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_SHARED_LINKER_FLAGS=-Wl,--no-undefined
                  RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE error)
  if(NOT failed)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${client}-build
                    RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE error)
  endif()
  if(failed)
    message(FATAL_ERROR "check-install: a client's build against the package failed:\n${output}${error}")
  endif()
  # Its compile and link lines name the prefix (and the client's own
  # folders beside it), not the build tree or the sources.
  file(GLOB_RECURSE lines ${client}-build/CMakeFiles/*/flags.make ${client}-build/CMakeFiles/*/link.txt)
  foreach(file IN LISTS lines)
    file(READ ${file} text)
    string(REPLACE "${PREFIX}" "" text "${text}")
    foreach(tree ${BUILD} ${SOURCE})
      string(FIND "${text}" "${tree}/" at)
      if(NOT at EQUAL -1)
        message(FATAL_ERROR "check-install: the client's build reaches ${tree}: ${file}:\n${text}")
      endif()
    endforeach()
  endforeach()

  # Each installed target brings C++20 to a client that links it alone.
  file(GLOB targets ${PREFIX}/${LIBDIR}/cmake/Brindle220_1/Brindle220_1Targets.cmake)
  file(READ ${targets} text)
  foreach(target Brindle220_1 hlxexp Basalt220_1)
    if(NOT text MATCHES "set_target_properties\\(Brindle220_1::${target} PROPERTIES\n[^)]*INTERFACE_COMPILE_FEATURES \"[^\"]*cxx_std_20")
      message(FATAL_ERROR "check-install: the package's target Brindle220_1::${target} does not carry C++20 as a "
                          "compile feature")
    endif()
  endforeach()

  if(EMULATOR)
    message(STATUS "check-install: a client builds against the prefix through the CMake package")
  else()
    find_program(PKG_CONFIG pkg-config REQUIRED)
    set(ENV{PKG_CONFIG_PATH} ${PREFIX}/${LIBDIR}/pkgconfig)
    execute_process(COMMAND ${PKG_CONFIG} --cflags --libs Brindle220_1
                    RESULT_VARIABLE failed OUTPUT_VARIABLE flags ERROR_VARIABLE error OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(failed)
      message(FATAL_ERROR "check-install: pkg-config does not find Brindle220_1 in the prefix:\n${error}")
    endif()
    execute_process(COMMAND ${PKG_CONFIG} --variable=libdir Brindle220_1
                    OUTPUT_VARIABLE libdir OUTPUT_STRIP_TRAILING_WHITESPACE)
    # The library's folder, which a client carries as its run path, is the
    # prefix's, written plain; from a prefix moved after its install,
    # pkg-config --define-prefix gives the folder where it now lies.
    if(NOT libdir STREQUAL "${PREFIX}/${LIBDIR}")
      message(FATAL_ERROR "check-install: pkg-config gives the library's folder as ${libdir}, not ${PREFIX}/${LIBDIR}")
    endif()
    file(REMOVE_RECURSE ${PREFIX}-moved)
    file(RENAME ${PREFIX} ${PREFIX}-moved)
    set(ENV{PKG_CONFIG_PATH} ${PREFIX}-moved/${LIBDIR}/pkgconfig)
    execute_process(COMMAND ${PKG_CONFIG} --define-prefix --variable=libdir Brindle220_1
                    OUTPUT_VARIABLE moved OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(ENV{PKG_CONFIG_PATH} ${PREFIX}/${LIBDIR}/pkgconfig)
    file(RENAME ${PREFIX}-moved ${PREFIX})
    if(NOT moved STREQUAL "${PREFIX}-moved/${LIBDIR}")
      message(FATAL_ERROR "check-install: from the prefix moved to ${PREFIX}-moved, pkg-config --define-prefix gives "
                          "the library's folder as ${moved}")
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    # As README.md says: a standard of the client's own, later than C++20 (C++23,
    # by the name that GCC 12 and clang 14 both take),
    # which the flags leave as it is; the library's folder as its run path.
    execute_process(COMMAND ${CXX} -std=c++2b -shared -fPIC ${client}/mymodels.cpp ${flags} -Wl,--no-undefined
                            -o ${client}-build/libmymodels-pkgconfig.so
                    RESULT_VARIABLE failed ERROR_VARIABLE error)
    if(failed)
      message(FATAL_ERROR "check-install: a client's build with pkg-config's flags failed:\n${error}")
    endif()
    file(WRITE ${client}/program.cpp "#include \"frame/initialisation.h\"\n"
         "#if __cplusplus <= 202002L\n#error pkg-config's flags lowered the client's standard\n#endif\n"
         "int main() { return KHInitialize(nullptr); }\n")
    execute_process(COMMAND ${CXX} -std=c++2b ${client}/program.cpp ${flags} ${CLIENT_FLAGS} -Wl,-rpath,${libdir}
                            -o ${client}-build/program
                    RESULT_VARIABLE failed ERROR_VARIABLE error)
    if(NOT failed)
      execute_process(COMMAND ${client}-build/program RESULT_VARIABLE failed ERROR_VARIABLE error)
    endif()
    if(failed)
      message(FATAL_ERROR "check-install: a program built with pkg-config's flags as README.md says does not run "
                          "(${failed}):\n${error}")
    endif()
    message(STATUS "check-install: a client builds against the prefix through the CMake package and pkg-config")
  endif()
endif()

message(STATUS "check-install: ${PREFIX} holds the library, the platform, their headers and a working runner")
