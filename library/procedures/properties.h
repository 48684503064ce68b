// Stream property-by-name and pH procedures: routines of the procedure
// library "vpq" that compute one property named by a string constant (the
// first argument, never written back) from a composition and, in the longer
// forms, further real scalars; and the pH from temperature, pressure and
// composition. All take the model's component list and are of level 2; none
// claims derivatives, so their Jacobian rows are differenced.
//
// The stream sensor's calls: "SG", "WAT", "CETANENO", "REIDVP", "QVALGRS"
// and "QVALNET" through QVProc_PPROPZ (ZPROPS | the property), "D86T"
// through QVProc_PPROPZPCT (ZPROPS, PROPLVOLPCDIST | D86T), "D1160T" through
// QVProc_PPROPZPPCT (ZPROPS, PROPPRESSURE, PROPLVOLPCDIST | D1160T), and the
// pH through QVProc_PPH (T, P, ZPROPS | PH). QVProc_PPROPZTP returns an
// array of the caller's size.
#pragma once

#include "procedures/arg_kinds.h"

namespace brindle::proc::properties {

using namespace kinds;

inline constexpr auto kPPROPZ = Vpq<2, 1>("XJ55IF_gpipz", {kText, kReals, kOut});
inline constexpr auto kPPROPZPCT = Vpq<3, 1>("XJ55IF_gpipzu", {kText, kReals, kReal, kOut});
inline constexpr auto kPPROPZPPCT = Vpq<4, 1>("XJ55IF_gpipzpu", {kText, kReals, kReal, kReal, kOut});
inline constexpr auto kPPROPZTP = Vpq<4, 1>("XJ55IF_gpipztp", {kText, kReals, kReal, kReal, kOuts});
inline constexpr auto kPPH = Vpq<3, 1>("XJ55IF_gpiph", {kReal, kReal, kReals, kOut});

}  // namespace brindle::proc::properties

#define BRINDLE_PROPERTY_PROCEDURES(X)                           \
  X(QVProc_PPROPZ, brindle::proc::properties::kPPROPZ, ComponentListName) \
  X(QVProc_PPROPZPCT, brindle::proc::properties::kPPROPZPCT, ComponentListName) \
  X(QVProc_PPROPZPPCT, brindle::proc::properties::kPPROPZPPCT, ComponentListName) \
  X(QVProc_PPROPZTP, brindle::proc::properties::kPPROPZTP, ComponentListName) \
  X(QVProc_PPH, brindle::proc::properties::kPPH, ComponentListName)
BRINDLE_PROPERTY_PROCEDURES(BRINDLE_PROCEDURE)
