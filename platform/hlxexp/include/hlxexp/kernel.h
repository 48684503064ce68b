// What the Windows kernel offers a library at load, for the Linux build.
// The stand-in keeps a record of every call so that a test can see it.
#pragma once

#include "hlxexp/api.h"

namespace hlx {
using ModuleHandle = void*;

// Records the call; answers nonzero (success) for a non-null module.
HLXEXP_API int DisableThreadLibraryCalls(ModuleHandle module);
// How often it was called since the process started, and with what module.
HLXEXP_API int DisableThreadLibraryCallsCount();
HLXEXP_API ModuleHandle DisableThreadLibraryCallsModule();
}  // namespace hlx
