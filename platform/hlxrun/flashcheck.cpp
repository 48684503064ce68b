// The check of a converged flash: find the flashes (FindFlashes), read the
// state and what holds it off equilibrium by design (ReadState), compare the
// phases' potentials (Apart), test whether a phase would form
// (TestStability) and say so (Describe), trying its advice.
#include "flashcheck.h"

#include <nlohmann/json.hpp>

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <numeric>
#include <set>

#include "catalogue.h"
#include "escaping.h"
#include "hlxexp/global.h"
#include "hlxexp/messages.h"
#include "hlxexp/parameter.h"
#include "hlxexp/solver.h"
#include "hlxexp/type.h"
#include "hlxexp/variable.h"
#include "propsys/propsys.h"
#include "propsys/reference.h"
#include "propsys/units.h"

#ifndef _WIN32
extern char** environ;
#endif

namespace hlxrun {

namespace {

using propsys::Phase;

// The gas constant in GJ/kmol/K, the property system's Gibbs energies' unit.
const double kR = propsys::units::gj_per_kmol(propsys::units::gas_constant);
// A tangent-plane distance (per RT and mole of the trial phase) below this is
// a phase that would form; a converged state's rounding is far smaller.
constexpr double kFormsBelow = propsys::kPhaseFormsBelow;
// The rounding of a converged state's fractions: the solver's tolerance,
// to which its rows hold, over the few terms of a balance of the phases.
const double kRoundingOfAFraction = 10.0 * hlx::SolveOptions{}.tolerance;
// How far the reached phases' material may miss the flash's Z and Z be their
// feed on the equation basis (SmoothEquation allows more, FeedAllowance).
const double kFeedHeldWithin = kRoundingOfAFraction;
// How far a vapour-liquid state's material may miss the feed and be a state
// of it whose Gibbs energy is compared; phases missing more hold another.
const double kSameFeedWithin = kRoundingOfAFraction;
// A salt fraction above this is a salt phase present; less, an absent one's.
constexpr double kNoSalt = 1e-8;
// A fraction this far below 0 is none; closer, the rounding of a converged 0.
constexpr double kBelowZero = 1e-9;
// Whether v is the copy of a value `of` that an enclosing model's fixed one
// gives (a stream's T in its flash): equal to the rounding of that copy.
bool CopyOf(double v, double of) { return std::fabs(v - of) <= 1e-9 * std::max(1.0, std::fabs(of)); }

// ---------------------------------------------------------------------------
// The flash models.

// How the property system flashes the phases a flash model carries.
enum class SystemFlash {
  none,             // no model of one of its phases (the polymer's)
  vapourLiquid,     // a two-phase flash
  byRigor,          // three phases, free water ("DECANT") or two liquids ("FULL") as RIGOR says
  liquidLiquid,     // two liquids, no vapour
  liquidFreeWater,  // a liquid beside free water, no vapour
  bubbleDew         // a phase of given composition and its incipient one
};

// An efficiency or a lock, and the fraction of the phase whose equilibrium it relaxes.
struct Tie {
  const char* member;
  const char* phase;
};

// The flash models by their types (or one derived): the kind, its phases
// (fraction, composition; vapour first) and what holds them off by design.
struct FlashKind {
  std::array<const char*, 3> types;
  const char* kind;
  SystemFlash reference;
  bool vapour;
  std::array<std::array<const char*, 2>, 3> phases;
  std::array<Tie, 2> efficiencies;  // an efficiency other than 1, on an equation basis
  std::array<Tie, 2> locks;         // a lock other than 0, on an equation basis
  bool distribution;                // KLLSPEC a correlation, KLLBASIS other than Mole
  bool polymerDecant;               // POLYMERPROP=Yes on a procedure basis settles free water by its own rule
};
constexpr FlashKind kFlashKinds[] = {
    {{"PROPS_FLASH4", nullptr, nullptr}, "four-phase", SystemFlash::none, true, {}, {}, {}, false, false},
    {{"PROPS_BUB2", "PROPS_DEW2", nullptr}, "bubble or dew point", SystemFlash::bubbleDew, true,
     {{{nullptr, "Y"}, {nullptr, "X"}, {nullptr, nullptr}}}, {}, {}, false, false},
    {{"PROPS_FLASH3", "PROPS_FLASH3_ENTR", "PROPS_FLASH3_EXT"}, "three-phase", SystemFlash::byRigor, true,
     {{{"VF", "Y"}, {"LF1", "X1"}, {"LF2", "X2"}}}, {{{"EFF1", "LF1"}, {"EFF2", "LF2"}}},
     {{{"LOCK1", "LF1"}, {"LOCK2", "LF2"}}}, false, true},
    {{"PROPS_FLASH2W", "PROPS_FLASH2W_ENTR", "PROPS_FLASH2W_EXT"}, "free-water", SystemFlash::byRigor, true,
     {{{"VF", "Y"}, {"LF1", "X1"}, {"LF2", "X2"}}}, {{{"EFF1", "LF1"}, {"EFF2", "LF2"}}},
     {{{"LOCK1", "LF1"}, {"LOCK2", "LF2"}}}, false, false},
    {{"PROPS_FLASH2", "PROPS_FLASH2_ENTR", "PROPS_FLASH2_EXT"}, "two-phase", SystemFlash::vapourLiquid, true,
     {{{"VF", "Y"}, {"LF", "X"}, {nullptr, nullptr}}}, {{{"EFF", "LF"}, {nullptr, nullptr}}}, {}, false, false},
    {{"PROPS_EFLASH", "PROPS_EFLASH_EXT", nullptr}, "two-phase", SystemFlash::vapourLiquid, true,
     {{{"VF", "Y"}, {"LF", "X"}, {nullptr, nullptr}}}, {{{"EFF", "LF"}, {nullptr, nullptr}}}, {}, false, false},
    {{"PROPS_LLE", "PROPS_LLE_EXT", nullptr}, "liquid-liquid", SystemFlash::liquidLiquid, false,
     {{{"LF1", "X1"}, {"LF2", "X2"}, {nullptr, nullptr}}}, {{{"EFF", "LF2"}, {nullptr, nullptr}}},
     {{{"LOCK1", "LF1"}, {"LOCK2", "LF2"}}}, true, false},
    {{"PROPS_LWE", nullptr, nullptr}, "liquid with free water", SystemFlash::liquidFreeWater, false,
     {{{"LF1", "X1"}, {"LF2", "X2"}, {nullptr, nullptr}}}, {{{"EFF", "LF2"}, {nullptr, nullptr}}}, {}, false, false},
};
// Members only flashes hold: a model with one of no type above is of an unknown kind.
constexpr const char* kFlashMembers[] = {"KVLE", "VFACTOR", "RIGOR", "HALF", "KLLBASIS", "KLW", "POLYNRTL"};
constexpr FlashKind kUnknownKind{{}, "unknown", SystemFlash::none, false, {}, {}, {}, false, false};

// An efficiency this far from 1, or a lock this far from 0, holds a phase
// off equilibrium; closer, it is the rounding of a converged value.
constexpr double kDesignTolerance = 1e-9;

struct FoundFlash {
  QV_Containable* object;
  const FlashKind* kind;
  std::string path;       // below the top, "" for the top
  std::string basis;      // FLASHBASIS's value
  std::string basisPath;  // the outermost FLASHBASIS that gives it (a stream's)
  std::string type;       // the type's name
};

// The path of the outermost model holding FLASHBASIS (a stream's gives its flashes').
std::string BasisPath(const QV_Containable* object, const QV_Containable* top) {
  std::string path;
  for (const QV_Containable* at = object; at != nullptr; at = at == top ? nullptr : at->Owner()) {
    auto* model = const_cast<QV_Containable*>(at);
    if (dynamic_cast<QV_STRINGPARAMETER*>(model->FindProperty("FLASHBASIS")) != nullptr)
      path = (at == top ? "" : hlx::Problem::PathOf(at, top) + ".") + "FLASHBASIS";
  }
  return path;
}

const FlashKind* KindOf(QV_ModelType* object) {
  const std::string identity = object->QV_DefaultDESCRIPTION() != nullptr ? object->QV_DefaultDESCRIPTION() : "";
  const std::string version = identity.find('\t') == std::string::npos ? "" : identity.substr(identity.find('\t'));
  for (const FlashKind& k : kFlashKinds)
    for (const char* type : k.types)
      if (type != nullptr && object->ContainerDerivesFrom(("Model " + std::string(type) + version).c_str())) return &k;
  for (const char* member : kFlashMembers)
    if (object->FindProperty(member) != nullptr) return &kUnknownKind;
  return nullptr;
}

void FindFlashes(const hlx::Problem& problem, QV_Containable* object, std::vector<FoundFlash>& out) {
  for (QV_Type* child : object->ContainedObjects()) FindFlashes(problem, child, out);
  auto* model = dynamic_cast<QV_ModelType*>(object);
  if (model == nullptr) return;
  const FlashKind* kind = KindOf(model);
  if (kind == nullptr) return;
  const auto* basis = dynamic_cast<QV_STRINGPARAMETER*>(object->FindProperty("FLASHBASIS"));
  out.push_back({object, kind, object == problem.Top() ? "" : hlx::Problem::PathOf(object, problem.Top()),
                 basis != nullptr ? basis->String() : "", BasisPath(object, problem.Top()),
                 TypeOf(model)});
}

std::set<const QV_VarParam*> InEquations(const hlx::Problem& problem) {
  std::set<const QV_VarParam*> inEquations;
  for (const hlx::PatternEntry& e : problem.Pattern()) inEquations.insert(e.object);
  return inEquations;
}

// The property system's list of the instance's components; false where none.
bool MakeSystem(const QV_StrSetValue& components, propsys::System* system) {
  return propsys::System::make(Texts(components), *system) == propsys::Status::ok;
}

// ---------------------------------------------------------------------------
// The state a flash reached.

struct PhaseState {
  std::string fraction, composition;  // the members' names ("" fraction: the bubble or dew point's)
  Phase phase = Phase::liquid;
  bool freeWater = false;             // pure water by its model
  double amount = 0.0;
  std::vector<double> x{};            // normalised
  std::vector<double> raw{};          // as reached (x for a state of the property system's)
  bool whole = true;                  // its fractions as reached sum to 1
  double asReached = NAN;             // its fraction as reached (amount: normalised over the phases)

  // A phase holding material: a fraction above 0, a phase's composition (an
  // absent one's need not sum to 1).
  bool Present() const { return amount > kPresent && whole; }
};

struct FlashState {
  double t = 0.0, p = 0.0, h = 0.0;
  std::vector<PhaseState> phases;
  std::vector<double> z;
  bool decant = false;
  int water = -1;           // the free water's component
  bool tFree = false, pFree = false;
  // A free T (or P) an enclosing model's fixed one gives, as given ("": none).
  std::string tGiven, pGiven;
  bool vfFixed = false;     // VF (or VFR) given, so T or P follows from it
  bool hFixed = false;      // H given, so T (or P) follows from it
  double vf = 0.0;
  bool smooth = false;      // SmoothEquation: off equilibrium by design where it is off at all
  std::string distribution; // a distribution of its own (KLLSPEC, KLLBASIS): so too, where it is off
  double smoothTol = 0.0;   // FLASHSMOOTHTOL's value (0: none)
  std::string smoothTolText;  // it as a message shows it ("": none)
  std::string notCompared;  // why it is not judged ("": it is)
  bool inactive = false;    // in no equation of the run
};

// A given value as the user wrote it: its 15 digits.
std::string GivenText(double v);

bool Is(const QV_STRINGPARAMETER* s, const char* text) { return s != nullptr && hlx_stricmp(s->String(), text) == 0; }

// The free water's component: the global WATERID's ("WATER" while blank).
std::string WaterName() {
  const auto* water = dynamic_cast<const QV_STRINGPARAMETER*>(hlx::FindGlobal("WATERID"));
  return water != nullptr && *water->String() != '\0' ? water->String() : "WATER";
}

// A member of the flash, or of the model its link of that name follows, at key.
const QV_REALVARIABLE* MemberOf(const hlx::Problem& problem, const FoundFlash& flash, const std::string& name,
                                const std::string& key) {
  QV_Type* found = Nearest(problem, flash.object, name.c_str());
  if (found == nullptr) return nullptr;
  return dynamic_cast<const QV_REALVARIABLE*>(key.empty() ? found : found->FindProperty(key.c_str()));
}

// Whether the flash's phases are in the run (not a flash VALIDPHASES leaves out).
bool InRun(const hlx::Problem& problem, const FoundFlash& flash, const QV_StrSetValue& components,
           const std::set<const QV_VarParam*>& inEquations) {
  const std::size_t n = static_cast<std::size_t>(components.SetSize());
  const auto inRun = [&](const char* name, const std::string& key) {
    const QV_REALVARIABLE* v = name != nullptr ? MemberOf(problem, flash, name, key) : nullptr;
    return v != nullptr && inEquations.count(v) != 0;
  };
  bool active = false;
  for (const auto& [fraction, composition] : flash.kind->phases)
    active = active || inRun(fraction, "") || (n > 0 && inRun(composition, components.String(0)));
  if (flash.kind->reference == SystemFlash::none) {
    for (const char* name : {"VF", "LF", "LF1", "LF2", "PHIP", "T"}) active = active || inRun(name, "");
  }
  return active;
}

// How the state is read: the flash, the components, the run's variables.
struct Reading {
  const hlx::Problem& problem;
  const FoundFlash& flash;
  const QV_StrSetValue& components;
  const std::set<const QV_VarParam*>& inEquations;
  std::size_t n;

