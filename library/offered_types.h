// The types the host may create by name: one row each. This list is the one
// place that offers a type, in every build of the library.
#pragma once

// Expands a caller's macro X once for each row, passing the bare type name, so code built from the
// list stays in step with it. With X(N) defined as #N followed by a comma, the result begins
// "WORKSTREAM", "HEATSTREAM" and ends with a comma after "TIMEDATA", as the list puts nothing
// between rows. X must therefore supply its own separators, and a name listed twice is expanded
// twice. Every row but the last needs its closing backslash. A // comment between rows would
// swallow the rows after it, because lines are joined before comments are removed.
#define BRINDLE_OFFERED_TYPES(X) \
  X(WORKSTREAM)                  \
  X(HEATSTREAM)                  \
  X(PROPS_FLASH2)                \
  X(PROPS_FLASH2_EXT)            \
  X(PROPS_FLASH2_ENTR)           \
  X(PROPS_FLASH3)                \
  X(PROPS_FLASH3_EXT)            \
  X(PROPS_FLASH3_ENTR)           \
  X(PROPS_VAPOR)                 \
  X(PROPS_VAP_ENTR)              \
  X(PROPS_SOLID)                 \
  X(PROPS_LIQUID)                \
  X(PROPS_LIQUID_EXT)            \
  X(PROPS_LIQ_ENTR)              \
  X(PROPS_LWE)                   \
  X(PROPS_LLE)                   \
  X(PROPS_LLE_EXT)               \
  X(PROPS_ENTR)                  \
  X(PROPS_FLASH2W)               \
  X(PROPS_FLASH2W_EXT)           \
  X(PROPS_FLASH2W_ENTR)          \
  X(ZOTRXNATTRDEF)               \
  X(RXNCLSDEFSTRUCT)             \
  X(ZOTRXNBASECFG)               \
  X(ZOTRXNCFG)                   \
  X(ZOTRXNPARAMUNION)            \
  X(ZOTCLSPARAMUNION)            \
  X(POWERLAWRXNPARAM)            \
  X(GLHHWRXNPARAM)               \
  X(LHHWRXNPARAM)                \
  X(ADSPARAM)                    \
  X(EQUILRXNPARAM)               \
  X(EQUILCLSPARAM)               \
  X(GLHHWCLSPARAM)               \
  X(CSTOICHPARAM)                \
  X(CHEMISTRY)                   \
  X(ZOTRXNBASECFGMODEL)          \
  X(ZOTRXNCFGMODEL)              \
  X(CALCDHRXN)                   \
  X(MF2CONC)                     \
  X(CALCCONC)                    \
  X(ZOTRXNBASEMODEL)             \
  X(PROPS_BUB2)                  \
  X(PROPS_DEW2)                  \
  X(PROPS_EFLASH)                \
  X(CALCKEQ)                     \
  X(POWERLAWRXNRATE)             \
  X(LOGICCOMPARE)                \
  X(SIGNALSELECTOR)              \
  X(LOGICGATE)                   \
  X(ONOFFCONTROL)                \
  X(TIMEDATA)
