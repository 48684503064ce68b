// The liquid-equilibrium property models and the mixture entropy:
// - QV_PROPS_LWE: a liquid of any composition (liquid 1) beside a
//   free-water phase (liquid 2) that holds only the water component, the
//   one the global WATERID names;
// - QV_PROPS_LLE: a liquid split into two liquid phases related by
//   distribution coefficients K (a temperature correlation in KLL_A to
//   KLL_D, or property procedures), on its own state;
// - QV_PROPS_LLE_EXT: the same on the state of the model that encloses it
//   (T, P, X1, X2, LF1, LF2, HL1 and HL2 are links to its properties of the
//   same names);
// - QV_PROPS_ENTR: the molar entropy of a mixture of the phases VALIDPHASES
//   names, weighted from the phase entropies.
//
// The two liquid-liquid types share one statement table and one assignment
// list (lle_tables.h), with the differences of each as parameters.
#pragma once

#include "basalt/generic.h"
#include "frame/arrays.h"
#include "frame/container.h"
#include "properties/member_rows.h"
#include "types/parameters/globals.h"
#include "types/parameters/host_arrays.h"
#include "types/parameters/parameter_types.h"
#include "types/parameters/sets.h"
#include "types/variables/string_arrays.h"
#include "types/variables/variable_types.h"

// The own state of QV_PROPS_LWE and QV_PROPS_LLE, in this order: T, P, the
// liquid and overall compositions, the liquid fractions, then the enthalpies,
// molar densities and molar weights of the two liquids.
#define BRINDLE_LIQUIDS_STATE(M)                                          \
  M(Prop, QV_TEMPERATURE, T, nullptr)                                     \
  M(Prop, QV_PRESSURE, P, nullptr)                                        \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, X1, nullptr, ComponentList)  \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, X2, nullptr, ComponentList)  \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, Z, nullptr, ComponentList)   \
  M(Prop, QV_FRACTION, LF1, nullptr)                                      \
  M(Prop, QV_FRACTION, LF2, nullptr)                                      \
  M(Prop, QV_ENTH_MOL, H, nullptr)                                        \
  M(Prop, QV_ENTH_MOL_LIQ, HL1, nullptr)                                  \
  M(Prop, QV_ENTH_MOL_LIQ, HL2, nullptr)                                  \
  M(Prop, QV_DENS_MOL_LIQ, RHOL1, nullptr)                                \
  M(Prop, QV_DENS_MOL_LIQ, RHOL2, nullptr)                                \
  M(Prop, QV_MOLWEIGHT, MWL1, nullptr)                                    \
  M(Prop, QV_MOLWEIGHT, MWL2, nullptr)

// Only water passes between these two liquids, so EFF and KLW are single values here, where the
// liquid-liquid models hold EFF and K for each component. X1 and X2 still run over the whole
// component list. MWW and WATERID are globals, so they are shared with the other models that use
// them rather than set per instance. The shared state rows are pulled in between the switches and
// the water rows, so a change to BRINDLE_LIQUIDS_STATE also changes this type.
#define QV_PROPS_LWE_MEMBERS(M)                                                                               \
  M(Global, QV_Global<QV_FLASHMODE>, GLOBALFLASHBASIS, "Global flash calculation method")                     \
  M(Global, QV_Global<QV_FLASHSMOOTHTOL>, GLOBALFLASHSMOOTHTOL, "Global tolerance for SmoothEquation flash")  \
  M(Global, QV_Global<QV_PROPERTYMODE>, GLOBALPROPMODE, "Global property mode")                               \
  M(Global, QV_Global<QV_REALPARAMETER>, MWW, nullptr)                                                        \
  BRINDLE_PROPS_LIMITS(M)                                                                                     \
  M(Global, QV_Global<QV_STRINGPARAMETER>, WATERID, "Water component ID")                                     \
  M(Prop, QV_PROPERTYMODE, PROPMODE, "Physical property calculation method")                                  \
  M(Prop, QV_FLASHMODE, FLASHBASIS, "Basis for solving flash")                                                \
  M(Prop, QV_FLASHSMOOTHTOL, FLASHSMOOTHTOL, "Tolerance for SmoothEquation Flash")                            \
  BRINDLE_LIQUIDS_STATE(M)                                                                                    \
  M(Prop, QV_POS_SMALL, EFF, "Water equilibrium efficiency")                                                  \
  M(Prop, QV_K_VALUE, KLW, nullptr)                                                                           \
  M(Prop, QV_DENS_MASS_LIQ, RHOML1, nullptr)                                                                  \
  M(Prop, QV_DENS_MASS_LIQ, RHOML2, nullptr)                                                                  \
  M(Prop, QV_PHASEFACTOR, L1FACTOR, nullptr)                                                                  \
  M(Prop, QV_PHASEFACTOR, L2FACTOR, nullptr)                                                                  \
  M(Prop, QV_NOTYPE, ZFACTOR, nullptr)                                                                        \
  M(Prop, QV_NOTYPE, DSID, nullptr)                                                                           \
  BRINDLE_PROPS_POLYMER(M)

