// The procedure library "vpq": thermal properties of fluid phases, free
// water, polymer-carrying phases, solids and mixtures, and the ideal-gas
// Gibbs energies of the components, over the model's component list.
//
// Every routine writes one property in its output slot (the non-conventional
// solid enthalpy through the level-4 interface); the fluid-phase and
// free-water routines also write, with call type 4, the derivatives of
// their output with respect to each input value in argument order.
#include <algorithm>
#include <string>
#include <vector>

#include "proclib_api.h"
#include "propsys/thermal_forms.h"
#include "routines.h"
#include "system.h"

namespace brindle::proclibs {
namespace {

using propsys::Phase;
using propsys::Property;
using propsys::Status;

std::vector<double> Array(const Call& c, int arg, int n) { return {c.InputArray(arg), c.InputArray(arg) + n}; }
bool Derivatives(const Call& c) { return c.callType == 4 && c.derivs != nullptr; }

// The system of the published list when the first array input runs over it
// and the routine has `extra` further input values and `outputs` outputs.
const propsys::System* Checked(const Call& c, int extra, int outputs) {
  const propsys::System* s = CurrentSystem();
  if (s == nullptr || c.inDims == nullptr || c.outputCount != outputs) return nullptr;
  const int n = static_cast<int>(s->size());
  return c.inDims[0] == n && c.inputCount == n + extra ? s : nullptr;
}
int Size(const propsys::System* s) { return static_cast<int>(s->size()); }

// A property's name, for a failure's reason.
constexpr const char* NameOf(Property w) {
  constexpr const char* names[] = {"enthalpy",      "entropy",      "Gibbs energy",  "heat capacity", "cv",
                                   "mass enthalpy", "mass entropy", "molar density", "mass density",  "molar weight",
                                   "viscosity",     "conductivity", "surface tension"};
  return names[static_cast<int>(w)];
}

// T, P, x[c] -> the molar property of the phase, with its derivatives.
template <Property W, Phase Ph>
int PhaseProperty(const Call& c) {
  const propsys::System* s = Checked(c, 2, 1);
  if (s == nullptr) return 2;
  propsys::Value v;
  const bool d = Derivatives(c);
  const std::vector<double> x = Array(c, 2, Size(s));
  if (const Status st = s->property(W, Ph, c.Input(0), c.Input(1), x, v, d); st != Status::ok)
    return Refused(st, std::string(Ph == Phase::vapour ? "vapour " : "liquid ") + NameOf(W) + " " +
                           AtState(c.Input(0), c.Input(1), &x));
  *c.Output(0) = v.value;
  if (d) std::copy(v.d.begin(), v.d.end(), c.derivs);
  return 0;
}

// T, P -> the molar property of free water: the liquid of the list's water
// component alone.
template <Property W>
int WaterProperty(const Call& c) {
  const propsys::System* s = CurrentSystem();
  if (s == nullptr || c.inputCount != 2 || c.outputCount != 1) return 2;
  const int water = s->index("WATER");
  if (water < 0) return 2;
  std::vector<double> x(s->size(), 0.0);
  x[static_cast<std::size_t>(water)] = 1.0;
  propsys::Value v;
  const bool d = Derivatives(c);
  if (const Status st = s->property(W, Phase::liquid, c.Input(0), c.Input(1), x, v, d); st != Status::ok)
    return Refused(st, "free-water property " + AtState(c.Input(0), c.Input(1)));
  *c.Output(0) = v.value;
  if (d) std::copy_n(v.d.begin(), 2, c.derivs);
  return 0;
}

// T, P, x[c], ZMOM, SFLOW[s], SMOM -> the molar property of the phase.
template <Property W, Phase Ph>
int PolymerProperty(const Call& c) {
  const int segments = c.inDims != nullptr ? c.inDims[1] : -1;
  const propsys::System* s = segments >= 0 ? Checked(c, 4 + segments, 1) : nullptr;
  if (s == nullptr) return 2;
  const propsys::PolymerMoments polymer{c.Input(3), {c.InputArray(4), static_cast<std::size_t>(segments)}, c.Input(5)};
  double out = 0;
  if (propsys::polymer_property(*s, W, Ph, c.Input(0), c.Input(1), Array(c, 2, Size(s)), polymer, out) != Status::ok)
    return 3;
  *c.Output(0) = out;
  return 0;
}

// T, P, x[c] -> one value over the list, computed by `Compute`.
template <Status (*Compute)(const propsys::System&, const Call&, std::span<const double>, double&)>
int ValueOver(const Call& c) {
  const propsys::System* s = Checked(c, 2, 1);
  if (s == nullptr) return 2;
  double out = 0;
  if (Compute(*s, c, Array(c, 2, Size(s)), out) != Status::ok) return 3;
  *c.Output(0) = out;
  return 0;
}
// The molar property of the solid.
template <Property W>
Status Solid(const propsys::System& s, const Call& c, std::span<const double> x, double& out) {
  return propsys::solid_property(s, W, c.Input(0), x, out);
}
// The molar property of the mixture, whatever its phases.
template <Property W>
Status Mixture(const propsys::System& s, const Call& c, std::span<const double> x, double& out) {
  return propsys::mixture_property(s, W, c.Input(0), c.Input(1), x, out);
}

// T, z[c] -> G[c], the ideal-gas Gibbs energy of each component at the
// standard pressure; the composition does not enter.
int IdealGasGibbs(const Call& c) {
  const propsys::System* s = CurrentSystem();
  if (s == nullptr || c.outDims == nullptr || c.outDims[0] != Size(s)) return 2;
  s = Checked(c, 1, Size(s));
  if (s == nullptr) return 2;
  std::vector<double> g;
  if (propsys::ideal_gas_gibbs(*s, c.Input(0), g) != Status::ok) return 3;
  std::copy(g.begin(), g.end(), c.Output(0));
  return 0;
}

// T, P, w[m], then the attribute tables PROXANAL, ULTANAL, SULFANAL and
// GENANAL (components by attributes, component index fastest) -> the mass
// enthalpy of the non-conventional solid. Level 4. Its components are the
// mass fractions' dimension alone: they need not be known to the property
// system.
int NcSolidEnthalpy(const Call& c) {
  if (c.inDims == nullptr || c.outputCount != 1 || c.inDims[0] < 0) return 2;
  const int m = c.inDims[0];
  propsys::AttributeTable tables[4];
  long long values = 2 + static_cast<long long>(m);
  for (int k = 0; k < 4; ++k) {
    tables[k] = {c.inDims[1 + 2 * k], c.inDims[2 + 2 * k], c.InputArray(3 + k)};
    if (tables[k].components < 0 || tables[k].attributes < 0) return 2;
    values += static_cast<long long>(tables[k].components) * tables[k].attributes;
  }
  if (c.inputCount != values) return 2;
  double out = 0;
  if (propsys::nc_solid_enthalpy(c.Input(0), {c.InputArray(2), static_cast<std::size_t>(m)}, tables, out) !=
      Status::ok)
    return 3;
  *c.Output(0) = out;
  return 0;
}

}  // namespace
}  // namespace brindle::proclibs

