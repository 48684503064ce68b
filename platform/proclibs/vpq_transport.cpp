// Transport-property routines of "vpq": conductivity, viscosity,
// diffusivities and surface tension.
#include <vector>

#include "phase_routines.h"

namespace brindle::proclibs {
namespace {

using propsys::Phase;
using propsys::Property;

// Inputs T, P, X[c]; one diffusivity per component, with derivatives.
template <Phase Ph>
int Diffusivities(const Call& c) {
  const propsys::System* s = CurrentSystem();
  if (s == nullptr) return 2;
  const int n = static_cast<int>(s->size());
  if (c.inDims == nullptr || c.outDims == nullptr || c.inDims[0] != n || c.outDims[0] != n ||
      c.inputCount != n + 2 || c.outputCount != n)
    return 2;
  const bool derivs = c.callType == 4 && c.derivs != nullptr;
  propsys::Values v;
  if (s->component_property(propsys::ComponentProperty::diffusivity, Ph, c.Input(0), c.Input(1),
                            {c.InputArray(2), static_cast<std::size_t>(n)}, v, derivs) != propsys::Status::ok)
    return 3;
  for (int i = 0; i < n; ++i) c.Output(0)[i] = v.values[static_cast<std::size_t>(i)];
  if (derivs)
    for (std::size_t k = 0; k < v.d.size(); ++k) c.derivs[k] = v.d[k];
  return 0;
}

// Inputs T, P, X[c]; the binary diffusivities D(i, j) as a c x c output,
// the first index running fastest.
template <Phase Ph>
int BinaryDiffusivities(const Call& c) {
  const propsys::System* s = CurrentSystem();
  if (s == nullptr) return 2;
  const int n = static_cast<int>(s->size());
  if (c.inDims == nullptr || c.outDims == nullptr || c.inDims[0] != n || c.outDims[0] != n || c.outDims[1] != n ||
      c.inputCount != n + 2 || c.outputCount != n * n)
    return 2;
  propsys::Values v;
  if (s->binary_diffusivity(Ph, c.Input(0), c.Input(1), {c.InputArray(2), static_cast<std::size_t>(n)}, v, false) !=
      propsys::Status::ok)
    return 3;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) c.Output(0)[i + j * n] = v.values[static_cast<std::size_t>(i * n + j)];
  return 0;
}

// Inputs T, P, X[c], Y[c]: the surface tension of the liquid X against its
// vapour Y. The stand-in's surface tension is the liquid's alone; Y must be
// a composition over the list.
int SurfaceTensionXY(const Call& c) {
  const propsys::System* s = CurrentSystem();
  if (s == nullptr) return 2;
  const int n = static_cast<int>(s->size());
  if (c.inDims == nullptr || c.inDims[0] != n || c.inDims[1] != n || c.inputCount != 2 * n + 2 ||
      c.outputCount != 1)
    return 2;
  const double* y = c.InputArray(3);
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    if (!(y[i] >= 0) || !std::isfinite(y[i])) return 3;
    sum += y[i];
  }
  propsys::Value v;
  if (!(sum > 0) || s->property(Property::surface_tension, Phase::liquid, c.Input(0), c.Input(1),
                                {c.InputArray(2), static_cast<std::size_t>(n)}, v, false) != propsys::Status::ok)
    return 3;
  *c.Output(0) = v.value;
  return 0;
}

}  // namespace
}  // namespace brindle::proclibs

PROCLIB_ROUTINE(XJ55IF_gpidlkx, StateScalar<Fluid<Property::conductivity, Phase::liquid>>)
PROCLIB_ROUTINE(XJ55IF_gpidvkx, StateScalar<Fluid<Property::conductivity, Phase::vapour>>)
PROCLIB_ROUTINE(XJ55IF_GPIPLKX, PolymerScalar<Fluid<Property::conductivity, Phase::liquid>>)
PROCLIB_ROUTINE(XJ55IF_gpidlvx, StateScalar<Fluid<Property::viscosity, Phase::liquid>>)
PROCLIB_ROUTINE(XJ55IF_gpidvvx, StateScalar<Fluid<Property::viscosity, Phase::vapour>>)
PROCLIB_ROUTINE(XJ55IF_gpipvisc, PolymerScalar<Fluid<Property::viscosity, Phase::liquid>>)
PROCLIB_ROUTINE(XJ55IF_gpidldc, Diffusivities<Phase::liquid>)
PROCLIB_ROUTINE(XJ55IF_gpidvdc, Diffusivities<Phase::vapour>)
PROCLIB_ROUTINE(XJ55IF_gpDiffus_bin_liq, BinaryDiffusivities<Phase::liquid>)
PROCLIB_ROUTINE(XJ55IF_gpDiffus_bin_vap, BinaryDiffusivities<Phase::vapour>)
PROCLIB_ROUTINE(XJ55IF_gpidltx, StateScalar<Fluid<Property::surface_tension, Phase::liquid>>)
PROCLIB_ROUTINE(XJ55IF_gpiltxy, SurfaceTensionXY)