// The liquid-liquid models: globals, then (EXT) the links, then the
// switches and the rest of the own members.
#define BRINDLE_LLE_GLOBALS(M)                                                                                \
  M(Global, QV_Global<QV_REALPARAMETER>, C_TO_K, nullptr)                                                     \
  M(Global, QV_Global<QV_FLASHMODE>, GLOBALFLASHBASIS, "Global flash calculation method")                     \
  M(Global, QV_Global<QV_FLASHSMOOTHTOL>, GLOBALFLASHSMOOTHTOL, "Global tolerance for SmoothEquation flash")  \
  M(Global, QV_Global<QV_ONOFF>, GLOBALLLSTABILITYCHECK,                                                      \
    "Check for liquid-liquid stability - requires tearing = Update")                                          \
  M(Global, QV_Global<QV_PROPERTYMODE>, GLOBALPROPMODE, "Global property mode")                               \
  BRINDLE_PROPS_LIMITS(M)

// These rows are the model's own in both liquid-liquid types, even where the state is linked, so
// an enclosed model can use another KLL option or property mode than its parent. Rows expand in
// the order written: QV_KEYCOMPSA_SET1 has to stay ahead of KEYCOMPSA, which names it as its index
// set. KEYCOMPS is a separate set and does not index that array.
#define BRINDLE_LLE_SWITCHES(M)                                                                   \
  M(Prop, QV_PROPERTYMODE, PROPMODE, "Physical property calculation method")                      \
  M(Prop, QV_FLASHMODE, FLASHBASIS, "Basis for solving flash")                                    \
  M(Prop, QV_FLASHSMOOTHTOL, FLASHSMOOTHTOL, "Tolerance for SmoothEquation Flash")                \
  M(Prop, QV_ONOFF, LLSTABILITYCHECK, "Check for liquid-liquid stability")                        \
  M(Prop, QV_KLLSPECTYPE, KLLSPEC, "KLL calculation option")                                      \
  M(Prop, QV_KLLBASISTYPE, KLLBASIS, "KLL basis")                                                 \
  M(Prop, QV_STRINGSET, KEYCOMPS, "Key components")                                               \
  M(Prop, QV_STRINGSET, QV_KEYCOMPSA_SET1, nullptr)                                               \
  M(Array, brindle::ArrayS<QV_STRINGPARAMETER>, KEYCOMPSA, nullptr, QV_KEYCOMPSA_SET1)            \
  M(Prop, QV_LIQIDMETHODPARAM, LIQIDMETHOD, "Liquid phase identification method")

// MWC and VLSTDC are the weights in the four product sums that BRINDLE_LLE_SUMS declares, so they
// need an element for each component that X1 and X2 have. RHOML1 and RHOML2 are mass densities,
// while RHOL1 and RHOL2 among the state rows are molar; the molar weight relates them, so that in
// consistent units a mass density of 800 at a molar weight of 100 is a molar density of 8. Mixing
// up the two similar names would give a result wrong by that factor.
#define BRINDLE_LLE_COEFFICIENTS(M)                                                                        \
  M(Array, brindle::ArrayS<QV_POS_SMALL>, EFF, "Component equilibrium efficiency", ComponentList)          \
  M(Array, brindle::ArrayS<QV_NOTYPE>, KLL_A, "First polynominal coefficient", ComponentList)              \
  M(Array, brindle::ArrayS<QV_NOTYPE>, KLL_B, "Second polynominal coefficient", ComponentList)             \
  M(Array, brindle::ArrayS<QV_NOTYPE>, KLL_C, "Third polynominal coefficient", ComponentList)              \
  M(Array, brindle::ArrayS<QV_NOTYPE>, KLL_D, "Fourth polynominal coefficient", ComponentList)             \
  M(Array, brindle::ArrayS<QV_K_VALUE>, K, nullptr, ComponentList)                                         \
  M(Prop, QV_DENS_MASS_LIQ, RHOML1, nullptr)                                                               \
  M(Prop, QV_DENS_MASS_LIQ, RHOML2, nullptr)                                                               \
  M(Prop, QV_NOTYPE, LOCK1, nullptr)                                                                       \
  M(Prop, QV_NOTYPE, LOCK2, nullptr)                                                                       \
  M(Prop, QV_PHASEFACTOR, L1FACTOR, nullptr)                                                               \
  M(Prop, QV_PHASEFACTOR, L2FACTOR, nullptr)                                                               \
  M(Prop, QV_NOTYPE, ZFACTOR, nullptr)                                                                     \
  M(Prop, QV_NOTYPE, DSID, nullptr)                                                                        \
  M(Array, brindle::ArrayS<QV_MOLWEIGHT>, MWC, "Component molar weight", ComponentList)                    \
  M(Array, brindle::ArrayS<QV_VOL_MOL_LIQ>, VLSTDC, "Component std. liq. volume", ComponentList)            \
  BRINDLE_PROPS_POLYMER(M)