PROCLIB_ROUTINE(XJ55IF_gpidlhx, PhaseProperty<Property::enthalpy, Phase::liquid>)
PROCLIB_ROUTINE(XJ55IF_gpidvhx, PhaseProperty<Property::enthalpy, Phase::vapour>)
PROCLIB_ROUTINE(XJ55IF_gpidlsx, PhaseProperty<Property::entropy, Phase::liquid>)
PROCLIB_ROUTINE(XJ55IF_gpidvsx, PhaseProperty<Property::entropy, Phase::vapour>)
PROCLIB_ROUTINE(XJ55IF_gpidlcp, PhaseProperty<Property::cp, Phase::liquid>)
PROCLIB_ROUTINE(XJ55IF_gpidvcp, PhaseProperty<Property::cp, Phase::vapour>)
PROCLIB_ROUTINE(XJ55IF_gpidlcv, PhaseProperty<Property::cv, Phase::liquid>)
PROCLIB_ROUTINE(XJ55IF_gpidvcv, PhaseProperty<Property::cv, Phase::vapour>)
PROCLIB_ROUTINE(XJ55IF_gpidlgx, PhaseProperty<Property::gibbs, Phase::liquid>)
PROCLIB_ROUTINE(XJ55IF_gpidvgx, PhaseProperty<Property::gibbs, Phase::vapour>)
PROCLIB_ROUTINE(XJ55IF_gpidlhw, WaterProperty<Property::enthalpy>)
PROCLIB_ROUTINE(XJ55IF_gpidlsw, WaterProperty<Property::entropy>)
PROCLIB_ROUTINE(XJ55IF_gpipenth, PolymerProperty<Property::enthalpy, Phase::liquid>)
PROCLIB_ROUTINE(XJ55IF_gpipenthv, PolymerProperty<Property::enthalpy, Phase::vapour>)
PROCLIB_ROUTINE(XJ55IF_gpipent, PolymerProperty<Property::entropy, Phase::liquid>)
PROCLIB_ROUTINE(XJ55IF_gpipcp, PolymerProperty<Property::cp, Phase::liquid>)
PROCLIB_ROUTINE(XJ55IF_gpisex, ValueOver<Solid<Property::enthalpy>>)
PROCLIB_ROUTINE(XJ55IF_gpisexci, ValueOver<Solid<Property::enthalpy>>)
PROCLIB_ROUTINE(XJ55IF_gpissx, ValueOver<Solid<Property::entropy>>)
PROCLIB_ROUTINE(XJ55IF_gpisgx, ValueOver<Solid<Property::gibbs>>)
PROCLIB_ROUTINE(XJ55IF_gpizgx_idlgas, IdealGasGibbs)
PROCLIB_ROUTINE(XJ55IF_gpi2ex, ValueOver<Mixture<Property::enthalpy>>)
PROCLIB_ROUTINE(XJ55IF_gpi2sx, ValueOver<Mixture<Property::entropy>>)
PROCLIB_ROUTINE13(HLX13_gpenth_mass_ncsolid, NcSolidEnthalpy)
