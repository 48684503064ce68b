// hlxrun: the stand-in host's runner. Loads a model library through its
// exports, creates one instance of a type, drives it through the host's
// passes and prints what the host sees, as columns of text or as one JSON
// object.
#include <algorithm>
#include <charconv>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <map>
#include <set>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "basalt/generic.h"
#include "catalogue.h"
#include "checks.h"
#include "columns.h"
#include "describe.h"
#include "flashcheck.h"
#include "hlxexp/array.h"
#include "hlxexp/budget.h"
#include "hlxexp/global.h"
#include "hlxexp/messages.h"
#include "hlxexp/names.h"
#include "hlxexp/procedure.h"
#include "hlxexp/progress.h"
#include "hlxexp/script.h"
#include "hlxexp/session.h"
#include "hlxexp/solver.h"
#include "hlxexp/structure.h"
#include "progress.h"
#include "propsys/propsys.h"
#include "report.h"

#if defined(HLXRUN_INSTALLED_LIBRARY) || !defined(_WIN32)
#include <unistd.h>
#endif
#if !defined(_WIN32)
#include <fcntl.h>
#endif

#ifndef HLXRUN_DEFAULT_LIBRARY
#define HLXRUN_DEFAULT_LIBRARY "libBrindle220_1.so"
#endif
#ifndef HLXRUN_VERSION
#define HLXRUN_VERSION "unknown"
#endif

