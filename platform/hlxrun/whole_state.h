// Whether a converged electrolyte flash stands at a state: the mole
// fractions of each phase present, and of the whole, sum to 1.
#pragma once

#include "flashcheck.h"
#include "hlxexp/session.h"
#include "hlxexp/solver.h"

namespace hlxrun {

// After a solve, of each electrolyte flash (true fractions ZT, salt phases
// SF): where a present phase's X or Y, or ZT, sums off 1 past what its
// smoothing holds, the point is no state, though its equations may hold
// (with MATERIALBALANCE No a free ZT lets a salt phase form from nothing).
// Then it is solved again with the salt phases emptied into the liquid; a
// state so reached is kept. Else the first point is put back, its failure
// told where the second ended; a converged one fails, naming the sums off
// and what the values given fix of ZT.
void ReachWholeState(hlx::Problem& problem, const FlashRerun& rerun, hlx::SolveReport* solved);

// After a failed solve from the command line's start values whose
// electrolyte flash's phase iterate was empty (a vapour of a salt's trace,
// a liquid of nothing): what the type's own start reaches, tried.
void FromTheTypesStart(const hlx::Problem& problem, const FlashRerun& rerun, hlx::SolveReport* solved);

}  // namespace hlxrun
