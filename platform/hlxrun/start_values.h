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

// Before a solve: each unknown an equation gives from the time alone
// starts at its value at the run's time, exactly, so that a time given at
// a point of a table takes that point (the solve leaves a row that holds).
void StartAtTheTime(hlx::Problem& problem);

// A solve made again from a start of the runner's after the first: its
// attempts (named by named(its method)), iterations and failed trial points
// join the first's in *first; where taken, its findings replace the first's.
void FollowFirst(hlx::SolveReport* first, hlx::SolveReport again,
                 const std::function<std::string(const std::string&)>& named, bool taken);

// After a solve that did not converge from its start (the unknowns' values
// then): where the run holds a liquid beside free water, whose equal liquids
// can leave Newton's method where one liquid's water passes its activity in
// the free water, solved again with its phases at the property system's
// state of its feed (FreeWaterStart); where that converges, it is the solve.
void SolveFromFreeWaterState(hlx::Problem& problem, const QV_StrSetValue& components,
                             const std::vector<std::pair<QV_REALVARIABLE*, double>>& start, hlx::SolveReport* solved);

// A command line (the arguments after the program) without the --set
// values it starts the problem's unknowns at; *starts: those, as their
// --set ("--set A --set B"; "" where it gives none).
std::vector<std::string> WithoutStarts(const hlx::Problem& problem, const std::vector<std::string>& arguments,
                                       std::string* starts);

}  // namespace hlxrun
