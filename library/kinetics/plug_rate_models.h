// The rate models a plug-flow unit model embeds: at each of NPOINTS points
// of the reacting phase, the links of the single-point rate model between
// the point's state and its own reaction model, and the point's generation
// rates and heat-of-reaction correction back up. One configuration model
// serves every point.
//
//   ZOTPLUGRXNRATE        configuration and reaction models of their own
//   ZOTPLUGRXNRATECUSTOM  both arrays held in replaceable slots of the base
//                         types; no catalyst links
#pragma once

#include "basalt/generic.h"
#include "frame/container.h"
#include "frame/indexed_arrays.h"
#include "kinetics/configuration_models.h"
#include "kinetics/reaction_model.h"

// Each index set stands just before the array that takes it as its size. The assignments fill
// seven of these sets with 1..NPOINTS, one each for T, P, Z, RHO, RATE, QRXNCORR and IRXNMODEL,
// while QV_IRXNCFGMODEL_SET1 gets onlyOne because the equations read element 1 alone. A point is
// visited only while all seven sets hold it: if NPOINTS goes from 3 to 4 and QV_RHO_SET1 still
// ends at 3, point 4 is left out of every walk. A new per-point array therefore needs its own set
// here, an InitSet in the assignments and a test in Points.
#define QV_ZOTPLUGRXNRATE_MEMBERS(M)                                                                     \
  M(Prop, QV_GLOBALSTRUCTUREREFNAME<QV_ZOTRXNCFG>, IRXNCFG, nullptr)                                     \
  M(Prop, QV_INTEGERPARAMETER, NPOINTS, "Number of points at which rates are calculated")                \
  M(Prop, QV_PHASETYPE, PHASE, "Phase in which reaction occurs")                                         \
  M(Prop, QV_INTEGERSET, QV_T_SET1, nullptr)                                                             \
  M(Array, brindle::ArrayI<QV_TEMPERATURE>, T, "Temperature at each point", QV_T_SET1)                   \
  M(Prop, QV_INTEGERSET, QV_P_SET1, nullptr)                                                             \
  M(Array, brindle::ArrayI<QV_PRESSURE>, P, "Pressure at each point", QV_P_SET1)                         \
  M(Prop, QV_INTEGERSET, QV_Z_SET2, nullptr)                                                             \
  M(Array, brindle::ArraySI<QV_MOLEFRACTION>, Z, "Mole fractions in specified phase", ComponentList,     \
    QV_Z_SET2)                                                                                           \
  M(Array, brindle::ArrayS<QV_MOLWEIGHT>, MWS, nullptr, ComponentList)                                   \
  M(Prop, QV_INTEGERSET, QV_RHO_SET1, nullptr)                                                           \
  M(Array, brindle::ArrayI<QV_DENS_MOL>, RHO, "Molar density of specified phase at each point", QV_RHO_SET1) \
  M(Prop, QV_YESNO, SOLIDCATALYSTPRESENT, "Are solid-catalyzed reactions taking place?")                 \
  M(Prop, QV_FRACTION, BEDVOIDAGE, "Reactor bed voidage")                                                \
  M(Prop, QV_DENS_MASS, CATDENSITY, "Catalyst mass density")                                             \
  M(Prop, QV_INTEGERSET, QV_RATE_SET2, nullptr)                                                          \
  M(Array, brindle::ArraySI<QV_REACTION>, RATE, "Component generation rates per unit phase volume at each point", \
    ComponentList, QV_RATE_SET2)                                                                         \
  M(Array, brindle::ArrayS<QV_ENTH_MOL>, DHRXNREF, nullptr, BRINDLE_CFG_SET(IRXNCFG, RXNSET))            \
  M(Prop, QV_INTEGERSET, QV_QRXNCORR_SET1, nullptr)                                                      \
  M(Array, brindle::ArrayI<QV_HEAT_REACT>, QRXNCORR, nullptr, QV_QRXNCORR_SET1)                          \
  M(Prop, QV_INTEGERSET, QV_IRXNCFGMODEL_SET1, nullptr)                                                  \
  M(Array, brindle::ArrayI<QV_ZOTRXNCFGMODEL>, IRXNCFGMODEL, nullptr, QV_IRXNCFGMODEL_SET1)              \
  M(Prop, QV_INTEGERSET, QV_IRXNMODEL_SET1, nullptr)                                                     \
  M(Array, brindle::ArrayI<QV_ZOTRXNMODEL>, IRXNMODEL, nullptr, QV_IRXNMODEL_SET1)
