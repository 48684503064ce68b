// Power and vessel-geometry procedures, called through the level-4
// interface (the routine receives the derivative pattern as row and column
// lists). Every argument is a scalar. The power term returns its
// derivatives; the geometry routines are differenced by the template, and
// the two Simpson integrals are called on every request.
#pragma once

#include "frame/procedures/procedure_template.h"

namespace brindle::proc::power {

inline constexpr Arg kIn{4, 0, true}, kFixedIn{4, 0, false}, kCount{2, 0, true}, kOut{4, 0, false};

inline constexpr Declaration<3, 1> kPPOW{.routine = "HLX13_spPow", .library = "Brindle", .level = 4,
                                         .args = {kFixedIn, kFixedIn, kFixedIn, kOut},
                                         .returnsDerivatives = true};
inline constexpr Declaration<6, 1> kPAWCONESIMPSON{.routine = "HLX13_spAWCSimpson", .library = "brindle",
                                                   .level = 4, .args = {kIn, kIn, kIn, kIn, kIn, kCount, kOut},
                                                   .alwaysCall = true};
inline constexpr Declaration<9, 1> kPAWTORUSSIMPSON{
    .routine = "HLX13_spAWTSimpson", .library = "brindle", .level = 4,
    .args = {kIn, kIn, kIn, kIn, kIn, kIn, kIn, kIn, kCount, kOut}, .alwaysCall = true};
inline constexpr Declaration<5, 1> kPVHORIZCONE{.routine = "HLX13_SPVHORIZCONE", .library = "brindle", .level = 4,
                                                .args = {kIn, kIn, kIn, kIn, kIn, kOut}};
inline constexpr Declaration<7, 1> kPVOLHORIZTORVL{.routine = "HLX13_SPVVHORIZTOR", .library = "brindle",
                                                   .level = 4, .args = {kIn, kIn, kIn, kIn, kIn, kIn, kCount, kOut}};

}  // namespace brindle::proc::power

#define BRINDLE_POWER_PROCEDURES(X)                                  \
  X(QVProc_PPOW, brindle::proc::power::kPPOW, ReturnsDerivatives) \
  X(QVProc_PAWCONESIMPSON, brindle::proc::power::kPAWCONESIMPSON, AlwaysCall) \
  X(QVProc_PAWTORUSSIMPSON, brindle::proc::power::kPAWTORUSSIMPSON, AlwaysCall) \
  X(QVProc_PVHORIZCONE, brindle::proc::power::kPVHORIZCONE) \
  X(QVProc_PVOLHORIZTORVL, brindle::proc::power::kPVOLHORIZTORVL)
BRINDLE_POWER_PROCEDURES(BRINDLE_PROCEDURE)
