// The liquid-liquid model on its own state.
#include "properties/lle_tables.h"

namespace {
// The call identifiers of the model on its own state.
struct Ids {
  static constexpr int eq3 = 140901200, eq4 = 140901800, rigPar = 140902400, rigMW1 = 140903000;
  static constexpr int rigMW2 = 140903600, rigHL1 = 140904200, rigRHOL1 = 140904800, rigHL2 = 140905400;
  static constexpr int rigRHOL2 = 140906000, rigK = 140906600, polK = 140907200, polHL1 = 140907800;
  static constexpr int polRHOL1 = 140908400, polHL2 = 140909000, polRHOL2 = 140909600, locPar = 140910200;
  static constexpr int locHL1 = 140910800, locRHOML1 = 140911400, locMW1 = 140912000, locHL2 = 140912600;
  static constexpr int locRHOML2 = 140913200, locMW2 = 140913800, locK = 140914400, locRigK = 140915000;
};
}  // namespace

BRINDLE_LLE_TYPE(PROPS_LLE, Ids, Sigma140892872, Sigma140894992, Sigma140896688, Sigma140898808, Sigma140899760,
                 Sigma140900080)
