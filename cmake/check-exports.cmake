# Checks the export table of the library's Windows DLL against the offered
# types: the three initialisation functions and, for every type of
# BRINDLE_OFFERED_TYPES, <TYPE>Factory, <TYPE>PropertyInfo,
# _Compatibility<TYPE> and _JacData<TYPE>, the last four bytes after the one
# before it. No other undecorated name may be exported.
#
# Of the C++ names it checks the named members of every variable type of
# BRINDLE_VARIABLE_TYPES (constructor, destructor, assignment, operator*,
# exactly the defaults and positions of its row, and its wrappers'
# constructors and type names), of every offered type (constructor,
# destructor, assignment, operator*, Construct, QV_ContainerId, and its
# wrappers' constructors and type names) and of every
# multiport direction class (constructor, destructor, assignment,
# operator*), the configuration models' generated functions, and of the
# procedure declarations offered to model libraries
# built on this one (constructor, destructor, ProcedureName, DLLName, the
# byte tables iTypes, nDims and bIsVar, and the InitializeCStrings, Precall
# and Postcall of the C-convention one), and the constructor and destructor
# of the procedure-call template's instance under every declaration class.
#
#   cmake -DDLL=... -DOBJDUMP=... -DCXX=... -DSOURCE=<library folder>
#         -DPLATFORM=<platform folder> -DWORK=<scratch folder> -P check-exports.cmake
cmake_minimum_required(VERSION 3.20)
foreach(arg DLL OBJDUMP CXX SOURCE PLATFORM WORK)
  if(NOT ${arg})
    message(FATAL_ERROR "check-exports: ${arg} is not set")
  endif()
endforeach()

# The offered types, as the compiler expands the list.
file(WRITE ${WORK}/offered_types_list.cpp
     "#include \"offered_types.h\"\n#define BRINDLE_LIST_TYPE(NAME) brindle_offered_type NAME\nBRINDLE_OFFERED_TYPES(BRINDLE_LIST_TYPE)\n")
execute_process(COMMAND ${CXX} -E -P -I${SOURCE} ${WORK}/offered_types_list.cpp
                OUTPUT_VARIABLE expanded RESULT_VARIABLE failed ERROR_VARIABLE error)
if(failed)
  message(FATAL_ERROR "check-exports: cannot expand the offered types: ${error}")
endif()
string(REGEX MATCHALL "brindle_offered_type [A-Za-z0-9_]+" rows "${expanded}")
set(types)
foreach(row IN LISTS rows)
  string(REPLACE "brindle_offered_type " "" type "${row}")
  list(APPEND types ${type})
endforeach()
if(NOT types)
  message(FATAL_ERROR "check-exports: no offered types found")
endif()

# The variable types with the operations their rows declare, as the
# compiler expands the rows.
file(WRITE ${WORK}/variable_types_list.cpp [=[
#include "ports/multiports.h"
#include "types/variables/variable_types.h"
#define BRINDLE_LIST_DIRECTION(DIRECTION, PORT) brindle_direction_class QV_QV_##DIRECTION##PORT
#define BRINDLE_LIST_DIRECTIONS(PORT) BRINDLE_MULTIPORT_DIRECTIONS(BRINDLE_LIST_DIRECTION, PORT)
BRINDLE_MULTIPORT_PORTS(BRINDLE_LIST_DIRECTIONS)
#define BRINDLE_LIST_CELL(NAME, KIND, ATTRIBUTE, TYPE, X) BRINDLE_LIST_##KIND(ATTRIBUTE)
#define BRINDLE_LIST_Default(ATTRIBUTE) QV_Default##ATTRIBUTE
#define BRINDLE_LIST_Position(ATTRIBUTE) QV_##ATTRIBUTE
#define BRINDLE_LIST_TYPE(NAME, BASE, ...) brindle_variable_type NAME BRINDLE_CELLS(BRINDLE_LIST_CELL, NAME, __VA_ARGS__);
BRINDLE_VARIABLE_TYPES(BRINDLE_LIST_TYPE)
]=])
execute_process(COMMAND ${CXX} -std=c++20 -E -P -I${SOURCE} -I${PLATFORM}/hlxexp/include -I${PLATFORM}/basalt/include
                        ${WORK}/variable_types_list.cpp
                OUTPUT_VARIABLE expanded RESULT_VARIABLE failed ERROR_VARIABLE error)
