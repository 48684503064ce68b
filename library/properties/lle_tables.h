// The statement table and the assignments of the liquid-liquid models,
// written once for the model on its own state and the model on its
// enclosing model's state. Type S gives the members (its own or links; the
// paths follow links), Ids the type's call identifiers.
//
// Groups: the component balances; the enthalpy balance; the phase
// fractions; the equilibrium relation per component,
// (1 + LOCK2)·w2(i) = (1 + LOCK1)·EFF(i)·K(i)·w1(i) on the basis KLLBASIS
// names (mole fractions, or mass or standard-volume fractions multiplied
// through by both sums); the phase factors against the composition sums;
// each liquid's phase-factor condition; the liquids' properties, locks and
// distribution coefficients by rigorous or local procedures, or K by the
// correlation ln K(i) = KLL_A(i) + KLL_B(i)/Tk + KLL_C(i)·ln Tk +
// KLL_D(i)·Tk, Tk = T + C_TO_K.
//
// A KLLBASIS that is none of "Mole", "Mass" and "StdVol" would leave the
// model without its equilibrium relations: the set-up refuses it with a
// message.
#pragma once

#include "procedures/blocks.h"
#include "properties/liquids.h"
#include "properties/liquids_family.h"

namespace brindle::props::liquids {

// The accepted texts of KLLBASIS, which the table's Require tests and its refusal message lists.
// The count 3 is passed by hand next to the array, and each text has its own branch in the
// equilibrium group, so a new basis needs all three places changed together.
inline constexpr const char* kKllBases[] = {"Mole", "Mass", "StdVol"};
// Gives a condition for If that reads KLLBASIS when it is called with a model. Only the pointer is
// captured, so text has to outlive the table; string literals do.
constexpr auto basisIs(const char* text) {
  return [text](auto& m) { return TextIs(m.KLLBASIS, text); };
}
constexpr auto kllSpecIs(const char* text) {
  return [text](auto& m) { return TextIs(m.KLLSPEC, text); };
}
// Both texts lead to the same rigorous K call in the rigorous branch. The local branch tells them
// apart: the first takes the local K routine there, the second keeps the rigorous one. Any other
// text of KLLSPEC falls through to the correlation in both branches.
inline constexpr auto kllByProcedure = [](auto& m) {
  return TextIs(m.KLLSPEC, "Property method") || TextIs(m.KLLSPEC, "Property method, rigorous");
};
// Consulted by the rigorous branch alone, to decide whether the parameter block supplies the locks
// or they are held at zero. The local branch states the block whatever these two switches say.
inline constexpr auto stabilityBlock = [](auto& m) {
  return TextIs(m.POLYMERPROP, "No") && TextIs(m.LLSTABILITYCHECK, "On");
};

// (1 + LOCK2)·X2(i)·B(i)·S1 = (1 + LOCK1)·EFF(i)·K(i)·X1(i)·B(i)·S2, the
// sums S1, S2 of X1(j)·B(j) and X2(j)·B(j) (the j = i term among them).
template <class S, class B>
constexpr auto WeightedEquilibrium(B basis) {
  constexpr auto CL = Strings(&S::ComponentList);
  // Index 0 is the component of the enclosing ForEach and index 1 the one the inner Sum runs over.
  // Using at<0> inside a sum would repeat component i instead of adding up the list.
  const auto Bi = var(at<0>(basis));
  const auto Bj = var(at<1>(basis));
  const auto X1i = var(at<0>(&S::X1));
  const auto X2i = var(at<0>(&S::X2));
  const auto X1j = var(at<1>(&S::X1));
  const auto X2j = var(at<1>(&S::X2));
  // Follows from w1(i) = X1(i)·B(i)/S1 and w2(i) = X2(i)·B(i)/S2 after multiplying by S1·S2, so no
  // sum is divided by. With B = (20, 40), X1 = (0.5, 0.5) and X2 = (0.25, 0.75), S1 is 30 and S2
  // is 35. For the first component, with EFF = 1 and both locks 0, the left side is 0.25·20·30 =
  // 150 and the right K·0.5·20·35 = 350·K, so K is about 0.429, the ratio of the mass or volume
  // fractions 5/35 and 10/30.
  return ForEach(CL, Eq("Equilibrium1", (X2i * Bi) * (Sum(CL, X1j * Bj) * (1 + var(&S::LOCK2))),
                        ((1 + var(&S::LOCK1)) * var(at<0>(&S::EFF))) *
                            ((var(at<0>(&S::K)) * X1i) * (Bi * Sum(CL, X2j * Bj)))));
}

// Builds the pieces as constants first and assembles them in the closing Table. No model exists
// while this runs: variables are member pointers and conditions are callables that receive the
// model later, so a plain if on a switch cannot be used here.
template <class S, class Ids>
constexpr auto LleTable() {
  BRINDLE_LIQUID_TERMS(S);
  // The shared terms give MWL1 but not MWL2, X2_ or K_, so these are declared here. The macro's
  // names live in this same scope and cannot be declared a second time.
  constexpr auto MWL2 = var(&S::MWL2);
  constexpr auto LOCK1 = var(&S::LOCK1);
  constexpr auto LOCK2 = var(&S::LOCK2);
  constexpr auto Ki = var(at<0>(&S::K));
  constexpr auto X2_ = Elements(CL, X2i);
  constexpr auto K_ = Elements(CL, Ki);
  // Runs over "0" as well as the members of KEYCOMPS, so the block receives an entry even when
  // KEYCOMPS is empty. The set has to agree with the one keySetValue gives to the index set of
  // KEYCOMPSA, or elements would be addressed that the array does not have.
  constexpr auto KEYS_ = Elements(KeySet<S>(), var(at<0>(&S::KEYCOMPSA)));
  // The correlation takes Ln(Tk) and divides by Tk, so T + C_TO_K has to stay above zero within
  // the bounds of T.
  constexpr auto Tk = T + var(&S::C_TO_K);

  // The local parameter block, which also gives the locks.
  constexpr auto parameterBlock = [=](auto id) {
    // The identifier arrives as an integral_constant because the value of an ordinary function
    // parameter could not serve as a template argument. Each branch passes its own, so the two
    // statements of the block stay distinct calls with the same argument list. The order of the
    // arguments is the procedure's interface.
    return Listed<QVProc_PLLEKC_PAR, decltype(id)::value, S>("Loc_lle_par", T, P, X1_, X2_, LF1, LF2, K_, HL1, HL2,
                                                             RHOML1, RHOML2, RHOL1, RHOL2, MWL1, MWL2,
                                                             var(&S::LIQIDMETHOD), KEYS_, DSID, LOCK1, LOCK2)
        .Mode(brindle::proc::blocks::kLiquidsMode)
        .Flag(1);
  };
  constexpr auto rigorousK = [=](auto id) {
    return Listed<QVProc_PKLLVALUES, decltype(id)::value, S>("Rig_kllvalues", T, P, X1_, X2_, K_);
  };
  // Stated for K itself rather than for ln K, so the exponential keeps K positive for any
  // coefficients. With KLL_A = 1, KLL_B = -300, the other two 0 and Tk = 300, the exponent is 1 -
  // 1 = 0 and K = 1.
  constexpr auto correlation = ForEach(
      CL, Eq("Poly_kllvalues", Ki,
             Exp((var(at<0>(&S::KLL_A)) + var(at<0>(&S::KLL_B)) / Tk) +
                 (var(at<0>(&S::KLL_C)) * Ln(Tk) + var(at<0>(&S::KLL_D)) * Tk))));

  // The locks are settled in either case: by the parameter block, or at zero, which reduces the
  // equilibrium relation to w2(i) = EFF(i)·K(i)·w1(i). The procedures deal in molar densities
  // here, and MolarDensity links them to the mass densities through the molar weights. With
  // polymer present, K comes from the polymer routine and KLLSPEC is not consulted.
  constexpr auto rigorousBranch = Sequence(
      If(stabilityBlock, parameterBlock(std::integral_constant<int, Ids::rigPar>{}))
          .Else(IsZero("QV_Eqn14", LOCK1), IsZero("QV_Eqn15", LOCK2)),
      MolarDensity("Rig_mole_dens_liq1", RHOML1, MWL1, RHOL1), MolarDensity("Rig_mole_dens_liq2", RHOML2, MWL2, RHOL2),
      Listed<QVProc_PMOLWEIGHT, Ids::rigMW1, S>("Rig_molweight1", X1_, MWL1),
      Listed<QVProc_PMOLWEIGHT, Ids::rigMW2, S>("Rig_molweight2", X2_, MWL2),
      If(noPolymer, Listed<QVProc_PENTH_MOL_LIQ, Ids::rigHL1, S>("Rig_enth_mol_liq1", T, P, X1_, HL1),
         Listed<QVProc_PDENS_MOL_LIQ, Ids::rigRHOL1, S>("Rig_dens_mol_liq1", T, P, X1_, RHOL1),
         Listed<QVProc_PENTH_MOL_LIQ, Ids::rigHL2, S>("Rig_enth_mol_liq2", T, P, X2_, HL2),
         Listed<QVProc_PDENS_MOL_LIQ, Ids::rigRHOL2, S>("Rig_dens_mol_liq2", T, P, X2_, RHOL2),
         If(kllByProcedure, rigorousK(std::integral_constant<int, Ids::rigK>{})).Else(correlation))
          .Else(Listed<QVProc_PKLLVALUESP_MOL, Ids::polK, S>("QV_Eqn26", T, P, X1_, ZMOMC, SFLOWC_, SMOMC, X2_, K_),
                Listed<QVProc_PENTH_MOL_LIQP, Ids::polHL1, S>("QV_Eqn27", T, P, X1_, ZMOMC, SFLOWC_, SMOMC, HL1),
                Listed<QVProc_PDENS_MOL_LIQP, Ids::polRHOL1, S>("QV_Eqn28", T, P, X1_, ZMOMC, SFLOWC_, SMOMC, RHOL1),
                Listed<QVProc_PENTH_MOL_LIQP, Ids::polHL2, S>("QV_Eqn29", T, P, X2_, ZMOMC, SFLOWC_, SMOMC, HL2),
                Listed<QVProc_PDENS_MOL_LIQP, Ids::polRHOL2, S>("QV_Eqn30", T, P, X2_, ZMOMC, SFLOWC_, SMOMC,
                                                                RHOL2)));

  // The block and the local routines share DSID, so the block belongs to this branch
  // unconditionally. The literal 1 or 2 says which liquid is meant and has to match the variable
  // at the end of the call. The density routines take no composition, and they deal in mass
  // densities, so MolarDensity links to the molar ones from the opposite side to the rigorous
  // branch.
  constexpr auto localBranch = Sequence(
      parameterBlock(std::integral_constant<int, Ids::locPar>{}),
      Unlisted<QVProc_PENTH_MOL_LIQL, Ids::locHL1>("Loc_enth_mol_liq1", T, X1_, DSID, 1, HL1),
      Unlisted<QVProc_PDENS_MASS_LIQL, Ids::locRHOML1>("Loc_dens_mass_liq1", T, DSID, 1, RHOML1),
      Unlisted<QVProc_PMOLWEIGHTL, Ids::locMW1>("Loc_molewt_liq1", X1_, DSID, MWL1),
      MolarDensity("Loc_mole_dens_liq1", RHOML1, MWL1, RHOL1),
      Unlisted<QVProc_PENTH_MOL_LIQL, Ids::locHL2>("Loc_enth_mol_liq2", T, X2_, DSID, 2, HL2),
      Unlisted<QVProc_PDENS_MASS_LIQL, Ids::locRHOML2>("Loc_dens_mass_liq2", T, DSID, 2, RHOML2),
      Unlisted<QVProc_PMOLWEIGHTL, Ids::locMW2>("Loc_molewt_liq2", X2_, DSID, MWL2),
      MolarDensity("Loc_mole_dens_liq2", RHOML2, MWL2, RHOL2),
      If(kllSpecIs("Property method"), Unlisted<QVProc_PKLLVALUESL, Ids::locK>("Loc_kllvalues", T, DSID, K_))
          .ElseIf(kllSpecIs("Property method, rigorous"), rigorousK(std::integral_constant<int, Ids::locRigK>{}))
          .Else(correlation));

  // "Equilibrium2" lets a liquid vanish without dropping equations. While both liquids exist their
  // factors are 0 and the two composition sums are equal; the balances then make both 1 if Z sums
  // to 1. If liquid 2 is gone, LF2 = 0 and its factor takes up the shortfall of its sum: with X1
  // summing to 1 and X2 to 0.9, 0 + 1 = 0.1 + 0.9, so L2FACTOR = 0.1. The phase-factor conditions
  // tie each factor to its own fraction.
  return Table(
      Group(Require(OneOf<&S::KLLBASIS, kKllBases, 3>{}, ReportNoneOf<&S::KLLBASIS, kKllBases, 3>{"KLLBASIS"}),
            ForEach(CL, Eq("Comp_constraint", var(at<0>(&S::Z)), LF1 * X1i + LF2 * X2i))),
      Group(Eq("Enth_constraint", var(&S::H), LF1 * HL1 + LF2 * HL2)),
      Group(Eq("Phase_fractions", 1.0, LF1 + LF2)),
      Group(If(basisIs("Mole"),
               ForEach(CL, Eq("Equilibrium1", X2i * (1 + LOCK2), ((1 + LOCK1) * var(at<0>(&S::EFF))) * (Ki * X1i))))
                .ElseIf(basisIs("Mass"), WeightedEquilibrium<S>(&S::MWC))
                .ElseIf(basisIs("StdVol"), WeightedEquilibrium<S>(&S::VLSTDC))),
      Group(Eq("Equilibrium2", var(&S::L1FACTOR) + Sum(CL, X1i), var(&S::L2FACTOR) + Sum(CL, X2i))),
      Group(LiquidPhaseFactors<S, Ids::eq3, Ids::eq4>()),
      Group(If(rigorous, rigorousBranch).Else(localBranch)));
}

template <class S>
constexpr auto LleAssignments() {
  constexpr auto CL = Strings(&S::ComponentList);
  // The GLOBAL members take catalogue values, and the model's own switches then take theirs from
  // those members. Each KEYCOMPSA element of a KEYCOMPS member is given that member's name; the
  // "0" element gets no value from this loop. EFF is fixed and set to 1, whereas the KLL
  // coefficients, MWC and VLSTDC are fixed here without a value. The closing Choose replaces the
  // global PROPMODE by "Rigorous" for a polymer, because only the rigorous branch has polymer
  // procedures.
  return Assignments(
      CatalogueValue<globals::C_TO_K>(var(&S::C_TO_K)),
      CatalogueValue<globals::GLOBALFLASHBASIS>(var(&S::GLOBALFLASHBASIS)),
      CatalogueValue<globals::GLOBALFLASHSMOOTHTOL>(var(&S::GLOBALFLASHSMOOTHTOL)),
      CatalogueValue<globals::GLOBALLLSTABILITYCHECK>(var(&S::GLOBALLLSTABILITYCHECK)),
      CatalogueValue<globals::GLOBALPROPMODE>(var(&S::GLOBALPROPMODE)),
      CatalogueValue<globals::P_MAX>(var(&S::P_MAX)), CatalogueValue<globals::P_MIN>(var(&S::P_MIN)),
      CatalogueValue<globals::T_MAX>(var(&S::T_MAX)), CatalogueValue<globals::T_MIN>(var(&S::T_MIN)),
      InitSet(var(&S::QV_KEYCOMPSA_SET1), keySetValue),
      Set(var(&S::PROPMODE), textOf<&S::GLOBALPROPMODE>), Set(var(&S::FLASHBASIS), textOf<&S::GLOBALFLASHBASIS>),
      Set(var(&S::FLASHSMOOTHTOL), valueOf<&S::GLOBALFLASHSMOOTHTOL>),
      Set(var(&S::LLSTABILITYCHECK), textOf<&S::GLOBALLLSTABILITYCHECK>),
      Set(var(&S::KEYCOMPS), TextSet{nullptr}),
      ForEvery(Strings(&S::KEYCOMPS),
               Set(var(at<0>(&S::KEYCOMPSA)), IndexedValue([](const auto& c) { return get<0>(c.loops); }))),
      Lower(var(&S::T), valueOf<&S::T_MIN>), Upper(var(&S::T), valueOf<&S::T_MAX>),
      Lower(var(&S::P), valueOf<&S::P_MIN>), Upper(var(&S::P), valueOf<&S::P_MAX>),
      ForEvery(CL, Set(var(at<0>(&S::X1)), oneOverComponents)),
      ForEvery(CL, Set(var(at<0>(&S::X2)), oneOverComponents)),
      ForEvery(CL, Set(var(at<0>(&S::Z)), oneOverComponents)), ForEvery(CL, Fix(var(at<0>(&S::EFF)))),
      ForEvery(CL, Set(var(at<0>(&S::EFF)), 1.0)), ForEvery(CL, Fix(var(at<0>(&S::KLL_A)))),
      ForEvery(CL, Fix(var(at<0>(&S::KLL_B)))), ForEvery(CL, Fix(var(at<0>(&S::KLL_C)))),
      ForEvery(CL, Fix(var(at<0>(&S::KLL_D)))), ForEvery(CL, Fix(var(at<0>(&S::MWC)))),
      ForEvery(CL, Fix(var(at<0>(&S::VLSTDC)))), Set(var(&S::POLYMERPROP), "No"),
      Choose([](S& m) { return TextIs(m.POLYMERPROP, "Yes"); }, Then(Set(var(&S::PROPMODE), "Rigorous")), Else()));
}

// The sums of a liquid-liquid model's X1 and X2, weighted by MWC or VLSTDC
// or not at all, over the component list.
template <auto X, auto W, class M>
double WeightedSum(M& m) {
  // X may be a link to another model's array, so it is followed first; an unresolved link yields a
  // sum of 0.
  auto* x = st::Through(m.*X);
  double sum = 0.0;
  if (x == nullptr) return sum;
  // Walks the model's own component list with its own iterator; the iterator argument of the
  // calling sum methods is not used.
  QV_StringSetIter it{QV_SetValue(m.ComponentList.v())};
  while (it.Next()) {
    auto* xi = st::ElementOf(*x, it.fv());
    auto* wi = st::ElementOf(*(m.*W), it.fv());
    // A component missing from either array adds nothing. The result is not divided by the sum of
    // X: fractions (0.5, 0.5) with weights (18, 46) give 9 + 23 = 32.
    if (xi != nullptr && wi != nullptr) sum += xi->fv() * wi->fv();
  }
  return sum;
}

}  // namespace brindle::props::liquids

