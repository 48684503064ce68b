// The equations that give a variable from the time alone (TIMESEC = t x
// TIMESCALER, or a cycled table's FRACTIME + INT(c) - c, c = t x TIMESCALER
// / ENDTIME: the variable less, or plus, a side that reads the time and no
// unknown of the run), and the value they give it at a time: by them the
// time given is checked against the bounds of what it gives, and those
// variables start at their value at the run's time.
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

// The value a row GivenByTime names gives its variable at the time given:
// the problem reads the row at that time, and the run's time stays in
// force.
double RightSide(const hlx::Problem& problem, int row, const QV_REALVARIABLE* variable, double time);

}  // namespace hlxrun
