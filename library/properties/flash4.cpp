// The four-phase polymer flash: its statement table and its assignments.
//
// Groups, one statement each but where said: the phase fractions; the
// composition sums of the vapour against liquid 1 and against liquid 2;
// the three phase-factor calls and ZFACTOR held at 1; the local parameter
// block (damped or not: one group, two alternatives); the equilibrium of
// each component that is no polymer between the vapour and each liquid (two
// calls per component, one group); each polymer component absent from the
// vapour and both liquids (three groups); the local properties of the
// vapour and the liquids, liquid 2's molar density and the K-values; the
// polymer phase's enthalpy (over the component list POLYNRTL) and molar
// weight; the polymer phase's composition sum; the partition of every
// component that is neither polymer nor monomer; the equilibrium of every
// monomer (the global set MONSET) between the vapour and the polymer phase.
//
// RHOL1 is an input of the parameter block only: no statement determines
// it, the enclosing model must.
//
// MONSET gets the empty set as this type's default: no monomers unless the
// user (whose value no assignment replaces) or an enclosing model fills it.
#include "properties/flash4.h"

#include <type_traits>

#include "frame/equations/domains.h"
#include "procedures/blocks.h"
#include "procedures/equilibrium.h"
#include "procedures/helpers.h"
#include "procedures/thermal.h"
#include "properties/family.h"
#include "properties/liquids_family.h"

