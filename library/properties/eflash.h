// The electrolyte flash (QV_PROPS_EFLASH): a feed on the apparent basis
// (FF, ZF, HF) turned by the reactions of an electrolyte chemistry into the
// true-component mixture (TF, ZT, HT, ST), split into a vapour, a liquid
// and one solid salt phase per local salt reaction, with the liquid and the
// salts together as the liquid+salt phase. The chemistry is the global
// structure CHEMISTRYNAME names, read through CHEM; the model's own NRXN
// and NSRXN are its reactions (and salt reactions) whose reactants and
// products are all in the component list.
#pragma once

#include "basalt/generic.h"
#include "frame/arrays.h"
#include "frame/container.h"
#include "frame/structure_refs.h"
#include "kinetics/chemistry.h"
#include "properties/member_rows.h"
#include "types/parameters/globals.h"
#include "types/parameters/parameter_types.h"
#include "types/parameters/sets.h"
#include "types/variables/string_arrays.h"
#include "types/variables/variable_types.h"

namespace brindle::props {
// A set of the chemistry the model's reference follows, to size arrays
// over. Where not even the reference's placeholder can be had (memory
// short; the host then fails the build and names the reference) the arrays
// follow the model's own set of the same meaning.
template <class M>
QV_INTEGERSET& ChemistrySet(M& model, QV_INTEGERSET QV_CHEMISTRY::*set, QV_INTEGERSET& fallback) {
  auto* instance = static_cast<QV_CHEMISTRY*>(model.CHEM.Dereference());
  return instance != nullptr ? instance->*set : fallback;
}
}  // namespace brindle::props

// The chemistry's reactions and salt reactions, as the arrays over them
// are sized.
#define BRINDLE_CHEM_NSRXN brindle::props::ChemistrySet(*this, &QV_CHEMISTRY::NSRXN, NSRXN)
#define BRINDLE_CHEM_NRXN brindle::props::ChemistrySet(*this, &QV_CHEMISTRY::NRXN, NRXN)

// Member rows, in blocks the two electrolyte flashes share; the links of
// the flash on its enclosing model's state take the places of its own
// EFFTYPE, LSF, XS, HLS, VF, Y, HV, RHOV, MWV, GEN, T and P.
#define BRINDLE_EFLASH_GLOBALS(M)                                                                          \
  M(Global, QV_Global<QV_FLASHMODE>, GLOBALFLASHBASIS, "Global flash calculation method")                   \
  M(Global, QV_Global<QV_FLASHSMOOTHTOL>, GLOBALFLASHSMOOTHTOL, "Global tolerance for SmoothEquation flash") \
  BRINDLE_PROPS_LIMITS(M)

#define BRINDLE_EFLASH_CHEMISTRY(M)                                              \
  M(Prop, QV_STRINGPARAMETER, CHEMISTRYNAME, nullptr)                             \
  M(Prop, QV_GLOBALSTRUCTUREREFNAME<QV_CHEMISTRY>, CHEM, nullptr)                 \
  M(Prop, QV_INTEGERSET, NRXN, "Set of all local reactions")                      \
  M(Prop, QV_INTEGERSET, NSRXN, "Set of local salt reactions")                    \
  M(Prop, QV_VALIDPHASETYPE, VALIDPHASES, nullptr)                                \
  M(Prop, QV_FLASHSMOOTHTOL, FLASHSMOOTHTOL, "Tolerance for SmoothEquation Flash")

#define BRINDLE_EFLASH_SWITCHES(M)                                                \
  M(Prop, QV_FLASHMODE, FLASHBASIS, "Basis for solving flash")                     \
  M(Prop, QV_COMPONENTS, METHOD, "Log-transformed formulation option")             \
  M(Prop, QV_REALPARAMETER, T_25, nullptr)                                         \
  M(Prop, QV_REALPARAMETER, P_1, nullptr)                                          \
  M(Prop, QV_YESNO, APPROXSOLIDDEN, "Yes to calculate solid density at std. T & P") \
  M(Prop, QV_YESNO, ENTROPYCALCULATION, "Flag for perform entropy calculation")    \
  M(Prop, QV_YESNO, MATERIALBALANCE, "Flag for perform material balance")          \
  M(Prop, QV_YESNO, ENERGYBALANCE, "Flag for perform energy balance")              \
  M(Prop, QV_YESNO, TCRXNS, "'NO' to disable electrolyte reactions")

