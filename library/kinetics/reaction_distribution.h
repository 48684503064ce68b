// The per-reaction model of a reaction set: it stands for the reaction IRXN
// of the enclosing reaction model, holds the rate sub-model of the
// reaction's kinetic class (one element of the class's array while the
// reaction is on everywhere) and, while any of the reaction's statuses is
// "Off", holds none and sets its rate to zero. Its links name the enclosing
// reaction model's properties, so that the rate sub-model's own links reach
// them through it.
#pragma once

#include "basalt/generic.h"
#include "frame/container.h"
#include "kinetics/class_adsorption.h"
#include "kinetics/configuration_models.h"
#include "kinetics/equilibrium_rate.h"
#include "kinetics/glhhw.h"
#include "kinetics/lhhw.h"
#include "kinetics/mf2conc.h"
#include "kinetics/powerlaw.h"
#include "kinetics/rate_members.h"

#define QV_ZOTRXNDISTUNION_MEMBERS(M)                                                                  \
  BRINDLE_REACTION_MODEL_LINKS(M,                                                                      \
                               M(Prop, QV_External<QV_INTEGERPARAMETER>, ICFG, nullptr)                \
                               M(Prop, QV_External<brindle::ArrayI<QV_ZOTRXNCFGMODEL>>, IRXNCFGMODEL, nullptr), \
                               M(Prop, QV_External<brindle::ArrayS<QV_ZOTRXNSTATUS>>, RXNSTATUS, nullptr)) \
  M(Prop, QV_STRINGPARAMETER, IRXN, "ZOT internal parameter; do not modify.")                          \
  M(Prop, QV_STRINGPARAMETER, RXNCLASS, nullptr)                                                       \
  M(Prop, QV_INTEGERPARAMETER, ICLS, "ZOT internal parameter; do not modify.")                         \
  M(Prop, QV_INTEGERPARAMETER, ISUBCLS, "ZOT internal parameter; do not modify.")                      \
  M(Prop, QV_INTEGERPARAMETER, IRXNCONCTYPE, "ZOT internal parameter; do not modify.")                 \
  M(Prop, QV_INTEGERSET, QV_POWERLAW_SET1, nullptr)                                                    \
  M(Array, brindle::ArrayI<QV_POWERLAWRXNRATE>, POWERLAW, nullptr, QV_POWERLAW_SET1)                   \
  M(Prop, QV_INTEGERSET, QV_LHHW_SET1, nullptr)                                                        \
  M(Array, brindle::ArrayI<QV_LHHWRXNRATE>, LHHW, nullptr, QV_LHHW_SET1)                               \
  M(Prop, QV_INTEGERSET, QV_GLHHW_SET1, nullptr)                                                       \
  M(Array, brindle::ArrayI<QV_GLHHWRXNRATE>, GLHHW, nullptr, QV_GLHHW_SET1)                            \
  M(Prop, QV_INTEGERSET, QV_EQUIL_SET1, nullptr)                                                       \
  M(Array, brindle::ArrayI<QV_EQUILRXNRATE>, EQUIL, nullptr, QV_EQUIL_SET1)
class BRINDLE_API QV_ZOTRXNDISTUNION : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, ZOTRXNDISTUNION, QV_GENERICMODEL, QV_ZOTRXNDISTUNION_MEMBERS)
};
BRINDLE_CONTAINER_WRAPPERS(ZOTRXNDISTUNION)
BRINDLE_DECLARE_ARRAY(S, QV_ZOTRXNDISTUNION)

namespace brindle::kinetics {
// The kinetic classes a reaction may name, in the order of the union's
// index sets.
inline constexpr const char* kRateClasses[] = {"PowerLaw", "LHHW", "GLHHW", "Equil"};
// Whether the union's reaction is on everywhere and of class name; whether
// any of its statuses is "Off". A status that can't be found (no reaction
// named yet, or one its configuration lacks) is neither "On" nor "Off".
bool ClassHolds(QV_ZOTRXNDISTUNION& u, const char* name);
bool ReactionOff(QV_ZOTRXNDISTUNION& u);
}  // namespace brindle::kinetics
