// Phase-equilibrium routines of "vpq" over the model's component list:
// K-values, free-water, liquid-water and liquid-liquid K-values, the polymer
// tray relation, fugacity and activity coefficients, polymer log ratios and
// vapour pressures (rules in equilibrium_rules.h).
//
// Choices of these routines where their callers leave the meaning open:
// - Free water: K1W is the water K-value against liquid 1, K2W against pure
//   water (Psat / P); KLW = K1W / K2W, the water activity coefficient of
//   liquid 1. Liquid-liquid: K = gamma(x1) / gamma(x2).
// - Fugacity coefficients: liquid gamma Psat / P, vapour 1 (ideal gas),
//   solid Psat(T) / P of each pure condensed component.
// - Unsymmetric activity coefficients: a component named in the text array is
//   a solute, referred to infinite dilution in the other components: gamma* =
//   gamma(x) / gamma(x0), x0 being x without the solutes (renormalised); the
//   others keep gamma. Blank names are passed over; a name not in the list is
//   a failure (flag 2), and so is a composition with no solvent (flag 3).
// - The initialising form: x[n], T, P, g[n], solute names -> sum x ln
//   gamma*(x), and the routine returns x normalised to sum 1, g = gamma*
//   and the solute names in the list's own spelling in its input slots.
// - Polymer log ratios: ln of the number-average degree of polymerisation
//   (sum SFLOWC / ZMOMC) and ln of the polydispersity (SMOMC ZMOMC /
//   (sum SFLOWC)^2); every moment must be positive (flag 3). The phase does
//   not enter.
// - Vapour pressures: the mixture's is its bubble pressure sum x gamma Psat
//   (x normalised), the same in the three-phase form; the free-water form
//   adds the vapour pressure of a free-water liquid to the bubble pressure of
//   the water-free liquid (Psat of water alone when nothing else is there).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "equilibrium_rules.h"
#include "proclib_api.h"

// The routines: each one's exported name and its function.
#define VPQ_EQUILIBRIUM_ROUTINES(X) \
  X(XJ55IF_gpid0kx, KValues) \
  X(XJ55IF_gpipkvl, KValuesPolymer) \
  X(XJ55IF_spykxp, TrayPolymer) \
  X(XJ55IF_gpikvw, WaterKValuesRigorous) \
  X(XJ55IF_gpipkvw, WaterKValuesPolymer) \
  X(XJ55IF_gpiklw, LiquidWaterK) \
  X(XJ55IF_gpipklw, LiquidWaterKPolymer) \
  X(XJ55IF_gpidkll, LiquidLiquidRigorous) \
  X(XJ55IF_gpipkll, LiquidLiquidPolymer) \
  X(XJ55IF_gpidlfu, FugacityLiquid) \
  X(XJ55IF_gpidvfu, FugacityVapour) \
  X(XJ55IF_gpisfu, FugacitySolid) \
  X(XJ55IF_gpipful, FugacityLiquidPolymer) \
  X(XJ55IF_gpipfuv, FugacityVapourPolymer) \
  X(XJ55IF_gpilax, Activity) \
  X(XJ55IF_gpiluax, ActivityUnsymmetric) \
  X(XJ55IF_gpiluaxini, ActivityInitial) \
  X(XJ55IF_gpiplrl, LogRatios) \
  X(XJ55IF_gpiplrv, LogRatios) \
  X(XJ55IF_gpi0px, VapourPressure) \
  X(XJ55IF_gpi3px, VapourPressure) \
  X(XJ55IF_gpizp0, VapourPressuresEach) \
  X(XJ55IF_gpiwpx, VapourPressureWater)

