// The generalised LHHW rate of one reaction: the power-law rate divided by
// the adsorption expression its kinetic sub-class shares, which the class
// adsorption model CLSDIST(ICLS).GLHHW(ISUBCLS) of the enclosing reaction
// model computes. Results go to the enclosing model's K, KREV,
// DRVFORCETERM, DRVFORCETERMREV and RATE at IRXN; a reversible reaction
// whose reverse parameters are computed holds an equilibrium-constant
// calculator (EQUILCALC(1)) for KEQ.
#pragma once

#include "basalt/generic.h"
#include "frame/container.h"
#include "kinetics/calckeq.h"
#include "kinetics/rate_members.h"

#define QV_GLHHWRXNRATE_MEMBERS(M)                                                                         \
  BRINDLE_RATE_MODEL_MEMBERS(M)                                                                            \
  BRINDLE_COMPONENT_TERMS(M, "of")                                                              \
  M(Prop, QV_STRINGSET, ACTIVECOMPS, nullptr)                                                              \
  M(Array, brindle::ArrayS<QV_REALVARIABLE>, CONCUSER, "Concentration in user-specified units", ACTIVECOMPS) \
  M(Prop, QV_REALVARIABLE, DRVSCALE, "Scaling factor for driving force")                                   \
  M(Prop, QV_INTEGERSET, QV_EQUILCALC_SET1, nullptr)                                                       \
  M(Array, brindle::ArrayI<QV_CALCKEQ>, EQUILCALC, nullptr, QV_EQUILCALC_SET1)
class BRINDLE_API QV_GLHHWRXNRATE : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, GLHHWRXNRATE, QV_GENERICMODEL, QV_GLHHWRXNRATE_MEMBERS)
};
BRINDLE_CONTAINER_WRAPPERS(GLHHWRXNRATE)
BRINDLE_DECLARE_ARRAY(I, QV_GLHHWRXNRATE)
