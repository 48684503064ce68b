// Phase-equilibrium routines of "QVPropMod": the tray relations (rigorous,
// over the model's component list, and local, per component over a
// parameter block) and the local K-values (rules in equilibrium_rules.h).
//
// The free-water tray relations relate the vapour to liquid 1 for every
// component, water included, as the other rigorous forms do.
#include <vector>

#include "equilibrium_rules.h"
#include "proclib_api.h"

// The routines: each one's exported name and its function.
#define QVPROPMOD_EQUILIBRIUM_ROUTINES(X) \
  X(XJ55IF_spykxD, Tray) \
  X(XJ55IF_spykxl, TrayLocal) \
  X(XJ55IF_spykx_murphreeD, TrayMurphree) \
  X(XJ55IF_spykx_murphreel, TrayMurphreeLocal) \
  X(XJ55IF_spykx_murphreew, TrayMurphreeWater) \
  X(XJ55IF_spykxw, TrayWater) \
  X(XJ55IF_vpq0kx, KValuesLocal) \
  X(XJ55IF_vpq0kw, WaterKLocal) \
  X(XJ55IF_vpqklw, LiquidWaterKLocal) \
  X(XJ55IF_vpqkll, LiquidLiquidKLocal) \
  X(XJ55IF_vpqeqtestblock, TestBlock)

namespace brindle::proclibs {
namespace {

using namespace eq;

// Y, X, EFF, lock, T, P, VALIDPHASES -> RESID.
int Tray(const Call& c) { return TrayRelation(c, TrayArgs{false, 3, -1, 4, 5, 1}); }
// Y, X, EFF, lock, YIN, T, P, VALIDPHASES -> RESID.
int TrayMurphree(const Call& c) { return TrayRelation(c, TrayArgs{true, 3, 4, 5, 6, 1}); }
// Y, X1, EFF1, YIN, T, P -> RESID.
int TrayMurphreeWater(const Call& c) { return TrayRelation(c, TrayArgs{true, -1, 3, 4, 5, 0}); }
// Y, X1, EFF1, T, P -> RESID.
int TrayWater(const Call& c) { return TrayRelation(c, TrayArgs{false, -1, -1, 3, 4, 0}); }

int TrayLocal(const Call& c) { return LocalTrayRelation(c, false); }
int TrayMurphreeLocal(const Call& c) { return LocalTrayRelation(c, true); }

// Writes the block's local K-values as output 0 (n of the block's list),
// with derivative rows over the input values: T at column 0, P at column
// `pColumn` (-1: none), the others 0.
int WriteLocal(const Call& c, const LocalK& k, const std::vector<int>& components, int pColumn) {
  const int n = static_cast<int>(components.size());
  for (int i = 0; i < n; ++i) c.Output(0)[i] = k.k[U(components[U(i)])];
  if (c.callType != 4 || c.derivs == nullptr) return 0;
  for (int i = 0; i < n; ++i) {
    double* row = c.derivs + U(i * c.inputCount);
    for (int j = 0; j < c.inputCount; ++j) row[j] = 0.0;
    row[0] = k.dt[U(components[U(i)])];
    if (pColumn >= 0) row[pColumn] = k.dp[U(components[U(i)])];
  }
  return 0;
}

// T, P, DSID, liquid number -> K of the block's components.
int KValuesLocal(const Call& c) {
  const Block* b = HandleBlock(c, 2);
  if (b == nullptr || c.inputCount != 4) return 2;
  const int n = static_cast<int>(b->system.size());
  const int liquid = IntegerInput(c, 3);
  if (!Dims(c.outDims, {n}) || c.outputCount != n || (liquid != 1 && liquid != 2)) return 2;
  LocalK k;
  if (!LocalKValues(*b, liquid, c.Input(0), c.Input(1), k)) return 3;
  std::vector<int> all(U(n));
  for (int i = 0; i < n; ++i) all[U(i)] = i;
  return WriteLocal(c, k, all, 1);
}

// T, P, DSID -> K2W, the water K-value against free water.
int WaterKLocal(const Call& c) {
  const Block* b = HandleBlock(c, 2);
  if (b == nullptr || c.inputCount != 3 || c.outputCount != 1) return 2;
  const int w = WaterIndex(b->system);
  if (w < 0) return 2;
  LocalK k;
  if (!LocalKValues(*b, 2, c.Input(0), c.Input(1), k)) return 3;
  return WriteLocal(c, k, {w}, 1);
}

// Liquid-liquid K-values gamma1 / gamma2 of the block's liquids, of every
// component or of water; T and DSID in, no derivative (the coefficients
// are frozen).
int LiquidRatio(const Call& c, bool water) {
  const Block* b = HandleBlock(c, 1);
  if (b == nullptr || c.inputCount != 2) return 2;
  const int w = WaterIndex(b->system);
  const int n = water ? 1 : static_cast<int>(b->system.size());
  if ((water && w < 0) || (!water && !Dims(c.outDims, {n})) || c.outputCount != n) return 2;
  std::vector<double> g1, g2;
  if (!FrozenGamma(*b, 1, g1) || !FrozenGamma(*b, 2, g2)) return 3;
  for (int i = 0; i < n; ++i) {
    const std::size_t j = U(water ? w : i);
    c.Output(0)[i] = g1[j] / g2[j];
  }
  if (c.callType == 4 && c.derivs != nullptr)
    for (int j = 0; j < n * c.inputCount; ++j) c.derivs[j] = 0.0;
  return 0;
}
int LiquidWaterKLocal(const Call& c) { return LiquidRatio(c, true); }
int LiquidLiquidKLocal(const Call& c) { return LiquidRatio(c, false); }

// For tests of the local forms: a parameter block over the published
// component list fitted at T, P and the compositions X1 and X2 of its two
// liquids (either may be empty); T, P, X1, X2 -> DSID.
int TestBlock(const Call& c) {
  const propsys::System* s = CurrentSystem();
  if (s == nullptr || c.inDims == nullptr || c.inputCount != 2 + c.inDims[0] + c.inDims[1] || c.outputCount != 1)
    return 2;
  BlockPhases phases;
  phases.t = c.Input(0);
  phases.p = c.Input(1);
  phases.liquid1.assign(c.InputArray(2), c.InputArray(2) + c.inDims[0]);
  phases.liquid2.assign(c.InputArray(3), c.InputArray(3) + c.inDims[1]);
  const double h = StoreBlock("XJ55IF_vpqeqtestblock", {phases.t, phases.p}, phases);
  *c.Output(0) = h;
  return h > 0 ? 0 : 2;
}

}  // namespace
}  // namespace brindle::proclibs

QVPROPMOD_EQUILIBRIUM_ROUTINES(PROCLIB_ROUTINE)