// No row of the state is a link here, so an instance can stand alone. The names must come out the
// same as in QV_PROPS_LLE_EXT_MEMBERS, because one statement table serves both types: a state
// member added to BRINDLE_LIQUIDS_STATE needs a matching row in the other list, which spells its
// state out by hand.
#define QV_PROPS_LLE_MEMBERS(M)                                           \
  BRINDLE_LLE_GLOBALS(M)                                                  \
  BRINDLE_LLE_SWITCHES(M)                                                 \
  BRINDLE_LIQUIDS_STATE(M)                                                \
  BRINDLE_LLE_COEFFICIENTS(M)

// Of the fourteen names in BRINDLE_LIQUIDS_STATE, eight are links here and the other six (Z, H,
// both molar densities and both molar weights) are the model's own. The linked X1 and X2 name no
// index set, unlike Z, which is indexed by ComponentList. The state macro cannot be used in this
// list, as it would declare the eight linked names a second time.
#define QV_PROPS_LLE_EXT_MEMBERS(M)                                                  \
  BRINDLE_LLE_GLOBALS(M)                                                             \
  M(Prop, QV_External<QV_ENTH_MOL_LIQ>, HL1, nullptr)                                \
  M(Prop, QV_External<QV_ENTH_MOL_LIQ>, HL2, nullptr)                                \
  M(Prop, QV_External<QV_FRACTION>, LF1, nullptr)                                    \
  M(Prop, QV_External<QV_FRACTION>, LF2, nullptr)                                    \
  M(Prop, QV_External<QV_PRESSURE>, P, nullptr)                                      \
  M(Prop, QV_External<QV_TEMPERATURE>, T, nullptr)                                   \
  M(Prop, QV_External<brindle::ArrayS<QV_MOLEFRACTION>>, X1, nullptr)                \
  M(Prop, QV_External<brindle::ArrayS<QV_MOLEFRACTION>>, X2, nullptr)                \
  BRINDLE_LLE_SWITCHES(M)                                                            \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, Z, nullptr, ComponentList)              \
  M(Prop, QV_ENTH_MOL, H, nullptr)                                                   \
  M(Prop, QV_DENS_MOL_LIQ, RHOL1, nullptr)                                           \
  M(Prop, QV_DENS_MOL_LIQ, RHOL2, nullptr)                                           \
  M(Prop, QV_MOLWEIGHT, MWL1, nullptr)                                               \
  M(Prop, QV_MOLWEIGHT, MWL2, nullptr)                                               \
  BRINDLE_LLE_COEFFICIENTS(M)

// Everything but the property mode and the limits is the model's own, with no links, so the phase
// fractions and compositions have to be supplied to each instance. One liquid (X, LF, SL) and two
// liquids (X1, X2, LF1, LF2, SL1, SL2) have separate members. For a vapour and one liquid with VF
// 0.4, SV -30, LF 0.6 and SL -150, weighting by the fractions gives S = -12 - 90 = -102.
#define QV_PROPS_ENTR_MEMBERS(M)                                                  \
  M(Global, QV_Global<QV_PROPERTYMODE>, GLOBALPROPMODE, "Global property mode")   \
  BRINDLE_PROPS_LIMITS(M)                                                         \
  M(Prop, QV_STRINGPARAMETER, VALIDPHASES, nullptr)                               \
  M(Prop, QV_PROPERTYMODE, PROPMODE, "Physical property calculation method")      \
  M(Prop, QV_TEMPERATURE, T, nullptr)                                             \
  M(Prop, QV_PRESSURE, P, nullptr)                                                \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, Y, nullptr, ComponentList)           \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, X, nullptr, ComponentList)           \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, X1, nullptr, ComponentList)          \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, X2, nullptr, ComponentList)          \
  M(Prop, QV_FRACTION, VF, nullptr)                                               \
  M(Prop, QV_FRACTION, LF, nullptr)                                               \
  M(Prop, QV_FRACTION, LF1, nullptr)                                              \
  M(Prop, QV_FRACTION, LF2, nullptr)                                              \
  M(Prop, QV_ENTR_MOL_VAP, SV, nullptr)                                           \
  M(Prop, QV_ENTR_MOL_LIQ, SL, nullptr)                                           \
  M(Prop, QV_ENTR_MOL_LIQ, SL1, nullptr)                                          \
  M(Prop, QV_ENTR_MOL_LIQ, SL2, nullptr)                                          \
  M(Prop, QV_ENTR_MOL, S, nullptr)                                                \
  M(Prop, QV_NOTYPE, DSIDV, nullptr)                                              \
  M(Prop, QV_NOTYPE, DSIDL1, nullptr)                                             \
  M(Prop, QV_NOTYPE, DSIDL2, nullptr)