namespace brindle::props::flash4 {

using namespace brindle::st;
using S = QV_PROPS_FLASH4;

// The call sites, each with its own identifier (kBase + site).
inline constexpr int kBase = 141173000;
enum Site : int {
  eq5, eq6, eq7, parOff, parOn, ykx1, ykx2, hv, rhov, hl1, rhoml1, mw1, hl2, rhoml2, mw2, mwv, k1, k2, hlp, mwp
};

inline constexpr auto dampingOff = [](auto& m) { return TextIs(m.PROPDAMPING, "Off"); };

constexpr auto Flash4Table() {
  constexpr auto CL = Strings(&S::ComponentList);
  constexpr auto POLYMERS = Strings(&S::POLYMER);
  constexpr auto MONOMERS = Strings(&S::MONSET);
  BRINDLE_THREE_PHASE_TERMS(S);
  BRINDLE_THREE_PHASE_COMPONENT_TERMS(S, CL);
  constexpr auto MWP = var(&S::MWP);
  constexpr auto PHIP = var(&S::PHIP);
  constexpr auto XPi = var(at<0>(&S::XP));
  constexpr auto XP_ = Elements(CL, XPi);
  constexpr auto KEYS_ = Elements(liquids::KeySet<S>(), var(at<0>(&S::KEYCOMPSA)));
  constexpr auto SFLOWC_ = Elements(Strings(&S::SEGMENTS), var(at<0>(&S::SFLOWC)));

  // The local parameter block; its damping input is 0 with damping off.
  constexpr auto block = [=](auto id, auto damping) {
    return Listed<QVProc_PFLASH3KC_PAR, kBase + decltype(id)::value, S>(
               "Loc_flash3_par", T, P, X1_, X2_, Y_, LF1, LF2, K1_, K2_, HL1, HL2, HV, RHOML1, RHOML2, RHOL1, RHOL2,
               RHOV, MWL1, MWL2, MWV, decltype(damping)::value, var(&S::LIQIDMETHOD), KEYS_, DSID, LOCK1, LOCK2)
        .Mode(brindle::proc::blocks::kThreePhaseMode)
        .Flag(1);
  };
  using Zero = std::integral_constant<int, 0>;
  using One = std::integral_constant<int, 1>;
  // The components that are no polymer; those that are neither polymer nor
  // monomer (within the list and its non-polymers).
  constexpr auto nonPolymers = Minus(CL, POLYMERS);
  constexpr auto partitioning = Product(Product(Minus(Minus(CL, POLYMERS), MONOMERS), nonPolymers), CL);
  constexpr auto KP2i = var(at<0>(&S::KP2));
  constexpr auto PSATi = var(at<0>(&S::PSAT));
  constexpr auto CHIi = var(at<0>(&S::CHI));

  return Table(
      Group(Eq("Phase_fractions", 1.0, (VF + LF1) + LF2)),
      Group(Eq("Equilibrium3", VFACTOR + Sum(CL, Yi), L1FACTOR + Sum(CL, X1i))),
      Group(Eq("Equilibrium4", VFACTOR + Sum(CL, Yi), L2FACTOR + Sum(CL, X2i))),
      Group(Unlisted<QVProc_PPHASEFAC, kBase + eq5>("Equilibrium5", LF1, L1FACTOR, ZFACTOR).Mode(20)),
      Group(Unlisted<QVProc_PPHASEFAC, kBase + eq6>("Equilibrium6", LF2, L2FACTOR, ZFACTOR).Mode(20)),
      Group(Unlisted<QVProc_PPHASEFAC, kBase + eq7>("Equilibrium7", VF, VFACTOR, ZFACTOR).Mode(20)),
      Group(Residual("Equilibrium8", -1.0 + ZFACTOR)),
      Group(If(dampingOff, No<8>(block(std::integral_constant<int, parOff>{}, Zero{})))
                .Else(No<9>(block(std::integral_constant<int, parOn>{}, One{})))),
      Group(No<10>(ForEach(nonPolymers,
                           Listed<QVProc_PYKXL, kBase + ykx1, S>("Loc_Equilibrium1a", Yi, X1i, EFF1i, LOCK1, T, P,
                                                                 ix<0>, DSID, 1, RESIDi),
                           Listed<QVProc_PYKXL, kBase + ykx2, S>("Loc_Equilibrium2a", Yi, X2i, EFF2i, LOCK2, T, P,
                                                                 ix<0>, DSID, 2, RESIDi)))),
      Group(No<12>(ForEach(POLYMERS, IsZero(Yi)))),
      Group(No<13>(ForEach(POLYMERS, IsZero(X1i)))),
      Group(No<14>(ForEach(POLYMERS, IsZero(X2i)))),
      Group(Unlisted<QVProc_PENTH_MOL_VAPL, kBase + hv>("Loc_enth_mol_vap", T, P, Y_, DSID, HV)),
      Group(Unlisted<QVProc_PDENS_MOL_VAPL, kBase + rhov>("Loc_dens_mol_vap", T, P, DSID, RHOV)),
      Group(Unlisted<QVProc_PENTH_MOL_LIQL, kBase + hl1>("Loc_enth_mol_liq1", T, X1_, DSID, 1, HL1)),
      Group(Unlisted<QVProc_PDENS_MASS_LIQL, kBase + rhoml1>("Loc_dens_mass_liq1", T, DSID, 1, RHOML1)),
      Group(Unlisted<QVProc_PMOLWEIGHTL, kBase + mw1>("Loc_MW_liq1", X1_, DSID, MWL1)),
      Group(Unlisted<QVProc_PENTH_MOL_LIQL, kBase + hl2>("Loc_enth_mol_liq2", T, X2_, DSID, 2, HL2)),
      Group(Unlisted<QVProc_PDENS_MASS_LIQL, kBase + rhoml2>("Loc_dens_mass_liq2", T, DSID, 2, RHOML2)),
      Group(Unlisted<QVProc_PMOLWEIGHTL, kBase + mw2>("Loc_MW_liq2", X2_, DSID, MWL2)),
      Group(No<23>(MolarDensity("Loc_mole_dens_liq2", RHOML2, MWL2, RHOL2))),
      Group(Unlisted<QVProc_PMOLWEIGHTL, kBase + mwv>("Loc_MW_vap", Y_, DSID, MWV)),
      Group(Unlisted<QVProc_PKVALUESL, kBase + k1>("Loc_kvalues1", T, P, DSID, 1, K1_)),
      Group(Unlisted<QVProc_PKVALUESL, kBase + k2>("Loc_kvalues2", T, P, DSID, 2, K2_)),
      Group(Call<QVProc_PENTH_MOL_LIQP, kBase + hlp>(T, P, XP_, var(&S::ZMOMC), SFLOWC_, var(&S::SMOMC),
                                                     var(&S::HLP))
                .Label("hlp_pr")
                .WithList(path(&S::POLYNRTL))),
      Group(Listed<QVProc_PMOLWEIGHT, kBase + mwp, S>("Mwp_pr", XP_, MWP)),
      Group(No<29>(Residual(-1.0 + Sum(CL, XPi)))),
      // XP = X2·KP2·(1 + LOCK2)·MWP/MWL2: the mass fractions' ratio.
      Group(No<30>(ForEach(partitioning, Eq(XPi, (((((1 + LOCK2) * KP2i) * MWP) / MWL2) * X2i))))),
      // ln(Y·P/(PSAT·(1 - PHIP))) = PHIP + CHI·PHIP².
      Group(No<31>(ForEach(MONOMERS, Eq(LnOfPositive("QV_Eqn31", ((Yi * P) / PSATi) / (1 - PHIP)),
                                        PHIP + CHIi * Sqr(PHIP))))));
}

template <class M>
constexpr auto Flash4Assignments() {
  constexpr auto CL = Strings(&S::ComponentList);
  return Assignments(
      CatalogueValue<globals::GLOBALFLASHBASIS>(var(&S::GLOBALFLASHBASIS)),
      CatalogueValue<globals::GLOBALFLASHSMOOTHTOL>(var(&S::GLOBALFLASHSMOOTHTOL)),
      CatalogueValue<globals::GLOBALLLSTABILITYCHECK>(var(&S::GLOBALLLSTABILITYCHECK)),
      CatalogueValue<globals::GLOBALPROPDAMPING>(var(&S::GLOBALPROPDAMPING)),
      CatalogueValue<globals::GLOBALPROPMODE>(var(&S::GLOBALPROPMODE)),
      Set(var(&S::MONSET), TextSet{nullptr}),
      CatalogueValue<globals::P_MAX>(var(&S::P_MAX)), CatalogueValue<globals::P_MIN>(var(&S::P_MIN)),
      CatalogueValue<globals::T_MAX>(var(&S::T_MAX)), CatalogueValue<globals::T_MIN>(var(&S::T_MIN)),
      InitSet(var(&S::QV_KEYCOMPSA_SET1), liquids::keySetValue), Set(var(&S::POLYNRTL), "Polymer"),
      Set(var(&S::PROPMODE), textOf<&S::GLOBALPROPMODE>), Set(var(&S::FLASHBASIS), textOf<&S::GLOBALFLASHBASIS>),
      Set(var(&S::RIGOR), "FULL"), Set(var(&S::PROPDAMPING), textOf<&S::GLOBALPROPDAMPING>),
      Set(var(&S::FLASHSMOOTHTOL), valueOf<&S::GLOBALFLASHSMOOTHTOL>),
      Set(var(&S::LLSTABILITYCHECK), textOf<&S::GLOBALLLSTABILITYCHECK>), Set(var(&S::KEYCOMPS), TextSet{nullptr}),
      ForEvery(Strings(&S::KEYCOMPS),
               Set(var(at<0>(&S::KEYCOMPSA)), IndexedValue([](const auto& c) { return get<0>(c.loops); }))),
      Lower(var(&S::T), valueOf<&S::T_MIN>), Upper(var(&S::T), valueOf<&S::T_MAX>),
      Lower(var(&S::P), valueOf<&S::P_MIN>), Upper(var(&S::P), valueOf<&S::P_MAX>), Lower(var(&S::VFR), -1),
      Upper(var(&S::VFR), 1001), ForEvery(CL, Fix(var(at<0>(&S::EFF1)))), ForEvery(CL, Set(var(at<0>(&S::EFF1)), 1.0)),
      ForEvery(CL, Fix(var(at<0>(&S::EFF2)))), ForEvery(CL, Set(var(at<0>(&S::EFF2)), 1.0)),
      ForEvery(CL, Fix(var(at<0>(&S::RESID)))), ForEvery(CL, Set(var(at<0>(&S::RESID)), 0.0)),
      Set(var(&S::POLYMER), componentListOption("POLYMER")), ForEvery(CL, Lower(var(at<0>(&S::KPC)), 0)),
      ForEvery(CL, Upper(var(at<0>(&S::KPC)), 1e300)), Set(var(&S::SEGMENTS), componentListOption("SEGMENTS")),
      Set(var(&S::TMOMC), 0), Fix(var(&S::TMOMC)));
}

}  // namespace brindle::props::flash4

template <>
struct brindle::Tables<QV_PROPS_FLASH4> {
  static constexpr auto equations = brindle::props::flash4::Flash4Table();
  static constexpr auto assignments = brindle::props::flash4::Flash4Assignments<QV_PROPS_FLASH4>();
};

double QV_PROPS_FLASH4::Sigma141152120() { return brindle::props::SumOver<&QV_PROPS_FLASH4::Y>(*this); }
double QV_PROPS_FLASH4::Sigma141152464() { return brindle::props::SumOver<&QV_PROPS_FLASH4::X1>(*this); }
double QV_PROPS_FLASH4::Sigma141152880() { return brindle::props::SumOver<&QV_PROPS_FLASH4::Y>(*this); }
double QV_PROPS_FLASH4::Sigma141153224() { return brindle::props::SumOver<&QV_PROPS_FLASH4::X2>(*this); }
double QV_PROPS_FLASH4::Sigma141172272() { return brindle::props::SumOver<&QV_PROPS_FLASH4::XP>(*this); }

BRINDLE_CONTAINER_DEFINITIONS(PROPS_FLASH4, QV_PROPS_FLASH4_MEMBERS)
