// The property-by-name and pH routines of "vpq".
//
// XJ55IF_gpipz (name, Z), XJ55IF_gpipzu (name, Z, percent) and
// XJ55IF_gpipzpu (name, Z, pressure, percent) answer the named property of
// the composition Z; a routine fails (flag 2) for a name it does not take.
// The names, each by a simple rule over the property system:
//   "SG"        specific gravity at 60 F: the liquid mass density at
//               15.5556 C and 1.01325 bar over 999.012 kg/m3 (water at 60 F)
//   "WAT"       Watson factor: (1.8 Tb)^(1/3) / SG, Tb (K) the molar mean of
//               the components' normal boiling points
//   "CETANENO"  cetane index 454.74 - 1641.416 D + 774.74 D^2 - 0.554 B
//               + 97.803 (log10 B)^2, D = 0.999012 SG (g/ml), B the mean
//               boiling point in C
//   "REIDVP"    the bubble pressure at 37.8 C (bar), of both liquids where
//               the liquid splits
//   "QVALGRS"   gross heating value (MJ/kg): the heat of burning the
//               molecules to CO2 and liquid water, from the formation data;
//               water, ions and salts do not burn
//   "QVALNET"   net heating value: the same with water vapour
//   "D86T"      (percent) the temperature (C) at that liquid-volume percent
//               distilled: the components' normal boiling points laid over
//               the cumulative liquid volume in boiling order, averaged with
//               smoothed interval memberships (logistic edges 2 percent
//               wide), so a component without volume has no weight
//   "D1160T"    (pressure, percent) the same with the boiling points at the
//               given pressure (bar) from the components' vapour-pressure
//               equations
// XJ55IF_gpipztp (name, Z, T, P) answers one value per component: "PSAT"
// the vapour pressures (bar) at T, "KVL" the K-values of a liquid of
// composition Z at T and P; the output must be one element per component.
// XJ55IF_gpiph (T, P, Z) answers the pH: -log10 of the molality of the
// component H+ (mol per kg of water), else 14 + log10 of that of OH-,
// else 7. A component the data lacks for the rule fails the call (3).
#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "formulas.h"
#include "proclib_api.h"
#include "routines.h"
#include "slots.h"
#include "system.h"

namespace brindle::proclibs {
namespace {

using propsys::Component;
using propsys::Status;

constexpr double kWater60F = 999.012;  // kg/m3
constexpr double kAtmosphere = 1.01325;  // bar

// A property of composition z with its further scalars; false when the
// property system cannot give it.
using Rule = bool (*)(const propsys::System& s, const std::vector<double>& z, const double* scalars, double& out);

bool SpecificGravity(const propsys::System& s, const std::vector<double>& z, const double*, double& out) {
  propsys::Value v;
  if (s.property(propsys::Property::mass_density, propsys::Phase::liquid, 15.5556, kAtmosphere, z, v, false) !=
      Status::ok)
    return false;
  out = v.value / kWater60F;
  return true;
}

bool MeanBoilingPoint(const propsys::System& s, const std::vector<double>& z, double& tb) {
  double sum = 0.0, total = 0.0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (z[i] == 0.0) continue;
    if (!s.component(i).has_critical) return false;
    sum += z[i] * s.component(i).tb;
    total += z[i];
  }
  tb = sum / total;
  return total > 0.0 && std::isfinite(tb);
}

bool Watson(const propsys::System& s, const std::vector<double>& z, const double*, double& out) {
  double sg = 0.0, tb = 0.0;
  if (!SpecificGravity(s, z, nullptr, sg) || !MeanBoilingPoint(s, z, tb) || !(sg > 0.0)) return false;
  out = std::cbrt(1.8 * tb) / sg;
  return true;
}

bool Cetane(const propsys::System& s, const std::vector<double>& z, const double*, double& out) {
  double sg = 0.0, tb = 0.0;
  if (!SpecificGravity(s, z, nullptr, sg) || !MeanBoilingPoint(s, z, tb)) return false;
  const double d = 0.999012 * sg, b = tb - 273.15;
  if (!(b > 0.0)) return false;
  const double lb = std::log10(b);
  out = 454.74 - 1641.416 * d + 774.74 * d * d - 0.554 * b + 97.803 * lb * lb;
  return true;
}

bool ReidVapourPressure(const propsys::System& s, const std::vector<double>& z, const double*, double& out) {
  propsys::Flash2 f;
  const Status st = s.flash2(propsys::Spec::tv, 37.8, 0.0, z, f, false);
  if (st == Status::ok) {
    out = f.p;
    return true;
  }
  // A liquid that splits boils where its two liquids do.
  propsys::Flash3 three;
  if (st != Status::no_solution || s.flash3(propsys::Spec::tv, 37.8, 0.0, z, propsys::Rigor::full,
                                             propsys::LiquidId::density, {}, three, false) != Status::ok)
    return false;
  propsys::forget_failure();
  out = three.p;
  return true;
}

// Heat of burning one mole of the component (J/mol), water leaving as
// liquid or vapour; 0 for water, ions and salts.
double Combustion(const Component& c, bool liquidWater) {
  const Elements e = FormulaElements(c.formula);
  const auto count = [&](const char* el) {
    auto it = e.find(el);
    return it == e.end() ? 0 : it->second;
  };
  const bool water = e.size() == 2 && count("H") == 2 && count("O") == 1;
  if (c.kind != propsys::Kind::molecule || water) return 0.0;
  const double products = count("C") * -393510.0 + 0.5 * count("H") * (liquidWater ? -285830.0 : -241818.0);
  return c.hf - products;
}

template <bool Gross>
bool HeatingValue(const propsys::System& s, const std::vector<double>& z, const double*, double& out) {
  double heat = 0.0, mass = 0.0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    heat += z[i] * Combustion(s.component(i), Gross);
    mass += z[i] * s.component(i).molar_mass;
  }
  out = heat / mass / 1000.0;
  return mass > 0.0;
}