  const QV_REALVARIABLE* Member(const std::string& name, const std::string& key = "") const {
    return MemberOf(problem, flash, name, key);
  }
  // The member's value; false where it has none, or none finite.
  bool Value(const std::string& name, const std::string& key, double* v) const {
    const QV_REALVARIABLE* variable = Member(name, key);
    if (variable == nullptr) return false;
    *v = variable->fv();
    return std::isfinite(*v);
  }
  QV_STRINGPARAMETER* Text(const char* name) const {
    return dynamic_cast<QV_STRINGPARAMETER*>(flash.object->FindProperty(name));
  }
  // A member of the run's equations the solver moves (free) or the user gives.
  bool Free(const char* name) const {
    const QV_REALVARIABLE* v = Member(name);
    return v != nullptr && v->IsSolverVariable() && inEquations.count(v) != 0;
  }
  bool Given(const char* name) const {
    const QV_REALVARIABLE* v = Member(name);
    return v != nullptr && !v->IsSolverVariable() && inEquations.count(v) != 0;
  }
  std::string Component(std::size_t i) const { return components.String(static_cast<int>(i)); }
};

// Why the property system cannot judge the flash at all ("": it can): an
// unknown kind, a phase it has no model of, or a salt phase present.
std::string UnmodelledPhases(const Reading& r) {
  const FlashKind& kind = *r.flash.kind;
  if (&kind == &kUnknownKind) return "kind unknown: the check knows no phases of the type " + r.flash.type;
  if (kind.reference == SystemFlash::none) return "the property system has no model of its polymer phase";
  // A salt phase below its slack is absent but for its smoothing.
  auto* slacks = dynamic_cast<QV_Containable*>(r.flash.object->FindProperty("SFACTOR"));
  if (const auto* salts = dynamic_cast<QV_Containable*>(r.flash.object->FindProperty("SF")))
    for (QV_Type* salt : salts->ContainedObjects())
      if (const auto* s = dynamic_cast<const QV_REALVARIABLE*>(salt); s != nullptr && !(s->fv() <= kNoSalt)) {
        const auto* k = dynamic_cast<const QV_REALVARIABLE*>(slacks ? slacks->FindProperty(s->Name()) : nullptr);
        const std::string at = hlx::Problem::PathOf(s, r.problem.Top()) + " " + hlx::NumberText(s->fv());
        return (k != nullptr && s->fv() < k->fv()
                    ? "a salt phase is held at " + at + " by the smoothing of its switch (" +
                          hlx::Problem::PathOf(k, r.problem.Top()) + " " + hlx::NumberText(k->fv(), 6) +
                          "), absent but for it"
                    : "a salt phase is present (" + at + ")") +
               ", of which the property system has no model";
      }
  return "";
}

// The fixed member of that name of the nearest enclosing model, where the
// flash's free v is its copy (a stream's flash at its T, P or H); or null.
const QV_REALVARIABLE* EnclosingFixed(const Reading& r, const char* name, double v) {
  QV_Containable* object = r.flash.object;
  const auto* e = Nearest<QV_REALVARIABLE>(r.problem, object == r.problem.Top() ? nullptr : object->Owner(), name);
  return e != nullptr && !e->IsSolverVariable() && CopyOf(v, e->fv()) ? e : nullptr;
}

// A free T or P an enclosing model's fixed one gives, as given ("": none).
std::string EnclosingGiven(const Reading& r, const char* name, double v) {
  const QV_REALVARIABLE* e = EnclosingFixed(r, name, v);
  return e != nullptr ? GivenText(e->fv()) : "";
}

// Whether H fixes the free T: given to the flash beside T or P, or to its
// enclosing model (a stream at its P and H), whose H the flash copies.
bool HFixesT(const Reading& r, const FlashState& state, double* h) {
  if (state.vfFixed || !r.Value("H", "", h)) return false;
  if (state.tFree != state.pFree) return r.Given("H");
  return state.tFree && state.tGiven.empty() && !state.pGiven.empty() && r.Free("H") &&
         EnclosingFixed(r, "H", *h) != nullptr;
}

// The flash's specification as reached: T and P, which the solver moves,
// what fixes a free one (VF or VFR, else H); false, why said, if valueless.
bool ReadSpecification(const Reading& r, FlashState& state) {
  if (!r.Value("T", "", &state.t) || !r.Value("P", "", &state.p) || !(state.p > 0.0)) {
    state.notCompared = "its T or P has no value";
    return false;
  }
  state.tFree = r.Free("T");
  state.pFree = r.Free("P");
  if (state.tFree) state.tGiven = EnclosingGiven(r, "T", state.t);
  if (state.pFree) state.pGiven = EnclosingGiven(r, "P", state.p);
  for (const char* name : {"VFR", "VF"}) {
    const QV_REALVARIABLE* v = r.Member(name);
    if (v == nullptr || v->IsSolverVariable()) continue;
    state.vfFixed = state.tFree != state.pFree;
    state.vf = v->fv();
    break;
  }
  double h = 0.0;
  state.hFixed = HFixesT(r, state, &h);
  if (state.hFixed) state.h = h;
  return true;
}

bool OnProcedureBasis(const FoundFlash& flash) {
  return hlx_stricmp(flash.basis.substr(0, 9).c_str(), "Procedure") == 0;
}

// Whether its second liquid is free water: always for free-water flashes;
// a three-phase flash's RIGOR only on its procedure bases.
bool Decants(const Reading& r) {
  const FlashKind& kind = *r.flash.kind;
  return (kind.reference == SystemFlash::byRigor && Is(r.Text("RIGOR"), "DECANT") &&
          (std::string(kind.kind) == "free-water" || OnProcedureBasis(r.flash))) ||
         kind.reference == SystemFlash::liquidFreeWater;
}

// The k-th phase as reached, its composition normalised and raw, and its
// fraction (a bubble or dew point's given phase holds all); false, why
// said, where a value is no fraction's.
bool ReadPhase(const Reading& r, std::size_t k, bool decant, PhaseState* out, std::string* why) {
  const FlashKind& kind = *r.flash.kind;
  PhaseState ph{kind.phases[k][0] != nullptr ? kind.phases[k][0] : "", kind.phases[k][1],
                kind.vapour && k == 0 ? Phase::vapour : Phase::liquid, false, 0.0, std::vector<double>(r.n), {}, true};
  ph.freeWater = decant && k + 1 == (kind.vapour ? 3u : 2u);
  bool ofGiven = true;  // the bubble or dew point's phase of given composition
  double sum = 0.0;
  for (std::size_t i = 0; i < r.n; ++i) {
    const std::string c = r.Component(i);
    const QV_REALVARIABLE* xi = r.Member(ph.composition, c);
    if (xi == nullptr || !r.Value(ph.composition, c, &ph.x[i]) || ph.x[i] < -kBelowZero) {
      *why = "its " + ph.composition + "(" + c + ") has no value of a mole fraction";
      return false;
    }
    ofGiven = ofGiven && !xi->IsSolverVariable();
    ph.raw.push_back(ph.x[i]);
    ph.x[i] = std::max(ph.x[i], 0.0);
    sum += ph.x[i];
  }
  if (ph.fraction.empty() && !(sum > 0.0)) {
    *why = "its " + ph.composition + " holds no material (every mole fraction 0)";
    return false;
  }
  if (sum > 0.0)
    for (double& xi : ph.x) xi /= sum;
  ph.whole = SumsToOne(sum);
  if (ph.fraction.empty()) {
    ph.amount = ofGiven ? 1.0 : 0.0;
  } else if (!r.Value(ph.fraction, "", &ph.amount) || ph.amount < -kBelowZero) {
    *why = "its " + ph.fraction + " has no value of a fraction";
    return false;
  } else if (const QV_REALVARIABLE* f = r.Member(ph.fraction); f->IsSolverVariable() && r.inEquations.count(f) == 0) {
    ph.amount = 0.0;  // a phase its VALIDPHASES leaves out: no equation holds its fraction
  }
  if (!(sum > 0.0)) ph.amount = 0.0;
  if (!ph.fraction.empty()) ph.asReached = ph.amount;
  ph.amount = std::max(ph.amount, 0.0);
  *out = std::move(ph);
  return true;
}

// The phases as reached and their material (state.z, normalised by *total,
// as are their amounts); false, why said, where they hold none.
bool ReadPhases(const Reading& r, FlashState& state, double* total) {
  const FlashKind& kind = *r.flash.kind;
  std::vector<double> z(r.n, 0.0);
  for (std::size_t k = 0; k < kind.phases.size() && kind.phases[k][1] != nullptr; ++k) {
    PhaseState ph;
    if (!ReadPhase(r, k, state.decant, &ph, &state.notCompared)) return false;
    for (std::size_t i = 0; i < r.n; ++i) z[i] += ph.amount * ph.x[i];
    state.phases.push_back(std::move(ph));
  }
  *total = std::accumulate(z.begin(), z.end(), 0.0);
  if (!(*total > 0.0)) {
    state.notCompared = "its phases hold no material";
    return false;
  }
  for (double& zi : z) zi /= *total;
  for (PhaseState& ph : state.phases) ph.amount /= *total;
  state.z = std::move(z);
  return true;
}

// How far the phases' material may miss Z and Z be their feed:
// kFeedHeldWithin, or SmoothEquation's FLASHSMOOTHTOL where more.
double FeedAllowance(const FoundFlash& flash) {
  double allowed = kFeedHeldWithin;
  if (IsSmoothEquation(flash.basis))
    if (const auto* tolerance = dynamic_cast<const QV_REALPARAMETER*>(flash.object->FindProperty("FLASHSMOOTHTOL"));
        tolerance != nullptr && std::isfinite(tolerance->fv()))
      allowed = std::max(allowed, tolerance->fv());
  return allowed;
}

// The feed is the flash's Z where its phases hold it (FeedAllowance);
// false, why said, where that Z does not sum to 1 (a stream's given
// concentrations its density does not match).
bool ReadFeed(const Reading& r, FlashState& state) {
  if (r.flash.kind->reference == SystemFlash::bubbleDew) return true;
  const double allowed = FeedAllowance(r.flash);
  std::vector<double> feed(r.n, 0.0);
  double sum = 0.0;
  bool held = true;
  for (std::size_t i = 0; i < r.n && held; ++i) {
    held = r.Value("Z", r.Component(i), &feed[i]) && feed[i] >= 0.0;
    sum += feed[i];
  }
  held = held && sum > 0.0;
  for (std::size_t i = 0; i < r.n && held; ++i) held = std::fabs(feed[i] / sum - state.z[i]) <= allowed;
  if (!held) return true;
  for (std::size_t i = 0; i < r.n; ++i) state.z[i] = feed[i] / sum;
  if (SumsToOne(sum)) return true;
  state.notCompared = "its feed Z sums to " + hlx::NumberText(sum) + ", not 1, and the phases it reached " +
                      "hold that feed: their mole fractions are no mixture's";
  return false;
}

// Whether an efficiency or a lock bears on the state: its phase holds material.
bool TieHolds(const FlashState& state, const Tie& tie) {
  return std::any_of(state.phases.begin(), state.phases.end(),
                     [&](const PhaseState& ph) { return ph.fraction == tie.phase && ph.Present(); });
}

// A tie's phase fraction as reached, "LF1 is 0.3" (total: before normalising).
std::string TiedFraction(const FlashState& state, const char* phase, double total) {
  for (const PhaseState& ph : state.phases)
    if (ph.fraction == phase) return std::string(phase) + " is " + hlx::NumberText(ph.amount * total);
  return std::string(phase);
}

// An efficiency other than 1 on a phase holding material (or the Murphree
// form, relating the vapour to the entering one) holds it off by design.
std::string EfficiencyHolds(const Reading& r, const FlashState& state, double total) {
  const QV_STRINGPARAMETER* form = r.Text("EFFTYPE");
  const bool murphree = form != nullptr && !Is(form, "Vaporization");
  for (const Tie& tie : r.flash.kind->efficiencies) {
    if (tie.member == nullptr || !TieHolds(state, tie)) continue;
    // A scalar efficiency, or one per component.
    std::vector<std::pair<std::string, double>> values;
    double e = 1.0;
    if (r.Value(tie.member, "", &e)) {
      values.emplace_back(tie.member, e);
    } else {
      for (std::size_t i = 0; i < r.n; ++i)
        if (const std::string c = r.Component(i); r.Value(tie.member, c, &e))
          values.emplace_back(std::string(tie.member) + "(" + c + ")", e);
    }
    for (const auto& [name, v] : values) {
      if (!(std::fabs(v - 1.0) > kDesignTolerance)) continue;
      return murphree ? "EFFTYPE is " + std::string(form->String()) + " and " + name + " is " + hlx::NumberText(v) +
                            " while " + TiedFraction(state, tie.phase, total) +
                            ": the Murphree form relates its vapour to the entering vapour YIN, off equilibrium by "
                            "design"
                      : name + " is " + hlx::NumberText(v) + " while " + TiedFraction(state, tie.phase, total) +
                            ": an efficiency other than 1 holds it off equilibrium by design";
    }
  }
  return "";
}

// A lock other than 0 on a liquid holding material holds it off by design.
std::string LockHolds(const Reading& r, const FlashState& state, double total) {
  for (const Tie& tie : r.flash.kind->locks) {
    double l = 0.0;
    if (tie.member == nullptr || !r.Value(tie.member, "", &l) || !(std::fabs(l) > kDesignTolerance) ||
        !TieHolds(state, tie))
      continue;
    return std::string(tie.member) + " is " + hlx::NumberText(l) + " while " + TiedFraction(state, tie.phase, total) +
           ": the lock holds that liquid off equilibrium by design";
  }
  return "";
}

// What holds it off equilibrium by design, by each rule of its kind: the
// efficiencies, Murphree form and locks, on the equation basis alone.
std::string HeldByTies(const Reading& r, const FlashState& state, double total) {
  const SystemFlash reference = r.flash.kind->reference;
  const bool byEquations = !OnProcedureBasis(r.flash) ||
                           (reference != SystemFlash::vapourLiquid && reference != SystemFlash::byRigor);
  if (!byEquations) return "";
  const std::string efficiency = EfficiencyHolds(r, state, total);
  return !efficiency.empty() ? efficiency : LockHolds(r, state, total);
}

// The model's own distribution, holding the liquids apart by design ("": none).
std::string OwnDistribution(const Reading& r) {
  if (!r.flash.kind->distribution) return "";
  const QV_STRINGPARAMETER* spec = r.Text("KLLSPEC");
  const QV_STRINGPARAMETER* basis = r.Text("KLLBASIS");
  if (Is(spec, "KLL correlation"))
    return "KLLSPEC is KLL correlation: its distribution coefficients come from the correlation "
           "KLL_A to KLL_D, not from the property system";
  if (basis != nullptr && !Is(basis, "Mole"))
    return "KLLBASIS is " + std::string(basis->String()) + ": its distribution relates the liquids' " +
           basis->String() + " fractions by the mole fractions' coefficients";
  return "";
}

// A three-phase flash with POLYMERPROP=Yes on a procedure basis settles its
// second liquid as free water, by the polymer flash's rule, where the
// property system splits two full liquids: why not compared ("": not so).
std::string PolymerSettles(const Reading& r, const FlashState& state) {
  if (!r.flash.kind->polymerDecant || !OnProcedureBasis(r.flash) || !Is(r.Text("POLYMERPROP"), "Yes") ||
      state.decant)
    return "";
  const std::string water = WaterName();
  if (!r.components.Contains(water.c_str())) return "";
  const QV_STRINGPARAMETER* rigor = r.Text("RIGOR");
  return "POLYMERPROP is Yes: the " + r.flash.basis + " basis's polymer flash settles the second liquid as free "
         "water " + water + " by its own rule, where RIGOR " + (rigor != nullptr ? rigor->String() : "") +
         " splits two full liquids";
}

// The flash's FLASHSMOOTHTOL (null: it has none).
const QV_REALPARAMETER* SmoothTolOf(const FoundFlash& flash) {
  return dynamic_cast<const QV_REALPARAMETER*>(flash.object->FindProperty("FLASHSMOOTHTOL"));
}

// Whether its equations smooth the phase switch, and by what FLASHSMOOTHTOL.
void ReadSmoothing(const Reading& r, FlashState& state) {
  if (!SmoothsOn(r.flash.type, r.flash.basis)) return;
  state.smooth = true;
  if (const QV_REALPARAMETER* tolerance = SmoothTolOf(r.flash)) {
    state.smoothTolText = hlx::NumberText(tolerance->fv());
    state.smoothTol = tolerance->fv();
  }
}

// Why a smoothed flash is not compared: the smoothing holds it off
// equilibrium by design (JudgeSmoothed; a trial's reach reads it).
constexpr char kSmoothingHoldsIt[] =
    "its equations smooth the switch between the phases, which holds it off equilibrium by design";

// The state the flash reached and what holds it off by design
// (notCompared: not judged; inactive: in no equation of the run).
FlashState ReadState(const hlx::Problem& problem, const FoundFlash& flash, const QV_StrSetValue& components,
                     const std::set<const QV_VarParam*>& inEquations) {
  FlashState state;
  if (!InRun(problem, flash, components, inEquations)) {
    state.inactive = true;
    return state;
  }
  const Reading r{problem, flash, components, inEquations, static_cast<std::size_t>(components.SetSize())};
  state.notCompared = UnmodelledPhases(r);
  if (!state.notCompared.empty() || !ReadSpecification(r, state)) return state;
  state.decant = Decants(r);
  double total = 0.0;
  if (!ReadPhases(r, state, &total) || !ReadFeed(r, state)) return state;
  state.notCompared = HeldByTies(r, state, total);
  if (!state.notCompared.empty()) return state;
  state.distribution = OwnDistribution(r);
  state.notCompared = PolymerSettles(r, state);
  if (state.notCompared.empty()) ReadSmoothing(r, state);
  return state;
}

// ---------------------------------------------------------------------------
// The stability test.

using propsys::Forming;

// What the test found: a phase that would form, none, or no judgement (why).
struct Stability {
  enum class Outcome { stable, formed, cannotJudge } outcome = Outcome::cannotJudge;
  Forming forming;
  std::string why;
  bool Formed() const { return outcome == Outcome::formed; }
};

std::string PhaseWord(Phase phase) { return phase == Phase::vapour ? "vapour" : "liquid"; }

// Each component's potential (per RT) in each present phase (infinite
// where not held; free water holds water alone); false, why said, if none.
bool PhasePotentials(const propsys::System& system, double t, double p, const std::vector<PhaseState>& phases,
                     std::vector<std::vector<double>>* out, std::string* why, bool incipient = false) {
  const std::size_t n = system.size();
  const double rt = kR * propsys::units::kelvin(t);
  out->assign(phases.size(), std::vector<double>(n, std::numeric_limits<double>::infinity()));
  for (std::size_t k = 0; k < phases.size(); ++k) {
    const PhaseState& ph = phases[k];
    if (!ph.Present() && !(incipient && ph.whole)) continue;
    propsys::Values c;
    if (const propsys::Status st = system.component_property(propsys::ComponentProperty::chemical_potential,
                                                             ph.phase, t, p, ph.x, c, false);
        st != propsys::Status::ok) {
      *why = "the property system gives no chemical potentials of its " + PhaseWord(ph.phase) + " " +
             ph.composition + " (" + propsys::describe(st) + ")";
      return false;
    }
    for (std::size_t i = 0; i < n; ++i)
      if (ph.x[i] > 0.0 && (!ph.freeWater || ph.x[i] > 0.5)) (*out)[k][i] = c.values[i] / rt + std::log(ph.x[i]);
  }
  return true;
}

// The potentials (per RT) a forming phase takes its material at: each
// component's lowest in the phases holding it (infinite: none does).
std::vector<double> ReferencePotentials(const std::vector<std::vector<double>>& potentials, std::size_t n) {
  std::vector<double> mu(n, std::numeric_limits<double>::infinity());
  for (const std::vector<double>& ph : potentials)
    for (std::size_t i = 0; i < n; ++i) mu[i] = std::min(mu[i], ph[i]);
  return mu;
}

// Two reached phases whose chemical potentials of a component differ.
struct Apart {
  bool found = false;
  std::size_t component = 0;
  std::string a, b;  // the phases' compositions' names
  double by = 0.0;   // per RT
};

// The reached phases compared: each component two present phases hold whose
// potentials (per RT) lie apart past the solver's tolerance, which leaves
// them within 1e-10 where plentiful, 1e-10 over its fraction where scarce;
// the allowance keeps well above both. Below 1e-12 is no material.
Apart PotentialsApart(const std::vector<PhaseState>& phases, const std::vector<std::vector<double>>& potentials,
                      std::size_t n) {
  constexpr double kAllowance = 1e-6, kPerFraction = 1e-9, kScarce = 1e-12;
  Apart worst;
  for (std::size_t a = 0; a < phases.size(); ++a)
    for (std::size_t b = a + 1; b < phases.size(); ++b)
      for (std::size_t i = 0; i < n; ++i) {
        const double xa = phases[a].x[i], xb = phases[b].x[i];
        const double ma = potentials[a][i], mb = potentials[b][i];
        if (!(xa > kScarce) || !(xb > kScarce) || !std::isfinite(ma) || !std::isfinite(mb)) continue;
        const double by = std::fabs(ma - mb);
        if (by > kAllowance + kPerFraction / std::min(xa, xb) && (!worst.found || by > worst.by))
          worst = {true, i, phases[a].composition, phases[b].composition, by};
      }
  return worst;
}

// Why no phase reached holds material; one whose fractions miss 1 is named.
std::string NoneHoldsMaterial(const std::vector<PhaseState>& phases) {
  for (const PhaseState& ph : phases) {
    if (!(ph.amount > kPresent) || ph.whole) continue;
    const double sum = std::accumulate(ph.raw.begin(), ph.raw.end(), 0.0);
    return "no phase it reached is a mixture's: its " + ph.composition + " sums to " + hlx::NumberText(sum) +
           ", not 1" +
           (ph.fraction.empty() ? std::string()
                                : ", while its " + ph.fraction + " is " +
                                      hlx::NumberText(std::isfinite(ph.asReached) ? ph.asReached : ph.amount));
  }
  return "no phase it reached holds material";
}

// Whether a phase would form: the property system's test against the lowest
// potentials the present phases hold, trials started from those but free
// water (water: its component, else -1); no judgement without potentials.
Stability TestStability(const propsys::System& system, double t, double p, const std::vector<PhaseState>& phases,
                        const std::vector<double>& z, int water, const Phase* only = nullptr,
                        double below = kFormsBelow) {
  Stability out;
  if (std::none_of(phases.begin(), phases.end(), [](const PhaseState& ph) { return ph.Present(); })) {
    out.why = NoneHoldsMaterial(phases);
    return out;
  }
  std::vector<std::vector<double>> potentials;
  if (!PhasePotentials(system, t, p, phases, &potentials, &out.why)) return out;
  propsys::Reached reached{ReferencePotentials(potentials, system.size()), {}, z, water};
  for (const PhaseState& ph : phases)
    if (ph.Present() && !ph.freeWater) reached.compositions.push_back(ph.x);
  if (system.phase_forming(t, p, reached, out.forming, only, below) != propsys::Status::ok) {
    out.why = "not one trial phase could be evaluated by the property system";
    return out;
  }
  out.outcome = out.forming.found ? Stability::Outcome::formed : Stability::Outcome::stable;
  return out;
}

// How far (per RT) SmoothEquation may hold a trial phase's tangent-plane
// distance below where Equation holds it. Its switch holds each phase's
// fraction b times its slack s (SmoothedProduct) at FLASHSMOOTHTOL/4, where
// Equation holds one at 0: a trial phase of the flash's kinds stops at or
// above 0; the present phases are held off each other by their slacks,
// FLASHSMOOTHTOL/(4 b) (their sums off 1, which the test's normalising
// takes out). The larger slack stands higher by the difference, and a phase
// forms at the lowest potentials held (ReferencePotentials), so only the
// slacks of the phases holding those bear on it (a trace vapour whose Y
// sums to 0.8 lies 0.2 RT above its liquid, moving no liquid formed from
// that one). Forming below the threshold by more than the largest is no
// smoothing's: far off the stable state. Taken: the phases holding more
// than FLASHSMOOTHTOL, counted whole; one holding less is absent within it.
// potentials: the phases' (PhasePotentials).
double SmoothingAllows(const FlashState& state, const std::vector<std::vector<double>>& potentials) {
  const std::vector<double> lowest = ReferencePotentials(potentials, state.z.size());
  double most = 0.0;
  for (std::size_t k = 0; k < state.phases.size(); ++k) {
    const PhaseState& ph = state.phases[k];
    bool holdsLowest = false;
    for (std::size_t i = 0; i < lowest.size(); ++i)
      holdsLowest = holdsLowest || (std::isfinite(lowest[i]) && potentials[k][i] == lowest[i]);
    if (!ph.Present() || !holdsLowest) continue;
    const double sum = std::accumulate(ph.raw.begin(), ph.raw.end(), 0.0);
    most = std::max(most, SmoothedProduct(state.smoothTol) / ph.amount + std::fabs(sum - 1.0));
  }
  return most;
}

// ---------------------------------------------------------------------------
// The stable state of the flash's own phases.

// Phases as the check computes them: whole, no values as reached.
void AsComputed(std::vector<PhaseState>& phases) {
  for (PhaseState& ph : phases) {
    ph.whole = true;
    ph.raw.clear();
    ph.asReached = NAN;
  }
}

// The property system's flash at the flash's specification (T and P, or one
// with VF or H), in the flash's phase order; false, why said, where none.
bool ReferenceFlash(const propsys::System& system, SystemFlash reference, const FlashState& state,
                    std::vector<PhaseState>& phases, double* t, double* p, std::string* why) {
  AsComputed(phases);
  propsys::Spec spec = propsys::Spec::tp;
  double a = state.t, b = state.p;
  if (state.vfFixed) {
    spec = state.tFree ? propsys::Spec::pv : propsys::Spec::tv;
    a = state.tFree ? state.p : state.t;
    b = state.vf;
  } else if (state.hFixed) {
    spec = state.tFree ? propsys::Spec::ph : propsys::Spec::th;
    a = state.tFree ? state.p : state.t;
    b = state.h;
  }
  const auto failed = [&](propsys::Status st) {
    *why = std::string("its flash failed: ") + propsys::describe(st);
    return false;
  };
  if (reference == SystemFlash::vapourLiquid) {
    propsys::Flash2 r;
    if (const propsys::Status st = system.flash2(spec, a, b, state.z, r, false); st != propsys::Status::ok) {
      // Two liquids fail the two-phase flash: the best its phases can take
      // is sought from the state they reached.
      if (st == propsys::Status::no_solution &&
          propsys::failure().find(propsys::kTwoLiquidsFailure) != std::string::npos)
        return true;
      return failed(st);
    }
    phases[0].amount = r.vf;
    phases[0].x = r.y;
    phases[1].amount = 1.0 - r.vf;
    phases[1].x = r.x;
    *t = r.t;
    *p = r.p;
    return true;
  }
  const propsys::Rigor rigor = state.decant ? propsys::Rigor::decant : propsys::Rigor::full;
  const bool liquids = reference == SystemFlash::liquidLiquid || reference == SystemFlash::liquidFreeWater;
  // Liquids without vapour are flashed above the feed's bubble point: their
  // Gibbs energy does not depend on the pressure, so the split is P's.
  for (double at = state.p; at <= state.p * 1e8; at *= 100.0) {
    propsys::Flash3 r;
    if (const propsys::Status st = system.flash3(liquids ? propsys::Spec::tp : spec, liquids ? state.t : a,
                                                 liquids ? at : b, state.z, rigor, propsys::LiquidId::density, {}, r,
                                                 false);
        st != propsys::Status::ok)
      return failed(st);
    if (liquids && r.vf > kPresent) continue;
    const std::size_t first = liquids ? 0 : 1;
    if (!liquids) {
      phases[0].amount = r.vf;
      phases[0].x = r.y;
    }
    phases[first].amount = 1.0 - r.vf - r.lf2;
    phases[first].x = r.x1;
    phases[first + 1].amount = r.lf2;
    phases[first + 1].x = r.x2;
    *t = r.t;
    *p = liquids ? state.p : r.p;
    return true;
  }
  *why = "its liquids boil at every pressure the check tried";
  return false;
}

// The phases' Gibbs energy (per RT and mole of feed), above the plane of
// the potentials `plane` (per RT) where given; false where none.
bool GibbsOf(const propsys::System& system, double t, double p, const std::vector<PhaseState>& phases, double* g,
             const std::vector<double>& plane = {}) {
  const double rt = kR * propsys::units::kelvin(t);
  *g = 0.0;
  for (const PhaseState& ph : phases) {
    if (!(ph.amount > 0.0)) continue;
    propsys::Values c;
    if (system.component_property(propsys::ComponentProperty::chemical_potential, ph.phase, t, p, ph.x, c, false) !=
        propsys::Status::ok)
      return false;
    for (std::size_t i = 0; i < ph.x.size(); ++i)
      if (ph.x[i] > 0.0) {
        if (!std::isfinite(c.values[i])) return false;
        *g += ph.amount * ph.x[i] * (c.values[i] / rt + std::log(ph.x[i]) - (plane.empty() ? 0.0 : plane[i]));
      }
  }
  return true;
}

// The vapour and liquid of the feed at T and P, split from the liquid x0 by
// the property system's substitution; false where it ends on no two phases.
bool SplitFrom(const propsys::System& system, double t, double p, const std::vector<double>& z,
               const std::vector<double>& x0, std::vector<PhaseState>& phases) {
  propsys::Flash2 split;
  if (system.split_from(t, p, z, x0, split) != propsys::Status::ok) return false;
  phases[0].amount = split.vf;
  phases[0].x = std::move(split.y);
  phases[1].amount = 1.0 - split.vf;
  phases[1].x = std::move(split.x);
  return true;
}

// A state lower in Gibbs energy (per RT and mole of feed) by no more than
// this is the same, rounded.
constexpr double kLowerGibbs = 1e-12;

// The two-phase state of least Gibbs energy at the flash's T and P: the
// property system's, the feed as one liquid or vapour, or a split from a
// liquid its three-phase flash finds (each of two unmixing liquids gives
// its own). A split beside a liquid another would form from may lie above
// the feed as one liquid (water and benzene at 25 C, by 0.39 RT). Phases
// of another feed (the reached ones, where the flash fails) give way to a
// state of the feed.
void LeastVapourLiquid(const propsys::System& system, const FlashState& state, double t, double p,
                       std::vector<PhaseState>& phases) {
  double best = 0.0;
  // At its own VF or H its T or P is theirs; at a stream's H, as reached.
  const bool ownH = state.hFixed && state.pGiven.empty();
  if (state.vfFixed || ownH || !GibbsOf(system, t, p, phases, &best)) return;
  for (std::size_t i = 0; i < state.z.size(); ++i) {
    double held = 0.0;
    for (const PhaseState& ph : phases) held += ph.amount * ph.x[i];
    if (std::fabs(held - state.z[i]) > kSameFeedWithin) best = std::numeric_limits<double>::infinity();
  }
  const auto take = [&](std::vector<PhaseState>& other) {
    double g = 0.0;
    if (!GibbsOf(system, t, p, other, &g) || !(g < best - kLowerGibbs)) return;
    best = g;
    phases = std::move(other);
  };
  // The feed as one phase, VF 0 or 1 (the absent one of its composition).
  for (const double vapour : {0.0, 1.0}) {
    std::vector<PhaseState> alone = phases;
    alone[0].amount = vapour;
    alone[1].amount = 1.0 - vapour;
    alone[0].x = alone[1].x = state.z;
    take(alone);
  }
  propsys::Flash3 r;
  if (system.flash3(propsys::Spec::tp, t, p, state.z, propsys::Rigor::full, propsys::LiquidId::density, {}, r,
                    false) != propsys::Status::ok)
    return;
  for (const std::vector<double>* liquid : {&r.x1, &r.x2}) {
    std::vector<PhaseState> other = phases;
    if (SplitFrom(system, t, p, state.z, *liquid, other)) take(other);
  }
}

// Beside free water, the feed as its first liquid alone (*alone, the
// vapour and the free water absent) where it lies lower in Gibbs energy
// than `phases`, by *by, and no phase forms from it: a trace of an organic
// that the water dissolves, which the stability test, taking a water-rich
// liquid forming for the free water, misses. The phases are measured from
// the one liquid's tangent plane (which the rounding of their material
// does not move) past twice what the phase factors' smoothing holds, each
// phase's fraction times its fractions' shortfall from 1: about its
// distance from the plane (free water 1.3e-7 short by 2e-4 beside 2e-4 of
// benzene; one liquid split anyhow). At the flash's T and P alone.
bool LowerAsOneLiquid(const propsys::System& system, const FlashState& state, double t, double p,
                      const std::vector<PhaseState>& phases, std::vector<PhaseState>* alone, double* by) {
  if (!state.decant || state.vfFixed || state.hFixed) return false;
  *alone = phases;
  AsComputed(*alone);
  bool taken = false;
  for (PhaseState& ph : *alone) {
    const bool takes = !taken && ph.phase == Phase::liquid && !ph.freeWater;
    taken = taken || takes;
    ph.amount = takes ? 1.0 : 0.0;
    if (takes) ph.x = state.z;
  }
  std::vector<std::vector<double>> potentials;
  std::string why;
  if (!PhasePotentials(system, t, p, *alone, &potentials, &why) ||
      !GibbsOf(system, t, p, phases, by, ReferencePotentials(potentials, system.size())))
    return false;
  double held = 0.0;  // by the smoothing
  for (const PhaseState& ph : phases)
    if (!ph.raw.empty()) held += ph.amount * std::fabs(std::accumulate(ph.raw.begin(), ph.raw.end(), 0.0) - 1.0);
  if (!(*by > kLowerGibbs + 2.0 * held)) return false;
  return TestStability(system, t, p, *alone, state.z, state.water).outcome == Stability::Outcome::stable;
}

// The bubble or dew point's stable root: the free T (or P) where a phase
// first forms from the given one, moving from the reached value toward the
// given phase's side (a vapour's: T up, P down), and that phase.
bool IncipientPoint(const propsys::System& system, const FlashState& state, const PhaseState& given, double* t,
                    double* p, Forming* forming) {
  // A distance below this forms a phase: 0 less the rounding of the root's 0.
  constexpr double kAtTheRoot = -1e-13;
  const bool byPressure = !state.tFree && state.pFree;
  const bool vapour = given.phase == Phase::vapour;
  const Phase other = vapour ? Phase::liquid : Phase::vapour;
  std::vector<PhaseState> alone{given};
  alone[0].amount = 1.0;
  // The free quantity as one coordinate: T, or ln P.
  const auto at = [&](double s, double* tt, double* pp) {
    *tt = byPressure ? state.t : s;
    *pp = byPressure ? std::exp(s) : state.p;
  };
  const auto forms = [&](double s, Forming* f) {
    double tt = 0.0, pp = 0.0;
    at(s, &tt, &pp);
    // The root itself: where the distance of the phase that forms is 0.
    const Stability found = TestStability(system, tt, pp, alone, state.z, -1, &other, kAtTheRoot);
    *f = found.forming;
    return found.Formed();
  };
  const double up = (vapour ? 1.0 : -1.0) * (byPressure ? -1.0 : 1.0);
  const double from = byPressure ? std::log(state.p) : state.t;
  const double stepOne = byPressure ? 0.01 : 1.0, farthest = byPressure ? 12.0 : 400.0;
  Forming f;
  // From the reached value, away from where the phase forms (or toward it,
  // where it does not), until the root lies between inside and outside.
  double inside = from, outside = from;
  const bool formsThere = forms(from, &f);
  for (double step = stepOne;; step *= 1.5) {
    const double next = (formsThere ? inside : outside) + (formsThere ? up : -up) * step;
    if (std::fabs(next - from) > farthest) return false;
    const bool formsNext = forms(next, &f);
    (formsNext ? inside : outside) = next;
    if (formsNext != formsThere) break;
  }
  for (int i = 0; i < 80 && std::fabs(outside - inside) > 1e-12 * std::max(1.0, std::fabs(inside)); ++i) {
    const double middle = (inside + outside) / 2;
    (forms(middle, &f) ? inside : outside) = middle;
  }
  // At the root the incipient phase: its composition where it still forms.
  if (!forms(inside, forming)) return false;
  at(inside, t, p);
  return true;
}

// ---------------------------------------------------------------------------
// What the check says.

std::string Fraction(double v) { return hlx::NumberText(v == 0.0 ? 0.0 : v); }

// A given value as the user gave it (in 15 digits), as the runner writes numbers.
std::string GivenText(double v) { return hlx::NumberText(std::strtod(hlx::NumberText(v, 15).c_str(), nullptr)); }

std::string Composition(const std::vector<double>& x, const QV_StrSetValue& components) {
  std::string out;
  for (int i = 0; i < components.SetSize(); ++i)
    out += (i == 0 ? "" : ", ") + std::string(components.String(i)) + " " + Fraction(x[static_cast<std::size_t>(i)]);
  return out;
}

std::string PhaseName(Phase phase) { return "a " + PhaseWord(phase); }

// The phases as a message shows them: each fraction, then each present one's x.
std::string PhasesText(const std::vector<PhaseState>& phases, const QV_StrSetValue& components) {
  std::string fractions, compositions;
  for (const PhaseState& ph : phases) {
    if (!ph.fraction.empty())
      fractions += (fractions.empty() ? "" : ", ") + ph.fraction + " " +
                   Fraction(std::isfinite(ph.asReached) ? ph.asReached : ph.amount);
    if (!ph.Present() && !ph.fraction.empty()) continue;
    compositions += (compositions.empty() ? "" : ", ") + ph.composition + " {" +
                    Composition(ph.raw.empty() ? ph.x : ph.raw, components) + "}";
  }
  return fractions.empty() ? compositions : fractions + " (" + compositions + ")";
}

std::string QuotedIfNeeded(const std::string& a) {
  if (!a.empty() && a.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-.=,/:+") ==
                        std::string::npos)
    return a;
  std::string q = "'";
  for (char c : a) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// A run of the runner with these arguments (and --json): its status and output.
struct TrialRun {
  bool ran = false;
  int status = -1;
  nlohmann::json json;
  std::string why;
};

#ifndef _WIN32
// Whether the runner started with these arguments, its output on a pipe
// (*output) and HLXRUN_FLASH_TRIAL=1 in its environment; why not.
bool StartTrial(const FlashRerun& rerun, const std::vector<std::string>& arguments, pid_t* child, int* output,
                std::string* why) {
  std::vector<std::string> all{rerun.program};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    *why = "the runner could not open a pipe to it";
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> environment{"HLXRUN_FLASH_TRIAL=1"};
  for (char** e = environ; *e != nullptr; ++e)
    if (std::string(*e).rfind("HLXRUN_FLASH_TRIAL=", 0) != 0) environment.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  const int spawned = posix_spawn(child, rerun.program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  if (spawned != 0) {
    close(pipeEnds[0]);
    *why = "the runner could not start it (" + std::string(std::strerror(spawned)) + ")";
    return false;
  }
  *output = pipeEnds[0];
  return true;
}

// Whether the trial's output ended within its time (kTrialSeconds, or less): its text.
bool ReadTrialOutput(int output, std::chrono::steady_clock::time_point until, std::string* text) {
  const auto deadline = std::min(until, std::chrono::steady_clock::now() + std::chrono::seconds(kTrialSeconds));
  char buffer[65536];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd wait{output, POLLIN, 0};
    const int ready = poll(&wait, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return ready != 0;
    const ssize_t got = read(output, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return true;
    text->append(buffer, static_cast<std::size_t>(got));
  }
}

// The trial's exit: status, output, why not solved (refused, unconverged, status, no JSON).
void ReadTrialExit(int status, const std::string& text, TrialRun& out) {
  out.ran = true;
  out.status = WEXITSTATUS(status);
  out.json = nlohmann::json::parse(text, nullptr, false);
  if (out.status == 2) {
    out.why = "the runner refused it: " +
              (out.json.is_object() && out.json["error"].is_string() ? out.json["error"].get<std::string>()
                                                                      : std::string("no reason given"));
  } else if (out.status == 1) {
    out.why = kTrialNotConverged;
  } else if (out.status != 0) {
    out.why = "it ended with exit status " + std::to_string(out.status);
  } else if (!out.json.is_object()) {
    out.why = "its output is no JSON object";
  }
}
#endif

TrialRun RunTrial(const FlashRerun& rerun, const std::vector<std::string>& arguments) {
  TrialRun out;
#ifdef _WIN32
  (void)rerun;
  (void)arguments;
  out.why = "this build of the runner starts no other process";
  return out;
#else
  pid_t child = 0;
  int output = -1;
  if (!StartTrial(rerun, arguments, &child, &output, &out.why)) return out;
  std::string text;
  const bool late = !ReadTrialOutput(output, rerun.until, &text);
  close(output);
  if (late) kill(child, SIGKILL);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (late) {
    out.why = "it ran past the trial's limit of " + std::to_string(kTrialSeconds) + " s";
    return out;
  }
  if (WIFSIGNALED(status)) {
    out.why = "it was ended by signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
    return out;
  }
  ReadTrialExit(status, text, out);
  return out;
#endif
}

// A value of the state a piece of advice is to reach: the member's path and
// value, and whether it is a fraction (absolute tolerance; else relative).
struct Target {
  std::string path;
  double value;
  bool fraction;
};

// The arguments a trial runs: the command line's, with --json.
std::vector<std::string> WithJson(std::vector<std::string> arguments) {
  if (std::none_of(arguments.begin(), arguments.end(), [](const std::string& a) { return a == "--json"; }))
    arguments.push_back("--json");
  return arguments;
}

// The arguments a user is shown: those run, less the --json the trial added.
std::vector<std::string> Shown(const std::vector<std::string>& run, const std::vector<std::string>& given) {
  if (std::find(given.begin(), given.end(), "--json") != given.end() || run.empty() || run.back() != "--json")
    return run;
  return {run.begin(), run.end() - 1};
}

// The numbers of a run's converged state by path (its --json output).
std::map<std::string, double> ValuesOf(const nlohmann::json& run) {
  std::map<std::string, double> values;
  if (run.contains("properties"))
    for (const nlohmann::json& v : run["properties"])
      if (v.contains("value") && v["value"].is_number()) values[v.value("path", "")] = v["value"].get<double>();
  return values;
}

// Two liquids of one composition a run ended at are one, split anyhow: their
// sum goes to the one the targets hold larger, the other 0, judged whole.
void OneLiquid(const std::string& path, const std::vector<Target>& targets, double within,
               std::map<std::string, double>* values) {
  const std::string at = path.empty() ? "" : path + ".";
  const auto lf1 = values->find(at + "LF1"), lf2 = values->find(at + "LF2");
  if (lf1 == values->end() || lf2 == values->end()) return;
  bool compared = false;
  for (const auto& [key, x1] : *values) {
    if (key.rfind(at + "X1(", 0) != 0) continue;
    const auto x2 = values->find(at + "X2(" + key.substr(at.size() + 3));
    if (x2 == values->end() || !EndedAt(x1, x2->second, true, within)) return;
    compared = true;
  }
  if (!compared) return;
  const auto target = [&](const std::string& name) {
    const auto t = std::find_if(targets.begin(), targets.end(), [&](const Target& o) { return o.path == at + name; });
    return t == targets.end() ? 0.0 : t->value;
  };
  const double sum = lf1->second + lf2->second;
  const bool first = target("LF1") >= target("LF2");
  lf1->second = first ? sum : 0.0;
  lf2->second = first ? 0.0 : sum;
}

// How near a run must end to the targets to reach them: within, or where
// its equations smooth the phase switch by smoothTol (0: they do not), ten
// times that where more ("ten times" in its words): its root lies off the
// state by what its smoothing allows, which the split magnifies.
double ReachWithin(double within, double smoothTol) { return std::max(within, 10.0 * smoothTol); }

// Whether the run ended at the targets (ReachWithin) with the flash judged
// stable, or not compared for its smoothing alone; why not, if it did not.
bool Reached(const TrialRun& run, const std::string& path, const std::vector<Target>& targets, double within,
             double smoothTol, std::string* why) {
  if (!run.why.empty()) {
    *why = run.why;
    return false;
  }
  within = ReachWithin(within, smoothTol);
  std::string verdict;
  bool bySmoothing = false;  // not compared for its smoothing alone
  if (run.json.contains("flashes"))
    for (const nlohmann::json& f : run.json["flashes"])
      if (f.value("path", "") == path) {
        verdict = f.value("verdict", "");
        bySmoothing = smoothTol > 0.0 && f.value("why", "").find(kSmoothingHoldsIt) != std::string::npos;
      }
  if (verdict.empty()) {
    *why = "its run judged no flash at " + (path.empty() ? std::string("the top") : path);
    return false;
  }
  std::map<std::string, double> values = ValuesOf(run.json);
  OneLiquid(path, targets, within, &values);
  for (const Target& target : targets) {
    const auto found = values.find(target.path);
    if (found == values.end()) {
      *why = "its run has no value of " + target.path;
      return false;
    }
    if (!EndedAt(found->second, target.value, target.fraction, within)) {
      *why = "it ended at " + target.path + " " + hlx::NumberText(found->second) + ", not " +
             hlx::NumberText(target.value);
      return false;
    }
  }
  if (verdict != VerdictName(Verdict::stable) && !bySmoothing) {
    *why = "it ended at a state judged \"" + verdict + "\"";
    return false;
  }
  return true;
}

// Within what a run reached the targets: " (each fraction within 1e-06,
// PFLASH3(1).T within 7.36e-05)", smoothed " (each fraction within ten
// times its FLASHSMOOTHTOL 1e-06, as its smoothing allows)".
std::string WithinWords(const std::vector<Target>& targets, double within, double smoothTol) {
  const double reach = ReachWithin(within, smoothTol);
  const bool smoothed = reach > within;
  std::string words = "each fraction within " +
                      (smoothed ? "ten times its FLASHSMOOTHTOL " + hlx::NumberText(smoothTol) : hlx::NumberText(reach));
  for (const Target& target : targets)
    if (!target.fraction)
      words += ", " + target.path + " within " + hlx::NumberText(reach * std::max(1.0, std::fabs(target.value)), 3);
  return " (" + words + (smoothed ? ", as its smoothing allows)" : ")");
}

// A trial short of its state: tried where it ran to its end, else untried.
std::string Tried(const TrialRun& run) { return run.ran ? "was tried, but " : "could not be tried: "; }

// The procedure basis that flashes at the flash's own specification.
const char* ProcedureBasis(const FlashState& state) {
  if (state.vfFixed) return state.tFree ? "ProcedurePV" : "ProcedureTV";
  if (state.hFixed && state.tFree) return "ProcedurePH";
  return "Procedure";
}

// What the check says of a flash: its words, their command line, the advice.
struct Said {
  std::string text;
  std::string command;
  std::vector<FlashAdvice> advice;
};

// What the three-phase flash run in place of a flash holds.
constexpr const char* kThreePhaseCan = "the three-phase flash PROPS_FLASH3 can (a vapour and two liquids)";

// Where the kind cannot hold the phase that forms, what can: a stream's
// VALIDPHASES, RIGOR=FULL, or the three-phase flash in place of one run
// alone (a bubble or dew point's, with VFR fixed); and its words.
struct HolderCase {
  bool stream = false, rigorFull = false, bubbleDew = false;
  std::size_t given = 1;  // the bubble or dew point's phase of given composition: the vapour (0) or the liquid
  std::string can;
};
HolderCase HolderFor(const FoundFlash& flash, const hlx::Problem& problem, const FlashState& state) {
  HolderCase h;
  h.stream = flash.object != problem.Top() &&
             dynamic_cast<QV_STRINGPARAMETER*>(problem.Top()->FindProperty("VALIDPHASES")) != nullptr;
  h.bubbleDew = flash.kind->reference == SystemFlash::bubbleDew;
  h.given = h.bubbleDew && state.phases[0].amount > 0.0 ? 0 : 1;
  h.rigorFull = !h.bubbleDew && flash.kind->reference == SystemFlash::byRigor && !h.stream &&
                std::string(flash.kind->kind) == "three-phase";
  h.can = h.stream      ? "VALIDPHASES=Vapor-Liquid-Liquid can (a vapour and two liquids)"
          : h.rigorFull ? "RIGOR=FULL can (a vapour and two liquids of any composition)"
          : h.bubbleDew ? "the three-phase flash PROPS_FLASH3 with VFR fixed at " +
                              std::string(h.given == 0 ? "1" : "0") + " can (a vapour and two liquids)"
                        : kThreePhaseCan;
  return h;
}

// The three-phase state the holder is to reach: the property system's at
// the flash's specification (full; a bubble or dew point's VF 0 or 1 at the
// given phase); false, why said, where none.
bool HolderState(const propsys::System& system, const FlashState& state, const HolderCase& h,
                 std::vector<PhaseState>* three, FlashState* full, double* t, double* p, std::string* why) {
  constexpr std::array<std::array<const char*, 2>, 3> kThree{{{"VF", "Y"}, {"LF1", "X1"}, {"LF2", "X2"}}};
  three->clear();
  for (const auto& [fraction, composition] : kThree)
    three->push_back({fraction, composition, three->empty() ? Phase::vapour : Phase::liquid});
  *full = state;
  full->decant = false;
  if (h.bubbleDew) {
    full->vfFixed = true;
    full->vf = h.given == 0 ? 1.0 : 0.0;
    full->z = state.phases[h.given].x;
  }
  return ReferenceFlash(system, SystemFlash::byRigor, *full, *three, t, p, why);
}

// Whether a user's --set stays where the three-phase flash takes the
// flash's place: its T, P, feed (not a bubble or dew point's), VF, VFR or
// H where given, and globals; not its starts or switches.
bool KeptInThreePhase(const std::string& set, const hlx::Problem& problem, const FlashState& state, bool bubbleDew) {
  const std::string name = set.substr(0, set.find_first_of("(.="));
  for (const char* same : {"T", "P", "Z"})
    if (!bubbleDew || std::string(same) != "Z")
      if (hlx_stricmp(name.c_str(), same) == 0) return true;
  if (state.vfFixed && (hlx_stricmp(name.c_str(), "VF") == 0 || hlx_stricmp(name.c_str(), "VFR") == 0)) return true;
  if (state.hFixed && hlx_stricmp(name.c_str(), "H") == 0) return true;
  return problem.Find(name) == nullptr && hlx::FindGlobal(name.c_str()) != nullptr;
}

// The user's command line with the three-phase flash in the top flash's
// place and its basis's sets (a bubble or dew point's: its given phase the
// feed, VFR fixed); false, why said, if there is no such type.
bool ThreePhaseInPlace(const FoundFlash& flash, const hlx::Problem& problem, const FlashState& state,
                       const HolderCase& h, const QV_StrSetValue& components, const FlashRerun& rerun,
                       const std::string& basis, std::vector<std::string>* arguments, std::string* why) {
  bool typed = false;
  for (std::size_t i = 0; i < rerun.arguments.size(); ++i) {
    const std::string& a = rerun.arguments[i];
    if (!typed && hlx_stricmp(a.c_str(), flash.type.c_str()) == 0) {
      arguments->push_back("PROPS_FLASH3");
      typed = true;
      continue;
    }
    if (a == "--set" && i + 1 < rerun.arguments.size()) {
      if (KeptInThreePhase(rerun.arguments[i + 1], problem, state, h.bubbleDew)) {
        arguments->push_back(a);
        arguments->push_back(rerun.arguments[i + 1]);
      }
      ++i;
      continue;
    }
    if (a.rfind("--set=", 0) == 0 && !KeptInThreePhase(a.substr(6), problem, state, h.bubbleDew)) continue;
    arguments->push_back(a);
  }
  if (!typed) {
    *why = "the command line names no type " + flash.type;
    return false;
  }
  std::vector<std::string> sets;
  if (h.bubbleDew) {
    for (int i = 0; i < components.SetSize(); ++i) {
      const std::string z = std::string("Z(") + components.String(i) + ")";
      sets.push_back(z + ".SPEC=Fixed");
      sets.push_back(z + "=" + hlx::NumberText(state.phases[h.given].raw[static_cast<std::size_t>(i)]));
    }
    sets.push_back("VFR.SPEC=Fixed");
    sets.push_back(std::string("VFR=") + (h.given == 0 ? "1" : "0"));
    sets.push_back(std::string(state.tFree ? "T" : "P") + ".SPEC=Free");
  }
  sets.push_back("FLASHBASIS=" + basis);
  *arguments = ReplacedSets(*arguments, sets);
  return true;
}

// The command line running the holder on the procedure basis (full: the
// state to reach); false, why said, where it cannot take that flash's place.
bool HolderArguments(const FoundFlash& flash, const hlx::Problem& problem, const FlashState& state,
                     const FlashState& full, const HolderCase& h, const QV_StrSetValue& components,
                     const FlashRerun& rerun, std::vector<std::string>* arguments, std::string* why) {
  const std::string basis = ProcedureBasis(full);
  std::vector<std::string> sets;
  if (h.stream) {
    sets.push_back("VALIDPHASES=Vapor-Liquid-Liquid");
  } else if (h.rigorFull) {
    sets.push_back((flash.path.empty() ? "" : flash.path + ".") + "RIGOR=FULL");
  } else if (flash.object == problem.Top()) {
    return ThreePhaseInPlace(flash, problem, state, h, components, rerun, basis, arguments, why);
  } else {
    *why = "the runner does not put another type in place of a flash that " + TypeOf(problem.Top()) + " holds";
    return false;
  }
  if (!flash.basisPath.empty()) sets.push_back(flash.basisPath + "=" + basis);
  *arguments = ReplacedSets(rerun.arguments, sets, &problem);
  return true;
}

// The path of the three-phase flash a run judged stable; false where none.
bool StableThreePhase(const TrialRun& run, std::string* path) {
  bool found = false;
  if (run.why.empty() && run.json.contains("flashes"))
    for (const nlohmann::json& f : run.json["flashes"])
      if (f.value("kind", "") == "three-phase" && f.value("verdict", "") == VerdictName(Verdict::stable)) {
        *path = f.value("path", "");
        found = true;
      }
  return found;
}

// Whether the holder's run reached the three-phase state: judged stable at
// each fraction, composition present, and T or P a fixed VF or H moves.
bool HolderReached(const TrialRun& run, const std::string& path, bool found, const std::vector<PhaseState>& three,
                   const FlashState& full, double t, double p, const QV_StrSetValue& components, std::string* why) {
  if (!run.why.empty()) {
    *why = run.why;
    return false;
  }
  if (!found) {
    *why = "its run has no three-phase flash judged stable";
    return false;
  }
  std::vector<Target> targets;
  const std::string prefix = path.empty() ? "" : path + ".";
  for (const PhaseState& ph : three) {
    targets.push_back({prefix + ph.fraction, ph.amount, true});
    if (!ph.Present()) continue;
    for (int i = 0; i < components.SetSize(); ++i)
      targets.push_back({prefix + ph.composition + "(" + components.String(i) + ")", ph.x[static_cast<std::size_t>(i)],
                         true});
  }
  if (full.vfFixed || full.hFixed) targets.push_back({prefix + (full.tFree ? "T" : "P"), full.tFree ? t : p, false});
  return Reached(run, path, targets, full.vfFixed ? kReachedWithinVfr : kReachedWithin, 0.0, why);
}

// Where VF follows a given VFR, the smoothed switch keeps VF within 5e-6 of
// it: the state named is the one the run reached.
void TakeRunState(const TrialRun& run, const std::string& path, const FlashState& full,
                  const QV_StrSetValue& components, std::vector<PhaseState>& three, double* t, double* p) {
  if (!full.vfFixed) return;
  const std::map<std::string, double> values = ValuesOf(run.json);
  const std::string prefix = path.empty() ? "" : path + ".";
  const auto value = [&](const std::string& name, double otherwise) {
    const auto found = values.find(prefix + name);
    return found != values.end() ? found->second : otherwise;
  };
  for (PhaseState& ph : three) {
    ph.amount = value(ph.fraction, ph.amount);
    ph.asReached = NAN;
    ph.raw.clear();
    for (int i = 0; i < components.SetSize(); ++i)
      ph.x[static_cast<std::size_t>(i)] =
          value(ph.composition + "(" + components.String(i) + ")", ph.x[static_cast<std::size_t>(i)]);
  }
  double* free = full.tFree ? t : p;
  *free = value(full.tFree ? "T" : "P", *free);
}

// The state at the feed the holder's run converged at (its Z at path), where
// it differs: a failed solve leaves a Z rows give (a stream's) off the feed
// given. False where the same, or the run holds no feed.
bool FedByTheRun(const TrialRun& run, const std::string& path, const FlashState& state,
                 const QV_StrSetValue& components, FlashState* fed) {
  const std::map<std::string, double> values = ValuesOf(run.json);
  const std::string prefix = path.empty() ? "" : path + ".";
  *fed = state;
  double sum = 0.0;
  for (int i = 0; i < components.SetSize() && static_cast<std::size_t>(i) < fed->z.size(); ++i) {
    const auto z = values.find(prefix + "Z(" + components.String(i) + ")");
    if (z == values.end()) return false;
    sum += fed->z[static_cast<std::size_t>(i)] = z->second;
  }
  if (!(sum > 0.0)) return false;
  for (double& z : fed->z) z /= sum;
  return fed->z != state.z;
}

// What can hold the phase that forms (HolderFor), tried on the procedure
// basis to a three-phase flash judged stable at the property system's
// state: its text and advice.
std::pair<std::string, FlashAdvice> TryHolder(const FoundFlash& flash, const hlx::Problem& problem,
                                              const FlashState& state, const propsys::System& system,
                                              const QV_StrSetValue& components, const FlashRerun& rerun) {
  const HolderCase h = HolderFor(flash, problem, state);
  FlashAdvice advice{"holder", {}, false, ""};
  const auto untried = [&](const std::string& why) {
    advice.why = why;
    return std::pair{h.can + " (could not be tried: " + why + ")", advice};
  };
  if (rerun.arguments.empty()) return untried(rerun.why);
  std::vector<PhaseState> three;
  FlashState full;
  double t = 0.0, p = 0.0;
  std::string why;
  std::vector<std::string> arguments;
  if (!HolderState(system, state, h, &three, &full, &t, &p, &why) ||
      !HolderArguments(flash, problem, state, full, h, components, rerun, &arguments, &why))
    return untried(why);
  advice.arguments = WithJson(arguments);
  const TrialRun run = RunTrial(rerun, advice.arguments);
  std::string path;
  const bool found = StableThreePhase(run, &path);
  if (FlashState fed; found && !h.bubbleDew && FedByTheRun(run, path, state, components, &fed) &&
                      !HolderState(system, fed, h, &three, &full, &t, &p, &why))
    return untried(why);
  advice.reached = HolderReached(run, path, found, three, full, t, p, components, &advice.why);
  if (!advice.reached) return untried(advice.why);
  TakeRunState(run, path, full, components, three, &t, &p);
  const std::string at =
      full.vfFixed || full.hFixed ? (full.tFree ? " at T " + hlx::NumberText(t) : " at P " + hlx::NumberText(p))
                                  : std::string();
  return {h.can + ": on the procedure basis it reaches " + PhasesText(three, components) + at +
              ", from the command line ",
          advice};
}

// Of one flash: it, the state it reached and how the runner is run again.
struct Saying {
  const hlx::Problem& problem;
  const FoundFlash& flash;
  const FlashState& state;
  const propsys::System& system;
  const QV_StrSetValue& components;
  const FlashRerun& rerun;
};

// T and P as the check says them: a given one, or a free copy of an
// enclosing model's, as given; moved: a free one at another value.
struct StateText {
  const FlashState& state;
  std::string T(double t) const {
    return !state.tFree ? GivenText(t) : !state.tGiven.empty() && CopyOf(t, state.t) ? state.tGiven : hlx::NumberText(t);
  }
  std::string P(double p) const {
    return !state.pFree ? GivenText(p) : !state.pGiven.empty() && CopyOf(p, state.p) ? state.pGiven : hlx::NumberText(p);
  }
  bool TMoved(double t) const { return state.tFree && t != state.t && !(!state.tGiven.empty() && CopyOf(t, state.t)); }
  bool PMoved(double p) const { return state.pFree && p != state.p && !(!state.pGiven.empty() && CopyOf(p, state.p)); }
};

// The words sending a flash to what holds the phase forming (TryHolder), tried.
Said SentToHolder(const Saying& s, const std::string& said) {
  Said out;
  auto [holder, advice] = TryHolder(s.flash, s.problem, s.state, s.system, s.components, s.rerun);
  out.text = said + holder;
  if (!advice.arguments.empty()) {
    if (advice.reached) out.command = ShellLine(Shown(advice.arguments, s.rerun.arguments));
    out.advice.push_back(std::move(advice));
  }
  return out;
}

// The stable state at *t and *p: a bubble or dew point's root, else the
// property system's flash (of a two-phase one a phase still forms from, its
// least Gibbs energy) and what the test finds (*still); false, why said.
bool StableState(const Saying& s, std::vector<PhaseState>& stable, double* t, double* p, Stability* still,
                 std::string* why) {
  const FlashState& state = s.state;
  if (s.flash.kind->reference == SystemFlash::bubbleDew) {
    const std::size_t given = state.phases[0].amount > 0.0 ? 0 : 1;
    Forming incipient;
    if (!IncipientPoint(s.system, state, state.phases[given], t, p, &incipient)) {
      *why = "no point where its incipient phase forms lies within reach of the reached one";
      return false;
    }
    stable[1 - given].x = incipient.w;
    stable[1 - given].raw.clear();
    stable[1 - given].whole = true;
    return true;
  }
  if (!ReferenceFlash(s.system, s.flash.kind->reference, state, stable, t, p, why)) return false;
  std::vector<PhaseState> alone;
  double by = 0.0;
  if (LowerAsOneLiquid(s.system, state, *t, *p, stable, &alone, &by)) stable = std::move(alone);
  *still = TestStability(s.system, *t, *p, stable, state.z, state.water);
  if (still->Formed() && s.flash.kind->reference == SystemFlash::vapourLiquid) {
    LeastVapourLiquid(s.system, state, *t, *p, stable);
    *still = TestStability(s.system, *t, *p, stable, state.z, state.water);
  }
  if (still->outcome != Stability::Outcome::cannotJudge) return true;
  *why = "its state could not be judged: " + still->why;
  return false;
}

// The stable state as targets: each fraction and composition present, and
// T or P where moved (null: not); the start takes the free ones.
void StableTargets(const Saying& s, const std::vector<PhaseState>& stable, const double* t, const double* p,
                   std::vector<std::string>* start, std::vector<Target>* targets) {
  const auto pathOf = [&](const std::string& name, const std::string& key, bool* free) {
    QV_Type* member = Nearest(s.problem, s.flash.object, name.c_str());
    QV_Type* v = member == nullptr || key.empty() ? member : member->FindProperty(key.c_str());
    const auto* variable = dynamic_cast<const QV_REALVARIABLE*>(v);
    *free = variable != nullptr && variable->IsSolverVariable();
    return v != nullptr ? hlx::Problem::PathOf(v, s.problem.Top()) : name;
  };
  bool free = false;
  for (const PhaseState& ph : stable) {
    // The bubble or dew point's phase of given composition stays as given.
    if (ph.fraction.empty() && ph.amount > 0.0) continue;
    if (!ph.fraction.empty()) {
      const std::string path = pathOf(ph.fraction, "", &free);
      targets->push_back({path, ph.amount, true});
      if (free) start->push_back(path + "=" + Fraction(ph.amount));
    }
    for (int i = 0; i < s.components.SetSize(); ++i) {
      const double x = ph.x[static_cast<std::size_t>(i)];
      const std::string path = pathOf(ph.composition, s.components.String(i), &free);
      if (ph.Present() || ph.fraction.empty()) targets->push_back({path, x, true});
      if (free) start->push_back(path + "=" + Fraction(x));
    }
  }
  for (const auto& [name, v] : {std::pair{"T", t}, std::pair{"P", p}}) {
    if (v == nullptr) continue;
    const std::string path = pathOf(name, "", &free);
    start->push_back(path + "=" + hlx::NumberText(*v));
    targets->push_back({path, *v, false});
  }
}

// Whether its procedure basis reaches the stable state, tried, said after
// *said, the advice added: the sets that reached it ("": none did).
std::string TryProcedureBasis(const Saying& s, const std::vector<Target>& targets, double within, std::string* said,
                              std::vector<FlashAdvice>* tried) {
  const FoundFlash& flash = s.flash;
  const bool procedures =
      flash.kind->reference == SystemFlash::vapourLiquid || flash.kind->reference == SystemFlash::byRigor;
  if (flash.basisPath.empty() || !procedures) return "";
  std::vector<std::string> sets{flash.basisPath + "=" + ProcedureBasis(s.state)};
  // Equations splitting two full liquids at RIGOR DECANT: the procedure
  // basis does so with RIGOR FULL.
  const auto* rigor = dynamic_cast<QV_STRINGPARAMETER*>(flash.object->FindProperty("RIGOR"));
  if (flash.kind->reference == SystemFlash::byRigor && std::string(flash.kind->kind) == "three-phase" &&
      !s.state.decant && Is(rigor, "DECANT"))
    sets.push_back((flash.path.empty() ? "" : flash.path + ".") + "RIGOR=FULL");
  FlashAdvice advice{"basis", WithJson(ReplacedSets(s.rerun.arguments, sets, &s.problem)), false, ""};
  const TrialRun run = RunTrial(s.rerun, advice.arguments);
  const QV_REALPARAMETER* tolerance = SmoothTolOf(flash);
  const double smoothTol = tolerance != nullptr && SmoothsOn(flash.type, ProcedureBasis(s.state)) ? tolerance->fv() : 0.0;
  advice.reached = Reached(run, flash.path, targets, within, smoothTol, &advice.why);
  // Added to the command line, unless that gives a value twice: then whole.
  const Added added = AddedTo(s.rerun, sets, advice.arguments);
  *said += advice.reached ? " " + added.sets + " reaches it" +
                                (smoothTol > 0.0 ? WithinWords(targets, within, smoothTol) : std::string()) + "." +
                                (added.whole.empty() ? std::string()
                                                     : " (In place of the command line's " + added.replaced + ": " +
                                                           added.whole + ")")
                          : " The procedure basis (" + added.sets + ") " + Tried(run) + advice.why + ".";
  const bool reached = advice.reached;
  tried->push_back(std::move(advice));
  return !reached ? "" : added.whole.empty() ? added.sets : added.sets + " in place of " + added.replaced;
}

// Whether its own basis reaches the stable state from a start at it,
// tried, said after out->text (WithinWords), the advice added.
void TryStart(const Saying& s, const std::vector<std::string>& start, const std::vector<Target>& targets,
              double within, Said* out) {
  const double smoothTol = s.state.smooth ? s.state.smoothTol : 0.0;
  FlashAdvice advice{"start", WithJson(ReplacedSets(s.rerun.arguments, start, &s.problem)), false, ""};
  const TrialRun run = RunTrial(s.rerun, advice.arguments);
  advice.reached = Reached(run, s.flash.path, targets, within, smoothTol, &advice.why);
  if (advice.reached) {
    out->text += " The " +
                 (s.flash.basis.empty() ? std::string("model's equations reach") : s.flash.basis + " basis reaches") +
                 " it" + WithinWords(targets, within, smoothTol) +
                 " from the start (the command line's own values of these replaced): ";
    out->command = ShellLine(Shown(advice.arguments, s.rerun.arguments));
  } else {
    out->text += " A start at that state " + Tried(run) + advice.why;
  }
  out->advice.push_back(std::move(advice));
}

// The stable state said, and what reaches it (procedure basis, start), tried.
Said AdviseStable(const Saying& s, std::string said, const std::vector<PhaseState>& stable, double t, double p) {
  const StateText at{s.state};
  const bool tMoved = at.TMoved(t), pMoved = at.PMoved(p);
  said += "The stable state of its phases is " + PhasesText(stable, s.components) +
          (tMoved ? " at T " + hlx::NumberText(t) : "") + (pMoved ? " at P " + hlx::NumberText(p) : "") + ".";
  Said out;
  if (s.rerun.arguments.empty()) {
    out.text = said + " Neither the procedure basis nor a start at it could be tried: " + s.rerun.why;
    return out;
  }
  std::vector<std::string> start;
  std::vector<Target> targets;
  StableTargets(s, stable, tMoved ? &t : nullptr, pMoved ? &p : nullptr, &start, &targets);
  const double within = s.state.vfFixed ? kReachedWithinVfr : kReachedWithin;
  const std::string basis = TryProcedureBasis(s, targets, within, &said, &out.advice);
  out.text = said;
  TryStart(s, start, targets, within, &out);
  // A three-phase start that missed an existing split: what reaches it leads.
  if (std::string(s.flash.kind->kind) == "three-phase" && (!basis.empty() || !out.command.empty()))
    out.text = (!basis.empty() ? basis : std::string("the command line at the end")) +
               " reaches the stable state (the runner tried it); " + out.text;
  return out;
}

// What the check says of a flash whose reached state is not the stable one
// (found: why not), with the stable state of its phases and the advice tried.
Said Describe(const hlx::Problem& problem, const FoundFlash& flash, const FlashState& state, const std::string& found,
              const Forming* forming, const propsys::System& system, const QV_StrSetValue& components,
              const FlashRerun& rerun) {
  const Saying s{problem, flash, state, system, components, rerun};
  const StateText at{state};
  const std::string said = "the " + (flash.basis.empty() ? std::string("model's equations") : flash.basis + " basis") +
                           " converged at T " + at.T(state.t) + " and P " + at.P(state.p) + " to " +
                           PhasesText(state.phases, components) + ", " + found + ": not the stable state. ";
  // A given liquid that would split: no bubble point of one liquid is stable.
  if (flash.kind->reference == SystemFlash::bubbleDew && forming != nullptr &&
      forming->phase == state.phases[state.phases[0].amount > 0.0 ? 0 : 1].phase)
    return SentToHolder(s, said + "The bubble and dew point models cannot hold it (their phases: one vapour, one "
                                  "liquid); ");
  std::vector<PhaseState> stable = state.phases;
  double t = state.t, p = state.p;
  Stability still;
  std::string why;
  if (!StableState(s, stable, &t, &p, &still, &why))
    return {said + "The property system has no state of its phases at this feed to offer as the stable one (" + why +
                ")",
            "", {}};
  const std::string where = " at T " + at.T(t) + " and P " + at.P(p);
  // A three-phase flash of two full liquids has the phases of the property
  // system's: where that flash too ends at a state from which a phase
  // forms, it missed the stable state, which no other flash is sent to.
  if (still.Formed() && flash.kind->reference == SystemFlash::byRigor && !state.decant)
    return {said + "The property system's three-phase flash, of the same phases, did not reach the stable state "
                   "either: it ends at " + PhasesText(stable, components) + where + ", from which " +
                PhaseName(still.forming.phase) + " of " + Composition(still.forming.w, components) +
                " would still form; the runner has no stable state to offer",
            "", {}};
  if (still.Formed())
    return SentToHolder(s, said + "Its phases cannot hold the stable state: at the best they can take, " +
                               PhasesText(stable, components) + where + ", " + PhaseName(still.forming.phase) +
                               " of " + Composition(still.forming.w, components) + " would still form; ");
  return AdviseStable(s, said, stable, t, p);
}

}  // namespace

std::vector<std::string> ReplacedSets(const std::vector<std::string>& arguments, const std::vector<std::string>& sets,
                                      const hlx::Problem* problem) {
  // The property a set names and whether its specification.
  const auto targetOf = [&](const std::string& set) -> std::pair<const QV_Type*, bool> {
    std::string path = set.substr(0, set.find('='));
    const bool spec = path.size() > 5 && hlx_stricmp(path.substr(path.size() - 5).c_str(), ".SPEC") == 0;
    if (spec) path.resize(path.size() - 5);
    return {problem != nullptr ? problem->Find(path) : nullptr, spec};
  };
  const auto pathOf = [](const std::string& set) { return set.substr(0, set.find('=')); };
  const auto replaced = [&](const std::string& set) {
    const auto target = targetOf(set);
    for (const std::string& s : sets) {
      if (hlx_stricmp(pathOf(s).c_str(), pathOf(set).c_str()) == 0) return true;
      if (target.first != nullptr && targetOf(s) == target) return true;
    }
    return false;
  };
  std::vector<std::string> out;
  bool solve = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    if (a == "--set" && i + 1 < arguments.size()) {
      if (!replaced(arguments[i + 1])) {
        out.push_back(a);
        out.push_back(arguments[i + 1]);
      }
      ++i;
      continue;
    }
    if (a.rfind("--set=", 0) == 0 && replaced(a.substr(6))) continue;
    solve = solve || a == "--solve";
    out.push_back(a);
  }
  for (const std::string& s : sets) {
    out.push_back("--set");
    out.push_back(s);
  }
  if (!solve) out.push_back("--solve");
  return out;
}

std::string TrySolve(const FlashRerun& rerun, const std::vector<std::string>& arguments, std::string* formed,
                     std::map<std::string, double>* values) {
  if (formed != nullptr) formed->clear();
  if (values != nullptr) values->clear();
  const TrialRun run = RunTrial(rerun, WithJson(arguments));
  if (!run.why.empty()) return run.why;
  if (!run.json.contains("solve") || !run.json["solve"].value("converged", false)) return kTrialNotConverged;
  if (values != nullptr) *values = ValuesOf(run.json);
  if (formed != nullptr && run.json.contains("flashes"))
    for (const nlohmann::json& f : run.json["flashes"]) {
      if (f.value("verdict", "") != VerdictName(Verdict::warned)) continue;
      const std::string warning = f.value("warning", ""), from = ", from which ", form = " would form";
      const std::size_t at = warning.find(from);
      const std::size_t end = at == std::string::npos ? std::string::npos : warning.find(form, at);
      const std::string path = f.value("path", "");
      *formed = (path.empty() ? "" : path + ": ") +
                (end == std::string::npos ? std::string("a phase") : warning.substr(at + from.size(), end - at - from.size())) +
                form;
      break;
    }
  return "";
}

bool IsSmoothEquation(const std::string& basis) { return hlx_stricmp(basis.c_str(), "SmoothEquation") == 0; }
bool SmoothsOnProcedureBases(const std::string& type) { return type.rfind("PROPS_EFLASH", 0) == 0; }
bool SmoothsOn(const std::string& type, const std::string& basis) {
  return IsSmoothEquation(basis) || (SmoothsOnProcedureBases(type) && hlx_stricmp(basis.c_str(), "Equation") != 0);
}

bool FactorsOnProcedureBases(const std::string& type) {
  return type.rfind("PROPS_LLE", 0) == 0 || type.rfind("PROPS_LWE", 0) == 0;
}

std::string FlashSaid(const FlashVerdict& flash) {
  return flash.command.empty() ? flash.said : flash.said + kShownAsIs + flash.command;
}

const char* VerdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::stable: return "stable";
    case Verdict::warned: return "warned";
    case Verdict::notCompared: return "not compared";
  }
  return "stable";
}

std::string SetsText(const std::vector<std::string>& sets) {
  return Joined(sets, " ", [](const std::string& set) { return ShellLine({"--set", set}).substr(7); });
}

std::string ShellLine(const std::vector<std::string>& arguments) {
  std::string line = "hlxrun";
  for (const std::string& a : arguments) line += " " + QuotedIfNeeded(a);
  return line;
}

Added AddedTo(const FlashRerun& rerun, const std::vector<std::string>& sets, const std::vector<std::string>& tried) {
  Added out;
  std::vector<std::string> added = rerun.arguments;
  for (const std::string& s : sets) {
    out.sets += (out.sets.empty() ? "--set " : " --set ") + QuotedIfNeeded(s);
    added.push_back("--set");
    added.push_back(s);
  }
  const std::vector<std::string> shown = Shown(tried, rerun.arguments);
  if (shown == added) return out;
  const std::vector<std::string>& given = rerun.arguments;
  for (std::size_t i = 0; i + 1 < given.size(); ++i)
    if (given[i] == "--set" && std::find(shown.begin(), shown.end(), given[i + 1]) == shown.end())
      out.replaced += (out.replaced.empty() ? "--set " : " --set ") + QuotedIfNeeded(given[++i]);
  out.whole = ShellLine(shown);
  return out;
}

namespace {

// The verdict on a flash: not compared, or warned (Describe); else stable.
struct Judgement {
  const hlx::Problem& problem;
  const QV_StrSetValue& components;
  const FlashRerun& rerun;
  const FoundFlash& flash;
  const FlashState& state;
  const propsys::System& flashing;  // the property system, with the flash's free water where it has one
  FlashVerdict verdict;
  bool judged = false;

