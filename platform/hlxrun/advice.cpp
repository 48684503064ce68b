// The runner's advice on a failed solve (a start, a basis, a correlation's coefficients), tried.
#include "advice.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue.h"
#include "checks.h"
#include "hlxexp/array.h"
#include "hlxexp/messages.h"
#include "hlxexp/names.h"
#include "hlxexp/parameter.h"
#include "hlxexp/solver.h"
#include "hlxexp/structure.h"
#include "hlxexp/variable.h"
#include "hlxexp/wrappers.h"
#include "propsys/propsys.h"
#include "start_values.h"

namespace hlxrun {

namespace {
// Whether a FLASHBASIS is an equation basis (Equation, SmoothEquation).
bool OnEquationBasis(const QV_STRINGPARAMETER& basis) {
  return hlx_stricmp(basis.String(), "Equation") == 0 || IsSmoothEquation(basis.String());
}

// In a text, the property system's failure of a two-phase flash whose
// stable state has two liquids: its words from "the stable state at " to
// "cannot hold" [from, to), and the failure's end (after its "the
// three-phase flash holds it", which the runner says its own way, once).
// All npos where it holds none.
struct TwoLiquidsWords {
  std::size_t from = std::string::npos, to = std::string::npos, end = std::string::npos;
};
TwoLiquidsWords FindTwoLiquids(const std::string& text) {
  const std::string_view failure = propsys::kTwoLiquidsFailure;
  const std::string_view cannot = failure.substr(0, failure.find(';')), rest = failure.substr(cannot.size());
  const std::size_t at = text.find(cannot);
  if (at == std::string::npos) return {};
  const std::size_t from = text.rfind("the stable state at ", at);
  if (from == std::string::npos) return {};
  const std::size_t to = at + cannot.size();
  return {from, to, text.compare(to, rest.size(), rest) == 0 ? to + rest.size() : to};
}

// What holds two liquids where nothing was tried: the type, or the stream's switch.
std::string HeldByType(const std::string& type) {
  if (type.find("STREAM") != std::string::npos)
    return "give the stream VALIDPHASES=Vapor-Liquid-Liquid, whose flash is the three-phase one";
  if (type.rfind("PROPS_FLASH2", 0) == 0 && type.rfind("PROPS_FLASH2W", 0) != 0)
    return "run the three-phase flash PROPS_FLASH3" +
           std::string(type.find("_ENTR") != std::string::npos ? " (PROPS_FLASH3_ENTR)" : "") +
           " with the same --set of its specification, its feed and FLASHBASIS";
  return "the three-phase flash holds it";
}

// Two liquids a two-phase flash cannot hold: their words, then what holds them.
std::string TwoLiquidsHeld(const std::string& text, const TwoLiquidsWords& words, const std::string& holder) {
  return text.substr(words.from, words.to - words.from) + "; " + holder;
}

// Where the user's line followed by the sets advised is not the one tried:
// ", in place of the command line's --set C: hlxrun ..."; else "".
std::string InPlace(const FlashRerun& rerun, const std::vector<std::string>& sets,
                    const std::vector<std::string>& tried) {
  if (rerun.arguments.empty()) return "";
  const Added added = AddedTo(rerun, sets, tried);
  return added.whole.empty() ? "" : ", in place of the command line's " + added.replaced + ": " + added.whole;
}

// The FLASHBASIS a model gives its flash: one no other model sets, of a
// flash itself or of one that sets a flash's within it (a stream's; one
// setting none, as of its electrolyte flash, leaves that flash's own).
const QV_STRINGPARAMETER* GivenBasis(const hlx::Problem& problem, QV_ModelType* model) {
  const auto basisOf = [](QV_ModelType* m) { return dynamic_cast<QV_STRINGPARAMETER*>(m->FindProperty("FLASHBASIS")); };
  const QV_STRINGPARAMETER* basis = basisOf(model);
  if (basis == nullptr) return nullptr;
  if (const QV_Containable* setBy = problem.SwitchSetBy(*basis); setBy != nullptr && setBy != model) return nullptr;
  bool holdsFlash = false;
  for (QV_ModelType* other : problem.Models()) {
    const QV_STRINGPARAMETER* within = other == model ? nullptr : basisOf(other);
    const QV_Containable* at = other->Owner();
    while (within != nullptr && at != nullptr && at != model) at = at->Owner();
    if (within == nullptr || at == nullptr) continue;
    if (problem.SwitchSetBy(*within) == model) return basis;
    holdsFlash = true;
  }
  return holdsFlash ? nullptr : basis;
}

// The flash's specification as given (each member the nearest up: an
// enclosed flash's is its enclosing model's); *vf a fixed VF; false: no T or P.
bool SpecificationOf(const hlx::Problem& problem, QV_ModelType* model, GivenSpecification* given,
                     const QV_REALVARIABLE** vf) {
  const auto state = [&](const char* name) { return Nearest<const QV_REALVARIABLE>(problem, model, name); };
  const QV_REALVARIABLE *t = state("T"), *p = state("P"), *vfr = state("VFR"), *h = state("H");
  *vf = state("VF");
  if (t == nullptr || p == nullptr) return false;
  if (*vf != nullptr && (*vf)->IsSolverVariable()) *vf = nullptr;
  if (vfr != nullptr && vfr->IsSolverVariable()) vfr = nullptr;
  *given = {t->fv(), p->fv(), *vf != nullptr ? (*vf)->fv() : vfr != nullptr ? vfr->fv() : 0.0, !t->IsSolverVariable(),
            !p->IsSolverVariable(), *vf != nullptr || vfr != nullptr, h != nullptr && !h->IsSolverVariable()};
  return true;
}

// Whether the run reaches the property system's state from a start there, basis kept.
bool ReachedFromItsState(const hlx::Problem& problem, const FlashRerun& rerun,
                         const std::map<std::string, double>& state) {
  static const std::set<std::string> phases{"VF", "LF", "LF1", "LF2", "X", "Y", "X1", "X2"};
  std::vector<std::string> start;
  for (const auto& [path, value] : state) {
    // The member's name: the path without an element's key, after its last dot.
    const std::string array = !path.empty() && path.back() == ')' ? path.substr(0, path.rfind('(')) : path;
    const std::string member = array.substr(array.rfind('.') + 1);
    const auto* v = dynamic_cast<const QV_REALVARIABLE*>(problem.Find(path));
    if (v != nullptr && v->IsSolverVariable() && phases.count(member) != 0)
      start.push_back(path + "=" + hlx::NumberText(value));
  }
  return !start.empty() && TrySolve(rerun, ReplacedSets(rerun.arguments, start, &problem)).empty();
}

// Where the command line starts unknowns: the words of it without those
// values, tried, where it converges to a state no phase forms from ("").
std::string FromItsOwnStart(const hlx::Problem& problem, const FlashRerun& rerun) {
  std::string starts, formed;
  const std::vector<std::string> arguments = WithoutStarts(problem, rerun.arguments, &starts);
  if (starts.empty() || !TrySolve(rerun, arguments, &formed).empty() || !formed.empty()) return "";
  return "from the type's own start, without the command line's start values (" + starts + "), it converges to a " +
         "state from which no phase would form (the runner tried it): " + ShellLine(arguments);
}

// The smoothed flashes' phases: the electrolyte's (VF1, LF1), three-, two-phase.
struct SmoothedPhases {
  std::vector<const char*> fractions, compositions;
};
const std::vector<SmoothedPhases>& SmoothedPhaseSets() {
  static const std::vector<SmoothedPhases> sets{
      {{"VF1", "LF1"}, {"Y", "X"}}, {{"VF", "LF1", "LF2"}, {"Y", "X1", "X2"}}, {{"VF", "LF"}, {"Y", "X"}}};
  return sets;
}

// The real variable of a flash's member (its element key), or the one its
// link to the enclosing model's state follows; null where none.
const QV_REALVARIABLE* StateOf(QV_ModelType* model, const char* name, const char* key = nullptr) {
  const auto element = [&](QV_Type* member) {
    return member == nullptr ? nullptr
                             : dynamic_cast<const QV_REALVARIABLE*>(key != nullptr ? member->FindProperty(key) : member);
  };
  if (QV_Type* own = model->FindProperty(name)) return element(own);
  for (const QV_ExternalBase* link : model->Links())
    if (std::string_view(link->Name()) == name) return element(link->ExternalLink());
  return nullptr;
}

// A smoothed flash's phase with a mole fraction held at its bound 1, its
// fraction and with two phases the other's (as linked, and their names).
struct SmoothedHeld {
  QV_ModelType* flash = nullptr;
  double tolerance = 0.0;
  std::size_t phases = 0;
  const QV_REALVARIABLE *held = nullptr, *fraction = nullptr, *other = nullptr;
  std::string fractionName, otherName;
};

// Whether the flash's equations smooth its phase switch (SmoothsOn).
bool Smoothed(QV_ModelType* model) {
  const auto* basis = dynamic_cast<const QV_STRINGPARAMETER*>(model->FindProperty("FLASHBASIS"));
  return basis != nullptr && SmoothsOn(TypeOf(model), basis->String());
}

// The phase of the model's smoothed flash held at the bound, where one is.
bool HeldPhaseOf(const QV_StrSetValue& components, QV_ModelType* model, SmoothedHeld* out) {
  const auto* tolerance = dynamic_cast<const QV_REALPARAMETER*>(model->FindProperty("FLASHSMOOTHTOL"));
  if (tolerance == nullptr || !Smoothed(model) || StateOf(model, "VFACTOR") == nullptr) return false;
  for (const SmoothedPhases& set : SmoothedPhaseSets()) {
    std::vector<const QV_REALVARIABLE*> fractions;
    for (const char* name : set.fractions) fractions.push_back(StateOf(model, name));
    if (std::find(fractions.begin(), fractions.end(), nullptr) != fractions.end()) continue;
    const bool two = fractions.size() == 2;
    for (std::size_t p = 0; p < fractions.size(); ++p)
      for (int i = 0; i < components.SetSize(); ++i) {
        const QV_REALVARIABLE* v = StateOf(model, set.compositions[p], components.String(i));
        if (v == nullptr || v->QV_UPPERValue() != 1.0 || !(v->fv() >= 1.0)) continue;
        *out = {model, tolerance->fv(), fractions.size(), v, fractions[p], two ? fractions[1 - p] : nullptr,
                set.fractions[p], two ? set.fractions[1 - p] : ""};
        return true;
      }
    return false;
  }
  return false;
}

// Names as words: "A", "A and B", "A, B and C"; past five, "and 3 more".
std::string Listed(const std::vector<std::string>& names) {
  constexpr std::size_t kNamed = 5;
  std::string text;
  const std::size_t shown = std::min(names.size(), kNamed);
  for (std::size_t i = 0; i < shown; ++i)
    text += (i == 0 ? "" : i + 1 == shown && names.size() <= kNamed ? " and " : ", ") + names[i];
  if (names.size() > kNamed) text += " and " + std::to_string(names.size() - kNamed) + " more";
  return text;
}

// A FLASHSMOOTHTOL of member at the power of ten advised and a few below,
// tried in one trial's time until one converges (the largest may fall short).
std::string SmallerTolerances(const hlx::Problem& problem, const FlashRerun& rerun, const std::string& member,
                              double advised) {
  constexpr int kPowers = 4;
  FlashRerun within = rerun;
  within.until = std::chrono::steady_clock::now() + std::chrono::seconds(kTrialSeconds);
  std::vector<std::string> failed;  // the values whose solves did not converge
  std::string why, set;
  for (int k = 0; k < kPowers; ++k) {
    const std::vector<std::string> sets{member + "=" + hlx::NumberText(std::pow(10.0, std::round(std::log10(advised)) - k))};
    const std::vector<std::string> arguments = ReplacedSets(rerun.arguments, sets, &problem);
    why = rerun.arguments.empty() ? rerun.why : TrySolve(within, arguments);
    set = SetsText({sets.front()});
    const std::string notAt = failed.empty() ? "" : "; at " + Listed(failed) + " it did not converge";
    if (why.empty()) return ": " + set + " converges (the runner tried it" + notAt + ")" + InPlace(rerun, sets, arguments);
    if (why != kTrialNotConverged) break;
    failed.push_back(sets.front().substr(member.size() + 1));
    if (std::chrono::steady_clock::now() >= within.until) break;
  }
  if (failed.size() + (why == kTrialNotConverged ? 0 : 1) < 2) return " (" + set + ": the runner tried it: " + why + ")";
  return " (" + member + " " + Listed(failed) + ": the runner tried each: " + kTrialNotConverged +
         (why == kTrialNotConverged ? "" : "; " + set + ": " + why) + ")";
}

// A failed solve of a smoothed flash (SmoothEquation; the electrolyte
// flash's procedure bases): each phase's F times its slack is
// FLASHSMOOTHTOL/4, so with n phases phase p's mole fractions sum to
// 1 + FLASHSMOOTHTOL/4 (n - 1/F_p), for two 1 + FLASHSMOOTHTOL/4
// (1 - F_q/F_p), above 1 in the larger. A component it carries (nearly)
// alone then lies above its bound 1: no root within the bounds, only within
// the tolerance where FLASHSMOOTHTOL is at most 4 tolerance / (n - 1/F_p).
// The words name that cause (in place of the solver's) and give such a
// FLASHSMOOTHTOL, a power of ten, on the flash's own member, tried; "":
// no phase so held.
std::string SmoothedPastABound(const hlx::Problem& problem, const QV_StrSetValue& components, const FlashRerun& rerun) {
  SmoothedHeld h;
  const auto models = problem.Models();
  if (std::none_of(models.begin(), models.end(),
                   [&](QV_ModelType* model) { return HeldPhaseOf(components, model, &h); }))
    return "";
  const double n = static_cast<double>(h.phases), solverTolerance = hlx::SolveOptions{}.tolerance;
  // The factor of FLASHSMOOTHTOL/4 in the sum: its largest where the run
  // ended off a state, its fractions not giving it (nor said, at 0 or below).
  double factor = n - 1.0 / h.fraction->fv();
  const bool ofFractions = factor > 0.0 && factor <= n - 1.0;
  if (!ofFractions) factor = n - 1.0;
  const double most = 4.0 * solverTolerance / factor;
  const double advised = std::pow(10.0, std::floor(std::log10(most)));
  if (!(advised < h.tolerance)) return "";
  const auto pathOf = [&](const QV_REALVARIABLE* v) { return hlx::Problem::PathOf(v, problem.Top()); };
  const std::string path = PathBelow(problem, h.flash), held = pathOf(h.held);
  const std::string sumOf = !ofFractions ? (factor == 1.0 ? "" : " (" + hlx::NumberText(factor) + ")")
                            : h.phases == 2 ? " (1 - " + h.otherName + "/" + h.fractionName + ")"
                                            : " (" + hlx::NumberText(n) + " - 1/" + h.fractionName + ")";
  const auto* basis = dynamic_cast<const QV_STRINGPARAMETER*>(h.flash->FindProperty("FLASHBASIS"));
  char fraction[32], other[32], bound[32], excess[32];
  std::snprintf(fraction, sizeof fraction, "%.8g", h.fraction->fv());
  std::snprintf(other, sizeof other, "%.3g", h.other != nullptr ? h.other->fv() : 0.0);
  std::snprintf(bound, sizeof bound, "%.3g", most);
  std::snprintf(excess, sizeof excess, "%.3g", SmoothedProduct(h.tolerance) * factor);
  const std::string tolerance = hlx::NumberText(solverTolerance);
  const std::string said =
      (IsSmoothEquation(basis->String())
           ? std::string("the SmoothEquation basis")
           : "FLASHBASIS " + std::string(basis->String()) + ", whose equations smooth the switch between the phases,") +
      " has no root within the bounds at " + path + "FLASHSMOOTHTOL " + hlx::NumberText(h.tolerance) +
      ": its smoothed switch holds each phase's fraction times its slack at FLASHSMOOTHTOL/4, which leaves " +
      held.substr(0, held.rfind('(')) + " (" + pathOf(h.fraction) + " " + fraction +
      (h.other != nullptr ? ", " + pathOf(h.other) + " " + other : std::string()) +
      ") summing to 1 + FLASHSMOOTHTOL/4" + sumOf + " (1 + " + excess + "), and " + held +
      ", which carries it alone or nearly, above its upper bound 1 by more than the solver's tolerance " + tolerance +
      "; a FLASHSMOOTHTOL of at most four times that" + (sumOf.empty() ? "" : " over" + sumOf) + ", " + bound +
      ", puts it within that";
  return said + SmallerTolerances(problem, rerun, path + "FLASHSMOOTHTOL", advised);
}

// A failed solve of a smoothed flash that a FLASHSMOOTHTOL a few powers of
// ten below four solver's tolerances reaches, tried: the words ("": none).
std::string SmallerSmoothing(const hlx::Problem& problem, const FlashRerun& rerun) {
  const auto models = problem.Models();
  const auto smoothed = std::find_if(models.begin(), models.end(), [](QV_ModelType* m) { return Smoothed(m); });
  const auto* tolerance = smoothed == models.end() ? nullptr
                                                   : dynamic_cast<const QV_REALPARAMETER*>(
                                                         (*smoothed)->FindProperty("FLASHSMOOTHTOL"));
  const double most = 4.0 * hlx::SolveOptions{}.tolerance;
  if (tolerance == nullptr || !(tolerance->fv() > most) || rerun.arguments.empty()) return "";
  const std::string tried = SmallerTolerances(problem, rerun, PathBelow(problem, *smoothed) + "FLASHSMOOTHTOL",
                                              std::pow(10.0, std::floor(std::log10(most))));
  if (tried.rfind(": ", 0) != 0) return "";
  return TypeOf(*smoothed) + "'s equations smooth the switch between its phases at FLASHSMOOTHTOL " +
         hlx::NumberText(tolerance->fv()) + ", which holds them off the state" + tried;
}

// The flashes on an equation basis at a fixed T and P (or VF or VFR beside
// one, or H beside P) (FlashesAtTp): each one's procedure basis as sets;
// whether all are at a pair with a state; the words of a VF of 0 or 1
// leaving T or P undetermined; the only flash and its specification; and
// what the procedure bases solve by.
constexpr char kPropertySystemsFlash[] = "the property system's flash";
struct TpFlashes {
  std::string bases;  // the sets as the words give them: "--set FLASHBASIS=Procedure ..."
  std::string by = kPropertySystemsFlash;
  bool byPlural = false;  // what by names is plural ("reach", not "reaches")
  std::vector<std::string> sets;
  bool atTp = true;          // each at a pair that has a state (PairWithState)
  std::string pair = "T and P";  // that pair, as the words give it
  std::string undetermined;
  QV_ModelType* flashed = nullptr;
  GivenSpecification specified;
};

// The procedure basis of T and P, or of a fixed VF (VFR) or H beside one; or null.
const char* ProcedureOf(const GivenSpecification& given) {
  return given.tFixed && given.pFixed    ? "Procedure"
         : given.vfFixed && given.pFixed ? "ProcedurePV"
         : given.vfFixed && given.tFixed ? "ProcedureTV"
         : given.hFixed && given.pFixed  ? "ProcedurePH"
                                         : nullptr;
}

// A fixed T and P, or P and H: a state of the feed exists there, whichever
// phases it has (a fixed VF may fall between two).
const char* PairWithState(const GivenSpecification& given) {
  return given.tFixed && given.pFixed ? "T and P" : given.hFixed && given.pFixed ? "P and H" : nullptr;
}

// A VF of 0 or 1 beside a fixed T or P holds every state short of boiling
// or condensing, which no start mends: its words ("": no such VF).
std::string Undetermined(const hlx::Problem& problem, const GivenSpecification& given, const QV_REALVARIABLE* vf) {
  if ((given.tFixed && given.pFixed) || vf == nullptr || (vf->fv() != 0.0 && vf->fv() != 1.0)) return "";
  return hlx::Problem::PathOf(vf, problem.Top()) + " " + hlx::NumberText(vf->fv()) + " leaves " +
         (given.pFixed ? "T" : "P") + " undetermined on the equation basis (every " +
         (vf->fv() == 0.0 ? "liquid short of boiling has VF 0" : "vapour short of condensing has VF 1") + ")";
}

// The instance's flashes where each is such (TpFlashes), an enclosed one
// on its encloser's FLASHBASIS; false: one on a procedure basis or another
// specification.
bool FlashesAtTp(const hlx::Problem& problem, TpFlashes* out) {
  for (QV_ModelType* model : problem.Models()) {
    const QV_STRINGPARAMETER* basis = GivenBasis(problem, model);
    if (basis == nullptr) continue;
    if (!OnEquationBasis(*basis)) return false;
    GivenSpecification given;
    const QV_REALVARIABLE* vf = nullptr;
    if (!SpecificationOf(problem, model, &given, &vf)) return false;
    const char* procedure = ProcedureOf(given);
    if (procedure == nullptr) return false;
    const char* pair = PairWithState(given);
    out->atTp = out->atTp && pair != nullptr;
    if (pair != nullptr) out->pair = pair;
    if (out->undetermined.empty()) out->undetermined = Undetermined(problem, given, vf);
    out->flashed = out->sets.empty() ? model : nullptr;
    out->specified = given;
    out->sets.push_back(PathBelow(problem, model) + "FLASHBASIS=" + procedure);
    if (SmoothsOnProcedureBases(TypeOf(model))) {
      out->by = "the smoothed equations of its procedure basis";
      out->byPlural = true;
    }
    if (FactorsOnProcedureBases(TypeOf(model))) out->by = "the phase-factor routine of its procedure basis";
    out->bases += (out->bases.empty() ? "" : " ") + std::string("--set ") + out->sets.back();
  }
  return true;
}

// Advice added to a solve's message, or with unknowns held at a bound, in
// place of the solver's words that no solution may lie within them.
void PutAdvice(const std::string& advice, bool held, hlx::SolveReport* solved) {
  if (!held) {
    solved->message += "; " + advice;
    return;
  }
  const auto advise = [&](std::string& text) {
    const std::string_view said = hlx::kNoSolutionWithinBounds;
    if (const std::size_t at = text.find(said); at != std::string::npos) text.replace(at, said.size(), advice);
  };
  advise(solved->message);
  for (hlx::SolveAttempt& attempt : solved->attempts) advise(attempt.ended);
}

// The procedure bases tried: why not converged (""), the phase that would
// form (""), the state reached and the command line as said.
struct ProcedureTrial {
  std::string why, formed, inPlace;
  std::map<std::string, double> reached;
};
ProcedureTrial TryProcedures(const hlx::Problem& problem, const FlashRerun& rerun, const TpFlashes& flashes) {
  ProcedureTrial out;
  const std::vector<std::string> tried = ReplacedSets(rerun.arguments, flashes.sets, &problem);
  out.why = rerun.arguments.empty() ? rerun.why : TrySolve(rerun, tried, &out.formed, &out.reached);
  out.inPlace = InPlace(rerun, flashes.sets, tried);
  return out;
}

// The words that advise the procedure basis, with what its trial found;
// where it ran and did not converge, that it does not help.
std::string ProcedureWords(const TpFlashes& flashes, const ProcedureTrial& trial) {
  const std::string& bases = flashes.bases;
  if (trial.why == kTrialNotConverged)
    return flashes.by + (flashes.byPlural ? " do" : " does") + " not help: " + bases +
           " does not converge either (the runner tried it)";
  if (!trial.why.empty())
    return "solve it by " + flashes.by + " (" + bases + "; could not be tried: " + trial.why + ")";
  if (trial.formed.empty())
    return "solve it by " + flashes.by + ": " + bases + " converges (the runner tried it)" + trial.inPlace;
  // Converged where a phase would form from its end: said with the phase.
  return "solve it by " + flashes.by + ": " + bases +
         " converges (the runner tried it), but to a state from which " + trial.formed + trial.inPlace;
}

// Failed where the stable state has two liquids, which the two-phase flash
// cannot hold: that alone is said, with the command that reaches that
// state, tried; false where it did not fail so.
bool SaidCannotHold(const hlx::Problem& problem, const QV_StrSetValue& components, const FlashRerun& rerun,
                    const TpFlashes& flashes, const std::string& why, bool held, hlx::SolveReport* solved) {
  const TwoLiquidsWords two = FindTwoLiquids(why);
  if (two.from == std::string::npos) return false;
  const std::string advice =
      "the property system's flash (" + flashes.bases + ", which the runner tried) fails: " +
      TwoLiquidsHeld(why, two,
                     flashes.flashed != nullptr && !flashes.specified.hFixed
                         ? HolderOfTwoLiquids(problem, flashes.flashed, flashes.specified, components, rerun)
                         : HeldByType(TypeOf(problem.Top())));
  // At a given vapour fraction the solver's words stand beside it.
  if (flashes.atTp)
    PutAdvice(advice, held, solved);
  else
    solved->message += "; " + advice;
  return true;
}

// A failed solve of flashes at a fixed T and P (FlashesAtTp): what to try,
// another start of its phases or the procedure basis, tried. Where the run
// reaches the property system's state from a start there, or from the
// type's own start without the command line's, the start kept Newton's
// method from it (in place of the solver's words); where it does not, its
// equations have no root there within the bounds (a salt's vapour of water
// alone), and where the property system reaches none, none may exist: only
// what was tried is said, unless a smaller FLASHSMOOTHTOL reaches it. Two
// liquids the flash cannot hold: that alone (SaidCannotHold). A VF of 0 or
// 1 beside T or P leaves the other undetermined. At P and H, as at T and P,
// a state exists. What it advised.
enum class TpAdvice { kNone, kStart, kNoStart, kCannotHold, kPastABound };
TpAdvice AdviseTpFlash(const hlx::Problem& problem, const QV_StrSetValue& components, const FlashRerun& rerun,
                       hlx::SolveReport* solved) {
  if (solved->converged || solved->attempts.empty()) return TpAdvice::kNone;
  TpFlashes flashes;
  if (!FlashesAtTp(problem, &flashes) || flashes.bases.empty()) return TpAdvice::kNone;
  const ProcedureTrial trial = TryProcedures(problem, rerun, flashes);
  const bool held = solved->stoppedAtBounds;
  if (SaidCannotHold(problem, components, rerun, flashes, trial.why, held, solved)) return TpAdvice::kCannotHold;
  const std::string procedure = ProcedureWords(flashes, trial);
  // "or" before the procedure basis where it is advised, else beside it.
  const std::string joined = trial.why == kTrialNotConverged ? "; " : " or ";
  const std::string elsewhere =
      flashes.undetermined.empty()
          ? "start its phases elsewhere (their fractions and compositions near the split you expect, with --set)" +
                joined + procedure
          : flashes.undetermined + ": " + procedure;
  // A start is of use, or of none where the VF leaves T or P undetermined.
  const TpAdvice startAdvice = flashes.undetermined.empty() ? TpAdvice::kStart : TpAdvice::kNoStart;
  // At a given VF there may be no solution (the fraction jumps over it): the
  // solver's words stand beside the advice.
  if (!flashes.atTp) {
    solved->message += "; " + elsewhere;
    return startAdvice;
  }
  // The smoothing's root beyond the bounds: no start reaches it.
  const std::string beside = trial.why == kTrialNotConverged ? "; " : "; or ";
  if (const std::string beyond = SmoothedPastABound(problem, components, rerun); !beyond.empty()) {
    PutAdvice(beyond + beside + procedure, held, solved);
    return TpAdvice::kPastABound;
  }
  const bool fromItsState = trial.why.empty() && trial.formed.empty() && flashes.flashed != nullptr &&
                            ReachedFromItsState(problem, rerun, trial.reached);
  const std::string own =
      fromItsState || startAdvice != TpAdvice::kStart ? "" : FromItsOwnStart(problem, rerun);
  if (fromItsState || !own.empty()) {
    PutAdvice("a flash at a fixed " + flashes.pair + " has a solution, so it is the start that " +
                  (held ? "holds them there" : "keeps Newton's method from it") + ": " +
                  (own.empty() ? elsewhere : own + joined + procedure),
              held, solved);
    return startAdvice;
  }
  // Else the smoothing may hold them off the state within the bounds.
  if (const std::string smaller = SmallerSmoothing(problem, rerun); !smaller.empty()) {
    PutAdvice(smaller + beside + procedure, held, solved);
    return TpAdvice::kPastABound;
  }
  solved->message += trial.why.empty() ? "; " + flashes.by + (flashes.byPlural ? " reach" : " reaches") +
                                             " a state here, but its equations do not, even started at it (the runner "
                                             "tried it), so no start does: " + procedure
                                       : "; " + procedure;
  return TpAdvice::kNoStart;
}

// Whether another model with two liquids lies inside model (a stream's flash).
bool EnclosesLiquids(const hlx::Problem& problem, const QV_ModelType* model) {
  for (QV_ModelType* other : problem.Models()) {
    if (other == model || other->FindProperty("X1") == nullptr || other->FindProperty("X2") == nullptr) continue;
    for (const QV_Containable* at = other; at != nullptr && at != problem.Top(); at = at->Owner())
      if (at->Owner() == model) return true;
  }
  return false;
}

// Whether a model's two liquids have one composition: X1 = X2, each element
// within `within` (0: equal). By default 1e-8: the rows hold each fraction
// to the solver's tolerance of its own size, which leaves a salt's fractions
// in two liquids of one phase 2e-10 apart, and a trace beside free water,
// which holds none, in the other liquid alone (1.2e-10 of an organic).
bool OneComposition(QV_ModelType* model, double within = 1e-8) {
  const auto* x1 = dynamic_cast<const QV_Matrix*>(model->FindProperty("X1"));
  const auto* x2 = dynamic_cast<const QV_Matrix*>(model->FindProperty("X2"));
  if (x1 == nullptr || x2 == nullptr || x1->ContainedObjects().size() != x2->ContainedObjects().size()) return false;
  for (std::size_t i = 0; i < x1->ContainedObjects().size(); ++i) {
    const auto* a = dynamic_cast<const QV_REALVARIABLE*>(x1->ContainedObjects()[i]);
    const auto* b = dynamic_cast<const QV_REALVARIABLE*>(x2->ContainedObjects()[i]);
    if (a == nullptr || b == nullptr) return false;
    if (!(std::fabs(a->fv() - b->fv()) <= within)) return false;
  }
  return true;
}
}  // namespace

std::vector<EqualStart> EqualLiquids(const hlx::Problem& problem) {
  std::vector<EqualStart> advice;
  for (QV_ModelType* model : problem.Models()) {
    const auto* x1 = dynamic_cast<const QV_Matrix*>(model->FindProperty("X1"));
    if (x1 == nullptr || x1->ContainedObjects().empty() || !OneComposition(model, 0.0) ||
        EnclosesLiquids(problem, model))
      continue;
    const auto* basis = dynamic_cast<const QV_STRINGPARAMETER*>(model->FindProperty("FLASHBASIS"));
    if (basis != nullptr && !OnEquationBasis(*basis)) continue;
    const std::string path = PathBelow(problem, model);
    const std::string flash = path.empty() ? std::string("the flash") : path.substr(0, path.size() - 1);
    const auto* t = dynamic_cast<const QV_REALVARIABLE*>(model->FindProperty("T"));
    const auto* p = dynamic_cast<const QV_REALVARIABLE*>(model->FindProperty("P"));
    const bool tp = t != nullptr && p != nullptr && !t->IsSolverVariable() && !p->IsSolverVariable();
    advice.push_back({model,
                      "the two liquids of " + flash + " started equal (" + path + "X1 = " + path + "X2), from which "
                      "Newton's method may lose one liquid into the other or stay where they are one",
                      basis != nullptr && tp ? path + "FLASHBASIS=Procedure" : ""});
  }
  return advice;
}

namespace {
// A failed bubble or dew point (PROPS_BUB2, PROPS_DEW2): a start at the
// property system's point (free T or P, incipient phase), tried.
void AdvisePointStart(const hlx::Problem& problem, const QV_StrSetValue& components, const FlashRerun& rerun,
                      hlx::SolveReport* solved) {
  if (solved->converged || solved->attempts.empty()) return;
  QV_ModelType* model = problem.Top();
  const std::string type = TypeOf(model);
  const bool dew = type == "PROPS_DEW2";
  if (!dew && type != "PROPS_BUB2") return;
  const char* given = dew ? "Y" : "X";
  const char* incipient = dew ? "X" : "Y";
  const auto* t = dynamic_cast<const QV_REALVARIABLE*>(model->FindProperty("T"));
  const auto* p = dynamic_cast<const QV_REALVARIABLE*>(model->FindProperty("P"));
  QV_Type* of = model->FindProperty(given);
  if (t == nullptr || p == nullptr || of == nullptr || components.SetSize() == 0) return;
  const std::string point = dew ? "dew point" : "bubble point";
  std::string why;
  std::vector<double> z;
  for (int i = 0; i < components.SetSize(); ++i) {
    const auto* v = dynamic_cast<const QV_REALVARIABLE*>(of->FindProperty(components.String(i)));
    if (v == nullptr || v->IsSolverVariable()) why = std::string("its ") + given + " is not given";
    z.push_back(v != nullptr ? v->fv() : NAN);
  }
  const bool tGiven = !t->IsSolverVariable(), pGiven = !p->IsSolverVariable();
  if (why.empty() && tGiven == pGiven) why = "give one of T and P, the other free";
  const std::vector<std::string> names = Texts(components);
  propsys::System system;
  propsys::Flash2 f;
  if (why.empty() && propsys::System::make(names, system) != propsys::Status::ok)
    why = "the property system has no component list of the instance's components";
  if (why.empty()) {
    const propsys::Status st = pGiven ? system.flash2(propsys::Spec::pv, p->fv(), dew ? 1.0 : 0.0, z, f, false)
                                      : system.flash2(propsys::Spec::tv, t->fv(), dew ? 1.0 : 0.0, z, f, false);
    if (st != propsys::Status::ok)
      why = "the property system's " + point + " failed: " + propsys::describe(st) +
            (propsys::failure().empty() ? "" : ": " + propsys::failure());
  }
  std::vector<std::string> start, tried;
  if (why.empty()) {
    start.push_back(std::string(pGiven ? "T=" : "P=") + hlx::NumberText(pGiven ? f.t : f.p));
    const std::vector<double>& w = dew ? f.x : f.y;
    for (int i = 0; i < components.SetSize(); ++i)
      start.push_back(std::string(incipient) + "(" + components.String(i) + ")=" +
                      hlx::NumberText(w[static_cast<std::size_t>(i)]));
    tried = ReplacedSets(rerun.arguments, start, &problem);
    why = rerun.arguments.empty() ? rerun.why : TrySolve(rerun, tried);
  }
  const std::string sets = SetsText(start);
  solved->message += "; start it at the property system's " + point +
                     (why.empty() ? ": " + sets + " converges (the runner tried it)" + InPlace(rerun, start, tried)
                                  : " (" + (sets.empty() ? std::string() : sets + "; ") + "could not be tried: " + why +
                                        ")");
}

// A failed solve where a liquid-liquid model's correlation (KLLSPEC "KLL
// correlation", ln K = KLL_A + KLL_B/Tk + KLL_C ln Tk + KLL_D Tk) puts a K
// beyond any split at its T (each coefficient 1 unless given: ln K near 305
// at 25 C): the words name the K and say to give the coefficients.
void AdviseCorrelation(const hlx::Problem& problem, const QV_StrSetValue& components, hlx::SolveReport* solved) {
  if (solved->converged || solved->attempts.empty()) return;
  constexpr double kBeyondSplit = 50.0;  // |ln K|: a K beyond 5e21
  std::string said;
  for (QV_ModelType* model : problem.Models()) {
    const auto* spec = dynamic_cast<QV_STRINGPARAMETER*>(model->FindProperty("KLLSPEC"));
    if (spec == nullptr || hlx_stricmp(spec->String(), "KLL correlation") != 0) continue;
    const auto* t = dynamic_cast<const QV_REALVARIABLE*>(model->FindProperty("T"));
    const auto* toK = dynamic_cast<const QV_REALPARAMETER*>(model->FindProperty("C_TO_K"));
    if (t == nullptr) continue;
    const double tk = t->fv() + (toK != nullptr ? toK->fv() : 273.15);
    const auto coefficient = [&](const char* name, const char* key) {
      QV_Type* array = model->FindProperty(name);
      const auto* v = array != nullptr ? dynamic_cast<const QV_REALVARIABLE*>(array->FindProperty(key)) : nullptr;
      return v != nullptr ? v->fv() : NAN;
    };
    for (int i = 0; i < components.SetSize(); ++i) {
      const char* c = components.String(i);
      const double lnK = coefficient("KLL_A", c) + coefficient("KLL_B", c) / tk + coefficient("KLL_C", c) * std::log(tk) +
                         coefficient("KLL_D", c) * tk;
      if (!std::isfinite(lnK) || std::fabs(lnK) <= kBeyondSplit) continue;
      const std::string path = PathBelow(problem, model);
      // The exponent to a tenth; T as given.
      char exponent[32];
      std::snprintf(exponent, sizeof exponent, "%.1f", lnK);
      said = "; KLLSPEC is KLL correlation, and its correlation gives " + path + "K(" + c + ") exp(" + exponent +
             ") at T " + hlx::NumberText(t->fv(), 15) +
             " (ln K = KLL_A + KLL_B/Tk + KLL_C ln Tk + KLL_D Tk, Tk in K; each coefficient 1 until given): give " +
             path + "KLL_A to KLL_D of each component, 0 for a term the correlation does without";
      break;
    }
    if (!said.empty()) break;
  }
  solved->message += said;
}

// The pair each procedure basis reads, whose flash makes the rest of T, P, VF, H.
struct BasisReads {
  const char* basis;
  const char* reads[2];
};
constexpr BasisReads kBasisReads[] = {
    {"Procedure", {"T", "P"}}, {"ProcedurePH", {"P", "H"}}, {"ProcedurePV", {"P", "VF"}}, {"ProcedureTV", {"T", "VF"}}};

// The one model giving its flash a FLASHBASIS, and that basis; false: not one.
bool OneFlash(const hlx::Problem& problem, QV_ModelType** flashed, const QV_STRINGPARAMETER** basis) {
  *flashed = nullptr;
  for (QV_ModelType* model : problem.Models()) {
    const QV_STRINGPARAMETER* given = GivenBasis(problem, model);
    if (given == nullptr) continue;
    if (*flashed != nullptr) return false;
    *flashed = model;
    *basis = given;
  }
  return *flashed != nullptr;
}

// What a procedure basis reads; null for another basis.
const BasisReads* ReadsOf(const QV_STRINGPARAMETER& basis) {
  if (OnEquationBasis(basis)) return nullptr;
  const BasisReads* reads = nullptr;
  for (const BasisReads& b : kBasisReads)
    if (hlx_stricmp(basis.String(), b.basis) == 0) reads = &b;
  return reads;
}

// The procedure basis that reads a pair (in either order); null where none.
const BasisReads* BasisReading(const std::vector<std::string>& pair) {
  const BasisReads* reading = nullptr;
  for (const BasisReads& b : kBasisReads)
    if ((pair[0] == b.reads[0] && pair[1] == b.reads[1]) || (pair[0] == b.reads[1] && pair[1] == b.reads[0]))
      reading = &b;
  return reading;
}

// What the specification gives in place of what its basis reads: its pair
// of T, P, VF (or VFR) and H, the given values unread (freed) and the free
// ones read, by path.
struct Misread {
  std::vector<const QV_REALVARIABLE*> freed;
  std::vector<std::string> givenPair, freedNames, readNames;
};
// False where the basis reads a value of which the flash has no member.
bool MisreadOf(const hlx::Problem& problem, QV_ModelType* flashed, const BasisReads& reads, Misread* out) {
  const auto state = [&](const char* name) { return Nearest<const QV_REALVARIABLE>(problem, flashed, name); };
  const auto fixed = [&](const char* name) {
    const QV_REALVARIABLE* v = state(name);
    return v != nullptr && !v->IsSolverVariable() ? v : nullptr;
  };
  const auto isRead = [&](const std::string& name) { return name == reads.reads[0] || name == reads.reads[1]; };
  for (const char* name : {"T", "P", "VF", "H"}) {
    const QV_REALVARIABLE* v = fixed(name);
    if (v == nullptr && std::string(name) == "VF") v = fixed("VFR");
    if (v != nullptr) out->givenPair.emplace_back(name);
    if (v != nullptr && !isRead(name)) {
      out->freed.push_back(v);
      out->freedNames.emplace_back(hlx::Problem::PathOf(v, problem.Top()));
    }
    if (v == nullptr && isRead(name)) {
      const QV_REALVARIABLE* free = state(name);
      if (free == nullptr) return false;
      out->readNames.emplace_back(hlx::Problem::PathOf(free, problem.Top()));
    }
  }
  return true;
}

// The sets freeing the values given unread and giving those read at the
// state (values: as `at` reached it); why not. *point: a VF of 0 or 1 read
// names the bubble or the dew point.
std::string ReadsAtState(const Misread& m, const std::map<std::string, double>& values, const std::string& at,
                         std::vector<std::string>* sets, std::string* point) {
  for (const std::string& name : m.freedNames) sets->push_back(name + ".SPEC=Free");
  for (const std::string& name : m.readNames) {
    const auto found = values.find(name);
    if (found == values.end()) return "the run by " + at + " has no value of " + name;
    sets->push_back(name + ".SPEC=Fixed");
    sets->push_back(name + "=" + hlx::NumberText(found->second, 15));
    if ((name == "VF" || name.ends_with(".VF")) && (found->second == 0.0 || found->second == 1.0))
      *point = std::string(found->second == 0.0 ? "the bubble point" : "the dew point") + " (" + name + " " +
               hlx::NumberText(found->second, 15) + ")";
  }
  return "";
}

// Where a freed value the run moved ended (at VF 0 or 1, the bubble or dew point).
std::string MovedFrom(const Misread& m, const std::map<std::string, double>& values, const std::string& point) {
  std::string moved;
  for (std::size_t i = 0; i < m.freed.size(); ++i) {
    const auto found = values.find(m.freedNames[i]);
    const double was = m.freed[i]->fv();
    if (found != values.end() && !EndedAt(found->second, was, false))
      moved += ", to " + m.freedNames[i] + " " + hlx::NumberText(found->second, 15) +
               (point.empty() ? "" : ", " + point) + ", not the " + hlx::NumberText(was, 15) + " given";
  }
  return moved;
}

// The values read at the state the given pair's flash (`at`) reaches, and
// the command line with them (*tried), tried: "" where it converged
// (*moved: the freed values it moved), else why not.
std::string TryGivingReads(const hlx::Problem& problem, const FlashRerun& rerun, const Misread& m,
                           const std::string& at, std::vector<std::string>* sets, std::vector<std::string>* tried,
                           std::string* said, std::string* moved) {
  std::map<std::string, double> values;
  std::string formed, point;
  std::string why = TrySolve(rerun, ReplacedSets(rerun.arguments, {at}, &problem), &formed, &values);
  if (!why.empty()) {
    for (const std::string& name : m.freedNames) sets->push_back(name + ".SPEC=Free");
    return "its value at the state given, by " + at + ", could not be had: " + why;
  }
  why = ReadsAtState(m, values, at, sets, &point);
  if (!why.empty()) return why;
  *said += " at the state given, as " + at + " reaches it";
  *tried = ReplacedSets(rerun.arguments, *sets, &problem);
  why = TrySolve(rerun, *tried, &formed, &values);
  if (why.empty()) *moved = MovedFrom(m, values, point);
  return why;
}

// A failed solve on a procedure basis at another pair than it reads
// (ProcedurePH at a given T and P reads the free H, makes the given T: a
// singular Jacobian): the given value to free and the value read, at the
// given pair's state, and the command with them, tried.
void AdviseBasisReads(const hlx::Problem& problem, const FlashRerun& rerun, hlx::SolveReport* solved) {
  if (solved->converged || solved->attempts.empty()) return;
  QV_ModelType* flashed = nullptr;
  const QV_STRINGPARAMETER* basis = nullptr;
  if (!OneFlash(problem, &flashed, &basis)) return;
  const BasisReads* reads = ReadsOf(*basis);
  Misread m;
  if (reads == nullptr || !MisreadOf(problem, flashed, *reads, &m)) return;
  if (m.readNames.empty() || m.readNames.size() != m.freed.size() || m.givenPair.size() != 2) return;
  const auto both = [](const std::vector<std::string>& names) {
    return names.size() == 1 ? names[0] : names[0] + " and " + names[1];
  };
  // The basis that reads the pair given, whose state names the values to give.
  const BasisReads* ofGiven = BasisReading(m.givenPair);
  std::string said = "; FLASHBASIS " + std::string(reads->basis) + " reads " + reads->reads[0] + " and " +
                     reads->reads[1] + ", and the command line gives " + both(m.freedNames) + " in place of " +
                     both(m.readNames) + ": free " + both(m.freedNames) + " and give " + both(m.readNames);
  std::string why, moved;
  std::vector<std::string> sets, tried;
  if (ofGiven == nullptr) why = "no procedure basis reads " + m.givenPair[0] + " and " + m.givenPair[1];
  if (why.empty() && rerun.arguments.empty()) why = rerun.why;
  if (why.empty())
    why = TryGivingReads(problem, rerun, m, hlx::Problem::PathOf(basis, problem.Top()) + "=" + ofGiven->basis, &sets,
                         &tried, &said, &moved);
  const std::string added = SetsText(sets);
  solved->message += said + (why.empty() ? ": " + added + " converges (the runner tried it)" + moved +
                                               InPlace(rerun, sets, tried)
                                          : " (could not be tried: " + why + ")");
}

}  // namespace

std::string HoldTwoLiquids(const std::string& message, const hlx::Problem& problem, const QV_StrSetValue& components,
                           const FlashRerun& rerun) {
  const TwoLiquidsWords two = FindTwoLiquids(message);
  if (two.from == std::string::npos) return message;
  const auto held = [&](const std::string& holder) {
    return message.substr(0, two.from) + TwoLiquidsHeld(message, two, holder) + message.substr(two.end);
  };
  const std::string byType = HeldByType(TypeOf(problem.Top()));
  // Without a command line to try (a trial's own run, whose refusal its
  // caller quotes), the words of what holds them, untried.
  if (rerun.arguments.empty()) return held(byType);
  QV_ModelType* flashed = nullptr;
  GivenSpecification given;
  for (QV_ModelType* model : problem.Models()) {
    const QV_STRINGPARAMETER* basis = GivenBasis(problem, model);
    if (basis == nullptr) continue;
    const QV_REALVARIABLE* vf = nullptr;
    if (flashed != nullptr || OnEquationBasis(*basis) || !SpecificationOf(problem, model, &given, &vf))
      return held(byType);
    flashed = model;
  }
  // At a given T and P, or VF beside one (a given H names an unreached state).
  if (flashed == nullptr || !((given.tFixed && given.pFixed) || (given.vfFixed && given.tFixed != given.pFixed)))
    return held(byType);
  return held(HolderOfTwoLiquids(problem, flashed, given, components, rerun));
}

void NoVapourOfASalt(const hlx::Problem& problem, const QV_StrSetValue& components, hlx::SolveReport* solved) {
  if (!solved->converged || components.SetSize() == 0) return;
  const std::vector<std::string> names = Texts(components);
  propsys::System system;
  if (propsys::System::make(names, system) != propsys::Status::ok) return;
  // The variables of the run's equations (one in none keeps its start).
  std::set<const QV_VarParam*> inRun;
  for (const hlx::PatternEntry& e : problem.Pattern()) {
    if (e.object != nullptr) inRun.insert(e.object);
    if (e.column >= 0) inRun.insert(problem.Columns()[static_cast<std::size_t>(e.column)]);
  }
  for (QV_ModelType* model : problem.Models()) {
    QV_Type* y = model->FindProperty("Y");
    const auto* vf = dynamic_cast<const QV_REALVARIABLE*>(model->FindProperty("VF"));
    if (y == nullptr || (vf != nullptr && inRun.count(vf) != 0 && !(vf->fv() > kPresent))) continue;
    for (std::size_t i = 0; i < names.size(); ++i) {
      const auto* v = dynamic_cast<const QV_REALVARIABLE*>(y->FindProperty(names[i].c_str()));
      const bool given = v != nullptr && !v->IsSolverVariable();
      if (v == nullptr || (inRun.count(v) == 0 && !given) || system.may_enter_vapour(i) || !(v->fv() > kPresent))
        continue;
      solved->converged = false;
      solved->message = hlx::Problem::PathOf(v, problem.Top()) + " is " + hlx::NumberText(v->fv()) + ", but " +
                        names[i] + " has no vapour pressure and no ideal-gas state, so it cannot be in a vapour: the "
                        "property system takes a vapour's properties at its limit of a vanishing fraction, which "
                        "serves an iterate that carries a trace of it, and no vapour holds it so; give " + names[i] +
                        " a phase that holds it (VALIDPHASES with a liquid) or the vapour a composition without it";
      if (!solved->attempts.empty()) solved->attempts.back().ended = "converged to no state: " + solved->message;
      return;
    }
  }
}

namespace {
// The structure reference following placeholder, naming no structure (or null).
QV_GlobalStructureRefBase* FollowedTo(const hlx::Problem& problem, const QV_Containable* placeholder,
                                      QV_ModelType** model) {
  for (QV_ModelType* m : problem.Models())
    for (QV_Type* property : m->ContainedObjects())
      if (auto* reference = dynamic_cast<QV_GlobalStructureRefBase*>(property);
          reference != nullptr && !reference->IsBound() && reference->Dereference() == placeholder) {
        *model = m;
        return reference;
      }
  return nullptr;
}

// The parameter naming the reference's structure (ending in NAME), or the reference.
std::string NamedBy(const QV_ModelType* model, const QV_GlobalStructureRefBase* reference) {
  for (QV_Type* property : model->ContainedObjects()) {
    const std::string_view name = property->Name();
    if (dynamic_cast<QV_STRINGPARAMETER*>(property) != nullptr && property != reference && name.ends_with("NAME"))
      return std::string(name);
  }
  return reference->Name();
}

// Rows a member of a structure's placeholder (a reference naming none
// follows its type's defaults) multiplies whole: a factor at 0 (an
// electrolyte flash's CHEM.ESCALE, which its chemistry gives 1) leaves them
// 0, determining nothing; the words say so and what to give ("": none).
std::string ZeroFactorWords(hlx::Problem& problem, bool converged) {
  const std::vector<hlx::PatternEntry>& pattern = problem.Pattern();
  // The entries that are such a factor: a placeholder's parameter at 0.
  const std::set<const QV_Containable*> models(problem.Models().begin(), problem.Models().end());
  QV_ModelType* model = nullptr;
  std::map<const QV_VarParam*, bool> ofPlaceholder;
  const auto isFactor = [&](const hlx::PatternEntry& e) {
    if (e.column >= 0 || e.object == nullptr || e.object->NumericValue() != 0.0 || models.count(e.object->Owner()) != 0)
      return false;
    if (const auto known = ofPlaceholder.find(e.object); known != ofPlaceholder.end()) return known->second;
    return ofPlaceholder[e.object] = FollowedTo(problem, e.object->Owner(), &model) != nullptr;
  };
  if (std::none_of(pattern.begin(), pattern.end(), isFactor)) return "";
  // The Jacobian at the solve's end, the calls leaving it as they found it.
  const std::vector<std::pair<QV_REALVARIABLE*, double>> end = UnknownValues(problem);
  std::vector<double> values;
  const bool evaluated = problem.BeginStep() == 0 && problem.Jacobian(values) && problem.EndStep() == 0;
  for (const auto& [v, value] : end) v->SetValue(value);
  if (!evaluated) return "";
  std::map<int, bool> moving;  // row: some unknown's derivative is not 0
  std::map<int, const QV_VarParam*> factor;
  for (std::size_t k = 0; k < pattern.size() && k < values.size(); ++k) {
    const hlx::PatternEntry& e = pattern[k];
    if (e.column >= 0) moving[e.row] = moving[e.row] || values[k] != 0.0;
    else if (isFactor(e)) factor.emplace(e.row, e.object);
  }
  std::set<std::string> labels;
  const QV_VarParam* zero = nullptr;
  for (const auto& [row, object] : factor)
    if (!moving[row] && (zero == nullptr || object == zero)) {
      zero = object;
      labels.insert(problem.RowLabel(row));
    }
  QV_GlobalStructureRefBase* reference = zero != nullptr ? FollowedTo(problem, zero->Owner(), &model) : nullptr;
  if (reference == nullptr) return "";
  const std::string rows = Joined(labels);
  const std::string path = PathBelow(problem, model), at = path + reference->Name() + "." + zero->Name();
  const std::string type = TypeOf(reference->Dereference()), named = path + NamedBy(model, reference);
  // A failed solve is told why its Jacobian is singular; a converged one,
  // that those rows fixed none of their values.
  const std::string outcome = converged ? ", so they fix none of them, and a value that only they would "
                                          "fix is where the solve left it"
                                        : ", which leaves the Jacobian singular";
  return TypeOf(model) + "'s rows " + rows + " are 0 whatever their unknowns" + outcome + ": " + at +
         " multiplies each and reads 0, for " + path + reference->Name() + " names no " + type +
         " and follows a placeholder with its type's defaults, not the structure's own assignments; give it a " +
         type + " (--structure CH=" + type + " --set " + named + "=CH, with its reactions, or none)";
}

// What the procedure basis of that pair does at a VF of 0 or 1, tried: it
// flashes there, reaches another, fails (two liquids: their words), or untried.
std::string AtThatVf(const TpFlashes& flashes, const FlashRerun& rerun, const ProcedureTrial& trial) {
  if (rerun.arguments.empty()) return flashes.bases + " flashes at that VF (could not be tried: " + rerun.why + ")";
  if (!trial.why.empty()) {
    const TwoLiquidsWords two = FindTwoLiquids(trial.why);
    return "the property system's flash at that VF (" + flashes.bases + ", which the runner tried) fails: " +
           (two.from == std::string::npos ? trial.why : trial.why.substr(two.from, two.to - two.from));
  }
  if (!trial.formed.empty())
    return flashes.bases + " flashes at that VF (the runner tried it), but to a state from which " + trial.formed;
  return flashes.bases + " flashes at that VF itself (the runner tried it)" + trial.inPlace;
}

// A start of a flash's liquids apart (X1 and X2, PATH=VALUE) at the
// property system's split of its Z at its T and P; none without two liquids.
std::vector<std::string> SplitStart(const hlx::Problem& problem, const QV_StrSetValue& components,
                                    QV_ModelType* model) {
  const auto* t = Nearest<const QV_REALVARIABLE>(problem, model, "T");
  const auto* p = Nearest<const QV_REALVARIABLE>(problem, model, "P");
  QV_Type* feed = Nearest(problem, model, "Z");
  QV_Type* x1 = model->FindProperty("X1");
  QV_Type* x2 = model->FindProperty("X2");
  std::vector<std::string> names;
  std::vector<double> z;
  for (int i = 0; i < components.SetSize() && feed != nullptr; ++i) {
    const auto* v = dynamic_cast<const QV_REALVARIABLE*>(feed->FindProperty(components.String(i)));
    names.emplace_back(components.String(i));
    z.push_back(v != nullptr && v->fv() >= 0.0 ? v->fv() : NAN);
  }
  propsys::System system;
  propsys::Flash3 r;
  if (t == nullptr || p == nullptr || names.empty() ||
      std::any_of(z.begin(), z.end(), [](double v) { return !std::isfinite(v); }) ||
      propsys::System::make(names, system) != propsys::Status::ok ||
      system.flash3(propsys::Spec::tp, t->fv(), p->fv(), z, propsys::Rigor::full, propsys::LiquidId::density, {}, r,
                    false) != propsys::Status::ok ||
      !(r.lf2 > kPresent) || !(1.0 - r.vf - r.lf2 > kPresent))
    return {};
  std::vector<std::string> sets;
  for (const auto& [liquid, x] : {std::pair{x1, &r.x1}, std::pair{x2, &r.x2}})
    for (std::size_t i = 0; i < names.size(); ++i)
      if (QV_Type* element = liquid->FindProperty(names[i].c_str()); element != nullptr)
        sets.push_back(hlx::Problem::PathOf(element, problem.Top()) + "=" + hlx::NumberText((*x)[i]));
  return sets;
}

// The words of sets reaching a state no phase forms from, tried ("": they do not).
std::string Reaching(const hlx::Problem& problem, const FlashRerun& rerun, const std::vector<std::string>& sets) {
  if (sets.empty() || rerun.arguments.empty()) return "";
  const std::vector<std::string> tried = ReplacedSets(rerun.arguments, sets, &problem);
  std::string formed;
  if (!TrySolve(rerun, tried, &formed).empty() || !formed.empty()) return "";
  return SetsText(sets) + " converges (the runner tried it)" + InPlace(rerun, sets, tried);
}

// A failed flash whose liquids started equal: what reaches a state, tried,
// started apart at the split or (procedure) by the flash; "": neither does.
std::string ApartWords(const hlx::Problem& problem, const QV_StrSetValue& components, const FlashRerun& rerun,
                       const EqualStart& equal, bool procedure) {
  std::string reached = Reaching(problem, rerun, SplitStart(problem, components, equal.model));
  if (!reached.empty()) reached = "start them apart at the property system's split of them: " + reached;
  const std::string byFlash =
      procedure && !equal.procedure.empty() ? Reaching(problem, rerun, {equal.procedure}) : "";
  if (!byFlash.empty())
    reached += (reached.empty() ? "" : "; or ") + std::string("solve it by the property system's flash: ") + byFlash;
  return reached.empty() ? "" : "; " + equal.said + ": " + reached;
}

// A converged flash on an equation basis at a VF of 0 or 1 beside a fixed T
// or P stands at one of that VF's states, not the boiling or condensing one:
// said (and whether), with what the procedure basis does there, tried.
bool WarnUndetermined(const hlx::Problem& problem, const FlashRerun& rerun, const hlx::SolveReport& solved) {
  TpFlashes flashes;
  if (!solved.converged || solved.attempts.empty() || !FlashesAtTp(problem, &flashes) ||
      flashes.undetermined.empty() || flashes.flashed == nullptr)
    return false;
  const char* free = flashes.specified.pFixed ? "T" : "P";
  const auto* value = dynamic_cast<const QV_REALVARIABLE*>(flashes.flashed->FindProperty(free));
  if (value == nullptr) return false;
  Warn("converged, but " + flashes.undetermined + ": the solve ended at one of them, " + free + " " +
       hlx::NumberText(value->fv()) + "; " + AtThatVf(flashes, rerun, TryProcedures(problem, rerun, flashes)));
  return true;
}

// Where a flash's LF1 and LF2 are among the unknowns a converged solve's
// rows leave free and its liquids have one composition, that they are one
// phase, split between the two anyhow; "" where none is.
std::string OnePhase(const hlx::Problem& problem, const std::vector<std::string>& free) {
  const auto named = [&](const std::string& path) { return std::find(free.begin(), free.end(), path) != free.end(); };
  for (QV_ModelType* model : problem.Models()) {
    const std::string path = PathBelow(problem, model);
    if (named(path + "LF1") && named(path + "LF2") && OneComposition(model))
      return "the two liquids are one phase (" + path + "X1 = " + path + "X2), and any split of it between " + path +
             "LF1 and " + path + "LF2 solves the equations";
  }
  return "";
}

// Where all a converged point leaves free are one flash's VFR and the
// slacks of its absent phases (VFACTOR, LFACTOR, L1FACTOR, L2FACTOR),
// which a procedure basis's routine, giving the phase fractions itself,
// leaves to the one equation that relates them (Required_VF), and the
// members of the models that hold it that follow its VFR (a stream's VFR
// and VFMR): what they are; "" where they are not.
std::string AbsentPhasesSlacks(const std::vector<std::string>& free) {
  static const std::set<std::string> slacks = {"VFR", "VFACTOR", "LFACTOR", "L1FACTOR", "L2FACTOR"};
  const auto headOf = [](const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(0, dot + 1);
  };
  // The flash: the deepest model of the names; the others hold it.
  std::string path;
  for (const std::string& name : free)
    if (headOf(name).size() > path.size()) path = headOf(name);
  std::vector<std::string> holders;
  for (const std::string& name : free) {
    const std::string head = headOf(name);
    if (head != path && path.starts_with(head)) holders.push_back(name);
    else if (head != path || !slacks.contains(name.substr(head.size()))) return "";
  }
  const std::string vfr = path + "VFR";
  if (!holders.empty() && std::find(free.begin(), free.end(), vfr) == free.end()) return "";
  return "they are " + vfr + " and the slacks of the phases the flash has absent, which its routine, giving the "
         "phase fractions itself, does not fix: only the equation " + path + "Required_VF relates them" +
         (holders.empty() ? "" : " (" + Listed(holders) + " follow " + vfr + ")") +
         ", and any of them along it solves the equations at the same state";
}

// Where the solver named none free: a flash on a procedure basis (not a
// smoothed one) whose VFR lies off its VF (VFR 1001 at VF 1), which the
// slacks of its absent phases take up along Required_VF alone: its VFR and
// those slacks, the names AbsentPhasesSlacks explains; none elsewhere.
std::vector<std::string> VfrOffItsFraction(const hlx::Problem& problem) {
  static constexpr std::pair<const char*, const char*> kSlacks[] = {
      {"VFACTOR", "VF"}, {"LFACTOR", "LF"}, {"L1FACTOR", "LF1"}, {"L2FACTOR", "LF2"}};
  for (QV_ModelType* model : problem.Models()) {
    const auto* basis = dynamic_cast<const QV_STRINGPARAMETER*>(model->FindProperty("FLASHBASIS"));
    const QV_REALVARIABLE *vfr = StateOf(model, "VFR"), *vf = StateOf(model, "VF");
    if (basis == nullptr || hlx_stricmp(std::string(basis->String()).substr(0, 9).c_str(), "Procedure") != 0 || Smoothed(model) || vfr == nullptr ||
        vf == nullptr || !vfr->IsSolverVariable() || !(std::fabs(vfr->fv() - vf->fv()) > 1e-6))
      continue;
    const std::string path = PathBelow(problem, model);
    std::vector<std::string> free{path + "VFR"};
    for (const auto& [slack, fraction] : kSlacks)
      if (const QV_REALVARIABLE* f = StateOf(model, fraction); f != nullptr && StateOf(model, slack) != nullptr &&
                                                                 std::fabs(f->fv()) < 1e-9)
        free.push_back(path + slack);
    if (free.size() > 1) return free;
  }
  return {};
}

// A converged point at which the rows leave unknowns free (their Jacobian
// singular there): those unknowns, and why where it is two liquids of one
// composition or a procedure basis's VFR and slacks; the solve left them
// where it ended, one of many points.
void WarnLeftFree(const hlx::Problem& problem, const hlx::SolveReport& solved) {
  if (!solved.converged) return;
  const std::vector<std::string> free = solved.leftFree.empty() ? VfrOffItsFraction(problem) : solved.leftFree;
  if (free.empty()) return;
  std::string why = OnePhase(problem, free);
  if (why.empty()) why = AbsentPhasesSlacks(free);
  if (why.empty()) why = "the Jacobian there is singular, and the equations hold as well wherever its null space moves them";
  Warn("converged, but nothing fixes " + Listed(free) + ": " + why + "; the solve left " +
       (free.size() == 1 ? "it" : "them") + " where it ended");
}

}  // namespace

void Advise(hlx::Problem& problem, const QV_StrSetValue& components, const std::vector<EqualStart>& equalLiquids,
            const FlashRerun& rerun, hlx::SolveReport* solved) {
  TpAdvice advised = AdviseTpFlash(problem, components, rerun, solved);
  const bool undetermined = WarnUndetermined(problem, rerun, *solved);
  // A smoothed flash at any other specification or basis, held past a bound
  // by its smoothing or off the state within them: that is the cause, not
  // rows a placeholder empties.
  if (advised == TpAdvice::kNone && !solved->converged && !solved->attempts.empty()) {
    std::string beyond = SmoothedPastABound(problem, components, rerun);
    if (beyond.empty()) beyond = SmallerSmoothing(problem, rerun);
    if (!beyond.empty()) {
      PutAdvice(beyond, solved->stoppedAtBounds, solved);
      advised = TpAdvice::kPastABound;
    }
  }
  // Rows that a placeholder's factor of 0 empties: in the place of the
  // solver's words that no solution may lie within the bounds.
  const std::string emptied = solved->attempts.empty() || (!solved->converged && advised == TpAdvice::kPastABound)
                                  ? ""
                                  : ZeroFactorWords(problem, solved->converged);
  if (!emptied.empty() && solved->converged)
    Warn("converged, but " + emptied);
  else if (!emptied.empty())
    PutAdvice(emptied,
              solved->stoppedAtBounds && solved->message.find(hlx::kNoSolutionWithinBounds) != std::string::npos,
              solved);
  // What those two say of a converged point is why its rows leave an
  // unknown free; elsewhere the unknowns they leave free are named.
  if (!undetermined && emptied.empty()) WarnLeftFree(problem, *solved);
  AdvisePointStart(problem, components, rerun, solved);
  // Only a solve that Newton's method ran is told of its start (one not
  // square is told what to fix), and not where no start determines it or
  // the state is one its phases cannot hold.
  if (!solved->converged && solved->equations > 0 && !solved->attempts.empty() && advised != TpAdvice::kNoStart &&
      advised != TpAdvice::kCannotHold && advised != TpAdvice::kPastABound)
    for (const EqualStart& equal : equalLiquids)
      solved->message += ApartWords(problem, components, rerun, equal, advised != TpAdvice::kStart);
  AdviseCorrelation(problem, components, solved);
  AdviseBasisReads(problem, rerun, solved);
}

}  // namespace hlxrun
