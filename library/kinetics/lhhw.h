// The LHHW rate of one reaction: the power-law rate divided by the
// reaction's own adsorption expression, a sum over its adsorption terms of
// an adsorption constant times a product of component powers, raised to the
// adsorption power. Results go to the enclosing reaction model's K, KREV,
// DRVFORCETERM, DRVFORCETERMREV and RATE at IRXN; a reversible reaction
// whose reverse parameters are computed holds an equilibrium-constant
// calculator (EQUILCALC(1)) for KEQ.
#pragma once

#include "basalt/generic.h"
#include "frame/container.h"
#include "kinetics/calckeq.h"
#include "kinetics/rate_members.h"

#define QV_LHHWRXNRATE_MEMBERS(M)                                                                          \
  BRINDLE_RATE_MODEL_MEMBERS(M)                                                                            \
  M(Prop, QV_INTEGERSET, ADSTERMSET, "Set of LHHW adsorption terms")                                       \
  M(Prop, QV_STRINGSET, ACTIVECOMPS, nullptr)                                                              \
  M(Prop, QV_REALVARIABLE, DRVSCALE, "Scaling factor for driving force")                                   \
  M(Prop, QV_REALVARIABLE, ADSSCALE, "Scaling factor for the adsorption expression")                       \
  M(Array, brindle::ArrayI<QV_REALVARIABLE>, KADTERMSCALE, "Scaling factor for kadterm", ADSTERMSET)        \
  M(Array, brindle::ArrayI<QV_REALVARIABLE>, LNKADS, nullptr, ADSTERMSET)                                  \
  M(Array, brindle::ArrayI<QV_REALVARIABLE>, KADS, nullptr, ADSTERMSET)                                    \
  M(Prop, QV_REALVARIABLE, ADSEXPRESS, nullptr)                                                            \
  BRINDLE_COMPONENT_TERMS(M, "of")                                                              \
  M(Array, brindle::ArrayS<QV_REALVARIABLE>, CONCUSER, "Concentration in user-specified units", ACTIVECOMPS) \
  M(Array, brindle::ArrayIS<QV_REALVARIABLE>, ADSCOMPDRVFORCETERM, nullptr, ADSTERMSET, ComponentList)     \
  M(Prop, QV_INTEGERSET, QV_EQUILCALC_SET1, nullptr)                                                       \
  M(Array, brindle::ArrayI<QV_CALCKEQ>, EQUILCALC, nullptr, QV_EQUILCALC_SET1)
class BRINDLE_API QV_LHHWRXNRATE : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, LHHWRXNRATE, QV_GENERICMODEL, QV_LHHWRXNRATE_MEMBERS)
  // The union of the adsorption terms' components, in term order: a value
  // kept from call to call and made anew by each.
  QV_SetValue& UnionFn126628768();
  // The products leave out the factor at position k from 0 (-1: none).
  // Over the components of adsorption term i (the iterator's): BAR_TO_N_M2
  // to each exponent; the term's factors ADSCOMPDRVFORCETERM.
  double Prod126698464(QV_IntegerSetIter& i, int k);
  double Prod139192256(QV_IntegerSetIter& i, int k);
  double Prod126709600(QV_IntegerSetIter& i, int k);
  // Over the terms: the scale at 25 C times the first product, and the
  // constant times the term's factors (the adsorption sum).
  double Sigma126698672();
  double Sigma139191848();
  double Sigma126709776();
  // Over the forward components: BAR_TO_N_M2 to each exponent; their
  // terms. Over the reverse components: their terms.
  double Prod126755856(int k);
  double Prod139204288(int k);
  double Prod126760696(int k);
  double Prod139211512(int k);
  double Prod126796344(int k);
};
BRINDLE_CONTAINER_WRAPPERS(LHHWRXNRATE)
BRINDLE_DECLARE_ARRAY(I, QV_LHHWRXNRATE)