namespace {

// The host's solver options: nothing is configured here.
class NoOptions : public HLXOptionsHandler {
 public:
  int Request(int, int*, double*, const char**) override { return -1; }
};

using Json = nlohmann::ordered_json;

struct Property {
  std::string path, kind, value, spec;
  Json json;  // the value in --json (null: none)
};

// A value as the output shows it: a number in the shortest text that reads
// back the same number, a set of texts as --set reads it ({A, B 2}); in
// --json a real or integer value is a number, a value that is no finite
// number the text it prints as.
void DescribeValue(const QV_Type* object, Property* p) {
  const auto* value = dynamic_cast<const QV_VarParam*>(object);
  if (value == nullptr) return;
  p->value = value->ValueText();
  p->json = p->value;
  if (const auto* set = dynamic_cast<const QV_Set*>(object); set != nullptr && set->v().ValueType() == XJValue::kTextSet) {
    p->value = p->json = hlx::ShownText(set->v());
  } else if (const auto* integer = dynamic_cast<const QV_INTEGERPARAMETER*>(object)) {
    p->json = integer->v();
  } else if ((dynamic_cast<const QV_REALVARIABLE*>(object) != nullptr ||
              dynamic_cast<const QV_REALPARAMETER*>(object) != nullptr) &&
             std::isfinite(value->NumericValue())) {
    p->json = value->NumericValue();
  }
}

// A property as the output lists it, under path.
Property Described(const QV_Type* object, std::string path) {
  Property p;
  p.path = std::move(path);
  p.kind = object->KindName();
  DescribeValue(object, &p);
  if (auto* v = dynamic_cast<const QV_Variable*>(object)) p.spec = QV_SpecName(v->SPEC().Spec());
  return p;
}

// The text output's mark of a free variable that no equation contains: its
// value is its start or default, nothing the equations determine.
const char* const kInNoEquation = ", in no equation";

// The paths of the free variables that no equation contains.
std::set<std::string> InNoEquation(const hlx::Problem& problem) {
  std::vector<bool> inEquation(problem.Columns().size(), false);
  for (const hlx::PatternEntry& e : problem.Pattern())
    if (e.column >= 0 && static_cast<std::size_t>(e.column) < inEquation.size())
      inEquation[static_cast<std::size_t>(e.column)] = true;
  std::set<std::string> paths;
  for (std::size_t c = 0; c < inEquation.size(); ++c) {
    auto* v = dynamic_cast<QV_REALVARIABLE*>(problem.Columns()[c]);
    if (v != nullptr && v->IsSolverVariable() && !inEquation[c]) paths.insert(hlx::Problem::PathOf(v, problem.Top()));
  }
  return paths;
}

// A number of the text output: as the messages show it, a zero without
// its sign.
std::string Shown(double v) { return hlx::NumberText(v == 0.0 ? 0.0 : v); }

void SayProgress(const std::string& what);
void CollectProperties(QV_Containable* object, const QV_Containable* top, std::vector<Property>& out) {
  for (QV_Type* child : object->ContainedObjects()) {
    out.push_back(Described(child, hlx::Problem::PathOf(child, top)));
    if (out.size() % 4096 == 0) SayProgress("listing the properties: " + std::to_string(out.size()) + " so far");
    CollectProperties(child, top, out);
  }
}

// A text the text output prints, its control, invisible and
// direction-changing characters escaped (a value holds what a user gave);
// numbers as they are.
template <typename T>
auto Printable(T value) {
  if constexpr (std::is_convertible_v<T, const char*>)
    return hlxrun::Escaped(value);
  else
    return value;
}
template <typename T>
auto Passed(const T& value) {
  if constexpr (std::is_same_v<T, std::string>)
    return value.c_str();
  else
    return value;
}

// One line of the text output, printf-formatted, without the padding that
// empty last columns leave; every text it is given escaped (Printable).
template <typename... Args>
void Line(const char* format, Args... args) {
  std::string line;
  if constexpr (sizeof...(Args) == 0) {
    line = format;
  } else {
    const auto printed = std::make_tuple(Printable(args)...);
    std::apply(
        [&](const auto&... a) {
          line.assign(static_cast<std::size_t>(std::snprintf(nullptr, 0, format, Passed(a)...)), ' ');
          std::snprintf(line.data(), line.size() + 1, format, Passed(a)...);
        },
        printed);
  }
  line.erase(line.find_last_not_of(' ') + 1);
  std::puts(line.c_str());
}

// The library loaded when none is named: an installed runner's is the one
// installed with it (HLXRUN_INSTALLED_LIBRARY, relative to the runner's
// folder); in the build tree, the one this build makes.
std::string DefaultLibrary() {
#ifdef HLXRUN_INSTALLED_LIBRARY
  char self[4096];
  ssize_t length = readlink("/proc/self/exe", self, sizeof self);
  if (length > 0 && length < static_cast<ssize_t>(sizeof self)) {
    std::string installed(self, static_cast<std::size_t>(length));
    installed.erase(installed.rfind('/') + 1);
    installed += HLXRUN_INSTALLED_LIBRARY;
    if (access(installed.c_str(), F_OK) == 0) return installed;
  }
#endif
  return HLXRUN_DEFAULT_LIBRARY;
}

// JSON as the runner writes it: indented, every character past ASCII
// written as an escape (\u202E reorders no terminal's line), a text that
// is no UTF-8 with U+FFFD in its place.
std::string JsonText(const Json& json) { return json.dump(2, ' ', true, Json::error_handler_t::replace); }

// Whether errors are written as JSON (--json).
bool g_json = false;
// The type run, which the messages about the instance name.
std::string g_type;

// An error: text on standard error after the run's messages, or with
// --json the object {"error": message, "messages": [...]} on standard
// output. Exit status 2.
// The refusal a run's output carries (with --json, on standard output):
// said on standard error too when that output is lost.
std::string g_refusal;

// The library loaded (null: none yet), whose types a refusal of a
// sub-model names a holder among.
const hlx::Library* g_library = nullptr;

// A sub-model's refusal with a type of the library that holds it, to run
// instead.
std::string WithHolder(const std::string& said) {
  const std::string lists = " (README.md lists the sub-models and a type that holds each)";
  const std::size_t at = said.find(lists);
  if (g_library == nullptr || at == std::string::npos) return said;
  const std::vector<hlxrun::TypeEntry> catalogue = hlxrun::Catalogue(*g_library, nullptr);
  const hlxrun::TypeEntry* entry = hlxrun::Entry(catalogue, g_type);
  if (entry == nullptr || entry->holders.empty()) return said;
  const std::string alone = hlxrun::NotOnItsOwn(catalogue, *entry);
  return said.substr(0, at) + alone.substr(alone.find(": ")) + said.substr(at + lists.size());
}

// The line of progress of the run (null: none yet), erased before the
// result or a refusal is written.
hlxrun::ProgressLine* g_progress = nullptr;
void ClearProgress() {
  if (g_progress != nullptr) g_progress->Clear();
}
// Says on the line of progress what the run does now ("" for the type:
// the type's name leads).
void SayProgress(const std::string& what) {
  if (g_progress != nullptr && g_progress->Shown()) g_progress->Say((g_type.empty() ? "" : g_type + ": ") + what);
}

int Fail(const std::string& given) {
  ClearProgress();
  const std::string said = WithHolder(given);
  const std::string message = hlxrun::Readable(said);
  g_refusal = message;
  hlxrun::WriteMessages(g_type, message);
  if (g_json)
    std::puts(JsonText(Json{{"error", message}, {"messages", hlxrun::MessagesJson(g_type, message)}}).c_str());
  else
    std::fprintf(stderr, "hlxrun: %s\n", message.c_str());
  return 2;
}

struct Run {
  std::string library = DefaultLibrary();
  std::string libraryNamedBy = "--library";  // or HLXRUN_LIBRARY, which named it
  // The library as a message names it: with the variable that named it,
  // where the command line did not.
  std::string Library() const {
    return libraryNamedBy == "--library" ? library : library + " (named by the variable " + libraryNamedBy + ")";
  }
  std::string type;
  bool version = false;
  std::string describe;  // --describe TYPE
  bool list = false, listComponents = false, json = false, solve = false, dynamic = false, verbose = false;
  std::string timeText = "0";
  double time = 0.0;
  std::string maxPropertiesText = std::to_string(hlx::kDefaultPropertyBudget);
  long maxProperties = hlx::kDefaultPropertyBudget;
  std::string script;
  bool scriptGiven = false;  // --script, even with an empty name
  std::vector<std::string> sets;
  std::vector<std::string> connects;
  std::vector<std::string> inputs, outputs;
  std::vector<std::string> components;
  std::vector<std::string> options;  // NAME=VALUE
  std::vector<std::string> structures;  // NAME=TYPE
  std::vector<std::string> lists;       // NAME=MEMBERS, named component lists
};

// The command line after the program, which the check of a flash runs
// again to try a start or a basis before it advises them.
std::vector<std::string> g_arguments;

// How the check of a flash tries its advice: this program on the command
// line (none within such a trial).
hlxrun::FlashRerun FlashTrials() {
  if (std::getenv("HLXRUN_FLASH_TRIAL") != nullptr) return {"", {}, "this run is itself a trial of advice"};
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {"", {}, "the runner cannot find its own program (" + error.message() + ")"};
  return {self.string(), g_arguments, ""};
}

// A flash's warning with the command line it ends with, which messages
// show as it is (to be run), uncut.
std::string FlashSaid(const hlxrun::FlashVerdict& flash) {
  return flash.command.empty() ? flash.said : flash.said + hlxrun::kShownAsIs + flash.command;
}

const char* const kComponentsHint = "hlxrun --list-components lists the known names";

// A solve of flashes at a fixed T and P that did not converge: such a
// flash always has a solution, so it is the start that kept Newton's method
// from it (where unknowns are held at a bound the solver says the
// specification may have no solution within the bounds: these words take
// their place). Where the instance's flashes are such (each model with a
// FLASHBASIS on an equation basis, its T and P fixed, or its VF or VFR
// fixed with one of them), the words say what to try instead: another
// start of its phases, or the procedure basis, which the runner tries
// (within a trial's time limit) and says whether it converged (and which
// phase would form from its end, where one would), or why it could not be
// tried. At a fixed VF or VFR beside T or P the
// procedure basis is that pair's; a VF of 0 or 1 there no start helps (it
// leaves the free one of T and P undetermined), which the words say instead.
// What it advised.
enum class TpAdvice { kNone, kStart, kNoStart };
TpAdvice AdviseTpFlash(const hlx::Problem& problem, hlx::SolveReport* solved) {
  static const std::string noSolution = "the specification may have no solution within the bounds";
  if (solved->converged || solved->attempts.empty()) return TpAdvice::kNone;
  std::string bases;
  std::vector<std::string> sets;
  bool atTp = true;
  std::string undetermined;
  for (QV_ModelType* model : problem.Models()) {
    // A flash on an equation basis: a procedure basis is the property
    // system's own flash, of the specification its name gives. A flash
    // enclosed in a model with a FLASHBASIS (a stream's) takes that one.
    const auto* basis = dynamic_cast<QV_STRINGPARAMETER*>(model->FindProperty("FLASHBASIS"));
    if (basis == nullptr) continue;
    if (hlxrun::Nearest(problem, model == problem.Top() ? nullptr : model->Owner(), "FLASHBASIS") != nullptr) continue;
    if (hlx_stricmp(basis->String(), "Equation") != 0 && hlx_stricmp(basis->String(), "SmoothEquation") != 0) return TpAdvice::kNone;
    // A member of the model, or of the nearest model enclosing it that has
    // one (an enclosed flash's state is its enclosing model's).
    const auto state = [&](const char* name) { return hlxrun::Nearest<const QV_REALVARIABLE>(problem, model, name); };
    const QV_REALVARIABLE *t = state("T"), *p = state("P"), *vf = state("VF"), *vfr = state("VFR");
    if (t == nullptr || p == nullptr) return TpAdvice::kNone;
    const bool tFixed = !t->IsSolverVariable(), pFixed = !p->IsSolverVariable();
    const bool vfFixed = (vf != nullptr && !vf->IsSolverVariable()) || (vfr != nullptr && !vfr->IsSolverVariable());
    // At a fixed T and P the flash of T and P; at a fixed VF (or VFR) and
    // one of them, the flash of that pair.
    const char* procedure = tFixed && pFixed ? "Procedure"
                            : vfFixed && pFixed ? "ProcedurePV"
                            : vfFixed && tFixed ? "ProcedureTV"
                                                : nullptr;
    if (procedure == nullptr) return TpAdvice::kNone;
    atTp = atTp && tFixed && pFixed;
    // A VF of 0 or 1 on the equation basis holds for every state short of
    // boiling or condensing: no start makes Newton's method find one.
    if (undetermined.empty() && !(tFixed && pFixed) && vf != nullptr && !vf->IsSolverVariable() &&
        (vf->fv() == 0.0 || vf->fv() == 1.0))
      undetermined = hlx::Problem::PathOf(vf, problem.Top()) + " " + hlx::NumberText(vf->fv()) + " leaves " +
                     (pFixed ? "T" : "P") + " undetermined on the equation basis (every " +
                     (vf->fv() == 0.0 ? "liquid short of boiling has VF 0" : "vapour short of condensing has VF 1") + ")";
    const std::string path = model == problem.Top() ? "" : hlx::Problem::PathOf(model, problem.Top()) + ".";
    sets.push_back(path + "FLASHBASIS=" + procedure);
    bases += (bases.empty() ? "" : " ") + std::string("--set ") + sets.back();
  }
  if (bases.empty()) return TpAdvice::kNone;
  const hlxrun::FlashRerun rerun = FlashTrials();
  std::string formed;
  const std::string why =
      rerun.arguments.empty() ? rerun.why
                              : hlxrun::TrySolve(rerun, hlxrun::ReplacedSets(rerun.arguments, sets, &problem), &formed);
  // Converged where a phase would form from its end: said with the phase.
  // Failed where the stable state has phases that the flash cannot hold:
  // said with the property system's reason and the type that holds them.
  const std::size_t lacks = why.find("which a two-phase flash cannot hold"), stable = why.find("the stable state at ");
  const std::string procedure =
      lacks != std::string::npos && stable != std::string::npos
          ? "the property system's flash (" + bases + ", which the runner tried) fails: " + why.substr(stable)
      : !why.empty()   ? "solve it by the property system's flash (" + bases + "; could not be tried: " + why + ")"
      : formed.empty() ? "solve it by the property system's flash: " + bases + " converges (the runner tried it)"
                       : "solve it by the property system's flash: " + bases +
                             " converges (the runner tried it), but to a state from which " + formed;
  const bool held = solved->message.find(noSolution) != std::string::npos;
  const std::string elsewhere =
      undetermined.empty()
          ? "start its phases elsewhere (their fractions and compositions near the split you expect, with --set) or " +
                procedure
          : undetermined + ": " + procedure;
  // At a given vapour fraction a flash may have no solution of its phases
  // (the fraction jumps over it): the solver's words stand beside the advice.
  const TpAdvice given = undetermined.empty() ? TpAdvice::kStart : TpAdvice::kNoStart;
  if (!atTp) {
    solved->message += "; " + elsewhere;
    return given;
  }
  const std::string advice = std::string("a flash at a fixed T and P has a solution, so it is the start that ") +
                             (held ? "holds them there" : "keeps Newton's method from it") + ": " + elsewhere;
  if (!held) {
    solved->message += "; " + advice;
    return given;
  }
  const auto advise = [&](std::string& text) {
    if (const std::size_t at = text.find(noSolution); at != std::string::npos) text.replace(at, noSolution.size(), advice);
  };
  advise(solved->message);
  for (hlx::SolveAttempt& attempt : solved->attempts) advise(attempt.ended);
  return given;
}

// A flash of two liquids whose liquids started equal: what to give to
// start them apart, and the property system's flash of its specification
// (a flash at a fixed T and P) to solve it by ("": none). The words of the
// latter are left out where the runner has named the procedure basis it
// tried (AdviseTpFlash).
struct EqualStart {
  std::string advice;
  std::string procedure;
};

// The flashes of two liquids (X1 and X2) on an equation basis whose liquids
// start equal: a solve that does not converge from there is told to start
// them apart, or to take the property system's flash. Each such flash's
// advice, recorded before the solve.
std::vector<EqualStart> EqualLiquids(const hlx::Problem& problem) {
  std::vector<EqualStart> advice;
  for (QV_ModelType* model : problem.Models()) {
    const auto* x1 = dynamic_cast<const QV_Matrix*>(model->FindProperty("X1"));
    const auto* x2 = dynamic_cast<const QV_Matrix*>(model->FindProperty("X2"));
    if (x1 == nullptr || x2 == nullptr || x1->ContainedObjects().empty() ||
        x1->ContainedObjects().size() != x2->ContainedObjects().size())
      continue;
    const auto* basis = dynamic_cast<const QV_STRINGPARAMETER*>(model->FindProperty("FLASHBASIS"));
    if (basis != nullptr && hlx_stricmp(basis->String(), "Equation") != 0 &&
        hlx_stricmp(basis->String(), "SmoothEquation") != 0)
      continue;
    bool equal = true;
    for (std::size_t i = 0; i < x1->ContainedObjects().size() && equal; ++i) {
      const auto* a = dynamic_cast<const QV_REALVARIABLE*>(x1->ContainedObjects()[i]);
      const auto* b = dynamic_cast<const QV_REALVARIABLE*>(x2->ContainedObjects()[i]);
      equal = a != nullptr && b != nullptr && a->NumericValue() == b->NumericValue();
    }
    if (!equal) continue;
    const std::string path = model == problem.Top() ? "" : hlx::Problem::PathOf(model, problem.Top()) + ".";
    const std::string element = hlx::Problem::PathOf(x1->ContainedObjects().front(), problem.Top());
    const std::string key = element.substr(element.rfind("X1(") + 2);
    const std::string flash = path.empty() ? std::string("the flash") : path.substr(0, path.size() - 1);
    const auto* t = dynamic_cast<const QV_REALVARIABLE*>(model->FindProperty("T"));
    const auto* p = dynamic_cast<const QV_REALVARIABLE*>(model->FindProperty("P"));
    const bool tp = t != nullptr && p != nullptr && !t->IsSolverVariable() && !p->IsSolverVariable();
    const std::string procedure = basis != nullptr && tp ? ", or solve it by the property system's flash (--set " +
                                                               path + "FLASHBASIS=Procedure)"
                                                         : "";
    advice.push_back({"the two liquids of " + flash + " started equal (" + path + "X1 = " + path + "X2), from which "
                      "Newton's method may lose one liquid into the other or stay where they are one: start them "
                      "apart, near the split you expect (--set '" + path + "X1" + key + "=0.01' --set '" + path +
                      "X2" + key + "=0.99' and the other components to match)",
                      procedure});
  }
  return advice;
}

// A solve of a bubble or dew point (PROPS_BUB2, PROPS_DEW2: the given
// phase's composition and T or P fixed) that did not converge: the words
// say what to try, a start at the property system's point (the free T or P
// and the incipient phase's composition), which the runner tries (within a
// trial's time limit) and says whether it converged, or why it could not be
// tried.
void AdvisePointStart(const hlx::Problem& problem, const QV_StrSetValue& components, hlx::SolveReport* solved) {
  if (solved->converged || solved->attempts.empty()) return;
  QV_ModelType* model = problem.Top();
  // The type's name, from its identity ("Model NAME\tVERSION").
  std::string type = model->QV_DefaultDESCRIPTION();
  type = type.substr(0, type.find('\t'));
  type = type.substr(type.rfind(' ') + 1);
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
  std::vector<std::string> names;
  for (int i = 0; i < components.SetSize(); ++i) names.emplace_back(components.String(i));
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
  std::vector<std::string> start;
  if (why.empty()) {
    start.push_back(std::string(pGiven ? "T=" : "P=") + hlx::NumberText(pGiven ? f.t : f.p));
    const std::vector<double>& w = dew ? f.x : f.y;
    for (int i = 0; i < components.SetSize(); ++i)
      start.push_back(std::string(incipient) + "(" + components.String(i) + ")=" +
                      hlx::NumberText(w[static_cast<std::size_t>(i)]));
    const hlxrun::FlashRerun rerun = FlashTrials();
    why = rerun.arguments.empty() ? rerun.why
                                  : hlxrun::TrySolve(rerun, hlxrun::ReplacedSets(rerun.arguments, start, &problem));
  }
  std::string sets;
  for (const std::string& s : start) sets += (sets.empty() ? "" : " ") + hlxrun::ShellLine({"--set", s}).substr(7);
  solved->message += "; start it at the property system's " + point +
                     (why.empty() ? ": " + sets + " converges (the runner tried it)"
                                  : " (" + (sets.empty() ? std::string() : sets + "; ") + "could not be tried: " + why +
                                        ")");
}

// A solve that did not converge where a liquid-liquid model takes its
// distribution coefficients from its correlation (KLLSPEC "KLL
// correlation"), ln K = KLL_A + KLL_B/Tk + KLL_C ln Tk + KLL_D Tk, and that
// correlation puts a K beyond any split at the model's T (each coefficient
// is 1 unless given, which puts ln K near 305 at 25 C): the words name the
// K and say to give the coefficients.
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
      const std::string path = model == problem.Top() ? "" : hlx::Problem::PathOf(model, problem.Top()) + ".";
      // The exponent to a tenth; T as given (the host keeps it in kelvin:
      // 15 digits undo that round trip).
      char exponent[32], given[32];
      std::snprintf(exponent, sizeof exponent, "%.1f", lnK);
      std::snprintf(given, sizeof given, "%.15g", t->fv());
      said = "; KLLSPEC is KLL correlation, and its correlation gives " + path + "K(" + c + ") exp(" + exponent +
             ") at T " + given +
             " (ln K = KLL_A + KLL_B/Tk + KLL_C ln Tk + KLL_D Tk, Tk in K; each coefficient 1 until given): give " +
             path + "KLL_A to KLL_D of each component, 0 for a term the correlation does without";
      break;
    }
    if (!said.empty()) break;
  }
  solved->message += said;
}

