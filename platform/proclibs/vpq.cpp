// The procedure library "vpq": rigorous phase-equilibrium routines over the
// model's component list.
#include <cmath>
#include <vector>

#include "proclib_api.h"
#include "routines.h"
#include "system.h"

namespace brindle::proclibs {
namespace {

// Two-phase flash at given temperature and pressure.
// Inputs T, P, Z[c]; outputs Y[c], X[c], VF, HV, HL.
int FlashTP(const Call& c) {
  const propsys::System* s = CurrentSystem();
  if (s == nullptr) return 2;
  const int n = static_cast<int>(s->size());
  if (c.inDims == nullptr || c.inDims[0] != n || c.outputCount != 2 * n + 3 || c.inputCount != n + 2) return 2;
  const std::vector<double> z(c.InputArray(2), c.InputArray(2) + n);
  propsys::Flash2 f;
  const bool derivs = c.callType == 4 && c.derivs != nullptr;
  if (s->flash2(propsys::Spec::tp, c.Input(0), c.Input(1), z, f, derivs) != propsys::Status::ok) return 3;
  for (int i = 0; i < n; ++i) {
    c.Output(0)[i] = f.y[static_cast<std::size_t>(i)];
    c.Output(1)[i] = f.x[static_cast<std::size_t>(i)];
  }
  *c.Output(2) = f.vf;
  *c.Output(3) = f.hv;
  *c.Output(4) = f.hl;
  if (derivs) {
    // Result rows are T, P, VF, y, x, HV, HL; ours y, x, VF, HV, HL.
    const int cols = n + 2;
    auto row = [&](int out, int from) {
      for (int j = 0; j < cols; ++j)
        c.derivs[out * cols + j] = f.d[static_cast<std::size_t>(from * cols + j)];
    };
    for (int i = 0; i < 2 * n; ++i) row(i, 3 + i);
    row(2 * n, 2);
    row(2 * n + 1, 3 + 2 * n);
    row(2 * n + 2, 4 + 2 * n);
  }
  return 0;
}

constexpr Routine kFlashTP{"XJ55IF_gpi2fe", FlashTP};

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

constexpr Routine kPowSum{"HLX13_POWSUM", PowSum};

}  // namespace
}  // namespace brindle::proclibs

PROCLIB_ENTRY(XJ55IF_gpi2fe, kFlashTP)
PROCLIB_ENTRY13(HLX13_POWSUM, kPowSum)
