// Helper procedures: the stream copies and the mode queries of the
// procedure library "brindle", and the phase factor of "QVPropMod". None
// takes a component list.
//
// QVProc_PCOPY1 copies one real (input never written back), QVProc_PCOPYZ
// one array (the output over its own size); both level 1, differenced.
// QVProc_PPHASEFAC: a phase's fraction and slack | "ZFACTOR", level 1, with
// the routine's derivatives (mode 20 at every call site). QVProc_PSOLMODE
// and QVProc_PSPRMOD take no input and answer the host's run mode, level 2:
// with no input their routine runs on every request and their Jacobian row
// is the output's 1.0 alone.
#pragma once

#include "procedures/arg_kinds.h"

namespace brindle::proc::helpers {

using namespace kinds;

inline constexpr Declaration<1, 1> kPCOPY1{
    .routine = "XJ55IF_spcopy1", .library = "brindle", .level = 1, .args = {kRealKept, kOut}};
inline constexpr Declaration<1, 1> kPCOPYZ{
    .routine = "XJ55IF_spcopyz", .library = "brindle", .level = 1, .args = {kReals, kOuts}};
inline constexpr Declaration<2, 1> kPPHASEFAC{.routine = "XJ55IF_spphasef",
                                              .library = "QVPropMod",
                                              .level = 1,
                                              .args = {kReal, kReal, kOut},
                                              .returnsDerivatives = true};
inline constexpr Declaration<0, 1> kPSOLMODE{.routine = "XJ55IF_spsolmod", .library = "brindle", .level = 2, .args = {kOut}};
inline constexpr Declaration<0, 1> kPSPRMOD{.routine = "XJ55IF_sprmod", .library = "brindle", .level = 2, .args = {kOut}};

inline constexpr int kPhaseFactorMode = 20;

}  // namespace brindle::proc::helpers

#define BRINDLE_HELPER_PROCEDURES(X)                         \
  X(QVProc_PCOPY1, brindle::proc::helpers::kPCOPY1) \
  X(QVProc_PCOPYZ, brindle::proc::helpers::kPCOPYZ) \
  X(QVProc_PPHASEFAC, brindle::proc::helpers::kPPHASEFAC, ReturnsDerivatives) \
  X(QVProc_PSOLMODE, brindle::proc::helpers::kPSOLMODE) \
  X(QVProc_PSPRMOD, brindle::proc::helpers::kPSPRMOD)
BRINDLE_HELPER_PROCEDURES(BRINDLE_PROCEDURE)