// Shares its state rows with QV_PROPS_LLE but not that type's statement table, so a change to the
// table in lle_tables.h does not reach it. It needs no sums weighted by MWC or VLSTDC, as it has
// neither of those arrays among its rows.
class BRINDLE_API QV_PROPS_LWE : public QV_GENERICMODEL {
  // The short name PROPS_LWE here must match the one given to the wrappers after the class.
  BRINDLE_CONTAINER(Model, PROPS_LWE, QV_GENERICMODEL, QV_PROPS_LWE_MEMBERS)

 public:
  // The sums of X1 and of X2 over the component list, from 0 in the set's
  // order.
  double Sigma140825192();
  // The sum of X2. As liquid 2 holds only water, the other elements should be zero and the sum
  // equals the water fraction; any other component left in X2 would show up here.
  double Sigma140825512();
};
// Takes the short name, while the array declaration that follows takes the full class name
// QV_PROPS_LWE; both need the class to be declared first.
BRINDLE_CONTAINER_WRAPPERS(PROPS_LWE)
// The sub-model array through which streams and sensors hold the liquid
// with free water.
BRINDLE_DECLARE_ARRAY(I, QV_PROPS_LWE)

// The sums of the liquid-liquid models over the component list, from 0 in
// the set's order: X1·MWC, X2·MWC, X1·VLSTDC, X2·VLSTDC (the iterator is
// the caller's and not used), X1 and X2.
#define BRINDLE_LLE_SUMS(A, B, C, D, E, F)    \
  double A(QV_StringSetIter&);                \
  double B(QV_StringSetIter&);                \
  double C(QV_StringSetIter&);                \
  double D(QV_StringSetIter&);                \
  double E();                                 \
  double F();

class BRINDLE_API QV_PROPS_LLE : public QV_GENERICMODEL {
  // Uses the list in which T, P, X1 and X2 are own members, so the sums below read this instance's
  // compositions.
  BRINDLE_CONTAINER(Model, PROPS_LLE, QV_GENERICMODEL, QV_PROPS_LLE_MEMBERS)

 public:
  // The names are matched to the sums by position alone. The first four share one signature, so
  // swapping two of them would still compile but pair a mass sum with a volume sum. With X1 of
  // 0.25 and 0.75 and MWC of 18 and 100, the first sum is 4.5 + 75 = 79.5, the mean molar weight
  // of liquid 1 when the fractions add up to 1. An empty component list gives 0, which a caller
  // must not divide by.
  BRINDLE_LLE_SUMS(Sigma140892872, Sigma140894992, Sigma140896688, Sigma140898808, Sigma140899760, Sigma140900080)
};
// Each of the two liquid-liquid types has its own wrappers, although they share their statements.
BRINDLE_CONTAINER_WRAPPERS(PROPS_LLE)

class BRINDLE_API QV_PROPS_LLE_EXT : public QV_GENERICMODEL {
  // Same short-name rule as for QV_PROPS_LLE, but with the list whose state rows are links; giving
  // it the other list would cut the model off from its parent's state.
  BRINDLE_CONTAINER(Model, PROPS_LLE_EXT, QV_GENERICMODEL, QV_PROPS_LLE_EXT_MEMBERS)

 public:
  // The order is the same as in QV_PROPS_LLE, with identifiers of this type's own. X1 and X2 are
  // links here, so each sum reads the enclosing model's fractions, while the weights MWC and
  // VLSTDC come from this model. Both sides must cover the same components for the products to
  // pair up.
  BRINDLE_LLE_SUMS(Sigma140976624, Sigma140978744, Sigma140980440, Sigma140982560, Sigma140983512, Sigma140983832)
};
// Separate from the wrappers of PROPS_LLE, as the two classes are siblings under QV_GENERICMODEL
// and neither derives from the other.
BRINDLE_CONTAINER_WRAPPERS(PROPS_LLE_EXT)

class BRINDLE_API QV_PROPS_ENTR : public QV_GENERICMODEL {
  // Declares no sums of its own, unlike the other models here; the container macro and its member
  // list make up the whole class.
  BRINDLE_CONTAINER(Model, PROPS_ENTR, QV_GENERICMODEL, QV_PROPS_ENTR_MEMBERS)
};
// As with the other types, the name has to agree with the second argument of the container macro
// above.
BRINDLE_CONTAINER_WRAPPERS(PROPS_ENTR)