// At a visited point a liquid or vapour density procedure ties RHO to T, P and Z. T and P always
// pass to that point's reaction model, but Z, RHO, RATE and QRXNCORR are linked only while
// PhaseActive holds, since those links need the reacting phase as a key. HOLDUP is held at 1 for
// each phase in the reaction model's ACTIVEPHASE. MWS and DHRXNREF do not depend on the point, so
// they are linked once, to configuration model 1. BEDVOIDAGE and CATDENSITY are linked there too,
// but only while SolidCatalyst holds.
class BRINDLE_API QV_ZOTPLUGRXNRATE : public QV_GENERICMODEL {
  // The member list is passed by name, and the definitions macro in the source file takes the same
  // list, so a member is added or removed in the list alone. The equation template takes pointers
  // to these members by name, so renaming one here must be matched there.
  BRINDLE_CONTAINER(Model, ZOTPLUGRXNRATE, QV_GENERICMODEL, QV_ZOTPLUGRXNRATE_MEMBERS)
};
// Takes the name without its QV_ prefix, as the container macro does, and stands after the closing
// brace, where the class is complete.
BRINDLE_CONTAINER_WRAPPERS(ZOTPLUGRXNRATE)

#define QV_ZOTPLUGRXNRATECUSTOM_MEMBERS(M)                                                                     \
  M(Prop, QV_INTEGERSET, QV_IRXNCFGMODEL_SET1, nullptr)                                                        \
  M(Slot, QV_Virtual<brindle::ArrayI<QV_ZOTRXNBASECFGMODEL>>, IRXNCFGMODEL, nullptr, QV_IRXNCFGMODEL_SET1)     \
  M(Prop, QV_INTEGERSET, QV_IRXNMODEL_SET1, nullptr)                                                           \
  M(Slot, QV_Virtual<brindle::ArrayI<QV_ZOTRXNBASEMODEL>>, IRXNMODEL, nullptr, QV_IRXNMODEL_SET1)              \
  M(Prop, QV_GLOBALSTRUCTUREREFNAME<QV_ZOTRXNCFG>, IRXNCFG, nullptr)                                           \
  M(Prop, QV_INTEGERPARAMETER, NPOINTS, nullptr)                                                               \
  M(Prop, QV_PHASETYPE, PHASE, nullptr)                                                                        \
  M(Prop, QV_INTEGERSET, QV_T_SET1, nullptr)                                                                   \
  M(Array, brindle::ArrayI<QV_TEMPERATURE>, T, "Temperature", QV_T_SET1)                                       \
  M(Prop, QV_INTEGERSET, QV_P_SET1, nullptr)                                                                   \
  M(Array, brindle::ArrayI<QV_PRESSURE>, P, "Pressure", QV_P_SET1)                                             \
  M(Prop, QV_INTEGERSET, QV_Z_SET2, nullptr)                                                                   \
  M(Array, brindle::ArraySI<QV_MOLEFRACTION>, Z, "Mole fractions", ComponentList, QV_Z_SET2)                   \
  M(Array, brindle::ArrayS<QV_MOLWEIGHT>, MWS, nullptr, ComponentList)                                         \
  M(Prop, QV_INTEGERSET, QV_RHO_SET1, nullptr)                                                                 \
  M(Array, brindle::ArrayI<QV_DENS_MOL>, RHO, "Molar density in specified phase", QV_RHO_SET1)                 \
  M(Prop, QV_YESNO, SOLIDCATALYSTPRESENT, nullptr)                                                             \
  M(Prop, QV_FRACTION, BEDVOIDAGE, "Reactor bed voidage")                                                      \
  M(Prop, QV_DENS_MASS, CATDENSITY, "Catalyst mass density")                                                   \
  M(Prop, QV_INTEGERSET, QV_RATE_SET2, nullptr)                                                                \
  M(Array, brindle::ArraySI<QV_REACTION>, RATE, "Component generation rates per unit phase volume at each point", \
    ComponentList, QV_RATE_SET2)                                                                               \
  M(Array, brindle::ArrayS<QV_ENTH_MOL>, DHRXNREF, "Heat of reaction at reference conditions",                 \
    BRINDLE_CFG_SET(IRXNCFG, RXNSET))                                                                          \
  M(Prop, QV_INTEGERSET, QV_QRXNCORR_SET1, nullptr)                                                            \
  M(Array, brindle::ArrayI<QV_HEAT_REACT>, QRXNCORR, "Heat of reaction correction to duty", QV_QRXNCORR_SET1)
class BRINDLE_API QV_ZOTPLUGRXNRATECUSTOM : public QV_GENERICMODEL {
  // The two slots hold arrays of the base types QV_ZOTRXNBASECFGMODEL and QV_ZOTRXNBASEMODEL. The
  // equation template is shared with the other model and reaches both arrays through base-type
  // members only, so an equation added there must not name a member that just a derived reaction
  // model has. The template is instantiated without its catalyst group, so BEDVOIDAGE and
  // CATDENSITY are not equated to the configuration model here. QRXNCORR is first set to 0 at each
  // point, a value that the correction equations then govern while the phase is active.
  BRINDLE_CONTAINER(Model, ZOTPLUGRXNRATECUSTOM, QV_GENERICMODEL, QV_ZOTPLUGRXNRATECUSTOM_MEMBERS)
};
// The name must match the one given to the container macro above and to the definitions macro in
// the source file.
BRINDLE_CONTAINER_WRAPPERS(ZOTPLUGRXNRATECUSTOM)
