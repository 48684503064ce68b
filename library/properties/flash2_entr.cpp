// The two-phase flash with molar entropies. Its rigorous branch of the
// equation flash has no liquid-density relation: there, no equation of the
// type determines RHOML.
#include "properties/flash2.h"
#include "properties/flash2_tables.h"

namespace {
// The call identifiers of the flash with entropies.
struct Ids : brindle::props::EntropyFlash2Labels {
  static constexpr int eq3 = 140042840, eq4 = 140043440, rigHV = 140046360, rigRHOV = 140047056;
  static constexpr int rigMWL = 140047552, rigMWV = 140048048, rigSV = 140048720, rigHL = 140049560;
  static constexpr int rigRHOL = 140050256, rigSL = 140050928, rigYKX = 140052024, rigYKXM = 140053160;
  static constexpr int polHL = 140054192, polRHOL = 140055128, polSL = 140056040, polK = 140057024;
  static constexpr int polYKX = 140058336, parOff = 140060864, parOn = 140062416, locYKX = 140063656;
  static constexpr int locYKXM = 140064920, locHV = 140065736, locRHOV = 140066408, locHL = 140067080;
  static constexpr int locRHOML = 140067688, locMWL = 140068264, locMWV = 140069336, locK = 140070056;
  static constexpr int locLiqPar = 140070760, locVapPar = 140071440, locSV = 140072216, locSL = 140072896;
  static constexpr int pEq3 = 140073528, pEq4 = 140074128, pPH = 140075720, pPHP = 140077176;
  static constexpr int pPV = 140079304, pPVP = 140080680, pTV = 140082784, pTVP = 140084160;
  static constexpr int pFlash = 140086264, pFlashP = 140087640, pRHOL = 140088584, pK = 140089336;
  static constexpr int pSL = 140090024, pRHOLP = 140091048, pKP = 140092056, pSLP = 140092992;
  static constexpr int pRHOV = 140093680, pMWL = 140094672, pMWV = 140095168, pSV = 140095920;
};
}  // namespace

BRINDLE_FLASH2_TYPE(PROPS_FLASH2_ENTR, Ids, true, true, true, Fixed, Sigma140041704, Sigma140042016)