namespace brindle::proclibs {
namespace {

using namespace eq;

// The published list's system and its size, or null.
const System* Listed(int& n) {
  const System* s = CurrentSystem();
  n = s != nullptr ? static_cast<int>(s->size()) : 0;
  return s;
}

// Inputs T, P, x[n] followed by the polymer's ZMOMC, SFLOWC[s], SMOMC and
// `tailArrays` further arrays of n: true when the call has that shape.
bool PolymerShape(const Call& c, int n, int tailArrays) {
  if (c.inDims == nullptr || c.inDims[0] != n || c.inDims[1] < 0) return false;
  for (int j = 0; j < tailArrays; ++j)
    if (c.inDims[2 + j] != n) return false;
  return c.inputCount == n * (1 + tailArrays) + 4 + c.inDims[1];
}

// Writes `values` to output 0 and, asked for derivatives, rows of (T, P,
// x) from `d` padded with `pad` zero columns.
void WriteArray(const Call& c, const Values& v, int pad) {
  const int n = static_cast<int>(v.values.size());
  for (int i = 0; i < n; ++i) c.Output(0)[i] = v.values[U(i)];
  if (c.callType != 4 || c.derivs == nullptr) return;
  const int cols = n + 2 + pad;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < cols; ++j) c.derivs[i * cols + j] = j < n + 2 ? v.d[U(i * (n + 2) + j)] : 0.0;
}

// A per-component property of T, P, x: the plain form (T, P, x[n]), the
// vapour-liquid form with y[n] after x, or the polymer form.
enum class Form { plain, with_vapour, polymer, polymer_with_vapour };
int PerComponent(const Call& c, ComponentProperty what, Phase ph, Form form) {
  int n = 0;
  const System* s = Listed(n);
  if (s == nullptr) return 2;
  bool shaped = false;
  switch (form) {
    case Form::plain: shaped = Dims(c.inDims, {n}) && c.inputCount == n + 2; break;
    case Form::with_vapour: shaped = Dims(c.inDims, {n, n}) && c.inputCount == 2 * n + 2; break;
    case Form::polymer: shaped = PolymerShape(c, n, 0); break;
    case Form::polymer_with_vapour: shaped = PolymerShape(c, n, 1); break;
  }
  if (!shaped || !Dims(c.outDims, {n}) || c.outputCount != n) return 2;
  const bool derivs = c.callType == 4 && c.derivs != nullptr;
  Values v;
  if (!Property(*s, what, ph, c.Input(0), c.Input(1), c.InputArray(2), v, derivs)) return 3;
  WriteArray(c, v, form == Form::with_vapour ? n : 0);
  return 0;
}

int KValues(const Call& c) { return PerComponent(c, ComponentProperty::k_value, Phase::liquid, Form::with_vapour); }
int KValuesPolymer(const Call& c) {
  return PerComponent(c, ComponentProperty::k_value, Phase::liquid, Form::polymer_with_vapour);
}
int FugacityLiquid(const Call& c) {
  return PerComponent(c, ComponentProperty::fugacity_coefficient, Phase::liquid, Form::plain);
}
int FugacityVapour(const Call& c) {
  return PerComponent(c, ComponentProperty::fugacity_coefficient, Phase::vapour, Form::plain);
}
int FugacityLiquidPolymer(const Call& c) {
  return PerComponent(c, ComponentProperty::fugacity_coefficient, Phase::liquid, Form::polymer);
}
int FugacityVapourPolymer(const Call& c) {
  return PerComponent(c, ComponentProperty::fugacity_coefficient, Phase::vapour, Form::polymer);
}
int Activity(const Call& c) {
  return PerComponent(c, ComponentProperty::activity_coefficient, Phase::liquid, Form::plain);
}

// Each pure condensed component: Psat(T) / P.
int FugacitySolid(const Call& c) {
  int n = 0;
  const System* s = Listed(n);
  if (s == nullptr) return 2;
  if (!Dims(c.inDims, {n}) || !Dims(c.outDims, {n}) || c.inputCount != n + 2 || c.outputCount != n) return 2;
  const double p = c.Input(1);
  std::vector<double> psat;
  if (!(p > 0) || !VapourPressures(*s, c.Input(0), psat, nullptr)) return 3;
  for (int i = 0; i < n; ++i) c.Output(0)[i] = psat[U(i)] / p;
  return 0;
}

// Polymer tray relation: Y, X, EFF, lock, T, P, ZMOMC, SFLOWC[s], SMOMC,
// VALIDPHASES -> RESID.
int TrayPolymer(const Call& c) {
  if (c.inDims == nullptr || c.inDims[3] < 0) return 2;
  return TrayRelation(c, TrayArgs{false, 3, -1, 4, 5, 3 + c.inDims[3]});
}

// Free-water K-values K1W, K2W from T, P, X1 (and the polymer inputs) and
// Y; the liquid-water K-value KLW = K1W / K2W.
int WaterKValues(const Call& c, bool polymer, bool ratio) {
  int n = 0;
  const System* s = Listed(n);
  if (s == nullptr) return 2;
  const int arrays = ratio ? 0 : 1;
  const bool shaped = polymer ? PolymerShape(c, n, arrays)
                              : (ratio ? Dims(c.inDims, {n}) : Dims(c.inDims, {n, n})) && c.inputCount == (1 + arrays) * n + 2;
  const int w = WaterIndex(*s);
  if (!shaped || c.outputCount != (ratio ? 1 : 2) || w < 0) return 2;
  Values k;
  std::vector<double> psat;
  const double t = c.Input(0), p = c.Input(1);
  if (!Property(*s, ComponentProperty::k_value, Phase::liquid, t, p, c.InputArray(2), k, false) ||
      !VapourPressures(*s, t, psat, nullptr) || !(psat[U(w)] > 0))
    return 3;
  const double k1w = k.values[U(w)], k2w = psat[U(w)] / p;
  if (ratio) {
    *c.Output(0) = k1w / k2w;
  } else {
    *c.Output(0) = k1w;
    *c.Output(1) = k2w;
  }
  return 0;
}
int WaterKValuesRigorous(const Call& c) { return WaterKValues(c, false, false); }
int WaterKValuesPolymer(const Call& c) { return WaterKValues(c, true, false); }
int LiquidWaterK(const Call& c) { return WaterKValues(c, false, true); }
int LiquidWaterKPolymer(const Call& c) { return WaterKValues(c, true, true); }

// Liquid-liquid K-values gamma(x1) / gamma(x2): T, P, X1, X2 -> K with
// derivatives over T, P, X1, X2; the polymer form has the polymer inputs
// between X1 and X2.
int LiquidLiquidK(const Call& c, bool polymer) {
  int n = 0;
  const System* s = Listed(n);
  if (s == nullptr) return 2;
  const bool shaped = polymer ? PolymerShape(c, n, 1) : Dims(c.inDims, {n, n}) && c.inputCount == 2 * n + 2;
  if (!shaped || !Dims(c.outDims, {n}) || c.outputCount != n) return 2;
  const bool derivs = !polymer && c.callType == 4 && c.derivs != nullptr;
  const double t = c.Input(0), p = c.Input(1);
  Values g1, g2;
  if (!Property(*s, ComponentProperty::activity_coefficient, Phase::liquid, t, p, c.InputArray(2), g1, derivs) ||
      !Property(*s, ComponentProperty::activity_coefficient, Phase::liquid, t, p, c.InputArray(polymer ? 6 : 3), g2,
                derivs))
    return 3;
  const int cols = 2 * n + 2;
  for (int i = 0; i < n; ++i) {
    const double a = g1.values[U(i)], b = g2.values[U(i)];
    c.Output(0)[i] = a / b;
    if (!derivs) continue;
    const double* da = g1.d.data() + U(i * (n + 2));
    const double* db = g2.d.data() + U(i * (n + 2));
    double* row = c.derivs + U(i * cols);
    row[0] = (da[0] * b - a * db[0]) / (b * b);
    row[1] = (da[1] * b - a * db[1]) / (b * b);
    for (int j = 0; j < n; ++j) {
      row[2 + j] = da[2 + j] / b;
      row[2 + n + j] = -a * db[2 + j] / (b * b);
    }
  }
  return 0;
}
int LiquidLiquidRigorous(const Call& c) { return LiquidLiquidK(c, false); }
int LiquidLiquidPolymer(const Call& c) { return LiquidLiquidK(c, true); }

// Unsymmetric activity coefficients of composition x with the solutes named
// in `names`, into `out`.
int Unsymmetric(const System& s, double t, double p, const double* x, const std::vector<std::string>& names,
                std::vector<double>& out) {
  const std::size_t n = s.size();
  std::vector<bool> solute(n, false);
  for (const std::string& name : names) {
    if (name.empty()) continue;
    const int i = s.index(name);
    if (i < 0) return 2;
    solute[U(i)] = true;
  }
  Values g, g0;
  if (!Property(s, ComponentProperty::activity_coefficient, Phase::liquid, t, p, x, g, false)) return 3;
  out = g.values;
  std::vector<double> x0(x, x + n);
  double solvent = 0.0;
  bool any = false;
  for (std::size_t i = 0; i < n; ++i) {
    if (solute[i]) {
      x0[i] = 0.0;
      any = true;
    }
    solvent += x0[i];
  }
  if (!any) return 0;
  if (!(solvent > 0) ||
      !Property(s, ComponentProperty::activity_coefficient, Phase::liquid, t, p, x0.data(), g0, false))
    return 3;
  for (std::size_t i = 0; i < n; ++i)
    if (solute[i]) out[i] /= g0.values[i];
  return 0;
}

std::vector<std::string> Texts(const Call& c, int arg, int count) {
  std::vector<std::string> names;
  for (int k = 0; k < count; ++k) names.push_back(TextInput(c, arg, k));
  return names;
}

// T, P, x[n], names[m] -> gamma*[n].
int ActivityUnsymmetric(const Call& c) {
  int n = 0;
  const System* s = Listed(n);
  if (s == nullptr) return 2;
  if (c.inDims == nullptr || c.inDims[0] != n || c.inDims[1] < 0 || !Dims(c.outDims, {n}) ||
      c.inputCount != n + 2 + c.inDims[1] || c.outputCount != n)
    return 2;
  std::vector<double> g;
  if (const int r = Unsymmetric(*s, c.Input(0), c.Input(1), c.InputArray(2), Texts(c, 3, c.inDims[1]), g); r != 0)
    return r;
  for (int i = 0; i < n; ++i) c.Output(0)[i] = g[U(i)];
  return 0;
}

// x[n], T, P, g[n], names[m] -> sum x ln gamma*; returns x normalised, g =
// gamma* and the names in the list's spelling in its input slots.
int ActivityInitial(const Call& c) {
  int n = 0;
  const System* s = Listed(n);
  if (s == nullptr) return 2;
  if (c.inDims == nullptr || c.inDims[0] != n || c.inDims[1] != n || c.inDims[2] < 0 ||
      c.inputCount != 2 * n + 2 + c.inDims[2] || c.outputCount != 1)
    return 2;
  double* x = c.in + (c.inOffsets[0] - 1);
  double sum = 0.0;
  for (int i = 0; i < n; ++i) sum += x[i];
  std::vector<double> g;
  if (const int r = Unsymmetric(*s, c.Input(1), c.Input(2), x, Texts(c, 4, c.inDims[2]), g); r != 0) return r;
  double* estimate = c.in + (c.inOffsets[3] - 1);
  double gibbs = 0.0;
  for (int i = 0; i < n; ++i) {
    x[i] /= sum;
    estimate[i] = g[U(i)];
    if (x[i] > 0) gibbs += x[i] * std::log(g[U(i)]);
  }
  // The solutes in the list's own spelling.
  char* fields = reinterpret_cast<char*>(c.in + (c.inOffsets[4] - 1));
  for (int k = 0; k < c.inDims[2]; ++k) {
    const std::string name = TextInput(c, 4, k);
    if (name.empty()) continue;
    const std::string& own = s->component(U(s->index(name))).name;
    std::memset(fields + 40 * k, ' ', 40);
    std::memcpy(fields + 40 * k, own.data(), std::min<std::size_t>(own.size(), 40));
  }
  *c.Output(0) = gibbs;
  return 0;
}

// T, P, x[n], ZMOMC, SFLOWC[s], SMOMC -> ln DPn, ln PDI.
int LogRatios(const Call& c) {
  int n = 0;
  if (Listed(n) == nullptr) return 2;
  if (!PolymerShape(c, n, 0) || c.outputCount != 2) return 2;
  const int segments = c.inDims[1];
  const double* flows = c.InputArray(4);
  double first = 0.0;
  for (int j = 0; j < segments; ++j) first += flows[j];
  const double zeroth = c.Input(3), second = c.Input(5);
  if (!(zeroth > 0) || !(first > 0) || !(second > 0)) return 3;
  *c.Output(0) = std::log(first / zeroth);
  *c.Output(1) = std::log(second * zeroth / (first * first));
  return 0;
}

// Bubble pressure sum x gamma Psat of composition x (normalised).
bool BubblePressure(const System& s, double t, const std::vector<double>& x, double& p) {
  double sum = 0.0;
  for (double v : x) sum += v;
  Values k;
  if (!(sum > 0) || !Property(s, ComponentProperty::k_value, Phase::liquid, t, 1.0, x.data(), k, false)) return false;
  p = 0.0;
  for (std::size_t i = 0; i < x.size(); ++i) p += x[i] / sum * k.values[i];
  return true;
}

// T, x[n] -> the mixture's vapour pressure; with free water when `water`.
int MixturePressure(const Call& c, bool water) {
  int n = 0;
  const System* s = Listed(n);
  if (s == nullptr) return 2;
  if (!Dims(c.inDims, {n}) || c.inputCount != n + 1 || c.outputCount != 1) return 2;
  const double t = c.Input(0);
  std::vector<double> x(c.InputArray(1), c.InputArray(1) + n);
  if (!water) return BubblePressure(*s, t, x, *c.Output(0)) ? 0 : 3;
  const int w = WaterIndex(*s);
  if (w < 0) return 2;
  std::vector<double> psat;
  if (!VapourPressures(*s, t, psat, nullptr)) return 3;
  x[U(w)] = 0.0;
  double rest = 0.0, sum = 0.0;
  for (double v : x) sum += v;
  if (sum > 0 && !BubblePressure(*s, t, x, rest)) return 3;
  *c.Output(0) = psat[U(w)] + rest;
  return 0;
}
int VapourPressure(const Call& c) { return MixturePressure(c, false); }
int VapourPressureWater(const Call& c) { return MixturePressure(c, true); }

// T -> Psat of each component.
int VapourPressuresEach(const Call& c) {
  int n = 0;
  const System* s = Listed(n);
  if (s == nullptr) return 2;
  if (!Dims(c.outDims, {n}) || c.inputCount != 1 || c.outputCount != n) return 2;
  std::vector<double> psat;
  if (!VapourPressures(*s, c.Input(0), psat, nullptr)) return 3;
  for (int i = 0; i < n; ++i) c.Output(0)[i] = psat[U(i)];
  return 0;
}

}  // namespace
}  // namespace brindle::proclibs

VPQ_EQUILIBRIUM_ROUTINES(PROCLIB_ROUTINE)
