// The reaction data structures: containers of parameters, sets and arrays
// without equations that a simulation fills once and the reaction models
// read, mostly through named references to global instances
// (frame/structure_refs.h).
//
//   ZOTRXNATTRDEF          the common base of the reaction-set structures
//   RXNCLSDEFSTRUCT        adds the kinetic class selector RXNCLASS
//   POWERLAWRXNPARAM       driving-force coefficients of a power-law reaction
//   GLHHWRXNPARAM          the same for a generalised LHHW reaction
//   ADSPARAM               one adsorption term: active components, exponents
//   LHHWRXNPARAM           the adsorption expression and driving force of an
//                          LHHW reaction
//   EQUILRXNPARAM          an equilibrium reaction (nothing of its own)
//   EQUILCLSPARAM          an equilibrium class
//   GLHHWCLSPARAM          one sub-class of a generalised LHHW class
//   CSTOICHPARAM           a component's coefficients in the reactions of a
//                          phase
//   ZOTCLSPARAMUNION       the parameters of one kinetic class
//   ZOTRXNPARAMUNION       the parameters of one reaction
//   ZOTRXNBASECFG          the reaction-set configuration: sets, counts,
//                          index tables, stoichiometry, options
//   ZOTRXNCFG              the full configuration: per-class and
//                          per-reaction parameter unions
#pragma once

#include "basalt/generic.h"
#include "frame/container.h"
#include "frame/indexed_arrays.h"
#include "frame/structure_refs.h"
#include "types/parameters/host_arrays.h"
#include "types/parameters/parameter_types.h"
#include "types/parameters/sets.h"
#include "types/variables/variable_types.h"

