// Signal-element procedures of the library's own procedure library: a dead
// band, a limit, a manual/auto station and a pseudo-random binary signal.
// Every argument is a single value (a real, or a 40-character text).
#pragma once

#include "frame/procedures/procedure_template.h"

namespace brindle::proc::signal {

inline constexpr Arg kIn{4, 0, true}, kFixedIn{4, 0, false}, kText{5, 0, true}, kFixedText{5, 0, false},
    kOut{4, 0, false};

inline constexpr Declaration<5, 1> kPDBAND{.routine = "XJ55IF_spdband", .library = "brindle", .level = 2,
                                           .args = {kIn, kIn, kIn, kIn, kIn, kOut}, .precall = true};
inline constexpr Declaration<3, 1> kPLIMIT{.routine = "XJ55IF_splim", .library = "brindle", .level = 1,
                                           .args = {kIn, kFixedIn, kFixedIn, kOut}, .presetOutputs = true,
                                           .returnsDerivatives = true};
inline constexpr Declaration<12, 3> kPMANW{
    .routine = "XJ55IF_spmanw", .library = "brindle", .level = 2,
    .args = {kText, kText, kIn, kIn, kIn, kIn, kIn, kIn, kIn, kIn, kIn, kFixedText, kOut, kOut, kOut},
    .precall = true};
inline constexpr Declaration<6, 1> kPPRBS{.routine = "XJ55IF_spprbs", .library = "brindle", .level = 2,
                                          .args = {kText, kIn, kIn, kIn, kIn, kFixedIn, kOut},
                                          .presetOutputs = true, .precall = true};

}  // namespace brindle::proc::signal

#define BRINDLE_SIGNAL_PROCEDURES(X)                    \
  X(QVProc_PDBAND, brindle::proc::signal::kPDBAND, Precall) \
  X(QVProc_PLIMIT, brindle::proc::signal::kPLIMIT, PresetOutputs, ReturnsDerivatives) \
  X(QVProc_PMANW, brindle::proc::signal::kPMANW, Precall) \
  X(QVProc_PPRBS, brindle::proc::signal::kPPRBS, PresetOutputs, Precall)
BRINDLE_SIGNAL_PROCEDURES(BRINDLE_PROCEDURE)
