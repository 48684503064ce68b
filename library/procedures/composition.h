// Apparent-to-true composition and electrolyte residual procedures:
// routines of the procedure library "vpq", level 2, over the model's
// component list; none claims derivatives, so their Jacobian rows are
// differenced.
//
// QVProc_PTRUECMPVLS: T, P, Z | TRUE_Y, TRUE_X, TRUE_S (one element per
// component), TRUE_VF, TRUE_SF, TRUEAPPRATIO. QVProc_PTRUECMP2 and
// QVProc_PTRUECOMP take the same inputs and return three compositions and
// two scalars, or one composition and two scalars.
//
// QVProc_PEQRESID: T, P, X, CTYPE, STOIC of reaction I | EQRESID(I);
// QVProc_PSALTRESID the same with SFACTOR(I) before the output. Every array
// runs over the model's component list: the chemistry's component types are
// passed in the model's order, matched by name (ComponentTypeOrder).
#pragma once

#include <string>
#include <vector>

#include "frame/api.h"
#include "procedures/arg_kinds.h"

namespace brindle::proc::composition {

using namespace kinds;

inline constexpr auto kPTRUECMPVLS =
    Vpq<3, 6>("XJ55IF_gpitrvls", {kReal, kReal, kReals, kOuts, kOuts, kOuts, kOut, kOut, kOut});
inline constexpr auto kPTRUECMP2 = Vpq<3, 5>("XJ55IF_gpitr2", {kReal, kReal, kReals, kOuts, kOuts, kOuts, kOut, kOut});
inline constexpr auto kPTRUECOMP = Vpq<3, 3>("XJ55IF_gpitru", {kReal, kReal, kReals, kOuts, kOut, kOut});
inline constexpr Arg kTypes{5, 1, true};  // component types: marked variable, never solver variables
inline constexpr auto kPEQRESID = Vpq<5, 1>("XJ55IF_vpqEqResid", {kReal, kReal, kReals, kTypes, kReals, kOut});
inline constexpr auto kPSALTRESID =
    Vpq<6, 1>("XJ55IF_vpqSaltResid", {kReal, kReal, kReals, kTypes, kReals, kReal, kOut});

// Where each of the model's components stands in the chemistry's list,
// names compared ignoring case, so that the component types go to the
// routine in the model's order. False, with `missing` naming the first
// component that one list lacks (a name given twice counts as missing from
// the other list), when the two lists do not hold the same components.
bool ComponentTypeOrder(const std::vector<std::string>& model, const std::vector<std::string>& chemistry,
                                    std::vector<int>& order, std::string& missing);

}  // namespace brindle::proc::composition

#define BRINDLE_COMPOSITION_PROCEDURES(X)                             \
  X(QVProc_PTRUECMPVLS, brindle::proc::composition::kPTRUECMPVLS, ComponentListName) \
  X(QVProc_PTRUECMP2, brindle::proc::composition::kPTRUECMP2, ComponentListName) \
  X(QVProc_PTRUECOMP, brindle::proc::composition::kPTRUECOMP, ComponentListName) \
  X(QVProc_PEQRESID, brindle::proc::composition::kPEQRESID, ComponentListName) \
  X(QVProc_PSALTRESID, brindle::proc::composition::kPSALTRESID, ComponentListName)
BRINDLE_COMPOSITION_PROCEDURES(BRINDLE_PROCEDURE)
