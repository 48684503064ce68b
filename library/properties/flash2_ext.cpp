// The two-phase flash on the state of the model that encloses it.
#include "properties/flash2.h"
#include "properties/flash2_tables.h"

namespace {
// The call identifiers of the flash on its enclosing model's state.
struct Ids : brindle::props::Flash2Labels {
  // The base supplies the labels and keeps the rigorous liquid-density relation. No entropy
  // identifiers appear because the table names them only inside its entropy lambdas, which this
  // type leaves out.
  static constexpr int eq3 = 139956104, eq4 = 139956704, rigHV = 139959624, rigRHOV = 139960328;
  static constexpr int rigMWL = 139961320, rigMWV = 139961816, rigHL = 139962656, rigRHOL = 139963352;
  static constexpr int rigYKX = 139964456, rigYKXM = 139965592, polHL = 139966624, polRHOL = 139967560;
  // parOff and parOn go to the same procedure, which receives 0 or 1 for damping; each form has
  // its own identifier.
  static constexpr int polK = 139968552, polYKX = 139969864, parOff = 139972376, parOn = 139973928;
  static constexpr int locYKX = 139975096, locYKXM = 139976360, locHV = 139977176, locRHOV = 139977848;
  static constexpr int locHL = 139978520, locRHOML = 139979128, locMWL = 139979704, locMWV = 139980776;
  static constexpr int locK = 139981496, pEq3 = 139982168, pEq4 = 139982768, pPH = 139984360;
  static constexpr int pPHP = 139985816, pPV = 139987944, pPVP = 139989320, pTV = 139991424;
  static constexpr int pTVP = 139992800, pFlash = 139994904, pFlashP = 139996272, pRHOL = 139997224;
  static constexpr int pK = 139997976, pRHOLP = 139999016, pKP = 140000024, pRHOV = 140000728;
  static constexpr int pMWL = 140001720, pMWV = 140002216;
};
}  // namespace

// With own state false, EFFTYPE, X, Y and Z get no defaults here, so the enclosing model must
// supply them; None leaves YIN neither set nor fixed.
BRINDLE_FLASH2_TYPE(PROPS_FLASH2_EXT, Ids, false, false, true, None, Sigma139954976, Sigma139955288)
