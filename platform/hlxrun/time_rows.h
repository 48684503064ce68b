// The equations that give a variable from the time alone (TIMESEC = t x
// TIMESCALER, a cycled table's FRACTIME), and the value they give it at a
// time, by which the time given is checked and those variables start.
#pragma once

#include "hlxexp/session.h"
#include "hlxexp/variable.h"

namespace hlxrun {

// The variable a row gives from the time alone, or null: the row is the
// variable (a real variable, no derivative) less (or plus) a side that holds
// the time and reads no unknown of the run (every other value it reads is
// a parameter or a fixed variable), of no procedure and no run-time
// alternative. The row then gives the variable's value at any time.
const QV_REALVARIABLE* GivenByTime(const hlx::Problem& problem, int row);

// The value a GivenByTime row gives its variable at the time given (read
// then; the run's time stays in force).
double RightSide(const hlx::Problem& problem, int row, const QV_REALVARIABLE* variable, double time);

}  // namespace hlxrun
