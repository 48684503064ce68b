// The free-water flash with molar entropies. With the equation flash and
// local properties no statement of the type determines the phase
// entropies: there the entropy balance leaves them free.
#include "properties/flash2w.h"
#include "properties/flash2w_tables.h"

namespace {
// The call identifiers of the flash with entropies.
struct Ids {
  static constexpr int eq5 = 140723856, eq6 = 140724464, eq7 = 140725016;
  static constexpr int rigRHOV = 140729048, rigMWL1 = 140730568, rigMWV = 140731064, rigHV = 140731752;
  static constexpr int rigRHOL2 = 140732336, rigHL2 = 140732920, rigSV = 140733592, rigSL2 = 140734248;
  static constexpr int rigRHOL1 = 140735080, rigHL1 = 140735776, rigK1 = 140736504, rigK2 = 140737344;
  static constexpr int rigSL1 = 140738016, rigYKX = 140738992, rigYKXM = 140740536, polRHOL1 = 140742328;
  static constexpr int polHL1 = 140743272, polK1 = 140744256, polK2 = 140745352, polSL1 = 140746264;
  static constexpr int locYKX = 140750280, locYKXM = 140752064, locPar = 140754800, locHV = 140755552;
  static constexpr int locRHOV = 140756224, locHL1 = 140756896, locRHOML1 = 140757504, locMWL1 = 140758080;
  static constexpr int locHL2 = 140759160, locRHOML2 = 140759816, locMWV = 140760848, locK1 = 140761496;
  static constexpr int locK2W = 140762456, p5 = 140763176, p6 = 140763784, p7 = 140764336;
  static constexpr int pPH = 140766264, pPHP = 140767976, pPV = 140770672, pPVP = 140772304;
  static constexpr int pTV = 140774976, pTVP = 140776600, pFlash = 140779272, pFlashP = 140780888;
  static constexpr int pRHOV = 140781696, pRHOL2 = 140782280, pMWL1 = 140783848, pMWV = 140784344;
  static constexpr int pSV = 140785016, pSL2 = 140785600, pRHOL1 = 140786424, pK1 = 140787176;
  static constexpr int pK2 = 140788024, pSL1 = 140788696, pRHOL1P = 140789712, pK1P = 140790680;
  static constexpr int pK2P = 140791776, pSL1P = 140792688;
};
}  // namespace

BRINDLE_FLASH2W_TYPE(PROPS_FLASH2W_ENTR, Ids, Entropy, Sigma140721928, Sigma140722272, Sigma140722688,
                     Sigma140723032)
