#include "routines.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "hlxexp/procedure.h"
#include "proclib_api.h"

namespace {

struct Control {
  int ifail = 0;
  int calls = 0;
};

std::map<std::string, Control>& Controls() {
  static std::map<std::string, Control> controls;
  return controls;
}

bool SameFolded(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  return *a == *b;
}

}  // namespace

extern "C" PROCLIB_API int HlxProcedureLibraryLevel(void) {
  const char* refused = std::getenv("BRINDLE_PROCLIB_REFUSE");
  if (refused != nullptr && SameFolded(refused, PROCLIB_NAME)) return -1;
  return 4;
}

extern "C" PROCLIB_API void HlxProcLibFail(const char* routine, int ifail) {
  if (routine == nullptr) {
    for (auto& [name, c] : Controls()) c.ifail = 0;
    return;
  }
  Controls()[routine].ifail = ifail;
}

extern "C" PROCLIB_API int HlxProcLibCalls(const char* routine) {
  if (routine == nullptr) return 0;
  auto it = Controls().find(routine);
  return it == Controls().end() ? 0 : it->second.calls;
}

namespace brindle::proclibs {

void Enter(const Routine& r, double* in, int* inDims, double* out, int* outDims, int* inOffsets,
           int* outOffsets, int* ifail, double* derivs, int* outputCount, int* inputCount, int* callType) try {
  Control& c = Controls()[r.name];
  ++c.calls;
  if (ifail == nullptr) return;
  if (in == nullptr || out == nullptr || inOffsets == nullptr || outOffsets == nullptr || outputCount == nullptr ||
      inputCount == nullptr || callType == nullptr) {
    *ifail = 2;
    return;
  }
  const Call call{in, inDims, out, outDims, inOffsets, outOffsets, derivs, *outputCount, *inputCount, *callType};
  *ifail = c.ifail > 0 ? c.ifail : r.run(call);
  if (*ifail == 0 && c.ifail < 0 && call.outputCount > 0) *call.Output(0) = std::nan("");
} catch (...) {
  if (ifail != nullptr) *ifail = 3;
}

}  // namespace brindle::proclibs
