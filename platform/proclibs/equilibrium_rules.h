// What the phase-equilibrium routines of both stand-in libraries share:
// reading their arguments, the property system's K-values and activity
// coefficients, and the tray relations with their derivatives.
//
// Rules of these routines (beyond routines.h):
// - Rigorous K-values are the property system's: K = gamma Psat / P over an
//   ideal vapour, so they depend on the liquid alone and the vapour
//   composition given beside it has no influence.
// - The water component is the one named "WATER" or with formula H2O; a
//   routine that needs it fails with flag 2 when the list has none.
// - The local routines work from the parameter block that their handle
//   names (blocks.h), over the block's component list. Their model keeps
//   the activity coefficients frozen at the block's state (its temperature
//   and the composition of the liquid concerned; 1 where the block holds no
//   composition of that liquid, as for free water): vapour-liquid K = gamma
//   Psat(T) / P, liquid-liquid K = gamma1 / gamma2, and the liquid-water K
//   the same for water. The handle has no derivative.
// - The polymer forms compute as their rigorous forms: the polymer
//   attributes (ZMOMC, SFLOWC, SMOMC) are checked for shape only.
// - Texts travel as 40-character fields; trailing blanks and NULs are not
//   part of a text.
#pragma once

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "blocks.h"
#include "routines.h"
#include "system.h"

