// The copy and mode-query routines of "brindle".
//
// XJ55IF_spcopy1 returns its one input; XJ55IF_spcopyz its input array
// element by element, and fails (flag 2) when the output array is not the
// size of the input. XJ55IF_spsolmod and XJ55IF_sprmod take no input and
// answer the host's run mode (HlxRunMode: 1 steady state, 2 dynamic). With
// call type 4 the copies write their derivatives (1 on the diagonal).
#include <algorithm>

#include "hlxexp/procedure.h"
#include "proclib_api.h"
#include "routines.h"

namespace brindle::proclibs {
namespace {

int CopyScalar(const Call& c) {
  if (c.outputCount != 1 || c.inputCount != 1) return 2;
  *c.Output(0) = c.Input(0);
  if (c.callType == 4 && c.derivs != nullptr) c.derivs[0] = 1.0;
  return 0;
}

int CopyArray(const Call& c) {
  if (c.inDims == nullptr || c.outDims == nullptr) return 2;
  const int n = c.inDims[0];
  if (n < 0 || c.outDims[0] != n || c.inputCount != n || c.outputCount != n) return 2;
  std::copy_n(c.InputArray(0), n, c.Output(0));
  if (c.callType == 4 && c.derivs != nullptr)
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) c.derivs[i * n + j] = i == j ? 1.0 : 0.0;
  return 0;
}

int RunMode(const Call& c) {
  if (c.outputCount != 1 || c.inputCount != 0) return 2;
  *c.Output(0) = HlxRunMode();
  return 0;
}

}  // namespace
}  // namespace brindle::proclibs

PROCLIB_ROUTINE(XJ55IF_spcopy1, CopyScalar)
PROCLIB_ROUTINE(XJ55IF_spcopyz, CopyArray)
PROCLIB_ROUTINE(XJ55IF_spsolmod, RunMode)
PROCLIB_ROUTINE(XJ55IF_sprmod, RunMode)
