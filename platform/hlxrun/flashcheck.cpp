// The check of a converged flash, in five steps: find the flash models of
// the instance by their types (FindFlashes), read the state each reached
// and what holds it off equilibrium by design (ReadState), compare the
// reached phases' chemical potentials with each other (Apart), test whether
// a phase would form from them (TestStability) and say what the runner
// found (Describe), trying a start and a basis before it advises them.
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
#include <set>

#include "catalogue.h"
#include "escaping.h"
#include "hlxexp/global.h"
#include "hlxexp/messages.h"
#include "hlxexp/parameter.h"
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

// The gas constant in GJ/kmol/K, the unit of the property system's Gibbs
// energies.
const double kR = propsys::units::gj_per_kmol(propsys::units::gas_constant);
// A tangent-plane distance (per RT and mole of the trial phase) below this
// is a phase that would form; the converged state's own rounding is far
// smaller.
constexpr double kFormsBelow = propsys::kPhaseFormsBelow;
// A phase fraction above this holds material. The phase-factor equations
// leave an absent phase a fraction of their smoothing, some 1e-11, which
// the solver's tolerance (1e-10) does not tell from 0.
constexpr double kPresent = 1e-10;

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

// An efficiency or a lock, and the fraction of the phase whose equilibrium
// with the others it relaxes.
struct Tie {
  const char* member;
  const char* phase;
};

// The flash models, told by their types (a type derived from one of them
// too): the kind, the phases their equations carry (fraction, composition;
// the vapour first when it has one) and what holds them off equilibrium by
// design. A tolerance tells a value that does so from the rounding of one
// that does not (kDesignTolerance).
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
// Members that only a flash model holds: a model with one of them whose
// type is none of the above is a flash of a kind the check does not know.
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

// The outermost model from object up that holds the switch FLASHBASIS (a
// stream's gives its sub-models theirs), as a path below top.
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

// ---------------------------------------------------------------------------
// The state a flash reached.

struct PhaseState {
  std::string fraction, composition;  // the members' names ("" fraction: the bubble or dew point's)
  Phase phase = Phase::liquid;
  bool freeWater = false;             // pure water by its model
  double amount = 0.0;
  std::vector<double> x;              // normalised
  std::vector<double> raw;            // as reached (x for a state of the property system's)
  bool whole = true;                  // its fractions as reached sum to 1
  double asReached = NAN;             // its fraction as reached (amount: normalised over the phases)

  // A phase that holds material: a fraction above 0 and a composition of
  // a phase (the fractions of one its equations hold absent need not sum
  // to 1).
  bool Present() const { return amount > kPresent && whole; }
};

struct FlashState {
  double t = 0.0, p = 0.0, h = 0.0;
  std::vector<PhaseState> phases;
  std::vector<double> z;
  bool decant = false;
  int water = -1;           // the free water's component
  bool tFree = false, pFree = false;
  // A free T (or P) that an enclosing model's fixed one gives (a stream's
  // flash): the value as the user gave it ("": none).
  std::string tGiven, pGiven;
  bool vfFixed = false;     // VF (or VFR) given, so T or P follows from it
  bool hFixed = false;      // H given, so T (or P) follows from it
  double vf = 0.0;
  bool smooth = false;      // SmoothEquation: off equilibrium by design where it is off at all
  std::string distribution; // a distribution of its own (KLLSPEC, KLLBASIS): so too, where it is off
  std::string smoothTolerance;
  double smoothTol = 0.0;   // FLASHSMOOTHTOL's value
  std::string notCompared;  // why it is not judged ("": it is)
  bool inactive = false;    // in no equation of the run
};

// A given value as the user wrote it: its 15 digits.
std::string GivenText(double v);

bool Is(const QV_STRINGPARAMETER* s, const char* text) { return s != nullptr && hlx_stricmp(s->String(), text) == 0; }

// The component the free water is: the global WATERID's ("WATER" while
// it is blank).
std::string WaterName() {
  const auto* water = dynamic_cast<const QV_STRINGPARAMETER*>(hlx::FindGlobal("WATERID"));
  return water != nullptr && *water->String() != '\0' ? water->String() : "WATER";
}

// A member of the flash, or of the enclosing model its link of that name
// follows (a flash on external state), and its element of key.
const QV_REALVARIABLE* MemberOf(const hlx::Problem& problem, const FoundFlash& flash, const std::string& name,
                                const std::string& key) {
  QV_Type* found = Nearest(problem, flash.object, name.c_str());
  if (found == nullptr) return nullptr;
  return dynamic_cast<const QV_REALVARIABLE*>(key.empty() ? found : found->FindProperty(key.c_str()));
}

// Whether the flash is in the run: its phases are in some equation (a
// stream's sub-model its VALIDPHASES does not select is in none).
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

