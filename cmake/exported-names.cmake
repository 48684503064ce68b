# The one list of the names the library file exports, which both the Linux
# library's test (tests/library_file/exports_test.cpp) and the DLL's
# export-table check (check-exports.cmake) hold the file to: one name a
# line, a qualified name without its parameters ("QV_POWER::QV_POWER",
# "QV_ARRAY_I<QV_FLOW_MOL,QV_FLOW_MOL>::operator()", "vtable for QV_POWER",
# "WORKSTREAMFactory"), and "!NAME" for a name it must not export. The
# names come from the library's own rows, as the compiler's preprocessor
# expands exported-names.in, and from exported-helpers.txt (the generated
# helpers, which no row lists).
#
# A name of the file is compared in the same form: demangled, without its
# parameters and a trailing " const", without blanks beside "<", ">", ","
# and "::", and the procedure-call template's instance named by its
# declaration alone ("QV_ProcedureTemplate<QVProc_PBUBT>"), so that the
# ABIs (size_t and long on Linux, 32- and 64-bit Windows) do not show.
#
#   cmake -DCXX=... -DSOURCE=<library folder> -DPLATFORM=<platform folder>
#         -DOUTPUT=<list file> -P exported-names.cmake
cmake_minimum_required(VERSION 3.20)

# The names of a text of demangled names, one a line, in the compared form.
function(brindle_compared_names out text)
  string(REGEX REPLACE "\\([^()\n]*\\)( const)?\n" "\n" text "${text}\n")
  string(REGEX REPLACE " +(<|>|,|::)" "\\1" text "${text}")
  string(REGEX REPLACE "(<|>|,|::) +" "\\1" text "${text}")
  string(REGEX REPLACE "QV_ProcedureTemplate<(QVProc_[A-Za-z0-9_]+),[^>\n]*>" "QV_ProcedureTemplate<\\1>" text
                       "${text}")
  # No brackets (a list would not split at them) and no semicolons.
  string(REGEX REPLACE "[][;]" "" text "${text}")
  string(REGEX REPLACE "\n+$" "" text "${text}")
  string(REPLACE "\n" ";" names "${text}")
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# Makes the list file from the library's rows and the helpers' file.
function(brindle_exported_names output cxx source platform)
  get_filename_component(here "${CMAKE_CURRENT_FUNCTION_LIST_FILE}" DIRECTORY)
  execute_process(COMMAND ${cxx} -std=c++20 -E -P -x c++ -I${source} -I${platform}/hlxexp/include
                          -I${platform}/basalt/include ${here}/exported-names.in
                  OUTPUT_VARIABLE expanded RESULT_VARIABLE failed ERROR_VARIABLE error)
  if(failed)
    message(FATAL_ERROR "exported-names: cannot expand the library's rows: ${error}")
  endif()
  string(REGEX MATCHALL "brindle_export [^;]*" rows "${expanded}")
  list(TRANSFORM rows REPLACE "^brindle_export " "")
  list(JOIN rows "\n" text)
  # The rows' names in the compared form; they carry no parameters to take
  # off (operator() keeps its parentheses).
  string(REGEX REPLACE " +(<|>|,|::)" "\\1" text "${text}")
  string(REGEX REPLACE "(<|>|,|::) +" "\\1" text "${text}")
  string(REPLACE "\n" ";" names "${text}")

  # A variable type exports exactly the defaults and positions its row
  # declares.
  set(operations QV_DefaultVALUE QV_DefaultLOWER QV_DefaultUPPER QV_DefaultSCALE QV_DefaultPHYSICALQUANTITY
                 QV_DefaultBASEUOMNAME QV_PQRow QV_PQCol)
  string(REGEX MATCHALL "brindle_declared [^;]*" rows "${expanded}")
  foreach(row IN LISTS rows)
    string(REGEX REPLACE "^brindle_declared ([A-Za-z0-9_]+) *:" "\\1;" row "${row}")
    string(REGEX REPLACE "[ \t\n]+" ";" row "${row}")
    list(POP_FRONT row type)
    foreach(operation IN LISTS operations)
      if(NOT operation IN_LIST row)
        list(APPEND names "!${type}::${operation}")
      endif()
    endforeach()
  endforeach()

  file(STRINGS ${here}/exported-helpers.txt helpers REGEX "^[^#]")
  list(APPEND names ${helpers})
  list(REMOVE_DUPLICATES names)
  list(SORT names)
  list(LENGTH names count)
  if(count LESS 1000)
    message(FATAL_ERROR "exported-names: only ${count} names from the library's rows")
  endif()
  list(JOIN names "\n" text)
  file(WRITE ${output} "${text}\n")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  foreach(arg CXX SOURCE PLATFORM OUTPUT)
    if(NOT ${arg})
      message(FATAL_ERROR "exported-names: ${arg} is not set")
    endif()
  endforeach()
  brindle_exported_names(${OUTPUT} ${CXX} ${SOURCE} ${PLATFORM})
endif()