// The property system's components, one a line, or as a JSON list.
int ListComponents(bool json) {
  const propsys::Database& data = propsys::Database::builtin();
  Json names = Json::array();
  for (std::size_t i = 0; i < data.size(); ++i) names.push_back(data.component(i).name);
  if (json)
    std::puts(JsonText(names).c_str());
  else
    for (const auto& name : names) std::printf("%s\n", name.get<std::string>().c_str());
  return 0;
}

// The components of a list the property system knows, under the names it
// knows them by (the letters as --list-components gives them): the
// elements of the arrays over the list are printed by these names.
QV_StrSetValue KnownNames(const QV_StrSetValue& given) {
  if (given.SetSize() == 0) return given;
  const propsys::Database& data = propsys::Database::builtin();
  QV_StrSetValue names;
  for (int i = 0; i < given.SetSize(); ++i) {
    const auto* known = data.find(given.String(i));
    names += known != nullptr ? known->name.c_str() : given.String(i);
  }
  return names;
}

// Calls use with the component list of object and of every model, stream,
// structure and port in it.
template <typename Use>
void ForEachComponentList(QV_Containable* object, const Use& use) {
  if (auto* model = dynamic_cast<QV_GENERICMODEL*>(object)) use(model->ComponentList);
  if (auto* stream = dynamic_cast<QV_GENERICSTREAM*>(object)) use(stream->ComponentList);
  if (auto* structure = dynamic_cast<QV_GENERICSTRUCTURE*>(object)) use(structure->ComponentList);
  for (QV_Type* child : object->ContainedObjects()) {
    if (auto* port = dynamic_cast<QV_GENERICPORT*>(child)) use(port->ComponentList);
    ForEachComponentList(child, use);
  }
}

// The host gives each reaction model its configuration's position in the
// configuration models (ICFG, which no model assigns): the runner's
// instances have one configuration, at position 1. Appends the paths of
// those ICFG parameters to paths.
void ConfigurationIndices(const QV_Containable* object, const QV_Containable* top, std::vector<std::string>& paths) {
  for (QV_Type* child : object->ContainedObjects()) {
    if (dynamic_cast<QV_INTEGERPARAMETER*>(child) != nullptr && std::string_view(child->Name()) == "ICFG")
      paths.push_back(hlx::Problem::PathOf(child, top));
    ConfigurationIndices(child, top, paths);
  }
}

// The host gives the instance, and every model and port in it, the
// instance's component list.
void UseComponentList(QV_Containable* object, const QV_StrSetValue& components,
                      const std::vector<std::pair<std::string, QV_StrSetValue>>& options) {
  ForEachComponentList(object, [&](QV_COMPONENTLISTNAME& list) {
    QV_Value value(components, 1);
    list.AssignAlways(&value);
    for (const auto& [name, set] : options) list.OptionArray().SetOption(name.c_str(), set);
  });
}

int List(hlx::Library& library, const Run& run) {
  std::string error;
  const std::vector<hlxrun::TypeEntry> types =
      hlxrun::Catalogue(library, &error, [](std::size_t done, std::size_t total, const std::string& name) {
        SayProgress("listing the types: " + std::to_string(done) + " of " + std::to_string(total) + " (" + name + ")");
      });
  if (!error.empty()) return Fail(run.libraryNamedBy == "--library" ? error : run.Library() + ": " + error);
  ClearProgress();
  if (run.json) {
    Json list = Json::array();
    for (const hlxrun::TypeEntry& t : types) {
      Json entry{{"name", t.name}, {"kind", hlxrun::KindName(t.kind)}};
      if (t.kind != hlxrun::TypeKind::own) {
        Json holders = Json::array();
        for (const hlxrun::Holder& h : t.holders) holders.push_back({{"type", h.type}, {"path", h.path}});
        entry["held_by"] = holders;
      }
      list.push_back(entry);
    }
    std::puts(JsonText(list).c_str());
    return 0;
  }
  std::size_t width = 0;
  for (const hlxrun::TypeEntry& t : types) width = std::max(width, t.name.size());
  for (const hlxrun::TypeEntry& t : types) {
    std::string what = hlxrun::KindName(t.kind);
    if (t.kind != hlxrun::TypeKind::own) {
      std::string holders;
      for (const hlxrun::Holder& h : t.holders) holders += (holders.empty() ? "" : ", ") + h.type;
      what += holders.empty() ? ", held by no type of this library" : ", held by " + holders;
    }
    Line("%-*s  %s", static_cast<int>(width), t.name, what);
  }
  return 0;
}

// A type the library does not offer, with the nearest it does.
std::string NoType(const hlx::Library& library, const Run& run, const std::string& type) {
  const std::string nearest = hlx::NearestText(type, library.OfferedTypes());
  return "no type " + type + " in " + run.Library() + " (" + (nearest.empty() ? "" : nearest + "; ") +
         "hlxrun --list lists the types it offers)";
}

// What runs: the runner's version, the library loaded (its file and the
// identity its types carry, "V7.0" of "Model WORKSTREAM\tV7.0", read from
// each type) and where the property system's data comes from.
int Version(hlx::Library& library, const Run& run) {
  std::string error;
  const std::vector<std::string> types = library.OfferedTypes(&error);
  if (!error.empty()) return Fail(run.libraryNamedBy == "--library" ? error : run.Library() + ": " + error);
  std::map<std::string, std::vector<std::string>> versions;  // identity version: its types
  for (const std::string& type : types) {
    QV_ModelType* instance = library.Create(type);
    const std::string identity = instance != nullptr ? instance->QV_DefaultDESCRIPTION() : "";
    if (instance != nullptr) instance->Release();
    const std::size_t tab = identity.rfind('\t');
    versions[tab == std::string::npos ? "none" : identity.substr(tab + 1)].push_back(type);
  }
  const propsys::Database& data = propsys::Database::builtin();
  ClearProgress();
  if (run.json) {
    Json identities = Json::object();
    for (const auto& [version, named] : versions) identities[version] = named;
    Json sources = Json::object();
    for (const std::string& key : data.source_keys()) sources[key] = data.source(key);
    std::puts(JsonText(Json{{"runner", {{"name", "hlxrun"}, {"version", HLXRUN_VERSION}}},
                            {"library", {{"file", library.Path()}, {"types", types.size()}, {"identities", identities}}},
                            {"property_data",
                             {{"format", data.format()}, {"components", data.size()}, {"sources", sources}}}})
                  .c_str());
    return 0;
  }
  Line("hlxrun %s", std::string(HLXRUN_VERSION));
  Line("library: %s", run.Library());
  for (const auto& [version, named] : versions) {
    std::string which = named.size() == types.size() ? "all " + std::to_string(types.size()) + " types" : "";
    for (std::size_t i = 0; which.empty() && i < named.size(); ++i)
      which += (i == 0 ? "" : ", ") + named[i];
    Line("  identity %s (the version of the identity strings of %s)", version, which);
  }
  Line("property data: the property system's own, data format %d, %zu components, from:", data.format(), data.size());
  for (const std::string& key : data.source_keys()) Line("  %s: %s", key, data.source(key));
  return 0;
}

// A type's bounds of an integer as --describe says them.
std::string BoundsText(int lower, int upper) {
  if (lower == INT_MIN && upper == INT_MAX) return "none";
  if (lower == INT_MIN) return "up to " + std::to_string(upper);
  if (upper == INT_MAX) return "from " + std::to_string(lower);
  return std::to_string(lower) + " to " + std::to_string(upper);
}

