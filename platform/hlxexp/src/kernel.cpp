/*
 * Counts the calls to DisableThreadLibraryCalls and keeps the last handle passed, answering 1
 * unless that handle is null.
 */
#include "hlxexp/kernel.h"

namespace {
int g_calls = 0;
hlx::ModuleHandle g_module = nullptr;
}  // namespace

namespace hlx {
int DisableThreadLibraryCalls(ModuleHandle module) {
  ++g_calls;
  g_module = module;
  return module != nullptr ? 1 : 0;
}
int DisableThreadLibraryCallsCount() { return g_calls; }
ModuleHandle DisableThreadLibraryCallsModule() { return g_module; }
}  // namespace hlx
