// The model-side companions of a reaction-set configuration, which name the
// configuration through their reference IRXNCFG:
//
//   ZOTRXNBASECFGMODEL  molar weights, catalyst data, heats of reaction and
//                       their corrections, heat capacities; no equations
//   CALCDHRXN           the heat-of-reaction calculator: stoichiometric
//                       reactant and product mixtures, their enthalpies
//                       (rigorous procedures, or sensible heat from the
//                       component heat capacities) and the heat of reaction
//   ZOTRXNCFGMODEL      adds the total activity of every reaction (the
//                       product of its classes' activities) and holds the
//                       calculator when heats of reaction are calculated
#pragma once

#include "basalt/generic.h"
#include "frame/container.h"
#include "frame/indexed_arrays.h"
#include "frame/structure_refs.h"
#include "kinetics/structures.h"
#include "types/parameters/globals.h"
#include "types/parameters/host_arrays.h"
#include "types/parameters/parameter_types.h"
#include "types/parameters/sets.h"
#include "types/variables/string_arrays.h"
#include "types/variables/variable_types.h"

// The configuration's sets by which the models size their arrays.
#define BRINDLE_CFG_SET(REFERENCE, SET) brindle::Referenced(REFERENCE, &QV_ZOTRXNBASECFG::SET)

// Each entry gives M a kind, a type, a name, a description or nullptr, and for an array its index
// sets in subscript order. DHRXNCORRPHASE is therefore subscripted by phase first and reaction
// second: two active phases and three reactions give it six elements, against three for DHRXNCORR.
// The backslashes join the list into one line, so a // comment inside it would swallow the entries
// that follow, and a type with a bare comma between template arguments would be split in two.
#define QV_ZOTRXNBASECFGMODEL_MEMBERS(M)                                                                 \
  M(Prop, QV_GLOBALSTRUCTUREREFNAME<QV_ZOTRXNBASECFG>, IRXNCFG, nullptr)                                 \
  M(Array, brindle::ArrayS<QV_MOLWEIGHT>, MWS, nullptr, ComponentList)                                   \
  M(Prop, QV_CAT_FRACTION, BEDVOIDAGE, nullptr)                                                          \
  M(Prop, QV_DENS_MASS_SOL, CATDENSITY, nullptr)                                                         \
  M(Array, brindle::ArrayS<QV_ENTH_MOL>, DHRXNREF, "Heat of reaction at specified reference conditions", \
    BRINDLE_CFG_SET(IRXNCFG, RXNSET))                                                                    \
  M(Array, brindle::ArrayS<QV_ENTH_MOL>, DHRXNCORR,                                                      \
    "Heat of reaction correction(0 if no heat of reaction specified)", BRINDLE_CFG_SET(IRXNCFG, RXNSET)) \
  M(Array, brindle::ArraySS<QV_ENTH_MOL>, DHRXNCORRPHASE, "Heat of reaction correction in each phase",   \
    BRINDLE_CFG_SET(IRXNCFG, ACTIVEPHASE), BRINDLE_CFG_SET(IRXNCFG, RXNSET))                             \
  M(Prop, QV_PROPMODETYPE, PROPOPTION, nullptr)                                                          \
  M(Array, brindle::ArrayS<QV_CPMASSPARAM>, CPMC, "component mass capacity", ComponentList)              \
  M(Prop, QV_TEMPERATURE, T, nullptr)                                                                    \
  M(Array, brindle::ArrayS<QV_PRIMARYPHASETYPE>, COMPPRIMARYPHASE, nullptr, ComponentList)               \
  M(Array, brindle::ArrayS<QV_ENTH_MOL>, HREACTION, "Calculated heat of reaction for simple properties",  \
    BRINDLE_CFG_SET(IRXNCFG, RXNSET))
// DHRXNREF, DHRXNCORR, DHRXNCORRPHASE and HREACTION reappear in CALCDHRXN as QV_External members
// with the same array types. A change to the type or index order of one of them has to be made in
// both lists, or the two classes disagree on what a subscript means.
class BRINDLE_API QV_ZOTRXNBASECFGMODEL : public QV_GENERICMODEL {
  // The base class is named twice, in the class head and as the macro's third argument, and the
  // two must agree. The second argument is the class name without its QV_ prefix.
  BRINDLE_CONTAINER(Model, ZOTRXNBASECFGMODEL, QV_GENERICMODEL, QV_ZOTRXNBASECFGMODEL_MEMBERS)
};
BRINDLE_CONTAINER_WRAPPERS(ZOTRXNBASECFGMODEL)
BRINDLE_DECLARE_ARRAY(I, QV_ZOTRXNBASECFGMODEL)

