// Phase-equilibrium routines of "QVPropMod": the tray relations (rigorous,
// over the model's component list, and local, per component over a
// parameter block) and the local K-values (rules in equilibrium_rules.h).
//
// The free-water tray relations relate the vapour to liquid 1 for every
// component, water included, as the other rigorous forms do.
#include <vector>

#include "equilibrium_rules.h"
#include "proclib_api.h"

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
  if (!LocalKValues(b->system, c.Input(0), c.Input(1), k)) return 3;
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
  if (!LocalKValues(b->system, c.Input(0), c.Input(1), k)) return 3;
  return WriteLocal(c, k, {w}, 1);
}

// Liquid-liquid and liquid-water K-values of the ideal local model: 1, of
// every component or of water; T and DSID in, no derivative.
int UnitK(const Call& c, bool water) {
  const Block* b = HandleBlock(c, 1);
  if (b == nullptr || c.inputCount != 2) return 2;
  const int n = water ? 1 : static_cast<int>(b->system.size());
  if ((water && WaterIndex(b->system) < 0) || (!water && !Dims(c.outDims, {n})) || c.outputCount != n) return 2;
  for (int i = 0; i < n; ++i) c.Output(0)[i] = 1.0;
  if (c.callType == 4 && c.derivs != nullptr)
    for (int j = 0; j < n * c.inputCount; ++j) c.derivs[j] = 0.0;
  return 0;
}
int LiquidWaterKLocal(const Call& c) { return UnitK(c, true); }
int LiquidLiquidKLocal(const Call& c) { return UnitK(c, false); }

// For tests of the local forms: a parameter block over the published
// component list holding the given temperature; T -> DSID.
int TestBlock(const Call& c) {
  if (c.inputCount != 1 || c.outputCount != 1) return 2;
  const double h = StoreBlock("XJ55IF_vpqeqtestblock", {c.Input(0)});
  *c.Output(0) = h;
  return h > 0 ? 0 : 2;
}

constexpr Routine kTray{"XJ55IF_spykxD", Tray};
constexpr Routine kTrayLocal{"XJ55IF_spykxl", TrayLocal};
constexpr Routine kTrayMurphree{"XJ55IF_spykx_murphreeD", TrayMurphree};
constexpr Routine kTrayMurphreeLocal{"XJ55IF_spykx_murphreel", TrayMurphreeLocal};
constexpr Routine kTrayMurphreeWater{"XJ55IF_spykx_murphreew", TrayMurphreeWater};
constexpr Routine kTrayWater{"XJ55IF_spykxw", TrayWater};
constexpr Routine kKValuesLocal{"XJ55IF_vpq0kx", KValuesLocal};
constexpr Routine kWaterKLocal{"XJ55IF_vpq0kw", WaterKLocal};
constexpr Routine kLiquidWaterKLocal{"XJ55IF_vpqklw", LiquidWaterKLocal};
constexpr Routine kLiquidLiquidKLocal{"XJ55IF_vpqkll", LiquidLiquidKLocal};
constexpr Routine kTestBlock{"XJ55IF_vpqeqtestblock", TestBlock};

}  // namespace
}  // namespace brindle::proclibs

PROCLIB_ENTRY(XJ55IF_spykxD, kTray)
PROCLIB_ENTRY(XJ55IF_spykxl, kTrayLocal)
PROCLIB_ENTRY(XJ55IF_spykx_murphreeD, kTrayMurphree)
PROCLIB_ENTRY(XJ55IF_spykx_murphreel, kTrayMurphreeLocal)
PROCLIB_ENTRY(XJ55IF_spykx_murphreew, kTrayMurphreeWater)
PROCLIB_ENTRY(XJ55IF_spykxw, kTrayWater)
PROCLIB_ENTRY(XJ55IF_vpq0kx, kKValuesLocal)
PROCLIB_ENTRY(XJ55IF_vpq0kw, kWaterKLocal)
PROCLIB_ENTRY(XJ55IF_vpqklw, kLiquidWaterKLocal)
PROCLIB_ENTRY(XJ55IF_vpqkll, kLiquidLiquidKLocal)
PROCLIB_ENTRY(XJ55IF_vpqeqtestblock, kTestBlock)
