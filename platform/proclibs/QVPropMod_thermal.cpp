// The procedure library "QVPropMod": local enthalpies and entropies of the
// liquids, the vapour and free water on a parameter block.
//
// A block's local model of a property is the rigorous property at the
// block's reference state (the temperature, pressure and the phase's
// composition that its block routine was given) carried to the call's state
// by its first-order expansion there. The liquid forms take no pressure:
// the block's holds. Which phases a block covers follows from the routine
// that made it (kCoverage); a block that does not cover the phase asked for
// fails the call (flag 2).
// With call type 4 a routine also writes the derivatives of its output with
// respect to each input value in argument order; the handle's and the
// liquid number's are 0.
#include <algorithm>
#include <cstring>
#include <vector>

#include "blocks.h"
#include "proclib_api.h"
#include "routines.h"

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

// The phases a block routine's state describes: its inputs begin with T, P
// and then the compositions, of which these are the liquids' (by liquid
// number) and the vapour's (-1: not described); `water`: it covers free
// water.
struct Coverage {
  const char* kind;
  int liquid1, liquid2, vapour;
  bool water;
};
constexpr Coverage kCoverage[] = {
    {"XJ55IF_gpllpr", 0, -1, -1, false},   {"XJ55IF_gplvpr", -1, -1, 0, false}, {"XJ55IF_gpllsp", 0, -1, -1, false},
    {"XJ55IF_gplvsp", -1, -1, 0, false},   {"XJ55IF_gplwsp", -1, -1, -1, true}, {"XJ55IF_gpl2pf", 0, -1, 1, false},
    {"XJ55IF_gpl2pw", 0, -1, 1, true},     {"XJ55IF_gpl3pfkc", 0, 1, 2, false}, {"XJ55IF_gpl3pf", 0, 1, 2, false},
    {"XJ55IF_gpllwe", 0, -1, -1, true},    {"XJ55IF_gplllekc", 0, 1, -1, false},
};

// The reference composition of a phase in block b (liquid 1 or 2, 0 for
// the vapour, -1 for free water), or false.
bool Reference(const Block& b, int liquid, std::vector<double>& x) {
  const std::size_t n = b.system.size();
  for (const Coverage& c : kCoverage) {
    if (b.kind != c.kind) continue;
    if (liquid < 0) {
      const int w = b.system.index("WATER");
      if (!c.water || w < 0 || b.state.size() < 2) return false;
      x.assign(n, 0.0);
      x[static_cast<std::size_t>(w)] = 1.0;
      return true;
    }
    const int at = liquid == 0 ? c.vapour : liquid == 1 ? c.liquid1 : c.liquid2;
    const std::size_t first = 2 + static_cast<std::size_t>(at) * n;
    if (at < 0 || b.state.size() < first + n) return false;
    x.assign(b.state.begin() + static_cast<std::ptrdiff_t>(first), b.state.begin() + static_cast<std::ptrdiff_t>(first + n));
    return true;
  }
  return false;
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
  const double t0 = b->state[0], p0 = b->state[1];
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

constexpr Routine kLocalLiquidEnthalpy{"XJ55IF_vpqlex", LocalProperty<kLiquidEnthalpy>};
constexpr Routine kLocalVapourEnthalpy{"XJ55IF_vpqvex", LocalProperty<kVapourEnthalpy>};
constexpr Routine kLocalLiquidEntropy{"XJ55IF_vpqlsx", LocalProperty<kLiquidEntropy>};
constexpr Routine kLocalVapourEntropy{"XJ55IF_vpqvsx", LocalProperty<kVapourEntropy>};
constexpr Routine kLocalWaterEnthalpy{"XJ55IF_vpqwex", LocalProperty<kWaterEnthalpy>};
constexpr Routine kLocalWaterEntropy{"XJ55IF_vpqwsx", LocalProperty<kWaterEntropy>};

}  // namespace
}  // namespace brindle::proclibs

PROCLIB_ENTRY(XJ55IF_vpqlex, kLocalLiquidEnthalpy)
PROCLIB_ENTRY(XJ55IF_vpqvex, kLocalVapourEnthalpy)
PROCLIB_ENTRY(XJ55IF_vpqlsx, kLocalLiquidEntropy)
PROCLIB_ENTRY(XJ55IF_vpqvsx, kLocalVapourEntropy)
PROCLIB_ENTRY(XJ55IF_vpqwex, kLocalWaterEnthalpy)
PROCLIB_ENTRY(XJ55IF_vpqwsx, kLocalWaterEntropy)

// For tests, until the block routines exist: stores a block of routine
// `kind` with `count` state values over the published component list, as
// the block routine would; its handle, or 0.
extern "C" PROCLIB_API double HlxPropModStoreBlock(const char* kind, const double* state, int count) try {
  if (state == nullptr || count < 0) return 0.0;
  return brindle::proclibs::StoreBlock(kind, std::vector<double>(state, state + count));
} catch (...) {
  return 0.0;
}