#define BRINDLE_EFLASH_FEED(M)                                                       \
  M(Prop, QV_NOTYPE, FF, "Feed fraction")                                             \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, ZF, "Feed mole fractions", ComponentList) \
  M(Prop, QV_ENTH_MOL, HF, "Feed enthalpy")

#define BRINDLE_EFLASH_LIQUID(M)                                                          \
  M(Prop, QV_ENTR_MOL, SLS, "Liquid+salt entropy")                                         \
  M(Prop, QV_DENS_MOL, RHOLS, "Liquid+salt density")                                       \
  M(Prop, QV_DENS_MASS_LIQ, RHOMLS, "Liquid+salt mass density")                            \
  M(Prop, QV_MOLWEIGHT, MWLS, "Liquid+salt mole weight")                                   \
  M(Prop, QV_NOTYPE, LF, "Liquid fraction")                                                \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, X, "Liquid mole fractions", ComponentList)    \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, XT, nullptr, ComponentList)                   \
  M(Array, brindle::ArrayS<QV_NOTYPE>, XLOG, "Log of liquid mole fractions", ComponentList) \
  M(Prop, QV_ENTH_MOL_LIQ, HL, "Liquid enthalpy")                                          \
  M(Prop, QV_ENTR_MOL_LIQ, SL, "Liquid entropy")                                           \
  M(Prop, QV_DENS_MOL_LIQ, RHOL, "Liquid density")                                         \
  M(Prop, QV_DENS_MASS_LIQ, RHOML, "Liquid mass density")                                  \
  M(Prop, QV_MOLWEIGHT, MWL, "Liquid mole weight")

#define BRINDLE_EFLASH_TRUE(M)                                                                               \
  M(Prop, QV_NOTYPE, TF, "True fraction")                                                                     \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, ZT, "True mole fractions", ComponentList)                        \
  M(Prop, QV_ENTH_MOL, HT, "True enthalpy")                                                                   \
  M(Prop, QV_ENTR_MOL, ST, "True entropy")                                                                    \
  M(Array, brindle::ArrayIS<QV_MOLEFRACTION>, W, "Salt phase compositions", BRINDLE_CHEM_NSRXN, ComponentList) \
  M(Array, brindle::ArrayI<QV_ENTH_MOL_SOL>, HS, "Salt phase enthalpies", BRINDLE_CHEM_NSRXN)                 \
  M(Array, brindle::ArrayI<QV_ENTR_MOL_SOL>, SS, "Salt phase entropies", BRINDLE_CHEM_NSRXN)                  \
  M(Array, brindle::ArrayI<QV_DENS_MOL_SOL>, RHOS, "Salt phase densities", BRINDLE_CHEM_NSRXN)                \
  M(Array, brindle::ArrayI<QV_DENS_MASS_SOL>, RHOMS, "Salt phase mass densities", BRINDLE_CHEM_NSRXN)         \
  M(Array, brindle::ArrayI<QV_MOLWEIGHT>, MWS, "Salt phase mole weights", BRINDLE_CHEM_NSRXN)                 \
  M(Array, brindle::ArrayI<QV_NOTYPE>, SF, "Salt phase fractions", BRINDLE_CHEM_NSRXN)                        \
  M(Array, brindle::ArrayI<QV_NOTYPE>, SFACTOR, "Salt phase slack", BRINDLE_CHEM_NSRXN)                       \
  M(Array, brindle::ArrayI<QV_NOTYPE>, SFACTORLOG, "Log of salt phase slack", BRINDLE_CHEM_NSRXN)             \
  M(Prop, QV_NOTYPE, VF1, "Vapor fraction (salt free)")                                                       \
  M(Prop, QV_NOTYPE, LF1, "Liquid fraction (salt free)")                                                      \
  M(Prop, QV_NOTYPE, VFACTOR, "Vapor phase slack")                                                            \
  M(Prop, QV_NOTYPE, LFACTOR, "Liquid phase slack")                                                           \
  M(Prop, QV_NOTYPE, ZFACTOR, nullptr)