if(failed)
  message(FATAL_ERROR "check-exports: cannot expand the variable types: ${error}")
endif()
string(REGEX MATCHALL "brindle_variable_type [^;]*" variable_rows "${expanded}")
string(REGEX MATCHALL "brindle_direction_class [A-Za-z0-9_]+" direction_rows "${expanded}")
if(NOT variable_rows OR NOT direction_rows)
  message(FATAL_ERROR "check-exports: no variable types or multiport direction classes found")
endif()
# Itanium names: <length><name>.
function(brindle_source_name out name)
  string(LENGTH "${name}" length)
  set(${out} "${length}${name}" PARENT_SCOPE)
endfunction()
brindle_source_name(external QV_External)
brindle_source_name(virtual QV_Virtual)
brindle_source_name(external_type_name ExternalTypeName)
brindle_source_name(new_default NewDefaultVirtual)
brindle_source_name(base_type VirtualBaseType)
# The named members of a class's reference wrappers: their constructors and
# type names.
function(brindle_wrapper_members out n)
  set(${out} _ZN${external}I${n}EC1Ev _ZNK${external}I${n}E${external_type_name}Ev
      _ZN${virtual}I${n}EC1Ev _ZN${virtual}I${n}E${new_default}Ev _ZNK${virtual}I${n}E${base_type}Ev PARENT_SCOPE)
endfunction()
set(operations QV_DefaultVALUE QV_DefaultLOWER QV_DefaultUPPER QV_DefaultSCALE QV_DefaultPHYSICALQUANTITY
               QV_DefaultBASEUOMNAME QV_PQRow QV_PQCol)
set(expected_members)
set(unexpected_members)
foreach(row IN LISTS variable_rows)
  string(REGEX REPLACE "[ \t\n]+" ";" row "${row}")
  list(GET row 1 type)
  brindle_source_name(n ${type})
  brindle_wrapper_members(wrappers ${n})
  list(APPEND expected_members _ZN${n}C1Eb _ZN${n}D1Ev _ZN${n}aSERKS_ _ZN${n}deEv ${wrappers})
  foreach(operation IN LISTS operations)
    # Exported by the type exactly when its row declares it.
    brindle_source_name(o ${operation})
    if(operation IN_LIST row)
      list(APPEND expected_members _ZNK${n}${o}Ev)
    else()
      list(APPEND unexpected_members _ZNK${n}${o}Ev)
    endif()
  endforeach()
endforeach()
foreach(row IN LISTS direction_rows)
  string(REPLACE "brindle_direction_class " "" class "${row}")
  brindle_source_name(n ${class})
  list(APPEND expected_members _ZN${n}C1Ev _ZN${n}D1Ev _ZN${n}aSERKS_ _ZN${n}deEv)
endforeach()

