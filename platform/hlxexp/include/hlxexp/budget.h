// The budget of properties beyond arrays (array.h has the rules): its
// ceiling on this machine, models of fixed size, and what other objects
// (a structure reference's placeholder) make.
#pragma once

#include <string>

#include "hlxexp/api.h"
#include "hlxexp/type.h"

namespace hlx {
// About what a property takes at most (the instance's share of it
// included: 1.7 KB in a logic gate's inputs, 1.8 KB in a stream's size
// intervals, 6 KB in a time table's points, bench/refused_inputs.py
// measures them), and the largest budget this machine's memory holds at
// that (at least the default): what a runner takes as a budget.
inline constexpr long kBytesPerProperty = 8000;
HLXEXP_API long MaxPropertyBudget();
// Whether `properties` more (what `what` of owner would make) fit the
// budget; false with the refusal kept.
HLXEXP_API bool MakeWithinBudget(const QV_Containable& owner, const std::string& what, long properties);
// Whether the properties alive fit the budget; false with the refusal kept,
// naming what holds them. A model of fixed size is made whole before it can
// be counted; this refuses it after.
HLXEXP_API bool AliveWithinBudget(const std::string& what);
}  // namespace hlx
