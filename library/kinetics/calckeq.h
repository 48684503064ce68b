// The equilibrium-constant calculator of one reaction: the temperature it
// is evaluated at (TEQ, the reaction temperature plus the approach), and
// ln K and K, which it writes into the enclosing reaction model's LNKEQ and
// KEQ at IRXN. By the reaction's parameters: a four-coefficient correlation
// in the absolute temperature, the ideal-gas Gibbs energies of reaction, or
// the electrolyte routine's K.
#pragma once

#include "basalt/generic.h"
#include "frame/container.h"
#include "kinetics/class_adsorption.h"
#include "kinetics/configuration_models.h"
#include "kinetics/mf2conc.h"
#include "types/parameters/globals.h"
#include "types/variables/variable_types.h"


// The links by which a kinetics model finds its reaction and the indices
// of its configuration, class, concentration type and sub-class in the
// enclosing reaction model.
#define BRINDLE_REACTION_INDEX_LINKS(M)                                                  \
  M(Prop, QV_External<QV_INTEGERPARAMETER>, ICFG, nullptr)                               \
  M(Prop, QV_External<QV_INTEGERPARAMETER>, ICLS, nullptr)                               \
  M(Prop, QV_External<QV_STRINGPARAMETER>, IRXN, nullptr)                                \
  M(Prop, QV_External<brindle::ArrayI<QV_ZOTRXNCFGMODEL>>, IRXNCFGMODEL, nullptr)        \
  M(Prop, QV_External<QV_INTEGERPARAMETER>, IRXNCONCTYPE, nullptr)                       \
  M(Prop, QV_External<QV_INTEGERPARAMETER>, ISUBCLS, nullptr)

#define QV_CALCKEQ_MEMBERS(M)                                                                  \
  M(Global, QV_Global<QV_REALPARAMETER>, C_TO_K, nullptr)                                      \
  M(Global, QV_Global<QV_REALPARAMETER>, GJ_TO_KJ, nullptr)                                    \
  M(Global, QV_Global<QV_REALPARAMETER>, HR_TO_S, nullptr)                                     \
  M(Global, QV_Global<QV_REALPARAMETER>, R, "Ideal gas constant (kJ/kmol/k)")                  \
  M(Prop, QV_External<brindle::ArrayI<QV_ZOTCLSDISTUNION>>, CLSDIST, nullptr)                  \
  BRINDLE_REACTION_INDEX_LINKS(M)                                                              \
  M(Prop, QV_External<brindle::ArrayS<QV_NOTYPE>>, KEQ, nullptr)                               \
  M(Prop, QV_External<brindle::ArrayS<QV_NOTYPE>>, LNKEQ, nullptr)                             \
  M(Prop, QV_External<QV_TEMPERATURE>, T, nullptr)                                             \
  M(Prop, QV_GLOBALSTRUCTUREREFNAME<QV_ZOTRXNCFG>, IRXNCFG, nullptr)                           \
  M(Prop, QV_REALPARAMETER, P_REF, nullptr)                                                    \
  M(Prop, QV_REALPARAMETER, EPS, nullptr)                                                      \
  M(Array, brindle::ArrayS<QV_GIBBS_MOL_VAP>, G_0, nullptr, ComponentList)                     \
  M(Prop, QV_GIBBS_MOL_VAP, DG_0, nullptr)                                                     \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, ZEQ, nullptr, ComponentList)                      \
  M(Prop, QV_TEMPERATURE, TEQ, "Temperature at which equilibrium constant is computed")        \
  M(Array, brindle::ArrayS<QV_NOTYPE>, STOIC_COEF, nullptr, ComponentList)
class BRINDLE_API QV_CALCKEQ : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, CALCKEQ, QV_GENERICMODEL, QV_CALCKEQ_MEMBERS)
  // The Gibbs energy of reaction: the sum over the reaction's reactants and
  // products of their ideal-gas Gibbs energies times their coefficients.
  double Sigma139103432();
};
BRINDLE_CONTAINER_WRAPPERS(CALCKEQ)
BRINDLE_DECLARE_ARRAY(I, QV_CALCKEQ)
