// The check of a converged flash, in four steps: find the flash models of
// the instance (FindFlashes), read the state each reached (ReadState), test
// whether a phase would form from it (TestStability) and say what the
// runner found (Describe), trying a start and a basis before it advises
// them.
#include "flashcheck.h"

#include <nlohmann/json.hpp>

#ifndef _WIN32
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <set>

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
constexpr double kFormsBelow = -1e-7;
// A phase fraction above this holds material.
constexpr double kPresent = 1e-12;

// ---------------------------------------------------------------------------
// The flash models.

// How the property system flashes the phases a flash model carries.
enum class Reference {
  none,             // no model of one of its phases (the polymer's)
  vapourLiquid,     // a two-phase flash
  byRigor,          // three phases, free water ("DECANT") or two liquids ("FULL") as RIGOR says
  liquidLiquid,     // two liquids, no vapour
  liquidFreeWater,  // a liquid beside free water, no vapour
  bubbleDew         // a phase of given composition and its incipient one
};

// The flash models, each told by a member the ones before it lack: its
// kind, the phases its equations carry (fraction, composition; the vapour
// first when it has one) and the kind and VALIDPHASES that hold a phase it
// cannot.
struct FlashKind {
  const char* marker;
  const char* kind;
  Reference reference;
  bool vapour;
  std::array<std::array<const char*, 2>, 3> phases;
};
constexpr FlashKind kFlashKinds[] = {
    {"POLYNRTL", "four-phase", Reference::none, true, {}},
    {"HALF", "bubble or dew point", Reference::bubbleDew, true, {{{nullptr, "Y"}, {nullptr, "X"}, {nullptr, nullptr}}}},
    {"RIGOR", "three-phase", Reference::byRigor, true, {{{"VF", "Y"}, {"LF1", "X1"}, {"LF2", "X2"}}}},
    {"KVLE", "two-phase", Reference::vapourLiquid, true, {{{"VF", "Y"}, {"LF", "X"}, {nullptr, nullptr}}}},
    {"VFACTOR", "two-phase", Reference::vapourLiquid, true, {{{"VF", "Y"}, {"LF", "X"}, {nullptr, nullptr}}}},
    {"KLLBASIS", "liquid-liquid", Reference::liquidLiquid, false, {{{"LF1", "X1"}, {"LF2", "X2"}, {nullptr, nullptr}}}},
    {"KLW", "liquid with free water", Reference::liquidFreeWater, false,
     {{{"LF1", "X1"}, {"LF2", "X2"}, {nullptr, nullptr}}}},
};

