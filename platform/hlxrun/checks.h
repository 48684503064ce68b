// The runner's checks of its input: what the command line asks for is
// refused with the rule it breaks; an input taken otherwise than given, or
// that no model read, is warned of; a host's failure is told in a user's words.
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

// A model's text with an element missed at an empty key ("RXNPARAM() is
// missing ...") said to be so: the parameter or link that gives the key
// has no value.
std::string KeysNamed(const std::string& said);

// The name the property system knows a component by (WATER for H2O or
// water), or the name as given where it knows none.
std::string KnownName(const std::string& name);
// The component that a message's WATERID "ID" names, by its known name
// (KnownName); none where the message names no WATERID.
std::optional<std::string> WaterIdIn(const std::string& message);

// A host's words as a user reads them: a pass that a model failed
// ("SetUpEquations of the top model failed with -2") said by what it does
// ("TYPE could not set up its equations"), with what to try if no reason.
std::string HostWords(const std::string& said, const std::string& type);
// A host's failure as the runner tells it (HostWords), with what to do: of a
// budget, an empty key (KeysNamed), a value given outside its bounds, a time
// past any table, a missing WATERID component.
std::string Explained(const std::string& message, const std::string& type);

// A warning about the instance, into the run's messages (standard error,
// and with --json the object's "messages"), never on standard output.
void Warn(const std::string& message);

// Why path can't be a model library ("" when it may be one): an empty
// name, a folder, a file that is no shared library; named as what named it
// (--library, or the variable HLXRUN_LIBRARY).
std::string LibraryProblem(const std::string& path, const std::string& named = "--library");
// The simulation time --time gives, read as --set reads a number, into
// *time; why it is refused ("": it is not): no decimal number, out of range,
// negative.
std::string TimeProblem(const std::string& text, double* time);
// The budget of properties --max-properties gives, read as every count is
// read (+5, 005), into *budget; why it is refused ("": it is not): empty,
// no integer, outside 1 to what the machine's memory holds.
std::string BudgetProblem(const std::string& text, long* budget);

// The members of a comma-separated list, added to *set. Why the list is
// refused ("" when it is not): an empty list or name, a name with spaces
// around it, a name given twice (ignoring case).
std::string AddMembers(const std::string& list, const std::string& what, QV_StrSetValue* set);
// Why a name given on the command line is refused for a control character
// in it, which no name holds and no message line shows ("": it has none).
std::string ControlInName(const std::string& what, const std::string& name);
// With --json: a warning of each value given (PATH=VALUE) that holds a byte
// that is no UTF-8, which JSON text cannot hold: written as U+FFFD, it is
// read back as that character, not as the byte given.
void WarnNoUtf8(const std::vector<std::string>& sets);
// The first member of set that is no component of the property system, as
// the refusal of `what` ("" when all are known).
std::string UnknownComponent(const std::string& what, const QV_StrSetValue& set);
// Why a list of known components is refused for naming one component
// twice under two of its names (H2O and WATER); "" when it does not.
std::string ComponentTwice(const std::string& what, const QV_StrSetValue& set);
// Why a component-list option is refused: an unknown name, a count (SITES)
// that is no integer from 0 to the property budget, a switch (TRUE-COMP) not
// one of its values, or a component (Polymer) not in the instance's list.
std::string OptionProblem(const std::string& name, const QV_StrSetValue& members, const QV_StrSetValue& components);
// The values of a switch of the host's own string type, which holds no list
// of them, that the procedure routines read (RIGOR: DECANT, FULL); none for
// another name.
std::vector<std::string> RoutineSwitchValues(const std::string& name);
// After a build: why an option that a model read is refused, a member of a
// selection of attributes (POLY-ATT, CATA-ATT) that none of the global sets
// of attributes the instance reads holds.
std::string OptionAfterBuild(const std::string& name, const QV_StrSetValue& members);

