// Whether a converged electrolyte flash stands at a state: the mole
// fractions of each phase present, and of the whole, sum to 1.
#pragma once

#include "flashcheck.h"
#include "hlxexp/session.h"
#include "hlxexp/solver.h"

namespace hlxrun {

// After a solve, for each electrolyte flash of the run (a model with true
// fractions ZT and salt phases SF): where its liquid's X (the liquid
// present), its vapour's Y (the vapour present) or its ZT sums off 1 by
// more than the smoothing of its phase switches holds, the point is no
// state, though its equations may hold there (with MATERIALBALANCE No a
// free ZT of a salt lets its salt phase form from nothing beside a liquid
// whose fractions sum above 1, where Newton's method may be drawn, or
// stall at the bounds on the way). There the runner solves again from
// that point with the salt phases emptied into the liquid, their slacks 1
// and the liquid's free fractions scaled so that X sums to 1, each value
// given as given; a state reached so is kept, the attempt added. Else the
// first solve's point is put back and its failure stands, told where the
// second ended (at no state, or at its state but for an absent salt
// phase's smoothing, with what reaches it); a converged one fails, saying
// which sums are off, what the values given fix of ZT and leave free.
void ReachWholeState(hlx::Problem& problem, const FlashRerun& rerun, hlx::SolveReport* solved);

// After a failed solve whose electrolyte flash's phase iterate was empty
// (a vapour of a salt's trace alone, a liquid of nothing), from start
// values of the command line's: what the type's own start reaches, tried,
// added to the message.
void FromTheTypesStart(const hlx::Problem& problem, const FlashRerun& rerun, hlx::SolveReport* solved);

}  // namespace hlxrun
