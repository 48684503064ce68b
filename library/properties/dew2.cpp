// The dew-point model.
#include "properties/bubble_dew.h"
#include "properties/bubble_dew_tables.h"

namespace {
// The call identifiers of the dew point.
struct Ids {
  // The member names must match those in bub2.cpp, since one table template reads both; the
  // unnamed namespace keeps the two Ids types distinct.
  static constexpr int rigHV = 141106312, rigRHOV = 141107008, rigRHOL = 141107680, rigHL = 141108848;
  static constexpr int rigK = 141109592, rigMWL = 141110104, rigMWV = 141110600, locPar = 141112136;
  static constexpr int locHV = 141112912, locRHOV = 141113584, locHL = 141114256, locRHOML = 141114848;
  static constexpr int locMWL = 141115968, locMWV = 141116528, locK = 141117176;
};
}  // namespace

// X closes here: Y of 0.5 and 0.5 with K of 2 and 0.5 gives X of 0.25 and 1, a residual of 0.25.
BRINDLE_BUBBLE_DEW_TYPE(PROPS_DEW2, Ids, X, Sigma141105440)