// Rows under a heading, as columns as wide as their longest entry (the
// last column unpadded); "none" for no rows.
void Section(const char* heading, const std::vector<std::string>& columns,
             const std::vector<std::vector<std::string>>& rows) {
  Line("");
  Line("%s", std::string(heading));
  if (rows.empty()) {
    Line("  none");
    return;
  }
  std::vector<std::size_t> widths(columns.size());
  for (std::size_t c = 0; c < columns.size(); ++c) {
    widths[c] = hlxrun::Width(columns[c]);
    for (const auto& row : rows) widths[c] = std::max(widths[c], hlxrun::Width(hlxrun::Escaped(row[c])));
  }
  const auto line = [&](const std::vector<std::string>& fields) {
    std::string text;
    for (std::size_t c = 0; c < fields.size(); ++c) {
      const std::string field = hlxrun::Escaped(fields[c]);
      text += "  " + field;
      if (c + 1 < fields.size()) text += std::string(widths[c] - hlxrun::Width(field), ' ');
    }
    Line("%s", text);
  };
  line(columns);
  for (const auto& row : rows) line(row);
}

// What a type offers (--describe TYPE), read from an instance of it: as
// text, or as one JSON object.
int DescribeType(hlx::Library& library, const Run& run) {
  QV_ModelType* instance = library.Create(run.describe);
  if (instance == nullptr) return Fail(NoType(library, run, run.describe));
  const std::string type = hlxrun::IdentityName(instance->QV_DefaultDESCRIPTION());
  const hlxrun::Described d = hlxrun::Describe(instance);
  std::vector<hlxrun::Holder> holders;
  std::string alone;
  if (d.kind != hlxrun::TypeKind::own) {
    const std::vector<hlxrun::TypeEntry> catalogue = hlxrun::Catalogue(library, nullptr);
    if (const hlxrun::TypeEntry* entry = hlxrun::Entry(catalogue, type)) {
      holders = entry->holders;
      alone = hlxrun::NotOnItsOwn(catalogue, *entry);
    }
  }
  ClearProgress();
  if (run.json) {
    const auto members = [](const std::vector<hlxrun::Described::Member>& list, const char* key) {
      Json out = Json::array();
      for (const auto& m : list) out.push_back({{key, m.path}, {"type", m.type}});
      return out;
    };
    Json out{{"type", type}, {"identity", d.identity}, {"kind", hlxrun::KindName(d.kind)}};
    if (d.kind != hlxrun::TypeKind::own) {
      Json held = Json::array();
      for (const hlxrun::Holder& h : holders) held.push_back({{"type", h.type}, {"path", h.path}});
      out["held_by"] = held;
    }
    Json switches = Json::array(), integers = Json::array(), choices = Json::array();
    for (const auto& s : d.switches) switches.push_back({{"name", s.name}, {"default", s.value}, {"values", s.values}});
    for (const auto& i : d.integers)
      integers.push_back({{"name", i.name}, {"default", i.value}, {"lower", i.lower}, {"upper", i.upper}});
    for (const auto& c : d.choices)
      choices.push_back({{"switch", c.name}, {"value", c.value}, {"makes", members(c.makes, "path")},
                         {"drops", members(c.drops, "path")}});
    out["switches"] = switches;
    out["integers"] = integers;
    out["ports"] = members(d.ports, "name");
    out["structures"] = members(d.structures, "name");
    out["submodels"] = members(d.submodels, "path");
    out["choices"] = choices;
    if (!d.notBuilt.empty()) out["not_built"] = hlxrun::Readable(d.notBuilt);
    std::puts(JsonText(out).c_str());
    return 0;
  }
  Line("%s (%s)", type, d.identity);
  Line("%s", d.kind == hlxrun::TypeKind::own ? std::string("It runs on its own.") : alone);
  std::vector<std::vector<std::string>> rows;
  for (const auto& s : d.switches) {
    std::string values;
    for (const std::string& v : s.values) values += (values.empty() ? "" : ", ") + v;
    rows.push_back({s.name, s.value, values});
  }
  Section("Switches", {"Name", "Default", "Values"}, rows);
  rows.clear();
  for (const auto& i : d.integers) rows.push_back({i.name, std::to_string(i.value), BoundsText(i.lower, i.upper)});
  Section("Integers", {"Name", "Default", "Bounds"}, rows);
  rows.clear();
  for (const auto& p : d.ports) rows.push_back({p.path, p.type});
  Section("Ports", {"Name", "Type"}, rows);
  rows.clear();
  for (const auto& s : d.structures) rows.push_back({s.path, s.type});
  Section("Structure references", {"Name", "Takes"}, rows);
  rows.clear();
  if (!d.notBuilt.empty()) {
    Line("");
    Line("Sub-models");
    Line("  not known: its build with the defaults fails (%s)", hlxrun::Readable(d.notBuilt));
    return 0;
  }
  for (const auto& m : d.submodels) rows.push_back({"the defaults", m.path, m.type, ""});
  for (const auto& c : d.choices) {
    std::string drops;
    for (const auto& m : c.drops) drops += (drops.empty() ? "" : ", ") + m.path;
    if (c.makes.empty()) rows.push_back({c.name + "=" + c.value, "none", "", drops});
    for (const auto& m : c.makes) rows.push_back({c.name + "=" + c.value, m.path, m.type, drops});
  }
  Section("Sub-models", {"Chosen by", "Path", "Type", "In place of"}, rows);
  return 0;
}

// A failed evaluation's message; a type whose procedures found no
// component list is told to get one.
std::string EvaluationFailure(const Run& run, const hlx::Problem& problem) {
  const hlx::ProcedureFailure* cause = hlx::LastProcedureFailure();
  if (cause == nullptr || !cause->noComponents || !run.components.empty())
    return hlxrun::Explained(problem.Error(), run.type);
  return run.type + " needs a component list: give it with --components NAMES (" + kComponentsHint + "); " +
         hlxrun::Explained(problem.Error(), run.type);
}

// A refused build of a run without components whose model says it lacks
// something of its component list: how to give one (with the component
// the global WATERID names, where the model says it is missing).
std::string BuildFailure(const Run& run, const hlx::Problem& problem) {
  // A value the build's assignments bound (a count within its type's
  // bounds) is refused for its rule first, with the failure it may cause.
  for (const std::string& set : run.sets) {
    const std::size_t eq = set.find('=');
    if (std::string why = hlxrun::SetProblem(problem, set.substr(0, eq), set.substr(eq + 1)); !why.empty())
      return why + "; " + hlxrun::Explained(problem.Error(), run.type);
  }
  const std::string message = hlxrun::CountsNamed(hlxrun::Explained(problem.Error(), run.type), run.sets, problem);
  if (!run.components.empty() || message.find("component list") == std::string::npos) return message;
  std::string among;
  const std::string water = "WATERID \"";
  if (const std::size_t at = message.find(water); at != std::string::npos) {
    const std::size_t from = at + water.size();
    const std::string id = message.substr(from, message.find('"', from) - from);
    const auto* known = propsys::Database::builtin().find(id);
    among = " with " + (known != nullptr ? known->name : id) + " among them";
  }
  return message + "; " + run.type + " needs a component list: give it with --components NAMES" + among + " (" +
         kComponentsHint + ")";
}

// The type's script of the name --script gives, as its text stands; an
// empty name is none, and is refused with the scripts the type has.
int PrintScript(const Run& run, QV_ModelType* instance) {
  std::u16string name;
  for (char c : run.script) name.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  const char16_t* text = name.empty() ? nullptr : instance->Script(name.c_str(), 0);
  std::string out;
  for (const char16_t* c = text; c != nullptr && *c != u'\0'; ++c)
    out.push_back(*c < 0x80 ? static_cast<char>(*c) : '?');
  const std::vector<std::string> scripts = hlx::ScriptNames(instance);
  instance->Release();
  ClearProgress();
  if (text == nullptr) {
    std::string offered;
    for (const std::string& s : scripts) offered += (offered.empty() ? "" : ", ") + s;
    return Fail((run.script.empty() ? "--script: an empty name is no script of " + run.type
                                    : run.type + " has no script " + run.script) +
                (offered.empty() ? " (it has no scripts)" : " (its scripts: " + offered + ")"));
  }
  if (g_json)
    std::puts(JsonText(Json{{"type", run.type}, {"script", run.script}, {"text", out}}).c_str());
  else
    std::fputs(out.c_str(), stdout);
  return 0;
}

// Creates the global structures that --structure names, before the
// instance: its references name them. Why one is refused ("": none is).
std::string NoType(const hlx::Library& library, const Run& run, const std::string& type);
std::string CreateGlobalStructures(const Run& run, hlx::Library& library) {
  for (const std::string& s : run.structures) {
    const std::size_t eq = s.find('=');
    const std::string name = s.substr(0, eq), type = s.substr(eq + 1);
    if (hlx::FindGlobalStructure(name.c_str()) != nullptr) return "--structure: " + name + " is given twice";
    QV_ModelType* structure = library.Create(type);
    if (structure == nullptr) return "--structure: " + NoType(library, run, type);
    if (dynamic_cast<QV_StructureType*>(structure) == nullptr) {
      structure->Release();
      return "--structure: " + type + " is no structure type";
    }
    hlx::AddGlobalStructure(name.c_str(), structure);
    structure->Release();  // the host keeps its own reference
  }
  return "";
}

// What the command line gives the instance's component lists: the
// components under their known names, and the options.
struct ListInputs {
  QV_StrSetValue components;
  std::vector<std::pair<std::string, QV_StrSetValue>> options;
};

// Reads --components, --option and --component-list into *inputs (the
// named lists go to the host). Why one is refused ("": none is).
std::string ReadListInputs(const Run& run, ListInputs* inputs) {
  QV_StrSetValue& components = inputs->components;
  for (const std::string& c : run.components)
    if (std::string why = hlxrun::AddMembers(c, "--components", &components); !why.empty()) return why;
  if (std::string why = hlxrun::UnknownComponent("--components", components); !why.empty()) return why;
  if (std::string why = hlxrun::ComponentTwice("--components", components); !why.empty()) return why;
  components = KnownNames(components);
  if (std::string why = hlxrun::GivenTwice("--option", run.options); !why.empty()) return why;
  for (const std::string& o : run.options) {
    const std::size_t eq = o.find('=');
    QV_StrSetValue set;
    if (std::string why = hlxrun::AddMembers(o.substr(eq + 1), "--option " + o.substr(0, eq), &set); !why.empty())
      return why;
    if (std::string why = hlxrun::OptionProblem(o.substr(0, eq), set, components); !why.empty()) return why;
    inputs->options.emplace_back(o.substr(0, eq), set);
  }
  if (std::string why = hlxrun::GivenTwice("--component-list", run.lists); !why.empty()) return why;
  for (const std::string& l : run.lists) {
    const std::size_t eq = l.find('=');
    QV_StrSetValue set;
    if (std::string why = hlxrun::AddMembers(l.substr(eq + 1), "--component-list " + l.substr(0, eq), &set);
        !why.empty())
      return why;
    if (std::string why = hlxrun::UnknownComponent("--component-list " + l.substr(0, eq), set); !why.empty())
      return why;
    if (std::string why = hlxrun::ComponentTwice("--component-list " + l.substr(0, eq), set); !why.empty())
      return why;
    hlx::DefineComponentList(l.substr(0, eq).c_str(), KnownNames(set));
  }
  return "";
}

