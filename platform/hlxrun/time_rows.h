// The equations giving a variable from the time alone (TIMESEC = t x
// TIMESCALER, a cycled table's FRACTIME) and its value at a time, which
// checks the time given and starts those variables.
#pragma once

#include "hlxexp/session.h"
#include "hlxexp/variable.h"

namespace hlxrun {

// The variable a row gives from the time alone, or null: the row is a real
// variable (no derivative) less (or plus) a side of the time that reads no
// unknown (only parameters and fixed variables), no procedure and no
// run-time alternative; it gives the variable's value at any time.
const QV_REALVARIABLE* GivenByTime(const hlx::Problem& problem, int row);

// The value a GivenByTime row gives its variable at the time given (read
// then; the run's time stays in force).
double RightSide(const hlx::Problem& problem, int row, const QV_REALVARIABLE* variable, double time);

}  // namespace hlxrun
