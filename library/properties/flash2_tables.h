// The statement table and the assignments of the two-phase flash property
// models, written once for the three types: the flash on its own state, the flash on its
// enclosing model's state and the flash with molar entropies. Type S gives
// the members (its own or links; the paths follow links), Ids the type's
// call identifiers and the labels that differ between the types, Entropy
// whether the entropy balance and the entropy calls stand.
//
// Groups: "Phase_fractions"; "Required_VF"; with entropies
// "Entr_constraint"; then every other statement of the path the switches
// choose:
// - FLASHBASIS "Equation" or "SmoothEquation": the flash by the model's own
//   balances ("Enth_constraint", "Comp_constraint" per component,
//   "Equilibrium2"), the complementarity of each phase's fraction and
//   slack (phase-factor calls and "Equilibrium5", or the smoothed forms),
//   then the phase properties by rigorous or local procedures;
// - any other basis: one flash call chosen by the basis ("ProcedurePH" with
//   H as an input, "ProcedurePV", "ProcedureTV", "Procedure" after the
//   enthalpy balance; none for any other text), then the properties.
// Switch texts are compared ignoring case; a text other than the one named
// takes the other branch.
#pragma once

#include "frame/equations/statements.h"
#include "procedures/blocks.h"
#include "procedures/density.h"
#include "procedures/equilibrium.h"
#include "procedures/flash.h"
#include "procedures/helpers.h"
#include "procedures/thermal.h"
#include "properties/family.h"