FlashState ReadState(const hlx::Problem& problem, const FoundFlash& flash, const QV_StrSetValue& components,
                     const std::set<const QV_VarParam*>& inEquations) {
  FlashState state;
  QV_Containable* object = flash.object;
  const FlashKind& kind = *flash.kind;
  const auto member = [&](const std::string& name, const std::string& key) {
    return MemberOf(problem, flash, name, key);
  };
  const auto value = [&](const std::string& name, const std::string& key, double* v) {
    const QV_REALVARIABLE* variable = member(name, key);
    if (variable == nullptr) return false;
    *v = variable->fv();
    return std::isfinite(*v);
  };
  const auto text = [&](const char* name) { return dynamic_cast<QV_STRINGPARAMETER*>(object->FindProperty(name)); };
  const std::size_t n = static_cast<std::size_t>(components.SetSize());

  if (!InRun(problem, flash, components, inEquations)) {
    state.inactive = true;
    return state;
  }
  if (&kind == &kUnknownKind) {
    state.notCompared = "kind unknown: the check knows no phases of the type " + flash.type;
    return state;
  }
  if (kind.reference == SystemFlash::none) {
    state.notCompared = "the property system has no model of its polymer phase";
    return state;
  }
  if (const auto* salts = dynamic_cast<QV_Containable*>(object->FindProperty("SF")))
    for (QV_Type* salt : salts->ContainedObjects())
      if (const auto* s = dynamic_cast<const QV_REALVARIABLE*>(salt); s != nullptr && !(s->fv() <= 1e-8)) {
        state.notCompared = "a salt phase is present (" + hlx::Problem::PathOf(s, problem.Top()) + " " +
                            hlx::NumberText(s->fv()) + "), of which the property system has no model";
        return state;
      }
  if (!value("T", "", &state.t) || !value("P", "", &state.p) || !(state.p > 0.0)) {
    state.notCompared = "its T or P has no value";
    return state;
  }
  const auto free = [&](const char* name) {
    const QV_REALVARIABLE* v = member(name, "");
    return v != nullptr && v->IsSolverVariable() && inEquations.count(v) != 0;
  };
  const auto given = [&](const char* name) {
    const QV_REALVARIABLE* v = member(name, "");
    return v != nullptr && !v->IsSolverVariable() && inEquations.count(v) != 0;
  };
  state.tFree = free("T");
  state.pFree = free("P");
  const auto enclosingGiven = [&](const char* name, double v) -> std::string {
    const auto* e = Nearest<QV_REALVARIABLE>(problem, object == problem.Top() ? nullptr : object->Owner(), name);
    return e != nullptr && !e->IsSolverVariable() && std::fabs(e->fv() - v) <= 1e-9 * std::max(1.0, std::fabs(e->fv()))
               ? GivenText(e->fv())
               : "";
  };
  if (state.tFree) state.tGiven = enclosingGiven("T", state.t);
  if (state.pFree) state.pGiven = enclosingGiven("P", state.p);
  for (const char* name : {"VFR", "VF"}) {
    const QV_REALVARIABLE* v = member(name, "");
    if (v == nullptr || v->IsSolverVariable()) continue;
    state.vfFixed = state.tFree != state.pFree;
    state.vf = v->fv();
    break;
  }
  state.hFixed = !state.vfFixed && state.tFree != state.pFree && given("H") && value("H", "", &state.h);
  // Free water: the free-water flashes' equations hold it on every basis;
  // a three-phase flash's RIGOR goes to its procedure calls alone, so its
  // equation bases split two full liquids whatever RIGOR says.
  const bool procedureBasis = hlx_stricmp(flash.basis.substr(0, 9).c_str(), "Procedure") == 0;
  state.decant = (kind.reference == SystemFlash::byRigor && Is(text("RIGOR"), "DECANT") &&
                  (std::string(kind.kind) == "free-water" || procedureBasis)) ||
                 kind.reference == SystemFlash::liquidFreeWater;
  std::vector<double> z(n, 0.0);
  for (std::size_t k = 0; k < kind.phases.size() && kind.phases[k][1] != nullptr; ++k) {
    PhaseState ph{kind.phases[k][0] != nullptr ? kind.phases[k][0] : "", kind.phases[k][1],
                  kind.vapour && k == 0 ? Phase::vapour : Phase::liquid, false, 0.0, std::vector<double>(n), {}, true};
    ph.freeWater = state.decant && k + 1 == (kind.vapour ? 3u : 2u);
    bool ofGiven = true;  // the bubble or dew point's phase of given composition
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      const std::string c = components.String(static_cast<int>(i));
      const QV_REALVARIABLE* xi = member(ph.composition, c);
      if (xi == nullptr || !value(ph.composition, c, &ph.x[i]) || ph.x[i] < -1e-9) {
        state.notCompared = "its " + ph.composition + "(" + c + ") has no value of a mole fraction";
        return state;
      }
      ofGiven = ofGiven && !xi->IsSolverVariable();
      ph.raw.push_back(ph.x[i]);
      ph.x[i] = std::max(ph.x[i], 0.0);
      sum += ph.x[i];
    }
    // A phase without a fraction (the bubble or dew point's) is the given
    // one or the one it finds: it has a composition.
    if (ph.fraction.empty() && !(sum > 0.0)) {
      state.notCompared = "its " + ph.composition + " holds no material (every mole fraction 0)";
      return state;
    }
    if (sum > 0.0)
      for (double& xi : ph.x) xi /= sum;
    ph.whole = std::fabs(sum - 1.0) <= 1e-6;
    if (ph.fraction.empty()) {
      ph.amount = ofGiven ? 1.0 : 0.0;
    } else if (!value(ph.fraction, "", &ph.amount) || ph.amount < -1e-9) {
      state.notCompared = "its " + ph.fraction + " has no value of a fraction";
      return state;
    } else if (const QV_REALVARIABLE* f = member(ph.fraction, "");
               f->IsSolverVariable() && inEquations.count(f) == 0) {
      ph.amount = 0.0;  // a phase its VALIDPHASES leaves out: no equation holds its fraction
    }
    if (!(sum > 0.0)) ph.amount = 0.0;
    if (!ph.fraction.empty()) ph.asReached = ph.amount;
    ph.amount = std::max(ph.amount, 0.0);
    for (std::size_t i = 0; i < n; ++i) z[i] += ph.amount * ph.x[i];
    state.phases.push_back(std::move(ph));
  }
  double total = 0.0;
  for (double zi : z) total += zi;
  if (!(total > 0.0)) {
    state.notCompared = "its phases hold no material";
    return state;
  }
  for (double& zi : z) zi /= total;
  for (PhaseState& ph : state.phases) ph.amount /= total;
  // The feed is the flash's own Z where it has one that its phases hold:
  // their sum may miss it by what the equations allow (SmoothEquation's
  // fractions sum to 1 within its tolerance, FLASHSMOOTHTOL), and the split
  // of the stable state moves by that times the inverse of its phases'
  // difference.
  if (kind.reference != SystemFlash::bubbleDew) {
    double allowed = 1e-5;
    if (hlx_stricmp(flash.basis.c_str(), "SmoothEquation") == 0)
      if (const auto* tolerance = dynamic_cast<const QV_REALPARAMETER*>(object->FindProperty("FLASHSMOOTHTOL"));
          tolerance != nullptr && std::isfinite(tolerance->fv()))
        allowed = std::max(allowed, tolerance->fv());
    std::vector<double> feed(n, 0.0);
    double sum = 0.0;
    bool held = true;
    for (std::size_t i = 0; i < n && held; ++i) {
      held = value("Z", components.String(static_cast<int>(i)), &feed[i]) && feed[i] >= 0.0;
      sum += feed[i];
    }
    held = held && sum > 0.0;
    for (std::size_t i = 0; i < n && held; ++i) held = std::fabs(feed[i] / sum - z[i]) <= allowed;
    if (held)
      for (std::size_t i = 0; i < n; ++i) z[i] = feed[i] / sum;
    // A feed that does not sum to 1 (a stream's given concentrations that
    // its density does not match) leaves phases whose mole fractions sum
    // to what it sums to: no mixture's, of which nothing can be judged.
    if (held && std::fabs(sum - 1.0) > 1e-6) {
      state.notCompared = "its feed Z sums to " + hlx::NumberText(sum) + ", not 1, and the phases it reached " +
                          "hold that feed: their mole fractions are no mixture's";
      return state;
    }
  }
  state.z = std::move(z);

  // What holds it off equilibrium by design, from the values: each rule of
  // its kind. The efficiencies, the Murphree form and the locks are the
  // equation basis's; the procedure bases flash to equilibrium without them.
  const bool byEquations = !procedureBasis || (kind.reference != SystemFlash::vapourLiquid &&
                                               kind.reference != SystemFlash::byRigor);
  // A tie relaxes the equilibrium of its phase with the others (and so
  // where another phase would form from it): where that phase holds
  // material.
  const auto tieHolds = [&](const Tie& tie) {
    for (const PhaseState& ph : state.phases)
      if (ph.fraction == tie.phase && ph.Present()) return true;
    return false;
  };
  const auto fractionText = [&](const char* phase) {
    for (const PhaseState& ph : state.phases)
      if (ph.fraction == phase) return std::string(phase) + " is " + hlx::NumberText(ph.amount * total);
    return std::string(phase);
  };
  const QV_STRINGPARAMETER* form = text("EFFTYPE");
  const bool murphree = form != nullptr && !Is(form, "Vaporization");
  for (const Tie& tie : kind.efficiencies) {
    if (tie.member == nullptr || !byEquations || !tieHolds(tie)) continue;
    // A scalar efficiency, or one per component.
    std::vector<std::pair<std::string, double>> values;
    double e = 1.0;
    if (value(tie.member, "", &e)) {
      values.emplace_back(tie.member, e);
    } else {
      for (std::size_t i = 0; i < n; ++i)
        if (const std::string c = components.String(static_cast<int>(i)); value(tie.member, c, &e))
          values.emplace_back(std::string(tie.member) + "(" + c + ")", e);
    }
    for (const auto& [name, v] : values) {
      if (!(std::fabs(v - 1.0) > kDesignTolerance)) continue;
      state.notCompared =
          murphree ? "EFFTYPE is " + std::string(form->String()) + " and " + name + " is " + hlx::NumberText(v) +
                         " while " + fractionText(tie.phase) +
                         ": the Murphree form relates its vapour to the entering vapour YIN, off equilibrium by design"
                   : name + " is " + hlx::NumberText(v) + " while " + fractionText(tie.phase) +
                         ": an efficiency other than 1 holds it off equilibrium by design";
      return state;
    }
  }
  for (const Tie& tie : kind.locks) {
    double l = 0.0;
    if (tie.member == nullptr || !byEquations || !value(tie.member, "", &l) || !(std::fabs(l) > kDesignTolerance) ||
        !tieHolds(tie))
      continue;
    state.notCompared = std::string(tie.member) + " is " + hlx::NumberText(l) + " while " + fractionText(tie.phase) +
                        ": the lock holds that liquid off equilibrium by design";
    return state;
  }
  // A distribution of the model's own holds the liquids off equilibrium
  // by design where it leaves them apart (the comparison of the liquids'
  // potentials decides, JudgeFlashes); where it does not, the state is
  // judged as any other.
  if (kind.distribution) {
    const QV_STRINGPARAMETER* spec = text("KLLSPEC");
    const QV_STRINGPARAMETER* basis = text("KLLBASIS");
    if (Is(spec, "KLL correlation")) {
      state.distribution = "KLLSPEC is KLL correlation: its distribution coefficients come from the correlation "
                           "KLL_A to KLL_D, not from the property system";
    } else if (basis != nullptr && !Is(basis, "Mole")) {
      state.distribution = "KLLBASIS is " + std::string(basis->String()) +
                           ": its distribution relates the liquids' " + basis->String() +
                           " fractions by the mole fractions' coefficients";
    }
  }
  if (kind.polymerDecant && procedureBasis && Is(text("POLYMERPROP"), "Yes") && !state.decant) {
    const std::string water = WaterName();
    bool listed = false;
    for (std::size_t i = 0; i < n; ++i) listed = listed || hlx_stricmp(components.String(static_cast<int>(i)), water.c_str()) == 0;
    if (listed) {
      state.notCompared = "POLYMERPROP is Yes: the " + flash.basis + " basis's polymer flash settles the second "
                          "liquid as free water " + water + " by its own rule, where RIGOR " +
                          (text("RIGOR") != nullptr ? text("RIGOR")->String() : "") + " splits two full liquids";
      return state;
    }
  }
  // The electrolyte flash calls no flash routine: on every basis but
  // Equation its equations smooth the switch by FLASHSMOOTHTOL.
  const bool electrolyte = flash.type.rfind("PROPS_EFLASH", 0) == 0;
  if (hlx_stricmp(flash.basis.c_str(), "SmoothEquation") == 0 ||
      (electrolyte && hlx_stricmp(flash.basis.c_str(), "Equation") != 0)) {
    state.smooth = true;
    if (const auto* tolerance = dynamic_cast<const QV_REALPARAMETER*>(object->FindProperty("FLASHSMOOTHTOL")))
    {
      state.smoothTolerance = hlx::NumberText(tolerance->fv());
      state.smoothTol = tolerance->fv();
    }
  }
  return state;
}

