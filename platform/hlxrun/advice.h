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

// A flash whose two liquids started equal: the flash, the words that say
// so, and the set of the property system's flash of its specification to
// solve it by ("": none); both, and a start apart, are tried before advised.
struct EqualStart {
  QV_ModelType* model = nullptr;
  std::string said;
  std::string procedure;
};

// The flashes of two liquids (X1 and X2) on an equation basis whose liquids
// start equal (not a stream's copies of its flash's), recorded before the
// solve, whose failure is told what reaches a state from there.
std::vector<EqualStart> EqualLiquids(const hlx::Problem& problem);

// After a solve that did not converge: the advice on it, added to its
// message (or in place of the solver's words): a flash at a fixed T and P,
// or at a fixed vapour fraction beside one of them, on an equation basis; a
// bubble or dew point; the liquids of equalLiquids, which started equal; a
// liquid-liquid correlation beyond any split; rows that a factor of 0 on a
// structure's placeholder empties (warned of after a converged solve too).
// What it advises, the runner tries by rerun. It says a start holds a flash
// off its state only where the runner reached that state from another start.
void Advise(hlx::Problem& problem, const QV_StrSetValue& components, const std::vector<EqualStart>& equalLiquids,
            const FlashRerun& rerun, hlx::SolveReport* solved);

// After a converged solve: where a vapour in the run holds more than a
// trace of a component that cannot enter a vapour (a salt), the solve is
// made unconverged and its message says so.
void NoVapourOfASalt(const hlx::Problem& problem, const QV_StrSetValue& components, hlx::SolveReport* solved);

// A failure's message where the property system's two-phase flash, on a
// procedure basis, fails because the stable state has two liquids: with
// what holds them in place of its "the three-phase flash holds it": the
// command line that reaches that state, tried (HolderOfTwoLiquids), or the
// type or the stream's switch that holds them (where there is no command
// line to try: a trial's own run); other messages as they are.
std::string HoldTwoLiquids(const std::string& message, const hlx::Problem& problem, const QV_StrSetValue& components,
                           const FlashRerun& rerun);

}  // namespace hlxrun
