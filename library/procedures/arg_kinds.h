// The argument kinds that the declaration rows of the parameter-block,
// property-by-name, composition and helper families are written with.
#pragma once

#include "frame/procedures/procedure_template.h"

namespace brindle::proc::kinds {

inline constexpr Arg kReal{4, 0, true};       // a real input, written back when the routine changes it
inline constexpr Arg kReals{4, 1, true};      // an array of real inputs, likewise
inline constexpr Arg kRealKept{4, 0, false};  // a real input never written back
inline constexpr Arg kSwitch{2, 0, false};    // an integer constant
inline constexpr Arg kText{5, 0, false};      // a string, never written back
inline constexpr Arg kTexts{5, 1, true};      // an array of strings, read back but never written
inline constexpr Arg kOut{4, 0, false};       // a real output
inline constexpr Arg kOuts{4, 1, false};      // an array of real outputs

// A routine of "vpq" at level 2 over the model's component list, with no
// policy of its own.
template <int NIn, int NOut>
constexpr Declaration<NIn, NOut> Vpq(const char* routine, std::array<Arg, NIn + NOut> args) {
  return {.routine = routine, .library = "vpq", .level = 2, .args = args, .componentList = true};
}

}  // namespace brindle::proc::kinds
