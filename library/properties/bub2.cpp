// The bubble-point model.
#include "properties/bubble_dew.h"
#include "properties/bubble_dew_tables.h"

namespace {
// The call identifiers of the bubble point.
struct Ids {
  // BubbleDewTable reads the rig constants in its rigorous branch and the loc ones in its local
  // branch; rigMWL and rigMWV tell apart two calls of one procedure.
  static constexpr int rigHV = 141079208, rigRHOV = 141079904, rigRHOL = 141080576, rigHL = 141081744;
  static constexpr int rigK = 141082488, rigMWL = 141083000, rigMWV = 141083496, locPar = 141085032;
  static constexpr int locHV = 141085808, locRHOV = 141086480, locHL = 141087152, locRHOML = 141087744;
  static constexpr int locMWL = 141088864, locMWV = 141089424, locK = 141090072;
};
}  // namespace

// Y closes the model: fractions 0.7 and 0.4 leave Equilibrium2 a residual of 0.1.
BRINDLE_BUBBLE_DEW_TYPE(PROPS_BUB2, Ids, Y, Sigma141078336)
