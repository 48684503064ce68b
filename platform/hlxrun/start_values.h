// The runner's start values: what it sets an unknown to before a solve,
// beside the values the user and the models give.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "hlxexp/session.h"
#include "hlxexp/solver.h"
#include "hlxexp/value.h"

namespace hlxrun {

// Before a solve: each unknown an equation gives from the time alone starts
// at its value then, so a time at a table's point takes that point.
void StartAtTheTime(hlx::Problem& problem);

// A solve again from the runner's start: its attempts (named(its method)),
// iterations and failed trial points join *first's; taken, its findings
// replace the first's.
void FollowFirst(hlx::SolveReport* first, hlx::SolveReport again,
                 const std::function<std::string(const std::string&)>& named, bool taken);

// After a failed solve from start: a liquid beside free water, whose equal
// liquids can leave Newton's method where one's water passes its activity
// in the free water, is solved again from the property system's state of
// its feed (FreeWaterStart); where that converges, it is the solve.
void SolveFromFreeWaterState(hlx::Problem& problem, const QV_StrSetValue& components,
                             const std::vector<std::pair<QV_REALVARIABLE*, double>>& start, hlx::SolveReport* solved);

// The arguments without the --set values that start unknowns; *starts:
// those ("--set A --set B"; "": none).
std::vector<std::string> WithoutStarts(const hlx::Problem& problem, const std::vector<std::string>& arguments,
                                       std::string* starts);

}  // namespace hlxrun
