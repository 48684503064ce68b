/*
 * Carries a host call into a library routine and keeps the bookkeeping that tests read back. Both
 * entry functions time and count the call, check the pointers, pack the arguments into a Call and
 * hand it to one shared runner, whose flag goes out through ifail. The forced failures, call
 * counts, last failure text and accumulated seconds are function-local statics, so they last from
 * call to call and are shared by the routines of the library.
 */
#include "routines.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "hlxexp/procedure.h"
#include "hlxexp/type.h"
#include "proclib_api.h"
#include "propsys/propsys.h"

namespace {

struct Control {
  // Above 0, returned as the flag without running the routine; below 0, the routine runs and its
  // first output becomes NaN; 0 leaves the routine alone.
  int ifail = 0;
  int calls = 0;
};

// Why the last call failed ("" after a success).
std::string& LastFailure() {
  static std::string text;
  return text;
}

std::map<std::string, Control>& Controls() {
  static std::map<std::string, Control> controls;
  return controls;
}

// Time spent inside this library's routines, in seconds.
double& RoutineSeconds() {
  static double seconds = 0.0;
  return seconds;
}

// Adds the time from its construction to its end to RoutineSeconds.
class RoutineClock {
 public:
  // Runs on early returns and exceptions too, so rejected calls also add their time.
  ~RoutineClock() {
    RoutineSeconds() += std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
  }

 private:
  std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};


}  // namespace

extern "C" PROCLIB_API void HlxProcLibFail(const char* routine, int ifail) {
  if (routine == nullptr) {
    // Resets the forced flags only; the call counts stay.
    for (auto& [name, c] : Controls()) c.ifail = 0;
    return;
  }
  // Creates the entry when the routine has not been called yet, so a failure can be set up ahead
  // of its first call.
  Controls()[routine].ifail = ifail;
}

extern "C" PROCLIB_API int HlxProcLibCalls(const char* routine) {
  if (routine == nullptr) return 0;
  auto it = Controls().find(routine);
  // Uses find rather than [] so that asking about an unknown name adds no entry.
  return it == Controls().end() ? 0 : it->second.calls;
}

extern "C" PROCLIB_API double HlxProcLibSeconds(void) { return RoutineSeconds(); }

// The pointer refers to the shared string, so a caller must copy the text before the next routine
// call changes it.
extern "C" PROCLIB_API const char* HlxProcLibLastFailure(void) { return LastFailure().c_str(); }

namespace brindle::proclibs {

void Reason(std::string why) { LastFailure() = std::move(why); }

namespace {
// Runs the routine unless a test made it fail; answers the failure flag and
// leaves why it failed in LastFailure.
int Run(const Routine& r, Control& c, Call call) {
  // Must be set before the routine runs, because Call's accessors subtract it from every offset.
  call.base = r.base;
  LastFailure().clear();
  if (c.ifail > 0) {
    Reason("made to fail by HlxProcLibFail");
    return c.ifail;
  }
  const int ifail = r.run(call);
  if (ifail == 0 && c.ifail < 0 && call.outputCount > 0) *call.Output(0) = std::nan("");
  if (ifail == 0) {
    // Drops a reason that a routine stated but then succeeded anyway.
    LastFailure().clear();
  } else if (LastFailure().empty()) {
    Reason(ifail == 2   ? "the call does not fit the routine (its component list, sizes or options)"
           : ifail == 3 ? "the property system reports a failure"
                        : "failure flag " + std::to_string(ifail));
  }
  return ifail;
}
}  // namespace

void Enter(const Routine& r, double* in, int* inDims, double* out, int* outDims, int* inOffsets,
           int* outOffsets, int* ifail, double* derivs, int* outputCount, int* inputCount, int* callType) try {
  const RoutineClock clock;
  Control& c = Controls()[r.name];
  ++c.calls;
  propsys::forget_missing_data();
  propsys::forget_failure();
  if (ifail == nullptr) return;
  if (in == nullptr || out == nullptr || inOffsets == nullptr || outOffsets == nullptr || outputCount == nullptr ||
      inputCount == nullptr || callType == nullptr) {
    Reason("an argument is missing");
    *ifail = 2;
    return;
  }
  *ifail = Run(r, c, Call{in, inDims, out, outDims, inOffsets, outOffsets, derivs, *outputCount, *inputCount, *callType});
} catch (...) {
  // Stops any exception from leaving through the extern "C" entry point.
  LastFailure() = "out of memory";  // short: no allocation
  if (ifail != nullptr) *ifail = 3;
}

void Enter13(const Routine& r, int* callType, double* in, int* inDims, double* out, int* outDims, int* inOffsets,
             int* outOffsets, int* derivCount, int* derivRows, int* derivCols, double* derivs, int* ifail) try {
  const RoutineClock clock;
  Control& c = Controls()[r.name];
  ++c.calls;
  if (ifail == nullptr) return;
  if (callType == nullptr || in == nullptr || out == nullptr || inOffsets == nullptr || outOffsets == nullptr ||
      derivCount == nullptr || *derivCount < 0 || (*derivCount > 0 && (derivRows == nullptr || derivCols == nullptr))) {
    Reason("an argument is missing");
    *ifail = 2;
    return;
  }
  Call call{in, inDims, out, outDims, inOffsets, outOffsets, derivs, 0, 0, *callType};
  call.derivCount = *derivCount;
  call.derivRows = derivRows;
  call.derivCols = derivCols;
  // This interface passes no counts, so the largest 1-based indices serve: rows 1, 1, 2 with
  // columns 1, 3, 2 give 2 outputs and 3 inputs. An empty pattern leaves both at 0.
  for (int i = 0; i < call.derivCount; ++i) {
    call.outputCount = std::max(call.outputCount, derivRows[i]);
    call.inputCount = std::max(call.inputCount, derivCols[i]);
  }
  *ifail = Run(r, c, call);
} catch (...) {
  LastFailure() = "out of memory";  // short: no allocation
  if (ifail != nullptr) *ifail = 3;
}

}  // namespace brindle::proclibs
