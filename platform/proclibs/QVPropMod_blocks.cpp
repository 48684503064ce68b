// The parameter-block routines of "QVPropMod": each stores the state it is
// given as a block (blocks.h) and answers the block's handle, the same
// handle for the same routine over the same component list. A block routine
// writes only its outputs, never an input slot. The pre-call (call type 1)
// fits the block at the state given; the other calls fit it only where it
// does not exist yet (blocks.h); with call type 4 every derivative is 0.
//
// The three-output routines also answer the lock values of the two liquids
// of the block as fitted: 0 while both liquids exist (fraction above 0); a
// liquid whose fraction is 0 or less is locked with 1. Like the block, the
// locks change only when a pre-call fits it again: within a solution step
// they are constants (a forward difference of a fraction at 0 does not
// flip them).
//
// Each routine fails (flag 2) when the call's component list is unknown,
// when an array is not one element per component, or when the counts of
// input values and outputs are not those of its argument list.
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "blocks.h"
#include "proclib_api.h"
#include "routines.h"
#include "slots.h"
#include "system.h"

namespace brindle::proclibs {
namespace {

// What an input of a block routine is.
enum class In { t, p, liquid1, liquid2, vapour, values, lf1, lf2, scalar, integer, text, texts };

struct BlockForm {
  const char* name;
  const In* inputs;
  int inputCount;
  int outputs;
  bool freeWater;
};

template <const BlockForm& F>
int StoreBlockRoutine(const Call& c) {
  const propsys::System* s = CurrentSystem();
  if (s == nullptr || c.outputCount != F.outputs) return 2;
  const int n = static_cast<int>(s->size());
  BlockPhases phases;
  phases.freeWater = F.freeWater;
  std::vector<double> state;
  int values = 0, dim = 0;
  for (int i = 0; i < F.inputCount; ++i) {
    const In kind = F.inputs[i];
    if (kind == In::texts) {
      if (c.inDims == nullptr || c.inDims[dim] < 0) return 2;
      values += c.inDims[dim++];
      continue;
    }
    if (kind == In::integer || kind == In::text) {
      ++values;
      continue;
    }
    if (kind == In::liquid1 || kind == In::liquid2 || kind == In::vapour || kind == In::values) {
      if (c.inDims == nullptr || c.inDims[dim++] != n) return 2;
      const double* x = c.InputArray(i);
      state.insert(state.end(), x, x + n);
      values += n;
      std::vector<double>* phase = kind == In::liquid1   ? &phases.liquid1
                                   : kind == In::liquid2 ? &phases.liquid2
                                   : kind == In::vapour  ? &phases.vapour
                                                         : nullptr;
      if (phase != nullptr) phase->assign(x, x + n);
      continue;
    }
    const double v = c.Input(i);
    state.push_back(v);
    ++values;
    if (kind == In::t) phases.t = v;
    if (kind == In::p) phases.p = v;
    if (kind == In::lf1) phases.lf1 = v;
    if (kind == In::lf2) phases.lf2 = v;
  }
  if (values != c.inputCount) return 2;
  const double handle = StoreBlock(F.name, state, phases, c.callType == 1);
  if (handle <= 0.0) return 2;
  *c.Output(0) = handle;
  if (F.outputs == 3) {
    const Block* fitted = FindBlock(handle);
    if (fitted == nullptr) return 2;
    *c.Output(1) = fitted->phases.lf1 > 0.0 ? 0.0 : 1.0;
    *c.Output(2) = fitted->phases.lf2 > 0.0 ? 0.0 : 1.0;
  }
  if (c.callType == 4 && c.derivs != nullptr) std::fill_n(c.derivs, c.outputCount * c.inputCount, 0.0);
  return 0;
}

using enum In;
constexpr In kFlash2[] = {t, p, liquid1, vapour, lf1, values, scalar, scalar, scalar, scalar, scalar, scalar, integer};
constexpr In kFlash2W[] = {t,      p,      liquid1, vapour, lf1,    lf2,    values, scalar, scalar,
                           scalar, scalar, scalar,  scalar, scalar, scalar, scalar, scalar, scalar};
constexpr In kFlash3[] = {t,      p,      liquid1, liquid2, vapour, lf1,    lf2,    values, values, scalar, scalar,
                          scalar, scalar, scalar,  scalar,  scalar, scalar, scalar, scalar, scalar, integer, text, texts};
constexpr In kLiquid[] = {t, p, liquid1};
constexpr In kVapour[] = {t, p, vapour};
constexpr In kWater[] = {t, p};
constexpr In kLwe[] = {t, p, liquid1, lf1, lf2, scalar, scalar, scalar, scalar, scalar, scalar, scalar, scalar};
constexpr In kLle[] = {t,      p,      liquid1, liquid2, lf1,    lf2,    values, scalar, scalar,
                       scalar, scalar, scalar,  scalar,  scalar, scalar, text,   texts};

constexpr BlockForm kFlash2Form{"XJ55IF_gpl2pf", kFlash2, 13, 1, false};
constexpr BlockForm kFlash2WForm{"XJ55IF_gpl2pw", kFlash2W, 18, 1, true};
constexpr BlockForm kFlash3Form{"XJ55IF_gpl3pf", kFlash3, 21, 3, false};
constexpr BlockForm kFlash3KcForm{"XJ55IF_gpl3pfkc", kFlash3, 23, 3, false};
constexpr BlockForm kLiquidForm{"XJ55IF_gpllpr", kLiquid, 3, 1, false};
constexpr BlockForm kVapourForm{"XJ55IF_gplvpr", kVapour, 3, 1, false};
constexpr BlockForm kLiquidEntropyForm{"XJ55IF_gpllsp", kLiquid, 3, 1, false};
constexpr BlockForm kVapourEntropyForm{"XJ55IF_gplvsp", kVapour, 3, 1, false};
constexpr BlockForm kWaterForm{"XJ55IF_gplwpr", kWater, 2, 1, true};
constexpr BlockForm kWaterEntropyForm{"XJ55IF_gplwsp", kWater, 2, 1, true};
constexpr BlockForm kLweForm{"XJ55IF_gpllwe", kLwe, 13, 1, true};
constexpr BlockForm kLleForm{"XJ55IF_gpllle", kLle, 15, 3, false};
constexpr BlockForm kLleKcForm{"XJ55IF_gplllekc", kLle, 17, 3, false};

// The block routines: exported name and form.
#define BRINDLE_BLOCK_ROUTINES(X)     \
  X(XJ55IF_gpl2pf, kFlash2Form)       \
  X(XJ55IF_gpl2pw, kFlash2WForm)      \
  X(XJ55IF_gpl3pf, kFlash3Form)       \
  X(XJ55IF_gpl3pfkc, kFlash3KcForm)   \
  X(XJ55IF_gpllpr, kLiquidForm)       \
  X(XJ55IF_gplvpr, kVapourForm)       \
  X(XJ55IF_gpllsp, kLiquidEntropyForm) \
  X(XJ55IF_gplvsp, kVapourEntropyForm) \
  X(XJ55IF_gplwpr, kWaterForm)        \
  X(XJ55IF_gplwsp, kWaterEntropyForm) \
  X(XJ55IF_gpllwe, kLweForm)          \
  X(XJ55IF_gpllle, kLleForm)          \
  X(XJ55IF_gplllekc, kLleKcForm)
}  // namespace
}  // namespace brindle::proclibs

