// The rate models a unit model embeds to get the reaction rates of a
// reaction set at one point: they compute the phase's molar density and
// the components' molar weights through procedures, and link temperature,
// pressure, composition and density down into the reaction model and its
// component generation rates and heat-of-reaction correction back up.
//
//   ZOTRXNRATE        configuration models and reaction model of their own
//   ZOTRXNRATECUSTOM  the same, both held in replaceable slots of the base
//                     types (no catalyst links of their own kind changed)
//   ZOTRXNCONTAINER   the two replaceable slots alone
#pragma once

#include "basalt/generic.h"
#include "frame/container.h"
#include "kinetics/configuration_models.h"
#include "kinetics/reaction_model.h"

// The state of the reacting phase at the point, the catalyst data, the
// generation rates and the reference heats of reaction; the two variants
// describe the density and the bed voidage in their own words.
#define BRINDLE_POINT_STATE(M, RHO_DESCRIPTION, BEDVOIDAGE_DESCRIPTION)                                \
  M(Prop, QV_TEMPERATURE, T, "Temperature")                                                            \
  M(Prop, QV_PRESSURE, P, "Pressure")                                                                  \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, Z, "Mole fractions in specified phase", ComponentList)    \
  M(Array, brindle::ArrayS<QV_MOLWEIGHT>, MWS, nullptr, ComponentList)                                 \
  M(Prop, QV_DENS_MOL, RHO, RHO_DESCRIPTION)                                                           \
  M(Prop, QV_YESNO, SOLIDCATALYSTPRESENT, "Are solid-catalyzed reactions taking place?")               \
  M(Prop, QV_FRACTION, BEDVOIDAGE, BEDVOIDAGE_DESCRIPTION)                                             \
  M(Prop, QV_DENS_MASS, CATDENSITY, "Catalyst mass density")                                           \
  M(Array, brindle::ArrayS<QV_REACTION>, RATE, "Component generation rates per unit phase volume",     \
    ComponentList)                                                                                     \
  M(Array, brindle::ArrayS<QV_ENTH_MOL>, DHRXNREF, "Heat of reaction at reference conditions",         \
    BRINDLE_CFG_SET(IRXNCFG, RXNSET))

#define QV_ZOTRXNRATE_MEMBERS(M)                                                                       \
  M(Prop, QV_GLOBALSTRUCTUREREFNAME<QV_ZOTRXNCFG>, IRXNCFG, nullptr)                                   \
  M(Prop, QV_PHASETYPE, PHASE, "Phase in which reaction occurs")                                       \
  BRINDLE_POINT_STATE(M, "Molar density in specified phase", "Bed voidage")                          \
  M(Prop, QV_HEAT_REACT, QRXNCORR, nullptr)                                                            \
  M(Prop, QV_INTEGERSET, QV_IRXNCFGMODEL_SET1, nullptr)                                                \
  M(Array, brindle::ArrayI<QV_ZOTRXNCFGMODEL>, IRXNCFGMODEL, nullptr, QV_IRXNCFGMODEL_SET1)            \
  M(Prop, QV_ZOTRXNMODEL, IRXNMODEL, nullptr)
class BRINDLE_API QV_ZOTRXNRATE : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, ZOTRXNRATE, QV_GENERICMODEL, QV_ZOTRXNRATE_MEMBERS)
};
BRINDLE_CONTAINER_WRAPPERS(ZOTRXNRATE)

// The slots of the variants: the configuration models over their index
// set, and the reaction model.
#define BRINDLE_RATE_SLOTS(M)                                                                                \
  M(Prop, QV_INTEGERSET, QV_IRXNCFGMODEL_SET1, nullptr)                                                      \
  M(Slot, QV_Virtual<brindle::ArrayI<QV_ZOTRXNBASECFGMODEL>>, IRXNCFGMODEL, nullptr, QV_IRXNCFGMODEL_SET1)   \
  M(Prop, QV_Virtual<QV_ZOTRXNBASEMODEL>, IRXNMODEL, nullptr)

#define QV_ZOTRXNRATECUSTOM_MEMBERS(M)                                                                       \
  BRINDLE_RATE_SLOTS(M)                                                                                      \
  M(Prop, QV_GLOBALSTRUCTUREREFNAME<QV_ZOTRXNBASECFG>, IRXNCFG, nullptr)                                     \
  M(Prop, QV_PHASETYPE, PHASE, nullptr)                                                                      \
  BRINDLE_POINT_STATE(M, "Molar density", "Reactor bed voidage")                                            \
  M(Prop, QV_HEAT_REACT, QRXNCORR, "Heat of reaction correction to duty")
class BRINDLE_API QV_ZOTRXNRATECUSTOM : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, ZOTRXNRATECUSTOM, QV_GENERICMODEL, QV_ZOTRXNRATECUSTOM_MEMBERS)
};
BRINDLE_CONTAINER_WRAPPERS(ZOTRXNRATECUSTOM)

#define QV_ZOTRXNCONTAINER_MEMBERS(M)                                                                        \
  BRINDLE_RATE_SLOTS(M)                                                                                      \
  M(Prop, QV_INTEGERPARAMETER, IMAXCFGS, nullptr)
class BRINDLE_API QV_ZOTRXNCONTAINER : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, ZOTRXNCONTAINER, QV_GENERICMODEL, QV_ZOTRXNCONTAINER_MEMBERS)
};
BRINDLE_CONTAINER_WRAPPERS(ZOTRXNCONTAINER)