struct FoundFlash {
  QV_Containable* object;
  const FlashKind* kind;
  std::string path;       // below the top, "" for the top
  std::string basis;      // FLASHBASIS's value
  std::string basisPath;  // the outermost FLASHBASIS that gives it (a stream's)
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

void FindFlashes(const hlx::Problem& problem, QV_Containable* object, std::vector<FoundFlash>& out) {
  for (QV_Type* child : object->ContainedObjects()) FindFlashes(problem, child, out);
  if (dynamic_cast<QV_ModelType*>(object) == nullptr) return;
  for (const FlashKind& k : kFlashKinds) {
    if (object->FindProperty(k.marker) == nullptr) continue;
    const auto* basis = dynamic_cast<QV_STRINGPARAMETER*>(object->FindProperty("FLASHBASIS"));
    out.push_back({object, &k, object == problem.Top() ? "" : hlx::Problem::PathOf(object, problem.Top()),
                   basis != nullptr ? basis->String() : "", BasisPath(object, problem.Top())});
    return;
  }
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
  double reached = std::nan("");      // the amount as reached, before the total's normalisation (NaN: none)

  // A phase that holds material: a fraction above 0 and a composition of
  // a phase (the fractions of one its equations hold absent need not sum
  // to 1).
  bool Present() const { return amount > kPresent && whole; }
};

struct FlashState {
  double t = 0.0, p = 0.0;
  std::vector<PhaseState> phases;
  std::vector<double> z;
  bool decant = false;
  int water = -1;           // the free water's component
  bool tFree = false, pFree = false;
  bool vfFixed = false;     // VF (or VFR) given, so T or P follows from it
  double vf = 0.0;
  std::string notCompared;  // why it is not judged ("": it is)
  bool inactive = false;    // in no equation of the run
};

bool Is(const QV_STRINGPARAMETER* s, const char* text) { return s != nullptr && hlx_stricmp(s->String(), text) == 0; }

FlashState ReadState(const hlx::Problem& problem, const FoundFlash& flash, const QV_StrSetValue& components,
                     const std::set<const QV_VarParam*>& inEquations) {
  FlashState state;
  QV_Containable* object = flash.object;
  const FlashKind& kind = *flash.kind;
  // A member of the flash, or of the enclosing model its link of that name
  // follows (a flash on external state), and its element of key.
  const auto member = [&](const std::string& name, const std::string& key) -> const QV_REALVARIABLE* {
    for (QV_Containable* at = object; at != nullptr; at = at == problem.Top() ? nullptr : at->Owner())
      if (QV_Type* found = at->FindProperty(name.c_str()); found != nullptr)
        return dynamic_cast<const QV_REALVARIABLE*>(key.empty() ? found : found->FindProperty(key.c_str()));
    return nullptr;
  };
  const auto value = [&](const std::string& name, const std::string& key, double* v) {
    const QV_REALVARIABLE* variable = member(name, key);
    if (variable == nullptr) return false;
    *v = variable->fv();
    return std::isfinite(*v);
  };
  const auto text = [&](const char* name) { return dynamic_cast<QV_STRINGPARAMETER*>(object->FindProperty(name)); };
  const std::size_t n = static_cast<std::size_t>(components.SetSize());

  // A flash whose phases are in no equation is not in the run (a stream's
  // sub-model its VALIDPHASES does not select).
  bool active = false;
  const auto inRun = [&](const char* name, const std::string& key) {
    const QV_REALVARIABLE* v = name != nullptr ? member(name, key) : nullptr;
    return v != nullptr && inEquations.count(v) != 0;
  };
  for (const auto& [fraction, composition] : kind.phases)
    active = active || inRun(fraction, "") || (n > 0 && inRun(composition, components.String(0)));
  if (kind.reference == Reference::none) active = inRun("LF1", "") || inRun("PHIP", "");
  if (!active) {
    state.inactive = true;
    return state;
  }
  if (kind.reference == Reference::none) {
    state.notCompared = "the property system has no model of its polymer phase";
    return state;
  }
  // The efficiencies, the Murphree form and the locks are the equation
  // basis's; the procedure bases flash to equilibrium without them.
  const bool equationBasis =
      flash.basis.empty() || hlx_stricmp(flash.basis.c_str(), "Equation") == 0 ||
      hlx_stricmp(flash.basis.c_str(), "SmoothEquation") == 0;
  if (Is(text("PROPMODE"), "Local")) {
    state.notCompared = "PROPMODE is Local: its properties come from a parameter block fitted at the start of the "
                        "solve, not from the property system at its state";
    return state;
  }
  if (const QV_STRINGPARAMETER* form = text("EFFTYPE");
      form != nullptr && !Is(form, "Vaporization") && equationBasis) {
    state.notCompared = "EFFTYPE is " + std::string(form->String()) +
                        ": the Murphree form relates its vapour to the entering vapour YIN, off equilibrium by design";
    return state;
  }
  for (const char* efficiency : {"EFF", "EFF1", "EFF2"})
    for (std::size_t i = 0; i < n; ++i) {
      double e = 1.0;
      const std::string c = components.String(static_cast<int>(i));
      if (equationBasis && value(efficiency, c, &e) && e != 1.0) {
        state.notCompared = std::string(efficiency) + "(" + c + ") is " + hlx::NumberText(e) +
                            ": an efficiency other than 1 holds it off equilibrium by design";
        return state;
      }
    }
  // A lock relaxes the equilibrium of a liquid: off equilibrium where that
  // liquid holds material.
  for (const auto& [lock, fraction] : {std::pair{"LOCK1", "LF1"}, std::pair{"LOCK2", "LF2"}}) {
    double l = 0.0, f = 0.0;
    if (equationBasis && value(lock, "", &l) && l != 0.0 && value(fraction, "", &f) && f > kPresent) {
      state.notCompared = std::string(lock) + " is " + hlx::NumberText(l) + " while " + fraction + " is " +
                          hlx::NumberText(f) + ": the lock holds that liquid off equilibrium by design";
      return state;
    }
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
  state.tFree = free("T");
  state.pFree = free("P");
  for (const char* name : {"VFR", "VF"}) {
    const QV_REALVARIABLE* v = member(name, "");
    if (v == nullptr || v->IsSolverVariable()) continue;
    state.vfFixed = state.tFree != state.pFree;
    state.vf = v->fv();
    break;
  }
  state.decant = (kind.reference == Reference::byRigor && Is(text("RIGOR"), "DECANT")) ||
                 kind.reference == Reference::liquidFreeWater;
  std::vector<double> z(n, 0.0);
  for (std::size_t k = 0; k < kind.phases.size() && kind.phases[k][1] != nullptr; ++k) {
    PhaseState ph{kind.phases[k][0] != nullptr ? kind.phases[k][0] : "", kind.phases[k][1],
                  kind.vapour && k == 0 ? Phase::vapour : Phase::liquid, false, 0.0, std::vector<double>(n), {}, true};
    ph.freeWater = state.decant && k + 1 == (kind.vapour ? 3u : 2u);
    bool given = true;  // the bubble or dew point's phase of given composition
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      const std::string c = components.String(static_cast<int>(i));
      const QV_REALVARIABLE* xi = member(ph.composition, c);
      if (xi == nullptr || !value(ph.composition, c, &ph.x[i]) || ph.x[i] < -1e-9) {
        state.notCompared = "its " + ph.composition + "(" + c + ") has no value of a mole fraction";
        return state;
      }
      given = given && !xi->IsSolverVariable();
      ph.raw.push_back(ph.x[i]);
      ph.x[i] = std::max(ph.x[i], 0.0);
      sum += ph.x[i];
    }
    if (!(sum > 0.0)) {
      if (ph.fraction.empty()) continue;
      ph.amount = 0.0;
    }
    if (sum > 0.0)
      for (double& xi : ph.x) xi /= sum;
    ph.whole = std::fabs(sum - 1.0) <= 1e-6;
    if (ph.fraction.empty()) {
      ph.amount = given ? 1.0 : 0.0;
    } else if (!value(ph.fraction, "", &ph.amount) || ph.amount < -1e-9) {
      state.notCompared = "its " + ph.fraction + " has no value of a fraction";
      return state;
    } else if (const QV_REALVARIABLE* f = member(ph.fraction, "");
               f->IsSolverVariable() && inEquations.count(f) == 0) {
      ph.amount = 0.0;  // a phase its VALIDPHASES leaves out: no equation holds its fraction
    }
    ph.amount = std::max(ph.amount, 0.0);
    ph.reached = ph.amount;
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
  state.z = std::move(z);
  return state;
}

// ---------------------------------------------------------------------------
// The stability test.

// A phase that would form: its kind and composition, and its tangent-plane
// distance from the reached phases (per RT and mole of it; negative).
struct Forming {
  bool found = false;
  Phase phase = Phase::liquid;
  std::vector<double> w;
  double tpd = 0.0;
};

// The chemical potentials of the reached phases, per RT, that a phase which
// forms would take its material at: for each component the lowest of the
// phases that hold it (infinite where none does, which no trial takes).
std::vector<double> ReferencePotentials(const propsys::System& system, double t, double p,
                                        const std::vector<PhaseState>& phases, bool* ok) {
  const std::size_t n = system.size();
  const double rt = kR * propsys::units::kelvin(t);
  std::vector<double> mu(n, std::numeric_limits<double>::infinity());
  *ok = false;
  for (const PhaseState& ph : phases) {
    if (!ph.Present()) continue;
    propsys::Values c;
    if (system.component_property(propsys::ComponentProperty::chemical_potential, ph.phase, t, p, ph.x, c, false) !=
        propsys::Status::ok)
      return mu;
    // Free water is pure water by its model: it gives the water's potential
    // alone.
    for (std::size_t i = 0; i < n; ++i)
      if (ph.x[i] > 0.0 && (!ph.freeWater || ph.x[i] > 0.5))
        mu[i] = std::min(mu[i], c.values[i] / rt + std::log(ph.x[i]));
  }
  *ok = true;
  return mu;
}

// The tangent-plane distance of w (per RT) and the composition one step of
// successive substitution takes it to (W: unnormalised); false where the
// property system has no answer.
bool Step(const propsys::System& system, Phase phase, double t, double p, const std::vector<double>& mu,
          const std::vector<double>& w, double* tpd, std::vector<double>* next) {
  const std::size_t n = system.size();
  const double rt = kR * propsys::units::kelvin(t);
  propsys::Values c;
  if (system.component_property(propsys::ComponentProperty::chemical_potential, phase, t, p, w, c, false) !=
      propsys::Status::ok)
    return false;
  *tpd = 0.0;
  next->assign(n, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    const double ci = c.values[i] / rt;
    if (!std::isfinite(mu[i]) || !std::isfinite(ci)) continue;
    if (w[i] > 0.0) *tpd += w[i] * (std::log(w[i]) + ci - mu[i]);
    (*next)[i] = std::exp(std::min(mu[i] - ci, 700.0));
  }
  return true;
}

// The lowest tangent-plane distance a trial phase reaches from the start w,
// by successive substitution.
Forming Trial(const propsys::System& system, Phase phase, double t, double p, const std::vector<double>& mu,
              std::vector<double> w) {
  Forming best;
  best.phase = phase;
  std::vector<double> next;
  for (int iteration = 0; iteration < 300; ++iteration) {
    double tpd = 0.0;
    if (!Step(system, phase, t, p, mu, w, &tpd, &next)) break;
    if (!best.found || tpd < best.tpd) {
      best.found = true;
      best.tpd = tpd;
      best.w = w;
    }
    double sum = 0.0;
    for (double v : next) sum += v;
    if (!(sum > 0.0) || !std::isfinite(sum)) break;
    double change = 0.0;
    for (std::size_t i = 0; i < w.size(); ++i) {
      next[i] /= sum;
      change = std::max(change, std::fabs(next[i] - w[i]));
    }
    w.swap(next);
    if (change < 1e-12) break;
  }
  return best;
}

// Whether a phase would form from the reached phases: trial vapours and
// liquids started from each pure component, from each reached phase's
// composition (in the other kind of phase: the ideal estimate of the phase
// in equilibrium with it) and from it moved toward each component. Only
// the feed's molecules enter a trial. Beside free water (water: its
// component, else -1) a liquid mostly of water is that free water, which
// its model holds pure: pure water is tried in its place.
Forming TestStability(const propsys::System& system, double t, double p, const std::vector<PhaseState>& phases,
                      const std::vector<double>& z, int water, const Phase* only = nullptr,
                      double below = kFormsBelow) {
  Forming worst;
  bool ok = false;
  const std::vector<double> mu = ReferencePotentials(system, t, p, phases, &ok);
  if (!ok) return worst;
  const std::size_t n = system.size();
  std::vector<std::vector<double>> starts;
  // Ions and salts form no phase of their own, nor enter one a trial forms.
  std::vector<double> feed = z;
  for (std::size_t i = 0; i < n; ++i)
    if (system.component(i).kind != propsys::Kind::molecule) feed[i] = 0.0;
  for (std::size_t k = 0; k < n; ++k) {
    if (!(feed[k] > 0.0)) continue;
    std::vector<double> pure(n, 0.0);
    pure[k] = 1.0;
    starts.push_back(pure);
  }
  for (const PhaseState& ph : phases) {
    if (!ph.Present() || ph.freeWater) continue;
    starts.push_back(ph.x);
    for (std::size_t k = 0; k < n; ++k) {
      if (!(feed[k] > 0.0)) continue;
      std::vector<double> moved = ph.x;
      for (double& v : moved) v *= 0.9;
      moved[k] += 0.1;
      starts.push_back(moved);
    }
  }
  for (Phase phase : {Phase::vapour, Phase::liquid})
    for (std::vector<double> w : starts) {
      if (only != nullptr && phase != *only) break;
      // Only the feed's components, and in a vapour only those with an
      // ideal-gas state.
      double sum = 0.0;
      for (std::size_t i = 0; i < n; ++i) {
        const propsys::Component& c = system.component(i);
        const bool barred = phase == Phase::vapour && !(c.has_cp_ig && c.reference == propsys::Reference::gas);
        if (!(feed[i] > 0.0) || barred) w[i] = 0.0;
        sum += w[i];
      }
      if (!(sum > 0.0)) continue;
      for (double& v : w) v /= sum;
      Forming trial = Trial(system, phase, t, p, mu, w);
      if (water >= 0 && phase == Phase::liquid && trial.found && trial.w[static_cast<std::size_t>(water)] > 0.5) {
        std::vector<double> pure(n, 0.0), next;
        pure[static_cast<std::size_t>(water)] = 1.0;
        trial.found = Step(system, phase, t, p, mu, pure, &trial.tpd, &next);
        trial.w = pure;
      }
      if (trial.found && trial.tpd < below && (!worst.found || trial.tpd < worst.tpd)) worst = trial;
    }
  return worst;
}

// ---------------------------------------------------------------------------
// The stable state of the flash's own phases.

// The property system's flash of the flash's phases at its state (T and P,
// or the one of them its VF fixes), in the flash's order of phases; false
// where it has none.
bool ReferenceFlash(const propsys::System& system, Reference reference, const FlashState& state,
                    std::vector<PhaseState>& phases, double* t, double* p) {
  for (PhaseState& ph : phases) {
    ph.whole = true;
    ph.raw.clear();
    ph.reached = std::nan("");
  }
  const propsys::Spec spec =
      !state.vfFixed ? propsys::Spec::tp : (state.tFree ? propsys::Spec::pv : propsys::Spec::tv);
  const double a = spec == propsys::Spec::pv ? state.p : state.t;
  const double b = spec == propsys::Spec::tp ? state.p : state.vf;
  if (reference == Reference::vapourLiquid) {
    propsys::Flash2 r;
    if (system.flash2(spec, a, b, state.z, r, false) != propsys::Status::ok) return false;
    phases[0].amount = r.vf;
    phases[0].x = r.y;
    phases[1].amount = 1.0 - r.vf;
    phases[1].x = r.x;
    *t = r.t;
    *p = r.p;
    return true;
  }
  const propsys::Rigor rigor = state.decant ? propsys::Rigor::decant : propsys::Rigor::full;
  const bool liquids = reference == Reference::liquidLiquid || reference == Reference::liquidFreeWater;
  // Liquids without vapour are flashed at a pressure above the feed's
  // bubble point: a liquid's Gibbs energy does not depend on the pressure,
  // so the split is the one at P.
  for (double at = state.p; at <= state.p * 1e8; at *= 100.0) {
    propsys::Flash3 r;
    if (system.flash3(liquids ? propsys::Spec::tp : spec, liquids ? state.t : a, liquids ? at : b, state.z, rigor,
                      propsys::LiquidId::density, {}, r, false) != propsys::Status::ok)
      return false;
    if (liquids && r.vf > 0.0) continue;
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
  return false;
}

// The bubble or dew point's stable root: the phase of given composition at
// the temperature where another phase first forms from it as the
// temperature moves from the reached one toward that phase's side (up for
// a vapour, down for a liquid), and the phase that forms there.
bool IncipientPoint(const propsys::System& system, const FlashState& state, const PhaseState& given, double* t,
                    Forming* forming) {
  const double up = given.phase == Phase::vapour ? 1.0 : -1.0;
  const Phase other = given.phase == Phase::vapour ? Phase::liquid : Phase::vapour;
  std::vector<PhaseState> alone{given};
  alone[0].amount = 1.0;
  const auto forms = [&](double at, Forming* f) {
    // The root itself: where the distance of the phase that forms is 0.
    *f = TestStability(system, at, state.p, alone, state.z, -1, &other, -1e-13);
    return f->found;
  };
  Forming f;
  double inside = state.t, outside = state.t;
  if (!forms(inside, &f)) return false;
  for (double step = 1.0;; step *= 1.5) {
    outside = inside + up * step;
    if (std::fabs(outside - state.t) > 400.0) return false;
    if (!forms(outside, &f)) break;
    inside = outside;
  }
  for (int i = 0; i < 60 && std::fabs(outside - inside) > 1e-9; ++i) {
    const double middle = (inside + outside) / 2;
    (forms(middle, &f) ? inside : outside) = middle;
  }
  // At the root itself the phase that forms is the incipient one: its
  // composition where it still forms.
  if (!forms(inside, forming)) return false;
  *t = inside;
  return true;
}

// ---------------------------------------------------------------------------
// What the check says.

std::string Fraction(double v) { return hlx::NumberText(v == 0.0 ? 0.0 : v); }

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
    const double amount = ph.raw.empty() || std::isnan(ph.reached) ? ph.amount : ph.reached;
    if (!ph.fraction.empty()) fractions += (fractions.empty() ? "" : ", ") + ph.fraction + " " + Fraction(amount);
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

// The verdict a run of the command line gives the flash at path ("" where
// the run failed or did not converge).
// On Windows the runner tries no advice: it gives none it has not tried.
std::string TriedVerdict(const FlashRerun& rerun, const std::vector<std::string>& sets, const std::string& path) {
#ifdef _WIN32
  (void)rerun;
  (void)sets;
  (void)path;
  return "";
#else
  const std::vector<std::string> arguments = ReplacedSets(rerun.arguments, sets);
  std::vector<std::string> all{rerun.program};
  for (const std::string& a : arguments)
    if (a != "--json" && a.rfind("--json=", 0) != 0) all.push_back(a);
  all.push_back("--json");
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) return "";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> environment{"HLXRUN_FLASH_TRIAL=1"};
  for (char** e = environ; *e != nullptr; ++e)
    if (std::string(*e).rfind("HLXRUN_FLASH_TRIAL=", 0) != 0) environment.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, rerun.program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[65536];
  for (ssize_t got; spawned == 0 && (got = read(out[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(got));
  close(out[0]);
  int status = 0;
  if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "";
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object() || !json.contains("flashes")) return "";
  for (const nlohmann::json& f : json["flashes"])
    if (f.value("path", "") == path) return f.value("verdict", "");
  return "";
#endif
}

// Where the kind cannot hold the phase that forms: what can.
std::string HolderOf(const FoundFlash& flash, const hlx::Problem& problem) {
  const bool stream = flash.object != problem.Top() &&
                      dynamic_cast<QV_STRINGPARAMETER*>(problem.Top()->FindProperty("VALIDPHASES")) != nullptr;
  if (stream) return "VALIDPHASES=Vapor-Liquid-Liquid can (a vapour and two liquids)";
  return "the three-phase flash PROPS_FLASH3 can (a vapour and two liquids)";
}

std::string Describe(const hlx::Problem& problem, const FoundFlash& flash, const FlashState& state,
                     const Forming& forming, const propsys::System& system, const QV_StrSetValue& components,
                     const FlashRerun& rerun) {
  std::string said = "the " + (flash.basis.empty() ? std::string("model's equations") : flash.basis + " basis") +
                     " converged at T " + hlx::NumberText(state.t) + " and P " + hlx::NumberText(state.p) + " to " +
                     PhasesText(state.phases, components) + ", from which " + PhaseName(forming.phase) + " of " +
                     Composition(forming.w, components) + " would form (tangent-plane distance " +
                     hlx::NumberText(forming.tpd) + " RT): not the stable state. ";
  // The stable state of its own phases, and whether it is stable.
  std::vector<PhaseState> stable = state.phases;
  double t = state.t, p = state.p;
  Forming still;
  bool reached = false;
  if (flash.kind->reference == Reference::bubbleDew) {
    const std::size_t given = state.phases[0].amount > 0.0 ? 0 : 1;
    // A given liquid that would split: no bubble point of one vapour and
    // one liquid is stable.
    if (forming.phase == state.phases[given].phase)
      return said + "The bubble and dew point models cannot hold it (their phases: one vapour, one liquid); the "
                    "three-phase flash PROPS_FLASH3 with VFR fixed at " + std::string(given == 0 ? "1" : "0") +
             " can";
    Forming incipient;
    reached = IncipientPoint(system, state, state.phases[given], &t, &incipient);
    if (reached) {
      stable[1 - given].x = incipient.w;
      stable[1 - given].raw.clear();
      stable[1 - given].whole = true;
    }
  } else {
    reached = ReferenceFlash(system, flash.kind->reference, state, stable, &t, &p);
    if (reached) still = TestStability(system, t, p, stable, state.z, state.water);
  }
  if (!reached)
    return said + "The property system has no state of its phases at this feed to offer as the stable one";
  if (still.found)
    return said + "Its phases cannot hold the stable state: at the best they can take, " +
           PhasesText(stable, components) + " at T " + hlx::NumberText(t) + " and P " + hlx::NumberText(p) + ", " +
           PhaseName(still.phase) + " of " + Composition(still.w, components) + " would still form; " +
           HolderOf(flash, problem);
  said += "The stable state of its phases is " + PhasesText(stable, components) +
          (t != state.t ? " at T " + hlx::NumberText(t) : "") + (p != state.p ? " at P " + hlx::NumberText(p) : "") +
          ".";
  if (rerun.arguments.empty()) return said;
  // The start: the stable state's fractions and compositions, and T or P
  // where it moved.
  const auto pathOf = [&](const std::string& name, const std::string& key) {
    for (QV_Containable* at = flash.object; at != nullptr; at = at == problem.Top() ? nullptr : at->Owner())
      if (QV_Type* found = at->FindProperty(name.c_str()); found != nullptr) {
        QV_Type* v = key.empty() ? found : found->FindProperty(key.c_str());
        if (v != nullptr) return hlx::Problem::PathOf(v, problem.Top());
      }
    return name;
  };
  std::vector<std::string> start;
  for (const PhaseState& ph : stable) {
    // The bubble or dew point's phase of given composition stays as given.
    if (ph.fraction.empty() && ph.amount > 0.0) continue;
    if (!ph.fraction.empty()) start.push_back(pathOf(ph.fraction, "") + "=" + Fraction(ph.amount));
    for (int i = 0; i < components.SetSize(); ++i)
      start.push_back(pathOf(ph.composition, components.String(i)) + "=" + Fraction(ph.x[static_cast<std::size_t>(i)]));
  }
  if (t != state.t) start.push_back(pathOf("T", "") + "=" + hlx::NumberText(t));
  if (p != state.p) start.push_back(pathOf("P", "") + "=" + hlx::NumberText(p));
  std::string advised;
  if (!flash.basisPath.empty()) {
    const std::string procedure = state.vfFixed ? "ProcedurePV" : "Procedure";
    if (TriedVerdict(rerun, {flash.basisPath + "=" + procedure}, flash.path) == "stable")
      advised += " --set " + flash.basisPath + "=" + procedure + " reaches it.";
  }
  if (TriedVerdict(rerun, start, flash.path) == "stable")
    advised += " The " + (flash.basis.empty() ? std::string("model's equations reach") : flash.basis + " basis reaches") +
               " it from the start (the command line's own values of these replaced): " +
               ShellLine(ReplacedSets(rerun.arguments, start));
  if (advised.empty())
    advised = " Neither the procedure basis nor a start at that state reached it when the runner tried them";
  return said + advised;
}

}  // namespace

std::vector<std::string> ReplacedSets(const std::vector<std::string>& arguments, const std::vector<std::string>& sets) {
  const auto pathOf = [](const std::string& set) { return set.substr(0, set.find('=')); };
  const auto replaced = [&](const std::string& set) {
    for (const std::string& s : sets)
      if (hlx_stricmp(pathOf(s).c_str(), pathOf(set).c_str()) == 0) return true;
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

std::string ShellLine(const std::vector<std::string>& arguments) {
  std::string line = "hlxrun";
  for (const std::string& a : arguments) line += " " + QuotedIfNeeded(a);
  return line;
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
    FlashVerdict verdict{flash.path, flash.kind->kind, flash.basis, "stable", ""};
    const auto notCompared = [&](const std::string& why) {
      verdict.verdict = "not compared";
      verdict.said = why;
    };
    FlashState state = ReadState(problem, flash, components, inEquations);
    if (state.inactive) continue;
    propsys::System flashing = system;
    if (!made) {
      notCompared("the property system has no component list of the instance's components");
    } else if (!state.notCompared.empty()) {
      notCompared(state.notCompared);
    } else if (state.decant) {
      const auto* water = dynamic_cast<const QV_STRINGPARAMETER*>(hlx::FindGlobal("WATERID"));
      const std::string name = water != nullptr && *water->String() != '\0' ? water->String() : "WATER";
      if (flashing.choose_water(name) != propsys::Status::ok)
        notCompared("its free water is no component of the list");
      state.water = flashing.index(name);
    }
    if (verdict.verdict == "stable") {
      const Forming forming = TestStability(flashing, state.t, state.p, state.phases, state.z, state.water);
      if (forming.found) {
        verdict.verdict = "warned";
        verdict.said = (flash.path.empty() ? "" : flash.path + ": ") +
                       Describe(problem, flash, state, forming, flashing, components, rerun);
      }
    }
    out.push_back(std::move(verdict));
  }
  return out;
}

}  // namespace hlxrun