// Why an input is refused for being given twice ("": it is not): the
// NAME of a NAME=VALUE input (--option, --component-list), or the whole of
// one without a value (--connect PORT); names compared ignoring case.
std::string GivenTwice(const std::string& what, const std::vector<std::string>& inputs);
// The values of --set, each checked as it is given against those before
// it: the property each names is looked up once and kept by what a reshape
// leaves as it was (its instance, its path there and whether its
// specification is named), so n values cost n look-ups.
class SetsGiven {
 public:
  SetsGiven(const hlx::Problem& problem, const std::vector<std::string>& sets) : m_problem(problem), m_sets(sets) {}
  // Why sets[i] is refused for naming the property of one before it ("":
  // none does). Asked for i = 0, 1, ... in turn, each after the values
  // before it are given.
  std::string Twice(std::size_t i);

 private:
  // The property sets[i] names, as kept (a null instance: none).
  using Target = std::tuple<const QV_Containable*, std::string, bool>;
  Target TargetOf(std::size_t i) const;
  const hlx::Problem& m_problem;
  const std::vector<std::string>& m_sets;
  std::map<Target, std::size_t> m_first;  // the first value given for each property
};

// The refusal of a value for a property the instance does not have: the
// path with the nearest of the instance's properties (a third of the
// letters changed at most), or, with none near it, where to see them all.
std::string NoSuchProperty(const hlx::Problem& problem, const std::string& path);
// Why a user's value is refused before it is given ("": it is not): a
// property the instance does not have (NoSuchProperty), a
// count (an integer parameter named N...) below 0 or past the property
// budget, a derivative that is no unknown of the run (DerivativeProblem).
std::string SetProblem(const hlx::Problem& problem, const std::string& path, const std::string& value);
// Why a value for a derivative (X', X'.SPEC) is refused: only a dynamic
// run has derivatives, those its equations use, and a derivative has no
// specification of its own.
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
// A build's failure over the budget with the --option values given that a
// model read (an option sizes arrays, as SITES a polymer's), named among
// the values given that made it: "(given --option SITES=100000)".
std::string OptionsNamed(const std::string& message, const std::vector<std::string>& options);
// After the value is given: a warning when a real variable's value lies
// outside its bounds (the host keeps it).
void WarnOutsideBounds(const hlx::Problem& problem, const std::string& path);
// After a build: why a variable connected as an input (or output) connects
// nothing (no model read its ISCONNECTED, or ISCONNECTEDASOUTPUT).
std::string UnreadConnection(const hlx::Problem& problem, const std::string& path, bool asOutput);
// After a solve: a model without equations has nothing to solve, which is
// no convergence. A note where no --set gave a switch or an empty set;
// else a warning naming the sets given empty and the switches given, which
// may have left it none.
void NoEquations(const hlx::Problem& problem, const std::vector<std::string>& sets, hlx::SolveReport* solved);
// After a solve of equations that left variables in no equation, or was
// not square: the sets given empty, which may be the cause, named (a
// warning beside a converged solve, else in its message).
void EmptySetsLeft(const hlx::Problem& problem, const std::vector<std::string>& sets, hlx::SolveReport* solved);
// After a run: warnings of the inputs that no model read: components where
// no component list was used (componentsUsed false), options and named
// component lists that no model asked for.
void WarnUnread(const std::string& type, bool componentsUsed, const QV_StrSetValue& components,
                const std::vector<std::string>& options, const std::vector<std::string>& lists);
// After the build: why a global structure (--structure NAME=TYPE) is
// refused ("": none is): a name whose first part (before a dot) is a
// property of the instance, which a path reaches before any structure, so
// that none of the structure's members can be reached.
std::string StructureNamedAsProperty(const hlx::Problem& problem, const std::string& type,
                                     const std::vector<std::string>& structures);
