// Solving a problem in the stand-in host: a globalised Newton method over
// the free variables, with the Jacobian the models give.
//
// Host rules (stand-in engine):
// - The unknowns are the real variables among the problem's columns that
//   are free (IsSolverVariable) and occur in at least one equation of the
//   pattern; fixed variables and parameters keep their values. A pattern
//   entry whose column is negative (a term for a parameter, a global or a
//   loop index that is no column) is no unknown's and is ignored. A free
//   variable that no equation contains (one a model only uses in another
//   configuration) is no unknown: it keeps its value and the report lists
//   it (inNoEquation). The problem is square when there are as many unknowns as
//   equations and every equation can be paired with an unknown it contains
//   (a maximum matching of the pattern). Otherwise the report names the
//   unknowns left without an equation (to be fixed), the other unknowns any
//   of which may be fixed in their place, and the equations left without an
//   unknown (to be freed or dropped), and nothing is changed. With as many
//   unknowns as equations it is structurally singular, and says so.
// - Each row is measured against its own size: its largest term
//   |dr/dx * x|, the entries of one column summed (x - K x is one term,
//   (1 - K) x), over every column (fixed ones too), and the part of r that
//   no term accounts for, from the Jacobian at the current point (1 where
//   all are 0). The report's scaled residual is r against the row's
//   largest term entry by entry (x - K x has two terms of x's size, whose
//   rounding r carries).
// - Each column has a reference magnitude: its value where the solve
//   started, at most its declared scale (the scale where it started at 0
//   or at one of its bounds, which is where its type stops it, no size of
//   it), which a far start cannot inflate. A row's floor is its largest
//   entry times its column's reference magnitude. So a call's output that
//   its routine puts past a bound by no more than the tolerance of its
//   scale is held at the bound, converged: the K-value of a component that
//   cannot enter the vapour is 0, the K-value type's lower bound 1e-14,
//   where it stands, as a phase fraction of -1e-32 stands at its bound 0;
//   a routine's value past a bound by more is no solution within it.
// - It has converged where every row holds to the tolerance (1e-10) of its
//   own size. Or where every row holds to the tolerance of its largest
//   term entry by entry or of its floor, and Newton's step at that point,
//   for what the other rows leave beyond the rounding of their terms (2
//   machine epsilons of the largest) with the rows holding to their own
//   sizes taken as they are, moves no unknown by more than the tolerance
//   of its own value or of 1e-4 of its reference magnitude (the step
//   projected on the bounds: one out of a bound the unknown is at moves
//   nothing; where the Jacobian is singular, the step the iterations take
//   there takes Newton's step's place: the least-norm step where the rows
//   agree, else the regularised one, each of which moves no unknown along
//   what the rows do not see). This is a test of the point,
//   whatever the start and the iterations before: a row whose terms
//   vanish together at its root
//   (x^2 = 0, a b = 0, an output at its bound 0 against a value of -1e-32)
//   keeps a residual of the order of its terms, and converges where its
//   unknowns no longer move; a row far from its root (x^2 = 1e-20 at x =
//   2e-9, x - K x = c with K near 1 at 0.9 of its root) does not, however
//   small its residual against its terms. From a point so converged, where
//   that step moves an unknown, Newton's full step is taken (no search),
//   and again while the step measured at the point reached falls below a
//   tenth of the one before (Newton's method still converging faster than
//   linearly); the point where it no longer does, or where a row holds to
//   its own size, is the converged one (a volume F / RHO at a flow F of
//   1e-300 is put right to its own size so, while x^2 = 0, whose steps
//   only halve, stops after one). The report says by which of the two
//   rules it converged (convergedBy) and, by its step, names the rows that
//   held only to their floor or to their largest term, not to their own
//   size.
// - A start outside a variable's bounds is moved to the bound first.
// - In a problem with run-time alternatives, a procedure equation whose
//   only unknown is the call's output (a routine that reads no unknown,
//   such as the run's solution mode) is solved before the iterations: the
//   output takes the routine's value, so that the alternatives that test it
//   start in the branch that holds at the solution.
// - Then every property call (a call given a component list) whose output
//   is an unknown starts there at its routine's value at the start point
//   (one evaluation; the row's residual is output - value, so the output
//   takes output - residual, within its bounds): a start value of a phase
//   property is a guess, and one far off (an entropy left at 0 where the
//   phase's is -200 kJ/kmol/K) dominates the merit of the first step, cuts
//   its search short and leaves the other calls' outputs partway, off
//   their routines' values. Explicit equations' unknowns keep their start.
//   When the start cannot be evaluated, the rows that leave one unknown,
//   given the values already known, are first solved for it in turn (a
//   few Newton steps along it, with a difference quotient over a step
//   relative to its value, its scale standing for a value of 0). A row
//   is solved for its unknown only where it holds there to the tolerance
//   of the unknown's term in it, with a slope that is not 0; a row that
//   cannot be evaluated (Problem::RowValue) solves for nothing. The property calls'
//   outputs then start where they can; what cannot be evaluated stays, and
//   the iterations say why.
// - The Jacobian's rank is decided numerically, once for the point
//   where first asked, one rule for the step, the test of convergence by
//   it and what a converged point leaves free: its rows and then its
//   columns divided by their largest entries (and the rows again by
//   theirs), the sparse LU that takes Newton's step
//   decides it regular where it succeeds with no pivot, so measured,
//   below 1e-12. Otherwise the blocks of the rows (the strongly connected
//   parts of their pairing with the unknowns, below) decide, each by its
//   own LU so measured, and each block whose LU so fails by its singular
//   values, those at most 1e-12 of the largest counting as 0: the
//   Jacobian is singular where a block is. So a Jacobian one rounding off
//   singular is singular, a well-posed chain that its blocks solve one
//   after another is regular however its unknowns are numbered, no step
//   comes from a failed factorisation, and only a singular block is
//   decomposed dense.
// - Each iteration solves J d = -r by sparse LU and searches along d for a
//   point where the merit (half the sum of the squared scaled residuals)
//   falls enough (Armijo, factor 1e-4) below the largest merit of the last
//   five iterations (this one's included), halving the step up to 30 times:
//   a Newton step that puts one factor of a product right leaves the
//   product's row off until the next step puts the other right, and a
//   search held to this iteration's merit alone would cut every such step
//   short (a stream's molar density and the volumes it divides). A
//   trial point is projected on the variables' bounds (each variable stops
//   at its bound). Where the Jacobian is singular but its rows agree (a
//   relation said twice, an unknown that no row fixes), the least-squares
//   step of least norm, the unknowns measured by their reference
//   magnitudes, is Newton's step of the system (the blocks' solution, each
//   singular block's by its singular values, less its part along the null
//   space, each singular block's null directions carried through the
//   blocks after it): tried first with a short
//   search (4 halvings). Where the Jacobian is singular, its step is not
//   finite, or the search along it finds no such point, the fallback step
//   of the iteration is the regularised least-squares one,
//   (Js'Js + mu (diag(Js'Js) + 1e-12 max diag)) d = -Js' rs, mu = 1e-6, on
//   the scaled rows, searched for a merit below this iteration's, and
//   after it, the least-norm step searched to the end.
// - In a problem with run-time alternatives, a Newton step along which no
//   point lowers the merit is taken whole (at most 8 times a solve): its
//   operands crossing a condition's threshold change the residuals by a
//   jump the search cannot pass, and the point it reaches solves the
//   alternative it leads into.
// - A point where the residuals or the Jacobian cannot be evaluated (the
//   problem answers false, or a value is not finite) is never taken: a trial
//   point that fails shortens the step; when the current point fails, the
//   solve stops with the problem's message.
// - A trial point that cannot be evaluated is counted in the report
//   (failedTrials); what the models said of it is no message of the run
//   (messages.h).
// - At the iteration limit, where the last three steps were Newton's full
//   steps falling quadratically (each below a tenth of the one before, and
//   a smaller part of it than that one was of its own), the iterations go
//   on while they still do, at most 10 past the limit: Newton's method so
//   close to its root is a step or two from it. Stopped at those 10 still
//   converging, the message says so.
// - It fails, with a message, when the evaluation fails, no step lowers the
//   merit, or the iterations run out; the variables then keep the last
//   point reached, and the report names the equations that did not fall
//   (largest scaled residual first, at most 5) and the unknowns held at a
//   bound (at the bound, the last step pointing out of it). The steps are
//   deterministic: the same problem and start give the same iterations.
// - Where Newton's method fails, the solve starts once more from the same
//   start: first by successive substitution of the property calls (the
//   calls given a component list), steps from the Jacobian without the
//   entries of their inputs, so that each call's output follows its
//   routine's value at the last point, taken whole and projected on the
//   bounds (at most 50) until they no longer move an unknown, then by
//   Newton's method from where they end. A property that has a maximum
//   between the start and the root (the water's activity in a liquid that
//   splits, which folds the free-water distribution back) holds Newton's
//   method on the wrong side; the substitution, as a flash iterates its
//   K-values, passes it. When this attempt fails too, the report and the
//   point reached are those of the first.
// - Where these attempts fail, a third starts from the same start with
//   the rows that leave one unknown, given the values already known,
//   solved for it in turn, as where the start cannot be evaluated (the
//   property calls' rows left to the iterations), then Newton's method
//   from there; it is made where that moves an unknown, and kept where it
//   converges (the report and the point reached are otherwise those of
//   the first). A property call whose inputs copy given values by rows of
//   their own then starts at the state the given values make. A row whose
//   value jumps with an unknown whose derivative in it is 0 (a time
//   truncated to the start of its interval, which a cycled time wraps)
//   holds Newton's steps short of the jump, where the truncation still
//   gives the value before; solved in turn, the truncated time is known
//   before the row that truncates it is solved for its own unknown.
// - Where that fails too, a last one solves the blocks of the rows in
//   turn from the same start: the rows paired with unknowns, the strongly
//   connected parts of the graph in which a row leads to the rows of its
//   unknowns, each block after those it leads to, each by Newton's method
//   over its own rows and unknowns with the rest held, evaluating its own
//   rows alone (and where that fails after a step at a singular Jacobian,
//   from the block's start again with the least-norm step taken first);
//   then Newton's method over the whole from there, kept where it
//   converges. A part that depends on the rest in one direction only (a
//   stream's flash on the stream's given T, P and feed) is so solved from
//   its own start as it stands alone, away from the rest's far starts. It
//   is made where the problem has more than one block.
// - Every attempt measures by the same reference magnitudes, those of the
//   start within the bounds, made once.
// - The report keeps every attempt (attempts): its method, its iterations
//   (each iteration names its attempt) and why it ended ("converged", or
//   the message it stopped with); an attempt that finds nothing to do (no
//   property call reads an unknown; the rows of one unknown move none;
//   the equations are one block) is not made, and says so ("not made:
//   ...").
// - Where it converged, the report names the unknowns that the rows leave
//   free (leftFree): those that a direction moves (by more than 1e-4 of
//   the most it moves any, each measured by its size) where the rows,
//   evaluated with the unknowns moved along it by a hundredth of their
//   sizes either way (within their bounds), change by no more than ten
//   times the move's second order, 1e-3 of the size the point holds each
//   to (its own, else its largest term, else its floor), nor the
//   tolerance of the largest of these: the point reached is one of many.
//   A direction so refused is tried once more through the Jacobian's
//   inverse, in the point's own measure (Newton::InOwnMeasure). The
//   directions tried come from the one rank decision at the point, in its
//   own measure (each row by its largest entry, each unknown by its
//   column's): those whose singular values are at most the tolerance
//   over that hundredth (1e-8), the blocks whose LU has a pivot
//   below it decomposed so: an exactly singular Jacobian's null space, and
//   two liquids of one composition whose split only a phase factor's
//   smoothing holds.
// - A solve is a solution step (session.h): once the problem is found
//   square, it closes a step left open, pre-calls every procedure object,
//   iterates and post-calls them. Where a routine ran in that first
//   pre-call, a point it converged to is tested again
//   in a step opened there, whose pre-call fits the local property blocks
//   at the point (a block is fitted by a pre-call alone, so the iterations
//   of a step solve the expansions of blocks fitted where it began):
//   where the point no longer converges on them, Newton's method goes on
//   from it ("Newton's method from the point reached, its local property
//   blocks fitted there", an attempt of its own) and the point it reaches
//   is tested so in turn, at most 50 times. A solve has converged only at
//   a point that converges on the blocks fitted at it; one that still
//   moves after the last of those attempts has not. A failed pre-call
//   stops it before the first iteration, a failed post-call makes it
//   unconverged, each with the problem's message.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "hlxexp/api.h"
#include "hlxexp/session.h"