#define BRINDLE_EFLASH_EQUILIBRIA(M)                                                            \
  M(Array, brindle::ArrayS<QV_NOTYPE>, KVLE, "Phase equilibrium K-values", ComponentList)        \
  M(Array, brindle::ArrayS<QV_POS_SMALL>, EFF, "Component VLE efficiency", ComponentList)        \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, YIN, nullptr, ComponentList)                        \
  M(Array, brindle::ArrayS<QV_NOTYPE>, RESID, "Phase equilibrium residuals", ComponentList)      \
  M(Prop, QV_REALPARAMETER, KTOL, "Minimum value for equilibrium K value")                       \
  M(Array, brindle::ArrayI<QV_NOTYPE>, EQRESID, "Phase equilibrium residuals", BRINDLE_CHEM_NRXN)

#define BRINDLE_EFLASH_STARTS(M)                                                   \
  M(Prop, QV_PRESSURE, PT, nullptr)                                                 \
  M(Array, brindle::ArrayI<QV_REALPARAMETER>, XSALT, nullptr, BRINDLE_CHEM_NSRXN)   \
  M(Array, brindle::ArrayI<QV_REALPARAMETER>, XIONPROD, nullptr, BRINDLE_CHEM_NSRXN)

// 79 members.
#define QV_PROPS_EFLASH_MEMBERS(M)                                                            \
  BRINDLE_EFLASH_GLOBALS(M)                                                                    \
  BRINDLE_EFLASH_CHEMISTRY(M)                                                                  \
  M(Prop, QV_EFFICTYPE, EFFTYPE, "Efficiency type")                                            \
  BRINDLE_EFLASH_SWITCHES(M)                                                                   \
  BRINDLE_EFLASH_FEED(M)                                                                       \
  M(Prop, QV_NOTYPE, LSF, "Liquid+salt fraction")                                              \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, XS, "Liquid+salt mole fractions", ComponentList)  \
  M(Prop, QV_ENTH_MOL, HLS, "Liquid+salt enthalpy")                                            \
  BRINDLE_EFLASH_LIQUID(M)                                                                     \
  M(Prop, QV_NOTYPE, VF, "Vapor fraction")                                                     \
  M(Prop, QV_VAPFRACTION_WIDE, VFR, nullptr)                                                   \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, Y, "Vapor mole fractions", ComponentList)         \
  M(Prop, QV_ENTH_MOL_VAP, HV, "Vapor enthalpy")                                               \
  M(Prop, QV_ENTR_MOL_VAP, SV, "Vapor entropy")                                                \
  M(Prop, QV_DENS_MOL_VAP, RHOV, "Vapor density")                                              \
  M(Prop, QV_MOLWEIGHT, MWV, "Vapor mole weight")                                              \
  BRINDLE_EFLASH_TRUE(M)                                                                       \
  M(Array, brindle::ArrayS<QV_NOTYPE>, GEN, "Component generation", ComponentList)             \
  BRINDLE_EFLASH_EQUILIBRIA(M)                                                                 \
  M(Array, brindle::ArrayI<QV_NOTYPE>, EXT, "Extent of reaction", BRINDLE_CHEM_NRXN)           \
  M(Prop, QV_TEMPERATURE, T, "Temperature")                                                    \
  M(Prop, QV_PRESSURE, P, "Pressure")                                                          \
  BRINDLE_EFLASH_STARTS(M)