#define QV_CALCDHRXN_MEMBERS(M)                                                                              \
  M(Global, QV_Global<QV_REALPARAMETER>, C_TO_K, nullptr)                                                    \
  M(Prop, QV_External<brindle::ArrayS<QV_ENTH_MOL>>, DHRXNCORR, nullptr)                                     \
  M(Prop, QV_External<brindle::ArraySS<QV_ENTH_MOL>>, DHRXNCORRPHASE, nullptr)                               \
  M(Prop, QV_External<brindle::ArrayS<QV_ENTH_MOL>>, DHRXNREF, nullptr)                                      \
  M(Prop, QV_External<brindle::ArrayS<QV_ENTH_MOL>>, HREACTION, nullptr)                                     \
  M(Prop, QV_GLOBALSTRUCTUREREFNAME<QV_ZOTRXNCFG>, IRXNCFG, nullptr)                                         \
  M(Prop, QV_STRINGPARAMETER, IRXN, nullptr)                                                                 \
  M(Array, brindle::ArrayS<QV_ENTH_MOL>, DHPROP, nullptr, BRINDLE_CFG_SET(IRXNCFG, RXNSET))                  \
  M(Array, brindle::ArrayS<QV_ENTH_MOL>, HREAC, "Enthalpy of mixture containing reactants at stoichiometric composition", \
    BRINDLE_CFG_SET(IRXNCFG, RXNSET))                                                                        \
  M(Array, brindle::ArrayS<QV_ENTH_MOL>, HPROD, "Enthalpy of mixture containing products at stoichiometric composition", \
    BRINDLE_CFG_SET(IRXNCFG, RXNSET))                                                                        \
  M(Array, brindle::ArraySS<QV_MOLEFRACTION>, ZREAC,                                                         \
    "Mole fractions in mixture containing reactants at stoichiometric composition", BRINDLE_CFG_SET(IRXNCFG, RXNSET), \
    ComponentList)                                                                                           \
  M(Array, brindle::ArraySS<QV_MOLEFRACTION>, ZPROD,                                                         \
    "Mole fractions in mixture containing products at stoichiometric composition", BRINDLE_CFG_SET(IRXNCFG, RXNSET), \
    ComponentList)                                                                                           \
  M(Array, brindle::ArrayS<QV_REALVARIABLE>, SUMREAC, "Sum of reactant stoichiometric coefficients",         \
    BRINDLE_CFG_SET(IRXNCFG, RXNSET))                                                                        \
  M(Array, brindle::ArrayS<QV_REALVARIABLE>, SUMPROD, "Sum of product stoichiometric coefficients",          \
    BRINDLE_CFG_SET(IRXNCFG, RXNSET))                                                                        \
  M(Array, brindle::ArrayS<QV_STRINGSET>, INERTS, "component id of inerts", BRINDLE_CFG_SET(IRXNCFG, RXNSET)) \
  M(Prop, QV_PROPMODETYPE, PROPOPTION, nullptr)                                                              \
  M(Array, brindle::ArrayS<QV_CPMASSPARAM>, CPMC, "component mass capacity", ComponentList)                  \
  M(Array, brindle::ArrayS<QV_MOLWEIGHT>, MWC, "Component molar weights", ComponentList)                     \
  M(Prop, QV_TEMPERATURE, T, nullptr)                                                                        \
  M(Array, brindle::ArrayS<QV_PRIMARYPHASETYPE>, COMPPRIMARYPHASE, nullptr, ComponentList)
class BRINDLE_API QV_CALCDHRXN : public QV_GENERICMODEL {
  // ZREAC and ZPROD are subscripted by reaction, then component. For A + 3B -> 2C without inerts
  // the reactant coefficients sum to 4 in magnitude, the reactant fractions are 0.25 and 0.75, and
  // the product fraction is 1; a zero sum would leave no composition to define. IRXNCFG refers to
  // a QV_ZOTRXNCFG here, unlike the base model's reference, though the index sets are still
  // spelled through QV_ZOTRXNBASECFG members.
  BRINDLE_CONTAINER(Model, CALCDHRXN, QV_GENERICMODEL, QV_CALCDHRXN_MEMBERS)

