// The concentrations of one phase on the basis a reaction's driving force
// is written in (mole or mass fraction, molarity, molality, partial
// pressure, mass concentration, activity-corrected mole fraction or
// molality, fugacity, activity), from its mole fractions and properties.
// A reaction model holds one per concentration type of its configuration;
// ICFG, IRXNCFGMODEL, P and T are links to the enclosing model's.
#pragma once

#include "basalt/generic.h"
#include "frame/container.h"
#include "kinetics/configuration_models.h"
#include "types/parameters/globals.h"
#include "types/variables/string_arrays.h"
#include "types/variables/variable_types.h"

#define QV_MF2CONC_MEMBERS(M)                                                                   \
  M(Global, QV_Global<QV_REALPARAMETER>, BAR_TO_N_M2, nullptr)                                  \
  M(Global, QV_Global<QV_REALPARAMETER>, KMOLE_TO_MOLE, nullptr)                                \
  M(Global, QV_Global<QV_STRINGPARAMETER>, WATERID, "Water component ID")                       \
  M(Prop, QV_External<QV_INTEGERPARAMETER>, ICFG, nullptr)                                      \
  M(Prop, QV_External<brindle::ArrayI<QV_ZOTRXNCFGMODEL>>, IRXNCFGMODEL, nullptr)               \
  M(Prop, QV_External<QV_PRESSURE>, P, nullptr)                                                 \
  M(Prop, QV_External<QV_TEMPERATURE>, T, nullptr)                                              \
  M(Prop, QV_REALPARAMETER, P_REF, nullptr)                                                     \
  M(Prop, QV_STRINGPARAMETER, PHASE, "Phase of Conc")                                           \
  M(Prop, QV_STRINGPARAMETER, CBASIS, "Concentration basis used in Conc")                       \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, Z, nullptr, ComponentList)                         \
  M(Array, brindle::ArrayS<QV_POS_LARGE>, CONC, nullptr, ComponentList)                         \
  M(Prop, QV_DENS_MOL, RHO, nullptr)                                                            \
  M(Prop, QV_MOLWEIGHT, MW, nullptr)                                                            \
  M(Array, brindle::ArrayS<QV_FUGA_VAP>, FUGA_COEFF_VAP, nullptr, ComponentList)                \
  M(Array, brindle::ArrayS<QV_FUGA_LIQ>, FUGA_COEFF_LIQ, nullptr, ComponentList)                \
  M(Array, brindle::ArrayS<QV_ACT_COEFF_LIQ>, GAMMA, nullptr, ComponentList)
class BRINDLE_API QV_MF2CONC : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, MF2CONC, QV_GENERICMODEL, QV_MF2CONC_MEMBERS)
};
BRINDLE_CONTAINER_WRAPPERS(MF2CONC)
BRINDLE_DECLARE_ARRAY(I, QV_MF2CONC)

// The concentration feeder: for each concentration type k of the
// configuration, the state of the phase it names (molar density, mole
// fractions, molar weight of the enclosing model) handed to the
// concentration model DRVFORCE(k).
#define QV_CALCCONC_MEMBERS(M)                                                     \
  M(Prop, QV_External<brindle::ArrayI<QV_MF2CONC>>, DRVFORCE, nullptr)             \
  M(Prop, QV_External<QV_INTEGERPARAMETER>, ICFG, nullptr)                         \
  M(Prop, QV_External<brindle::ArrayI<QV_ZOTRXNCFGMODEL>>, IRXNCFGMODEL, nullptr)  \
  M(Prop, QV_External<brindle::ArrayS<QV_MOLWEIGHT>>, MW, nullptr)                 \
  M(Prop, QV_External<QV_PRESSURE>, P, nullptr)                                    \
  M(Prop, QV_External<brindle::ArrayS<QV_DENS_MOL>>, RHO, nullptr)                 \
  M(Prop, QV_External<brindle::ArraySS<QV_MOLEFRACTION>>, Z, nullptr)              \
  M(Prop, QV_GLOBALSTRUCTUREREFNAME<QV_ZOTRXNCFG>, IRXNCFG, nullptr)
class BRINDLE_API QV_CALCCONC : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, CALCCONC, QV_GENERICMODEL, QV_CALCCONC_MEMBERS)
};
BRINDLE_CONTAINER_WRAPPERS(CALCCONC)
