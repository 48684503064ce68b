// The vapour property model, and the sub-model array through which streams
// and sensors hold it.
#include "properties/single_phase.h"
#include "properties/single_phase_tables.h"

namespace {
// The call identifiers of the vapour.
struct Ids {
  static constexpr int locPar = 139741016, locH = 139741712, locRHO = 139742304, rigH = 139742880;
  static constexpr int rigRHO = 139743576, polH = 139744584, polRHO = 139745512, MW = 139746032;
};
}  // namespace

template <>
struct brindle::Tables<QV_PROPS_VAPOR> {
  static constexpr auto equations = brindle::props::VaporTable<QV_PROPS_VAPOR, Ids>();
  static constexpr auto assignments = brindle::props::PolymerPhaseAssignments<QV_PROPS_VAPOR, &QV_PROPS_VAPOR::Y>();
};
BRINDLE_CONTAINER_DEFINITIONS(PROPS_VAPOR, QV_PROPS_VAPOR_MEMBERS)
BRINDLE_EXPORT_ARRAY(I, QV_PROPS_VAPOR)
