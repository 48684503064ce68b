// The runner's check of a converged flash: whether its phases are in
// equilibrium and whether a phase would form (by the tangent-plane distance
// of trial phases); and the runner run again, to try advice before giving it.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "hlxexp/session.h"
#include "hlxexp/value.h"

namespace hlxrun {

// A fraction (a phase's, or a component's in a phase) above this is material
// present: the phase-factor equations leave an absent phase some 1e-11, and
// an iterate such a trace, which the solver's tolerance (1e-10) calls 0.
inline constexpr double kPresent = 1e-10;

// How far a phase's or a feed's mole fractions may sum from 1 (a converged
// state's rounding); the check of given concentrations takes it too.
inline constexpr double kWholeWithin = 1e-6;
inline bool SumsToOne(double sum) { return std::fabs(sum - 1.0) <= kWholeWithin; }

// How near a run must end to a state advised, or a value given, to be at it;
// where VF follows a given VFR, the smoothed switch keeps VF (and T or P)
// within 5e-6 of it, which kReachedWithinVfr allows.
inline constexpr double kReachedWithin = 1e-6, kReachedWithinVfr = 1e-5;
// Whether a run's value is at the one named, within `within`: absolutely for
// a fraction, relative to the value (at least 1) for T, P and the like.
inline bool EndedAt(double ended, double named, bool fraction, double within = kReachedWithin) {
  return !(std::fabs(ended - named) > within * (fraction ? 1.0 : std::max(1.0, std::fabs(named))));
}

// The product of a phase's fraction and its slack (how far its fractions sum
// short of the other phase's) at which SmoothEquation holds them, where
// Equation holds one at 0: FLASHSMOOTHTOL/4.
inline double SmoothedProduct(double flashSmoothTol) { return flashSmoothTol / 4.0; }

// Whether a FLASHBASIS is SmoothEquation (smoothed by FLASHSMOOTHTOL).
bool IsSmoothEquation(const std::string& basis);
// Whether a flash of the type smooths its phase switch on every basis but
// Equation (the electrolyte flash, whose procedure bases call no flash).
bool SmoothsOnProcedureBases(const std::string& type);
// Whether a flash of the type smooths its phase switch on that basis.
bool SmoothsOn(const std::string& type, const std::string& basis);
// Whether a flash of the type holds its liquids by the phase-factor routine
// on every basis but SmoothEquation (the liquid-liquid and free-water ones).
bool FactorsOnProcedureBases(const std::string& type);
// Why a trial run did not solve where it ran and did not converge.
inline constexpr char kTrialNotConverged[] = "its solve did not converge";
// How long one trial of a piece of advice may run.
inline constexpr int kTrialSeconds = 10;

// A piece of advice the check tried: the arguments it ran and whether that
// run ended at the state the advice names; else why it could not be tried.
struct FlashAdvice {
  std::string what;                    // "basis", "start" or "holder"
  std::vector<std::string> arguments;  // as run
  bool reached = false;
  std::string why;                     // why it could not be tried ("" when reached)
};

// What the check found of a flash: in equilibrium with no phase to form; a
// warning; or not compared (said why). Its words: VerdictName.
enum class Verdict { stable, warned, notCompared };
const char* VerdictName(Verdict verdict);

// What the check says of one flash model of the instance.
struct FlashVerdict {
  std::string path;   // the model's path below the top ("" for the top)
  std::string kind;   // its kind: "two-phase", "three-phase", "free-water", "liquid-liquid", ...
  std::string basis;  // its FLASHBASIS ("" for a model without one)
  Verdict verdict = Verdict::stable;
  std::string said;     // the warning, or why it was not compared ("" when stable)
  std::string command;  // a command line the warning ends with, shown as it is ("": none)
  std::vector<FlashAdvice> advice;
};

// A flash's warning with its command line, shown uncut (kShownAsIs).
std::string FlashSaid(const FlashVerdict& flash);

// How advice is tried before it is given: the program and its arguments,
// run again with sets in place of its values (none: nothing is tried).
struct FlashRerun {
  std::string program;
  std::vector<std::string> arguments;
  std::string why;  // why there is none to try ("" with arguments)
  std::chrono::steady_clock::time_point until = std::chrono::steady_clock::time_point::max();  // trials end by then
};

// The nearest property of that name and kind from `from` up to the
// instance, `from` first (a flash on its enclosing model's state finds it).
template <class T = QV_Type>
T* Nearest(const hlx::Problem& problem, QV_Containable* from, const char* name) {
  for (QV_Containable* at = from; at != nullptr; at = at == problem.Top() ? nullptr : at->Owner())
    if (auto* found = dynamic_cast<T*>(at->FindProperty(name))) return found;
  return nullptr;
}

// What leads the paths of a model's members: "" for the top, else "PATH.".
inline std::string PathBelow(const hlx::Problem& problem, const QV_ModelType* model) {
  return model == problem.Top() ? "" : hlx::Problem::PathOf(model, problem.Top()) + ".";
}

// The start of each liquid beside free water (PROPS_LWE): its free phase
// fractions and compositions at the property system's state of its feed.
std::vector<std::pair<QV_REALVARIABLE*, double>> FreeWaterStart(const hlx::Problem& problem,
                                                                const QV_StrSetValue& components);

// After a converged solve: the verdict on each flash, deepest first.
std::vector<FlashVerdict> JudgeFlashes(const hlx::Problem& problem, const QV_StrSetValue& components,
                                       const FlashRerun& rerun);

// A flash's specification as given: T and P, or one of them beside a fixed
// VF (or VFR, whose value vf then is).
struct GivenSpecification {
  double t = 0.0, p = 0.0, vf = 0.0;
  bool tFixed = false, pFixed = false, vfFixed = false;
  bool hFixed = false;  // H given beside them
};

// After a failed solve of a two-phase flash whose stable state has two
// liquids: what holds that state (the three-phase flash, or a stream's
// VALIDPHASES=Vapor-Liquid-Liquid) as the command line that reaches it,
// tried ("... can (...): on the procedure basis it reaches STATE, from the
// command line hlxrun ..."), or why it could not be tried.
std::string HolderOfTwoLiquids(const hlx::Problem& problem, QV_ModelType* model, const GivenSpecification& given,
                               const QV_StrSetValue& components, const FlashRerun& rerun);

// The command line with sets (PATH=VALUE) in place of its --set values of
// the same properties (by path ignoring case, or given the problem, by the
// property), --solve asked for.
std::vector<std::string> ReplacedSets(const std::vector<std::string>& arguments, const std::vector<std::string>& sets,
                                      const hlx::Problem* problem = nullptr);

// The runner run again with these arguments (and --json) within a trial's
// time: "" where it converged, else why not. *formed: the phase its check
// says would form ("a liquid of ... would form"); *values: its numbers.
std::string TrySolve(const FlashRerun& rerun, const std::vector<std::string>& arguments,
                     std::string* formed = nullptr, std::map<std::string, double>* values = nullptr);

// The arguments as one shell command line, each quoted where it needs to be.
std::string ShellLine(const std::vector<std::string>& arguments);
// Sets as the --set they add ("--set A --set B"), quoted where need be.
std::string SetsText(const std::vector<std::string>& sets);

// The texts of items, each as text makes it, with separator between them.
template <class Items, class Text = std::identity>
std::string Joined(const Items& items, const std::string& separator = ", ", const Text& text = {}) {
  std::string out;
  for (const auto& item : items) out += (out.empty() ? "" : separator) + std::string(text(item));
  return out;
}

// A command line tried (ReplacedSets', with or without --json) as advice
// says it: the sets added ("--set A --set B"), and where the user's line
// followed by them is not the one tried, the --set they replace ("--set
// C") and the whole command line.
struct Added {
  std::string sets;
  std::string replaced;  // "" where the user's command line followed by sets is the one tried
  std::string whole;
};
Added AddedTo(const FlashRerun& rerun, const std::vector<std::string>& sets, const std::vector<std::string>& tried);

}  // namespace hlxrun