// The temperature (C) at `percent` of the liquid volume, boiling points
// `tb` (K).
bool Distilled(const propsys::System& s, const std::vector<double>& z, const std::vector<double>& tb, double percent,
               double& out) {
  std::vector<std::size_t> order(s.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return tb[a] < tb[b]; });
  double total = 0.0;
  for (std::size_t i = 0; i < s.size(); ++i) total += z[i] * s.component(i).v_liq;
  if (!(total > 0.0)) return false;
  const auto edge = [&](double at) { return 1.0 / (1.0 + std::exp(-(percent - at) / 2.0)); };
  double cumulative = 0.0, sum = 0.0, weights = 0.0;
  for (std::size_t i : order) {
    const double next = cumulative + 100.0 * z[i] * s.component(i).v_liq / total;
    const double w = edge(cumulative) - edge(next);
    sum += w * tb[i];
    weights += w;
    cumulative = next;
  }
  out = sum / weights - 273.15;
  return weights > 0.0 && std::isfinite(out);
}

bool D86(const propsys::System& s, const std::vector<double>& z, const double* scalars, double& out) {
  std::vector<double> tb(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (!s.component(i).has_critical) return false;
    tb[i] = s.component(i).tb;
  }
  return Distilled(s, z, tb, scalars[0], out);
}

bool D1160(const propsys::System& s, const std::vector<double>& z, const double* scalars, double& out) {
  const double p = scalars[0];
  if (!(p > 0.0)) return false;
  std::vector<double> tb(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const Component& c = s.component(i);
    // log10(P / mmHg) = A - B / (t + C), for a component that boils at P.
    const double room = c.ant_a - std::log10(p * 750.0617);
    if (!c.has_antoine || !(room > 0.0)) return false;
    tb[i] = c.ant_b / room - c.ant_c + 273.15;
  }
  return Distilled(s, z, tb, scalars[1], out);
}

struct Named {
  const char* name;
  int scalars;
  Rule rule;
};
constexpr Named kNames[] = {
    {"SG", 0, SpecificGravity},       {"WAT", 0, Watson},  {"CETANENO", 0, Cetane}, {"REIDVP", 0, ReidVapourPressure},
    {"QVALGRS", 0, HeatingValue<true>}, {"QVALNET", 0, HeatingValue<false>}, {"D86T", 1, D86}, {"D1160T", 2, D1160},
};