// ---------------------------------------------------------------------------
// The stability test.

// A phase that would form: its kind and composition, and its tangent-plane
// distance from the reached phases (per RT and mole of it; negative).
using propsys::Forming;

// What the test found: a phase that would form, none, or that it cannot
// judge (and why).
struct Stability {
  enum class Outcome { stable, formed, cannotJudge } outcome = Outcome::cannotJudge;
  Forming forming;
  std::string why;
  bool Formed() const { return outcome == Outcome::formed; }
};

std::string PhaseWord(Phase phase) { return phase == Phase::vapour ? "vapour" : "liquid"; }

// The chemical potentials (per RT) of each component in each present phase
// (infinite where the phase does not hold it; free water holds water alone,
// by its model); false, why said, where the property system has none.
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

// The chemical potentials of the reached phases, per RT, that a phase which
// forms would take its material at: for each component the lowest of the
// phases that hold it (infinite where none does, which no trial takes).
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

// The reached phases compared with each other: each component that two
// present phases hold, its chemical potentials (per RT) apart by more than
// the solver's tolerance justifies. The solver ends at a scaled residual of
// 1e-10, which leaves a potential within 1e-10 RT where the component is
// plentiful and within 1e-10 over its fraction where it is scarce; the
// allowance keeps well above both. Fractions below 1e-12 are taken as no
// material.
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

// Why no phase the flash reached holds material, said as the test cannot
// judge it: one that holds material but whose mole fractions do not sum to
// 1 is said as it is.
std::string NoneHoldsMaterial(const std::vector<PhaseState>& phases) {
  for (const PhaseState& ph : phases) {
    if (!(ph.amount > kPresent) || ph.whole) continue;
    double sum = 0.0;
    for (double v : ph.raw) sum += v;
    return "no phase it reached is a mixture's: its " + ph.composition + " sums to " + hlx::NumberText(sum) +
           ", not 1" +
           (ph.fraction.empty() ? std::string()
                                : ", while its " + ph.fraction + " is " +
                                      hlx::NumberText(std::isfinite(ph.asReached) ? ph.asReached : ph.amount));
  }
  return "no phase it reached holds material";
}

// Whether a phase would form from the reached phases: the property
// system's test (propsys::System::phase_forming) against the lowest
// chemical potentials the present phases hold, its trials started from the
// present phases other than free water (water: its component, else -1). It
// cannot judge where the property system gives no potentials of a reached
// phase, where no phase holds material or where no trial could be taken.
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

// How far (per RT) SmoothEquation's design may hold a trial phase's
// tangent-plane distance from the present phases below where Equation
// holds it. The smoothed switch holds each phase's fraction b and its slack
// s (how far its mole fractions sum short of the other phase's, the
// equations' measure of its distance from forming) at b s =
// FLASHSMOOTHTOL/4, where Equation holds one of them at 0. A trial phase
// of the flash's own kinds then stops where its slack puts it, at or above
// 0; the present phases, those the test takes, are held off each other by
// their own slacks, FLASHSMOOTHTOL/(4 b), and their potentials moved by
// how far their mole fractions sum off 1, which the test's normalising
// takes out. A phase of the larger slack stands the higher: its potentials
// lie above the others' by the slacks' difference, and a phase forms at the
// lowest potentials the present phases hold (ReferencePotentials), so that
// only the slacks of the phases holding those bear on it (a vapour of a
// trace whose Y sums to 0.8 lies 0.2 RT above its liquid and moves no
// liquid that would form from that one). A phase that forms from them below
// the verdict's threshold by more than the largest of these is none the
// smoothing put there: the state is far off the stable one. The phases
// taken are those holding more than FLASHSMOOTHTOL, whose fractions the
// caller counts whole (normalised) though they sum to 1 only within the
// smoothing; one holding less is absent within it and not taken.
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
    double sum = 0.0;
    for (double v : ph.raw) sum += v;
    most = std::max(most, state.smoothTol / (4.0 * ph.amount) + std::fabs(sum - 1.0));
  }
  return most;
}

// ---------------------------------------------------------------------------
// The stable state of the flash's own phases.

// The property system's flash of the flash's phases at its own
// specification (T and P; or the one of them given with VF, or with H), in
// the flash's order of phases; false, why said, where it has none.
bool ReferenceFlash(const propsys::System& system, SystemFlash reference, const FlashState& state,
                    std::vector<PhaseState>& phases, double* t, double* p, std::string* why) {
  for (PhaseState& ph : phases) {
    ph.whole = true;
    ph.raw.clear();
    ph.asReached = NAN;
  }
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
      // Where the stable state has two liquids the two-phase flash fails,
      // which its phases cannot hold: the best they can take is sought from
      // the state they reached.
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
  // Liquids without vapour are flashed at a pressure above the feed's
  // bubble point: a liquid's Gibbs energy does not depend on the pressure,
  // so the split is the one at P.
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

// The Gibbs energy of the phases (per RT and mole of feed); false where the
// property system has none.
bool GibbsOf(const propsys::System& system, double t, double p, const std::vector<PhaseState>& phases, double* g) {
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
        *g += ph.amount * ph.x[i] * (c.values[i] / rt + std::log(ph.x[i]));
      }
  }
  return true;
}

