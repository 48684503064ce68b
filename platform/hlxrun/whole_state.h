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
// more than its basis allows (the smoothing of its phase switches: a salt
// phase below its slack is absent but for it, and what it holds is taken
// up by the sums), the point is no state, though its equations may hold
// there. With MATERIALBALANCE No no equation holds ZT to sum to 1, and a
// salt's ZT that is free lets its salt phase form from nothing beside a
// liquid whose fractions then sum above 1; Newton's method is drawn there
// from a start away from the liquid, and may stall at the bounds on the
// way (a start whose salt phase and its slack are both 0, where no step
// lowers the residuals). There the runner solves again from that point
// with the salt phases emptied into the liquid, their slacks 1 and the
// liquid's free fractions scaled so that X sums to 1 (the all-liquid state
// where the values given make one; a value given stays as given), whatever
// salt the point holds; a state reached so is kept, the attempt added.
// Where none is reached the first solve's point is put back and its
// failure stands, told where the second ended if at a point, or where it
// stopped at its state but for an absent salt phase's smoothing (a
// fraction that carries its phase alone held at 1), what reaches it; a
// converged one fails, saying which sums are off, what the values given
// fix of ZT and what they leave free.
void ReachWholeState(hlx::Problem& problem, const FlashRerun& rerun, hlx::SolveReport* solved);

// After a solve that did not converge, where an electrolyte flash's
// vapour failed as one of components without an ideal-gas state alone (a
// salt's trace in an iterate of no water) and the command line starts the
// unknowns at values of its own: what the type's own start reaches, which
// the runner tries, added to the message.
void FromTheTypesStart(const hlx::Problem& problem, const FlashRerun& rerun, hlx::SolveReport* solved);

}  // namespace hlxrun
