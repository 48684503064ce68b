// Reaction-rate procedures: two real scalars, real arrays of one to three
// indices and a string array in, one real array out per real array input
// (of its shape), over the model's component list. Every element of every
// output is one equation of the calling model.
#pragma once

#include "frame/procedures/procedure_template.h"

namespace brindle::proc::reaction_rates {

// Every input may be written back (none of the three asks for it).
inline constexpr Arg kIn{4, 0, true}, kIn1{4, 1, true}, kIn2{4, 2, true}, kIn3{4, 3, true}, kNames{5, 1, true},
    kOut1{4, 1, false}, kOut2{4, 2, false}, kOut3{4, 3, false};

inline constexpr Declaration<6, 3> kPREACTIONP_MOL{
    .routine = "XJ55IF_gpiprxn", .library = "vpq", .level = 2,
    .args = {kIn, kIn, kIn1, kIn1, kIn2, kNames, kOut1, kOut1, kOut2}, .componentList = true, .precall = true};
inline constexpr Declaration<7, 4> kPREACTIONPIO_MOL{
    .routine = "XJ55IF_gpiprio", .library = "vpq", .level = 2,
    .args = {kIn, kIn, kIn1, kIn2, kIn3, kIn2, kNames, kOut1, kOut2, kOut3, kOut2}, .componentList = true};
inline constexpr Declaration<8, 5> kPREACTIONPZN_MOL{
    .routine = "XJ55IF_gpiprzn", .library = "vpq", .level = 2,
    .args = {kIn, kIn, kIn1, kIn2, kIn3, kIn1, kIn2, kNames, kOut1, kOut2, kOut3, kOut1, kOut2},
    .componentList = true};

}  // namespace brindle::proc::reaction_rates

#define BRINDLE_REACTION_RATE_PROCEDURES(X)                                        \
  X(QVProc_PREACTIONP_MOL, brindle::proc::reaction_rates::kPREACTIONP_MOL, ComponentListName, Precall) \
  X(QVProc_PREACTIONPIO_MOL, brindle::proc::reaction_rates::kPREACTIONPIO_MOL, ComponentListName) \
  X(QVProc_PREACTIONPZN_MOL, brindle::proc::reaction_rates::kPREACTIONPZN_MOL, ComponentListName)
BRINDLE_REACTION_RATE_PROCEDURES(BRINDLE_PROCEDURE)