// The vapour and liquid of the feed at T and P by successive substitution
// from the liquid x0 (K from the phases' potentials, Rachford-Rice for the
// split); false where it does not end on two phases.
bool SplitFrom(const propsys::System& system, double t, double p, const std::vector<double>& z,
               const std::vector<double>& x0, std::vector<PhaseState>& phases) {
  const std::size_t n = z.size();
  const double rt = kR * propsys::units::kelvin(t);
  std::vector<double> x = x0, y(n), k(n);
  double beta = 0.5;
  for (int iteration = 0; iteration < 300; ++iteration) {
    propsys::Values cl, cv;
    if (system.component_property(propsys::ComponentProperty::chemical_potential, Phase::liquid, t, p, x, cl, false) !=
            propsys::Status::ok ||
        system.component_property(propsys::ComponentProperty::chemical_potential, Phase::vapour, t, p, z, cv, false) !=
            propsys::Status::ok)
      return false;
    for (std::size_t i = 0; i < n; ++i)
      k[i] = std::isfinite(cv.values[i]) ? std::exp(std::min((cl.values[i] - cv.values[i]) / rt, 700.0)) : 0.0;
    // Rachford-Rice by bisection on (0, 1).
    const auto rr = [&](double b) {
      double f = 0.0;
      for (std::size_t i = 0; i < n; ++i) f += z[i] * (k[i] - 1.0) / (1.0 + b * (k[i] - 1.0));
      return f;
    };
    if (!(rr(0.0) > 0.0) || !(rr(1.0) < 0.0)) return false;
    double lo = 0.0, hi = 1.0;
    for (int i = 0; i < 100; ++i) (rr((lo + hi) / 2) > 0.0 ? lo : hi) = (lo + hi) / 2;
    beta = (lo + hi) / 2;
    double change = 0.0, sx = 0.0, sy = 0.0;
    std::vector<double> xn(n);
    for (std::size_t i = 0; i < n; ++i) {
      xn[i] = z[i] / (1.0 + beta * (k[i] - 1.0));
      y[i] = k[i] * xn[i];
      sx += xn[i];
      sy += y[i];
    }
    for (std::size_t i = 0; i < n; ++i) {
      xn[i] /= sx;
      y[i] /= sy;
      change = std::max(change, std::fabs(xn[i] - x[i]));
    }
    x.swap(xn);
    if (change < 1e-13) break;
  }
  phases[0].amount = beta;
  phases[0].x = y;
  phases[1].amount = 1.0 - beta;
  phases[1].x = x;
  return true;
}

// The two-phase state of least Gibbs energy at the flash's T and P: the
// property system's, the feed as one liquid or as one vapour, or a split
// from one of the liquids its three-phase flash finds (two liquids that do
// not mix each give a vapour-liquid state of their own; the property
// system's two-phase flash finds one). A split of the feed beside a liquid
// that another would form from may lie above the feed as one liquid (water
// and benzene at 25 C: a vapour of nearly all the benzene beside the water
// liquid, 0.39 RT above). Phases that hold another feed (the reached ones,
// where the property system's flash fails and its phases miss the feed by
// what SmoothEquation allows) are no state of it to compare: a state of the
// feed takes their place.
void LeastVapourLiquid(const propsys::System& system, const FlashState& state, double t, double p,
                       std::vector<PhaseState>& phases) {
  double best = 0.0;
  if (state.vfFixed || state.hFixed || !GibbsOf(system, t, p, phases, &best)) return;
  for (std::size_t i = 0; i < state.z.size(); ++i) {
    double held = 0.0;
    for (const PhaseState& ph : phases) held += ph.amount * ph.x[i];
    if (std::fabs(held - state.z[i]) > 1e-7) best = std::numeric_limits<double>::infinity();
  }
  const auto take = [&](std::vector<PhaseState>& other) {
    double g = 0.0;
    if (!GibbsOf(system, t, p, other, &g) || !(g < best - 1e-12)) return;
    best = g;
    phases = std::move(other);
  };
  // The feed as one phase, the vapour's amount 0 or 1 (the absent phase
  // given the feed's composition too, of no weight).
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

// The bubble or dew point's stable root: the phase of given composition at
// the temperature (or, with T given, the pressure) where another phase
// first forms from it as the free one moves from the reached value toward
// that phase's side (a vapour's: T up, P down; a liquid's: T down, P up),
// and the phase that forms there.
bool IncipientPoint(const propsys::System& system, const FlashState& state, const PhaseState& given, double* t,
                    double* p, Forming* forming) {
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
    const Stability found = TestStability(system, tt, pp, alone, state.z, -1, &other, -1e-13);
    *f = found.forming;
    return found.Formed();
  };
  const double up = (vapour ? 1.0 : -1.0) * (byPressure ? -1.0 : 1.0);
  const double from = byPressure ? std::log(state.p) : state.t;
  const double stepOne = byPressure ? 0.01 : 1.0, farthest = byPressure ? 12.0 : 400.0;
  Forming f;
  // From the reached value the search steps away from the side where the
  // phase forms, or, where it does not form there, toward it, until the
  // root lies between a value where it forms (inside) and one where it
  // does not (outside).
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
  // At the root itself the phase that forms is the incipient one: its
  // composition where it still forms.
  if (!forms(inside, forming)) return false;
  at(inside, t, p);
  return true;
}

// ---------------------------------------------------------------------------
// What the check says.

std::string Fraction(double v) { return hlx::NumberText(v == 0.0 ? 0.0 : v); }

// A given value as the user gave it: the host keeps a temperature in
// kelvin, so a fixed 59.228 C reads back as 59.22800000000001; 15
// significant digits undo that round trip.
std::string GivenText(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", v);
  return hlx::NumberText(std::strtod(text, nullptr));
}

std::string Composition(const std::vector<double>& x, const QV_StrSetValue& components) {
  std::string out;
  for (int i = 0; i < components.SetSize(); ++i)
    out += (i == 0 ? "" : ", ") + std::string(components.String(i)) + " " + Fraction(x[static_cast<std::size_t>(i)]);
  return out;
}

std::string PhaseName(Phase phase) { return phase == Phase::vapour ? "a vapour" : "a liquid"; }

// The phases as a message shows them: each fraction, then the composition
// of each phase present.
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

// How long one trial of a piece of advice may run.
constexpr int kTrialSeconds = 10;

// A run of the runner's own program with these arguments (and --json): its
// exit status and output, or why it could not be had.
struct TrialRun {
  bool ran = false;
  int status = -1;
  nlohmann::json json;
  std::string why;
};

#ifndef _WIN32
// Whether the runner's program started with these arguments, its standard
// output on a pipe (*output: the end to read) and HLXRUN_FLASH_TRIAL=1 in
// its environment; why not, where it did not.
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

// Whether the trial's output ended within the trial's time (kTrialSeconds):
// its text until it ends or the time is up.
bool ReadTrialOutput(int output, std::string* text) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kTrialSeconds);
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