// 83 members: the enclosing model's properties come first after the
// globals, by name; the activity coefficients, the equilibrium terms and
// the logarithms of the equilibrium constants are added.
#define QV_PROPS_EFLASH_EXT_MEMBERS(M)                                                                         \
  BRINDLE_EFLASH_GLOBALS(M)                                                                                     \
  M(Prop, QV_External<QV_EFFICTYPE>, EFFTYPE, nullptr)                                                          \
  M(Prop, QV_External<brindle::ArrayS<QV_NOTYPE>>, GEN, nullptr)                                                \
  M(Prop, QV_External<QV_ENTH_MOL>, HLS, nullptr)                                                               \
  M(Prop, QV_External<QV_ENTH_MOL_VAP>, HV, nullptr)                                                            \
  M(Prop, QV_External<QV_LIQFRACTION>, LSF, nullptr)                                                            \
  M(Prop, QV_External<QV_MOLWEIGHT>, MWV, nullptr)                                                              \
  M(Prop, QV_External<QV_PRESSURE>, P, nullptr)                                                                 \
  M(Prop, QV_External<QV_DENS_MOL_VAP>, RHOV, nullptr)                                                          \
  M(Prop, QV_External<QV_TEMPERATURE>, T, nullptr)                                                              \
  M(Prop, QV_External<QV_VAPFRACTION>, VF, nullptr)                                                             \
  M(Prop, QV_External<brindle::ArrayS<QV_MOLEFRACTION>>, XS, nullptr)                                           \
  M(Prop, QV_External<brindle::ArrayS<QV_MOLEFRACTION>>, Y, nullptr)                                            \
  BRINDLE_EFLASH_CHEMISTRY(M)                                                                                   \
  BRINDLE_EFLASH_SWITCHES(M)                                                                                    \
  BRINDLE_EFLASH_FEED(M)                                                                                        \
  BRINDLE_EFLASH_LIQUID(M)                                                                                      \
  M(Array, brindle::ArrayS<QV_ACT_COEFF_LIQ>, ACTC, "Activity coeficients", ComponentList)                      \
  M(Prop, QV_VAPFRACTION_WIDE, VFR, nullptr)                                                                    \
  M(Prop, QV_ENTR_MOL_VAP, SV, "Vapor entropy")                                                                 \
  BRINDLE_EFLASH_TRUE(M)                                                                                        \
  BRINDLE_EFLASH_EQUILIBRIA(M)                                                                                  \
  M(Array, brindle::ArrayIS<QV_NOTYPE>, TERMP, "Equilibrium product terms", BRINDLE_CHEM_NRXN, ComponentList)   \
  M(Array, brindle::ArrayIS<QV_NOTYPE>, TERMR, "Equilibrium reaction terms", BRINDLE_CHEM_NRXN, ComponentList)  \
  M(Array, brindle::ArrayI<QV_NOTYPE>, KCHELOG, "Log of the equlibrium constants", BRINDLE_CHEM_NRXN)           \
  M(Array, brindle::ArrayI<QV_NOTYPE>, EXT, "Extent of reaction", BRINDLE_CHEM_NRXN)                            \
  BRINDLE_EFLASH_STARTS(M)

class BRINDLE_API QV_PROPS_EFLASH : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, PROPS_EFLASH, QV_GENERICMODEL, QV_PROPS_EFLASH_MEMBERS)

 public:
  // The sums the equations use, each from 0 in its set's order: of GEN over
  // the components; of SF, SF·HS, SF·SS (true balances, liquid-only
  // balances, liquid+salt phase) and SF/RHOS over the salt phases; of
  // SF(k)·W(k, i) for the iterator's component i; of Y and of X; of
  // STOIC(r, i)·EXT(r) over the chemistry's reactions of component i.
  double Sigma141401056();
  double Sigma141403488();
  double Sigma141404704();
  double Sigma141406432();
  double Sigma141409608();
  double Sigma141410568();
  double Sigma141412032();
  double Sigma141417544();
  double Sigma141418520();
  double Sigma141419992();
  double Sigma141421360();
  double Sigma141424296(QV_StringSetIter& i);
  double Sigma141443352();
  double Sigma141443664();
  double Sigma141451528(QV_StringSetIter& i);
  // The products of X(c) over P1(r), and of X(c)·X(c) over P2(r), r the
  // iterator's reaction, leaving out the member at zero-based position skip
  // (-1: none).
  double Prod133336296(QV_IntegerSetIter& r, int skip);
  double Prod133337232(QV_IntegerSetIter& r, int skip);
};
BRINDLE_CONTAINER_WRAPPERS(PROPS_EFLASH)

// The electrolyte flash on the enclosing model's state: the same sums and
// products over its links, under names of its own.
class BRINDLE_API QV_PROPS_EFLASH_EXT : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, PROPS_EFLASH_EXT, QV_GENERICMODEL, QV_PROPS_EFLASH_EXT_MEMBERS)

 public:
  double Sigma141258056();
  double Sigma141260488();
  double Sigma141261704();
  double Sigma141263424();
  double Sigma141266600();
  double Sigma141267560();
  double Sigma141269024();
  double Sigma141273664();
  double Sigma141274632();
  double Sigma141276104();
  double Sigma141277472();
  double Sigma141280408(QV_StringSetIter& i);
  double Sigma141299456();
  double Sigma141299768();
  double Sigma141307632(QV_StringSetIter& i);
  double Prod133044544(QV_IntegerSetIter& r, int skip);
  double Prod133045480(QV_IntegerSetIter& r, int skip);
};
BRINDLE_CONTAINER_WRAPPERS(PROPS_EFLASH_EXT)

// The sub-model arrays through which streams hold the electrolyte flash.
BRINDLE_DECLARE_ARRAY(I, QV_PROPS_EFLASH)