namespace hlx {

struct SolveOptions {
  int maxIterations = 50;
  double tolerance = 1e-10;  // on the largest scaled residual
};

struct SolveIteration {
  int iteration;     // 0: the start
  double residual;   // largest absolute residual
  double scaled;     // largest scaled residual
  double step;       // largest absolute change of an unknown (0 at the start)
  double damping;    // the multiple of the Newton step taken: below 1 shortened, 2, 4, ... lengthened (1 at the start)
  bool fallback;     // the step taken was no Newton step of a regular Jacobian: the least-norm or the regularised one
  int attempt = 0;   // the attempt it belongs to (SolveReport::attempts)
};

// One attempt of a solve: how it went about it ("Newton's method from the
// start"), and why it ended ("converged", or the message it stopped with).
struct SolveAttempt {
  std::string method;
  std::string ended;
};

struct SolveReport {
  bool converged = false;
  bool square = false;
  int unknowns = 0;
  int equations = 0;
  std::vector<std::string> unmatchedVariables;  // paths of unknowns without an equation
  std::vector<std::string> unmatchedEquations;  // labels of equations without an unknown
  // The other unknowns that may be fixed in place of the unmatched ones
  // (reached from them by alternating paths of the pairing).
  std::vector<std::string> fixableInstead;
  std::vector<std::string> inNoEquation;        // paths of free variables that no equation contains
  std::vector<SolveIteration> iterations;
  std::vector<SolveAttempt> attempts;
  // The trial points of the steps that could not be evaluated (the step
  // was shortened or another taken): counted, their messages dropped.
  int failedTrials = 0;
  // When it did not converge: the equations whose scaled residual is above
  // the tolerance ("row 7 Equilibrium4: scaled residual 2e-08", " in MODEL"
  // after the label for a row of a model below the top), and the unknowns
  // held at a bound ("VF at its upper bound 1"), each with the fixed
  // variables that share an equation with it, which may be what holds it
  // there ("FEED.T at its lower bound -273.15 (its equations hold the fixed
  // EXPORT.T = 1)", at most three named).
  std::vector<std::string> unsolvedEquations;
  std::vector<std::string> atBound;
  std::string message;  // why it stopped, when it did not converge
  // By which rule it converged: every row holding to the tolerance of its
  // own size (ownSize), or by its step (step: every row holding to that
  // of its largest term or its floor, and Newton's step there moving no
  // unknown beyond the tolerance); none where it did not converge.
  enum class Rule { none, ownSize, step };
  Rule convergedBy = Rule::none;
  // Where it converged by its step, the rows that do not hold to their own
  // size: those that hold only to their floor, and those that hold to
  // their largest term ("row 0 First: scaled residual 0.5 against its own
  // size, 1e-11 against its floor"), largest first, at most 5 of each and
  // "and 3 more".
  std::vector<std::string> heldToFloor, heldToLargestTerm;
  // Where it converged, the paths of the unknowns the rows leave free (any
  // split of one liquid between two liquids of one composition solves
  // them), which the solve left where it ended.
  std::vector<std::string> leftFree;
  // Whether it stopped with unknowns held at a bound, which the message
  // then ends saying, with kNoSolutionWithinBounds.
  bool stoppedAtBounds = false;
};

// What the message of a solve that stopped with unknowns held at a bound
// says of its specification.
inline constexpr char kNoSolutionWithinBounds[] = "the specification may have no solution within the bounds";

// How SolveRowFor solves a row for its one unknown. The defaults are the
// solver's start's (the rows solved in turn where the start cannot be
// evaluated); a check of the values given (the runner's) looks for a root
// wherever it lies, past a bound too, and sets the other choices below.
struct RowSolveOptions {
  // Whether each step is held within the unknown's bounds: the solver's
  // start never leaves them, while a root past a bound is what tells a
  // value given that no solve can take.
  bool heldWithinBounds = true;
  // The step of the slope's difference quotient. scaled: the square root
  // of the machine epsilon of the unknown's value (of its declared scale
  // where the value is too small to step from, such as 0), on the side its
  // bounds leave room on, so that the row is read within them. relative:
  // 1e-7 of the value (1e-7 at 0), upward, bounds or not. Each decides
  // where the steps go in a row not linear in its unknown, and so which
  // values given the check finds to hold: the two stay apart.
  enum class SlopeStep { scaled, relative };
  SlopeStep slopeStep = SlopeStep::scaled;
  // Where that step is lost beside the row's other terms (the slope reads
  // 0 or is not finite) and the residual outweighs the value, whether the
  // slope is taken again over 1e-7 of the residual: an unknown at the end
  // of a range tried far from where the run left it (a pressure of 1e-30
  // in a row whose residual is 5e6). The solver's start goes without: a
  // row whose slope is lost there is left to the iterations.
  bool slopeByResidual = false;
  double tolerance = 1e-10;  // of the unknown's term in the row, to which it holds
};

// One unknown v solved for by one row, the row's other members held:
// steps of Newton's method along it from its value, the slope a difference
// quotient (options). True where the row then holds: v is left at the
// root. False where it does not, or the row cannot be evaluated on the way
// (Problem::RowValue): v keeps its value.
HLXEXP_API bool SolveRowFor(const Problem& problem, int row, QV_REALVARIABLE* v,
                            const RowSolveOptions& options = {});

// What a row offered in turn (RowsInTurn) made of its one unknown left:
// nothing (it stays unknown, and the row is not offered again), known (a
// later row may count on it), or the walk is to stop.
enum class RowTurn { open, known, stop };

// The rows that leave one unknown, given those known so far, each offered
// once in turn to visit with that unknown (whatever number of its terms
// hold it), in the order of the rows, pass after pass, until a pass makes
// no unknown known or a visit stops it; unknownsOf[row] lists the unknowns
// in row. A row with none left is never offered, one with more waits for
// a later pass.
HLXEXP_API void RowsInTurn(const std::vector<std::vector<QV_REALVARIABLE*>>& unknownsOf,
                           const std::function<RowTurn(int row, QV_REALVARIABLE* unknown)>& visit);

HLXEXP_API SolveReport Solve(Problem& problem, const SolveOptions& options = {});

}  // namespace hlx
