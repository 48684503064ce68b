// The statement table and the assignments of the three-phase flash property
// models, written once for the flash on its own state, the flash on its
// enclosing model's state and the flash with molar entropies. Type S gives
// the members (its own or links; the paths follow links), Base the first of
// the type's call identifiers (each call site adds its own offset), Ext
// whether the type is the flash on the enclosing state (no polymer members,
// its own order of the rigorous and of the procedure-flash properties, its
// own flash labels), Entropy whether the entropy balance (a group of its
// own, after "Required_VF") and the entropy calls beside the enthalpy
// calls stand.
//
// Groups: "Phase_fractions"; "Required_VF"; with entropies
// "Entr_constraint"; then every other statement of the path the switches
// choose:
// - FLASHBASIS "Equation" or "SmoothEquation": the flash by the model's own
//   balances ("Enth_constraint", "Comp_constraint" per component,
//   "Equilibrium3" and "Equilibrium4" for the two liquids), the
//   complementarity of each phase's fraction and slack (phase-factor calls
//   and "Equilibrium8", or the smoothed forms), then the phase properties:
//   by rigorous procedures (headed by the liquid-liquid stability block:
//   the local parameter block, whose locks the equilibrium relations take,
//   or both locks held at 0), or by local procedures over the parameter
//   block;
// - "ProcedurePH", "ProcedurePV", "ProcedureTV", "Procedure": the
//   complementarity by the phase-factor calls, one flash call chosen by the
//   basis (with the enthalpy balance unless H is an input), then the
//   properties.
// A basis that is none of these would leave the model without a flash:
// the set-up refuses it with a message, and so does the flash on the
// enclosing state whose links resolve to nothing. Switch texts are compared
// ignoring case; a text other than the one named takes the other branch.
//
// Statements are numbered in table order, the branch taken when the tested
// text holds before the other, which is also the order the walks take them
// in; unlabelled statements are named by that number, as written beside
// them.
#pragma once

#include <type_traits>

#include "procedures/blocks.h"
#include "procedures/density.h"
#include "procedures/equilibrium.h"
#include "procedures/flash.h"
#include "procedures/helpers.h"
#include "procedures/thermal.h"
#include "properties/family.h"
#include "properties/flash3.h"
#include "properties/liquids_family.h"

