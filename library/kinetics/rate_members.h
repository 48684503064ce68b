// The members every rate model starts with: the global constants, the
// links to the enclosing reaction model's arrays and indices, the
// configuration and the two driving-force constants.
#pragma once

#include <string>

#include "kinetics/calckeq.h"
#include "kinetics/class_adsorption.h"
#include "kinetics/structures.h"

namespace brindle::kinetics {

// The reaction's name as the enclosing model's IRXN holds it ("": none).
template <class M>
std::string ReactionName(M& m) {
  auto* irxn = dynamic_cast<QV_STRINGPARAMETER*>(m.IRXN.ExternalLink());
  return irxn != nullptr ? std::string(irxn->v().String()) : std::string();
}
// The reaction's parameters in the configuration, or null.
template <class M>
QV_ZOTRXNPARAMUNION* ReactionParameters(M& m) {
  auto* cfg = static_cast<QV_ZOTRXNCFG*>(m.IRXNCFG.Dereference());
  const std::string r = ReactionName(m);
  return cfg != nullptr && !r.empty() ? cfg->RXNPARAM.At(r.c_str()) : nullptr;
}
// A set of the reaction's parameters that sizes an array; while the
// reaction can't be found, the model's own fallback (empty until assigned).
template <class M>
QV_STRINGSET& ReactionSet(M& m, QV_STRINGSET QV_ZOTRXNPARAMUNION::*member, QV_STRINGSET& fallback) {
  QV_ZOTRXNPARAMUNION* u = ReactionParameters(m);
  return u != nullptr ? u->*member : fallback;
}

}  // namespace brindle::kinetics

// The links to the enclosing reaction model's arrays that a rate model and
// the reaction distribution holding it share, in the order of their names,
// and the configuration: INDEX stands for the rows between HOLDUP and K,
// STATUS for those between RHO and T.
#define BRINDLE_REACTION_MODEL_LINKS(M, INDEX, STATUS)                                      \
  M(Prop, QV_External<brindle::ArrayS<QV_FRACTION>>, CATEFF, nullptr)                       \
  M(Prop, QV_External<brindle::ArrayI<QV_ZOTCLSDISTUNION>>, CLSDIST, nullptr)               \
  M(Prop, QV_External<brindle::ArrayI<QV_MF2CONC>>, DRVFORCE, nullptr)                      \
  M(Prop, QV_External<brindle::ArrayS<QV_POS_LARGE>>, DRVFORCETERM, nullptr)                \
  M(Prop, QV_External<brindle::ArrayS<QV_POS_LARGE>>, DRVFORCETERMREV, nullptr)             \
  M(Prop, QV_External<brindle::ArrayS<QV_FRACTION>>, HOLDUP, nullptr)                       \
  INDEX                                                                                     \
  M(Prop, QV_External<brindle::ArrayS<QV_POS_LARGE>>, K, nullptr)                           \
  M(Prop, QV_External<brindle::ArrayS<QV_NOTYPE>>, KEQ, nullptr)                            \
  M(Prop, QV_External<brindle::ArrayS<QV_POS_LARGE>>, KREV, nullptr)                        \
  M(Prop, QV_External<brindle::ArrayS<QV_NOTYPE>>, LNKEQ, nullptr)                          \
  M(Prop, QV_External<brindle::ArrayS<QV_MOLWEIGHT>>, MW, nullptr)                          \
  M(Prop, QV_External<QV_PRESSURE>, P, nullptr)                                             \
  M(Prop, QV_External<brindle::ArrayS<QV_REACTION>>, RATE, nullptr)                         \
  M(Prop, QV_External<brindle::ArrayS<QV_DENS_MOL>>, RHO, nullptr)                          \
  STATUS                                                                                    \
  M(Prop, QV_External<QV_TEMPERATURE>, T, nullptr)                                          \
  M(Prop, QV_External<brindle::ArraySS<QV_MOLEFRACTION>>, Z, nullptr)                      \
  M(Prop, QV_GLOBALSTRUCTUREREFNAME<QV_ZOTRXNCFG>, IRXNCFG, nullptr)

#define BRINDLE_RATE_MODEL_MEMBERS(M)                                                       \
  M(Global, QV_Global<QV_REALPARAMETER>, BAR_TO_N_M2, nullptr)                              \
  M(Global, QV_Global<QV_REALPARAMETER>, C_TO_K, nullptr)                                   \
  M(Global, QV_Global<QV_REALPARAMETER>, HR_TO_S, nullptr)                                  \
  M(Global, QV_Global<QV_REALPARAMETER>, R, "Ideal gas constant (kJ/kmol/k)")               \
  BRINDLE_REACTION_MODEL_LINKS(M, BRINDLE_REACTION_INDEX_LINKS(M), )                        \
  M(Prop, QV_REALVARIABLE, DFC, "Driving force constant for forward reaction")              \
  M(Prop, QV_REALVARIABLE, DFCREV, "Driving force constant for reverse reaction")

// The forward and reverse terms of each component ("for" or "of" a
// component, as each model describes them).
#define BRINDLE_COMPONENT_TERMS(M, PREPOSITION)                                                            \
  M(Array, brindle::ArrayS<QV_REALVARIABLE>, COMPDRVFORCETERM,                                            \
    "Driving force contribution " PREPOSITION " a component",                                              \
    BRINDLE_REACTION_SET(ACTIVECOMPS))                                                                     \
  M(Array, brindle::ArrayS<QV_REALVARIABLE>, COMPDRVFORCETERMREV,                                          \
    "Reverse driving force contribution " PREPOSITION " a component", BRINDLE_REACTION_SET(ACTIVECOMPSREV))

// An array sized by a set of the reaction's parameters.
#define BRINDLE_REACTION_SET(MEMBER) \
  brindle::kinetics::ReactionSet(*this, &QV_ZOTRXNPARAMUNION::MEMBER, ACTIVECOMPS)