// Each structure type, its identity's kind and its wrappers: the reference,
// and (where a holder keeps them in an array) the integer-, text- or
// two-text-indexed array with its external and virtual wrappers.
#define BRINDLE_STRUCTURE_CLASS(NAME, BASE, MEMBERS)                       \
  class BRINDLE_API QV_##NAME : public BASE {                              \
    BRINDLE_CONTAINER(Structure, NAME, BASE, MEMBERS)                      \
  };                                                                       \
  BRINDLE_CONTAINER_WRAPPERS(NAME)                                         \
  BRINDLE_EXTERN_TEMPLATE(QV_GLOBALSTRUCTUREREFNAME<QV_##NAME>)

// The eight driving-force coefficients shared by the kinetic parameter
// structures.
#define BRINDLE_DRIVING_FORCE_MEMBERS(M)                                                               \
  M(Prop, QV_REALVARIABLE, AF, "First coef for calculation of forward driving force constant")        \
  M(Prop, QV_REALVARIABLE, BF, "Second coef for calculation of forward driving force constant")       \
  M(Prop, QV_REALVARIABLE, CF, "Third coef for calculation of forward driving force constant")        \
  M(Prop, QV_REALVARIABLE, DF, "Fourth coef for calculation of forward driving force constant")       \
  M(Prop, QV_REALVARIABLE, AR, "First coef for calculation of reverse driving force constant")        \
  M(Prop, QV_REALVARIABLE, BR, "Second coef for calculation of reverse driving force constant")       \
  M(Prop, QV_REALVARIABLE, CR, "Third coef for calculation of reverse driving force constant")        \
  M(Prop, QV_REALVARIABLE, DR, "Fourth coef for calculation of reverse driving force constant")

// An empty list still has to be defined: the structure macro receives the list by its bare name,
// and without this definition that name would remain in the expansion as an unknown identifier.
// Lists that do have entries pass each one to M as kind, type, name and description (nullptr for
// none), and an array entry adds its index sets, one per index letter of its type. KADSCOEF, for
// example, is an ArrayII and so names two sets, ADSTERMSET and QV_KADSCOEF_SET2, while EXPONENT is
// an ArrayS and names only ACTIVECOMPS.
#define QV_ZOTRXNATTRDEF_MEMBERS(M)
// The first argument goes in without the QV_ prefix, which the macro pastes on, but the base is
// used exactly as written and needs its full name. A base must be a complete type, so this line
// has to stay above the structures that derive from it: RXNCLSDEFSTRUCT, GLHHWCLSPARAM and
// ZOTRXNBASECFG, and through them both parameter unions and ZOTRXNCFG. A member added to this base
// would appear in all of those, but not in POWERLAWRXNPARAM, LHHWRXNPARAM or the others built
// directly on QV_GENERICSTRUCTURE.
BRINDLE_STRUCTURE_CLASS(ZOTRXNATTRDEF, QV_GENERICSTRUCTURE, QV_ZOTRXNATTRDEF_MEMBERS)

#define QV_RXNCLSDEFSTRUCT_MEMBERS(M) M(Prop, QV_RXNCLASSDEF, RXNCLASS, nullptr)
BRINDLE_STRUCTURE_CLASS(RXNCLSDEFSTRUCT, QV_ZOTRXNATTRDEF, QV_RXNCLSDEFSTRUCT_MEMBERS)

BRINDLE_STRUCTURE_CLASS(POWERLAWRXNPARAM, QV_GENERICSTRUCTURE, BRINDLE_DRIVING_FORCE_MEMBERS)
BRINDLE_STRUCTURE_CLASS(GLHHWRXNPARAM, QV_GENERICSTRUCTURE, BRINDLE_DRIVING_FORCE_MEMBERS)

#define QV_ADSPARAM_MEMBERS(M)                                                          \
  M(Prop, QV_STRINGSET, ACTIVECOMPS, "Active adsorption component")                     \
  M(Array, brindle::ArrayS<QV_REALVARIABLE>, EXPONENT, "Exponent for active adsorption components", ACTIVECOMPS)
BRINDLE_STRUCTURE_CLASS(ADSPARAM, QV_GENERICSTRUCTURE, QV_ADSPARAM_MEMBERS)
BRINDLE_DECLARE_ARRAY(I, QV_ADSPARAM)

// The adsorption block of the LHHW reaction and the generalised LHHW class
// (their term counts are described differently).
#define BRINDLE_ADSORPTION_MEMBERS(M, NADSTERM_TEXT, ADSTERMSET_TEXT)                                    \
  M(Prop, QV_INTEGERPARAMETER, NADSTERM, NADSTERM_TEXT)                                                  \
  M(Prop, QV_INTEGERSET, ADSTERMSET, ADSTERMSET_TEXT)                                                    \
  M(Prop, QV_INTEGERSET, QV_KADSCOEF_SET2, nullptr)                                                      \
  M(Array, brindle::ArrayII<QV_REALVARIABLE>, KADSCOEF,                                                  \
    "Coef for calculating adsorption constants for each adsorption term", ADSTERMSET, QV_KADSCOEF_SET2) \
  M(Prop, QV_REALVARIABLE, ADS_POWER, "Adsorption power")                                                \
  M(Array, brindle::ArrayI<QV_ADSPARAM>, ADSPARAM, "Active adsorption component in each adsorption term", ADSTERMSET)

#define QV_LHHWRXNPARAM_MEMBERS(M)                                                                    \
  BRINDLE_ADSORPTION_MEMBERS(M, "Number of term in the Adsoprtion expression", "Set of adsorption terms") \
  BRINDLE_DRIVING_FORCE_MEMBERS(M)
BRINDLE_STRUCTURE_CLASS(LHHWRXNPARAM, QV_GENERICSTRUCTURE, QV_LHHWRXNPARAM_MEMBERS)

#define QV_EQUILRXNPARAM_MEMBERS(M)
BRINDLE_STRUCTURE_CLASS(EQUILRXNPARAM, QV_GENERICSTRUCTURE, QV_EQUILRXNPARAM_MEMBERS)

#define QV_EQUILCLSPARAM_MEMBERS(M)                   \
  M(Prop, QV_YESNO, USEDISTINCTSSRATEEQN, nullptr)     \
  M(Prop, QV_REALVARIABLE, K, nullptr)
BRINDLE_STRUCTURE_CLASS(EQUILCLSPARAM, QV_GENERICSTRUCTURE, QV_EQUILCLSPARAM_MEMBERS)

#define QV_GLHHWCLSPARAM_MEMBERS(M)                                                                      \
  M(Prop, QV_RXNPHASEDEF, PHASE, nullptr)                                                                \
  M(Prop, QV_CBASISDEF, CBASIS, nullptr)                                                                 \
  BRINDLE_ADSORPTION_MEMBERS(M, "Number of terms in the Adsorption expression", "Set for adsorption terms") \
  M(Prop, QV_PRESUNITDEF, PRESUNIT, nullptr)                                                             \
  M(Prop, QV_REALVARIABLE, CONCUNITCONV1, nullptr)                                                       \
  M(Prop, QV_REALVARIABLE, CONCUNITCONV2, nullptr)
BRINDLE_STRUCTURE_CLASS(GLHHWCLSPARAM, QV_ZOTRXNATTRDEF, QV_GLHHWCLSPARAM_MEMBERS)

#define QV_CSTOICHPARAM_MEMBERS(M)                                                     \
  M(Prop, QV_STRINGSET, ACTIVERXN, "Reactions in which component participates")        \
  M(Array, brindle::ArrayS<QV_REALVARIABLE>, COEF, "Stoichiometric coeff of component in reaction", ACTIVERXN)
BRINDLE_STRUCTURE_CLASS(CSTOICHPARAM, QV_GENERICSTRUCTURE, QV_CSTOICHPARAM_MEMBERS)

BRINDLE_DECLARE_ARRAY(I, QV_POWERLAWRXNPARAM)
BRINDLE_DECLARE_ARRAY(I, QV_GLHHWRXNPARAM)
BRINDLE_DECLARE_ARRAY(I, QV_LHHWRXNPARAM)
BRINDLE_DECLARE_ARRAY(I, QV_EQUILRXNPARAM)
BRINDLE_DECLARE_ARRAY(I, QV_EQUILCLSPARAM)
BRINDLE_DECLARE_ARRAY(I, QV_GLHHWCLSPARAM)
BRINDLE_DECLARE_ARRAY(SS, QV_CSTOICHPARAM)

#define QV_ZOTCLSPARAMUNION_MEMBERS(M)                                              \
  M(Prop, QV_INTEGERPARAMETER, NSUBCLS, "Number of subclasses")                     \
  M(Prop, QV_INTEGERSET, QV_GLHHW_SET1, nullptr)                                    \
  M(Array, brindle::ArrayI<QV_GLHHWCLSPARAM>, GLHHW, nullptr, QV_GLHHW_SET1)        \
  M(Prop, QV_INTEGERSET, QV_EQUIL_SET1, nullptr)                                    \
  M(Array, brindle::ArrayI<QV_EQUILCLSPARAM>, EQUIL, nullptr, QV_EQUIL_SET1)
BRINDLE_STRUCTURE_CLASS(ZOTCLSPARAMUNION, QV_RXNCLSDEFSTRUCT, QV_ZOTCLSPARAMUNION_MEMBERS)
BRINDLE_DECLARE_ARRAY(I, QV_ZOTCLSPARAMUNION)

// The base configuration; an array's internal index sets stand before it.
#define QV_ZOTRXNBASECFG_MEMBERS(M)                                                                         \
  M(Prop, QV_STRINGSET, ACTIVEPHASE, "list of active phases")                                               \
  M(Prop, QV_STRINGSET, RXNSET, "set for reaction names")                                                   \
  M(Prop, QV_INTEGERSET, CLSSET, "set for active classes ")                                                 \
  M(Prop, QV_INTEGERSET, RXNLISTSET, "set for reaction list")                                               \
  M(Prop, QV_INTEGERSET, CONCTYPESET, "set for conctype")                                                   \
  M(Prop, QV_INTEGERPARAMETER0, NRXN, "Total number of reaction")                                           \
  M(Prop, QV_INTEGERPARAMETER0, NCLS, "Total number of active kinetic classes")                             \
  M(Prop, QV_INTEGERPARAMETER0, NCONCTYPE, "Total number of Conc")                                          \
  M(Prop, QV_STRINGPARAMETER, ZOTVERSION, nullptr)                                                          \
  M(Array, brindle::ArraySS<QV_CSTOICHPARAM>, CSTOICH, nullptr, ACTIVEPHASE, ComponentList)                 \
  M(Prop, QV_INTEGERSET, QV_RXNLIST_SET1, nullptr)                                                          \
  M(Array, brindle::ArrayI<QV_STRINGPARAMETER>, RXNLIST, nullptr, QV_RXNLIST_SET1)                          \
  M(Prop, QV_INTEGERSET, QV_ACTIVECLS_SET1, nullptr)                                                        \
  M(Array, brindle::ArrayI<QV_STRINGPARAMETER>, ACTIVECLS, nullptr, QV_ACTIVECLS_SET1)                      \
  M(Prop, QV_INTEGERSET, QV_RXNCLS_SET2, nullptr)                                                           \
  M(Array, brindle::ArraySI<QV_INTEGERPARAMETER>, RXNCLS, nullptr, RXNSET, QV_RXNCLS_SET2)                  \
  M(Prop, QV_INTEGERSET, QV_ACTIVECONCTYPE_SET1, nullptr)                                                   \
  M(Prop, QV_INTEGERSET, QV_ACTIVECONCTYPE_SET2, nullptr)                                                   \
  M(Array, brindle::ArrayII<QV_STRINGPARAMETER>, ACTIVECONCTYPE, nullptr, QV_ACTIVECONCTYPE_SET1,          \
    QV_ACTIVECONCTYPE_SET2)                                                                                 \
  M(Array, brindle::ArrayI<QV_INTEGERPARAMETER>, CLSCONCTYPE, nullptr, CLSSET)                              \
  M(Array, brindle::ArrayS<QV_INTEGERPARAMETER>, RXNCONCTYPE, nullptr, RXNSET)                              \
  M(Prop, QV_STRINGSET, RXNACTDEF, "Reaction activity classes")                                             \
  M(Array, brindle::ArrayS<QV_REALVARIABLE>, RXNACT, "default Reaction activity value", RXNACTDEF)           \
  M(Array, brindle::ArrayS<QV_STRINGSET>, ACTIVEACT, "Active Activity classes for each reaction", RXNSET)   \
  M(Prop, QV_PROPMODETYPE, PROPOPTION, "Property calculation option(Simple or Rigorous)")                    \
  M(Prop, QV_YESNO, CALCHEATOFREACTION, nullptr)                                                            \
  M(Prop, QV_POWMETHODDEF, POWMETHOD, nullptr)                                                              \
  M(Prop, QV_REALPARAMETER, EPSPOW, nullptr)                                                                \
  M(Prop, QV_LOGICALPARAMETER, REACTIONSVALID, "Parameter used by ZOM GUI to validity")
BRINDLE_STRUCTURE_CLASS(ZOTRXNBASECFG, QV_ZOTRXNATTRDEF, QV_ZOTRXNBASECFG_MEMBERS)

// The union's links to a single set and a single parameter of its
// configuration are made where they are used and exported by none: the
// library's own reference wrappers all wrap its types and arrays.

// The parameters of one reaction: only the array of the class RXNCLASS
// names has an element (element 1).
#define QV_ZOTRXNPARAMUNION_MEMBERS(M)                                                                        \
  M(Prop, QV_External<QV_STRINGSET>, ACTIVEPHASE, nullptr)                                                    \
  M(Prop, QV_External<QV_STRINGPARAMETER>, PROPOPTION, nullptr)                                               \
  M(Prop, QV_RXNSTATUSDEF, STATUS, nullptr)                                                                   \
  M(Prop, QV_RXNPHASEDEF, PHASE, nullptr)                                                                     \
  M(Prop, QV_CBASISDEF, CBASIS, nullptr)                                                                      \
  M(Prop, QV_RBASISDEF, RBASIS, nullptr)                                                                      \
  M(Prop, QV_KMETHODDEF, KMETHOD, nullptr)                                                                    \
  M(Prop, QV_YESNO, REVERSIBLE, nullptr)                                                                      \
  M(Prop, QV_INTEGERPARAMETER, ISUBCLS, nullptr)                                                              \
  M(Prop, QV_NOTYPE, PRE_EXP, "Pre-exponential constant or rate constant at reference temperature")          \
  M(Prop, QV_ENERGY_ACT, ACT_ENERGY, "Activiation energy")                                                    \
  M(Prop, QV_REALVARIABLE, TEMP_EXP, "Temperature exponent for rate constant")                                \
  M(Prop, QV_TEMPERATURE, TREF, "Reference temperature for kinetic factor")                                   \
  M(Prop, QV_STRINGSET, ACTIVECOMPS, "Components that contribute to the driving force")                       \
  M(Array, brindle::ArrayS<QV_REALVARIABLE>, EXPONENT, "component exponents", ACTIVECOMPS)                    \
  M(Prop, QV_RATEUNITVOLDEF, RATEUNITVOL, nullptr)                                                            \
  M(Prop, QV_RATEUNITCATWTDEF, RATEUNITCATWT, nullptr)                                                        \
  M(Prop, QV_PRESUNITDEF, PRESUNIT, nullptr)                                                                  \
  M(Prop, QV_STRINGSET, REACTANTS, "component id of reactants")                                               \
  M(Prop, QV_STRINGSET, PRODUCTS, "component id of products")                                                 \
  M(Prop, QV_STRINGSET, RXNCOMPS, "component id of all species relevant to the reaction")                     \
  M(Prop, QV_REVPARAMCALCTYPE, REVPARAMCALC, nullptr)                                                         \
  M(Prop, QV_STRINGSET, ACTIVECOMPSREV, "Components that contribute to the reverse driving force")            \
  M(Array, brindle::ArrayS<QV_REALVARIABLE>, EXPONENTREV, "component exponents for reverse reaction",          \
    ACTIVECOMPSREV)                                                                                           \
  M(Prop, QV_KEQMETHODDEF, KEQMETHOD, nullptr)                                                                \
  M(Prop, QV_INTEGERSET, QV_KEQCOEF_SET1, nullptr)                                                            \
  M(Prop, QV_INTEGERSET, QV_KEQCOEF_SET2, nullptr)                                                            \
  M(Array, brindle::ArrayII<QV_REALVARIABLE>, KEQCOEF, "Coef for calculating equilibrium constant",           \
    QV_KEQCOEF_SET1, QV_KEQCOEF_SET2)                                                                         \
  M(Prop, QV_INTEGERSET, QV_DTEQ_SET1, nullptr)                                                               \
  M(Array, brindle::ArrayI<QV_TEMP_DIFF>, DTEQ, "Temperature approach to equilibrium", QV_DTEQ_SET1)          \
  M(Prop, QV_TEMPERATURE, TREF_DH, "Reference temperature for heat of reaction")                              \
  M(Prop, QV_PRESSURE, PREF_DH, "Reference pressure for heat of reaction")                                    \
  M(Prop, QV_ZOTRXNPHASE, PHASE_DH, "Reference phase for heat of reaction")                                   \
  M(Prop, QV_DHOPTTYPE, DHOPT, "Option for calculation of heat of reaction")                                  \
  M(Prop, QV_ENTH_MOL, DHRXNREF, "Specified heat of reaction at reference conditions")                        \
  M(Prop, QV_YESNO, HASIONS, nullptr)                                                                         \
  M(Prop, QV_INTEGERSET, QV_POWERLAW_SET1, nullptr)                                                           \
  M(Array, brindle::ArrayI<QV_POWERLAWRXNPARAM>, POWERLAW, nullptr, QV_POWERLAW_SET1)                         \
  M(Prop, QV_INTEGERSET, QV_LHHW_SET1, nullptr)                                                               \
  M(Array, brindle::ArrayI<QV_LHHWRXNPARAM>, LHHW, nullptr, QV_LHHW_SET1)                                     \
  M(Prop, QV_INTEGERSET, QV_GLHHW_SET1, nullptr)                                                              \
  M(Array, brindle::ArrayI<QV_GLHHWRXNPARAM>, GLHHW, nullptr, QV_GLHHW_SET1)                                  \
  M(Prop, QV_INTEGERSET, QV_EQUIL_SET1, nullptr)                                                              \
  M(Array, brindle::ArrayI<QV_EQUILRXNPARAM>, EQUIL, nullptr, QV_EQUIL_SET1)                                  \
  M(Prop, QV_REALVARIABLE, RATEUNITCONV, nullptr)                                                             \
  M(Prop, QV_REALVARIABLE, CONCUNITCONV1, nullptr)                                                            \
  M(Prop, QV_REALVARIABLE, CONCUNITCONV2, nullptr)
BRINDLE_STRUCTURE_CLASS(ZOTRXNPARAMUNION, QV_RXNCLSDEFSTRUCT, QV_ZOTRXNPARAMUNION_MEMBERS)
BRINDLE_DECLARE_ARRAY(S, QV_ZOTRXNPARAMUNION)

// The full configuration, with its union functions: the components of a
// reaction's LHHW adsorption terms (i a reaction number of RXNLISTSET), of
// the adsorption terms of a generalised LHHW class c for the reaction's
// subclass, and the phases of all reactions. Each answers its own set,
// refilled at every call (frame/equations/unions.h).
#define QV_ZOTRXNCFG_MEMBERS(M)                                                   \
  M(Prop, QV_STRINGPARAMETER, ID, nullptr)                                        \
  M(Array, brindle::ArrayI<QV_ZOTCLSPARAMUNION>, CLSPARAM, nullptr, CLSSET)       \
  M(Array, brindle::ArrayS<QV_ZOTRXNPARAMUNION>, RXNPARAM, nullptr, RXNSET)
class BRINDLE_API QV_ZOTRXNCFG : public QV_ZOTRXNBASECFG {
  // The class is spelled out because BRINDLE_STRUCTURE_CLASS closes the class body straight after
  // the container part and leaves no room for member functions. Both arrays of this level are
  // indexed by sets inherited from the base configuration: CLSPARAM by the integers of CLSSET,
  // RXNPARAM by the reaction names of RXNSET. A reaction is therefore known by name in RXNPARAM
  // but by number in the functions below, and RXNLIST is the base's integer-indexed array of
  // texts. The access label after the macro keeps the functions public whatever access the macro
  // ends with.
  BRINDLE_CONTAINER(Structure, ZOTRXNCFG, QV_ZOTRXNBASECFG, QV_ZOTRXNCFG_MEMBERS)

 public:
  // In these structures the components sit at
  // RXNPARAM(reaction).LHHW(1).ADSPARAM(term).ACTIVECOMPS, with the terms given by ADSTERMSET;
  // LHHW has its element 1 only when RXNCLASS names that class. The result is a reference to a set
  // that the next call refills, so a caller that needs two results must copy the first: after a
  // call for reaction 1 and then one for reaction 2, the reference kept from the first reads the
  // components of reaction 2. The iterator is taken by non-const reference, so a temporary cannot
  // be passed.
  QV_SetValue& UnionFn126105312(QV_IntegerSetIter& i);
  // Here the adsorption terms belong to the class, not the reaction: RXNPARAM(reaction).GLHHW
  // holds only driving-force coefficients, while the terms are at
  // CLSPARAM(c).GLHHW(s).ADSPARAM(term).ACTIVECOMPS. The subclass s is no argument, as the
  // reaction carries it in ISUBCLS. With c at 3 and a reaction whose ISUBCLS is 2, the components
  // are those under CLSPARAM(3).GLHHW(2). Both parameters have the same type, so the compiler
  // accepts them swapped; the reaction comes first and the class second.
  QV_SetValue& UnionFn126116720(QV_IntegerSetIter& i, QV_IntegerSetIter& c);
  // It takes no index because the result covers the whole configuration, which is also why it has
  // no counterpart taking plain integers. It is not the same as ACTIVEPHASE of the base
  // configuration: that is a stored set which is filled as data and indexes CSTOICH, whereas this
  // one is worked out when called. A reference kept from an earlier call does not follow later
  // changes to the reactions; call again after changing them. Since each union function has a set
  // of its own, a call here leaves the results of the other two as they were.
  QV_SetValue& UnionFn126120784();
  // The same, at the reaction number i and class number c.
  QV_SetValue& LhhwAdsorptionComponents(int i);
  // Plain integers serve callers that hold a number and no set iterator, which the iterator form
  // needs as a named object. The second number is the class, an element of CLSSET, and not the
  // subclass, which still comes from the reaction. For reaction 5 in class 3 with ISUBCLS 2, the
  // call is (5, 3) and the terms are those of subclass 2 of class 3; passing (5, 2) would ask for
  // class 2 instead. The compiler cannot tell the two integers apart, so their order needs care at
  // each call.
  QV_SetValue& GlhhwAdsorptionComponents(int i, int c);
};
// These are the same two declarations that BRINDLE_STRUCTURE_CLASS adds after a class, written by
// hand because this class does not go through it; a change to the wrappers in that macro has to be
// repeated here. The first takes the bare name and the second the full type with its QV_ prefix.
// They follow the class so that the type is complete by then. There is no BRINDLE_DECLARE_ARRAY
// line, unlike for the two parameter unions, since no structure here keeps full configurations in
// an array.
BRINDLE_CONTAINER_WRAPPERS(ZOTRXNCFG)
BRINDLE_EXTERN_TEMPLATE(QV_GLOBALSTRUCTUREREFNAME<QV_ZOTRXNCFG>)
