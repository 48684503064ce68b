# Checks the export table of the library's Windows DLL against the one list
# of exported names (exported-names.cmake), which the Linux library's test
# reads too: every name of the list is exported, none of its excluded names
# ("!NAME") is, and the only undecorated names are the list's (the three
# initialisation functions and the four exports of every offered type,
# _JacData<TYPE> four bytes after _Compatibility<TYPE>). A failure lists
# every missing name.
#
#   cmake -DDLL=... -DOBJDUMP=... -DCXXFILT=... -DNAMES=<the list file>
#         -DWORK=<scratch folder> -P check-exports.cmake
cmake_minimum_required(VERSION 3.20)
foreach(arg DLL OBJDUMP CXXFILT NAMES WORK)
  if(NOT ${arg})
    message(FATAL_ERROR "check-exports: ${arg} is not set")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/exported-names.cmake)
file(STRINGS ${NAMES} names)
set(forbidden ${names})
list(FILTER forbidden INCLUDE REGEX "^!")
list(TRANSFORM forbidden REPLACE "^!" "")
list(FILTER names EXCLUDE REGEX "^!")
# The undecorated names, and the offered types (those with a factory).
set(plain_expected ${names})
list(FILTER plain_expected EXCLUDE REGEX "::|^vtable for ")
set(types ${plain_expected})
list(FILTER types INCLUDE REGEX "Factory$")
list(TRANSFORM types REPLACE "Factory$" "")

execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE failed ERROR_VARIABLE error)
if(failed)
  message(FATAL_ERROR "check-exports: ${OBJDUMP} -p ${DLL} failed: ${error}")
endif()

# Export addresses by ordinal index, one line each in the order of the
# index, and the exported names.
string(REGEX MATCHALL "\\[ *[0-9]+\\] \\+base\\[ *[0-9]+\\] [0-9a-f]+ Export RVA" addresses "${dump}")
function(brindle_export_address out index)
  list(GET addresses ${index} line)
  if(NOT line MATCHES "^\\[ *${index}\\] .* ([0-9a-f]+) Export RVA")
    message(FATAL_ERROR "check-exports: no export address at index ${index}")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()
string(FIND "${dump}" "[Ordinal/Name Pointer] Table" at)
if(at EQUAL -1)
  message(FATAL_ERROR "check-exports: ${DLL} has no export name table")
endif()
string(SUBSTRING "${dump}" ${at} -1 names_part)
string(FIND "${names_part}" "\n\n" end)
string(SUBSTRING "${names_part}" 0 ${end} names_part)
# The undecorated names with their indices (C++ names start with _Z).
string(REGEX MATCHALL "\n\t\\[ *[0-9]+\\] (_[^Z\n]|[^_\n])[^\n]*" entries "${names_part}")
set(exported)
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "\n\t\\[ *([0-9]+)\\] ([^\n]+)" "\\1;\\2" pair "${entry}")
  list(GET pair 0 index)
  list(GET pair 1 name)
  list(APPEND exported ${name})
  set(index_${name} ${index})
endforeach()
# The C++ names, demangled, in the list's form.
string(REGEX MATCHALL "_Z[^\n]*" mangled "${names_part}")
list(JOIN mangled "\n" mangled)
file(WRITE ${WORK}/exported-mangled.txt "${mangled}\n")
execute_process(COMMAND ${CXXFILT} -n INPUT_FILE ${WORK}/exported-mangled.txt OUTPUT_VARIABLE demangled
                RESULT_VARIABLE failed ERROR_VARIABLE error)
if(failed)
  message(FATAL_ERROR "check-exports: ${CXXFILT} failed: ${error}")
endif()
brindle_compared_names(members "${demangled}")

set(problems)
set(missing ${names})
list(REMOVE_ITEM missing ${exported} ${members})
foreach(name IN LISTS missing)
  list(APPEND problems "missing export ${name}")
endforeach()
set(unexpected ${exported})
list(REMOVE_ITEM unexpected ${plain_expected})
foreach(name IN LISTS unexpected)
  list(APPEND problems "unexpected export ${name}")
endforeach()
set(absent ${forbidden})
list(REMOVE_ITEM absent ${members})
set(present ${forbidden})
list(REMOVE_ITEM present ${absent})
foreach(name IN LISTS present)
  list(APPEND problems "unexpected export ${name}")
endforeach()
foreach(type IN LISTS types)
  if(DEFINED index_${type}Factory AND DEFINED index__Compatibility${type} AND DEFINED index__JacData${type})
    brindle_export_address(compatibility ${index__Compatibility${type}})
    brindle_export_address(table ${index__JacData${type}})
    math(EXPR compatibility "0x${compatibility}")
    math(EXPR table "0x${table}")
    math(EXPR distance "${table} - ${compatibility}")
    if(NOT distance EQUAL 4)
      list(APPEND problems "_JacData${type} is ${distance} bytes after _Compatibility${type}, not 4")
    endif()
  endif()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "check-exports: ${DLL}:\n  ${text}")
endif()
list(LENGTH types count)
list(LENGTH names checked)
list(LENGTH forbidden absent)
get_filename_component(file ${DLL} NAME)
message(STATUS "${file} exports the ${checked} names of the list (its ${count} offered types among them) "
               "and none of its ${absent} excluded names")