// Gives the instance and every global structure the component list.
void GiveComponentLists(const hlx::Problem& problem, const ListInputs& inputs) {
  UseComponentList(problem.Top(), inputs.components, inputs.options);
  for (const hlx::GlobalStructureEntry& g : hlx::GlobalStructures())
    UseComponentList(g.instance, inputs.components, inputs.options);
}

// Connects the ports and variables --connect, --connect-input and
// --connect-output name. Why one is refused ("": none is).
std::string Connect(const Run& run, hlx::Problem& problem) {
  std::string error;
  for (const std::string& port : run.connects)
    if (!problem.ConnectPort(port, &error)) return error;
  for (const std::string& variable : run.inputs)
    if (!problem.ConnectVariable(variable, false, &error)) return error;
  for (const std::string& variable : run.outputs)
    if (!problem.ConnectVariable(variable, true, &error)) return error;
  return "";
}

// Gives the values whose properties exist now, the host's own first (each
// reaction model's ICFG), so that a user's --set of one wins; a value the
// checks refuse is left to GiveValues. Answers how many found their
// property. A specification (X.SPEC) is there when its variable is: the
// statements that test it see the user's.
std::size_t GiveExistingValues(const Run& run, hlx::Problem& problem) {
  const auto exists = [&](std::string path) {
    static const std::string spec = ".SPEC";
    if (path.size() > spec.size() && hlx_stricmp(path.substr(path.size() - spec.size()).c_str(), spec.c_str()) == 0)
      path.resize(path.size() - spec.size());
    return problem.Find(path) != nullptr;
  };
  std::string error;
  std::size_t given = 0;
  std::vector<std::string> indices;
  ConfigurationIndices(problem.Top(), problem.Top(), indices);
  for (const std::string& path : indices)
    if (problem.SetValue(path, "1", &error)) ++given;
  for (const std::string& set : run.sets) {
    const std::size_t eq = set.find('=');
    if (exists(set.substr(0, eq)) && hlxrun::SetProblem(problem, set.substr(0, eq), set.substr(eq + 1)).empty()) {
      problem.SetValue(set.substr(0, eq), set.substr(eq + 1), &error);
      ++given;
    }
  }
  return given;
}

// Builds the instance as the host does (hlxexp/session.h): values whose
// properties exist before the first build are given first, a global's
// among them, so that it is in force when the first assignments read it;
// and a type may need a switch to build at all (a phase set it has no
// default for). Sub-models that a build makes (elements of arrays over
// sets) get the list too, and the build runs again with them; so it does
// when a build made properties that values are given for (members of a
// global structure's elements, which a switch among them sizes; the
// switches of a stream's sensor, which choose its own sub-models). A pass
// that runs again says nothing: it saw sub-models without their lists, or
// values not yet given. Why the build failed ("": it did not).
std::string Build(const Run& run, hlx::Problem& problem, const ListInputs& inputs) {
  const hlx::HostInputs give{[&] { return GiveExistingValues(run, problem); },
                             [&] { UseComponentList(problem.Top(), inputs.components, inputs.options); }};
  return hlx::BuildAsTheHostDoes(problem, give) == 0 ? "" : BuildFailure(run, problem);
}

// Gives every --set value after the build, which reports those that fail.
// Why one is refused ("": none is).
std::string GiveValues(const Run& run, hlx::Problem& problem) {
  std::string error;
  hlxrun::SetsGiven given(problem, run.sets);
  for (std::size_t i = 0; i < run.sets.size(); ++i) {
    const std::string& set = run.sets[i];
    const std::size_t eq = set.find('=');
    if (std::string why = given.Twice(i); !why.empty()) return why;
    if (std::string why = hlxrun::SetProblem(problem, set.substr(0, eq), set.substr(eq + 1)); !why.empty())
      return why;
    if (!problem.SetValue(set.substr(0, eq), set.substr(eq + 1), &error)) return hlxrun::Explained(error, run.type);
  }
  return "";
}

// Warns of each value given that lies outside its bounds as the run takes
// it: after the compositions are checked, so a fraction refused is not
// first said to be kept, and one divided by its sum is judged as taken.
void WarnGivenOutsideBounds(const Run& run, const hlx::Problem& problem) {
  for (const std::string& set : run.sets) hlxrun::WarnOutsideBounds(problem, set.substr(0, set.find('=')));
}

// The point printed: residuals and the Jacobian's entries.
struct Point {
  std::vector<double> residuals, jacobian;
};

// Evaluates the point to print, a solution step of its own: the first
// evaluation pre-calls the procedure objects, and they are post-called once
// it has been evaluated. Why it failed ("": it did not).
std::string Evaluate(const Run& run, hlx::Problem& problem, Point* point) {
  if (!problem.Residuals(point->residuals) || !problem.Jacobian(point->jacobian) || problem.EndStep() != 0)
    return EvaluationFailure(run, problem);
  return "";
}

// After the evaluation: why an input the models did not take as given is
// refused (a connection no model read, an option's member that is no
// attribute); warnings of the inputs no model read.
std::string CheckInputsTaken(const Run& run, const hlx::Problem& problem, const ListInputs& inputs) {
  for (const auto& [paths, asOutput] : {std::pair{&run.inputs, false}, std::pair{&run.outputs, true}})
    for (const std::string& variable : *paths)
      if (std::string why = hlxrun::UnreadConnection(problem, variable, asOutput); !why.empty()) return why;
  for (const auto& [name, set] : inputs.options)
    if (std::string why = hlxrun::OptionAfterBuild(name, set); !why.empty()) return why;
  hlxrun::WarnUnread(run.type, hlx::ComponentListUsed(), inputs.components, run.options, run.lists);
  hlxrun::WarnUnreferenced(problem, run.type, run.structures);
  hlxrun::WarnReplaced(problem, run.type, run.sets);
  return "";
}

// What the output lists: the instance's properties (the global
// structures' members after them, under their names; the derivatives the
// equations use last), and the global parameters its links reached.
struct Listing {
  std::vector<Property> properties, globals;
};

Listing ListProperties(const hlx::Problem& problem) {
  Listing out;
  std::vector<Property>& properties = out.properties;
  CollectProperties(problem.Top(), problem.Top(), properties);
  for (const hlx::GlobalStructureEntry& g : hlx::GlobalStructures()) {
    std::vector<Property> members;
    CollectProperties(g.instance, g.instance, members);
    properties.push_back(Property{g.name, g.instance->KindName(), "", "", nullptr});
    for (Property& p : members) {
      p.path = g.name + "." + p.path;
      properties.push_back(std::move(p));
    }
  }
  // A derivative is free while it is an unknown of the run.
  for (QV_VarParam* c : problem.Columns())
    if (auto* d = dynamic_cast<QV_Derivative*>(c)) {
      properties.push_back(Described(d, hlx::Problem::PathOf(d, problem.Top())));
      properties.back().spec = d->IsSolverVariable() ? "Free" : "Fixed";
    }
  for (const hlx::GlobalEntry& g : hlx::Globals()) out.globals.push_back(Described(g.global, g.name));
  return out;
}

// Everything a run prints.
struct Outcome {
  const hlx::Problem& problem;
  const ListInputs& inputs;
  const hlx::SolveReport& solved;
  const std::vector<std::string>& warnings;  // of the solve's result (the flashes' warnings)
  const std::vector<hlxrun::FlashVerdict>& flashes;
  const Point& point;
  const Listing& listing;
};

// The run as one JSON object on standard output.
void PrintJson(const Run& run, const Outcome& o) {
  auto list = [](const std::vector<Property>& ps) {
    Json out = Json::array();
    for (const Property& p : ps)
      out.push_back({{"path", p.path}, {"kind", p.kind}, {"value", p.json.is_null() ? Json(p.value) : p.json}, {"spec", p.spec}});
    return out;
  };
  const auto& rows = o.problem.Rows();
  const auto& pattern = o.problem.Pattern();
  Json equations = Json::array(), entries = Json::array();
  for (std::size_t i = 0; i < rows.size(); ++i)
    equations.push_back({{"index", i}, {"label", o.problem.RowLabel(static_cast<int>(i))}, {"group", rows[i].group}});
  for (std::size_t i = 0; i < pattern.size(); ++i)
    entries.push_back({{"row", pattern[i].row}, {"var", o.problem.EntryName(i)}, {"value", o.point.jacobian[i]}});
  // A residual or derivative that is not a finite number is written as null.
  auto texts = [](const XJValue& set) {
    Json out = Json::array();
    for (int i = 0; i < set.SetSize(); ++i) out.push_back(set.String(i));
    return out;
  };
  Json optionValues = Json::object();
  for (const auto& [name, set] : o.inputs.options) optionValues[name] = texts(set);
  Json out = {{"type", run.type},
              {"identity", o.problem.Top()->QV_DefaultDESCRIPTION()},
              {"components", texts(o.inputs.components)},
              {"options", std::move(optionValues)},
              {"properties", list(o.listing.properties)},
              {"globals", list(o.listing.globals)},
              {"equations", std::move(equations)},
              {"residuals", o.point.residuals},
              {"jacobian", std::move(entries)}};
  if (run.solve) {
    const hlx::SolveReport& solved = o.solved;
    Json iterations = Json::array();
    for (const hlx::SolveIteration& i : solved.iterations)
      iterations.push_back({{"iteration", i.iteration}, {"residual", i.residual}, {"scaled", i.scaled},
                            {"step", i.step}, {"damping", i.damping}, {"fallback", i.fallback},
                            {"attempt", i.attempt + 1}});
    Json attempts = Json::array();
    for (const hlx::SolveAttempt& a : solved.attempts) attempts.push_back({{"method", a.method}, {"ended", a.ended}});
    out["solve"] = {{"converged", solved.converged},
                    {"square", solved.square},
                    {"equations", solved.equations},
                    {"unknowns", solved.unknowns},
                    {"unmatched_variables", solved.unmatchedVariables},
                    {"fixable_instead", solved.fixableInstead},
                    {"unmatched_equations", solved.unmatchedEquations},
                    {"in_no_equation", solved.inNoEquation},
                    {"attempts", std::move(attempts)},
                    {"iterations", std::move(iterations)},
                    {"failed_trials", solved.failedTrials},
                    {"message", solved.message},
                    {"unsolved_equations", solved.unsolvedEquations},
                    {"at_bound", solved.atBound}};
    if (!o.warnings.empty()) out["solve"]["warnings"] = o.warnings;
    Json flashes = Json::array();
    for (const hlxrun::FlashVerdict& f : o.flashes) {
      Json flash = {{"path", f.path}, {"kind", f.kind}, {"basis", f.basis}, {"verdict", f.verdict}};
      if (!f.said.empty()) flash[f.verdict == "warned" ? "warning" : "why"] = hlxrun::Readable(FlashSaid(f));
      if (!f.advice.empty()) {
        Json advice = Json::array();
        for (const hlxrun::FlashAdvice& a : f.advice) {
          Json tried = {{"what", a.what}, {"arguments", a.arguments}, {"reached", a.reached}};
          if (!a.reached) tried["why"] = a.why;
          advice.push_back(std::move(tried));
        }
        flash["advice"] = std::move(advice);
      }
      flashes.push_back(std::move(flash));
    }
    if (!o.flashes.empty()) out["flashes"] = std::move(flashes);
  }
  out["messages"] = hlxrun::MessagesJson(run.type);
  std::puts(JsonText(out).c_str());
}

