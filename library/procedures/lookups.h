// Parameter look-up procedures: a parameter's name and an integer in, one
// real array out (a vector, two indices or three), over the model's
// component list.
#pragma once

#include "frame/procedures/procedure_template.h"

namespace brindle::proc::lookups {

// The name and the integer are never written back; the output is an
// array of D indices.
template <int D>
constexpr Declaration<2, 1> LookUp(const char* routine) {
  return {.routine = routine, .library = "vpq", .level = 2,
          .args = {Arg{5, 0, false}, Arg{2, 0, false}, Arg{4, D, false}}, .componentList = true};
}

inline constexpr auto kPPARAM = LookUp<1>("XJ55IF_gpipp");
inline constexpr auto kPPARAMBIN = LookUp<2>("XJ55IF_gpipb");
inline constexpr auto kPPARAMBINT = LookUp<3>("XJ55IF_gpipbt");
inline constexpr auto kPPARAMT = LookUp<2>("XJ55IF_gpippt");

}  // namespace brindle::proc::lookups

#define BRINDLE_LOOKUP_PROCEDURES(X)                           \
  X(QVProc_PPARAM, brindle::proc::lookups::kPPARAM, ComponentListName) \
  X(QVProc_PPARAMBIN, brindle::proc::lookups::kPPARAMBIN, ComponentListName) \
  X(QVProc_PPARAMBINT, brindle::proc::lookups::kPPARAMBINT, ComponentListName) \
  X(QVProc_PPARAMT, brindle::proc::lookups::kPPARAMT, ComponentListName)
BRINDLE_LOOKUP_PROCEDURES(BRINDLE_PROCEDURE)
