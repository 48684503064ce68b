// What the single-point and plug-flow rate models share: the reacting
// phase as the configuration's active phases name it, the switches of
// their conditional links, and the name of their configuration.
#pragma once

#include <optional>
#include <string>

#include "frame/assignments.h"
#include "frame/equations/notices.h"
#include "frame/print.h"
#include "hlxexp/value.h"
#include "kinetics/configuration_models.h"
#include "kinetics/structures.h"
#include "types/parameters/sets.h"

namespace brindle::kinetics {

// The configuration a rate model's IRXNCFG names, as its base type (null
// when memory is short).
template <class M>
QV_ZOTRXNBASECFG* RateConfiguration(M& m) {
  return static_cast<QV_ZOTRXNBASECFG*>(m.IRXNCFG.Dereference());
}
// The configuration's name, handed to the sub-models' references.
template <class M>
std::optional<const char*> RateConfigurationName(M& m) {
  QV_ZOTRXNBASECFG* cfg = RateConfiguration(m);
  if (cfg == nullptr) return std::nullopt;
  return cfg->v().String();
}
// PHASE as the configuration's ACTIVEPHASE holds it ("": not active).
template <class M>
std::string ReactingPhase(M& m) {
  QV_ZOTRXNBASECFG* cfg = RateConfiguration(m);
  if (cfg == nullptr) return "";
  const XJValue& phases = cfg->ACTIVEPHASE.v();
  for (int k = 0; k < phases.SetSize(); ++k)
    if (XJValue::CompareCI(phases.String(k), m.PHASE.String()) == 0) return phases.String(k);
  return "";
}
template <class M>
bool PhaseActive(M& m) {
  return !ReactingPhase(m).empty();
}
// The type's name as messages give it ("ZOTRXNRATE").
template <class M>
const char* TypeName() {
  static const std::string name = [] {
    std::string id = M::QV_ContainerId();
    const std::size_t space = id.find(' '), tab = id.find('\t');
    return id.substr(space + 1, tab - space - 1);
  }();
  return name.c_str();
}

// The links to the reaction model read its variables at PHASE: a phase the
// configuration does not make active has none, and those links are left
// out (in every walk alike), which set-up says. Said only of a
// configuration the model names: without one nothing is active.
template <class M>
void NoteInactivePhase(M& m) {
  if (PhaseActive(m) || *m.IRXNCFG.String() == '\0') return;
  brindle::XjPrint(0,
                   "%s: PHASE \"%s\" is not an active phase of the reaction-set configuration %s; the links of the "
                   "composition, density, generation rates and heat correction to the reaction model are left out\n",
                   TypeName<M>(), m.PHASE.String(), m.IRXNCFG.String());
}
inline constexpr auto inactivePhaseNotice = brindle::st::SetUpNotice([](auto& m) { NoteInactivePhase(m); });

// Assignment values: the configuration's name, the set {1}.
inline constexpr auto configurationName = [](auto& m) { return RateConfigurationName(m); };
inline constexpr auto onlyOne = [](auto&) { return QV_IntSetValue(1, 1); };
// The configuration model of the set {1} follows the rate model's
// configuration.
template <class M>
constexpr auto NameConfigurationModel() {
  using namespace brindle::st;
  return ForEvery(Range{1, 1}, Set(var(at(&M::IRXNCFGMODEL, ix<0>), &QV_ZOTRXNBASECFGMODEL::IRXNCFG), configurationName));
}

// The molecular weights are asked for over the components: a model given
// none (yet) makes no call.
inline constexpr auto hasComponents = [](auto& m) { return m.ComponentList.v().SetSize() > 0; };

// The call identifiers of a rate model's three procedure statements.
struct CallIds {
  int molWeights, liquidDensity, vapourDensity;
};

// The liquid density procedure for "Liquid", "Liquid1" and "Liquid2"; the
// vapour one for "Vapor".
template <class M>
bool LiquidPhase(M& m) {
  return StringInSet(m.PHASE.String(), QV_StrSetValue("Liquid\"Liquid1\"Liquid2\"")) != 0;
}
template <class M>
bool VapourPhase(M& m) {
  return m.PHASE.v().CompareCI("Vapor") == 0;
}
template <class M>
bool SolidCatalyst(M& m) {
  return m.SOLIDCATALYSTPRESENT.v().CompareCI("Yes") == 0;
}
// Heats of reaction are linked and computed as the configuration says:
// the reaction models and the rate models read this one switch.
template <class M>
bool CalculatesHeat(M& m) {
  QV_ZOTRXNBASECFG* cfg = RateConfiguration(m);
  return cfg != nullptr && cfg->CALCHEATOFREACTION.v().CompareCI("Yes") == 0;
}

}  // namespace brindle::kinetics