// The text of a solve: its counts, what it could not match, each
// attempt's iterations and how it ended.
void PrintSolve(const hlx::SolveReport& solved, bool verbose) {
  Line("\nSolve: %d equations, %d free variables", solved.equations, solved.unknowns);
  for (const std::string& v : solved.unmatchedVariables) Line("  no equation for %s", v.c_str());
  if (!solved.fixableInstead.empty()) {
    std::string names;
    for (const std::string& v : solved.fixableInstead) names += (names.empty() ? "" : ", ") + v;
    Line("  any of these may be fixed in their place: %s", names.c_str());
  }
  for (const std::string& e : solved.unmatchedEquations) Line("  no free variable for %s", e.c_str());
  // The variables in no equation keep their values: listed whole when
  // asked, else counted with the first few (a model may hold dozens).
  constexpr std::size_t kFirstFew = 3;
  if (verbose || solved.inNoEquation.size() <= kFirstFew) {
    for (const std::string& v : solved.inNoEquation) Line("  in no equation: %s", v.c_str());
  } else {
    std::string first;
    for (std::size_t i = 0; i < kFirstFew; ++i) first += solved.inNoEquation[i] + ", ";
    Line("  in no equation: %zu variables, keeping their values (%s...; --verbose lists them all)",
         solved.inNoEquation.size(), first.c_str());
  }
  const char* iterationRow = "  %4s  %-24s %-24s %-24s %s";
  for (std::size_t a = 0; a < solved.attempts.size(); ++a) {
    const hlx::SolveAttempt& attempt = solved.attempts[a];
    // The colon leads its iterations: an attempt that made none (a
    // substitution stopped at its first step) ends the line without one.
    const bool iterated = std::any_of(solved.iterations.begin(), solved.iterations.end(),
                                      [&](const hlx::SolveIteration& i) { return static_cast<std::size_t>(i.attempt) == a; });
    Line(iterated ? "  Attempt %zu, %s:" : "  Attempt %zu, %s", a + 1, attempt.method.c_str());
    bool header = false;
    for (const hlx::SolveIteration& i : solved.iterations) {
      if (static_cast<std::size_t>(i.attempt) != a) continue;
      if (!header) Line(iterationRow, "Iter", "Largest residual", "Largest scaled", "Largest step", "Damping");
      header = true;
      Line(iterationRow, std::to_string(i.iteration).c_str(), Shown(i.residual).c_str(), Shown(i.scaled).c_str(),
           Shown(i.step).c_str(), (Shown(i.damping) + (i.fallback ? " fallback" : "")).c_str());
    }
    Line("  Attempt %zu ended: %s", a + 1, attempt.ended.c_str());
  }
  if (solved.failedTrials > 0) Line("  %d trial point(s) could not be evaluated", solved.failedTrials);
  Line("  %s", solved.converged ? "converged" : ("not solved: " + solved.message).c_str());
  for (const std::string& e : solved.unsolvedEquations) Line("  not solved: %s", e.c_str());
  for (const std::string& v : solved.atBound) Line("  held: %s", v.c_str());
}

// The run as columns of text on standard output.
void PrintText(const Run& run, const Outcome& o) {
  const hlx::Problem& problem = o.problem;
  // The host's identity: the type's name and its version, a tab between
  // them, shown as it is.
  const std::string identity = problem.Top()->QV_DefaultDESCRIPTION();
  const std::size_t tab = identity.find('\t');
  Line(tab == std::string::npos ? "%s (%s)" : "%s (%s\t%s)", run.type.c_str(), identity.substr(0, tab).c_str(),
       tab == std::string::npos ? "" : identity.substr(tab + 1).c_str());
  if (run.solve) PrintSolve(o.solved, run.verbose);
  // Columns of paths and names to 48 characters, of values to 40: past
  // that an entry has a line of its own.
  // The tables hold their entries as they are printed: escaped, like every
  // text of the output (Line), and measured so.
  using hlxrun::Escaped;
  hlxrun::Table properties({{28, 48}, {18, 24}, {24, 40}});
  for (const auto* list : {&o.listing.properties, &o.listing.globals})
    for (const Property& p : *list) {
      properties.Fit(0, Escaped(p.path));
      properties.Fit(1, Escaped(p.kind));
      properties.Fit(2, Escaped(p.value));
    }
  const auto row = [&](const std::string& path, const std::string& kind, const std::string& value,
                       const std::string& spec) {
    const std::string fields[] = {Escaped(path), Escaped(kind), Escaped(value), Escaped(spec)};
    std::fputs(properties.Row("  ", {fields[0], fields[1], fields[2], fields[3]}).c_str(), stdout);
  };
  const std::set<std::string> inNoEquation = InNoEquation(problem);
  if (!run.solve) Line("\nNot solved (--solve solves it): the free variables hold their start or given values.");
  Line("\nProperties");
  row("Path", "Kind", "Value", "Specification");
  for (const Property& p : o.listing.properties)
    row(p.path, p.kind, p.value, p.spec + (inNoEquation.count(p.path) != 0 ? kInNoEquation : ""));
  if (!o.listing.globals.empty()) {
    Line("\nGlobals");
    row("Name", "Kind", "Value", "Specification");
  }
  for (const Property& p : o.listing.globals) row(p.path, p.kind, p.value, p.spec);
  // The rows of the equations and the Jacobian, led by their numbers.
  const auto numbered = [](const hlxrun::Table& table, const std::string& number, const std::string& name,
                           const std::string& value) {
    char lead[32];
    std::snprintf(lead, sizeof lead, "  %4s  ", number.c_str());
    const std::string shown = Escaped(name);
    std::fputs(table.Row(lead, {shown, value}).c_str(), stdout);
  };
  const auto& rows = problem.Rows();
  std::vector<std::string> labels;
  hlxrun::Table equations({{20, 48}});
  for (std::size_t i = 0; i < rows.size(); ++i) {
    labels.push_back(problem.RowLabel(static_cast<int>(i)));
    equations.Fit(0, Escaped(labels.back()));
  }
  Line("\nEquations");
  numbered(equations, "Row", "Label", "Group");
  for (std::size_t i = 0; i < rows.size(); ++i)
    numbered(equations, std::to_string(i), labels[i], std::to_string(rows[i].group));
  Line("\nResiduals");
  Line("  %4s  %s", "Row", "Residual");
  for (std::size_t i = 0; i < o.point.residuals.size(); ++i) Line("  %4zu  %s", i, Shown(o.point.residuals[i]).c_str());
  // The matrix the solver uses: the entries a row registers for one
  // variable more than once summed, in the order of their first entry.
  const auto& pattern = problem.Pattern();
  std::vector<std::pair<int, std::string>> entries;
  std::map<std::pair<int, std::string>, double> sums;
  hlxrun::Table jacobian({{28, 48}});
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    std::pair<int, std::string> at{pattern[i].row, problem.EntryName(i)};
    jacobian.Fit(0, Escaped(at.second));
    auto [sum, added] = sums.emplace(at, 0.0);
    if (added) entries.push_back(at);
    sum->second += o.point.jacobian[i];
  }
  Line("\nJacobian");
  numbered(jacobian, "Row", "Variable", "Value");
  for (const auto& at : entries) numbered(jacobian, std::to_string(at.first), at.second, Shown(sums[at]));
}

