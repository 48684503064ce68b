// Numerical-function procedures of the library's own procedure library: a
// Gaussian, the integer part and the log-mean temperature difference (the
// last with its routine's own derivatives).
#pragma once

#include "frame/procedures/procedure_template.h"

namespace brindle::proc::numerical {

inline constexpr Arg kIn{4, 0, true}, kFixedIn{4, 0, false}, kFixedText{5, 0, false}, kOut{4, 0, false};

inline constexpr Declaration<1, 1> kPGAUSS{.routine = "XJ55IF_spgauss", .library = "brindle", .level = 2,
                                           .args = {kFixedIn, kOut}};
inline constexpr Declaration<1, 1> kPINT{.routine = "XJ55IF_spint", .library = "brindle", .level = 2,
                                         .args = {kIn, kOut}};
inline constexpr Declaration<5, 1> kPLMTD{.routine = "XJ55IF_splmtd", .library = "brindle", .level = 1,
                                          .args = {kFixedIn, kFixedIn, kFixedIn, kFixedIn, kFixedText, kOut},
                                          .returnsDerivatives = true};

}  // namespace brindle::proc::numerical

#define BRINDLE_NUMERICAL_PROCEDURES(X)                  \
  X(QVProc_PGAUSS, brindle::proc::numerical::kPGAUSS) \
  X(QVProc_PINT, brindle::proc::numerical::kPINT) \
  X(QVProc_PLMTD, brindle::proc::numerical::kPLMTD, ReturnsDerivatives)
BRINDLE_NUMERICAL_PROCEDURES(BRINDLE_PROCEDURE)
