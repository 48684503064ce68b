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
#include "kinetics/rate_kernel.h"

#define BRINDLE_REACTION_SET(MEMBER) \
  brindle::kinetics::ReactionSet(*this, &QV_ZOTRXNPARAMUNION::MEMBER, ACTIVECOMPS)

#define QV_POWERLAWRXNRATE_MEMBERS(M)                                                                     \
  M(Global, QV_Global<QV_REALPARAMETER>, BAR_TO_N_M2, nullptr)                                            \
  M(Global, QV_Global<QV_REALPARAMETER>, C_TO_K, nullptr)                                                 \
  M(Global, QV_Global<QV_REALPARAMETER>, HR_TO_S, nullptr)                                                \
  M(Global, QV_Global<QV_REALPARAMETER>, R, "Ideal gas constant (kJ/kmol/k)")                             \
  M(Prop, QV_External<brindle::ArrayS<QV_FRACTION>>, CATEFF, nullptr)                                     \
  M(Prop, QV_External<brindle::ArrayI<QV_MF2CONC>>, DRVFORCE, nullptr)                                    \
  M(Prop, QV_External<brindle::ArrayS<QV_POS_LARGE>>, DRVFORCETERM, nullptr)                              \
  M(Prop, QV_External<brindle::ArrayS<QV_POS_LARGE>>, DRVFORCETERMREV, nullptr)                           \
  M(Prop, QV_External<brindle::ArrayS<QV_FRACTION>>, HOLDUP, nullptr)                                     \
  BRINDLE_REACTION_INDEX_LINKS(M)                                                                         \
  M(Prop, QV_External<brindle::ArrayS<QV_POS_LARGE>>, K, nullptr)                                         \
  M(Prop, QV_External<brindle::ArrayS<QV_NOTYPE>>, KEQ, nullptr)                                          \
  M(Prop, QV_External<brindle::ArrayS<QV_POS_LARGE>>, KREV, nullptr)                                      \
  M(Prop, QV_External<brindle::ArrayS<QV_NOTYPE>>, LNKEQ, nullptr)                                        \
  M(Prop, QV_External<brindle::ArrayS<QV_MOLWEIGHT>>, MW, nullptr)                                        \
  M(Prop, QV_External<QV_PRESSURE>, P, nullptr)                                                           \
  M(Prop, QV_External<brindle::ArrayS<QV_REACTION>>, RATE, nullptr)                                       \
  M(Prop, QV_External<brindle::ArrayS<QV_DENS_MOL>>, RHO, nullptr)                                        \
  M(Prop, QV_External<QV_TEMPERATURE>, T, nullptr)                                                        \
  M(Prop, QV_External<brindle::ArraySS<QV_MOLEFRACTION>>, Z, nullptr)                                    \
  M(Prop, QV_GLOBALSTRUCTUREREFNAME<QV_ZOTRXNCFG>, IRXNCFG, nullptr)                                      \
  M(Prop, QV_REALVARIABLE, DFC, "Driving force constant for forward reaction")                            \
  M(Prop, QV_REALVARIABLE, DFCREV, "Driving force constant for reverse reaction")                         \
  M(Prop, QV_INTEGERSET, QV_EQUILCALC_SET1, nullptr)                                                      \
  M(Array, brindle::ArrayI<QV_CALCKEQ>, EQUILCALC, nullptr, QV_EQUILCALC_SET1)                            \
  M(Prop, QV_STRINGSET, ACTIVECOMPS, nullptr)                                                             \
  M(Array, brindle::ArrayS<QV_REALVARIABLE>, COMPDRVFORCETERM, "Driving force contribution for a component", \
    BRINDLE_REACTION_SET(ACTIVECOMPS))                                                                    \
  M(Array, brindle::ArrayS<QV_REALVARIABLE>, COMPDRVFORCETERMREV,                                         \
    "Reverse driving force contribution for a component", BRINDLE_REACTION_SET(ACTIVECOMPSREV))           \
  M(Array, brindle::ArrayS<QV_REALVARIABLE>, CONCUSER, "Concentration in user-specified units", ACTIVECOMPS) \
  M(Prop, QV_REALVARIABLE, DRVSCALE, "Scaling factor for driving force")
class BRINDLE_API QV_POWERLAWRXNRATE : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, POWERLAWRXNRATE, QV_GENERICMODEL, QV_POWERLAWRXNRATE_MEMBERS)
};
BRINDLE_CONTAINER_WRAPPERS(POWERLAWRXNRATE)
BRINDLE_DECLARE_ARRAY(I, QV_POWERLAWRXNRATE)