# The procedure declarations of every family, as the compiler expands the
# family lists; the controller link is declared on its own.
file(WRITE ${WORK}/procedures_list.cpp [=[
#include "procedures/blocks.h"
#include "procedures/composition.h"
#include "procedures/density.h"
#include "procedures/electrolyte.h"
#include "procedures/equilibrium.h"
#include "procedures/flash.h"
#include "procedures/helpers.h"
#include "procedures/lookups.h"
#include "procedures/numerical.h"
#include "procedures/power.h"
#include "procedures/properties.h"
#include "procedures/reaction_rates.h"
#include "procedures/signal.h"
#include "procedures/thermal.h"
#include "procedures/transport.h"
#define BRINDLE_LIST_PROCEDURE(NAME, ROW) brindle_procedure NAME
BRINDLE_BLOCK_PROCEDURES(BRINDLE_LIST_PROCEDURE)
BRINDLE_COMPOSITION_PROCEDURES(BRINDLE_LIST_PROCEDURE)
BRINDLE_DENSITY_PROCEDURES(BRINDLE_LIST_PROCEDURE)
BRINDLE_ELECTROLYTE_PROCEDURES(BRINDLE_LIST_PROCEDURE)
BRINDLE_EQUILIBRIUM_PROCEDURES(BRINDLE_LIST_PROCEDURE)
BRINDLE_FLASH_PROCEDURES(BRINDLE_LIST_PROCEDURE)
BRINDLE_HELPER_PROCEDURES(BRINDLE_LIST_PROCEDURE)
BRINDLE_LOOKUP_PROCEDURES(BRINDLE_LIST_PROCEDURE)
BRINDLE_NUMERICAL_PROCEDURES(BRINDLE_LIST_PROCEDURE)
BRINDLE_POWER_PROCEDURES(BRINDLE_LIST_PROCEDURE)
BRINDLE_PROPERTY_PROCEDURES(BRINDLE_LIST_PROCEDURE)
BRINDLE_REACTION_RATE_PROCEDURES(BRINDLE_LIST_PROCEDURE)
BRINDLE_SIGNAL_PROCEDURES(BRINDLE_LIST_PROCEDURE)
BRINDLE_THERMAL_PROCEDURES(BRINDLE_LIST_PROCEDURE)
BRINDLE_TRANSPORT_PROCEDURES(BRINDLE_LIST_PROCEDURE)
]=])
execute_process(COMMAND ${CXX} -std=c++20 -E -P -I${SOURCE} -I${PLATFORM}/hlxexp/include -I${PLATFORM}/basalt/include
                        ${WORK}/procedures_list.cpp
                OUTPUT_VARIABLE expanded RESULT_VARIABLE failed ERROR_VARIABLE error)
if(failed)
  message(FATAL_ERROR "check-exports: cannot expand the procedure declarations: ${error}")
endif()
string(REGEX MATCHALL "brindle_procedure [A-Za-z0-9_]+" procedure_rows "${expanded}")
if(NOT procedure_rows)
  message(FATAL_ERROR "check-exports: no procedure declarations found")
endif()
set(procedures QVProc_PKESTREL)
foreach(row IN LISTS procedure_rows)
  string(REPLACE "brindle_procedure " "" class "${row}")
  list(APPEND procedures ${class})
endforeach()

# The controller link, the one declaration under the C convention.
brindle_source_name(n QVProc_PKESTREL)
list(APPEND expected_members _ZN${n}C1Ebi _ZN${n}D1Ev _ZNK${n}13ProcedureNameEv _ZNK${n}7DLLNameEv
     _ZN${n}18InitializeCStringsEv _ZN${n}7PrecallEb _ZN${n}8PostcallEb _ZN${n}6iTypesE _ZN${n}5nDimsE
     _ZN${n}6bIsVarE)

# The generated functions of the configuration models, which the models of
# a library built on this one call by name: the product of the activities
# and the heat-of-reaction calculator's four sums, each of a reaction.
brindle_source_name(iterator QV_StringSetIter)
brindle_source_name(n QV_ZOTRXNCFGMODEL)
list(APPEND expected_members _ZN${n}13Prod139010176ER${iterator}i)
brindle_source_name(n QV_CALCDHRXN)
foreach(sum Sigma138962680 Sigma138963056 Sigma138968856 Sigma138971000)
  list(APPEND expected_members _ZN${n}14${sum}ER${iterator})
endforeach()

set(expected KHInitialize GetDLLInitializationData RegisterDummyOptionsHandler)
foreach(type IN LISTS types)
  list(APPEND expected ${type}Factory ${type}PropertyInfo _Compatibility${type} _JacData${type})
  brindle_source_name(n QV_${type})
  brindle_wrapper_members(wrappers ${n})
  list(APPEND expected_members _ZN${n}C1Eb _ZN${n}D1Ev _ZN${n}aSERKS_ _ZN${n}deEv _ZN${n}9ConstructEv
       _ZN${n}14QV_ContainerIdEv ${wrappers})
