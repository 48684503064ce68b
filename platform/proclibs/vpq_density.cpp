// Density and molecular-weight routines of "vpq".
#include <string>
#include <vector>

#include "phase_routines.h"

namespace brindle::proclibs {
namespace {

using propsys::Phase;
using propsys::Property;

propsys::Status Solid(const propsys::System& s, double t, double p, std::span<const double> x, propsys::Value& out,
                      bool derivatives) {
  return s.solid_property(Property::molar_density, t, p, x, out, derivatives);
}
propsys::Status SolidMass(const propsys::System& s, double t, double p, std::span<const double> x,
                          propsys::Value& out, bool derivatives) {
  return s.solid_property(Property::mass_density, t, p, x, out, derivatives);
}

// Free water: T, P in; the molar density of pure liquid water out. Water
// must be in the component list.
int FreeWater(const Call& c) {
  const propsys::System* s = CurrentSystem();
  if (s == nullptr) return 2;
  const int w = s->index("WATER");
  if (w < 0 || c.inputCount != 2 || c.outputCount != 1) return 2;
  std::vector<double> x(s->size(), 0.0);
  x[static_cast<std::size_t>(w)] = 1.0;
  const bool derivs = c.callType == 4 && c.derivs != nullptr;
  propsys::Value v;
  if (s->property(Property::molar_density, Phase::liquid, c.Input(0), c.Input(1), x, v, derivs) !=
      propsys::Status::ok)
    return 3;
  *c.Output(0) = v.value;
  if (derivs) {
    c.derivs[0] = v.d[0];
    c.derivs[1] = v.d[1];
  }
  return 0;
}

// The molar weight of a composition X[c].
int MolarWeight(const Call& c) {
  const propsys::System* s = CurrentSystem();
  if (s == nullptr) return 2;
  const int n = static_cast<int>(s->size());
  if (c.inDims == nullptr || c.inDims[0] != n || c.inputCount != n || c.outputCount != 1) return 2;
  propsys::Value v;
  if (s->property(Property::molar_weight, Phase::liquid, 25.0, 1.0, {c.InputArray(0), static_cast<std::size_t>(n)},
                  v, false) != propsys::Status::ok)
    return 3;
  *c.Output(0) = v.value;
  return 0;
}

// No inputs: the molar weight of each of the first outDims[0] components.
// The component molar weights take the whole list; the stand-in's segments
// are the list's components in order (a segment's molar weight is that of
// its repeat unit), so a segment set may not be longer than the list.
template <bool Whole>
int Listing(const Call& c) {
  const propsys::System* s = CurrentSystem();
  if (s == nullptr) return 2;
  const int n = static_cast<int>(s->size());
  if (c.outDims == nullptr || c.inputCount != 0 || c.outputCount != c.outDims[0] || (Whole && c.outDims[0] != n))
    return 2;
  if (c.outDims[0] > n) {
    Reason(std::to_string(c.outDims[0]) + " segments but " + std::to_string(n) +
           " components: each segment is one component of the list (its repeat unit), so the list needs at least as "
           "many components as the option Segments names");
    return 2;
  }
  for (int i = 0; i < c.outDims[0]; ++i) c.Output(0)[i] = s->component(static_cast<std::size_t>(i)).molar_mass;
  return 0;
}

}  // namespace
}  // namespace brindle::proclibs

PROCLIB_ROUTINE(XJ55IF_gpidlmx, StateScalar<Fluid<Property::molar_density, Phase::liquid>>)
PROCLIB_ROUTINE(XJ55IF_gpidvmx, StateScalar<Fluid<Property::molar_density, Phase::vapour>>)
PROCLIB_ROUTINE(XJ55IF_gpidldx, StateScalar<Fluid<Property::mass_density, Phase::liquid>>)
PROCLIB_ROUTINE(XJ55IF_gpidvdx, StateScalar<Fluid<Property::mass_density, Phase::vapour>>)
PROCLIB_ROUTINE(XJ55IF_gpidlmw, FreeWater)
PROCLIB_ROUTINE(XJ55IF_gpi0wx, MolarWeight)
PROCLIB_ROUTINE(XJ55IF_gpizw0, Listing<true>)
PROCLIB_ROUTINE(XJ55IF_gpizsp, Listing<false>)
PROCLIB_ROUTINE(XJ55IF_gpipden, PolymerScalar<Fluid<Property::molar_density, Phase::liquid>>)
PROCLIB_ROUTINE(XJ55IF_gpipdenv, PolymerScalar<Fluid<Property::molar_density, Phase::vapour>>)
PROCLIB_ROUTINE(XJ55IF_gpismx, StateScalar<Solid>)
PROCLIB_ROUTINE(XJ55IF_gpismxci, StateScalar<Solid>)
PROCLIB_ROUTINE(XJ55IF_gpisdx, StateScalar<SolidMass>)
