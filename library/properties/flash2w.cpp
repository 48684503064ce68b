// The free-water flash on its own state, and the sub-model array through
// which streams and sensors hold it.
#include "properties/flash2w.h"
#include "properties/flash2w_tables.h"

namespace {
// The call identifiers of the flash on its own state.
struct Ids {
  // Each number in this struct is used once, so statements that call the same procedure keep
  // separate identifiers; a new entry must not repeat one.
  static constexpr int eq5 = 140530120, eq6 = 140530728, eq7 = 140531280;
  static constexpr int rigRHOV = 140535312, rigMWL1 = 140536824, rigMWV = 140537320, rigHV = 140538008;
  static constexpr int rigRHOL2 = 140538592, rigHL2 = 140539176, rigRHOL1 = 140540000, rigHL1 = 140540696;
  static constexpr int rigK1 = 140541424, rigK2 = 140542264, rigYKX = 140543240, rigYKXM = 140544808;
  static constexpr int polRHOL1 = 140546616, polHL1 = 140547552, polK1 = 140548536, polK2 = 140549632;
  static constexpr int locYKX = 140553720, locYKXM = 140555464, locPar = 140558200, locHV = 140558952;
  static constexpr int locRHOV = 140559624, locHL1 = 140560296, locRHOML1 = 140560904, locMWL1 = 140561480;
  static constexpr int locHL2 = 140562568, locRHOML2 = 140563224, locMWV = 140564256, locK1 = 140564904;
  // The second liquid is water alone, which is why K2W is a single value while K1 is an array over
  // the component list.
  static constexpr int locK2W = 140565864, p5 = 140566584, p6 = 140567184, p7 = 140567736;
  static constexpr int pPH = 140569664, pPHP = 140571376, pPV = 140574072, pPVP = 140575696;
  static constexpr int pTV = 140578368, pTVP = 140579992, pFlash = 140582664, pFlashP = 140584280;
  static constexpr int pRHOV = 140585088, pRHOL2 = 140585672, pMWL1 = 140587240, pMWV = 140587736;
  static constexpr int pRHOL1 = 140588560, pK1 = 140589312, pK2 = 140590152, pRHOL1P = 140591176;
  static constexpr int pK1P = 140592144, pK2P = 140593240;
};
}  // namespace

// Y is summed twice, once beside X1 and once beside X2, hence four names where the two-phase flash
// passes two. All four share one signature, so swapping a Y name with an X name would still
// compile but return the wrong sum.
BRINDLE_FLASH2W_TYPE(PROPS_FLASH2W, Ids, Own, Sigma140528184, Sigma140528528, Sigma140528944, Sigma140529288)
BRINDLE_EXPORT_ARRAY(I, QV_PROPS_FLASH2W)
