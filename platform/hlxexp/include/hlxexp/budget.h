// The budget of properties beyond arrays (array.h has the rules): its
// ceiling on this machine, models of fixed size, and what other objects
// (a structure reference's placeholder) make.
#pragma once

#include <string>

#include "hlxexp/api.h"
#include "hlxexp/type.h"

namespace hlx {
// About what a property takes at most, the instance's share of it and of
// its output included, and the largest budget this machine's memory holds
// at that (at least the default): what a runner takes as a budget. The
// figure was the dearest kind measured on the dearer output, a third above
// it, when --json held its object whole beside its text (9.0 KB a time
// table's point), and is kept: bench/refused_inputs.py measures the peak
// memory of a large instance printed as text and with --json, 1.7 and
// 1.7 KB a property of a logic gate's inputs, 1.8 and 2.1 KB of a stream's
// size intervals, 3.8 and 5.2 KB of a time table's points.
inline constexpr long kBytesPerProperty = 12000;
HLXEXP_API long MaxPropertyBudget();
// Whether `properties` more (what `what` of owner would make) fit the
// budget; false with the refusal kept.
HLXEXP_API bool MakeWithinBudget(const QV_Containable& owner, const std::string& what, long properties);
// Whether the properties alive fit the budget; false with the refusal kept,
// naming what holds them. A model of fixed size is made whole before it can
// be counted; this refuses it after.
HLXEXP_API bool AliveWithinBudget(const std::string& what);
}  // namespace hlx
