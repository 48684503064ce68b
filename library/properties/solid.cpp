// The solid property model, and the sub-model array through which the
// material stream holds it.
#include "properties/single_phase.h"
#include "properties/single_phase_tables.h"

namespace {
// The call identifiers of the solid.
struct Ids {
  static constexpr int H = 139751224, RHO = 139751920, MW = 139752440;
};
}  // namespace

template <>
struct brindle::Tables<QV_PROPS_SOLID> {
  static constexpr auto equations = brindle::props::SolidTable<QV_PROPS_SOLID, Ids>();
  static constexpr auto assignments = brindle::props::PhaseAssignments<QV_PROPS_SOLID, &QV_PROPS_SOLID::X>();
};
BRINDLE_CONTAINER_DEFINITIONS(PROPS_SOLID, QV_PROPS_SOLID_MEMBERS)
BRINDLE_EXPORT_ARRAY(I, QV_PROPS_SOLID)
