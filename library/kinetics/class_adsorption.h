// The adsorption expression a sub-class of a generalised LHHW kinetic
// class shares among its reactions: the sum over the sub-class's
// adsorption terms of an adsorption constant times a product of component
// powers, raised to the adsorption power and divided by a fixed scale. The
// concentrations are those of the concentration type whose phase and basis
// are the sub-class's.
#pragma once

#include "basalt/generic.h"
#include "frame/container.h"
#include "kinetics/configuration_models.h"
#include "kinetics/mf2conc.h"
#include "kinetics/structures.h"

// The links of a kinetic class's models to the enclosing reaction model
// and the configuration; CLASS stands between ICFG and IRXNCFGMODEL.
#define BRINDLE_CLASS_LINKS(M, CLASS)                                               \
  M(Prop, QV_External<brindle::ArrayS<QV_FRACTION>>, CATEFF, nullptr)              \
  M(Prop, QV_External<brindle::ArrayI<QV_MF2CONC>>, DRVFORCE, nullptr)             \
  M(Prop, QV_External<brindle::ArrayS<QV_FRACTION>>, HOLDUP, nullptr)              \
  M(Prop, QV_External<QV_INTEGERPARAMETER>, ICFG, nullptr)                         \
  CLASS                                                                            \
  M(Prop, QV_External<brindle::ArrayI<QV_ZOTRXNCFGMODEL>>, IRXNCFGMODEL, nullptr)  \
  M(Prop, QV_External<brindle::ArrayS<QV_MOLWEIGHT>>, MW, nullptr)                 \
  M(Prop, QV_External<QV_PRESSURE>, P, nullptr)                                    \
  M(Prop, QV_External<brindle::ArrayS<QV_DENS_MOL>>, RHO, nullptr)                 \
  M(Prop, QV_External<QV_TEMPERATURE>, T, nullptr)                                 \
  M(Prop, QV_External<brindle::ArraySS<QV_MOLEFRACTION>>, Z, nullptr)             \
  M(Prop, QV_GLOBALSTRUCTUREREFNAME<QV_ZOTRXNCFG>, IRXNCFG, nullptr)

#define QV_GLHHWCLSDIST_MEMBERS(M)                                                                       \
  M(Global, QV_Global<QV_REALPARAMETER>, BAR_TO_N_M2, nullptr)                                           \
  M(Global, QV_Global<QV_REALPARAMETER>, C_TO_K, nullptr)                                                \
  BRINDLE_CLASS_LINKS(M, M(Prop, QV_External<QV_INTEGERPARAMETER>, ICLS, nullptr))                      \
  M(Prop, QV_INTEGERPARAMETER, ISUBCLS, "ZOT internal parameter; do not modify.")                        \
  M(Prop, QV_INTEGERPARAMETER, ICLSCONCTYPE, "ZOT internal parameter; do not modify.")                   \
  M(Prop, QV_INTEGERSET, ADSTERMSET, "Set for adsorption terms")                                         \
  M(Prop, QV_STRINGSET, ACTIVECOMPS, nullptr)                                                            \
  M(Array, brindle::ArrayS<QV_REALVARIABLE>, CONCUSER, "Concentration is user-specified units", ACTIVECOMPS) \
  M(Array, brindle::ArrayI<QV_REALVARIABLE>, LNKADS, nullptr, ADSTERMSET)                                \
  M(Array, brindle::ArrayI<QV_REALVARIABLE>, KADS, nullptr, ADSTERMSET)                                  \
  M(Prop, QV_REALVARIABLE, ADSEXPRESS, nullptr)                                                          \
  M(Prop, QV_REALVARIABLE, ADSSCALE, "Scaling factor for the adsorption expression")                     \
  M(Array, brindle::ArrayI<QV_REALVARIABLE>, KADTERMSCALE, "Scaling factor for kadterm", ADSTERMSET)      \
  M(Array, brindle::ArrayIS<QV_REALVARIABLE>, ADSCOMPDRVFORCETERM, nullptr, ADSTERMSET, ComponentList)
class BRINDLE_API QV_GLHHWCLSDIST : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, GLHHWCLSDIST, QV_GENERICMODEL, QV_GLHHWCLSDIST_MEMBERS)
  // The adsorption sum: over the terms, the constant times the product of
  // the term's factors.
  double Sigma139072448();
};
BRINDLE_CONTAINER_WRAPPERS(GLHHWCLSDIST)
BRINDLE_DECLARE_ARRAY(I, QV_GLHHWCLSDIST)

// One kinetic class of the reaction set: a class adsorption model per
// sub-class of a generalised LHHW class, none for any other class. It
// gives each its configuration and sub-class number; no equations.
#define QV_ZOTCLSDISTUNION_MEMBERS(M)                                                    \
  BRINDLE_CLASS_LINKS(M, )                                                              \
  M(Prop, QV_INTEGERPARAMETER, ICLS, "ZOT internal parameter; do not modify.")          \
  M(Prop, QV_INTEGERPARAMETER, ICLSCONCTYPE, "ZOT internal parameter; do not modify.")  \
  M(Prop, QV_INTEGERSET, QV_GLHHW_SET1, nullptr)                                        \
  M(Array, brindle::ArrayI<QV_GLHHWCLSDIST>, GLHHW, nullptr, QV_GLHHW_SET1)
class BRINDLE_API QV_ZOTCLSDISTUNION : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, ZOTCLSDISTUNION, QV_GENERICMODEL, QV_ZOTCLSDISTUNION_MEMBERS)
};
BRINDLE_CONTAINER_WRAPPERS(ZOTCLSDISTUNION)
BRINDLE_DECLARE_ARRAY(I, QV_ZOTCLSDISTUNION)