// A liquid-liquid type's tables, its six sums and every operation, after
// its call identifiers IDS.
#define BRINDLE_LLE_TYPE(NAME, IDS, SX1M, SX2M, SX1V, SX2V, SX1, SX2)                                             \
  template <>                                                                                                   \
  struct brindle::Tables<QV_##NAME> {                                                                           \
    static constexpr auto equations = brindle::props::liquids::LleTable<QV_##NAME, IDS>();                      \
    static constexpr auto assignments = brindle::props::liquids::LleAssignments<QV_##NAME>();                   \
  };                                                                                                            \
  double QV_##NAME::SX1M(QV_StringSetIter&) {                                                                   \
    return brindle::props::liquids::WeightedSum<&QV_##NAME::X1, &QV_##NAME::MWC>(*this);                       \
  }                                                                                                             \
  double QV_##NAME::SX2M(QV_StringSetIter&) {                                                                   \
    return brindle::props::liquids::WeightedSum<&QV_##NAME::X2, &QV_##NAME::MWC>(*this);                       \
  }                                                                                                             \
  double QV_##NAME::SX1V(QV_StringSetIter&) {                                                                   \
    return brindle::props::liquids::WeightedSum<&QV_##NAME::X1, &QV_##NAME::VLSTDC>(*this);                    \
  }                                                                                                             \
  double QV_##NAME::SX2V(QV_StringSetIter&) {                                                                   \
    return brindle::props::liquids::WeightedSum<&QV_##NAME::X2, &QV_##NAME::VLSTDC>(*this);                    \
  }                                                                                                             \
  double QV_##NAME::SX1() { return brindle::props::SumOver<&QV_##NAME::X1>(*this); }                            \
  double QV_##NAME::SX2() { return brindle::props::SumOver<&QV_##NAME::X2>(*this); }                            \
  BRINDLE_CONTAINER_DEFINITIONS(NAME, QV_##NAME##_MEMBERS)
