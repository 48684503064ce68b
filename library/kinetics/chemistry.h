// The electrolyte chemistry: a global structure over the component list
// that numbers its reactions (type, form, status, stoichiometry, reactant
// and product lists), types every component ("Dis", "Ion", "Salt", "VLE"),
// and derives from the stoichiometry, for each reaction, the reactants and
// products of coefficient magnitude 1 or 2 (R1, R2, P1, P2) and, for each
// component, the reactions it takes part in (RXNSET). The electrolyte
// models reach it through their reference "CHEM".
#pragma once

#include "basalt/generic.h"
#include "frame/container.h"
#include "frame/structure_refs.h"
#include "types/parameters/host_arrays.h"
#include "types/parameters/parameter_types.h"
#include "types/parameters/sets.h"

#define QV_CHEMISTRY_MEMBERS(M)                                                                          \
  M(Prop, QV_INTEGERSET, NRXN, "Total number of reactions")                                              \
  M(Prop, QV_INTEGERSET, NSRXN, "Number of salt reactions")                                              \
  M(Prop, QV_COMPONENTS, METHOD, "Log-transformed formulation option")                                   \
  M(Prop, QV_STATUSTYPE, STATUS, "Reaction Status")                                                      \
  M(Array, brindle::ArrayS<QV_CTYPETYPE>, CTYPE, "Component types", ComponentList)                       \
  M(Array, brindle::ArrayS<QV_INTEGERPARAMETER>, CSALT, "Index of corresponding salt reaction number by component", \
    ComponentList)                                                                                       \
  M(Array, brindle::ArrayI<QV_STATUSTYPE>, RXN_STATUS, "Reaction status", NRXN)                          \
  M(Array, brindle::ArrayI<QV_RXN_TYPETYPE>, RXN_TYPE, "Reaction type", NRXN)                            \
  M(Array, brindle::ArrayI<QV_RXN_FORMTYPE>, RXN_FORM, "Reaction form", NRXN)                            \
  M(Array, brindle::ArrayIS<QV_REALPARAMETER>, STOIC, "Reaction stoichiomerty", NRXN, ComponentList)     \
  M(Array, brindle::ArrayI<QV_STRINGSET>, REAC, "List of reactants", NRXN)                               \
  M(Array, brindle::ArrayI<QV_STRINGSET>, PROD, "List of products", NRXN)                                \
  M(Prop, QV_REALPARAMETER, ESCALE, "Equation Scale Factor")                                             \
  M(Prop, QV_REALPARAMETER, XTOL, "Composition smoothing tolerance")                                     \
  M(Prop, QV_REALPARAMETER, XTOL2, "Composition smoothing tolerance squared")                            \
  M(Prop, QV_REALPARAMETER, STOL, "Salt smoothing tolerance")                                            \
  M(Prop, QV_REALPARAMETER, ALOG, "Log of composition smoothing tolerance")                              \
  M(Prop, QV_REALPARAMETER, DLOG, "Inverse of Composition smoothing tolerance")                          \
  M(Array, brindle::ArrayIS<QV_STRINGPARAMETER>, R1ARRAY, nullptr, NRXN, ComponentList)                  \
  M(Array, brindle::ArrayIS<QV_STRINGPARAMETER>, R2ARRAY, nullptr, NRXN, ComponentList)                  \
  M(Array, brindle::ArrayIS<QV_STRINGPARAMETER>, P1ARRAY, nullptr, NRXN, ComponentList)                  \
  M(Array, brindle::ArrayIS<QV_STRINGPARAMETER>, P2ARRAY, nullptr, NRXN, ComponentList)                  \
  M(Array, brindle::ArrayI<QV_STRINGSET>, R1, nullptr, NRXN)                                             \
  M(Array, brindle::ArrayI<QV_STRINGSET>, R2, nullptr, NRXN)                                             \
  M(Array, brindle::ArrayI<QV_STRINGSET>, P1, nullptr, NRXN)                                             \
  M(Array, brindle::ArrayI<QV_STRINGSET>, P2, nullptr, NRXN)                                             \
  M(Array, brindle::ArrayIS<QV_INTEGERPARAMETER>, GENARRAY, nullptr, NRXN, ComponentList)                \
  M(Array, brindle::ArrayS<QV_INTEGERSET>, RXNSET, nullptr, ComponentList)

class BRINDLE_API QV_CHEMISTRY : public QV_GENERICSTRUCTURE {
  BRINDLE_CONTAINER(Structure, CHEMISTRY, QV_GENERICSTRUCTURE, QV_CHEMISTRY_MEMBERS)

 public:
  // The names that row r of R1ARRAY, R2ARRAY (over REAC(r)), P1ARRAY and
  // P2ARRAY (over PROD(r)) hold, and the reactions of GENARRAY's column c;
  // each answers its own set, refilled at every call.
  QV_SetValue& UnionFn130726896(QV_IntegerSetIter& r);
  QV_SetValue& UnionFn130728040(QV_IntegerSetIter& r);
  QV_SetValue& UnionFn130749128(QV_IntegerSetIter& r);
  QV_SetValue& UnionFn130750272(QV_IntegerSetIter& r);
  QV_SetValue& UnionFn130760664(QV_StringSetIter& c);
};
BRINDLE_CONTAINER_WRAPPERS(CHEMISTRY)
BRINDLE_EXTERN_TEMPLATE(QV_GLOBALSTRUCTUREREFNAME<QV_CHEMISTRY>)
