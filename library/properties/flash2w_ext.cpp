// The free-water flash on the state of the model that encloses it.
#include "properties/flash2w.h"
#include "properties/flash2w_tables.h"

namespace {
// The call identifiers of the flash on its enclosing model's state.
struct Ids {
  // The table reads these members by name. eq5 to eq7 serve the basis "Equation" alone, as
  // "SmoothEquation" states smoothed minima instead of calls.
  static constexpr int eq5 = 140630592, eq6 = 140631200, eq7 = 140631752;
  static constexpr int rigYKX = 140636112, rigYKXM = 140637656, rigRHOV = 140639128, rigRHOL1 = 140639800;
  static constexpr int rigRHOL2 = 140640392, rigMWL1 = 140641896, rigMWV = 140642392, rigHV = 140643064;
  // No polymer or entropy identifiers are needed: the branches naming them are discarded at
  // compile time for Variant::Ext.
  static constexpr int rigHL1 = 140643808, rigHL2 = 140644392, rigK1 = 140645120, rigK2 = 140645960;
  static constexpr int locYKX = 140647208, locYKXM = 140648952, locPar = 140651608, locHV = 140652360;
  static constexpr int locRHOV = 140653032, locHL1 = 140653704, locRHOML1 = 140654312, locMWL1 = 140654888;
  static constexpr int locHL2 = 140655968, locRHOML2 = 140656624, locMWV = 140657656, locK1 = 140658304;
  static constexpr int locK2W = 140659264, p5 = 140659976, p6 = 140660584, p7 = 140661136;
  // At most one of these four is called, chosen by FLASHBASIS.
  static constexpr int pPH = 140662912, pPV = 140665432, pTV = 140667928, pFlash = 140670424;
  static constexpr int pRHOV = 140671200, pRHOL1 = 140671872, pRHOL2 = 140672456, pMWL1 = 140673984;
  static constexpr int pMWV = 140674480, pK1 = 140675208, pK2 = 140676048;
};
}  // namespace

// Ext turns Own off, so EFFTYPE, X1, X2, Y and Z get no defaults here. The sums bind by position:
// first and third add Y, second X1, fourth X2.
BRINDLE_FLASH2W_TYPE(PROPS_FLASH2W_EXT, Ids, Ext, Sigma140628664, Sigma140629008, Sigma140629424, Sigma140629768)
