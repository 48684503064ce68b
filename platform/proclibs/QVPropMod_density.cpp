// Local density and molecular-weight routines of "QVPropMod": the state
// and components come from the parameter block of the handle input.
#include <cstring>
#include <vector>

#include "blocks.h"
#include "routines.h"

namespace brindle::proclibs {
namespace {

using propsys::Phase;
using propsys::Property;

// One property of the block's components at (t, p, x); with derivatives,
// those by T and P go to the given columns of the routine's row (-1: not an
// input) and every other column, the handle's and the liquid number's, is 0.
int Local(const Call& c, const Block* b, Property what, Phase ph, double t, double p,
          const std::vector<double>& x, int tColumn, int pColumn) {
  if (b == nullptr || c.outputCount != 1) return 2;
  const bool derivs = c.callType == 4 && c.derivs != nullptr;
  propsys::Value v;
  if (b->system.property(what, ph, t, p, x, v, derivs) != propsys::Status::ok) return 3;
  *c.Output(0) = v.value;
  if (derivs) {
    for (int j = 0; j < c.inputCount; ++j) c.derivs[j] = 0.0;
    if (tColumn >= 0) c.derivs[tColumn] = v.d[0];
    if (pColumn >= 0) c.derivs[pColumn] = v.d[1];
  }
  return 0;
}

// T, handle, liquid number (an integer in its unit): the mass density of
// the block's first or second liquid at T and the block's pressure.
int LiquidMass(const Call& c) {
  const Block* b = FindBlock(c.Input(1));
  int liquid = 0;
  std::memcpy(&liquid, c.InputArray(2), sizeof liquid);
  if (b == nullptr || c.inputCount != 3 || (liquid != 1 && liquid != 2)) return 2;
  return Local(c, b, Property::mass_density, Phase::liquid, c.Input(0), b->p, liquid == 1 ? b->liquid1 : b->liquid2,
               0, -1);
}

// T, P, handle: the molar density of the block's vapour.
int VapourMolar(const Call& c) {
  const Block* b = FindBlock(c.Input(2));
  if (b == nullptr || c.inputCount != 3) return 2;
  return Local(c, b, Property::molar_density, Phase::vapour, c.Input(0), c.Input(1), b->vapour, 0, 1);
}

// T, handle: the mass density of liquid water at T and the block's
// pressure; water must be in the block's list.
int WaterMass(const Call& c) {
  const Block* b = FindBlock(c.Input(1));
  if (b == nullptr || c.inputCount != 2 || b->system.index("WATER") < 0) return 2;
  std::vector<double> x(b->system.size(), 0.0);
  x[static_cast<std::size_t>(b->system.index("WATER"))] = 1.0;
  return Local(c, b, Property::mass_density, Phase::liquid, c.Input(0), b->p, x, 0, -1);
}

// X[c], handle: the molar weight of X over the block's components.
int MolarWeight(const Call& c) {
  const int n = c.inDims != nullptr ? c.inDims[0] : -1;
  const Block* b = FindBlock(c.Input(1));
  if (b == nullptr || n != static_cast<int>(b->system.size()) || c.inputCount != n + 1 || c.outputCount != 1)
    return 2;
  const bool derivs = c.callType == 4 && c.derivs != nullptr;
  propsys::Value v;
  if (b->system.property(Property::molar_weight, Phase::liquid, 25.0, 1.0,
                         {c.InputArray(0), static_cast<std::size_t>(n)}, v, derivs) != propsys::Status::ok)
    return 3;
  *c.Output(0) = v.value;
  if (derivs) {
    for (int j = 0; j < n; ++j) c.derivs[j] = v.d[static_cast<std::size_t>(j + 2)];
    c.derivs[n] = 0.0;
  }
  return 0;
}

constexpr Routine kLiquidMass{"XJ55IF_vpqldx", LiquidMass};
constexpr Routine kVapourMolar{"XJ55IF_vpqvmx", VapourMolar};
constexpr Routine kWaterMass{"XJ55IF_vpqwdx", WaterMass};
constexpr Routine kMolarWeight{"XJ55IF_vpq0wx", MolarWeight};

}  // namespace
}  // namespace brindle::proclibs

PROCLIB_ENTRY(XJ55IF_vpqldx, kLiquidMass)
PROCLIB_ENTRY(XJ55IF_vpqvmx, kVapourMolar)
PROCLIB_ENTRY(XJ55IF_vpqwdx, kWaterMass)
PROCLIB_ENTRY(XJ55IF_vpq0wx, kMolarWeight)