namespace brindle::props {

inline constexpr auto equationBasis = [](auto& m) {
  return TextIs(m.FLASHBASIS, "Equation") || TextIs(m.FLASHBASIS, "SmoothEquation");
};
// FLASHBASIS holds text.
constexpr auto basisIs(const char* text) {
  return [text](auto& m) { return TextIs(m.FLASHBASIS, text); };
}
inline constexpr auto vaporization = [](auto& m) { return TextIs(m.EFFTYPE, "Vaporization"); };
inline constexpr auto dampingOff = [](auto& m) { return TextIs(m.PROPDAMPING, "Off"); };

using namespace brindle::st;

// RHOML / MWL = RHOL, both sides scaled by 0.05.
template <class S>
constexpr auto LiquidDensity(const char* label) {
  return MolarDensity(label, var(&S::RHOML), var(&S::MWL), var(&S::RHOL));
}

// The complementarity of each phase's fraction and slack by the phase-factor
// routine, whose common output ZFACTOR is held at 1 ("Equilibrium3" to
// "Equilibrium5"); the equation flash and the procedure flash each have
// this run under call identifiers of their own.
template <class S, int LiquidId, int VapourId>
constexpr auto PhaseFactors() {
  constexpr auto ZFACTOR = var(&S::ZFACTOR);
  return Sequence(
      Unlisted<QVProc_PPHASEFAC, LiquidId>("Equilibrium3", var(&S::LF), var(&S::LFACTOR), ZFACTOR).Mode(20),
      Unlisted<QVProc_PPHASEFAC, VapourId>("Equilibrium4", var(&S::VF), var(&S::VFACTOR), ZFACTOR).Mode(20),
      Residual("Equilibrium5", -1.0 + ZFACTOR));
}

template <class S, class Ids, bool Entropy>
constexpr auto Flash2Table() {
  // Members, and the elements of component i (loop 0).
  constexpr auto CL = Strings(&S::ComponentList);
  constexpr auto T = var(&S::T);
  constexpr auto P = var(&S::P);
  constexpr auto LF = var(&S::LF);
  constexpr auto VF = var(&S::VF);
  constexpr auto H = var(&S::H);
  BRINDLE_TWO_PHASE_TERMS(S);
  constexpr auto VFACTOR = var(&S::VFACTOR);
  constexpr auto LFACTOR = var(&S::LFACTOR);
  constexpr auto DSID = var(&S::DSID);
  constexpr auto ZMOMC = var(&S::ZMOMC);
  constexpr auto SMOMC = var(&S::SMOMC);
  constexpr auto VALIDPHASES = var(&S::VALIDPHASES);
  constexpr auto TOL = PositiveTolerance(var(&S::FLASHSMOOTHTOL));
  constexpr auto Xi = var(at<0>(&S::X));
  constexpr auto Yi = var(at<0>(&S::Y));
  constexpr auto Zi = var(at<0>(&S::Z));
  constexpr auto EFFi = var(at<0>(&S::EFF));
  constexpr auto YINi = var(at<0>(&S::YIN));
  constexpr auto RESIDi = var(at<0>(&S::RESID));
  // Array arguments over the component list and the segments.
  constexpr auto X_ = Elements(CL, Xi);
  constexpr auto Y_ = Elements(CL, Yi);
  constexpr auto Z_ = Elements(CL, Zi);
  constexpr auto K_ = Elements(CL, var(at<0>(&S::K)));
  constexpr auto EFF_ = Elements(CL, EFFi);
  constexpr auto YIN_ = Elements(CL, YINi);
  constexpr auto RESID_ = Elements(CL, RESIDi);
  constexpr auto SFLOWC_ = Elements(Strings(&S::SEGMENTS), var(at<0>(&S::SFLOWC)));

  // The enthalpy balance (the equation flash, and the procedure flashes that
  // take the vapour fraction or P and T).
  constexpr auto enthalpyBalance = Eq("Enth_constraint", H, VF * HV + LF * HL);

  // Phase properties by the rigorous procedures.
  constexpr auto rigorousBranch = Sequence(
      Listed<QVProc_PENTH_MOL_VAP, Ids::rigHV, S>("Rig_enth_mol_vap", T, P, Y_, HV),
      Listed<QVProc_PDENS_MOL_VAP, Ids::rigRHOV, S>("Rig_dens_mol_vap", T, P, Y_, RHOV),
      Only<Ids::rigorousLiquidDensity>(LiquidDensity<S>("Rig_mole_dens_liq")),
      Listed<QVProc_PMOLWEIGHT, Ids::rigMWL, S>("Rig_MW_liq", X_, MWL),
      Listed<QVProc_PMOLWEIGHT, Ids::rigMWV, S>("Rig_MW_vap", Y_, MWV),
      OnlyWith<Entropy, S, Ids>([=](auto m) {
        using M = typename decltype(m)::type;
        using I = typename decltype(m)::ids;
        return Listed<QVProc_PENTR_MOL_VAP, I::rigSV, M>("Rig_entr_mol_vap", T, P, Y_, var(&M::SV));
      }),
      If(noPolymer,
         Listed<QVProc_PENTH_MOL_LIQ, Ids::rigHL, S>("Rig_enth_mol_liq", T, P, X_, HL),
         Listed<QVProc_PDENS_MOL_LIQ, Ids::rigRHOL, S>("Rig_dens_mol_liq", T, P, X_, RHOL),
         OnlyWith<Entropy, S, Ids>([=](auto m) {
        using M = typename decltype(m)::type;
        using I = typename decltype(m)::ids;
        return Listed<QVProc_PENTR_MOL_LIQ, I::rigSL, M>("Rig_entr_mol_liq", T, P, X_, var(&M::SL));
      }),
         If(vaporization,
            Listed<QVProc_PYKX, Ids::rigYKX, S>("Rig_Equilibrium1a", Y_, X_, EFF_, 0.0, T, P, VALIDPHASES, RESID_))
             .Else(Listed<QVProc_PYKX_MURPHREE, Ids::rigYKXM, S>("Rig_Equilibrium1b", Y_, X_, EFF_, 0.0, YIN_, T, P,
                                                                  VALIDPHASES, RESID_)))
          .Else(Listed<QVProc_PENTH_MOL_LIQP, Ids::polHL, S>(Ids::polHLLabel, T, P, X_, ZMOMC, SFLOWC_, SMOMC, HL),
                Listed<QVProc_PDENS_MOL_LIQP, Ids::polRHOL, S>(Ids::polRHOLLabel, T, P, X_, ZMOMC, SFLOWC_, SMOMC,
                                                               RHOL),
                OnlyWith<Entropy, S, Ids>([=](auto m) {
        using M = typename decltype(m)::type;
        using I = typename decltype(m)::ids;
        return Listed<QVProc_PENTR_MOL_LIQP, I::polSL, M>("QV_Eqn24", T, P, X_, ZMOMC, SFLOWC_,
                                                                           SMOMC, var(&M::SL));
      }),
                Listed<QVProc_PKVALUESP_MOL, Ids::polK, S>(Ids::polKLabel, T, P, X_, ZMOMC, SFLOWC_, SMOMC, Y_, K_),
                If(vaporization, Listed<QVProc_PYKXP, Ids::polYKX, S>("Rig_Equilibrium1a", Y_, X_, EFF_, 0.0, T, P,
                                                                      ZMOMC, SFLOWC_, SMOMC, VALIDPHASES, RESID_))
                    .Else(ForEach(CL, Eq("Rig_Equilibrium1b", Yi, YINi + EFFi * (var(at<0>(&S::K)) * Xi - YINi))))));

  // Phase properties by the local procedures, over the parameter block DSID.
  constexpr auto localBranch = Sequence(
      If(dampingOff, Listed<QVProc_PFLASH2_PAR, Ids::parOff, S>("Loc_flash2_par", T, P, X_, Y_, LF, K_, HL, HV,
                                                                RHOML, RHOV, MWL, MWV, 0, DSID)
                         .Mode(10)
                         .Flag(1))
          .Else(Listed<QVProc_PFLASH2_PAR, Ids::parOn, S>("Loc_flash2_par", T, P, X_, Y_, LF, K_, HL, HV, RHOML,
                                                          RHOV, MWL, MWV, 1, DSID)
                    .Mode(10)
                    .Flag(1)),
      If(vaporization, ForEach(CL, Listed<QVProc_PYKXL, Ids::locYKX, S>("Loc_Equilibrium1a", Yi, Xi, EFFi, 0.0, T,
                                                                        P, ix<0>, DSID, 1, RESIDi)))
          .Else(ForEach(CL, Listed<QVProc_PYKX_MURPHREEL, Ids::locYKXM, S>("Loc_Equilibrium1b", Yi, Xi, EFFi, 0.0,
                                                                           YINi, T, P, ix<0>, DSID, 1, RESIDi))),
      Unlisted<QVProc_PENTH_MOL_VAPL, Ids::locHV>("Loc_enth_mol_vap", T, P, Y_, DSID, HV),
      Unlisted<QVProc_PDENS_MOL_VAPL, Ids::locRHOV>("Loc_dens_mol_vap", T, P, DSID, RHOV),
      Unlisted<QVProc_PENTH_MOL_LIQL, Ids::locHL>("Loc_enth_mol_liq", T, X_, DSID, 1, HL),
      Unlisted<QVProc_PDENS_MASS_LIQL, Ids::locRHOML>("Loc_dens_mass_liq", T, DSID, 1, RHOML),
      Unlisted<QVProc_PMOLWEIGHTL, Ids::locMWL>(Ids::locMWLLabel, X_, DSID, MWL),
      LiquidDensity<S>("Loc_mole_dens_liq"),
      Unlisted<QVProc_PMOLWEIGHTL, Ids::locMWV>("Loc_MW_vap", Y_, DSID, MWV),
      Unlisted<QVProc_PKVALUESL, Ids::locK>(Ids::locKLabel, T, P, DSID, 1, K_),
      OnlyWith<Entropy, S, Ids>([=](auto m) {
        using M = typename decltype(m)::type;
        using I = typename decltype(m)::ids;
        return Sequence(
          Listed<QVProc_PLIQ_ENTR_PAR, I::locLiqPar, M>("Loc_entr_liq_par", T, P, X_, var(&M::DSID_ENTR_LIQ))
              .Mode(5)
              .Flag(1),
          Listed<QVProc_PVAP_ENTR_PAR, I::locVapPar, M>("Loc_entr_vap_par", T, P, Y_, var(&M::DSID_ENTR_VAP))
              .Mode(5)
              .Flag(1),
          Unlisted<QVProc_PENTR_MOL_VAPL, I::locSV>("Loc_entr_mol_vap", T, P, Y_, var(&M::DSID_ENTR_VAP),
                                                      var(&M::SV)),
          Unlisted<QVProc_PENTR_MOL_LIQL, I::locSL>("Loc_entr_mol_liq", T, X_, var(&M::DSID_ENTR_LIQ),
                                                      var(&M::SL)));
      }));

  // The flash by one procedure call, then the properties.
  constexpr auto procedurePath = Sequence(
      PhaseFactors<S, Ids::pEq3, Ids::pEq4>(),
      If(basisIs("ProcedurePH"),
         If(noPolymer, Listed<QVProc_PFLASHPH, Ids::pPH, S>("Proc_flashPH", P, H, Z_, T, VF, Y_, X_, HV, HL).Mode(100))
             .Else(Listed<QVProc_PFLASHPHP, Ids::pPHP, S>("Proc_flashPHPol", P, H, Z_, ZMOMC, SFLOWC_, SMOMC, T, VF,
                                                          Y_, X_, HV, HL)
                       .Mode(100)))
          .ElseIf(basisIs("ProcedurePV"), enthalpyBalance,
                  If(noPolymer,
                     Listed<QVProc_PFLASHPV, Ids::pPV, S>("Proc_flashPV", P, VF, Z_, T, Y_, X_, HV, HL).Mode(100))
                      .Else(Listed<QVProc_PFLASHPVP, Ids::pPVP, S>("Proc_flashPVOL", P, VF, Z_, ZMOMC, SFLOWC_, SMOMC,
                                                                   T, Y_, X_, HV, HL)
                                .Mode(100)))
          .ElseIf(basisIs("ProcedureTV"), enthalpyBalance,
                  If(noPolymer,
                     Listed<QVProc_PFLASHTV, Ids::pTV, S>("Proc_flashTV", T, VF, Z_, P, Y_, X_, HV, HL).Mode(100))
                      .Else(Listed<QVProc_PFLASHTVP, Ids::pTVP, S>("Proc_flashTVOL", T, VF, Z_, ZMOMC, SFLOWC_, SMOMC,
                                                                   P, Y_, X_, HV, HL)
                                .Mode(100)))
          .ElseIf(basisIs("Procedure"), enthalpyBalance,
                  If(noPolymer,
                     Listed<QVProc_PFLASH, Ids::pFlash, S>("Proc_flash", T, P, Z_, Y_, X_, VF, HV, HL).Mode(100))
                      .Else(Listed<QVProc_PFLASHP_MOL, Ids::pFlashP, S>("Proc_flashPol", T, P, Z_, ZMOMC, SFLOWC_,
                                                                        SMOMC, Y_, X_, VF, HV, HL)
                                .Mode(100))),
      If(noPolymer, Listed<QVProc_PDENS_MOL_LIQ, Ids::pRHOL, S>("Proc_dens_mol_liq", T, P, X_, RHOL),
         Listed<QVProc_PKVALUES, Ids::pK, S>("Proc_kvalues", T, P, X_, Y_, K_),
         OnlyWith<Entropy, S, Ids>([=](auto m) {
        using M = typename decltype(m)::type;
        using I = typename decltype(m)::ids;
        return Listed<QVProc_PENTR_MOL_LIQ, I::pSL, M>("Proc_entr_mol_liq", T, P, X_, var(&M::SL));
      }))
          .Else(Listed<QVProc_PDENS_MOL_LIQP, Ids::pRHOLP, S>("Proc_dens_mol_liqPol", T, P, X_, ZMOMC, SFLOWC_, SMOMC,
                                                              RHOL),
                Listed<QVProc_PKVALUESP_MOL, Ids::pKP, S>("Proc_kvaluesPol", T, P, X_, ZMOMC, SFLOWC_, SMOMC, Y_, K_),
                OnlyWith<Entropy, S, Ids>([=](auto m) {
        using M = typename decltype(m)::type;
        using I = typename decltype(m)::ids;
        return Listed<QVProc_PENTR_MOL_LIQP, I::pSLP, M>("Proc_entr_mol_pol", T, P, X_, ZMOMC,
                                                                          SFLOWC_, SMOMC, var(&M::SL));
      })),
      Listed<QVProc_PDENS_MOL_VAP, Ids::pRHOV, S>("Proc_dens_mol_vap", T, P, Y_, RHOV),
      LiquidDensity<S>("Proc_mole_dens_liq"),
      Listed<QVProc_PMOLWEIGHT, Ids::pMWL, S>("Proc_MW_liq", X_, MWL),
      Listed<QVProc_PMOLWEIGHT, Ids::pMWV, S>("Proc_MW_vap", Y_, MWV),
      OnlyWith<Entropy, S, Ids>([=](auto m) {
        using M = typename decltype(m)::type;
        using I = typename decltype(m)::ids;
        return Listed<QVProc_PENTR_MOL_VAP, I::pSV, M>("Proc_entr_mol_vap", T, P, Y_, var(&M::SV));
      }));

  // Everything but the first groups: the flash by equations or by a call.
  constexpr auto flash = Group(
      If(equationBasis, enthalpyBalance, ForEach(CL, Eq("Comp_constraint", Zi, VF * Yi + LF * Xi)),
         Eq("Equilibrium2", VFACTOR + Sum(CL, Yi), LFACTOR + Sum(CL, Xi)),
         If(basisIs("Equation"), PhaseFactors<S, Ids::eq3, Ids::eq4>())
             // min(LFACTOR, LF) = 0 and min(VFACTOR, VF) = 0, smoothed.
             .Else(Eq("Equilibrium3", LFACTOR, 0.5 * ((LFACTOR - LF) + Sqrt(Sqr(LFACTOR - LF) + TOL))),
                   Eq("Equilibrium4", VFACTOR, 0.5 * ((VFACTOR - VF) + Sqrt(Sqr(VFACTOR - VF) + TOL)))),
         If(rigorous, rigorousBranch).Else(localBranch))
          .Else(procedurePath));

  constexpr auto phaseFractions = Group(Eq("Phase_fractions", 1.0, VF + LF));
  constexpr auto requiredVF = Group(Eq("Required_VF", var(&S::VFR), (VF - VFACTOR) + LFACTOR));
  if constexpr (Entropy)
    return Table(phaseFractions, requiredVF,
                 Group(Eq("Entr_constraint", var(&S::S), VF * var(&S::SV) + LF * var(&S::SL))), flash);
  else
    return Table(phaseFractions, requiredVF, flash);
}

// The labels that differ between the types, and whether the rigorous branch
// of the equation flash has the liquid-density relation; a type's call
// identifiers derive from one of them.
struct Flash2Labels {
  static constexpr const char* polHLLabel = "QV_Eqn20";
  static constexpr const char* polRHOLLabel = "QV_Eqn21";
  static constexpr const char* polKLabel = "QV_Eqn22";
  static constexpr const char* locMWLLabel = "Loc_MW_liq1";
  static constexpr const char* locKLabel = "Loc_kvalues1";
  static constexpr bool rigorousLiquidDensity = true;
};
struct EntropyFlash2Labels {
  static constexpr const char* polHLLabel = "QV_Eqn22";
  static constexpr const char* polRHOLLabel = "QV_Eqn23";
  static constexpr const char* polKLabel = "QV_Eqn25";
  static constexpr const char* locMWLLabel = "Loc_MW_liq";
  static constexpr const char* locKLabel = "Loc_kvalues";
  static constexpr bool rigorousLiquidDensity = false;
};

// The default assignments. Own: the type has its own state (it assigns
// EFFTYPE and the compositions); PhasesFirst: VALIDPHASES comes right
// after the switches; Yin: what YIN(i) gets (a value, a fixed
// specification, or nothing).
enum class YinDefault { Value, Fixed, None };
template <class S, bool Own, bool PhasesFirst, YinDefault Yin>
constexpr auto Flash2Assignments() {
  constexpr auto CL = Strings(&S::ComponentList);
  constexpr auto validPhases = Set(var(&S::VALIDPHASES), "Vapor-Liquid");
  return Assignments(
      CatalogueValue<globals::GLOBALFLASHBASIS>(var(&S::GLOBALFLASHBASIS)),
      CatalogueValue<globals::GLOBALFLASHSMOOTHTOL>(var(&S::GLOBALFLASHSMOOTHTOL)),
      CatalogueValue<globals::GLOBALPROPDAMPING>(var(&S::GLOBALPROPDAMPING)),
      CatalogueValue<globals::GLOBALPROPMODE>(var(&S::GLOBALPROPMODE)),
      CatalogueValue<globals::P_MAX>(var(&S::P_MAX)), CatalogueValue<globals::P_MIN>(var(&S::P_MIN)),
      CatalogueValue<globals::T_MAX>(var(&S::T_MAX)), CatalogueValue<globals::T_MIN>(var(&S::T_MIN)),
      Set(var(&S::PROPMODE), textOf<&S::GLOBALPROPMODE>),
      OnlyAssigned<Own>(Set(var(&S::EFFTYPE), "Vaporization")),
      Set(var(&S::FLASHBASIS), textOf<&S::GLOBALFLASHBASIS>),
      Set(var(&S::PROPDAMPING), textOf<&S::GLOBALPROPDAMPING>),
      Set(var(&S::FLASHSMOOTHTOL), valueOf<&S::GLOBALFLASHSMOOTHTOL>),
      OnlyAssigned<PhasesFirst>(validPhases),
      Lower(var(&S::T), valueOf<&S::T_MIN>), Upper(var(&S::T), valueOf<&S::T_MAX>),
      Lower(var(&S::P), valueOf<&S::P_MIN>), Upper(var(&S::P), valueOf<&S::P_MAX>),
      OnlyAssigned<Own>(ForEvery(CL, Set(var(at<0>(&S::X)), oneOverComponents))),
      OnlyAssigned<Own>(ForEvery(CL, Set(var(at<0>(&S::Y)), oneOverComponents))),
      OnlyAssigned<Own>(ForEvery(CL, Set(var(at<0>(&S::Z)), oneOverComponents))),
      Lower(var(&S::VFR), -1), Upper(var(&S::VFR), 2),
      ForEvery(CL, Fix(var(at<0>(&S::EFF)))), ForEvery(CL, Set(var(at<0>(&S::EFF)), 1.0)),
      OnlyAssigned<Yin == YinDefault::Value>(ForEvery(CL, Set(var(at<0>(&S::YIN)), oneOverComponents))),
      OnlyAssigned<Yin == YinDefault::Fixed>(ForEvery(CL, Fix(var(at<0>(&S::YIN))))),
      ForEvery(CL, Fix(var(at<0>(&S::RESID)))), ForEvery(CL, Set(var(at<0>(&S::RESID)), 0.0)),
      Set(var(&S::POLYMERPROP), "No"), Set(var(&S::SEGMENTS), componentListOption("SEGMENTS")),
      OnlyAssigned<!PhasesFirst>(validPhases),
      Choose([](S& m) { return TextIs(m.POLYMERPROP, "Yes"); }, Then(Set(var(&S::PROPMODE), "Rigorous")), Else()));
}

}  // namespace brindle::props

// A flash type's tables, its two sums (of Y and of X over the component
// list) and every operation, after its call identifiers IDS.
#define BRINDLE_FLASH2_TYPE(NAME, IDS, ENTROPY, OWN, PHASES_FIRST, YIN, SIGMA_Y, SIGMA_X)                        \
  template <>                                                                                                   \
  struct brindle::Tables<QV_##NAME> {                                                                           \
    static constexpr auto equations = brindle::props::Flash2Table<QV_##NAME, IDS, ENTROPY>();                   \
    static constexpr auto assignments =                                                                        \
        brindle::props::Flash2Assignments<QV_##NAME, OWN, PHASES_FIRST, brindle::props::YinDefault::YIN>();     \
  };                                                                                                            \
  double QV_##NAME::SIGMA_Y() { return brindle::props::SumOver<&QV_##NAME::Y>(*this); }                         \
  double QV_##NAME::SIGMA_X() { return brindle::props::SumOver<&QV_##NAME::X>(*this); }                         \
  BRINDLE_CONTAINER_DEFINITIONS(NAME, QV_##NAME##_MEMBERS)
