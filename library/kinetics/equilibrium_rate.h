// The equilibrium-limited rate of one reaction: the product CONCPROD of its
// participants' concentrations (or, for a rigorous equilibrium constant,
// activities) raised to their coefficients gives
//   RATE = K (KEQ - CONCPROD) / max(KEQ, 1e-5),
// K being the rate coefficient of the reaction's class. A class that asks
// for a distinct steady-state equation has KEQ = CONCPROD instead while the
// run mode is steady state. The model's own calculator gives KEQ.
#pragma once

#include "basalt/generic.h"
#include "frame/container.h"
#include "kinetics/calckeq.h"
#include "kinetics/class_adsorption.h"
#include "kinetics/structures.h"

#define QV_EQUILRXNRATE_MEMBERS(M)                                                                       \
  M(Prop, QV_External<brindle::ArrayI<QV_ZOTCLSDISTUNION>>, CLSDIST, nullptr)                            \
  M(Prop, QV_External<brindle::ArrayI<QV_MF2CONC>>, DRVFORCE, nullptr)                                   \
  BRINDLE_REACTION_INDEX_LINKS(M)                                                                        \
  M(Prop, QV_External<brindle::ArrayS<QV_NOTYPE>>, KEQ, nullptr)                                         \
  M(Prop, QV_External<brindle::ArrayS<QV_NOTYPE>>, LNKEQ, nullptr)                                       \
  M(Prop, QV_External<brindle::ArrayS<QV_MOLWEIGHT>>, MW, nullptr)                                       \
  M(Prop, QV_External<QV_PRESSURE>, P, nullptr)                                                          \
  M(Prop, QV_External<brindle::ArrayS<QV_REACTION>>, RATE, nullptr)                                      \
  M(Prop, QV_External<QV_TEMPERATURE>, T, nullptr)                                                       \
  M(Prop, QV_External<brindle::ArraySS<QV_MOLEFRACTION>>, Z, nullptr)                                   \
  M(Prop, QV_GLOBALSTRUCTUREREFNAME<QV_ZOTRXNCFG>, IRXNCFG, nullptr)                                     \
  M(Prop, QV_REALPARAMETER, P_REF, nullptr)                                                              \
  M(Prop, QV_REALPARAMETER, EPS, nullptr)                                                                \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, ZEQ, nullptr, ComponentList)                                \
  M(Array, brindle::ArrayS<QV_FUGA_VAP>, FUGA_COEFF_VAP, nullptr, ComponentList)                         \
  M(Array, brindle::ArrayS<QV_FUGA_LIQ>, FUGA_COEFF_LIQ, nullptr, ComponentList)                         \
  M(Array, brindle::ArrayS<QV_NOTYPE>, A, nullptr, ComponentList)                                        \
  M(Array, brindle::ArrayS<QV_ACT_COEFF_LIQ>, GAMMA, nullptr, ComponentList)                             \
  M(Prop, QV_STRINGSET, ACTIVECOMPS, nullptr)                                                            \
  M(Array, brindle::ArrayS<QV_REALVARIABLE>, COMPDRVFORCETERM, "Driving force contribution of a component", \
    ACTIVECOMPS)                                                                                         \
  M(Array, brindle::ArrayS<QV_REALVARIABLE>, CONCUSER, "Concentration in user-specified units", ACTIVECOMPS) \
  M(Prop, QV_CALCKEQ, EQUILCALC, nullptr)                                                                \
  M(Prop, QV_REALVARIABLE, CONCPROD, nullptr)                                                            \
  M(Prop, QV_NOTYPE, SOLMODE, nullptr)
class BRINDLE_API QV_EQUILRXNRATE : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, EQUILRXNRATE, QV_GENERICMODEL, QV_EQUILRXNRATE_MEMBERS)
};
BRINDLE_CONTAINER_WRAPPERS(EQUILRXNRATE)
BRINDLE_DECLARE_ARRAY(I, QV_EQUILRXNRATE)
