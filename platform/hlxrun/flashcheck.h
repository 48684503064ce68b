// The runner's check of a converged flash, and its verdict: whether its
// phases are in equilibrium with each other (their chemical potentials
// compared) and whether some phase would form from them (a test of the
// tangent-plane distance of trial phases against them, with the property
// system's chemical potentials), what it says where either fails, and
// which flashes it does not judge and why; and the runner run again, by
// which it (and the advice on a solve) tries a start or a basis before
// advising it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "hlxexp/session.h"
#include "hlxexp/value.h"

namespace hlxrun {

// A piece of advice the check tried: the command line it ran (the arguments
// after the program) and whether that run ended at the state the advice
// names; else why it could not be tried.
struct FlashAdvice {
  std::string what;                    // "basis", "start" or "holder"
  std::vector<std::string> arguments;  // as run
  bool reached = false;
  std::string why;                     // why it could not be tried ("" when reached)
};

// What the check found of a flash: its phases in equilibrium with each
// other and no phase would form from them; a warning; or it was not
// compared with the property system's (said why).
enum class Verdict { stable, warned, notCompared };
// The verdict's word in the output: "stable", "warned", "not compared".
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

// A flash's warning with the command line it ends with, which messages
// show as it is (to be run), uncut (kShownAsIs).
std::string FlashSaid(const FlashVerdict& flash);

// How a start or a basis is tried before it is advised: the runner's own
// command line (the arguments after the program) and the program, run
// again with sets in place of the command line's values of the same
// properties. Empty arguments: nothing is tried and nothing advised.
struct FlashRerun {
  std::string program;
  std::vector<std::string> arguments;
  std::string why;  // why there is none to try ("" with arguments)
};

// The nearest property of that name and kind on the way from `from` up
// to the instance, `from` itself first (a flash on its enclosing model's
// state finds that state there); null where there is none.
template <class T = QV_Type>
T* Nearest(const hlx::Problem& problem, QV_Containable* from, const char* name) {
  for (QV_Containable* at = from; at != nullptr; at = at == problem.Top() ? nullptr : at->Owner())
    if (auto* found = dynamic_cast<T*>(at->FindProperty(name))) return found;
  return nullptr;
}

// After a converged solve: the verdict on each flash of the instance, in
// the order of its models (deepest first).
std::vector<FlashVerdict> JudgeFlashes(const hlx::Problem& problem, const QV_StrSetValue& components,
                                       const FlashRerun& rerun);

// A flash's specification as given: T and P, or one of them beside a fixed
// VF (or VFR, whose value vf then is).
struct GivenSpecification {
  double t = 0.0, p = 0.0, vf = 0.0;
  bool tFixed = false, pFixed = false, vfFixed = false;
};

// After a solve that did not converge, of the two-phase flash in model (the
// model that holds its FLASHBASIS), whose procedure basis fails because
// the stable state at its specification has two liquids: what holds that
// state (the three-phase flash, or a stream's
// VALIDPHASES=Vapor-Liquid-Liquid) as the whole command line that reaches
// it on the procedure basis of that specification, which the runner ran
// ("... can (...): on the procedure basis it reaches STATE, from the
// command line hlxrun ..."), or why it could not be tried.
std::string HolderOfTwoLiquids(const hlx::Problem& problem, QV_ModelType* model, const GivenSpecification& given,
                               const QV_StrSetValue& components, const FlashRerun& rerun);

// The command line with sets (PATH=VALUE) in place of the --set values it
// gives the same properties (the paths compared ignoring case, or, given
// the problem, by the property they name), --solve asked for. A trial runs
// it with --json, the environment variable HLXRUN_FLASH_TRIAL telling it
// not to try its own advice again.
std::vector<std::string> ReplacedSets(const std::vector<std::string>& arguments, const std::vector<std::string>& sets,
                                      const hlx::Problem* problem = nullptr);

// The runner run again with these arguments (and --json) within a trial's
// time limit: "" where its solve converged, else why not. Where it
// converged to a state from which the check of a flash in it says a phase
// would form, *formed (when given) names that phase ("a liquid of ... would
// form", after the flash's path); else it is empty. *values (when given):
// the numbers of its converged state by path.
std::string TrySolve(const FlashRerun& rerun, const std::vector<std::string>& arguments,
                     std::string* formed = nullptr, std::map<std::string, double>* values = nullptr);

// The arguments as one shell command line, each quoted where it needs to be.
std::string ShellLine(const std::vector<std::string>& arguments);

// A command line the runner tried (tried: the user's command line with
// sets, PATH=VALUE, in place of its values of the same properties, as
// ReplacedSets makes it, with or without the --json the trial adds) as
// advice says it: the sets it adds to the user's command line ("--set A
// --set B"), and where that command line followed by them is not the one
// tried (it gives one of them already, and a command line gives each value
// once), the --set they replace ("--set C") and the whole command line.
struct Added {
  std::string sets;
  std::string replaced;  // "" where the user's command line followed by sets is the one tried
  std::string whole;
};
Added AddedTo(const FlashRerun& rerun, const std::vector<std::string>& sets, const std::vector<std::string>& tried);

}  // namespace hlxrun