 public:
  // For the iterator's reaction r, from 0 in the sets' order: the sum of
  // the coefficients of its reactants and of its products (in the
  // reaction's phase), and the sensible enthalpies of the stoichiometric
  // reactant and product mixtures, the sums over the component list of
  // ((T - TREF_DH(r)) * MWC(c)) * (CPMC(c) * ZREAC(r, c)) and with ZPROD.
  double Sigma138962680(QV_StringSetIter& r);
  // Product-side counterpart of the sum above: for A + 3B -> 2C it has the single coefficient 2.
  // The iterator comes by non-const reference, here and in the other sums, so the caller has to
  // pass a named iterator standing on a reaction, not a temporary.
  double Sigma138963056(QV_StringSetIter& r);
  // Reactant mixture. Multiplying the mass heat capacity by the molar weight makes the result
  // molar: with T 10 above TREF_DH(r), a component of molar weight 18, heat capacity 4.2 and
  // fraction 0.25 adds (10 * 18) * (4.2 * 0.25) = 189. The sum is zero at T = TREF_DH(r) and
  // measures heat relative to that reference, without any heat of reaction. Keep the grouping of
  // the factors when editing, since regrouping can change the rounded result.
  double Sigma138968856(QV_StringSetIter& r);
  // Product mixture, at the same temperature difference as the reactants. Both values are per mole
  // of mixture, so they cannot be subtracted directly when the mole numbers differ: for A + 3B ->
  // 2C without inerts, the reactant value counts four times and the product value twice per unit
  // of reaction.
  double Sigma138971000(QV_StringSetIter& r);
};
// Declared ahead of ZOTRXNCFGMODEL, whose CALCDHRXN member is an integer-indexed array of this
// class.
BRINDLE_CONTAINER_WRAPPERS(CALCDHRXN)
BRINDLE_DECLARE_ARRAY(I, QV_CALCDHRXN)

#define QV_ZOTRXNCFGMODEL_MEMBERS(M)                                                                       \
  M(Array, brindle::ArrayS<QV_REALVARIABLE>, RXNACT, nullptr, BRINDLE_CFG_SET(IRXNCFG, RXNACTDEF))         \
  M(Array, brindle::ArrayS<QV_REALVARIABLE>, TOTALACT, nullptr, BRINDLE_CFG_SET(IRXNCFG, RXNSET))          \
  M(Prop, QV_FRACTION, HOMFRACREAC, "Fraction varied by Homotopy when initializing reactions")             \
  M(Array, brindle::ArrayS<QV_ZOTRXNSTATUS>, RXNSTATUS, nullptr, BRINDLE_CFG_SET(IRXNCFG, RXNSET))         \
  M(Prop, QV_YESNO, CALCHEATOFREACTION, nullptr)                                                           \
  M(Prop, QV_INTEGERSET, QV_CALCDHRXN_SET1, nullptr)                                                       \
  M(Array, brindle::ArrayI<QV_CALCDHRXN>, CALCDHRXN, nullptr, QV_CALCDHRXN_SET1)                           \
  M(Prop, QV_POWMETHODDEF, POWMETHOD, nullptr)                                                             \
  M(Prop, QV_REALPARAMETER, EPSPOW, nullptr)
class BRINDLE_API QV_ZOTRXNCFGMODEL : public QV_ZOTRXNBASECFGMODEL {
  // RXNACT is sized by activity class and TOTALACT by reaction, so one class's activity can enter
  // the products of several reactions. Leaving a class out of Prod139010176 gives the derivative
  // of the total with respect to that class's activity, without a division that would fail at
  // zero: for activities 0.5, 0.8 and 0 the full product is 0, while skip = 2 gives 0.4. The skip
  // position counts within ACTIVEACT(r), not within RXNACTDEF. The calculator array is sized by
  // QV_CALCDHRXN_SET1, so an empty set means no calculator.
  BRINDLE_CONTAINER(Model, ZOTRXNCFGMODEL, QV_ZOTRXNBASECFGMODEL, QV_ZOTRXNCFGMODEL_MEMBERS)

 public:
  // The product of RXNACT(a) over the configuration's ACTIVEACT(r), r the
  // iterator's reaction, leaving out the class at zero-based position skip
  // (-1: none); 1 for a reaction without classes.
  double Prod139010176(QV_StringSetIter& r, int skip);
};
BRINDLE_CONTAINER_WRAPPERS(ZOTRXNCFGMODEL)
BRINDLE_DECLARE_ARRAY(I, QV_ZOTRXNCFGMODEL)