// After a run: a warning of each global structure (--structure NAME=TYPE)
// that no structure reference of the instance or of the structures names.
void WarnUnreferenced(const hlx::Problem& problem, const std::string& type, const std::vector<std::string>& structures);
// After a run: a warning where a model reads a structure that an option
// names only with another option and a switch beside it (the stream's
// chemistry, with true components) and the inputs given leave it unread.
void WarnStructureNotUsed(const hlx::Problem& problem, const std::vector<std::string>& sets);
// The refusal of a value for a member of a sub-model that the top model
// holds only where it reads that structure, which it hands the sub-model
// itself (PEFLASH2(1).CHEMISTRYNAME of a stream that takes no chemistry),
// with why it does not and what to give ("": the path is no such member).
std::string UnmadeMember(const hlx::Problem& problem, const std::string& path, const std::string& value);
// After the build: why the simulation time is refused ("": it is not): an
// equation that gives a variable from the time alone (TIMESEC = t x
// TIMESCALER) gives it a value outside its bounds, or past every number;
// the bound named, and the last time within it.
std::string TimePastBounds(hlx::Problem& problem, const std::string& type);
// Before a solve: why it is refused ("": it is not): a model's composition,
// component flows or concentrations fixed in every element at 0, or at too
// little to weigh, where a solve would end at a root of no phases. Flows
// that are ratios (TOTFLOWSPEC on) are a composition at any sum above 0.
std::string NoMaterial(hlx::Problem& problem, const std::string& type);
// The values of the problem's unknowns as they stand, to be put back.
std::vector<std::pair<QV_REALVARIABLE*, double>> UnknownValues(const hlx::Problem& problem);
// After a solve that did not converge: the cause that a value given is, said
// first ("": none is), judged from start, the unknowns' values where the
// solve started (a failed solve may end where the calls cannot be
// evaluated); the solve's end is put back after. The cause is a fixed value
// outside its own bounds, or values given (real parameters too where
// parameters is true) that with the other fixed values alone determine an
// unknown past its bound, row by row (FR = 2e+08 makes FMR 1.7e+10, above
// its upper bound 1e+10): no start mends either. With it, the values to give
// in its place, each tried before it is said. The unknowns the rows
// determine before that one are left at those rows' values: *unsolved loses
// those rows and leads with that one.
std::string GivenPastBounds(hlx::Problem& problem, const std::vector<std::string>& sets,
                            const std::vector<std::pair<QV_REALVARIABLE*, double>>& start,
                            std::vector<std::string>* unsolved = nullptr, bool parameters = false);
// After a solve that converged by its step with rows held only to their
// floors: a fixed value given outside its own bounds, said as
// GivenPastBounds says it ("": none is). Such floors are made of the terms
// that value makes (P = 1e-40 puts a vapour's density P / RT below its
// bound 1e-30): no state within the other bounds holds the rows, and the
// solve is made one that did not converge, those rows not solved.
std::string FloorsOfAValueOutsideItsBounds(hlx::Problem& problem, const std::vector<std::string>& sets,
                                           const std::vector<std::pair<QV_REALVARIABLE*, double>>& start,
                                           hlx::SolveReport* solved);
// After the values are given, on every basis alike: why a composition is
// refused ("": it is not), a fixed fraction below 0; a composition fixed in
// every element whose sum above 0 is not 1 is divided by its sum, with a
// warning.
std::string Compositions(hlx::Problem& problem, const std::string& type);
// Of a solve: a warning of each stream whose concentrations (C on the
// Mole-Conc basis, CM on Mass-Conc) do not sum to the density of the
// mixture of their proportions at its T and P, in the phases VALIDPHASES
// lets it hold, with the concentrations to give. Before the solve (reached
// false) of the streams whose T and P are given; after a converged one of
// those whose T or P it reached.
void WarnConcentrations(const hlx::Problem& problem, const QV_StrSetValue& components, bool reached);
// After a run: a warning of each --set value that a model's statements
// replaced (an internal index set, which holds what its model gives it).
void WarnReplaced(const hlx::Problem& problem, const std::string& type, const std::vector<std::string>& sets);

}  // namespace hlxrun
