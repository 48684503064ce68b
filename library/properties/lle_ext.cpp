// The liquid-liquid model on the state of the model that encloses it.
#include "properties/lle_tables.h"

namespace {
// The call identifiers of the model on its enclosing model's state.
struct Ids {
  static constexpr int eq3 = 140984400, eq4 = 140985000, rigPar = 140985600, rigMW1 = 140986200;
  static constexpr int rigMW2 = 140986800, rigHL1 = 140987400, rigRHOL1 = 140988000, rigHL2 = 140988600;
  static constexpr int rigRHOL2 = 140989200, rigK = 140989800, polK = 140990400, polHL1 = 140991000;
  static constexpr int polRHOL1 = 140991600, polHL2 = 140992200, polRHOL2 = 140992800, locPar = 140993400;
  static constexpr int locHL1 = 140994000, locRHOML1 = 140994600, locMW1 = 140995200, locHL2 = 140995800;
  static constexpr int locRHOML2 = 140996400, locMW2 = 140997000, locK = 140997600, locRigK = 140998200;
};
}  // namespace

BRINDLE_LLE_TYPE(PROPS_LLE_EXT, Ids, Sigma140976624, Sigma140978744, Sigma140980440, Sigma140982560, Sigma140983512,
                 Sigma140983832)