namespace brindle::props::flash3 {

using namespace brindle::st;

inline constexpr const char* kBases[] = {"Equation", "SmoothEquation", "ProcedurePH", "ProcedurePV", "ProcedureTV",
                                         "Procedure"};
inline constexpr auto equationBasis = [](auto& m) {
  return TextIs(m.FLASHBASIS, "Equation") || TextIs(m.FLASHBASIS, "SmoothEquation");
};
constexpr auto basisIs(const char* text) {
  return [text](auto& m) { return TextIs(m.FLASHBASIS, text); };
}
inline constexpr auto vaporization = [](auto& m) { return TextIs(m.EFFTYPE, "Vaporization"); };
inline constexpr auto dampingOff = [](auto& m) { return TextIs(m.PROPDAMPING, "Off"); };
inline constexpr auto stabilityOn = [](auto& m) { return TextIs(m.LLSTABILITYCHECK, "On"); };
// The stability block's parameter-block call: with the stability check on
// and (where the type has polymer properties) no polymer.
template <bool Ext>
constexpr auto stabilityCall() {
  if constexpr (Ext)
    return stabilityOn;
  else
    return [](auto& m) { return TextIs(m.POLYMERPROP, "No") && stabilityOn(m); };
}

// The call sites, each with its own identifier (Base + site).
enum Site : int {
  eq5, eq6, eq7, pEq5, pEq6, pEq7,
  parStabOff, parStabOn, parLocOff, parLocOn,
  rigHV, rigRHOV, rigMW1, rigMW2, rigMWV, rigHL1, rigRHOL1, rigHL2, rigRHOL2, rigK1, rigK2,
  rigYKX1, rigYKX2, rigYKXM1, rigYKXM2,
  polHL1, polRHOL1, polHL2, polRHOL2, polK1, polK2, polYKX1, polYKX2,
  locYKX1, locYKX2, locYKXM1, locYKXM2, locHV, locRHOV, locHL1, locRHOML1, locMW1, locHL2, locRHOML2, locMW2,
  locMWV, locK1, locK2,
  pPH, pPHP, pPV, pPVP, pTV, pTVP, pTP, pTPP,
  pRHOL1, pK1, pRHOL2, pK2, pRHOL1P, pK1P, pRHOL2P, pK2P, pRHOV, pMW1, pMW2, pMWV,
  // the molar entropies
  rigSV, rigSL1, rigSL2, polSL1, polSL2, locLiq1Par, locLiq2Par, locVapPar, locSV, locSL1, locSL2,
  pSL1, pSL2, pSL1P, pSL2P, pSV
};

// A call site as a value a statement builder takes.
template <int K>
inline constexpr std::integral_constant<int, K> kSite{};

template <class S, int Base, bool Ext, bool Entropy>
constexpr auto Flash3Table() {
  // Members, and the elements of component i (loop 0).
  constexpr auto CL = Strings(&S::ComponentList);
  BRINDLE_THREE_PHASE_TERMS(S);
  BRINDLE_THREE_PHASE_COMPONENT_TERMS(S, CL);
  constexpr auto H = var(&S::H);
  constexpr auto RIGOR = var(&S::RIGOR);
  constexpr auto LIQIDMETHOD = var(&S::LIQIDMETHOD);
  constexpr auto VALIDPHASES = var(&S::VALIDPHASES);
  constexpr auto TOL = PositiveTolerance(var(&S::FLASHSMOOTHTOL));
  constexpr auto Zi = var(at<0>(&S::Z));
  constexpr auto YINi = var(at<0>(&S::YIN));
  // Array arguments over the component list and the key components.
  constexpr auto Z_ = Elements(CL, Zi);
  constexpr auto EFF1_ = Elements(CL, EFF1i);
  constexpr auto EFF2_ = Elements(CL, EFF2i);
  constexpr auto YIN_ = Elements(CL, YINi);
  constexpr auto RESID_ = Elements(CL, RESIDi);
  constexpr auto KEYS_ = Elements(liquids::KeySet<S>(), var(at<0>(&S::KEYCOMPSA)));
  // The molar entropies and their handles, in the type that has them (in
  // the others a stand-in that no statement present reads).
#define BRINDLE_FLASH3_ENTROPY_TERM(NAME)                                        \
  constexpr auto NAME = [] {                                                     \
    if constexpr (Entropy)                                                       \
      return var(&S::NAME);                                                      \
    else                                                                         \
      return 0;                                                                  \
  }()
  constexpr auto SMIX = [] {
    if constexpr (Entropy)
      return var(&S::S);
    else
      return 0;
  }();
  BRINDLE_FLASH3_ENTROPY_TERM(SV);
  BRINDLE_FLASH3_ENTROPY_TERM(SL1);
  BRINDLE_FLASH3_ENTROPY_TERM(SL2);
  BRINDLE_FLASH3_ENTROPY_TERM(DSID_ENTR_VAP);
  BRINDLE_FLASH3_ENTROPY_TERM(DSID_ENTR_LIQ1);
  BRINDLE_FLASH3_ENTROPY_TERM(DSID_ENTR_LIQ2);
#undef BRINDLE_FLASH3_ENTROPY_TERM

  // ---------------------------------------------------- shared statements

  constexpr auto enthalpyBalance = Eq("Enth_constraint", H, (VF * HV + LF1 * HL1) + LF2 * HL2);
  // The complementarity of each phase's fraction and slack by the
  // phase-factor routine, whose common output ZFACTOR is held at 1.
  constexpr auto phaseFactors = [=](auto first) {
    constexpr int id = Base + decltype(first)::value;
    return Sequence(Unlisted<QVProc_PPHASEFAC, id>("Equilibrium5", LF1, L1FACTOR, ZFACTOR).Mode(20),
                    Unlisted<QVProc_PPHASEFAC, id + 1>("Equilibrium6", LF2, L2FACTOR, ZFACTOR).Mode(20),
                    Unlisted<QVProc_PPHASEFAC, id + 2>("Equilibrium7", VF, VFACTOR, ZFACTOR).Mode(20),
                    Residual("Equilibrium8", -1.0 + ZFACTOR));
  };
  // min(F, x) = 0, smoothed.
  constexpr auto smoothed = [=](const char* label, auto F, auto x) {
    return Eq(label, F, 0.5 * ((F - x) + Sqrt(Sqr(F - x) + TOL)));
  };
  // The local parameter block; its damping input is 0 with damping off.
  constexpr auto parameterBlock = [=](auto site, auto damping) {
    return Listed<QVProc_PFLASH3KC_PAR, Base + decltype(site)::value, S>(
               "Loc_flash3_par", T, P, X1_, X2_, Y_, LF1, LF2, K1_, K2_, HL1, HL2, HV, RHOML1, RHOML2, RHOL1, RHOL2,
               RHOV, MWL1, MWL2, MWV, decltype(damping)::value, LIQIDMETHOD, KEYS_, DSID, LOCK1, LOCK2)
        .Mode(brindle::proc::blocks::kThreePhaseMode)
        .Flag(1);
  };
  constexpr auto dampedBlock = [=](auto off, auto on) {
    return If(dampingOff, parameterBlock(off, std::integral_constant<int, 0>{}))
        .Else(parameterBlock(on, std::integral_constant<int, 1>{}));
  };

  // Rigorous properties, one call each.
  constexpr auto rigHV_ = Sequence(
      Listed<QVProc_PENTH_MOL_VAP, Base + rigHV, S>("Rig_enth_mol_vap", T, P, Y_, HV),
      Only<Entropy>(Listed<QVProc_PENTR_MOL_VAP, Base + rigSV, S>("Rig_entr_mol_vap", T, P, Y_, SV)));
  constexpr auto rigRHOV_ = Listed<QVProc_PDENS_MOL_VAP, Base + rigRHOV, S>("Rig_dens_mol_vap", T, P, Y_, RHOV);
  constexpr auto rigRho1 = MolarDensity("Rig_mole_dens_liq1", RHOML1, MWL1, RHOL1);
  constexpr auto rigRho2 = MolarDensity("Rig_mole_dens_liq2", RHOML2, MWL2, RHOL2);
  constexpr auto rigMW1_ = Listed<QVProc_PMOLWEIGHT, Base + rigMW1, S>("Rig_MW_liq1", X1_, MWL1);
  constexpr auto rigMW2_ = Listed<QVProc_PMOLWEIGHT, Base + rigMW2, S>("Rig_MW_liq2", X2_, MWL2);
  constexpr auto rigMWV_ = Listed<QVProc_PMOLWEIGHT, Base + rigMWV, S>("Rig_MW_vap", Y_, MWV);
  constexpr auto rigHL1_ = Sequence(
      Listed<QVProc_PENTH_MOL_LIQ, Base + rigHL1, S>("Rig_enth_mol_liq1", T, P, X1_, HL1),
      Only<Entropy>(Listed<QVProc_PENTR_MOL_LIQ, Base + rigSL1, S>("Rig_entr_mol_liq1", T, P, X1_, SL1)));
  constexpr auto rigRHOL1_ = Listed<QVProc_PDENS_MOL_LIQ, Base + rigRHOL1, S>("Rig_dens_mol_liq1", T, P, X1_, RHOL1);
  constexpr auto rigHL2_ = Sequence(
      Listed<QVProc_PENTH_MOL_LIQ, Base + rigHL2, S>("Rig_enth_mol_liq2", T, P, X2_, HL2),
      Only<Entropy>(Listed<QVProc_PENTR_MOL_LIQ, Base + rigSL2, S>("Rig_entr_mol_liq2", T, P, X2_, SL2)));
  constexpr auto rigRHOL2_ = Listed<QVProc_PDENS_MOL_LIQ, Base + rigRHOL2, S>("Rig_dens_mol_liq2", T, P, X2_, RHOL2);
  constexpr auto rigK1_ = Listed<QVProc_PKVALUES, Base + rigK1, S>("Rig_kvalues1", T, P, X1_, Y_, K1_);
  constexpr auto rigK2_ = Listed<QVProc_PKVALUES, Base + rigK2, S>("Rig_kvalues2", T, P, X2_, Y_, K2_);
  // The vapour-liquid relations of both liquids: vaporization efficiency or
  // Murphree.
  constexpr auto rigEquilibrium =
      If(vaporization,
         Listed<QVProc_PYKX, Base + rigYKX1, S>("Rig_Equilibrium1a", Y_, X1_, EFF1_, LOCK1, T, P, VALIDPHASES, RESID_),
         Listed<QVProc_PYKX, Base + rigYKX2, S>("Rig_Equilibrium2a", Y_, X2_, EFF2_, LOCK2, T, P, VALIDPHASES, RESID_))
          .Else(Listed<QVProc_PYKX_MURPHREE, Base + rigYKXM1, S>("Rig_Equilibrium1b", Y_, X1_, EFF1_, LOCK1, YIN_, T,
                                                                  P, VALIDPHASES, RESID_),
                Listed<QVProc_PYKX_MURPHREE, Base + rigYKXM2, S>("Rig_Equilibrium2b", Y_, X2_, EFF2_, LOCK2, YIN_, T,
                                                                  P, VALIDPHASES, RESID_));

  // The rigorous family after the stability block.
  constexpr auto rigorousProperties = [=] {
    if constexpr (Ext) {
      return Sequence(rigEquilibrium, rigHV_, rigRHOV_, rigHL1_, rigRHOL1_, rigRho1, rigHL2_, rigRHOL2_, rigRho2,
                      rigK1_, rigK2_, rigMW1_, rigMW2_, rigMWV_);
    } else {
      constexpr auto ZMOMC = var(&S::ZMOMC);
      constexpr auto SMOMC = var(&S::SMOMC);
      constexpr auto SFLOWC_ = Elements(Strings(&S::SEGMENTS), var(at<0>(&S::SFLOWC)));
      // Y = YIN + EFF·((1 + LOCK)·K·X - YIN) for each component.
      constexpr auto murphree = [=](auto EFFi, auto LOCK, auto Ki, auto Xi) {
        return Eq(Yi, YINi + EFFi * ((((1 + LOCK) * Ki) * Xi) - YINi));
      };
      return Sequence(
          rigHV_, rigRHOV_, rigRho1, rigRho2, rigMW1_, rigMW2_, rigMWV_,
          If(noPolymer, rigHL1_, rigRHOL1_, rigHL2_, rigRHOL2_, rigK1_, rigK2_, rigEquilibrium)
              .Else(No<Entropy ? 39 : 35>(Listed<QVProc_PENTH_MOL_LIQP, Base + polHL1, S>(
                        nullptr, T, P, X1_, ZMOMC, SFLOWC_, SMOMC, HL1)),
                    Only<Entropy>(No<40>(Listed<QVProc_PENTR_MOL_LIQP, Base + polSL1, S>(
                        nullptr, T, P, X1_, ZMOMC, SFLOWC_, SMOMC, SL1))),
                    No<Entropy ? 41 : 36>(Listed<QVProc_PDENS_MOL_LIQP, Base + polRHOL1, S>(
                        nullptr, T, P, X1_, ZMOMC, SFLOWC_, SMOMC, RHOL1)),
                    No<Entropy ? 42 : 37>(Listed<QVProc_PENTH_MOL_LIQP, Base + polHL2, S>(
                        nullptr, T, P, X2_, ZMOMC, SFLOWC_, SMOMC, HL2)),
                    Only<Entropy>(No<43>(Listed<QVProc_PENTR_MOL_LIQP, Base + polSL2, S>(
                        nullptr, T, P, X2_, ZMOMC, SFLOWC_, SMOMC, SL2))),
                    No<Entropy ? 44 : 38>(Listed<QVProc_PDENS_MOL_LIQP, Base + polRHOL2, S>(
                        nullptr, T, P, X2_, ZMOMC, SFLOWC_, SMOMC, RHOL2)),
                    No<Entropy ? 45 : 39>(Listed<QVProc_PKVALUESP_MOL, Base + polK1, S>(
                        nullptr, T, P, X1_, ZMOMC, SFLOWC_, SMOMC, Y_, K1_)),
                    No<Entropy ? 46 : 40>(Listed<QVProc_PKVALUESP_MOL, Base + polK2, S>(
                        nullptr, T, P, X2_, ZMOMC, SFLOWC_, SMOMC, Y_, K2_)),
                    If(vaporization,
                       Listed<QVProc_PYKXP, Base + polYKX1, S>("Rig_Equilibrium1a", Y_, X1_, EFF1_, LOCK1, T, P,
                                                               ZMOMC, SFLOWC_, SMOMC, VALIDPHASES, RESID_),
                       Listed<QVProc_PYKXP, Base + polYKX2, S>("Rig_Equilibrium2a", Y_, X2_, EFF2_, LOCK2, T, P,
                                                               ZMOMC, SFLOWC_, SMOMC, VALIDPHASES, RESID_))
                        .Else(No<Entropy ? 49 : 43>(ForEach(CL, murphree(EFF1i, LOCK1, var(at<0>(&S::K1)), X1i))),
                              No<Entropy ? 50 : 44>(ForEach(CL, murphree(EFF2i, LOCK2, var(at<0>(&S::K2)), X2i))))));
    }
  }();

  // The rigorous branch: the stability block, then the rigorous family.
  constexpr auto rigorousBranch = Sequence(
      If(stabilityCall<Ext>(), dampedBlock(kSite<parStabOff>, kSite<parStabOn>))
          .Else(No<Entropy ? 17 : 16>(IsZero(LOCK1)), No<Entropy ? 18 : 17>(IsZero(LOCK2))),
      rigorousProperties);

  // The local branch: the parameter block, the relations of both liquids
  // per component, then the properties over the block.
  constexpr auto localBranch = Sequence(
      dampedBlock(kSite<parLocOff>, kSite<parLocOn>),
      If(vaporization,
         ForEach(CL,
                 Listed<QVProc_PYKXL, Base + locYKX1, S>("Loc_Equilibrium1a", Yi, X1i, EFF1i, LOCK1, T, P, ix<0>, DSID,
                                                         1, RESIDi),
                 Listed<QVProc_PYKXL, Base + locYKX2, S>("Loc_Equilibrium2a", Yi, X2i, EFF2i, LOCK2, T, P, ix<0>, DSID,
                                                         2, RESIDi)))
          .Else(ForEach(CL,
                        Listed<QVProc_PYKX_MURPHREEL, Base + locYKXM1, S>("Loc_Equilibrium1b", Yi, X1i, EFF1i, LOCK1,
                                                                          YINi, T, P, ix<0>, DSID, 1, RESIDi),
                        Listed<QVProc_PYKX_MURPHREEL, Base + locYKXM2, S>("Loc_Equilibrium2b", Yi, X2i, EFF2i, LOCK2,
                                                                          YINi, T, P, ix<0>, DSID, 2, RESIDi))),
      Only<Entropy>(Sequence(
          Listed<QVProc_PLIQ_ENTR_PAR, Base + locLiq1Par, S>("Loc_entr_liq1_par", T, P, X1_, DSID_ENTR_LIQ1)
              .Mode(5)
              .Flag(1),
          Listed<QVProc_PLIQ_ENTR_PAR, Base + locLiq2Par, S>("Loc_entr_liq2_par", T, P, X2_, DSID_ENTR_LIQ2)
              .Mode(5)
              .Flag(1),
          Listed<QVProc_PVAP_ENTR_PAR, Base + locVapPar, S>("Loc_entr_vap_par", T, P, Y_, DSID_ENTR_VAP)
              .Mode(5)
              .Flag(1))),
      Unlisted<QVProc_PENTH_MOL_VAPL, Base + locHV>("Loc_enth_mol_vap", T, P, Y_, DSID, HV),
      Only<Entropy>(Unlisted<QVProc_PENTR_MOL_VAPL, Base + locSV>("Loc_entr_mol_vap", T, P, Y_, DSID_ENTR_VAP, SV)),
      Unlisted<QVProc_PDENS_MOL_VAPL, Base + locRHOV>("Loc_dens_mol_vap", T, P, DSID, RHOV),
      Unlisted<QVProc_PENTH_MOL_LIQL, Base + locHL1>("Loc_enth_mol_liq1", T, X1_, DSID, 1, HL1),
      Only<Entropy>(Unlisted<QVProc_PENTR_MOL_LIQL, Base + locSL1>("Loc_entr_mol_liq1", T, X1_, DSID_ENTR_LIQ1, SL1)),
      Unlisted<QVProc_PDENS_MASS_LIQL, Base + locRHOML1>("Loc_dens_mass_liq1", T, DSID, 1, RHOML1),
      Unlisted<QVProc_PMOLWEIGHTL, Base + locMW1>("Loc_MW_liq1", X1_, DSID, MWL1),
      MolarDensity("Loc_mole_dens_liq1", RHOML1, MWL1, RHOL1),
      Unlisted<QVProc_PENTH_MOL_LIQL, Base + locHL2>("Loc_enth_mol_liq2", T, X2_, DSID, 2, HL2),
      Only<Entropy>(Unlisted<QVProc_PENTR_MOL_LIQL, Base + locSL2>("Loc_entr_mol_liq2", T, X2_, DSID_ENTR_LIQ2, SL2)),
      Unlisted<QVProc_PDENS_MASS_LIQL, Base + locRHOML2>("Loc_dens_mass_liq2", T, DSID, 2, RHOML2),
      Unlisted<QVProc_PMOLWEIGHTL, Base + locMW2>("Loc_MW_liq2", X2_, DSID, MWL2),
      MolarDensity("Loc_mole_dens_liq2", RHOML2, MWL2, RHOL2),
      Unlisted<QVProc_PMOLWEIGHTL, Base + locMWV>("Loc_MW_vap", Y_, DSID, MWV),
      Unlisted<QVProc_PKVALUESL, Base + locK1>("Loc_kvalues1", T, P, DSID, 1, K1_),
      Unlisted<QVProc_PKVALUESL, Base + locK2>("Loc_kvalues2", T, P, DSID, 2, K2_));

  // The flash by one call chosen by the basis, then the properties.
  constexpr auto pRHOV_ = Listed<QVProc_PDENS_MOL_VAP, Base + pRHOV, S>("Proc_dens_mol_vap", T, P, Y_, RHOV);
  constexpr auto pRHOL1_ = Listed<QVProc_PDENS_MOL_LIQ, Base + pRHOL1, S>("Proc_dens_mol_liq1", T, P, X1_, RHOL1);
  constexpr auto pRHOL2_ = Listed<QVProc_PDENS_MOL_LIQ, Base + pRHOL2, S>("Proc_dens_mol_liq2", T, P, X2_, RHOL2);
  constexpr auto pK1_ = Listed<QVProc_PKVALUES, Base + pK1, S>("Proc_kvalues1", T, P, X1_, Y_, K1_);
  constexpr auto pK2_ = Listed<QVProc_PKVALUES, Base + pK2, S>("Proc_kvalues2", T, P, X2_, Y_, K2_);
  [[maybe_unused]] constexpr auto pSL1_ =
      Only<Entropy>(Listed<QVProc_PENTR_MOL_LIQ, Base + pSL1, S>("Proc_entr_mol_liq1", T, P, X1_, SL1));
  [[maybe_unused]] constexpr auto pSL2_ =
      Only<Entropy>(Listed<QVProc_PENTR_MOL_LIQ, Base + pSL2, S>("Proc_entr_mol_liq2", T, P, X2_, SL2));
  [[maybe_unused]] constexpr auto pSV_ =
      Only<Entropy>(Listed<QVProc_PENTR_MOL_VAP, Base + pSV, S>("Proc_entr_mol_vap", T, P, Y_, SV));
  constexpr auto pRho1 = MolarDensity("Proc_mole_dens_liq1", RHOML1, MWL1, RHOL1);
  constexpr auto pRho2 = MolarDensity("Proc_mole_dens_liq2", RHOML2, MWL2, RHOL2);
  constexpr auto pMW1_ = Listed<QVProc_PMOLWEIGHT, Base + pMW1, S>("Proc_MW_liq1", X1_, MWL1);
  constexpr auto pMW2_ = Listed<QVProc_PMOLWEIGHT, Base + pMW2, S>("Proc_MW_liq2", X2_, MWL2);
  constexpr auto pMWV_ = Listed<QVProc_PMOLWEIGHT, Base + pMWV, S>("Proc_MW_vap", Y_, MWV);
  // The flash call of a basis: declaration D (the tag's type) at a call
  // site, the basis's given pair, the feed, the three inputs of the form
  // (key components, or polymer moments and segment flows), the outputs.
  constexpr auto flashCall = [=](auto declaration, auto at, const char* label, auto given, auto form, auto outputs) {
    using D = typename decltype(declaration)::type;
    return Apply([&](auto... args) { return Listed<D, Base + decltype(at)::value, S>(label, args...).Mode(100); },
                 Concat(given, MakeTuple(Z_), form, outputs));
  };
  constexpr auto keys = MakeTuple(RIGOR, LIQIDMETHOD, KEYS_);
  constexpr auto givenPH = MakeTuple(P, H);
  constexpr auto givenPV = MakeTuple(P, VF);
  constexpr auto givenTV = MakeTuple(T, VF);
  constexpr auto givenTP = MakeTuple(T, P);
  constexpr auto outPH = MakeTuple(T, VF, Y_, X1_, X2_, LF2, HV, HL1, HL2);
  constexpr auto outPV = MakeTuple(T, Y_, X1_, X2_, LF2, HV, HL1, HL2);
  constexpr auto outTV = MakeTuple(P, Y_, X1_, X2_, LF2, HV, HL1, HL2);
  constexpr auto outTP = MakeTuple(Y_, X1_, X2_, VF, LF2, HV, HL1, HL2);
  // One flash call chosen by the basis, after the enthalpy balance where H
  // is no input; none for a basis that names no flash (refused at set-up).
  constexpr auto byBasis = [=](auto ph, auto pv, auto tv, auto tp) {
    return If(basisIs("ProcedurePH"), ph)
        .ElseIf(basisIs("ProcedurePV"), enthalpyBalance, pv)
        .ElseIf(basisIs("ProcedureTV"), enthalpyBalance, tv)
        .ElseIf(basisIs("Procedure"), enthalpyBalance, tp);
  };
  constexpr auto procedurePath = [=] {
    if constexpr (Ext) {
      return Sequence(
          phaseFactors(kSite<pEq5>),
          byBasis(No<58>(flashCall(std::type_identity<QVProc_PFLASH3PHKC>{}, kSite<pPH>, nullptr,
                                   givenPH, keys, outPH)),
                  flashCall(std::type_identity<QVProc_PFLASH3PVKC>{}, kSite<pPV>, "Proc_flashPV",
                            givenPV, keys, outPV),
                  flashCall(std::type_identity<QVProc_PFLASH3TVKC>{}, kSite<pTV>, "Proc_flashTV",
                            givenTV, keys, outTV),
                  No<64>(flashCall(std::type_identity<QVProc_PFLASH3KC>{}, kSite<pTP>, nullptr,
                                   givenTP, keys, outTP))),
          pRHOV_, pRHOL1_, pRho1, pRHOL2_, pRho2, pMW1_, pMW2_, pMWV_, pK1_, pK2_);
    } else {
      constexpr auto ZMOMC = var(&S::ZMOMC);
      constexpr auto SMOMC = var(&S::SMOMC);
      constexpr auto SFLOWC_ = Elements(Strings(&S::SEGMENTS), var(at<0>(&S::SFLOWC)));
      constexpr auto polymer = MakeTuple(ZMOMC, SFLOWC_, SMOMC);
      // The key-component form without polymer properties, else the
      // polymer form.
      constexpr auto either = [](auto keyForm, auto polymerForm) { return If(noPolymer, keyForm).Else(polymerForm); };
      return Sequence(
          phaseFactors(kSite<pEq5>),
          byBasis(either(flashCall(std::type_identity<QVProc_PFLASH3PHKC>{}, kSite<pPH>,
                                   "Proc_flashPHKC", givenPH, keys, outPH),
                         flashCall(std::type_identity<QVProc_PFLASH3PHP>{}, kSite<pPHP>,
                                   "Proc_flashPHPol", givenPH, polymer, outPH)),
                  either(flashCall(std::type_identity<QVProc_PFLASH3PVKC>{}, kSite<pPV>,
                                   "Proc_flashPVKC", givenPV, keys, outPV),
                         flashCall(std::type_identity<QVProc_PFLASH3PVP>{}, kSite<pPVP>,
                                   "Proc_flashPVPol", givenPV, polymer, outPV)),
                  either(flashCall(std::type_identity<QVProc_PFLASH3TVKC>{}, kSite<pTV>,
                                   "Proc_flashTVKC", givenTV, keys, outTV),
                         flashCall(std::type_identity<QVProc_PFLASH3TVP>{}, kSite<pTVP>,
                                   "Proc_flashTVPol", givenTV, polymer, outTV)),
                  either(flashCall(std::type_identity<QVProc_PFLASH3KC>{}, kSite<pTP>, "Proc_flashKC",
                                   givenTP, keys, outTP),
                         flashCall(std::type_identity<QVProc_PFLASH3P_MOL>{}, kSite<pTPP>,
                                   "Proc_flashPol", givenTP, polymer, outTP))),
          either(Sequence(pRHOL1_, pK1_, pSL1_, pRHOL2_, pK2_, pSL2_),
                 Sequence(No<Entropy ? 97 : 83>(Listed<QVProc_PDENS_MOL_LIQP, Base + pRHOL1P, S>(
                              nullptr, T, P, X1_, ZMOMC, SFLOWC_, SMOMC, RHOL1)),
                          No<Entropy ? 98 : 84>(Listed<QVProc_PKVALUESP_MOL, Base + pK1P, S>(
                              nullptr, T, P, X1_, ZMOMC, SFLOWC_, SMOMC, Y_, K1_)),
                          Only<Entropy>(No<99>(Listed<QVProc_PENTR_MOL_LIQP, Base + pSL1P, S>(
                              nullptr, T, P, X1_, ZMOMC, SFLOWC_, SMOMC, SL1))),
                          No<Entropy ? 100 : 85>(Listed<QVProc_PDENS_MOL_LIQP, Base + pRHOL2P, S>(
                              nullptr, T, P, X2_, ZMOMC, SFLOWC_, SMOMC, RHOL2)),
                          No<Entropy ? 101 : 86>(Listed<QVProc_PKVALUESP_MOL, Base + pK2P, S>(
                              nullptr, T, P, X2_, ZMOMC, SFLOWC_, SMOMC, Y_, K2_)),
                          Only<Entropy>(No<102>(Listed<QVProc_PENTR_MOL_LIQP, Base + pSL2P, S>(
                              nullptr, T, P, X2_, ZMOMC, SFLOWC_, SMOMC, SL2))))),
          pRHOV_, pRho1, pRho2, pSV_, pMW1_, pMW2_, pMWV_);
    }
  }();

  // Everything but the first groups: the flash by equations or by a call.
  constexpr auto flash = Group(
      If(equationBasis, enthalpyBalance,
         ForEach(CL, Eq("Comp_constraint", Zi, (VF * Yi + LF1 * X1i) + LF2 * X2i)),
         Eq("Equilibrium3", VFACTOR + Sum(CL, Yi), L1FACTOR + Sum(CL, X1i)),
         Eq("Equilibrium4", VFACTOR + Sum(CL, Yi), L2FACTOR + Sum(CL, X2i)),
         If(basisIs("Equation"), phaseFactors(kSite<eq5>))
             .Else(smoothed("Equilibrium5", L1FACTOR, LF1), smoothed("Equilibrium6", L2FACTOR, LF2),
                   smoothed("Equilibrium7", VFACTOR, VF)),
         If(rigorous, rigorousBranch).Else(localBranch))
          .Else(procedurePath));

  constexpr auto checks = [] {
    constexpr auto knownBasis = Require(liquids::OneOf<&S::FLASHBASIS, kBases, 6>{},
                                        liquids::ReportNoneOf<&S::FLASHBASIS, kBases, 6>{"FLASHBASIS"});
    if constexpr (Ext)
      return Sequence(Require(AllLinked<&S::EFFTYPE, &S::HL1, &S::HL2, &S::HV, &S::LF1, &S::LF2, &S::MWV, &S::P,
                                        &S::RHOV, &S::T, &S::VF, &S::X1, &S::X2, &S::Y>{},
                              ReportUnlinked<&S::EFFTYPE, &S::HL1, &S::HL2, &S::HV, &S::LF1, &S::LF2, &S::MWV, &S::P,
                                             &S::RHOV, &S::T, &S::VF, &S::X1, &S::X2, &S::Y>{}),
                      knownBasis);
    else
      return knownBasis;
  }();

  constexpr auto phaseFractions = Group(checks, Eq("Phase_fractions", 1.0, (VF + LF1) + LF2));
  constexpr auto requiredVF = Group(Eq("Required_VF", var(&S::VFR), (VF - VFACTOR) + 1000 * (L1FACTOR * L2FACTOR)));
  if constexpr (Entropy)
    return Table(phaseFractions, requiredVF, Group(Eq("Entr_constraint", SMIX, (VF * SV + LF1 * SL1) + LF2 * SL2)),
                 flash);
  else
    return Table(phaseFractions, requiredVF, flash);
}

// The default assignments; Ext: the type on the enclosing state, which
// assigns neither EFFTYPE nor the compositions nor the polymer switch, and
// bounds the enclosing model's T and P through its links.
template <class S, bool Ext>
constexpr auto Flash3Assignments() {
  constexpr auto CL = Strings(&S::ComponentList);
  constexpr auto bounds = Then(Lower(var(&S::T), valueOf<&S::T_MIN>), Upper(var(&S::T), valueOf<&S::T_MAX>),
                               Lower(var(&S::P), valueOf<&S::P_MIN>), Upper(var(&S::P), valueOf<&S::P_MAX>));
  return Assignments(
      CatalogueValue<globals::GLOBALFLASHBASIS>(var(&S::GLOBALFLASHBASIS)),
      CatalogueValue<globals::GLOBALFLASHSMOOTHTOL>(var(&S::GLOBALFLASHSMOOTHTOL)),
      CatalogueValue<globals::GLOBALLLSTABILITYCHECK>(var(&S::GLOBALLLSTABILITYCHECK)),
      CatalogueValue<globals::GLOBALPROPDAMPING>(var(&S::GLOBALPROPDAMPING)),
      CatalogueValue<globals::GLOBALPROPMODE>(var(&S::GLOBALPROPMODE)),
      CatalogueValue<globals::P_MAX>(var(&S::P_MAX)), CatalogueValue<globals::P_MIN>(var(&S::P_MIN)),
      CatalogueValue<globals::T_MAX>(var(&S::T_MAX)), CatalogueValue<globals::T_MIN>(var(&S::T_MIN)),
      InitSet(var(&S::QV_KEYCOMPSA_SET1), liquids::keySetValue),
      Set(var(&S::PROPMODE), textOf<&S::GLOBALPROPMODE>),
      OnlyAssigned<!Ext>(Set(var(&S::EFFTYPE), "Vaporization")),
      Set(var(&S::FLASHBASIS), textOf<&S::GLOBALFLASHBASIS>), Set(var(&S::RIGOR), "FULL"),
      Set(var(&S::PROPDAMPING), textOf<&S::GLOBALPROPDAMPING>),
      Set(var(&S::FLASHSMOOTHTOL), valueOf<&S::GLOBALFLASHSMOOTHTOL>),
      Set(var(&S::LLSTABILITYCHECK), textOf<&S::GLOBALLLSTABILITYCHECK>), Set(var(&S::KEYCOMPS), TextSet{nullptr}),
      ForEvery(Strings(&S::KEYCOMPS),
               Set(var(at<0>(&S::KEYCOMPSA)), IndexedValue([](const auto& c) { return get<0>(c.loops); }))),
      Set(var(&S::VALIDPHASES), "Vapor-Liquid-Liquid"), bounds,
      OnlyAssigned<!Ext>(ForEvery(CL, Set(var(at<0>(&S::X1)), oneOverComponents))),
      OnlyAssigned<!Ext>(ForEvery(CL, Set(var(at<0>(&S::X2)), oneOverComponents))),
      OnlyAssigned<!Ext>(ForEvery(CL, Set(var(at<0>(&S::Y)), oneOverComponents))),
      OnlyAssigned<!Ext>(ForEvery(CL, Set(var(at<0>(&S::Z)), oneOverComponents))),
      Lower(var(&S::VFR), -1), Upper(var(&S::VFR), 1001), ForEvery(CL, Fix(var(at<0>(&S::EFF1)))),
      ForEvery(CL, Set(var(at<0>(&S::EFF1)), 1.0)), ForEvery(CL, Fix(var(at<0>(&S::EFF2)))),
      ForEvery(CL, Set(var(at<0>(&S::EFF2)), 1.0)), ForEvery(CL, Fix(var(at<0>(&S::RESID)))),
      ForEvery(CL, Set(var(at<0>(&S::RESID)), 0.0)), [] {
        if constexpr (Ext)
          return NoAssignment{};
        else
          return Then(Set(var(&S::POLYMERPROP), "No"),
                      Choose([](S& m) { return TextIs(m.POLYMERPROP, "Yes"); },
                             Then(Set(var(&S::PROPMODE), "Rigorous")), Else()));
      }());
}

}  // namespace brindle::props::flash3

