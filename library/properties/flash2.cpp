// The two-phase flash on its own state, and the sub-model array through
// which streams and sensors hold it.
#include "properties/flash2.h"
#include "properties/flash2_tables.h"

namespace {
// The call identifiers of the flash on its own state.
struct Ids : brindle::props::Flash2Labels {
  static constexpr int eq3 = 139875000, eq4 = 139875600, rigHV = 139876200, rigRHOV = 139876800;
  static constexpr int rigMWL = 139877400, rigMWV = 139878000, rigHL = 139878600, rigRHOL = 139879200;
  static constexpr int rigYKX = 139879800, rigYKXM = 139880400, polHL = 139881000, polRHOL = 139881600;
  static constexpr int polK = 139882200, polYKX = 139882800, parOff = 139883400, parOn = 139884000;
  static constexpr int locYKX = 139884600, locYKXM = 139885200, locHV = 139885800, locRHOV = 139886400;
  static constexpr int locHL = 139887000, locRHOML = 139887600, locMWL = 139888200, locMWV = 139888800;
  static constexpr int locK = 139889400, pEq3 = 139890000, pEq4 = 139890600, pPH = 139891200;
  static constexpr int pPHP = 139891800, pPV = 139892400, pPVP = 139893000, pTV = 139893600;
  static constexpr int pTVP = 139894200, pFlash = 139894800, pFlashP = 139895400, pRHOL = 139896000;
  static constexpr int pK = 139896600, pRHOLP = 139897200, pKP = 139897800, pRHOV = 139898400;
  static constexpr int pMWL = 139899000, pMWV = 139899600;
};
}  // namespace

BRINDLE_FLASH2_TYPE(PROPS_FLASH2, Ids, false, true, false, Value, Sigma139874424, Sigma139874736)
BRINDLE_EXPORT_ARRAY(I, QV_PROPS_FLASH2)
