// The liquid beside free water (QV_PROPS_LWE). Groups, in order: the molar
// weight of liquid 2 (the water's); the component balances; the enthalpy
// balance; the phase fractions; the water distribution
// X2(w) = KLW·EFF·X1(w); the phase factors against the composition sums;
// each liquid's phase-factor condition; the free water holding nothing
// but water; the phase properties by rigorous or local procedures.
//
// The water component w is the member of the component list that WATERID
// names, ignoring case: a list without it fails the set-up with a message
// instead of stating equations on elements that do not exist.
#include "procedures/blocks.h"
#include "properties/liquids.h"
#include "properties/liquids_family.h"

namespace {

using namespace brindle::st;
using namespace brindle::props;
using namespace brindle::props::liquids;
using S = QV_PROPS_LWE;

// The call identifiers.
struct Ids {
  // One identifier per procedure call in the table, no two alike. The prefixes rig, pol and loc
  // follow the branch that uses them; eq3 and eq4 are handed to LiquidPhaseFactors for its
  // unsmoothed form.
  static constexpr int eq3 = 140826200, eq4 = 140826800, rigHL2 = 140827400, rigRHOL2 = 140828000;
  static constexpr int rigMWL1 = 140828600, rigHL1 = 140829200, rigRHOL1 = 140829800, rigKLW = 140830400;
  static constexpr int polHL1 = 140831000, polRHOL1 = 140831600, polKLW = 140832200, locPar = 140832800;
  static constexpr int locHL1 = 140833400, locRHOML1 = 140834000, locMWL1 = 140834600, locHL2 = 140835200;
  static constexpr int locRHOML2 = 140835800, locKLW = 140836400;
};

constexpr auto Equations() {
  BRINDLE_LIQUID_TERMS(S);
  // Stands in for the molar weight of liquid 2 in both MolarDensity statements below; the table's
  // first equation keeps MWL2 equal to it.
  constexpr auto MWW = var(&S::MWW);
  constexpr auto KLW = var(&S::KLW);

  // The water calls take no composition and stand outside the polymer test, so liquid 2 is treated
  // alike with and without polymer. Only the enthalpy, density and distribution coefficient that
  // depend on X1 switch routines. KLW is a single value, not one per component.
  constexpr auto rigorousBranch = Sequence(
      Listed<QVProc_PENTH_MOL_WAT, Ids::rigHL2, S>("Rig_enth_mol_liq2", T, P, HL2),
      Listed<QVProc_PDENS_MOL_WAT, Ids::rigRHOL2, S>("Rig_dens_mol_liq2", T, P, RHOL2),
      Listed<QVProc_PMOLWEIGHT, Ids::rigMWL1, S>("Rig_molweight1", X1_, MWL1),
      MolarDensity("Rig_mole_dens_liq1", RHOML1, MWL1, RHOL1), MolarDensity("Rig_mole_dens_liq2", RHOML2, MWW, RHOL2),
      If(noPolymer, Listed<QVProc_PENTH_MOL_LIQ, Ids::rigHL1, S>("Rig_enth_mol_liq1", T, P, X1_, HL1),
         Listed<QVProc_PDENS_MOL_LIQ, Ids::rigRHOL1, S>("Rig_dens_mol_liq1", T, P, X1_, RHOL1),
         Listed<QVProc_PKLWVALUES, Ids::rigKLW, S>("Rig_klwvalues", T, P, X1_, KLW))
          .Else(Listed<QVProc_PENTH_MOL_LIQP, Ids::polHL1, S>("QV_Eqn21", T, P, X1_, ZMOMC, SFLOWC_, SMOMC, HL1),
                Listed<QVProc_PDENS_MOL_LIQP, Ids::polRHOL1, S>("QV_Eqn22", T, P, X1_, ZMOMC, SFLOWC_, SMOMC, RHOL1),
                Listed<QVProc_PKLWVALUESP, Ids::polKLW, S>("QV_Eqn23", T, P, X1_, ZMOMC, SFLOWC_, SMOMC, KLW)));

  // The block shares DSID with the local routines after it. The literal 1 marks liquid 1, while
  // the water routines need no such number. There is no molar weight call for liquid 2, since MWW
  // already gives it.
  constexpr auto localBranch = Sequence(
      Listed<QVProc_PLWE_PAR, Ids::locPar, S>("Loc_lwe_par", T, P, X1_, LF1, LF2, KLW, HL1, HL2, RHOML1, RHOML2, RHOL1,
                                              RHOL2, MWL1, DSID)
          .Mode(brindle::proc::blocks::kFlashMode)
          .Flag(1),
      Unlisted<QVProc_PENTH_MOL_LIQL, Ids::locHL1>("Loc_enth_mol_liq1", T, X1_, DSID, 1, HL1),
      Unlisted<QVProc_PDENS_MASS_LIQL, Ids::locRHOML1>("Loc_dens_mass_liq1", T, DSID, 1, RHOML1),
      Unlisted<QVProc_PMOLWEIGHTL, Ids::locMWL1>("Loc_molewt_liq1", X1_, DSID, MWL1),
      MolarDensity("Loc_mole_dens_liq1", RHOML1, MWL1, RHOL1),
      Unlisted<QVProc_PENTH_MOL_WATL, Ids::locHL2>("Loc_enth_mol_liq2", T, DSID, HL2),
      Unlisted<QVProc_PDENS_MASS_WATL, Ids::locRHOML2>("Loc_dens_mass_liq2", T, DSID, RHOML2),
      MolarDensity("Loc_mole_dens_liq2", RHOML2, MWW, RHOL2),
      Unlisted<QVProc_PKLWVALUEL, Ids::locKLW>("Loc_klwvalues", T, DSID, KLW));

  // Each component has exactly one relation for X2: "Equilibrium1" for the water and
  // "FW_constraint" for the others. With Z(w) = 0.3, LF1 = 0.8 and LF2 = 0.2, X2(w) = 1 leaves
  // X1(w) = (0.3 - 0.2)/0.8 = 0.125, so KLW·EFF = 8. If liquid 1 holds only X1(w) = 0.1 at that
  // KLW, X2(w) is 0.8, LF2 is 0 and L2FACTOR takes the missing 0.2. The key is the component
  // list's own spelling, so a WATERID differing in case still finds its element.
  return Table(
      Group(Require(waterListed, reportNoWater), Eq(MWW, var(&S::MWL2))),
      Group(ForEach(CL, Eq("Comp_constraint", var(at<0>(&S::Z)), LF1 * X1i + LF2 * X2i))),
      Group(Eq("Enth_constraint", var(&S::H), LF1 * HL1 + LF2 * HL2)),
      Group(Eq("Phase_fractions", 1.0, LF1 + LF2)),
      Group(Eq("Equilibrium1", var(at(&S::X2, KeyFrom(water))),
               (KLW * var(&S::EFF)) * var(at(&S::X1, KeyFrom(water))))),
      Group(Eq("Equilibrium2", var(&S::L1FACTOR) + Sum(CL, X1i), var(&S::L2FACTOR) + Sum(CL, X2i))),
      Group(LiquidPhaseFactors<S, Ids::eq3, Ids::eq4>()),
      Group(ForEach(Without(CL, water), IsZero("FW_constraint", X2i))),
      Group(If(rigorous, rigorousBranch).Else(localBranch)));
}

constexpr auto Defaults() {
  constexpr auto CL = Strings(&S::ComponentList);
  // MWL2 starts from MWW, the value the first equation demands of it. EFF is a single fixed
  // efficiency here, set to 1. The final Choose puts PROPMODE to "Rigorous" over the global
  // setting when POLYMERPROP is "Yes", since the local branch has no polymer routines.
  return Assignments(
      CatalogueValue<brindle::globals::GLOBALFLASHBASIS>(var(&S::GLOBALFLASHBASIS)),
      CatalogueValue<brindle::globals::GLOBALFLASHSMOOTHTOL>(var(&S::GLOBALFLASHSMOOTHTOL)),
      CatalogueValue<brindle::globals::GLOBALPROPMODE>(var(&S::GLOBALPROPMODE)),
      CatalogueValue<brindle::globals::MWW>(var(&S::MWW)), CatalogueValue<brindle::globals::P_MAX>(var(&S::P_MAX)),
      CatalogueValue<brindle::globals::P_MIN>(var(&S::P_MIN)), CatalogueValue<brindle::globals::T_MAX>(var(&S::T_MAX)),
      CatalogueValue<brindle::globals::T_MIN>(var(&S::T_MIN)),
      CatalogueValue<brindle::globals::WATERID>(var(&S::WATERID)),
      Set(var(&S::PROPMODE), textOf<&S::GLOBALPROPMODE>), Set(var(&S::FLASHBASIS), textOf<&S::GLOBALFLASHBASIS>),
      Set(var(&S::FLASHSMOOTHTOL), valueOf<&S::GLOBALFLASHSMOOTHTOL>),
      Lower(var(&S::T), valueOf<&S::T_MIN>), Upper(var(&S::T), valueOf<&S::T_MAX>),
      Lower(var(&S::P), valueOf<&S::P_MIN>), Upper(var(&S::P), valueOf<&S::P_MAX>),
      ForEvery(CL, Set(var(at<0>(&S::X1)), oneOverComponents)),
      ForEvery(CL, Set(var(at<0>(&S::X2)), oneOverComponents)),
      ForEvery(CL, Set(var(at<0>(&S::Z)), oneOverComponents)), Set(var(&S::MWL2), valueOf<&S::MWW>),
      Fix(var(&S::EFF)), Set(var(&S::EFF), 1.0), Set(var(&S::POLYMERPROP), "No"),
      Choose([](S& m) { return TextIs(m.POLYMERPROP, "Yes"); }, Then(Set(var(&S::PROPMODE), "Rigorous")), Else()));
}

}  // namespace

template <>
struct brindle::Tables<QV_PROPS_LWE> {
  // Evaluated at compile time, so Equations and Defaults must stay constant expressions; anything
  // that depends on a model's values has to sit in a callable that receives the model.
  static constexpr auto equations = Equations();
  static constexpr auto assignments = Defaults();
};
// Plain, unweighted sums over the two compositions. Where "FW_constraint" holds, the sum of X2 is
// just X2 of the water.
double QV_PROPS_LWE::Sigma140825192() { return brindle::props::SumOver<&QV_PROPS_LWE::X1>(*this); }
double QV_PROPS_LWE::Sigma140825512() { return brindle::props::SumOver<&QV_PROPS_LWE::X2>(*this); }
BRINDLE_CONTAINER_DEFINITIONS(PROPS_LWE, QV_PROPS_LWE_MEMBERS)
BRINDLE_EXPORT_ARRAY(I, QV_PROPS_LWE)