  void NotCompared(const std::string& why) {
    verdict.verdict = Verdict::notCompared;
    verdict.said = why;
    judged = true;
  }
  // Warned: found, of the state at (reached, or as smoothed), and what forms.
  void Warned(const std::string& found, const Forming* forming, const FlashState& at) {
    Said said = Describe(problem, flash, at, found, forming, flashing, components, rerun);
    verdict.verdict = Verdict::warned;
    verdict.said = (flash.path.empty() ? "" : flash.path + ": ") + said.text;
    judged = true;
    verdict.command = said.command;
    verdict.advice = std::move(said.advice);
  }
};

// The property system's component list for the flash (flashing), its free
// water chosen where it settles some: why it has none ("" where it has).
std::string WhyNoSystem(bool made, FlashState& state, propsys::System& flashing) {
  if (!made) return "the property system has no component list of the instance's components";
  if (!state.decant) return "";
  const std::string name = WaterName();
  const bool chosen = flashing.choose_water(name) == propsys::Status::ok;
  state.water = flashing.index(name);
  return chosen ? "" : "its free water " + name + " is no component of the list";
}

// Whether a phase holds more than the smoothing's tolerance (less is absent).
bool HoldsBeyondSmoothing(const PhaseState& ph, const FlashState& state) {
  return ph.amount > std::max(kPresent, state.smoothTol);
}

// SmoothEquation holds the state off equilibrium by design (what: how),
// warned of where a phase would form beyond what it allows (SmoothingAllows).
void JudgeSmoothed(Judgement& j, const std::string& what) {
  const FlashState& state = j.state;
  const std::string tolerance =
      state.smoothTolText.empty() ? std::string() : " (FLASHSMOOTHTOL " + state.smoothTolText + ")";
  FlashState held = state;
  for (PhaseState& ph : held.phases)
    if (HoldsBeyondSmoothing(ph, state)) ph.whole = true;
  // (Without their potentials the test below cannot judge them either.)
  std::vector<std::vector<double>> potentials;
  std::string why;
  const double allows = PhasePotentials(j.flashing, held.t, held.p, held.phases, &potentials, &why)
                            ? SmoothingAllows(held, potentials)
                            : 0.0;
  const Stability far =
      TestStability(j.flashing, held.t, held.p, held.phases, held.z, held.water, nullptr, kFormsBelow - allows);
  if (far.Formed()) {
    j.Warned("from which " + PhaseName(far.forming.phase) + " of " + Composition(far.forming.w, j.components) +
                 " would form (tangent-plane distance " + hlx::NumberText(far.forming.tpd) +
                 " RT), farther off than the " + hlx::NumberText(allows) +
                 " RT by which the smoothing of its equations" + tolerance +
                 " holds a state off equilibrium by design (" + what + ")",
             &far.forming, held);
    return;
  }
  j.NotCompared("FLASHBASIS is " + j.flash.basis + tolerance + ": " + kSmoothingHoldsIt + " (" + what + ")");
}

// A smoothed flash with a phase beyond the smoothing's tolerance whose
// fractions do not sum to 1 is judged as the smoothing holds it.
void JudgeSmoothedSums(Judgement& j) {
  for (const PhaseState& ph : j.state.phases) {
    const double sum = std::accumulate(ph.raw.begin(), ph.raw.end(), 0.0);
    if (HoldsBeyondSmoothing(ph, j.state) && !ph.whole) {
      JudgeSmoothed(j, "its " + ph.composition + " sums to " + hlx::NumberText(sum) + " while its " + ph.fraction +
                           " is " + hlx::NumberText(ph.amount));
      return;
    }
  }
}

// The reached phases with each other first: off equilibrium is no root of
// the flash's equations, whatever forms; by design where its smoothing or
// own distribution holds them apart.
void JudgeApart(Judgement& j) {
  const FlashState& state = j.state;
  std::vector<std::vector<double>> potentials;
  std::string why;
  // A bubble or dew point's root: its incipient phase in equilibrium with it.
  const bool incipient = j.flash.kind->reference == SystemFlash::bubbleDew;
  if (!PhasePotentials(j.flashing, state.t, state.p, state.phases, &potentials, &why, incipient)) {
    j.NotCompared("the check cannot judge it: " + why);
    return;
  }
  const Apart apart = PotentialsApart(state.phases, potentials, j.flashing.size());
  if (!apart.found) return;
  const std::string between = std::string(j.components.String(static_cast<int>(apart.component))) +
                              "'s chemical potentials in " + apart.a + " and " + apart.b + " are " +
                              hlx::NumberText(apart.by) + " RT apart";
  if (state.smooth)
    JudgeSmoothed(j, between);
  else if (!state.distribution.empty())
    j.NotCompared(state.distribution + ", which holds the liquids off equilibrium by design (" + between + ")");
  else
    j.Warned("whose phases are not in equilibrium with each other (" + between + ")", nullptr, state);
}

// Then whether a phase would form from the reached phases, and beside free
// water whether they lie above the feed as one liquid (LowerAsOneLiquid).
void JudgeForming(Judgement& j) {
  const FlashState& state = j.state;
  const Stability stability = TestStability(j.flashing, state.t, state.p, state.phases, state.z, state.water);
  std::vector<PhaseState> alone;
  double by = 0.0;
  if (stability.outcome == Stability::Outcome::stable &&
      LowerAsOneLiquid(j.flashing, state, state.t, state.p, state.phases, &alone, &by)) {
    j.Warned("whose Gibbs energy lies " + hlx::NumberText(by, 4) +
                 " RT per mole of feed above the feed's as one liquid, from which no phase would form",
             nullptr, state);
  } else if (stability.outcome == Stability::Outcome::cannotJudge) {
    j.NotCompared("the check cannot judge it: " + stability.why);
  } else if (stability.Formed()) {
    const Forming& forming = stability.forming;
    j.Warned("from which " + PhaseName(forming.phase) + " of " + Composition(forming.w, j.components) +
                 " would form (tangent-plane distance " + hlx::NumberText(forming.tpd) + " RT)",
             &forming, state);
  }
}

}  // namespace

std::vector<FlashVerdict> JudgeFlashes(const hlx::Problem& problem, const QV_StrSetValue& components,
                                       const FlashRerun& rerun) {
  std::vector<FoundFlash> found;
  FindFlashes(problem, problem.Top(), found);
  std::vector<FlashVerdict> out;
  if (found.empty()) return out;
  propsys::System system;
  const bool made = components.SetSize() > 0 && MakeSystem(components, &system);
  const std::set<const QV_VarParam*> inEquations = InEquations(problem);
  for (const FoundFlash& flash : found) {
    FlashState state = ReadState(problem, flash, components, inEquations);
    if (state.inactive) continue;
    propsys::System flashing = system;
    const std::string unjudged = !state.notCompared.empty() ? state.notCompared : WhyNoSystem(made, state, flashing);
    Judgement j{problem, components, rerun, flash, state, flashing,
                {flash.path, flash.kind->kind, flash.basis, Verdict::stable, "", "", {}}};
    if (!unjudged.empty()) j.NotCompared(unjudged);
    if (!j.judged && state.smooth) JudgeSmoothedSums(j);
    if (!j.judged) JudgeApart(j);
    if (!j.judged) JudgeForming(j);
    out.push_back(std::move(j.verdict));
  }
  return out;
}

namespace {
// The property system's state of a liquid beside free water at its T, P, Z.
bool FreeWaterState(const hlx::Problem& problem, const FoundFlash& flash, const QV_StrSetValue& components,
                    propsys::System& system, std::vector<PhaseState>& phases) {
  FlashState state;
  state.decant = true;
  const QV_REALVARIABLE *t = MemberOf(problem, flash, "T", ""), *p = MemberOf(problem, flash, "P", "");
  if (t == nullptr || p == nullptr || !std::isfinite(t->fv()) || !(p->fv() > 0.0) ||
      !WhyNoSystem(true, state, system).empty())
    return false;
  state.t = t->fv();
  state.p = p->fv();
  double sum = 0.0;
  for (int i = 0; i < components.SetSize(); ++i) {
    const QV_REALVARIABLE* z = MemberOf(problem, flash, "Z", components.String(i));
    state.z.push_back(z != nullptr && z->fv() >= 0.0 ? z->fv() : NAN);
    sum += state.z.back();
  }
  if (!(sum > 0.0)) return false;
  for (double& z : state.z) z /= sum;
  phases.assign(2, PhaseState{});
  double at = 0.0;
  std::string why;
  return ReferenceFlash(system, SystemFlash::liquidFreeWater, state, phases, &at, &at, &why);
}
}  // namespace

std::vector<std::pair<QV_REALVARIABLE*, double>> FreeWaterStart(const hlx::Problem& problem,
                                                                const QV_StrSetValue& components) {
  std::vector<std::pair<QV_REALVARIABLE*, double>> out;
  std::vector<FoundFlash> found;
  FindFlashes(problem, problem.Top(), found);
  propsys::System system;
  if (components.SetSize() == 0 || !MakeSystem(components, &system)) return out;
  const std::set<const QV_VarParam*> inEquations = InEquations(problem);
  const auto start = [&](const QV_REALVARIABLE* v, double value) {
    if (v != nullptr && v->IsSolverVariable() && std::isfinite(value))
      out.emplace_back(const_cast<QV_REALVARIABLE*>(v), value);
  };
  for (const FoundFlash& flash : found) {
    std::vector<PhaseState> phases;
    if (flash.kind->reference != SystemFlash::liquidFreeWater || !InRun(problem, flash, components, inEquations) ||
        !FreeWaterState(problem, flash, components, system, phases))
      continue;
    for (std::size_t k = 0; k < phases.size(); ++k) {
      const auto& [fraction, composition] = flash.kind->phases[k];
      start(MemberOf(problem, flash, fraction, ""), phases[k].amount);
      for (int i = 0; i < components.SetSize(); ++i)
        if (static_cast<std::size_t>(i) < phases[k].x.size())
          start(MemberOf(problem, flash, composition, components.String(i)), phases[k].x[static_cast<std::size_t>(i)]);
    }
  }
  return out;
}

// The two-phase flash in model at the given specification, as TryHolder says it.
std::string HolderOfTwoLiquids(const hlx::Problem& problem, QV_ModelType* model, const GivenSpecification& given,
                               const QV_StrSetValue& components, const FlashRerun& rerun) {
  const std::string can = kThreePhaseCan;
  std::vector<FoundFlash> found;
  FindFlashes(problem, model, found);
  const std::set<const QV_VarParam*> inEquations = InEquations(problem);
  const auto twoPhase = std::find_if(found.begin(), found.end(), [&](const FoundFlash& f) {
    return f.kind->reference == SystemFlash::vapourLiquid && InRun(problem, f, components, inEquations);
  });
  if (twoPhase == found.end()) return can + " (could not be tried: the runner found no two-phase flash in the run)";
  // The state of its specification and feed: unconverged, its Z as given.
  FlashState state;
  state.t = given.t;
  state.p = given.p;
  state.tFree = !given.tFixed;
  state.pFree = !given.pFixed;
  state.vfFixed = given.vfFixed && state.tFree != state.pFree;
  state.vf = given.vf;
  double sum = 0.0;
  for (int i = 0; i < components.SetSize(); ++i) {
    const QV_REALVARIABLE* z = MemberOf(problem, *twoPhase, "Z", components.String(i));
    state.z.push_back(z != nullptr && std::isfinite(z->fv()) && z->fv() >= 0.0 ? z->fv() : NAN);
    sum += state.z.back();
  }
  if (!(sum > 0.0)) return can + " (could not be tried: its feed Z holds no mole fractions)";
  for (double& z : state.z) z /= sum;
  propsys::System system;
  if (!MakeSystem(components, &system))
    return can + " (could not be tried: the property system has no component list of the instance's components)";
  auto [text, advice] = TryHolder(*twoPhase, problem, state, system, components, rerun);
  return advice.reached ? text + ShellLine(Shown(advice.arguments, rerun.arguments)) : text;
}

}  // namespace hlxrun