#define BRINDLE_BLOCK_ENTRY(symbol, form) PROCLIB_ROUTINE(symbol, StoreBlockRoutine<form>)
BRINDLE_BLOCK_ROUTINES(BRINDLE_BLOCK_ENTRY)

// For tests: copies up to `capacity` of the real inputs that the block of
// `handle` holds into `state` and answers how many it holds; -1 when no
// block has the handle.
extern "C" PROCLIB_API int HlxPropModBlockState(double handle, double* state, int capacity) {
  const brindle::proclibs::Block* b = brindle::proclibs::FindBlock(handle);
  if (b == nullptr) return -1;
  const int n = static_cast<int>(b->state.size());
  for (int i = 0; i < n && i < capacity && state != nullptr; ++i) state[i] = b->state[static_cast<std::size_t>(i)];
  return n;
}

// For tests: holds the blocks as they were fitted (hold non-zero), so that
// the block routines answer their handles without fitting their blocks
// again, or lets them fit again (0).
extern "C" PROCLIB_API void HlxPropModHoldBlocks(int hold) { brindle::proclibs::HoldBlocks(hold != 0); }

// For tests: stores a block of routine `kind` over the published component
// list at (t, p) with the given phase compositions (null: not covered), as
// a block routine would; its handle, or 0.
extern "C" PROCLIB_API double HlxPropModStoreBlock(const char* kind, double t, double p, const double* liquid1,
                                                   const double* liquid2, const double* vapour, int freeWater) try {
  using namespace brindle::proclibs;
  const propsys::System* s = CurrentSystem();
  if (s == nullptr) return 0.0;
  const std::size_t n = s->size();
  BlockPhases phases;
  phases.t = t;
  phases.p = p;
  std::vector<double> state{t, p};
  for (auto [from, to] : {std::pair{liquid1, &phases.liquid1}, {liquid2, &phases.liquid2}, {vapour, &phases.vapour}}) {
    if (from == nullptr) continue;
    to->assign(from, from + n);
    state.insert(state.end(), from, from + n);
  }
  phases.freeWater = freeWater != 0;
  return StoreBlock(kind, state, phases);
} catch (...) {
  return 0.0;
}