// The variables every reaction model shares, sized by its configuration:
// the state of each active phase, the kinetic quantities of each reaction,
// the components' net generation and the heat-of-reaction terms. No
// equation of its own.
#define QV_ZOTRXNBASEMODEL_MEMBERS(M)                                                                    \
  M(Prop, QV_GLOBALSTRUCTUREREFNAME<QV_ZOTRXNBASECFG>, IRXNCFG, nullptr)                                 \
  M(Prop, QV_INTEGERPARAMETER, ICFG, "ZOT internal parameter; do not modify.")                           \
  M(Prop, QV_TEMPERATURE, T, "Temperature")                                                              \
  M(Prop, QV_PRESSURE, P, "Pressure")                                                                    \
  M(Array, brindle::ArraySS<QV_MOLEFRACTION>, Z, "Mole fraction", BRINDLE_CFG_SET(IRXNCFG, ACTIVEPHASE), \
    ComponentList)                                                                                       \
  M(Array, brindle::ArrayS<QV_DENS_MOL>, RHO, "Mixed molar density", BRINDLE_CFG_SET(IRXNCFG, ACTIVEPHASE)) \
  M(Array, brindle::ArrayS<QV_MOLWEIGHT>, MW, "Total molar weight", BRINDLE_CFG_SET(IRXNCFG, ACTIVEPHASE)) \
  M(Array, brindle::ArrayS<QV_FRACTION>, HOLDUP, "Holdup for each phase", BRINDLE_CFG_SET(IRXNCFG, ACTIVEPHASE)) \
  M(Array, brindle::ArrayS<QV_FRACTION>, CATEFF, "Catalyst efficiency for each phase",                   \
    BRINDLE_CFG_SET(IRXNCFG, ACTIVEPHASE))                                                               \
  M(Array, brindle::ArrayS<QV_POS_LARGE>, K, "Rate constant", BRINDLE_CFG_SET(IRXNCFG, RXNSET))          \
  M(Array, brindle::ArrayS<QV_POS_LARGE>, KREV, "Reverse reaction rate constant", BRINDLE_CFG_SET(IRXNCFG, RXNSET)) \
  M(Array, brindle::ArrayS<QV_NOTYPE>, KEQ, "Equilibrium constant", BRINDLE_CFG_SET(IRXNCFG, RXNSET))     \
  M(Array, brindle::ArrayS<QV_NOTYPE>, LNKEQ, "Natural log of equilibrium constant",                     \
    BRINDLE_CFG_SET(IRXNCFG, RXNSET))                                                                    \
  M(Array, brindle::ArrayS<QV_POS_LARGE>, DRVFORCETERM, nullptr, BRINDLE_CFG_SET(IRXNCFG, RXNSET))        \
  M(Array, brindle::ArrayS<QV_POS_LARGE>, DRVFORCETERMREV, nullptr, BRINDLE_CFG_SET(IRXNCFG, RXNSET))     \
  M(Array, brindle::ArrayS<QV_REACTION>, RATE, "Reaction rate", BRINDLE_CFG_SET(IRXNCFG, RXNSET))         \
  M(Array, brindle::ArraySS<QV_REACTION>, COMPRATE, "Species net generation rate",                       \
    BRINDLE_CFG_SET(IRXNCFG, ACTIVEPHASE), ComponentList)                                                \
  M(Prop, QV_HEAT_REACT, QRXNCORR, "Heat of reaction correction to duty")                                \
  M(Array, brindle::ArrayS<QV_HEAT_REACT>, QRXNCORRPHASE, "Heat of reaction correction to duty in a given phase", \
    BRINDLE_CFG_SET(IRXNCFG, ACTIVEPHASE))                                                               \
  M(Prop, QV_HEAT_REACT, QREACTION, "Heat of reaction calculated for simple properties only")
class BRINDLE_API QV_ZOTRXNBASEMODEL : public QV_GENERICMODEL {
  // Subscripts put the phase first: Z and COMPRATE are (phase, component), and RHO, MW, HOLDUP and
  // CATEFF take the phase alone, while K, KEQ and RATE take the reaction. A rate law therefore has
  // to find its reaction's phase before it reads a composition. LNKEQ is QV_NOTYPE rather than
  // QV_POS_LARGE like K, and it goes negative when KEQ is below 1: KEQ = 0.01 gives about -4.6.
  BRINDLE_CONTAINER(Model, ZOTRXNBASEMODEL, QV_GENERICMODEL, QV_ZOTRXNBASEMODEL_MEMBERS)
};
BRINDLE_CONTAINER_WRAPPERS(ZOTRXNBASEMODEL)
BRINDLE_DECLARE_ARRAY(I, QV_ZOTRXNBASEMODEL)
