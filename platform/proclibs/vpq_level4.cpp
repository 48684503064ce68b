// The procedure library "vpq": a small routine of the level-4 interface, for
// the tests of that interface.
#include <cmath>

#include "proclib_api.h"
#include "routines.h"

namespace brindle::proclibs {
namespace {

// "HLX13_POWSUM", a small test routine of the level-4 interface: inputs X[n]
// (reals) and A (real); outputs Y[n], Y_k = X_k^A, and S, the sum of the
// Y_k. Every X_k must be positive (flag 3). The pattern must cover n + 1
// outputs (Y_1..Y_n, S) by n + 1 inputs (X_1..X_n, A), else flag 2; with
// call type 4 derivative entry i is d(output row i) / d(input column i).
int PowSum(const Call& c) {
  if (c.inDims == nullptr) return 2;
  const int n = c.inDims[0];
  if (n < 0 || c.derivCount != (n + 1) * (n + 1) || c.outputCount != n + 1 || c.inputCount != n + 1) return 2;
  const double* x = c.InputArray(0);
  const double a = c.Input(1);
  double* y = c.Output(0);
  double s = 0.0, ds = 0.0;
  for (int k = 0; k < n; ++k) {
    if (!(x[k] > 0.0)) return 3;
    y[k] = std::pow(x[k], a);
    s += y[k];
    ds += y[k] * std::log(x[k]);
  }
  *c.Output(1) = s;
  if (c.callType != 4 || c.derivs == nullptr) return 0;
  for (int i = 0; i < c.derivCount; ++i) {
    const int r = c.derivRows[i] - 1, j = c.derivCols[i] - 1;
    if (r < 0 || r > n || j < 0 || j > n) return 2;
    if (j == n)  // by A
      c.derivs[i] = r == n ? ds : y[r] * std::log(x[r]);
    else if (r == n || r == j)  // S by X_j, or Y_j by X_j
      c.derivs[i] = a * std::pow(x[j], a - 1.0);
    else
      c.derivs[i] = 0.0;
  }
  return 0;
}

}  // namespace
}  // namespace brindle::proclibs

PROCLIB_ROUTINE13(HLX13_POWSUM, PowSum)
