// The runner's checks of its input: refusals with the rule broken, warnings
// of inputs taken otherwise or unread, a host's failure in a user's words.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "hlxexp/session.h"
#include "hlxexp/solver.h"
#include "hlxexp/value.h"

namespace hlxrun {

// A model's text of an element missed at an empty key ("RXNPARAM() is
// missing ...") said so: what gives the key has no value.
std::string KeysNamed(const std::string& said);

// The property system's name of a component (WATER for H2O), else as given.
std::string KnownName(const std::string& name);
// The component a message's WATERID "ID" names, by its KnownName.
std::optional<std::string> WaterIdIn(const std::string& message);

// A host's words as a user reads them: a failed pass ("SetUpEquations of
// the top model failed with -2") by what it does ("TYPE could not set up
// its equations"), with what to try if no reason.
std::string HostWords(const std::string& said, const std::string& type);
// A host's failure in HostWords with what to do: of a budget, an empty key,
// a value outside its bounds, a time past any table, a missing WATERID.
std::string Explained(const std::string& message, const std::string& type);

// A warning about the instance, to standard error (with --json "messages").
void Warn(const std::string& message);

// Why path can't be a model library (""): an empty name, a folder, no
// shared library; said of what named it (--library, HLXRUN_LIBRARY).
std::string LibraryProblem(const std::string& path, const std::string& named = "--library");
// --time read as --set reads a number into *time; why it is refused ("":
// it is not): no decimal number, out of range, negative.
std::string TimeProblem(const std::string& text, double* time);
// --max-properties read as every count (+5, 005) into *budget; why it is
// refused: empty, no integer, outside 1 to what memory holds.
std::string BudgetProblem(const std::string& text, long* budget);

// A comma-separated list's members added to *set; why it is refused: an
// empty list or name, spaces around a name, a name twice (ignoring case).
std::string AddMembers(const std::string& list, const std::string& what, QV_StrSetValue* set);
// Why a name given is refused for a control character in it ("": none).
std::string ControlInName(const std::string& what, const std::string& name);
// With --json: a warning of each PATH=VALUE holding a byte that is no
// UTF-8, which JSON writes as U+FFFD and reads back so.
void WarnNoUtf8(const std::vector<std::string>& sets);
// The refusal of `what` for its first unknown component ("": none).
std::string UnknownComponent(const std::string& what, const QV_StrSetValue& set);
// Why a list names one component twice by two names (H2O and WATER).
std::string ComponentTwice(const std::string& what, const QV_StrSetValue& set);
// Why a component-list option is refused: an unknown name, a count (SITES)
// that is no integer from 0 to the property budget, a switch (TRUE-COMP) not
// one of its values, or a component (Polymer) not in the instance's list.
std::string OptionProblem(const std::string& name, const QV_StrSetValue& members, const QV_StrSetValue& components);
// The values of a procedure routines' switch of the host's string type,
// which lists none (RIGOR: DECANT, FULL); none for another name.
std::vector<std::string> RoutineSwitchValues(const std::string& name);
// After a build: why an option read is refused, a member of a selection of
// attributes (POLY-ATT, CATA-ATT) in none of the global sets read.
std::string OptionAfterBuild(const std::string& name, const QV_StrSetValue& members);

// Why an input is refused as given twice: the NAME of NAME=VALUE (--option,
// --component-list) or the whole (--connect PORT), ignoring case.
std::string GivenTwice(const std::string& what, const std::vector<std::string>& inputs);
// The values of --set, each checked against those before it: each one's
// property looked up once and kept by what a reshape leaves (its instance,
// its path and whether its specification is named): n values, n look-ups.
class SetsGiven {
 public:
  SetsGiven(const hlx::Problem& problem, const std::vector<std::string>& sets) : m_problem(problem), m_sets(sets) {}
  // Why sets[i] is refused for naming the property of one before it; asked
  // for i = 0, 1, ... in turn, after the values before it are given.
  std::string Twice(std::size_t i);