// Runs the type: creates it, gives it the command line's inputs, builds,
// gives the values, solves when asked and prints. Exit status 1 when a
// solve asked for did not converge.
int Print(const Run& run, hlx::Library& library) {
  if (std::string why = CreateGlobalStructures(run, library); !why.empty()) return Fail(why);
  QV_ModelType* instance = library.Create(run.type);
  if (instance == nullptr) return Fail(NoType(library, run, run.type));
  if (run.scriptGiven) return PrintScript(run, instance);
  // A sub-model or a structure runs inside a type that holds it, never on
  // its own: refused before anything is made of it, naming that type.
  if (hlxrun::KindOf(*instance) != hlxrun::TypeKind::own) {
    instance->Release();
    const std::vector<hlxrun::TypeEntry> catalogue = hlxrun::Catalogue(library, nullptr);
    if (const hlxrun::TypeEntry* entry = hlxrun::Entry(catalogue, run.type)) return Fail(hlxrun::NotOnItsOwn(catalogue, *entry));
  }
  hlx::Problem problem(instance);
  instance->Release();  // the problem holds its own reference

  ListInputs inputs;
  if (std::string why = ReadListInputs(run, &inputs); !why.empty()) return Fail(why);
  GiveComponentLists(problem, inputs);
  if (std::string why = Connect(run, problem); !why.empty()) return Fail(why);
  if (std::string why = Build(run, problem, inputs); !why.empty()) return Fail(why);
  if (std::string why = GiveValues(run, problem); !why.empty()) return Fail(why);
  // The values given may change what the build made (a count sizes arrays):
  // built again now, a failure is the build's, said with the count that
  // caused it, not a solve's of no equations nor an evaluation's.
  if (problem.NeedsBuild() && problem.Build() != 0) return Fail(BuildFailure(run, problem));
  if (std::string why = hlxrun::TimePastBounds(problem, run.type); !why.empty()) return Fail(why);

  if (std::string why = hlxrun::Compositions(problem, run.type); !why.empty()) return Fail(why);
  WarnGivenOutsideBounds(run, problem);
  if (std::string why = run.solve ? hlxrun::NoMaterial(problem, run.type) : ""; !why.empty()) return Fail(why);
  hlx::SolveReport solved;
  if (run.solve) hlxrun::StartAtTheTime(problem);
  const std::vector<EqualStart> equalLiquids = run.solve ? EqualLiquids(problem) : std::vector<EqualStart>();
  if (run.solve) solved = hlx::Solve(problem);
  if (run.solve) hlxrun::NoEquations(problem, run.sets, &solved);
  if (run.solve) {
    const TpAdvice advised = AdviseTpFlash(problem, &solved);
    AdvisePointStart(problem, inputs.components, &solved);
    // Only a solve that Newton's method ran is told of its start (one not
    // square is told what to fix), and not where no start determines it.
    if (!solved.converged && solved.equations > 0 && !solved.attempts.empty() && advised != TpAdvice::kNoStart)
      for (const EqualStart& equal : equalLiquids)
        solved.message += "; " + equal.advice + (advised == TpAdvice::kStart ? "" : equal.procedure);
    AdviseCorrelation(problem, inputs.components, &solved);
    solved.message = hlxrun::HostWords(solved.message, run.type);
    for (hlx::SolveAttempt& attempt : solved.attempts) attempt.ended = hlxrun::HostWords(attempt.ended, run.type);
  }
  std::vector<std::string> warnings;
  std::vector<hlxrun::FlashVerdict> flashes;
  if (run.solve && solved.converged) flashes = hlxrun::JudgeFlashes(problem, inputs.components, FlashTrials());
  for (const hlxrun::FlashVerdict& flash : flashes) {
    if (flash.verdict == "warned") {
      hlxrun::Warn(FlashSaid(flash));
      warnings.push_back(hlxrun::Readable(FlashSaid(flash)));
    } else if (flash.verdict == "not compared") {
      hlx::Note("", hlxrun::Readable((flash.path.empty() ? run.type : flash.path) + ": the flash's state was not "
                                     "compared with the property system's: " + flash.said));
    }
  }
  Point point;
  if (std::string why = Evaluate(run, problem, &point); !why.empty()) return Fail(why);
  if (std::string why = CheckInputsTaken(run, problem, inputs); !why.empty()) return Fail(why);

  const Listing listing = ListProperties(problem);
  const Outcome outcome{problem, inputs, solved, warnings, flashes, point, listing};
  ClearProgress();
  if (run.json)
    PrintJson(run, outcome);
  else
    PrintText(run, outcome);
  // A model with no equations and nothing free is not solved, and nothing failed.
  return run.solve && !solved.converged && solved.equations + solved.unknowns > 0 ? 1 : 0;
}

// Why the command line gives an argument that its mode ignores ("": it
// does not): --list and --list-components print their list and nothing
// else, --script the type's script.
std::string IgnoredByMode(const CLI::App& app, const Run& run) {
  struct Mode {
    bool on;
    const char* name;
    std::vector<std::string> takes;
    const char* does;
  };
  const Mode modes[] = {
      {run.listComponents, "--list-components", {"--list-components", "--json", "--library"},
       "it lists the property system's components"},
      {run.list, "--list", {"--list", "--json", "--library"}, "it lists the types the library offers"},
      {!run.describe.empty(), "--describe", {"--describe", "--json", "--library"},
       "it describes the type's switches, integers, ports, structure references and sub-models"},
      {run.version, "--version", {"--version", "--json", "--library"},
       "it says the runner's version, the library's and where the property data comes from"},
      {run.scriptGiven, "--script", {"--script", "TYPE", "--json", "--library"}, "it prints the type's script"},
  };
  for (const Mode& mode : modes) {
    if (!mode.on) continue;
    for (const CLI::Option* option : app.get_options()) {
      const std::string name = option->get_name();
      if (option->count() == 0 || std::find(mode.takes.begin(), mode.takes.end(), name) != mode.takes.end()) continue;
      // A flag is named alone, an option with its first value.
      const std::string given =
          option->get_expected_max() == 0 || option->results().empty() ? "" : " " + option->results().front();
      return std::string(mode.name) + " takes no " + name + given + ": " + mode.does + " and nothing else";
    }
  }
  return "";
}

// The runner's arguments, read into *run.
void AddArguments(CLI::App& app, Run& run) {
  // Every example runs as shown (the tests run them).
  app.footer(
      "Examples:\n"
      "  hlxrun WORKSTREAM --set W=5 --set IN_WS.W=3 --solve\n"
      "  hlxrun MATERIALSTREAM --components BENZENE,TOLUENE --set T=100 --set P.SPEC=Fixed --solve\n"
      "  hlxrun MATERIALSTREAM --components BENZENE --component-list NC1=NACL --component-list CI1=NACL "
      "--set SOLIDSPRESENT=Yes --set STREAMCLASS=MCINCPSD\n"
      "  hlxrun POLYMERSTREAM --components BENZENE,TOLUENE --option Segments=S1,S2 --option SITES=2 "
      "--set POLYMER_IN_STREAM=Yes\n"
      "  hlxrun ZOTRXNCFGMODEL --components BENZENE,TOLUENE --structure CFG=ZOTRXNCFG --set IRXNCFG=CFG\n"
      "  hlxrun ONOFFCONTROL --dynamic --time 0.5 --set PV=48.5 --solve\n"
      "  hlxrun ONOFFCONTROL --script Initialize\n"
      "  hlxrun --list\n"
      "  hlxrun --describe MATERIALSTREAM\n"
      "  hlxrun --version");
  app.add_option("--library", run.library, "The model library to load")
      ->envname("HLXRUN_LIBRARY")
      ->type_name("PATH")
      ->default_str(run.library);
  app.add_flag("--version", run.version,
               "Say the runner's version, the library's file and its types' identity version, and where the "
               "property data comes from");
  app.add_flag("--list", run.list,
               "List the types the library offers, each with what it is: one that runs on its own, a sub-model "
               "(with the types that hold it) or a structure (with the types whose references take it)");
  app.add_option("--describe", run.describe,
                 "Describe a type: its switches with their values and defaults, its integers with their bounds, its "
                 "ports, its structure references and the sub-models its switches choose")
      ->type_name("TYPE");
  app.add_flag("--list-components", run.listComponents,
               "List the component names that --components takes (the property system's components)");
  app.add_option("TYPE", run.type, "The type to create");
  app.add_option("--set", run.sets,
                 "Set a user's value: W=5, W.SPEC=Free (a specification), X(A)=1, a text, true or false, a "
                 "set's members (\"KEYCOMPS={A, B}\", SITES=1:3,7, {}), or a global parameter "
                 "(GLOBALTIMESCALER=7200). A switch (a string parameter such as FLASHBASIS) takes one of its "
                 "valid values: a value it refuses lists them. Values are in the base units (C, bar, GJ/kmol, ...)")
      ->type_name("PATH=VALUE")
      ->allow_extra_args(false);
  app.add_option("--structure", run.structures,
                 "Create a global structure of a structure type under a name, before the instance: "
                 "CFG=ZOTRXNCFG. Its members are set as CFG.RXNSET={R1,R2}, and a structure reference of the "
                 "instance follows it when set to its name (IRXNCFG=CFG)")
      ->type_name("NAME=TYPE")
      ->allow_extra_args(false);
  app.add_option("--connect", run.connects, "Connect a port")->type_name("PORT")->allow_extra_args(false);
  app.add_option("--connect-input", run.inputs,
                 "Connect a variable to a stream as its input (its ISCONNECTED is then true)")
      ->type_name("VARIABLE")
      ->allow_extra_args(false);
  app.add_option("--connect-output", run.outputs,
                 "Connect a variable to a stream as its output (its ISCONNECTEDASOUTPUT is then true)")
      ->type_name("VARIABLE")
      ->allow_extra_args(false);
  app.add_option("--script", run.script, "Print the type's script of that name (\"Initialize\") and nothing else")
      ->type_name("NAME");
  app.add_option("--time", run.timeText, "The simulation time, in model time units (0 by default)")->type_name("T");
  app.add_flag("--dynamic", run.dynamic,
               "Run dynamic rather than steady state: derivatives (X') are unknowns, a variable specified Initial "
               "is fixed and one specified RateInitial has its derivative fixed");
  app.add_option("--components", run.components,
                 "The instance's component list, given to it and to each model and port in it: WATER,BENZENE "
                 "(the names are those of --list-components)")
      ->type_name("NAMES")
      ->allow_extra_args(false);
  app.add_option("--option", run.options,
                 "An option of the component list, as a set of texts: Segments=S1,S2 (the options a model reads are "
                 "listed when a name is unknown)")
      ->type_name("NAME=VALUE")
      ->allow_extra_args(false);
  app.add_option("--component-list", run.lists,
                 "A component list the host keeps by name, which a model names to use it (the material stream's "
                 "solid substreams, NC1 and CI1): NC1=NACL")
      ->type_name("NAME=NAMES")
      ->allow_extra_args(false);
  app.add_flag("--solve", run.solve,
               "Solve the instance by Newton's method before printing it (the problem must be square: as many "
               "free variables in its equations as equations; free variables in no equation keep their values and "
               "are counted, --verbose lists them); when it is not solved, it names the equations left and the "
               "variables held at a bound, and the exit status is 1");
  app.add_option("--max-properties", run.maxPropertiesText,
                 "The most properties (variables, parameters, sets, ports, sub-models) the instance may hold: a "
                 "count, set or option that would make more is refused before it is made")
      ->type_name("N")
      ->capture_default_str()
      // Its range in the help; the value is read once, with the other
      // inputs (FormProblem).
      ->check(CLI::Validator([](const std::string&) { return std::string(); },
                             "1 to " + std::to_string(hlx::MaxPropertyBudget())));
  app.add_flag("--verbose", run.verbose,
               "List every variable in no equation of a solve (the text lists the first few and their count)");
  app.add_flag("--json", run.json,
               "Print one JSON object instead of text (a list with --list and --list-components), the run's "
               "messages under \"messages\"; an error is {\"error\": MESSAGE, \"messages\": [...]} on standard "
               "output. Messages go to standard error in any case");
  app.allow_extras();
  // An option of one value given twice is refused after the parse, in the
  // words of the other inputs given twice.
  for (CLI::Option* option : app.get_options())
    if (option->get_type_size() != 0 && option->get_expected_max() == 1 && !option->get_positional())
      option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

// Whether the command line asks for JSON (--json, or --json=VALUE of any
// value but one the parser reads as false: a value it cannot read at all is
// an error of the command line, itself written as JSON): errors of the
// command line itself are JSON too.
bool JsonAsked(int argc, char** argv) {
  bool json = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--json") json = true;
    if (!arg.starts_with("--json=")) continue;
    bool on = true;
    CLI::detail::lexical_cast(std::string(arg.substr(7)), on);
    json = json || on;
  }
  return json;
}