// A three-phase flash type's tables, its four sums and every operation,
// after its first call identifier BASE.
#define BRINDLE_FLASH3_TYPE(NAME, BASE, EXT, ENTROPY, SIGMA_Y1, SIGMA_X1, SIGMA_Y2, SIGMA_X2)                  \
  template <>                                                                                        \
  struct brindle::Tables<QV_##NAME> {                                                                \
    static constexpr auto equations = brindle::props::flash3::Flash3Table<QV_##NAME, BASE, EXT, ENTROPY>();  \
    static constexpr auto assignments = brindle::props::flash3::Flash3Assignments<QV_##NAME, EXT>(); \
  };                                                                                                 \
  double QV_##NAME::SIGMA_Y1() { return brindle::props::SumOver<&QV_##NAME::Y>(*this); }             \
  double QV_##NAME::SIGMA_X1() { return brindle::props::SumOver<&QV_##NAME::X1>(*this); }            \
  double QV_##NAME::SIGMA_Y2() { return brindle::props::SumOver<&QV_##NAME::Y>(*this); }             \
  double QV_##NAME::SIGMA_X2() { return brindle::props::SumOver<&QV_##NAME::X2>(*this); }            \
  BRINDLE_CONTAINER_DEFINITIONS(NAME, QV_##NAME##_MEMBERS)
