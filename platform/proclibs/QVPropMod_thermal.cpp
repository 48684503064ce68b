// The procedure library "QVPropMod": local enthalpies and entropies of the
// liquids, the vapour and free water on a parameter block.
//
// A block's local model of a property is the rigorous property at the
// block's reference state (the temperature, pressure and the phase's
// composition that its block routine was given, blocks.h) carried to the
// call's state by its first-order expansion there. The liquid forms take no
// pressure: the block's holds. A block that does not cover the phase asked
// for fails the call (flag 2).
// With call type 4 a routine also writes the derivatives of its output with
// respect to each input value in argument order; the handle's and the
// liquid number's are 0.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "blocks.h"
#include "proclib_api.h"
#include "routines.h"
#include "system.h"

namespace brindle::proclibs {
namespace {

using propsys::Phase;
using propsys::Property;

// Where a local routine finds its inputs (argument positions, -1: none).
struct LocalForm {
  Property property;
  Phase phase;
  int pressure;      // the pressure argument
  int composition;   // the composition argument; none for free water
  int handle;
  int liquidNumber;  // the integer liquid number (liquid enthalpy only)
};

int IntegerInput(const Call& c, int arg) {
  int v = 0;
  std::memcpy(&v, c.in + (c.inOffsets[arg] - 1), sizeof v);
  return v;
}

// The reference composition of a phase in block b (liquid 1 or 2, 0 for
// the vapour, -1 for free water: the list's water alone), or false when the
// block does not cover it.
bool Reference(const Block& b, int phase, std::vector<double>& x) {
  const std::size_t n = b.system.size();
  if (phase < 0) {
    const int w = b.system.index("WATER");
    if (!b.phases.freeWater || w < 0) return false;
    x.assign(n, 0.0);
    x[static_cast<std::size_t>(w)] = 1.0;
    return true;
  }
  x = phase == 0 ? b.phases.vapour : phase == 1 ? b.phases.liquid1 : b.phases.liquid2;
  return x.size() == n;
}

template <const LocalForm& F>
int LocalProperty(const Call& c) {
  const Block* b = FindBlock(c.Input(F.handle));
  if (b == nullptr || c.outputCount != 1) return 2;
  const int n = static_cast<int>(b->system.size());
  int phase = -1;  // free water
  if (F.composition >= 0 && F.phase == Phase::vapour) {
    phase = 0;
  } else if (F.composition >= 0) {
    phase = F.liquidNumber >= 0 ? IntegerInput(c, F.liquidNumber) : 1;
    if (phase != 1 && phase != 2) return 2;
  }
  std::vector<double> ref;
  if (!Reference(*b, phase, ref)) return 2;
  const int values = F.composition < 0 ? 0 : n;
  const int expected = 2 + (F.pressure >= 0 ? 1 : 0) + values + (F.liquidNumber >= 0 ? 1 : 0);
  if (c.inputCount != expected) return 2;
  if (F.composition >= 0 && (c.inDims == nullptr || c.inDims[0] != n)) return 2;
  const double t0 = b->phases.t, p0 = b->phases.p;
  propsys::Value v;
  if (b->system.property(F.property, F.phase, t0, p0, ref, v, true) != propsys::Status::ok) return 3;
  const double* x = F.composition >= 0 ? c.InputArray(F.composition) : ref.data();
  const double dp = F.pressure >= 0 ? c.Input(F.pressure) - p0 : 0.0;
  double out = v.value + v.d[0] * (c.Input(0) - t0) + v.d[1] * dp;
  for (int i = 0; i < n; ++i) out += v.d[2 + static_cast<std::size_t>(i)] * (x[i] - ref[static_cast<std::size_t>(i)]);
  *c.Output(0) = out;
  if (c.callType == 4 && c.derivs != nullptr) {
    std::fill_n(c.derivs, c.inputCount, 0.0);
    int k = 0;
    c.derivs[k++] = v.d[0];
    if (F.pressure >= 0) c.derivs[k++] = v.d[1];
    if (F.composition >= 0) std::copy_n(v.d.begin() + 2, n, c.derivs + k);
  }
  return 0;
}

constexpr LocalForm kLiquidEnthalpy{Property::enthalpy, Phase::liquid, -1, 1, 2, 3};
constexpr LocalForm kVapourEnthalpy{Property::enthalpy, Phase::vapour, 1, 2, 3, -1};
constexpr LocalForm kLiquidEntropy{Property::entropy, Phase::liquid, -1, 1, 2, -1};
constexpr LocalForm kVapourEntropy{Property::entropy, Phase::vapour, 1, 2, 3, -1};
constexpr LocalForm kWaterEnthalpy{Property::enthalpy, Phase::liquid, -1, -1, 1, -1};
constexpr LocalForm kWaterEntropy{Property::entropy, Phase::liquid, -1, -1, 1, -1};

}  // namespace
}  // namespace brindle::proclibs

PROCLIB_ROUTINE(XJ55IF_vpqlex, LocalProperty<kLiquidEnthalpy>)
PROCLIB_ROUTINE(XJ55IF_vpqvex, LocalProperty<kVapourEnthalpy>)
PROCLIB_ROUTINE(XJ55IF_vpqlsx, LocalProperty<kLiquidEntropy>)
PROCLIB_ROUTINE(XJ55IF_vpqvsx, LocalProperty<kVapourEntropy>)
PROCLIB_ROUTINE(XJ55IF_vpqwex, LocalProperty<kWaterEnthalpy>)
PROCLIB_ROUTINE(XJ55IF_vpqwsx, LocalProperty<kWaterEntropy>)

