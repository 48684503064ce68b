// The electrolyte flash on the state of the model that encloses it.
#include "properties/eflash.h"
#include "properties/eflash_tables.h"

namespace {
// The call identifiers (no vapour-entropy call of its own on a vapour
// alone).
struct Ids {
  static constexpr int voHV = 141271936, voRHOV = 141272632, voMWV = 141273128;
  static constexpr int MWLS = 141278944, HL = 141281696, SL = 141282520, RHOL = 141283312, MWL = 141284264;
  static constexpr int HV = 141285088, SV = 141285936, RHOV = 141286656, MWV = 141287152, sFactor = 141288208;
  static constexpr int HS = 141290992, SS = 141291832, RHOS = 141292688, RHOS25 = 141293480, MWS = 141294360;
  static constexpr int lFactor = 141296680, vFactor = 141297280, VLE = 141301008, VLEM = 141302136;
  static constexpr int eq = 141304096, salt = 141306472;
};
}  // namespace

BRINDLE_EFLASH_TYPE(PROPS_EFLASH_EXT, Ids, true, Sigma141258056, Sigma141260488, Sigma141261704, Sigma141263424,
                    Sigma141266600, Sigma141267560, Sigma141269024, Sigma141273664, Sigma141274632, Sigma141276104,
                    Sigma141277472, Sigma141280408, Sigma141299456, Sigma141299768, Sigma141307632, Prod133044544,
                    Prod133045480)
// 62 statements in 5 groups, 85 assignments.
static_assert(brindle::Tables<QV_PROPS_EFLASH_EXT>::equations.numbers == 62 &&
              brindle::Tables<QV_PROPS_EFLASH_EXT>::equations.groups == 5);
static_assert(decltype(brindle::Tables<QV_PROPS_EFLASH_EXT>::assignments)::numbers == 85);
