// The power-law rate of one reaction: the rate constant, the concentrations
// in the user's units, each component's term, the forward and reverse
// driving forces and the rate, written into the enclosing reaction model's
// K, KREV, DRVFORCETERM, DRVFORCETERMREV and RATE at IRXN. A reversible
// reaction whose reverse parameters are computed holds an
// equilibrium-constant calculator (EQUILCALC(1)) for KEQ.
#pragma once

#include "basalt/generic.h"
#include "frame/container.h"
#include "kinetics/calckeq.h"
#include "kinetics/rate_members.h"

#define QV_POWERLAWRXNRATE_MEMBERS(M)                                                                     \
  BRINDLE_RATE_MODEL_MEMBERS(M)                                                                           \
  M(Prop, QV_INTEGERSET, QV_EQUILCALC_SET1, nullptr)                                                      \
  M(Array, brindle::ArrayI<QV_CALCKEQ>, EQUILCALC, nullptr, QV_EQUILCALC_SET1)                            \
  M(Prop, QV_STRINGSET, ACTIVECOMPS, nullptr)                                                             \
  BRINDLE_COMPONENT_TERMS(M, "for")                                                             \
  M(Array, brindle::ArrayS<QV_REALVARIABLE>, CONCUSER, "Concentration in user-specified units", ACTIVECOMPS) \
  M(Prop, QV_REALVARIABLE, DRVSCALE, "Scaling factor for driving force")
class BRINDLE_API QV_POWERLAWRXNRATE : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, POWERLAWRXNRATE, QV_GENERICMODEL, QV_POWERLAWRXNRATE_MEMBERS)
};
BRINDLE_CONTAINER_WRAPPERS(POWERLAWRXNRATE)
BRINDLE_DECLARE_ARRAY(I, QV_POWERLAWRXNRATE)
