#include "frame/initialisation.h"

#if defined(_WIN32)
// Lean: the host's own IUnknown and IDispatch are not the system's.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include "hlxexp/kernel.h"
#endif

namespace {
DLLInitializationData g_record = {0, nullptr, nullptr, nullptr};
PrintHandler* g_printHandler = nullptr;
HLXOptionsHandler* g_optionsHandler = nullptr;
ProxyOptionsHandler g_proxy;
}  // namespace

int ProxyOptionsHandler::Request(int code, int* intValue, double* realValue, const char** textValue) {
  if (primary != nullptr) {
    int answer = primary->Request(code, intValue, realValue, textValue);
    if (answer != -1) return answer;
  }
  if (fallback != nullptr) return fallback->Request(code, intValue, realValue, textValue);
  return -1;
}

int KHInitialize(DLLInitializationData* record) {
  if (record == nullptr) return 0;
  if (record->version < 1 || record->version > 3) return 0;
  g_printHandler = record->printHandler;
  g_optionsHandler = record->optionsHandler;
  g_record = *record;
  return 1;
}

DLLInitializationData* GetDLLInitializationData() { return &g_record; }

int RegisterDummyOptionsHandler(HLXOptionsHandler* handler) {
  HLXOptionsHandler* before = g_optionsHandler;
  if (before == &g_proxy) {
    // Already in use: a second registration only replaces the fallback, so
    // the proxy never becomes its own primary.
    g_proxy.fallback = handler;
    g_record.optionsHandler = &g_proxy;
    return 0;
  }
  g_proxy.primary = before;
  g_proxy.fallback = handler;
  g_optionsHandler = &g_proxy;
  g_record.optionsHandler = &g_proxy;
  if (before == nullptr && g_record.version == 0) g_record.version = 1;
  return before == nullptr ? 1 : 0;
}

namespace brindle {
PrintHandler* PrintHandlerInUse() { return g_printHandler; }
HLXOptionsHandler* OptionsHandlerInUse() { return g_optionsHandler; }
}  // namespace brindle

// Loading turns off per-thread attach and detach notifications.
#if defined(_WIN32)
extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(module);
  return TRUE;
}
#else
namespace {
char g_moduleAnchor;
__attribute__((constructor)) void AtProcessAttach() { hlx::DisableThreadLibraryCalls(&g_moduleAnchor); }
}  // namespace
#endif
