// The runner's advice on a solve that did not converge: what to try in its
// place, added to the solve's message.
#pragma once

#include <string>
#include <vector>

#include "flashcheck.h"
#include "hlxexp/session.h"
#include "hlxexp/solver.h"
#include "hlxexp/value.h"

namespace hlxrun {

// A flash whose two liquids started equal: it, the words, and the set of
// the property system's flash to solve it by ("": none), tried with a start
// apart before they are advised.
struct EqualStart {
  QV_ModelType* model = nullptr;
  std::string said;
  std::string procedure;
};

// Before the solve: the flashes on an equation basis whose liquids X1 and
// X2 start equal (not a stream's copies of its flash's).
std::vector<EqualStart> EqualLiquids(const hlx::Problem& problem);

// After a failed solve: advice added to its message (or in the solver's
// words' place) on a flash at a fixed T and P, or a fixed VF beside one, on
// an equation basis; a bubble or dew point; equalLiquids; a liquid-liquid
// correlation beyond any split; rows a factor of 0 on a structure's
// placeholder empties (warned of after a converged solve too). All tried by
// rerun first: a start holds a flash off its state only where another
// start reached it.
void Advise(hlx::Problem& problem, const QV_StrSetValue& components, const std::vector<EqualStart>& equalLiquids,
            const FlashRerun& rerun, hlx::SolveReport* solved);

// After a converged solve: where a vapour holds more than a trace of a
// component that cannot enter one (a salt), the solve is made unconverged.
void NoVapourOfASalt(const hlx::Problem& problem, const QV_StrSetValue& components, hlx::SolveReport* solved);

// A message where the two-phase flash on a procedure basis fails because
// the stable state has two liquids: in place of "the three-phase flash
// holds it", the command line that reaches it, tried (HolderOfTwoLiquids),
// or (no command line: a trial's own run) the type or switch that holds
// them; other messages as they are.
std::string HoldTwoLiquids(const std::string& message, const hlx::Problem& problem, const QV_StrSetValue& components,
                           const FlashRerun& rerun);

}  // namespace hlxrun
