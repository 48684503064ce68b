// The liquid property model on its own state, and the sub-model array
// through which streams and sensors hold it.
#include "properties/single_phase.h"
#include "properties/single_phase_tables.h"

namespace {
// The call identifiers of the liquid on its own state.
struct Ids {
  static constexpr int R1 = 139767560, R2 = 139768256, R1p = 139769264, R2p = 139770192, R3 = 139770712;
  static constexpr int L1 = 139771816, L2 = 139772512, L3 = 139773104, L4 = 139773680;
};
}  // namespace

BRINDLE_LIQUID_TYPE(PROPS_LIQUID, Ids, false)
BRINDLE_EXPORT_ARRAY(I, QV_PROPS_LIQUID)