// Whether the command line names the library (--library PATH or
// --library=PATH), which takes the place of HLXRUN_LIBRARY.
bool LibraryOnCommandLine(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    if (arg == "--library" || arg.starts_with("--library=")) return true;
  }
  return false;
}

// Why an option given a value after "=" is refused ("": none is), in the
// runner's words rather than the parser's: a flag's value that is no truth
// value (--json=maybe), an empty value (--script=; an empty budget or time
// is the budget's or the time's own reading to refuse).
std::string AttachedValueProblem(const CLI::App& app, int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--") break;
    const std::size_t eq = arg.find('=');
    if (!arg.starts_with("--") || eq == std::string::npos) continue;
    const CLI::Option* option = app.get_option_no_throw(arg.substr(0, eq));
    if (option == nullptr) continue;
    const std::string name = option->get_name(), value = arg.substr(eq + 1);
    bool on = false;
    if (option->get_expected_max() == 0 && !CLI::detail::lexical_cast(value, on))
      return name + "=" + value + ": not a value of a flag (give " + name + " alone, or " + name +
             "=true or =false; yes, no, on, off, 1 and 0 are read too)";
    // An empty budget or time is read, and refused, as any other (FormProblem).
    if (option->get_expected_max() != 0 && value.empty() && name != "--max-properties" && name != "--time")
      return name + "=: an empty value (give " + name + " " + option->get_type_name() + "; --help says what it takes)";
  }
  return "";
}

// Why the arguments do not go together ("": they do): an argument no
// option takes, an option of one value given twice, one the mode ignores.
std::string ArgumentsProblem(const CLI::App& app, const Run& run) {
  if (!app.remaining().empty()) return "unexpected argument " + app.remaining().front() + " (see --help)";
  for (const CLI::Option* option : app.get_options())
    if (option->get_type_size() != 0 && option->get_expected_max() == 1 && option->results().size() > 1)
      return option->get_name() + " given twice (" + option->results()[0] + ", then " + option->results()[1] +
             "): give it once";
  return IgnoredByMode(app, run);
}

// Why an input's form is refused ("": none is): a NAME=VALUE without its
// name or its '=', a name with a control character, a name given twice
// where one is enough, a time that is no number, a library that is no
// library file.
std::string FormProblem(Run& run) {
  struct Input {
    const char* option;
    const std::vector<std::string>& given;
    const char* form;
    enum { Valued, ValueNeeded, NameAlone } kind;
  };
  const Input inputs[] = {
      {"--set", run.sets, "PATH=VALUE", Input::Valued},
      {"--structure", run.structures, "NAME=TYPE", Input::ValueNeeded},
      {"--option", run.options, "NAME=VALUE", Input::Valued},
      {"--component-list", run.lists, "NAME=NAMES", Input::Valued},
      {"--connect", run.connects, "PORT", Input::NameAlone},
      {"--connect-input", run.inputs, "VARIABLE", Input::NameAlone},
      {"--connect-output", run.outputs, "VARIABLE", Input::NameAlone},
  };
  if (std::string why = hlxrun::ControlInName("TYPE", run.type); !why.empty()) return why;
  for (const Input& input : inputs) {
    for (const std::string& given : input.given) {
      const std::size_t eq = input.kind == Input::NameAlone ? given.size() : given.find('=');
      if (eq == std::string::npos || eq == 0 || (input.kind == Input::ValueNeeded && eq + 1 == given.size()))
        return std::string(input.option) + " needs " + input.form + ", not " + given;
      if (std::string why = hlxrun::ControlInName(input.option, given.substr(0, eq)); !why.empty()) return why;
    }
    // Each value is checked against those before it once its property is
    // known (SetsGiven); a connection needs no name twice.
    if (input.kind == Input::NameAlone)
      if (std::string why = hlxrun::GivenTwice(input.option, input.given); !why.empty()) return why;
  }
  if (std::string why = hlxrun::TimeProblem(run.timeText, &run.time); !why.empty()) return why;
  if (std::string why = hlxrun::BudgetProblem(run.maxPropertiesText, &run.maxProperties); !why.empty())
    return "--max-properties: " + why;
  return hlxrun::LibraryProblem(run.library, run.libraryNamedBy);
}

// The words of the host's reports of progress (hlxexp/progress.h). A
// solve's iteration is kept: the evaluations within it are said after it.
struct HostProgress {
  bool solving = false;
  std::string iteration;
  std::string Text(const hlx::Progress& p) {
    using Stage = hlx::Progress::Stage;
    switch (p.stage) {
      case Stage::making:
        return "building: " + std::to_string(p.done) + " of " + std::to_string(p.total) + " elements of " + p.what;
      case Stage::assigning:
        solving = false;
        return "building: round " + std::to_string(p.done) + " of the assignments";
      case Stage::settingUp:
        solving = false;
        return "setting up the equations: model " + std::to_string(p.done) + " of " + std::to_string(p.total);
      case Stage::evaluating:
        return solving ? iteration + "; evaluating " + p.what : "evaluating " + p.what;
      case Stage::solving:
        solving = true;
        iteration = "solving: iteration " + std::to_string(p.done) + ", largest scaled residual " + Shown(p.scaled);
        return iteration;
    }
    return "";
  }
};

// Loads and initialises the library as the host does, then lists its
// types or runs the type.
int LoadAndRun(const Run& run) {
  hlx::SetPropertyBudget(run.maxProperties);
  hlx::SetTime(run.time);
  hlx::SetRunMode(run.dynamic ? HlxDynamic : HlxSteadyState);
  try {
    hlx::Library library;
    if (!library.Open(run.library)) return Fail("cannot load " + run.Library() + ": " + library.Error());
    if (library.Symbol("KHInitialize") == nullptr)
      return Fail(run.Library() + " has no KHInitialize: it is not a model library");
    hlx::MessagePrintHandler printer;
    NoOptions options;
    DLLInitializationData record{3, &printer, &options, nullptr};
    if (library.Initialize(&record) != 1) return Fail(run.Library() + " refused its initialisation");
    g_type = run.type;
    g_library = &library;
    hlxrun::ProgressLine line(!run.json);
    g_progress = &line;
    HostProgress reported;
    if (line.Shown()) hlx::SetProgressHandler([&reported](const hlx::Progress& p) { SayProgress(reported.Text(p)); });
    const int status = run.version             ? Version(library, run)
                       : !run.describe.empty() ? DescribeType(library, run)
                       : run.list              ? List(library, run)
                                               : Print(run, library);
    hlx::SetProgressHandler({});
    line.Clear();
    g_progress = nullptr;
    hlxrun::WriteMessages(g_type);
    return status;
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}

// Why standard output cannot take the output ("": it can): a closed one,
// which a file the run opens could take the place of.
std::string StandardOutputProblem() {
#if !defined(_WIN32)
  if (fcntl(STDOUT_FILENO, F_GETFD) == -1 && errno == EBADF)
    return "standard output is closed: the output would be lost; run hlxrun with standard output open";
#endif
  return "";
}

// The exit status once the output is written: a write or the last flush
// that failed (a full disk, a closed stream) lost the output, an error of
// its own, said on one line of standard error.
int Delivered(int status) {
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  int error = errno;
  if (flushed && std::ferror(stdout) == 0) return status;
  // A write that failed before (a buffer filled) left no reason: one more
  // byte to the stream that refuses them finds it.
  if (error == 0) {
    std::clearerr(stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    error = errno;
  }
  const std::string of = g_type.empty() ? "" : " of " + g_type;
  const std::string reason = error == 0 ? "" : " (" + std::string(std::strerror(error)) + ")";
  const std::string carried = g_json && !g_refusal.empty() ? "; it carried the error: " + g_refusal : "";
  std::fprintf(stderr, "hlxrun: the output%s is lost: writing it to standard output failed%s; give hlxrun an output "
               "it can write to%s\n", of.c_str(), reason.c_str(), carried.c_str());
  return 2;
}

int Main(int argc, char** argv) {
  g_arguments.assign(argv + 1, argv + argc);
  Run run;
  CLI::App app(
      "Loads a model library as the host does, creates one of its types, sets it up and prints its "
      "properties, equations, residuals and Jacobian.",
      "hlxrun");
  AddArguments(app, run);
  g_json = JsonAsked(argc, argv);
  if (std::string why = AttachedValueProblem(app, argc, argv); !why.empty()) return Fail(why);
  // An empty budget or time after "=" is given as an empty value, which
  // the parser takes and FormProblem reads, and refuses, as any other.
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool empty = arg == "--max-properties=" || arg == "--time=";
    args.push_back(empty ? arg.substr(0, arg.size() - 1) : arg);
    if (empty) args.emplace_back();
  }
  std::vector<char*> pointers;
  for (std::string& arg : args) pointers.push_back(arg.data());
  try {
    app.parse(static_cast<int>(pointers.size()), pointers.data());
  } catch (const CLI::CallForHelp&) {
    // Through the C streams, as every output: a failed write is told with
    // the system's reason (Delivered).
    std::fputs(app.help().c_str(), stdout);
    return 0;
  } catch (const CLI::ParseError& e) {
    return Fail(std::string(e.what()) + " (see --help)");
  }
  g_json = run.json;
  run.scriptGiven = app.count("--script") != 0;
  if (!LibraryOnCommandLine(argc, argv) && std::getenv("HLXRUN_LIBRARY") != nullptr) run.libraryNamedBy = "HLXRUN_LIBRARY";
  if (std::string why = ArgumentsProblem(app, run); !why.empty()) return Fail(why);
  if (run.listComponents) return ListComponents(run.json);
  if (!run.version && run.describe.empty() && !run.list && run.type.empty()) {
    if (!g_json) std::fputs(app.help().c_str(), stderr);
    return Fail("give a TYPE, --list, --list-components, --describe TYPE or --version");
  }
  if (std::string why = FormProblem(run); !why.empty()) return Fail(why);
  return LoadAndRun(run);
}

}  // namespace

int main(int argc, char** argv) {
  if (const std::string why = StandardOutputProblem(); !why.empty()) {
    std::fprintf(stderr, "hlxrun: %s\n", why.c_str());
    return 2;
  }
  return Delivered(Main(argc, argv));
}