endforeach()

execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE failed ERROR_VARIABLE error)
if(failed)
  message(FATAL_ERROR "check-exports: ${OBJDUMP} -p ${DLL} failed: ${error}")
endif()

# Export addresses by ordinal index, and the exported names (C++ names,
# which start with _Z, are the classes' surface and not checked here).
string(REGEX MATCHALL "\\[ *[0-9]+\\] \\+base\\[ *[0-9]+\\] [0-9a-f]+ Export RVA" addresses "${dump}")
foreach(line IN LISTS addresses)
  string(REGEX REPLACE "\\[ *([0-9]+)\\].* ([0-9a-f]+) Export RVA" "\\1;\\2" pair "${line}")
  list(GET pair 0 index)
  list(GET pair 1 rva)
  set(rva_${index} ${rva})
endforeach()
string(FIND "${dump}" "[Ordinal/Name Pointer] Table" at)
if(at EQUAL -1)
  message(FATAL_ERROR "check-exports: ${DLL} has no export name table")
endif()
string(SUBSTRING "${dump}" ${at} -1 names_part)
string(FIND "${names_part}" "\n\n" end)
string(SUBSTRING "${names_part}" 0 ${end} names_part)
string(REGEX MATCHALL "\n\t\\[ *[0-9]+\\] [^\n]+" entries "${names_part}")
set(exported)
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "\n\t\\[ *([0-9]+)\\] ([^\n]+)" "\\1;\\2" pair "${entry}")
  list(GET pair 0 index)
  list(GET pair 1 name)
  if(NOT name MATCHES "^_Z")
    list(APPEND exported ${name})
    set(index_${name} ${index})
  else()
    set(member_${name} TRUE)
    # The template instance under a declaration, whose arguments (counts,
    # convention, level) the names carry: its constructor and destructor.
    if(name MATCHES "^_ZN20QV_ProcedureTemplateI[0-9]+(QVProc_[A-Za-z0-9_]+)Li[0-9]+ELi[0-9]+ELi[0-9]+E18QV_ProcedureType_[FC]Li[0-9]+EE(C1|D1)Ev$")
      set(template_${CMAKE_MATCH_1}_${CMAKE_MATCH_2} TRUE)
    endif()
  endif()
endforeach()

set(problems)
foreach(name IN LISTS expected)
  if(NOT DEFINED index_${name})
    list(APPEND problems "missing export ${name}")
  endif()
endforeach()
foreach(name IN LISTS exported)
  if(NOT name IN_LIST expected)
    list(APPEND problems "unexpected export ${name}")
  endif()
endforeach()
foreach(name IN LISTS expected_members)
  if(NOT member_${name})
    list(APPEND problems "missing export ${name}")
  endif()
endforeach()
foreach(class IN LISTS procedures)
  foreach(member C1 D1)
    if(NOT template_${class}_${member})
      list(APPEND problems "missing export ${member} of the procedure-call template's instance under ${class}")
    endif()
  endforeach()
endforeach()
foreach(name IN LISTS unexpected_members)
  if(member_${name})
    list(APPEND problems "unexpected export ${name}")
  endif()
endforeach()
foreach(type IN LISTS types)
  if(DEFINED index_${type}Factory AND DEFINED index__Compatibility${type} AND DEFINED index__JacData${type})
    math(EXPR compatibility "0x${rva_${index__Compatibility${type}}}")
    math(EXPR table "0x${rva_${index__JacData${type}}}")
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
list(LENGTH expected names)
list(LENGTH variable_rows variable_types)
list(LENGTH expected_members members)
get_filename_component(file ${DLL} NAME)
list(LENGTH direction_rows directions)
list(LENGTH procedures declarations)
message(STATUS "${file} exports the ${names} names of its ${count} offered types and the ${members} checked "
               "members of its offered types, ${variable_types} variable types, ${directions} multiport classes "
               "and the controller link, and the constructor and destructor of the template instances of its "
               "${declarations} procedure declarations")
