// The runner's start values: what it sets an unknown to before a solve,
// beside the values the user and the models give.
#pragma once

#include "hlxexp/session.h"

namespace hlxrun {

// Before a solve: each unknown an equation gives from the time alone
// starts at its value at the run's time, exactly, so that a time given at
// a point of a table takes that point (the solve leaves a row that holds).
void StartAtTheTime(hlx::Problem& problem);

}  // namespace hlxrun
