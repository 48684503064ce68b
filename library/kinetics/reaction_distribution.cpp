/*
 * Decides for a single reaction which kinetic class supplies its rate model, and holds its rate at
 * zero while it is switched off. The reaction's class comes from the configuration, and its status
 * from a check of its components against the model's list. Class and statuses together then decide
 * whether a class range is {1} or empty, and the rate model in that range receives the
 * configuration's name. The statuses are read in three places: the configuration's parameters, the
 * configuration model and the enclosing model.
 */
#include "kinetics/reaction_distribution.h"

#include <optional>
#include <string>
#include <vector>

#include "frame/equations/notices.h"
#include "frame/print.h"
#include "hlxexp/value.h"

using namespace brindle::st;

namespace {
using U = QV_ZOTRXNDISTUNION;

std::string Reaction(const U& m) { return m.IRXN.String(); }

// The reaction's parameters in the configuration, or null.
QV_ZOTRXNPARAMUNION* Parameters(U& m) {
  // An unnamed reaction is not looked up, so callers get null both for a missing name and for a
  // missing configuration.
  const std::string r = Reaction(m);
  auto* cfg = static_cast<QV_ZOTRXNCFG*>(m.IRXNCFG.Dereference());
  return cfg != nullptr && !r.empty() ? cfg->RXNPARAM.At(r.c_str()) : nullptr;
}
// The pointer refers into the configuration's own parameters, so the caller must not delete it.
QV_STRINGPARAMETER* ParameterStatus(U& m) {
  QV_ZOTRXNPARAMUNION* u = Parameters(m);
  return u != nullptr ? &u->STATUS : nullptr;
}
// The configuration model's status of the reaction, or null.
QV_ZOTRXNSTATUS* ConfigurationStatus(U& m) {
  const std::string r = Reaction(m);
  auto* models = static_cast<brindle::ArrayI<QV_ZOTRXNCFGMODEL>*>(m.IRXNCFGMODEL.ExternalLink());
  // ICFG chooses among the configuration models: with ICFG 2 the status is read from model 2. A
  // missing link, or an element of another type, gives null.
  auto* icfg = static_cast<QV_INTEGERPARAMETER*>(m.ICFG.ExternalLink());
  if (models == nullptr || icfg == nullptr || r.empty()) return nullptr;
  auto* model = dynamic_cast<QV_ZOTRXNCFGMODEL*>(models->Find(icfg->v()));
  return model != nullptr ? model->RXNSTATUS.At(r.c_str()) : nullptr;
}
// The enclosing model's status of the reaction, or null.
QV_ZOTRXNSTATUS* OwnStatus(U& m) {
  // This is the same element that STATUS names below, so the status assigned at set-up is read
  // back here.
  const std::string r = Reaction(m);
  auto* statuses = static_cast<brindle::ArrayS<QV_ZOTRXNSTATUS>*>(m.RXNSTATUS.ExternalLink());
  return statuses != nullptr && !r.empty() ? statuses->At(r.c_str()) : nullptr;
}

// A null status matches no text, so a status that can't be found counts as neither "On" nor "Off".
bool Is(const QV_STRINGPARAMETER* p, const char* text) { return p != nullptr && p->v().CompareCI(text) == 0; }

// The class range of a class name: {1} while the class test holds.
QV_IntSetValue ClassRange(U& m, const char* name) {
  // The range 1 to 1 is {1}, and 1 to 0 is empty.
  return QV_IntSetValue(1, brindle::kinetics::ClassHolds(m, name) ? 1 : 0);
}
// K is the position in kRateClasses, so the order of that list must agree with the sets and rate
// models paired with 0 to 3 in the assignments.
template <int K>
constexpr auto classRange = [](U& m) { return ClassRange(m, brindle::kinetics::kRateClasses[K]); };
template <int K>
constexpr auto classMembers = [](U& m) {
  // Gives one element of value 1, or none. It uses the same test as ClassRange, so a name is
  // assigned only where the range has a member.
  return std::vector<int>(brindle::kinetics::ClassHolds(m, brindle::kinetics::kRateClasses[K]) ? 1 : 0, 1);
};

// Every component of the reaction is in this model's component list.
bool ComponentsListed(U& m) {
  QV_ZOTRXNPARAMUNION* u = Parameters(m);
  if (u == nullptr) return false;
  // The common part of both sets must equal the reaction's whole set: components A, B, C against a
  // list of A, B leave A, B, and the test fails. Extra components in the list do no harm.
  QV_StrSetValue common{QV_SetValue(u->RXNCOMPS.v())};
  common *= QV_SetValue(m.ComponentList.v());
  return common == u->RXNCOMPS.v();
}

// The name of the configuration this union follows (none while it has none).
std::optional<const char*> ConfigurationName(U& m) {
  auto* cfg = static_cast<QV_ZOTRXNCFG*>(m.IRXNCFG.Dereference());
  if (cfg == nullptr) return std::nullopt;
  return cfg->v().String();
}

// The key is worked out from the model, so RATE and STATUS address this reaction's element in the
// enclosing arrays.
constexpr auto rxn = KeyFrom([](U& m) { return Reaction(m); });
constexpr auto RATE = var(at(&U::RATE, rxn));
constexpr auto STATUS = var(at(&U::RXNSTATUS, rxn));
constexpr auto off = [](U& m) { return brindle::kinetics::ReactionOff(m); };
}  // namespace