// The call's system when its composition (argument compositionArg) has one
// element per component, `scalars` further inputs follow it and there are
// `outputs` outputs; null otherwise.
const propsys::System* Fitting(const Call& c, int compositionArg, int scalars, int outputs) {
  const propsys::System* s = CurrentSystem();
  if (s == nullptr || c.inDims == nullptr) return nullptr;
  const int n = static_cast<int>(s->size());
  // Each scalar before the composition (a name counts as one) is one input value.
  if (c.inDims[0] != n || c.inputCount != compositionArg + n + scalars || c.outputCount != outputs) return nullptr;
  return s;
}

template <int Scalars>
int ByName(const Call& c) {
  const propsys::System* s = Fitting(c, 1, Scalars, 1);
  if (s == nullptr) return 2;
  const std::string name = TextInput(c, 0);
  const std::vector<double> z(c.InputArray(1), c.InputArray(1) + s->size());
  double scalars[2] = {};
  for (int k = 0; k < Scalars; ++k) scalars[k] = c.Input(2 + k);
  for (const Named& p : kNames)
    if (p.scalars == Scalars && SameText(name, p.name)) return p.rule(*s, z, scalars, *c.Output(0)) ? 0 : 3;
  return 2;
}

int PerComponent(const Call& c) {
  const propsys::System* s = CurrentSystem();
  if (s == nullptr || c.inDims == nullptr || c.outDims == nullptr) return 2;
  const int n = static_cast<int>(s->size());
  if (c.inDims[0] != n || c.outDims[0] != n || c.inputCount != n + 3 || c.outputCount != n) return 2;
  const std::string name = TextInput(c, 0);
  const std::vector<double> z(c.InputArray(1), c.InputArray(1) + n);
  propsys::ComponentProperty what;
  if (SameText(name, "PSAT"))
    what = propsys::ComponentProperty::vapour_pressure;
  else if (SameText(name, "KVL"))
    what = propsys::ComponentProperty::k_value;
  else
    return 2;
  propsys::Values v;
  if (s->component_property(what, propsys::Phase::liquid, c.Input(2), c.Input(3), z, v, false) != Status::ok) return 3;
  std::copy_n(v.values.begin(), n, c.Output(0));
  return 0;
}

int Ph(const Call& c) {
  const propsys::System* s = Fitting(c, 2, 0, 1);
  if (s == nullptr) return 2;
  const double* z = c.InputArray(2);
  int water = -1, hydrogen = -1, hydroxide = -1;
  for (std::size_t i = 0; i < s->size(); ++i) {
    const Component& k = s->component(i);
    const Elements e = FormulaElements(k.formula);
    if (k.kind == propsys::Kind::molecule && e == Elements{{"H", 2}, {"O", 1}}) water = static_cast<int>(i);
    if (k.kind == propsys::Kind::ion && k.charge == 1 && e == Elements{{"H", 1}}) hydrogen = static_cast<int>(i);
    if (k.kind == propsys::Kind::ion && k.charge == -1 && e == Elements{{"H", 1}, {"O", 1}})
      hydroxide = static_cast<int>(i);
  }
  const int ion = hydrogen >= 0 && z[hydrogen] > 0.0 ? hydrogen : hydroxide >= 0 && z[hydroxide] > 0.0 ? hydroxide : -1;
  if (ion < 0) {
    *c.Output(0) = 7.0;
    return 0;
  }
  if (water < 0 || !(z[water] > 0.0)) return 3;
  const double molality = z[ion] / (z[water] * s->component(static_cast<std::size_t>(water)).molar_mass / 1000.0);
  *c.Output(0) = ion == hydrogen ? -std::log10(molality) : 14.0 + std::log10(molality);
  return 0;
}

}  // namespace
}  // namespace brindle::proclibs

PROCLIB_ROUTINE(XJ55IF_gpipz, ByName<0>)
PROCLIB_ROUTINE(XJ55IF_gpipzu, ByName<1>)
PROCLIB_ROUTINE(XJ55IF_gpipzpu, ByName<2>)
PROCLIB_ROUTINE(XJ55IF_gpipztp, PerComponent)
PROCLIB_ROUTINE(XJ55IF_gpiph, Ph)
