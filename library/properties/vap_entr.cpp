// The vapour property model with its molar entropy: the vapour model, then
// a group of its own. Its assignments are the vapour's.
#include "properties/single_phase.h"
#include "properties/single_phase_tables.h"

namespace {
// The call identifiers of the entropy group.
struct Ids {
  static constexpr int locPar = 139761400, locS = 139762096, rigS = 139762792;
};
}  // namespace

template <>
struct brindle::Tables<QV_PROPS_VAP_ENTR> {
  static constexpr auto equations = brindle::props::VaporEntropyTable<QV_PROPS_VAP_ENTR, Ids>();
  static constexpr auto assignments = brindle::st::Assignments();
};
BRINDLE_CONTAINER_DEFINITIONS(PROPS_VAP_ENTR, QV_PROPS_VAP_ENTR_MEMBERS)
