#include "flashcheck.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <set>

#include "checks.h"
#include "hlxexp/global.h"
#include "hlxexp/parameter.h"
#include "hlxexp/type.h"
#include "hlxexp/variable.h"
#include "propsys/propsys.h"

namespace hlxrun {

namespace {
// How the property system flashes the phases a flash model carries.
enum class Reference {
  none,            // no flash of its kind (the polymer's phase)
  vapourLiquid,    // a two-phase flash
  byRigor,         // a three-phase flash, free water ("DECANT") or two liquids ("FULL") as RIGOR says
  liquidLiquid,    // two liquids, no vapour
  liquidFreeWater  // a liquid beside free water, no vapour
};

// The flash models, each told by a member the ones before it lack: the
// phases its equations carry (fraction, composition; the vapour first when
// it has one) and the property system's flash of the same phases.
struct FlashKind {
  const char* marker;
  Reference reference;
  bool vapour;
  std::array<std::array<const char*, 2>, 3> phases;
};
constexpr FlashKind kFlashKinds[] = {
    {"PHIP", Reference::none, true, {}},
    {"RIGOR", Reference::byRigor, true, {{{"VF", "Y"}, {"LF1", "X1"}, {"LF2", "X2"}}}},
    {"KVLE", Reference::vapourLiquid, true, {{{"VF", "Y"}, {"LF", "X"}, {nullptr, nullptr}}}},
    {"VFACTOR", Reference::vapourLiquid, true, {{{"VF", "Y"}, {"LF", "X"}, {nullptr, nullptr}}}},
    {"KLLBASIS", Reference::liquidLiquid, false, {{{"LF1", "X1"}, {"LF2", "X2"}, {nullptr, nullptr}}}},
    {"KLW", Reference::liquidFreeWater, false, {{{"LF1", "X1"}, {"LF2", "X2"}, {nullptr, nullptr}}}},
};

// A phase of a flash: its fraction and composition.
struct PhaseState {
  std::string fraction, composition;  // the members' names
  propsys::Phase phase = propsys::Phase::liquid;
  double amount = 0.0;
  std::vector<double> x;
};

// The Gibbs energy of a mixture of the phases at (t, p), GJ/kmol of the
// mixture; NaN when the property system cannot give a phase's.
double Gibbs(const propsys::System& system, double t, double p, const std::vector<PhaseState>& phases) {
  double g = 0.0;
  for (const PhaseState& ph : phases) {
    if (!(ph.amount > 0.0)) continue;
    propsys::Value value;
    if (system.property(propsys::Property::gibbs, ph.phase, t, p, ph.x, value, false) != propsys::Status::ok)
      return std::nan("");
    g += ph.amount * value.value;
  }
  return g;
}

// Sets the phases to the property system's flash of their kind at (t, p)
// for the feed z, in the model's order (false: it has no answer). Liquids
// without vapour are flashed at a pressure above the feed's bubble point: a
// liquid's Gibbs energy does not depend on the pressure, so the split is
// the one at p.
bool ReferenceFlash(const propsys::System& system, Reference reference, bool decant, double t, double p,
                    const std::vector<double>& z, std::vector<PhaseState>& phases) {
  if (reference == Reference::vapourLiquid) {
    propsys::Flash2 r;
    if (system.flash2(propsys::Spec::tp, t, p, z, r, false) != propsys::Status::ok) return false;
    phases[0].amount = r.vf;
    phases[0].x = r.y;
    phases[1].amount = 1.0 - r.vf;
    phases[1].x = r.x;
    return true;
  }
  const propsys::Rigor rigor = decant ? propsys::Rigor::decant : propsys::Rigor::full;
  const bool liquids = reference == Reference::liquidLiquid || reference == Reference::liquidFreeWater;
  for (double at = p; at <= p * 1e8; at *= 100.0) {
    propsys::Flash3 r;
    if (system.flash3(propsys::Spec::tp, t, at, z, rigor, propsys::LiquidId::density, {}, r, false) !=
        propsys::Status::ok)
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
    return true;
  }
  return false;
}

// A number of a flash's message, to six digits.
std::string Digits(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", v == 0.0 ? 0.0 : v);
  return text;
}

// The phases as a message shows them: each fraction, then the composition
// of each phase present.
std::string PhasesText(const std::vector<PhaseState>& phases, const QV_StrSetValue& components) {
  std::string fractions, compositions;
  for (const PhaseState& ph : phases) {
    fractions += (fractions.empty() ? "" : ", ") + ph.fraction + " " + Digits(ph.amount);
    if (!(ph.amount > 1e-6)) continue;
    std::string x;
    for (int i = 0; i < components.SetSize(); ++i)
      x += (i == 0 ? "" : ", ") + std::string(components.String(i)) + " " + Digits(ph.x[static_cast<std::size_t>(i)]);
    compositions += (compositions.empty() ? "" : ", ") + ph.composition + " {" + x + "}";
  }
  return fractions + " (" + compositions + ")";
}

// The outermost model from object up that holds the switch FLASHBASIS (a
// stream's gives its sub-models theirs), as a path below top.
std::string BasisPath(const QV_Containable* object, const QV_Containable* top) {
  std::string path;
  for (const QV_Containable* at = object; at != nullptr; at = at == top ? nullptr : at->Owner()) {
    auto* model = const_cast<QV_Containable*>(at);
    if (dynamic_cast<QV_STRINGPARAMETER*>(model->FindProperty("FLASHBASIS")) != nullptr) {
      const std::string prefix = at == top ? "" : hlx::Problem::PathOf(at, top) + ".";
      path = prefix + "FLASHBASIS";
    }
  }
  return path;
}

// Adds to out what FlashDisagreements says of the flashes in object and
// below (inEquations: the objects the equations contain).
void CheckFlashes(const hlx::Problem& problem, QV_Containable* object, const propsys::System& system,
                  const QV_StrSetValue& components, const std::set<const QV_VarParam*>& inEquations,
                  std::vector<std::string>& out) {
  for (QV_Type* child : object->ContainedObjects()) CheckFlashes(problem, child, system, components, inEquations, out);
  if (dynamic_cast<QV_ModelType*>(object) == nullptr) return;
  const FlashKind* kind = nullptr;
  for (const FlashKind& k : kFlashKinds)
    if (object->FindProperty(k.marker) != nullptr) {
      kind = &k;
      break;
    }
  const auto* basis = dynamic_cast<QV_STRINGPARAMETER*>(object->FindProperty("FLASHBASIS"));
  if (kind == nullptr || kind->reference == Reference::none || basis == nullptr ||
      (hlx_stricmp(basis->String(), "Equation") != 0 && hlx_stricmp(basis->String(), "SmoothEquation") != 0))
    return;
  const std::string model = object == problem.Top() ? "" : hlx::Problem::PathOf(object, problem.Top());
  // A member of the flash, or of the enclosing model its link of that name
  // follows (a flash on external state), and its element of key.
  const auto member = [&](const std::string& name, const std::string& key) -> const QV_REALVARIABLE* {
    for (QV_Containable* at = object; at != nullptr; at = at == problem.Top() ? nullptr : at->Owner())
      if (QV_Type* found = at->FindProperty(name.c_str()); found != nullptr)
        return dynamic_cast<const QV_REALVARIABLE*>(key.empty() ? found : found->FindProperty(key.c_str()));
    return nullptr;
  };
  // Its path, as --set names it.
  const auto path = [&](const std::string& name, const std::string& key) {
    const QV_REALVARIABLE* variable = member(name, key);
    return variable != nullptr ? hlx::Problem::PathOf(variable, problem.Top()) : name;
  };
  // A value of the flash (one its equations determine, when needInEquation).
  const auto value = [&](const std::string& name, const std::string& key, bool needInEquation, double* v) {
    const QV_REALVARIABLE* variable = member(name, key);
    if (variable == nullptr || (needInEquation && inEquations.count(variable) == 0)) return false;
    *v = variable->fv();
    return std::isfinite(*v);
  };
  // An electrolyte with a salt phase present: the property system has no
  // flash of salts.
  if (const auto* salts = dynamic_cast<QV_Containable*>(object->FindProperty("SF")))
    for (QV_Type* salt : salts->ContainedObjects())
      if (const auto* s = dynamic_cast<const QV_REALVARIABLE*>(salt); s != nullptr && !(s->fv() <= 1e-8)) return;
  bool decant = false;
  if (kind->reference == Reference::byRigor) {
    const auto* rigor = dynamic_cast<QV_STRINGPARAMETER*>(object->FindProperty("RIGOR"));
    decant = rigor != nullptr && hlx_stricmp(rigor->String(), "DECANT") == 0;
  }
  decant = decant || kind->reference == Reference::liquidFreeWater;
  double t = 0.0, p = 0.0;
  if (!value("T", "", false, &t) || !value("P", "", false, &p) || !(p > 0.0)) return;
  const std::size_t n = static_cast<std::size_t>(components.SetSize());
  std::vector<PhaseState> phases;
  std::vector<double> z(n, 0.0);
  for (std::size_t k = 0; k < kind->phases.size() && kind->phases[k][0] != nullptr; ++k) {
    PhaseState ph{kind->phases[k][0], kind->phases[k][1],
                  kind->vapour && k == 0 ? propsys::Phase::vapour : propsys::Phase::liquid, 0.0, std::vector<double>(n)};
    if (!value(ph.fraction, "", true, &ph.amount) || ph.amount < -1e-9) return;
    for (std::size_t i = 0; i < n; ++i) {
      const std::string c = components.String(static_cast<int>(i));
      if (!value(ph.composition, c, false, &ph.x[i]) || ph.x[i] < -1e-9) return;
      ph.x[i] = std::max(ph.x[i], 0.0);
      z[i] += std::max(ph.amount, 0.0) * ph.x[i];
    }
    phases.push_back(std::move(ph));
  }
  double total = 0.0;
  for (double zi : z) total += zi;
  if (!(total > 0.0)) return;
  for (double& zi : z) zi /= total;
  for (PhaseState& ph : phases) ph.amount = std::max(ph.amount, 0.0) / total;

  propsys::System flashing = system;
  if (decant) {
    const auto* water = dynamic_cast<const QV_STRINGPARAMETER*>(hlx::FindGlobal("WATERID"));
    if (flashing.choose_water(water != nullptr && *water->String() != '\0' ? water->String() : "WATER") !=
        propsys::Status::ok)
      return;
  }
  std::vector<PhaseState> equilibrium = phases;
  if (!ReferenceFlash(flashing, kind->reference, decant, t, p, z, equilibrium)) return;
  const double reached = Gibbs(flashing, t, p, phases), lowest = Gibbs(flashing, t, p, equilibrium);
  // Gibbs energies per RT: a state a thousandth of RT above the equilibrium
  // is another state, not a rounding of it.
  const double rt = 8.314462618e-6 * (t + 273.15);
  if (!std::isfinite(reached) || !std::isfinite(lowest) || !((reached - lowest) / rt > 1e-3)) return;

  std::string start;
  for (const PhaseState& ph : equilibrium) {
    start += " --set '" + path(ph.fraction, "") + "=" + Digits(ph.amount) + "'";
    for (std::size_t i = 0; i < n; ++i)
      start += " --set '" + path(ph.composition, components.String(static_cast<int>(i))) + "=" + Digits(ph.x[i]) + "'";
  }
  out.push_back((model.empty() ? std::string() : model + ": ") + "the equation basis converged at T " + Digits(t) +
                " and P " + Digits(p) + " to " + PhasesText(phases, components) +
                ", which is not the stable state: the property system's flash of the same phases and feed gives " +
                PhasesText(equilibrium, components) + ", lower in Gibbs energy by " + Digits((reached - lowest) / rt) +
                " RT. --set " + BasisPath(object, problem.Top()) +
                "=Procedure solves it by that flash; the equation basis reaches it from the start" + start);
}
}  // namespace

std::vector<std::string> FlashDisagreements(const hlx::Problem& problem, const QV_StrSetValue& components) {
  std::vector<std::string> out;
  if (components.SetSize() == 0) return out;
  std::vector<std::string> names;
  for (int i = 0; i < components.SetSize(); ++i) names.emplace_back(components.String(i));
  propsys::System system;
  if (propsys::System::make(names, system) != propsys::Status::ok) return out;
  std::set<const QV_VarParam*> inEquations;
  for (const hlx::PatternEntry& e : problem.Pattern()) inEquations.insert(e.object);
  CheckFlashes(problem, problem.Top(), system, components, inEquations, out);
  return out;
}

}  // namespace hlxrun
