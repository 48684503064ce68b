// The procedure library "brindle": a routine that writes its inputs back,
// with which the procedure calls' write-back is tested.
#include <cmath>

#include "proclib_api.h"
#include "routines.h"

namespace brindle::proclibs {
namespace {

// Scales a composition to a given total, in place: inputs TOTAL, Z[n];
// output the first element as scaled. The scaled Z is left in the input,
// for the caller to write back. Fails (3) when Z does not sum to a positive
// number.
int ScaleComposition(const Call& c) {
  if (c.inDims == nullptr || c.outputCount != 1) return 2;
  const int n = c.inDims[0];
  if (n <= 0 || c.inputCount != n + 1) return 2;
  double* z = c.InputToWrite(1);
  double sum = 0.0;
  for (int i = 0; i < n; ++i) sum += z[i];
  if (!(sum > 0.0) || !std::isfinite(sum)) return 3;
  const double scale = c.Input(0) / sum;
  for (int i = 0; i < n; ++i) z[i] *= scale;
  *c.Output(0) = z[0];
  return 0;
}

}  // namespace
}  // namespace brindle::proclibs

PROCLIB_ROUTINE(XJ55IF_spnormz, ScaleComposition)
