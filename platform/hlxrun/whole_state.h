// Whether a converged electrolyte flash stands at a state: the mole
// fractions of each phase present, and of the whole, sum to 1.
#pragma once

#include "flashcheck.h"
#include "hlxexp/session.h"
#include "hlxexp/solver.h"

namespace hlxrun {

// After a solve, for each electrolyte flash of the run (true fractions ZT,
// salt phases SF): where its present liquid's X, its present vapour's Y or
// its ZT sums off 1 by more than the smoothing of its phase switches holds,
// the point is no state, though its equations may hold there (with
// MATERIALBALANCE No a free ZT lets a salt phase form from nothing). There
// the runner solves again with the salt phases emptied into the liquid; a
// state reached so is kept, the attempt added. Else the first solve's point
// is put back and its failure stands, told where the second ended; a
// converged one fails, saying which sums are off and what the values given
// fix of ZT.
void ReachWholeState(hlx::Problem& problem, const FlashRerun& rerun, hlx::SolveReport* solved);

// After a failed solve whose electrolyte flash's phase iterate was empty
// (a vapour of a salt's trace alone, a liquid of nothing), from start
// values of the command line's: what the type's own start reaches, tried,
// added to the message.
void FromTheTypesStart(const hlx::Problem& problem, const FlashRerun& rerun, hlx::SolveReport* solved);

}  // namespace hlxrun
