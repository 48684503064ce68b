// The electrolyte flash, and the sub-model array through which streams
// hold it.
#include "properties/eflash.h"
#include "properties/eflash_tables.h"

namespace {
// The call identifiers.
struct Ids {
  static constexpr int voHV = 141414944, voSV = 141415792, voRHOV = 141416512, voMWV = 141417008;
  static constexpr int MWLS = 141422832, HL = 141425584, SL = 141426408, RHOL = 141427200, MWL = 141428152;
  static constexpr int HV = 141428976, SV = 141429824, RHOV = 141430544, MWV = 141431048, sFactor = 141432104;
  static constexpr int HS = 141434888, SS = 141435728, RHOS = 141436584, RHOS25 = 141437376, MWS = 141438256;
  static constexpr int lFactor = 141440576, vFactor = 141441176, VLE = 141444904, VLEM = 141446032;
  static constexpr int eq = 141447992, salt = 141450368;
};
}  // namespace

BRINDLE_EFLASH_TYPE(PROPS_EFLASH, Ids, false, Sigma141401056, Sigma141403488, Sigma141404704, Sigma141406432,
                    Sigma141409608, Sigma141410568, Sigma141412032, Sigma141417544, Sigma141418520, Sigma141419992,
                    Sigma141421360, Sigma141424296, Sigma141443352, Sigma141443664, Sigma141451528, Prod133336296,
                    Prod133337232)
// 63 statements in 5 groups, 84 assignments.
static_assert(brindle::Tables<QV_PROPS_EFLASH>::equations.numbers == 63 &&
              brindle::Tables<QV_PROPS_EFLASH>::equations.groups == 5);
// Checked at compile time from the table's type alone: adding or removing an assignment stops the
// build here until the count is brought into step.
static_assert(decltype(brindle::Tables<QV_PROPS_EFLASH>::assignments)::numbers == 84);

// Pairs with BRINDLE_DECLARE_ARRAY at the end of eflash.h and takes the same two arguments.
BRINDLE_EXPORT_ARRAY(I, QV_PROPS_EFLASH)
