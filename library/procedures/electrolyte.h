// Electrolyte equilibrium procedures: equilibrium constants of reactions
// with ions from the formation data, over the model's component list. The
// initialising form writes the values its routine leaves in its inputs
// back to their variables.
#pragma once

#include "frame/procedures/procedure_template.h"

namespace brindle::proc::electrolyte {

inline constexpr Arg kIn{4, 0, true}, kInArray{4, 1, true}, kOut{4, 0, false};

inline constexpr Declaration<2, 1> kPKEQ_ELEC{.routine = "XJ55IF_gpikeq_elec", .library = "vpq", .level = 2,
                                              .args = {kIn, kInArray, kOut}, .componentList = true};
inline constexpr Declaration<3, 1> kPKRXN_ELEC{.routine = "XJ55IF_gpikrxn_elec", .library = "vpq", .level = 2,
                                               .args = {kIn, kIn, kInArray, kOut}, .componentList = true};
inline constexpr Declaration<4, 1> kPKRXN_ELEC_INIT{.routine = "XJ55IF_gpikrxn_init", .library = "vpq", .level = 2,
                                                    .args = {kIn, kIn, kIn, kInArray, kOut}, .postsetInputs = true,
                                                    .componentList = true};

}  // namespace brindle::proc::electrolyte

#define BRINDLE_ELECTROLYTE_PROCEDURES(X)                                  \
  X(QVProc_PKEQ_ELEC, brindle::proc::electrolyte::kPKEQ_ELEC, ComponentListName) \
  X(QVProc_PKRXN_ELEC, brindle::proc::electrolyte::kPKRXN_ELEC, ComponentListName) \
  X(QVProc_PKRXN_ELEC_INIT, brindle::proc::electrolyte::kPKRXN_ELEC_INIT, ComponentListName, PostsetInputs)
BRINDLE_ELECTROLYTE_PROCEDURES(BRINDLE_PROCEDURE)
