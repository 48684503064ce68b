// The liquid property model on the state of the model that encloses it.
#include "properties/single_phase.h"
#include "properties/single_phase_tables.h"

namespace {
// The call identifiers of the liquid on its enclosing model's state.
struct Ids {
  static constexpr int R1 = 139786024, R2 = 139786720, R1p = 139787728, R2p = 139788656, R3 = 139789176;
  static constexpr int L1 = 139790280, L2 = 139790976, L3 = 139791568, L4 = 139792144;
};
}  // namespace

BRINDLE_LIQUID_TYPE(PROPS_LIQUID_EXT, Ids, false)