// All three statuses must be found and be "On"; the class name is compared without regard to case.
bool brindle::kinetics::ClassHolds(QV_ZOTRXNDISTUNION& u, const char* name) {
  return u.RXNCLASS.v().CompareCI(name) == 0 && Is(ParameterStatus(u), "On") && Is(ConfigurationStatus(u), "On") &&
         Is(OwnStatus(u), "On");
}
// One "Off" is enough. This is not the opposite of ClassHolds: with two statuses "On" and the
// third not found, both are false.
bool brindle::kinetics::ReactionOff(QV_ZOTRXNDISTUNION& u) {
  return Is(ParameterStatus(u), "Off") || Is(ConfigurationStatus(u), "Off") || Is(OwnStatus(u), "Off");
}

namespace {
// A reaction that is on but names no kinetic class gets no rate model and
// its rate no equation: set-up says so.
void NoteUnknownClass(U& m) {
  // Nothing is said while the reaction or its class is still unnamed, nor for a reaction that is
  // off, whose rate has its zero equation.
  if (Reaction(m).empty() || *m.RXNCLASS.String() == '\0' || brindle::kinetics::ReactionOff(m)) return;
  for (const char* name : brindle::kinetics::kRateClasses)
    if (m.RXNCLASS.v().CompareCI(name) == 0) return;
  brindle::XjPrint(0,
                   "ZOTRXNDISTUNION: reaction %s names the kinetic class \"%s\", none of PowerLaw, LHHW, GLHHW and "
                   "Equil; it has no rate model and RATE(%s) no equation\n",
                   m.IRXN.String(), m.RXNCLASS.String(), m.IRXN.String());
}
}  // namespace

template <>
struct brindle::Tables<QV_ZOTRXNDISTUNION> {
  // Only an off reaction gets an equation for RATE from this table.
  static constexpr auto equations = Table(Group(SetUpNotice(NoteUnknownClass), If(off, IsZero(RATE))));  // 1
  static constexpr auto assignments = Assignments(
      InitSet(var(&U::QV_POWERLAW_SET1), classRange<0>), InitSet(var(&U::QV_LHHW_SET1), classRange<1>),  // 1, 2
      InitSet(var(&U::QV_GLHHW_SET1), classRange<2>), InitSet(var(&U::QV_EQUIL_SET1), classRange<3>),    // 3, 4
      Choose([](U& m) { return !Reaction(m).empty(); },
             Then(Set(var(&U::RXNCLASS),
                      [](U& m) -> std::optional<const char*> {
                        // No value is given while the parameters can't be found, whereas a
                        // reaction without a name has its class cleared by the other branch.
                        QV_ZOTRXNPARAMUNION* u = Parameters(m);
                        if (u == nullptr) return std::nullopt;
                        return u->RXNCLASS.String();
                      })),
             Else(Set(var(&U::RXNCLASS), ""))),                                               // 5, 6
      // A reaction the configuration lacks keeps its status.
      Choose(ComponentsListed, Then(Set(STATUS, "On")),
             Else(Set(STATUS, [](U& m) -> std::optional<const char*> {
               // ComponentsListed is false for two reasons, and this separates them. Only a
               // reaction that was found but has an unlisted component is set to "Off", which
               // empties its class range and brings in the zero rate equation.
               if (Parameters(m) == nullptr) return std::nullopt;
               return "Off";
             }))),  // 7, 8
      ForEvery(classMembers<0>, Set(var(at(&U::POWERLAW, ix<0>), &QV_POWERLAWRXNRATE::IRXNCFG), ConfigurationName)),  // 9
      ForEvery(classMembers<1>, Set(var(at(&U::LHHW, ix<0>), &QV_LHHWRXNRATE::IRXNCFG), ConfigurationName)),       // 10
      ForEvery(classMembers<2>, Set(var(at(&U::GLHHW, ix<0>), &QV_GLHHWRXNRATE::IRXNCFG), ConfigurationName)),     // 11
      ForEvery(classMembers<3>, Set(var(at(&U::EQUIL, ix<0>), &QV_EQUILRXNRATE::IRXNCFG), ConfigurationName)));    // 12
};

// The member list is expanded here, below the table specialisation it belongs with.
BRINDLE_CONTAINER_DEFINITIONS(ZOTRXNDISTUNION, QV_ZOTRXNDISTUNION_MEMBERS)
BRINDLE_EXPORT_ARRAY(S, QV_ZOTRXNDISTUNION)
