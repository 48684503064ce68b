// The procedure library "vpq": rigorous thermal properties of one phase
// over the model's component list.
#include "proclib_api.h"
#include "routines.h"
#include "system.h"

namespace brindle::proclibs {
namespace {

// Molar enthalpy of the liquid. Inputs T, P, X[c]; output the enthalpy
// (GJ/kmol), with its derivatives by T, P and each mole fraction.
int LiquidEnthalpy(const Call& c) {
  const propsys::System* s = FittingSystem(c, 0, 1);
  if (s == nullptr) return 2;
  propsys::Value h;
  const bool derivs = WantsDerivatives(c);
  if (s->property(propsys::Property::enthalpy, propsys::Phase::liquid, c.Input(0), c.Input(1), Composition(c, *s),
                  h, derivs) != propsys::Status::ok)
    return 3;
  *c.Output(0) = h.value;
  if (derivs)
    for (int j = 0; j < c.inputCount; ++j) c.derivs[j] = h.d[static_cast<std::size_t>(j)];
  return 0;
}

constexpr Routine kLiquidEnthalpy{"XJ55IF_gpidlhx", LiquidEnthalpy};

}  // namespace
}  // namespace brindle::proclibs

PROCLIB_ENTRY(XJ55IF_gpidlhx, kLiquidEnthalpy)
