// The library's entry: the initialisation record the host hands over, and
// the solver-options handler chain.
#pragma once

#include "frame/api.h"
#include "hlxexp/init.h"

// Asks the handler that was in use before a registration first, and the
// registered one second.
class ProxyOptionsHandler : public HLXOptionsHandler {
 public:
  int Request(int code, int* intValue, double* realValue, const char** textValue) override;

  HLXOptionsHandler* fallback = nullptr;
  HLXOptionsHandler* primary = nullptr;
};

BRINDLE_C_EXPORT int KHInitialize(DLLInitializationData* record);
BRINDLE_C_EXPORT DLLInitializationData* GetDLLInitializationData();
BRINDLE_C_EXPORT int RegisterDummyOptionsHandler(HLXOptionsHandler* handler);

namespace brindle {
// The handlers in use: the library's own copies, set only by KHInitialize
// and RegisterDummyOptionsHandler.
PrintHandler* PrintHandlerInUse();
HLXOptionsHandler* OptionsHandlerInUse();
}  // namespace brindle
