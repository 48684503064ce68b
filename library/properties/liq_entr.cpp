// The liquid property model with its molar entropy.
#include "properties/single_phase.h"
#include "properties/single_phase_tables.h"

namespace {
// The call identifiers of the liquid with entropies.
struct Ids {
  static constexpr int R1 = 139806888, R2 = 139807584, R5 = 139808256, R1p = 139809272, R2p = 139810200;
  static constexpr int R5p = 139811104, R3 = 139811624, L1 = 139812728, L6 = 139813432, L2 = 139814096;
  static constexpr int L3 = 139814688, L4 = 139815264, L7 = 139816400;
};
}  // namespace

BRINDLE_LIQUID_TYPE(PROPS_LIQ_ENTR, Ids, true)
