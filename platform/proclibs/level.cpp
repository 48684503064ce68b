// The one entry point that differs between the stand-in procedure
// libraries: each is built with its own name (PROCLIB_NAME) and, where it
// is not 4, its level (PROCLIB_LEVEL).
#include <cstdlib>

#include "hlxexp/type.h"
#include "proclib_api.h"

#ifndef PROCLIB_LEVEL
#  define PROCLIB_LEVEL 4
#endif

extern "C" PROCLIB_API int HlxProcedureLibraryLevel(void) {
  const char* refused = std::getenv("BRINDLE_PROCLIB_REFUSE");
  if (refused != nullptr && hlx_stricmp(refused, PROCLIB_NAME) == 0) return -1;
  return PROCLIB_LEVEL;
}