 private:
  // The property sets[i] names, as kept (a null instance: none).
  using Target = std::tuple<const QV_Containable*, std::string, bool>;
  Target TargetOf(std::size_t i) const;
  const hlx::Problem& m_problem;
  const std::vector<std::string>& m_sets;
  std::map<Target, std::size_t> m_first;  // the first value given for each property
};

// The refusal of a value for no property: the nearest properties (a third
// of the letters changed at most), or, none near, where to see them all.
std::string NoSuchProperty(const hlx::Problem& problem, const std::string& path);
// Why a user's value is refused before it is given: no such property, a
// count (an integer named N...) below 0 or past the property budget, a
// derivative that is no unknown of the run (DerivativeProblem).
std::string SetProblem(const hlx::Problem& problem, const std::string& path, const std::string& value);
// Why a value for a derivative (X', X'.SPEC) is refused: only a dynamic
// run has those its equations use, and none has a specification.
std::string DerivativeProblem(const hlx::Problem& problem, const std::string& path, const std::string& value);
// The bounds a run enforces on an integer parameter of that name whose type
// gives it lower to upper: a count's (N...) from 0 to the budget of
// properties, a count of PSDs' to the most the positions of a substream
// hold at the intervals in force; another's as its type gives them.
std::pair<int, int> BoundsEnforced(const std::string& name, int lower, int upper);
// A build's failure that a count given may cause, led by that count (the
// largest given, PATH=N) and its rule: past the most members of a set, the
// limit of one that sizes an index set; past the budget, each of its N
// things' share of the budget of properties.
std::string CountsNamed(const std::string& message, const std::vector<std::string>& sets, const hlx::Problem& problem);
// A build's failure over the budget with the --option values read (which
// size arrays, as SITES a polymer's): "(given --option SITES=100000)".
std::string OptionsNamed(const std::string& message, const std::vector<std::string>& options);
// After a value is given: a warning where it lies outside its bounds.
void WarnOutsideBounds(const hlx::Problem& problem, const std::string& path);
// After a build: why a connected input (or output) connects nothing (no
// model read its ISCONNECTED, or ISCONNECTEDASOUTPUT).
std::string UnreadConnection(const hlx::Problem& problem, const std::string& path, bool asOutput);
// After a solve: a model without equations has nothing to solve, which is
// no convergence. A note where no --set gave a switch or an empty set;
// else a warning naming the sets given empty and the switches given, which
// may have left it none.
void NoEquations(const hlx::Problem& problem, const std::vector<std::string>& sets, hlx::SolveReport* solved);
// After a solve that left variables in no equation, or not square: the
// sets given empty named (a warning if it converged, else in its message).
void EmptySetsLeft(const hlx::Problem& problem, const std::vector<std::string>& sets, hlx::SolveReport* solved);
// After a run: warnings of inputs no model read: components where no list
// was used (componentsUsed false), options and named component lists.
void WarnUnread(const std::string& type, bool componentsUsed, const QV_StrSetValue& components,
                const std::vector<std::string>& options, const std::vector<std::string>& lists);
// After the build: why a --structure NAME=TYPE is refused: its name's
// first part is a property of the instance, which a path reaches first.
std::string StructureNamedAsProperty(const hlx::Problem& problem, const std::string& type,
                                     const std::vector<std::string>& structures);
// After a run: a warning of each global structure (--structure NAME=TYPE)
// that no structure reference of the instance or of the structures names.
void WarnUnreferenced(const hlx::Problem& problem, const std::string& type, const std::vector<std::string>& structures);
// After a run: a warning where a structure an option names is read only
// with another option and a switch (a stream's chemistry, with true
// components) and the inputs leave it unread.
void WarnStructureNotUsed(const hlx::Problem& problem, const std::vector<std::string>& sets);
// The refusal of a value for a sub-model's member held only where the top
// reads that structure (PEFLASH2(1).CHEMISTRYNAME of a stream without a
// chemistry), with why it does not and what to give ("": no such member).
std::string UnmadeMember(const hlx::Problem& problem, const std::string& path, const std::string& value);
// After the build: why the time is refused: an equation of the time alone
// (TIMESEC = t x TIMESCALER) puts a variable past its bounds or every
// number; the bound named, and the last time within it.
std::string TimePastBounds(hlx::Problem& problem, const std::string& type);
// Before a solve: why it is refused: a composition, component flows or
// concentrations fixed at 0 throughout, or too little to weigh (a root of
// no phases); ratios (TOTFLOWSPEC on) are a composition at any sum above 0.
std::string NoMaterial(hlx::Problem& problem, const std::string& type);
// The values of the problem's unknowns as they stand, to be put back.
std::vector<std::pair<QV_REALVARIABLE*, double>> UnknownValues(const hlx::Problem& problem);
// After a failed solve: the cause a value given is ("": none), judged at
// start, where the solve started (its end may not be evaluable), the end
// put back after: a fixed value outside its own bounds, or values given
// (real parameters too with parameters) that with the other fixed values
// determine an unknown past its bound, row by row (FR = 2e+08 makes FMR
// 1.7e+10, above its upper bound 1e+10), which no start mends; with the
// values to give, each tried. The unknowns the rows determine before it are
// left at those rows' values: *unsolved loses those rows, led by that one.
std::string GivenPastBounds(hlx::Problem& problem, const std::vector<std::string>& sets,
                            const std::vector<std::pair<QV_REALVARIABLE*, double>>& start,
                            std::vector<std::string>* unsolved = nullptr, bool parameters = false);
// After a solve converged by its step with rows held only to their floors:
// a fixed value given outside its own bounds, as GivenPastBounds says it.
// Its terms make those floors (P = 1e-40 puts P / RT below its bound
// 1e-30), so the solve is made unconverged, those rows unsolved.
std::string FloorsOfAValueOutsideItsBounds(hlx::Problem& problem, const std::vector<std::string>& sets,
                                           const std::vector<std::pair<QV_REALVARIABLE*, double>>& start,
                                           hlx::SolveReport* solved);
// After the values are given: why a composition is refused, a fixed
// fraction below 0; one fixed throughout summing above 0 but not to 1 is
// divided by its sum, with a warning.
std::string Compositions(hlx::Problem& problem, const std::string& type);
// A warning of each stream whose concentrations (C on Mole-Conc, CM on
// Mass-Conc) do not sum to their mixture's density at its T and P, in the
// phases VALIDPHASES allows, with those to give: before the solve of those
// whose T and P are given, after a converged one (reached) of the others.
void WarnConcentrations(const hlx::Problem& problem, const QV_StrSetValue& components, bool reached);
// After a run: a warning of each --set value a model's statements replaced
// (an internal index set).
void WarnReplaced(const hlx::Problem& problem, const std::string& type, const std::vector<std::string>& sets);

}  // namespace hlxrun
