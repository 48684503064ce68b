// The procedure library "QVPropMod": local densities and the molecular
// weight on a parameter block.
//
// A block's local density is the rigorous density at the block's
// reference state (its temperature, pressure and the phase's reference
// composition: the liquid of the given number, the vapour, or the list's
// water when the block covers free water; Block::phases) carried to the
// call's temperature, and pressure where the routine takes one, by its
// first-order expansion there. The molecular weight is exact, over the
// block's components. With call type 4 a routine also writes the
// derivatives of its output with respect to each input value in argument
// order; the handle's and the liquid number's are 0.
#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "blocks.h"
#include "proclib_api.h"
#include "routines.h"
#include "system.h"

namespace brindle::proclibs {
namespace {

using propsys::Phase;
using propsys::Property;

// The reference composition a local density is expanded at.
enum class Reference { liquid, vapour, water };

// Where a local density finds its inputs (argument positions, -1: none);
// the temperature is argument 0.
struct LocalDensity {
  Property property;
  Reference reference;
  int pressure;
  int handle;
  int liquidNumber;
  int inputs;
};

template <const LocalDensity& F>
int Density(const Call& c) {
  const Block* b = FindBlock(c.Input(F.handle));
  if (b == nullptr || c.outputCount != 1 || c.inputCount != F.inputs) return 2;
  const BlockPhases& s = b->phases;
  const std::size_t n = b->system.size();
  std::span<const double> ref = s.vapour;
  std::vector<double> water;
  if (F.reference == Reference::water) {
    const int w = b->system.index("WATER");
    if (!s.freeWater || w < 0) return 2;
    water.assign(n, 0.0);
    water[static_cast<std::size_t>(w)] = 1.0;
    ref = water;
  } else if (F.reference == Reference::liquid) {
    int number = 0;
    std::memcpy(&number, c.InputArray(F.liquidNumber), sizeof number);
    if (number != 1 && number != 2) return 2;
    ref = number == 1 ? s.liquid1 : s.liquid2;
  }
  if (ref.size() != n) return 2;
  const Phase phase = F.reference == Reference::vapour ? Phase::vapour : Phase::liquid;
  propsys::Value v;
  if (b->system.property(F.property, phase, s.t, s.p, ref, v, true) != propsys::Status::ok) return 3;
  const double dp = F.pressure >= 0 ? c.Input(F.pressure) - s.p : 0.0;
  *c.Output(0) = v.value + v.d[0] * (c.Input(0) - s.t) + v.d[1] * dp;
  if (c.callType == 4 && c.derivs != nullptr) {
    std::fill_n(c.derivs, c.inputCount, 0.0);
    c.derivs[0] = v.d[0];
    if (F.pressure >= 0) c.derivs[F.pressure] = v.d[1];
  }
  return 0;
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
    std::copy_n(v.d.begin() + 2, n, c.derivs);
    c.derivs[n] = 0.0;
  }
  return 0;
}

// T, handle, liquid number; T, P, handle; T, handle.
constexpr LocalDensity kLiquid{Property::mass_density, Reference::liquid, -1, 1, 2, 3};
constexpr LocalDensity kVapour{Property::molar_density, Reference::vapour, 1, 2, -1, 3};
constexpr LocalDensity kWater{Property::mass_density, Reference::water, -1, 1, -1, 2};

}  // namespace
}  // namespace brindle::proclibs

PROCLIB_ROUTINE(XJ55IF_vpqldx, Density<kLiquid>)
PROCLIB_ROUTINE(XJ55IF_vpqvmx, Density<kVapour>)
PROCLIB_ROUTINE(XJ55IF_vpqwdx, Density<kWater>)
PROCLIB_ROUTINE(XJ55IF_vpq0wx, MolarWeight)