namespace brindle::proclibs::eq {

using propsys::ComponentProperty;
using propsys::Phase;
using propsys::Status;
using propsys::System;
using propsys::Values;

inline std::size_t U(int i) { return static_cast<std::size_t>(i); }

// The dimension sizes given are exactly `want`.
inline bool Dims(const int* given, std::initializer_list<int> want) {
  if (want.size() == 0) return true;
  if (given == nullptr) return false;
  for (int w : want)
    if (*given++ != w) return false;
  return true;
}

inline int WaterIndex(const System& s) {
  const int i = s.index("H2O");
  return i >= 0 ? i : s.index("WATER");
}

// An integer input: a 32-bit integer at the start of its unit.
inline int IntegerInput(const Call& c, int arg) {
  int v = 0;
  std::memcpy(&v, c.in + (c.inOffsets[arg] - 1), sizeof v);
  return v;
}

// Field k of a text input, without trailing blanks and NULs.
inline std::string TextInput(const Call& c, int arg, int k = 0) {
  const char* f = reinterpret_cast<const char*>(c.in + (c.inOffsets[arg] - 1)) + 40 * k;
  std::size_t n = 40;
  while (n > 0 && (f[n - 1] == ' ' || f[n - 1] == '\0')) --n;
  return std::string(f, n);
}

inline std::vector<double> Uniform(std::size_t n) { return std::vector<double>(n, 1.0 / static_cast<double>(n)); }

// A per-component property at (T, P, x), derivatives n rows of (T, P, x).
inline bool Property(const System& s, ComponentProperty what, Phase ph, double t, double p, const double* x,
                     Values& out, bool derivatives) {
  return s.component_property(what, ph, t, p, std::span<const double>(x, s.size()), out, derivatives) == Status::ok;
}

// Pure-component vapour pressures at T, with d/dT in `dt`.
inline bool VapourPressures(const System& s, double t, std::vector<double>& psat, std::vector<double>* dt) {
  Values v;
  const std::vector<double> x = Uniform(s.size());
  if (!Property(s, ComponentProperty::vapour_pressure, Phase::liquid, t, 1.0, x.data(), v, dt != nullptr)) return false;
  psat = v.values;
  if (dt != nullptr) {
    dt->assign(s.size(), 0.0);
    for (std::size_t i = 0; i < s.size(); ++i) (*dt)[i] = v.d[i * (s.size() + 2)];
  }
  return true;
}

// Activity coefficients of a block's liquid (1 or 2), frozen at the
// block's state; false when the property system refuses that state.
inline bool FrozenGamma(const Block& b, int liquid, std::vector<double>& g) {
  const std::vector<double>& x = liquid == 2 ? b.phases.liquid2 : b.phases.liquid1;
  g.assign(b.system.size(), 1.0);
  if (x.size() != b.system.size()) return true;
  Values v;
  if (!Property(b.system, ComponentProperty::activity_coefficient, Phase::liquid, b.phases.t,
                b.phases.p > 0 ? b.phases.p : 1.0, x.data(), v, false))
    return false;
  g = v.values;
  return true;
}

// Vapour-liquid K-values of the local model against a block's liquid:
// gamma Psat(T) / P, derivatives by T and P.
struct LocalK {
  std::vector<double> k, dt, dp;
};
inline bool LocalKValues(const Block& b, int liquid, double t, double p, LocalK& out) {
  std::vector<double> psat, dpsat, g;
  if (!(p > 0) || !FrozenGamma(b, liquid, g) || !VapourPressures(b.system, t, psat, &dpsat)) return false;
  const std::size_t n = b.system.size();
  out.k.assign(n, 0.0);
  out.dt.assign(n, 0.0);
  out.dp.assign(n, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    out.k[i] = g[i] * psat[i] / p;
    out.dt[i] = g[i] * dpsat[i] / p;
    out.dp[i] = -g[i] * psat[i] / (p * p);
  }
  return true;
}

// The block of a handle input, or null.
inline const Block* HandleBlock(const Call& c, int arg) { return FindBlock(c.Input(arg)); }

// One tray relation of component i against a K-value K:
//   vaporisation  R = y - EFF a,                 a = K (1 + lock) x
//   Murphree      R = y - (yin + EFF (a - yin))
// with its partial derivatives.
struct Tray {
  double r, dy, dx, deff, dlock, dyin, dk;
};
inline Tray Relation(bool murphree, double y, double x, double eff, double lock, double yin, double k) {
  const double a = k * (1.0 + lock) * x;
  Tray t{};
  t.dy = 1.0;
  if (murphree) {
    t.r = y - (yin + eff * (a - yin));
    t.deff = -(a - yin);
    t.dyin = -(1.0 - eff);
  } else {
    t.r = y - eff * a;
    t.deff = -a;
  }
  t.dx = -eff * k * (1.0 + lock);
  t.dlock = -eff * k * x;
  t.dk = -eff * (1.0 + lock) * x;
  return t;
}

// The rigorous tray relation over n components. Arguments: Y, X, EFF as
// arrays 0, 1, 2; then lock and (Murphree) YIN, T and P at the argument
// positions given (-1: none, taken as 0). Derivative columns, when asked
// for, follow the input values: Y, X, EFF, lock, [YIN], T, P and `extra`
// trailing columns (texts), which stay 0.
struct TrayArgs {
  bool murphree;
  int lock, yin, t, p;
  int extra;
};
inline int TrayRelation(const Call& c, const TrayArgs& a) {
  const System* s = CurrentSystem();
  if (s == nullptr) return 2;
  const int n = static_cast<int>(s->size());
  const int arrays = a.murphree ? 4 : 3;
  const int inputs = arrays * n + (a.lock >= 0 ? 1 : 0) + 2 + a.extra;
  if (c.inDims == nullptr || c.outDims == nullptr || c.outDims[0] != n || c.outputCount != n || c.inputCount != inputs)
    return 2;
  for (int j = 0; j < arrays; ++j)
    if (c.inDims[j] != n) return 2;
  const double* y = c.InputArray(0);
  const double* x = c.InputArray(1);
  const double* eff = c.InputArray(2);
  const double* yin = a.murphree ? c.InputArray(a.yin) : nullptr;
  const double lock = a.lock >= 0 ? c.Input(a.lock) : 0.0;
  const bool derivs = c.callType == 4 && c.derivs != nullptr;
  Values k;
  if (!Property(*s, ComponentProperty::k_value, Phase::liquid, c.Input(a.t), c.Input(a.p), x, k, derivs)) return 3;
  // Columns of the blocks in the derivative row.
  const int cy = 0, cx = n, ce = 2 * n;
  int next = 3 * n;
  const int cl = a.lock >= 0 ? next++ : -1;
  const int cyin = a.murphree ? (next += n) - n : -1;
  const int ct = next, cp = next + 1;
  double* out = c.Output(0);
  for (int i = 0; i < n; ++i) {
    const Tray r = Relation(a.murphree, y[i], x[i], eff[i], lock, yin != nullptr ? yin[i] : 0.0, k.values[U(i)]);
    out[i] = r.r;
    if (!derivs) continue;
    double* row = c.derivs + U(i) * U(inputs);
    for (int j = 0; j < inputs; ++j) row[j] = 0.0;
    const double* dk = k.d.data() + U(i) * U(n + 2);
    row[cy + i] = r.dy;
    row[cx + i] = r.dx;
    for (int j = 0; j < n; ++j) row[cx + j] += r.dk * dk[2 + j];
    row[ce + i] = r.deff;
    if (cl >= 0) row[cl] = r.dlock;
    if (cyin >= 0) row[cyin + i] = r.dyin;
    row[ct] = r.dk * dk[0];
    row[cp] = r.dk * dk[1];
  }
  return 0;
}

// The local tray relation of one component: y, x, eff, lock, [yin], T, P,
// name, DSID, liquid number (1 or 2), every argument a scalar.
inline int LocalTrayRelation(const Call& c, bool murphree) {
  const int shift = murphree ? 1 : 0;
  const int inputs = 9 + shift;
  if (c.outputCount != 1 || c.inputCount != inputs) return 2;
  const Block* b = HandleBlock(c, 7 + shift);
  const int liquid = IntegerInput(c, 8 + shift);
  if (b == nullptr || (liquid != 1 && liquid != 2)) return 2;
  const int i = b->system.index(TextInput(c, 6 + shift));
  if (i < 0) return 2;
  LocalK k;
  if (!LocalKValues(*b, liquid, c.Input(4 + shift), c.Input(5 + shift), k)) return 3;
  const double yin = murphree ? c.Input(4) : 0.0;
  const Tray r = Relation(murphree, c.Input(0), c.Input(1), c.Input(2), c.Input(3), yin, k.k[U(i)]);
  *c.Output(0) = r.r;
  if (c.callType == 4 && c.derivs != nullptr) {
    double* row = c.derivs;
    for (int j = 0; j < inputs; ++j) row[j] = 0.0;
    row[0] = r.dy;
    row[1] = r.dx;
    row[2] = r.deff;
    row[3] = r.dlock;
    if (murphree) row[4] = r.dyin;
    row[4 + shift] = r.dk * k.dt[U(i)];
    row[5 + shift] = r.dk * k.dp[U(i)];
  }
  return 0;
}

}  // namespace brindle::proclibs::eq