// What the trial's exit says: its status and output read, and why it did
// not solve where it did not (refused, not converged, another status, no
// JSON object).
void ReadTrialExit(int status, const std::string& text, TrialRun& out) {
  out.ran = true;
  out.status = WEXITSTATUS(status);
  out.json = nlohmann::json::parse(text, nullptr, false);
  if (out.status == 2) {
    out.why = "the runner refused it: " +
              (out.json.is_object() && out.json["error"].is_string() ? out.json["error"].get<std::string>()
                                                                      : std::string("no reason given"));
  } else if (out.status == 1) {
    out.why = "its solve did not converge";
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
  const bool late = !ReadTrialOutput(output, &text);
  close(output);
  if (late) kill(child, SIGKILL);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (late) {
    out.why = "it ran past the trial's limit of " + std::to_string(kTrialSeconds) + " s";
    return out;
  }
  if (!WIFEXITED(status)) {
    out.why = "it ended without an exit status";
    return out;
  }
  ReadTrialExit(status, text, out);
  return out;
#endif
}

// A value of the state a piece of advice is to reach: the member's path
// and value, and whether it is a fraction (absolute tolerance) or T or P
// (relative).
struct Target {
  std::string path;
  double value;
  bool fraction;
};

// How near a run must end to the state advised: 1e-6; where VF follows
// from a given VFR, the equation basis's smoothed switch between the
// phases keeps VF within 5e-6 of it (and T or P within as little of the
// point), which 1e-5 allows.
constexpr double kReachedWithin = 1e-6, kReachedWithinVfr = 1e-5;

// The arguments a trial runs: the command line's, with --json where it
// lacks one.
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

// Whether the run ended at the targets (to 1e-6) with the flash at path
// judged stable; why not, where it did not.
bool Reached(const TrialRun& run, const std::string& path, const std::vector<Target>& targets, double within,
             std::string* why) {
  if (!run.why.empty()) {
    *why = run.why;
    return false;
  }
  std::string verdict;
  if (run.json.contains("flashes"))
    for (const nlohmann::json& f : run.json["flashes"])
      if (f.value("path", "") == path) verdict = f.value("verdict", "");
  if (verdict.empty()) {
    *why = "its run judged no flash at " + (path.empty() ? std::string("the top") : path);
    return false;
  }
  std::map<std::string, double> values;
  if (run.json.contains("properties"))
    for (const nlohmann::json& p : run.json["properties"])
      if (p.contains("value") && p["value"].is_number()) values[p.value("path", "")] = p["value"].get<double>();
  for (const Target& target : targets) {
    const auto found = values.find(target.path);
    if (found == values.end()) {
      *why = "its run has no value of " + target.path;
      return false;
    }
    const double off = std::fabs(found->second - target.value);
    if (off > within * (target.fraction ? 1.0 : std::max(1.0, std::fabs(target.value)))) {
      *why = "it ended at " + target.path + " " + hlx::NumberText(found->second) + ", not " +
             hlx::NumberText(target.value);
      return false;
    }
  }
  if (verdict != VerdictName(Verdict::stable)) {
    *why = "it ended at a state judged \"" + verdict + "\"";
    return false;
  }
  return true;
}

// The procedure basis that flashes at the flash's own specification.
const char* ProcedureBasis(const FlashState& state) {
  if (state.vfFixed) return state.tFree ? "ProcedurePV" : "ProcedureTV";
  if (state.hFixed && state.tFree) return "ProcedurePH";
  return "Procedure";
}

struct Said {
  std::string text;
  std::string command;
  std::vector<FlashAdvice> advice;
};

// What the three-phase flash run in place of a flash holds.
constexpr const char* kThreePhaseCan = "the three-phase flash PROPS_FLASH3 can (a vapour and two liquids)";

// Where the kind cannot hold the phase that forms: what can (a stream's
// VALIDPHASES, RIGOR=FULL in place of DECANT, or the three-phase flash in
// place of a flash run on its own: a two-phase, free-water, liquid-liquid
// flash or a liquid beside free water at its feed, a bubble or dew point
// as that flash's VFR fixed at 0 or 1 at the given phase's composition),
// tried on the procedure basis, which flashes without a start: the run
// must end with a three-phase flash judged stable at the property system's
// three-phase state. Its text and the advice.
std::pair<std::string, FlashAdvice> Holder(const FoundFlash& flash, const hlx::Problem& problem,
                                           const FlashState& state, const propsys::System& system,
                                           const QV_StrSetValue& components, const FlashRerun& rerun) {
  const bool stream = flash.object != problem.Top() &&
                      dynamic_cast<QV_STRINGPARAMETER*>(problem.Top()->FindProperty("VALIDPHASES")) != nullptr;
  const bool bubbleDew = flash.kind->reference == SystemFlash::bubbleDew;
  // The bubble or dew point's phase of given composition: the vapour (a
  // dew point) or the liquid (a bubble point).
  const std::size_t given = bubbleDew && state.phases[0].amount > 0.0 ? 0 : 1;
  const bool rigorFull = !bubbleDew && flash.kind->reference == SystemFlash::byRigor && !stream &&
                         std::string(flash.kind->kind) == "three-phase";
  const std::string can =
      stream      ? "VALIDPHASES=Vapor-Liquid-Liquid can (a vapour and two liquids)"
      : rigorFull ? "RIGOR=FULL can (a vapour and two liquids of any composition)"
      : bubbleDew ? "the three-phase flash PROPS_FLASH3 with VFR fixed at " + std::string(given == 0 ? "1" : "0") +
                        " can (a vapour and two liquids)"
                  : kThreePhaseCan;
  FlashAdvice advice{"holder", {}, false, ""};
  const auto untried = [&](const std::string& why) {
    advice.why = why;
    return std::pair{can + " (could not be tried: " + why + ")", advice};
  };
  if (rerun.arguments.empty()) return untried(rerun.why);
  if (state.hFixed) return untried("the runner tries it at a given T and P, or a given VF, alone");
  // The three-phase state it is to reach: at the flash's own specification
  // (a bubble or dew point's: its VF 0 or 1 at the given phase's
  // composition).
  std::vector<PhaseState> three(3);
  for (std::size_t k = 0; k < 3; ++k) {
    three[k].fraction = k == 0 ? "VF" : k == 1 ? "LF1" : "LF2";
    three[k].composition = k == 0 ? "Y" : k == 1 ? "X1" : "X2";
    three[k].phase = k == 0 ? Phase::vapour : Phase::liquid;
  }
  FlashState full = state;
  full.decant = false;
  if (bubbleDew) {
    full.vfFixed = true;
    full.vf = given == 0 ? 1.0 : 0.0;
    full.z = state.phases[given].x;
  }
  double t = 0.0, p = 0.0;
  std::string why;
  if (!ReferenceFlash(system, SystemFlash::byRigor, full, three, &t, &p, &why)) return untried(why);
  const std::string basis = ProcedureBasis(full);
  std::vector<std::string> arguments;
  if (stream) {
    std::vector<std::string> sets{"VALIDPHASES=Vapor-Liquid-Liquid"};
    if (!flash.basisPath.empty()) sets.push_back(flash.basisPath + "=" + basis);
    arguments = ReplacedSets(rerun.arguments, sets, &problem);
  } else if (rigorFull) {
    std::vector<std::string> sets{(flash.path.empty() ? "" : flash.path + ".") + "RIGOR=FULL"};
    if (!flash.basisPath.empty()) sets.push_back(flash.basisPath + "=" + basis);
    arguments = ReplacedSets(rerun.arguments, sets, &problem);
  } else if (flash.object == problem.Top()) {
    // The same command on the three-phase flash with the user's T, P, feed
    // (and VF or VFR where given) and globals; the values of the flash's
    // other members (starts, switches of its own) are no values of the
    // three-phase flash's. A bubble or dew point's feed is its given phase.
    const auto kept = [&](const std::string& set) {
      const std::string name = set.substr(0, set.find_first_of("(.="));
      for (const char* same : {"T", "P", "Z"})
        if (!bubbleDew || std::string(same) != "Z")
          if (hlx_stricmp(name.c_str(), same) == 0) return true;
      if (state.vfFixed && (hlx_stricmp(name.c_str(), "VF") == 0 || hlx_stricmp(name.c_str(), "VFR") == 0))
        return true;
      return problem.Find(name) == nullptr && hlx::FindGlobal(name.c_str()) != nullptr;
    };
    bool typed = false;
    for (std::size_t i = 0; i < rerun.arguments.size(); ++i) {
      const std::string& a = rerun.arguments[i];
      if (!typed && hlx_stricmp(a.c_str(), flash.type.c_str()) == 0) {
        arguments.push_back("PROPS_FLASH3");
        typed = true;
        continue;
      }
      if (a == "--set" && i + 1 < rerun.arguments.size()) {
        if (kept(rerun.arguments[i + 1])) {
          arguments.push_back(a);
          arguments.push_back(rerun.arguments[i + 1]);
        }
        ++i;
        continue;
      }
      if (a.rfind("--set=", 0) == 0 && !kept(a.substr(6))) continue;
      arguments.push_back(a);
    }
    if (!typed) return untried("the command line names no type " + flash.type);
    std::vector<std::string> sets;
    if (bubbleDew) {
      for (int i = 0; i < components.SetSize(); ++i) {
        const std::string z = std::string("Z(") + components.String(i) + ")";
        sets.push_back(z + ".SPEC=Fixed");
        sets.push_back(z + "=" + hlx::NumberText(state.phases[given].raw[static_cast<std::size_t>(i)]));
      }
      sets.push_back("VFR.SPEC=Fixed");
      sets.push_back(std::string("VFR=") + (given == 0 ? "1" : "0"));
      sets.push_back(std::string(state.tFree ? "T" : "P") + ".SPEC=Free");
    }
    sets.push_back("FLASHBASIS=" + basis);
    arguments = ReplacedSets(arguments, sets);
  } else {
    return untried("the runner does not put another type in place of a flash that " +
                   TypeOf(problem.Top()) + " holds");
  }
  advice.arguments = WithJson(arguments);
  const TrialRun run = RunTrial(rerun, advice.arguments);
  // Its three-phase flash, and the state it ended at.
  std::string path;
  bool found = false;
  if (run.why.empty() && run.json.contains("flashes"))
    for (const nlohmann::json& f : run.json["flashes"])
      if (f.value("kind", "") == "three-phase" && f.value("verdict", "") == VerdictName(Verdict::stable)) {
        path = f.value("path", "");
        found = true;
      }
  if (!run.why.empty()) {
    advice.why = run.why;
  } else if (!found) {
    advice.why = "its run has no three-phase flash judged stable";
  } else {
    std::vector<Target> targets;
    const std::string prefix = path.empty() ? "" : path + ".";
    for (const PhaseState& ph : three) {
      targets.push_back({prefix + ph.fraction, ph.amount, true});
      if (!ph.Present()) continue;
      for (int i = 0; i < components.SetSize(); ++i)
        targets.push_back({prefix + ph.composition + "(" + components.String(i) + ")",
                           ph.x[static_cast<std::size_t>(i)], true});
    }
    if (full.vfFixed) targets.push_back({prefix + (full.tFree ? "T" : "P"), full.tFree ? t : p, false});
    advice.reached = Reached(run, path, targets, full.vfFixed ? kReachedWithinVfr : kReachedWithin, &advice.why);
  }
  if (!advice.reached) return untried(advice.why);
  // Where VF follows from a given VFR, the phase factors' smoothed switch
  // keeps VF near the given fraction, not at it (within 5e-6 of it): the
  // state named is the one the run reached.
  if (full.vfFixed) {
    std::map<std::string, double> values;
    for (const nlohmann::json& v : run.json.value("properties", nlohmann::json::array()))
      if (v.contains("value") && v["value"].is_number()) values[v.value("path", "")] = v["value"].get<double>();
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
    (full.tFree ? t : p) = value(full.tFree ? "T" : "P", full.tFree ? t : p);
  }
  const std::string at =
      full.vfFixed ? (full.tFree ? " at T " + hlx::NumberText(t) : " at P " + hlx::NumberText(p)) : std::string();
  return {can + ": on the procedure basis it reaches " + PhasesText(three, components) + at +
              ", from the command line ",
          advice};
}

// HolderOfTwoLiquids: the two-phase flash in model and its state at the
// given specification, said by Holder.
std::string HolderOfFailedFlash(const hlx::Problem& problem, QV_ModelType* model, const GivenSpecification& given,
                                const QV_StrSetValue& components, const FlashRerun& rerun) {
  const std::string can = kThreePhaseCan;
  std::vector<FoundFlash> found;
  FindFlashes(problem, model, found);
  std::set<const QV_VarParam*> inEquations;
  for (const hlx::PatternEntry& e : problem.Pattern()) inEquations.insert(e.object);
  const auto twoPhase = std::find_if(found.begin(), found.end(), [&](const FoundFlash& f) {
    return f.kind->reference == SystemFlash::vapourLiquid && InRun(problem, f, components, inEquations);
  });
  if (twoPhase == found.end()) return can + " (could not be tried: the runner found no two-phase flash in the run)";
  // The state is the one its specification and feed give: its phases did
  // not converge, so the feed is its Z as given.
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
  std::vector<std::string> names;
  for (int i = 0; i < components.SetSize(); ++i) names.emplace_back(components.String(i));
  propsys::System system;
  if (propsys::System::make(names, system) != propsys::Status::ok)
    return can + " (could not be tried: the property system has no component list of the instance's components)";
  auto [text, advice] = Holder(*twoPhase, problem, state, system, components, rerun);
  return advice.reached ? text + ShellLine(Shown(advice.arguments, rerun.arguments)) : text;
}

// What the check says of a flash whose reached state is not the stable one
// (found: why not), with the stable state of its phases and the advice it
// tried to reach it.
Said Describe(const hlx::Problem& problem, const FoundFlash& flash, const FlashState& state, const std::string& found,
              const Forming* forming, const propsys::System& system, const QV_StrSetValue& components,
              const FlashRerun& rerun) {
  Said out;
  // A value an enclosing model's fixed one gives stays that value in the
  // states its own flash reaches (to the rounding of its copy).
  const auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)); };
  const auto tText = [&](double t) {
    return !state.tFree ? GivenText(t) : !state.tGiven.empty() && near(t, state.t) ? state.tGiven : hlx::NumberText(t);
  };
  const auto pText = [&](double p) {
    return !state.pFree ? GivenText(p) : !state.pGiven.empty() && near(p, state.p) ? state.pGiven : hlx::NumberText(p);
  };
  std::string said = "the " + (flash.basis.empty() ? std::string("model's equations") : flash.basis + " basis") +
                     " converged at T " + tText(state.t) + " and P " + pText(state.p) + " to " +
                     PhasesText(state.phases, components) + ", " + found + ": not the stable state. ";
  // The stable state of its own phases, and whether it is stable.
  std::vector<PhaseState> stable = state.phases;
  double t = state.t, p = state.p;
  Stability still;
  bool reached = false;
  std::string why;
  if (flash.kind->reference == SystemFlash::bubbleDew) {
    const std::size_t given = state.phases[0].amount > 0.0 ? 0 : 1;
    // A given liquid that would split: no bubble point of one vapour and
    // one liquid is stable.
    if (forming != nullptr && forming->phase == state.phases[given].phase) {
      auto [holder, advice] = Holder(flash, problem, state, system, components, rerun);
      out.text = said + "The bubble and dew point models cannot hold it (their phases: one vapour, one liquid); " +
                 holder;
      if (!advice.arguments.empty()) {
        if (advice.reached) out.command = ShellLine(Shown(advice.arguments, rerun.arguments));
        out.advice.push_back(std::move(advice));
      }
      return out;
    }
    Forming incipient;
    reached = IncipientPoint(system, state, state.phases[given], &t, &p, &incipient);
    if (reached) {
      stable[1 - given].x = incipient.w;
      stable[1 - given].raw.clear();
      stable[1 - given].whole = true;
    } else {
      why = "no point where its incipient phase forms lies within reach of the reached one";
    }
  } else {
    reached = ReferenceFlash(system, flash.kind->reference, state, stable, &t, &p, &why);
    if (reached) {
      still = TestStability(system, t, p, stable, state.z, state.water);
      // Where a phase still forms, the best a two-phase flash can take is
      // its state of least Gibbs energy.
      if (still.Formed() && flash.kind->reference == SystemFlash::vapourLiquid) {
        LeastVapourLiquid(system, state, t, p, stable);
        still = TestStability(system, t, p, stable, state.z, state.water);
      }
      if (still.outcome == Stability::Outcome::cannotJudge) {
        reached = false;
        why = "its state could not be judged: " + still.why;
      }
    }
  }
  if (!reached) {
    out.text = said + "The property system has no state of its phases at this feed to offer as the stable one (" +
               why + ")";
    return out;
  }
  const bool tMoved = state.tFree && t != state.t && !(!state.tGiven.empty() && near(t, state.t)),
             pMoved = state.pFree && p != state.p && !(!state.pGiven.empty() && near(p, state.p));
  const std::string where = " at T " + tText(t) + " and P " + pText(p);
  // A three-phase flash of two full liquids has the phases of the property
  // system's: where that flash too ends at a state from which a phase
  // forms, it missed the stable state, which no other flash is sent to.
  if (still.Formed() && flash.kind->reference == SystemFlash::byRigor && !state.decant) {
    out.text = said + "The property system's three-phase flash, of the same phases, did not reach the stable state "
               "either: it ends at " + PhasesText(stable, components) + where + ", from which " +
               PhaseName(still.forming.phase) + " of " + Composition(still.forming.w, components) +
               " would still form; the runner has no stable state to offer";
    return out;
  }
  if (still.Formed()) {
    auto [holder, advice] = Holder(flash, problem, state, system, components, rerun);
    out.text = said + "Its phases cannot hold the stable state: at the best they can take, " +
               PhasesText(stable, components) + where + ", " + PhaseName(still.forming.phase) + " of " +
               Composition(still.forming.w, components) + " would still form; " + holder;
    if (!advice.arguments.empty()) {
      if (advice.reached) out.command = ShellLine(Shown(advice.arguments, rerun.arguments));
      out.advice.push_back(std::move(advice));
    }
    return out;
  }
  said += "The stable state of its phases is " + PhasesText(stable, components) +
          (tMoved ? " at T " + hlx::NumberText(t) : "") + (pMoved ? " at P " + hlx::NumberText(p) : "") + ".";
  if (rerun.arguments.empty()) {
    out.text = said + " Neither the procedure basis nor a start at it could be tried: " + rerun.why;
    return out;
  }
  // The members of the stable state (path, value): each fraction and each
  // composition of a phase present, and T or P where they moved; the start
  // takes those its solve may change, every composition among them.
  const auto pathOf = [&](const std::string& name, const std::string& key, bool* free) {
    QV_Type* member = Nearest(problem, flash.object, name.c_str());
    QV_Type* v = member == nullptr || key.empty() ? member : member->FindProperty(key.c_str());
    const auto* variable = dynamic_cast<const QV_REALVARIABLE*>(v);
    *free = variable != nullptr && variable->IsSolverVariable();
    return v != nullptr ? hlx::Problem::PathOf(v, problem.Top()) : name;
  };
  std::vector<std::string> start;
  std::vector<Target> targets;
  for (const PhaseState& ph : stable) {
    bool free = false;
    // The bubble or dew point's phase of given composition stays as given.
    if (ph.fraction.empty() && ph.amount > 0.0) continue;
    if (!ph.fraction.empty()) {
      const std::string path = pathOf(ph.fraction, "", &free);
      targets.push_back({path, ph.amount, true});
      if (free) start.push_back(path + "=" + Fraction(ph.amount));
    }
    for (int i = 0; i < components.SetSize(); ++i) {
      const double x = ph.x[static_cast<std::size_t>(i)];
      const std::string path = pathOf(ph.composition, components.String(i), &free);
      if (ph.Present() || ph.fraction.empty()) targets.push_back({path, x, true});
      if (free) start.push_back(path + "=" + Fraction(x));
    }
  }
  bool free = false;
  if (tMoved) {
    const std::string path = pathOf("T", "", &free);
    start.push_back(path + "=" + hlx::NumberText(t));
    targets.push_back({path, t, false});
  }
  if (pMoved) {
    const std::string path = pathOf("P", "", &free);
    start.push_back(path + "=" + hlx::NumberText(p));
    targets.push_back({path, p, false});
  }
  const double within = state.vfFixed ? kReachedWithinVfr : kReachedWithin;
  const bool procedures = flash.kind->reference == SystemFlash::vapourLiquid || flash.kind->reference == SystemFlash::byRigor;
  if (!flash.basisPath.empty() && procedures) {
    std::vector<std::string> sets{flash.basisPath + "=" + ProcedureBasis(state)};
    // A three-phase flash whose equations split two full liquids while its
    // RIGOR says DECANT: the procedure basis splits them so with RIGOR FULL.
    const auto* rigor = dynamic_cast<QV_STRINGPARAMETER*>(flash.object->FindProperty("RIGOR"));
    if (flash.kind->reference == SystemFlash::byRigor && std::string(flash.kind->kind) == "three-phase" &&
        !state.decant && Is(rigor, "DECANT"))
      sets.push_back((flash.path.empty() ? "" : flash.path + ".") + "RIGOR=FULL");
    FlashAdvice advice{"basis", WithJson(ReplacedSets(rerun.arguments, sets, &problem)), false, ""};
    advice.reached = Reached(RunTrial(rerun, advice.arguments), flash.path, targets, within, &advice.why);
    // Added to the command line as it stands, where a value of it is not
    // given twice so; else the whole command line too.
    const Added added = AddedTo(rerun, sets, advice.arguments);
    said += advice.reached ? " " + added.sets + " reaches it." +
                                 (added.whole.empty() ? std::string()
                                                      : " (In place of the command line's " + added.replaced + ": " +
                                                            added.whole + ")")
                           : " The procedure basis (" + added.sets + ") could not be tried: " + advice.why + ".";
    out.advice.push_back(std::move(advice));
  }
  // SmoothEquation's own root lies off the stable state by what its
  // smoothing allows (its fractions sum to 1 within FLASHSMOOTHTOL), which
  // the split magnifies: its start is held to ten times that.
  const bool smoothed = state.smooth && 10.0 * state.smoothTol > within;
  FlashAdvice advice{"start", WithJson(ReplacedSets(rerun.arguments, start, &problem)), false, ""};
  advice.reached = Reached(RunTrial(rerun, advice.arguments), flash.path, targets,
                           smoothed ? 10.0 * state.smoothTol : within, &advice.why);
  if (advice.reached) {
    said += " The " + (flash.basis.empty() ? std::string("model's equations reach") : flash.basis + " basis reaches") +
            " it" +
            (smoothed ? " (within ten times its FLASHSMOOTHTOL " + state.smoothTolerance + ", as its smoothing allows)"
                      : std::string()) +
            " from the start (the command line's own values of these replaced): ";
    out.command = ShellLine(Shown(advice.arguments, rerun.arguments));
  } else {
    said += " A start at that state could not be tried: " + advice.why;
  }
  out.advice.push_back(std::move(advice));
  out.text = said;
  return out;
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
  if (!run.json.contains("solve") || !run.json["solve"].value("converged", false)) return "its solve did not converge";
  if (values != nullptr)
    for (const nlohmann::json& v : run.json.value("properties", nlohmann::json::array()))
      if (v.contains("value") && v["value"].is_number()) (*values)[v.value("path", "")] = v["value"].get<double>();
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

std::vector<FlashVerdict> JudgeFlashes(const hlx::Problem& problem, const QV_StrSetValue& components,
                                       const FlashRerun& rerun) {
  std::vector<FoundFlash> found;
  FindFlashes(problem, problem.Top(), found);
  std::vector<FlashVerdict> out;
  if (found.empty()) return out;
  std::vector<std::string> names;
  for (int i = 0; i < components.SetSize(); ++i) names.emplace_back(components.String(i));
  propsys::System system;
  const bool made = !names.empty() && propsys::System::make(names, system) == propsys::Status::ok;
  std::set<const QV_VarParam*> inEquations;
  for (const hlx::PatternEntry& e : problem.Pattern()) inEquations.insert(e.object);
  for (const FoundFlash& flash : found) {
    FlashVerdict verdict{flash.path, flash.kind->kind, flash.basis, Verdict::stable, "", "", {}};
    bool judged = false;
    const auto notCompared = [&](const std::string& why) {
      verdict.verdict = Verdict::notCompared;
      verdict.said = why;
      judged = true;
    };
    const auto warned = [&](const std::string& found, const Forming* forming, const propsys::System& flashing,
                            const FlashState& state) {
      Said said = Describe(problem, flash, state, found, forming, flashing, components, rerun);
      verdict.verdict = Verdict::warned;
      verdict.said = (flash.path.empty() ? "" : flash.path + ": ") + said.text;
      judged = true;
      verdict.command = said.command;
      verdict.advice = std::move(said.advice);
    };
    FlashState state = ReadState(problem, flash, components, inEquations);
    if (state.inactive) continue;
    propsys::System flashing = system;
    if (!state.notCompared.empty()) {
      notCompared(state.notCompared);
    } else if (!made) {
      notCompared("the property system has no component list of the instance's components");
    } else if (state.decant) {
      const std::string name = WaterName();
      if (flashing.choose_water(name) != propsys::Status::ok)
        notCompared("its free water " + name + " is no component of the list");
      state.water = flashing.index(name);
    }
    // SmoothEquation's smoothed switch between the phases: a phase that
    // holds more than the smoothing's tolerance while its fractions do not
    // sum to 1. One that holds less is absent within that tolerance, and
    // the phases left are judged. Off equilibrium by design, it is still
    // judged far off the stable state where a phase would form from its
    // present phases beyond what the smoothing allows (SmoothingAllows):
    // warned with that phase. The phases it takes as present are those
    // holding more than that tolerance, their fractions normalised, whether
    // or not they sum to 1.
    const auto smoothed = [&](const std::string& what) {
      const std::string tolerance =
          state.smoothTolerance.empty() ? std::string() : " (FLASHSMOOTHTOL " + state.smoothTolerance + ")";
      FlashState held = state;
      for (PhaseState& ph : held.phases)
        if (ph.amount > std::max(kPresent, state.smoothTol)) ph.whole = true;
      // (Where the property system has no potentials of them, the test
      // below cannot judge them either.)
      std::vector<std::vector<double>> potentials;
      std::string why;
      const double allows = PhasePotentials(flashing, held.t, held.p, held.phases, &potentials, &why)
                                ? SmoothingAllows(held, potentials)
                                : 0.0;
      const Stability far = TestStability(flashing, held.t, held.p, held.phases, held.z, held.water, nullptr,
                                          kFormsBelow - allows);
      if (far.Formed()) {
        warned("from which " + PhaseName(far.forming.phase) + " of " + Composition(far.forming.w, components) +
                   " would form (tangent-plane distance " + hlx::NumberText(far.forming.tpd) +
                   " RT), farther off than the " + hlx::NumberText(allows) +
                   " RT by which the smoothing of its equations" + tolerance +
                   " holds a state off equilibrium by design (" + what + ")",
               &far.forming, flashing, held);
        return;
      }
      notCompared("FLASHBASIS is " + flash.basis + tolerance +
                  ": its equations smooth the switch between the phases, which holds it off equilibrium by design (" +
                  what + ")");
    };
    if (!judged && state.smooth)
      for (const PhaseState& ph : state.phases) {
        double sum = 0.0;
        for (double v : ph.raw) sum += v;
        if (ph.amount > std::max(kPresent, state.smoothTol) && !ph.whole) {
          smoothed("its " + ph.composition + " sums to " + hlx::NumberText(sum) + " while its " + ph.fraction +
                   " is " + hlx::NumberText(ph.amount));
          break;
        }
      }
    if (!judged) {
      // The reached phases with each other first: a state off equilibrium is
      // no state of the flash's equations at their root, whatever forms.
      std::vector<std::vector<double>> potentials;
      std::string why;
      // A bubble or dew point's incipient phase is in equilibrium with the
      // given one: that is its root.
      const bool incipient = flash.kind->reference == SystemFlash::bubbleDew;
      if (!PhasePotentials(flashing, state.t, state.p, state.phases, &potentials, &why, incipient)) {
        notCompared("the check cannot judge it: " + why);
      } else if (const Apart apart = PotentialsApart(state.phases, potentials, flashing.size()); apart.found) {
        const std::string between = std::string(components.String(static_cast<int>(apart.component))) +
                                    "'s chemical potentials in " + apart.a + " and " + apart.b + " are " +
                                    hlx::NumberText(apart.by) + " RT apart";
        if (state.smooth)
          smoothed(between);
        else if (!state.distribution.empty())
          notCompared(state.distribution + ", which holds the liquids off equilibrium by design (" + between + ")");
        else
          warned("whose phases are not in equilibrium with each other (" + between + ")", nullptr, flashing, state);
      }
    }
    if (!judged) {
      const Stability stability = TestStability(flashing, state.t, state.p, state.phases, state.z, state.water);
      if (stability.outcome == Stability::Outcome::cannotJudge) {
        notCompared("the check cannot judge it: " + stability.why);
      } else if (stability.Formed()) {
        const Forming& forming = stability.forming;
        warned("from which " + PhaseName(forming.phase) + " of " + Composition(forming.w, components) +
                   " would form (tangent-plane distance " + hlx::NumberText(forming.tpd) + " RT)",
               &forming, flashing, state);
      }
    }
    out.push_back(std::move(verdict));
  }
  return out;
}

// (Defined in the unnamed namespace, where Holder names its function and
// not the catalogue's struct.)
std::string HolderOfTwoLiquids(const hlx::Problem& problem, QV_ModelType* model, const GivenSpecification& given,
                               const QV_StrSetValue& components, const FlashRerun& rerun) {
  return HolderOfFailedFlash(problem, model, given, components, rerun);
}

}  // namespace hlxrun
