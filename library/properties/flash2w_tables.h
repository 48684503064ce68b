// The statement table and the assignments of the free-water flash property
// models, written once for the three types: the flash on its own state,
// the flash on its enclosing model's state and the flash with molar
// entropies. Type S gives the members (its own or links; the paths follow
// links), Ids the type's call identifiers, V the variant.
//
// Groups: "Phase_fractions"; "Required_VF"; with entropies
// "Entr_constraint"; the free water's molar weight; then every other
// statement of the path the switches choose:
// - FLASHBASIS "Equation" or "SmoothEquation": the flash by the model's own
//   balances (enthalpy, "Mole_fractions" per component, the two sums
//   against the phase factors), the complementarity of each phase's
//   fraction and factor (phase-factor calls and "Equilibrium8", or the
//   smoothed forms), the free water holding nothing but water, then the
//   phase properties and the vapour-liquid relations by rigorous or local
//   procedures;
// - any other basis: one three-phase flash call chosen by the basis
//   ("ProcedurePH" with H as an input, "ProcedurePV", "ProcedureTV",
//   "Procedure" after the enthalpy balance; none for any other text), then
//   the properties.
// Switch texts are compared ignoring case; a text other than the one named
// takes the other branch. The flash on its enclosing model's state has no
// polymer forms and walks its rigorous properties and its procedure flash
// in an order of its own.
//
// The water component w is the member of the component list that WATERID
// names, ignoring case: a list without it fails the set-up with a message
// instead of stating equations on elements that do not exist. The flash on
// its enclosing model's state also fails the set-up, naming both lists,
// when its component list is not the enclosing model's.
#pragma once

#include <string>

#include "frame/equations/statements.h"
#include "frame/print.h"
#include "procedures/blocks.h"
#include "procedures/density.h"
#include "procedures/equilibrium.h"
#include "procedures/flash.h"
#include "procedures/helpers.h"
#include "procedures/thermal.h"
#include "properties/family.h"
#include "properties/liquids_family.h"

namespace brindle::props::flash2w {

using namespace brindle::st;
using liquids::reportNoWater;
using liquids::TypeName;
using liquids::water;
using liquids::waterListed;

enum class Variant { Own, Ext, Entropy };

inline constexpr auto equationBasis = [](auto& m) {
  return TextIs(m.FLASHBASIS, "Equation") || TextIs(m.FLASHBASIS, "SmoothEquation");
};
constexpr auto basisIs(const char* text) {
  return [text](auto& m) { return TextIs(m.FLASHBASIS, text); };
}
inline constexpr auto vaporization = [](auto& m) { return TextIs(m.EFFTYPE, "Vaporization"); };

// The members of the model's component list, in the set's order.
template <class M>
std::string ListText(M& m) {
  return QV_SetValue(m.ComponentList.v()).ToText();
}
// The keys of the elements of an enclosing model's composition array.
template <class A>
std::string KeysText(A* array) {
  std::string text = "{";
  if (array != nullptr)
    for (QV_Type* element : array->ContainedObjects())
      if (element != nullptr) text += std::string(text.size() > 1 ? ", \"" : "\"") + element->Name() + "\"";
  return text + "}";
}
// Whether the linked compositions hold exactly the model's components (a
// link without a target is the walk's to report).
inline constexpr auto sameComponents = [](auto& m) {
  for (auto* array : {Through(m.X1), Through(m.X2), Through(m.Y)}) {
    if (array == nullptr) continue;
    int count = 0;
    QV_StringSetIter it{QV_SetValue(m.ComponentList.v())};
    while (it.Next()) {
      if (ElementOf(*array, it.fv()) == nullptr) return false;
      ++count;
    }
    int elements = 0;
    for (QV_Type* element : array->ContainedObjects()) elements += element != nullptr;
    if (elements != count) return false;
  }
  return true;
};
inline constexpr auto reportOtherComponents = [](auto& m) {
  XjPrint(-1, "%s: its component list %s is not the enclosing model's %s\n", TypeName(m).c_str(),
          ListText(m).c_str(), KeysText(Through(m.Y)).c_str());
};

// The phase-factor calls of the three phases, whose common output ZFACTOR
// is held at 1 ("Equilibrium8"); the equation flash and the procedure flash
// each have them under call identifiers of their own.
template <class S, int L1Id, int L2Id, int VId>
constexpr auto PhaseFactors() {
  constexpr auto ZFACTOR = var(&S::ZFACTOR);
  return Sequence(
      Unlisted<QVProc_PPHASEFAC, L1Id>("Equilibrium5", var(&S::LF1), var(&S::L1FACTOR), ZFACTOR).Mode(20),
      Unlisted<QVProc_PPHASEFAC, L2Id>("Equilibrium6", var(&S::LF2), var(&S::L2FACTOR), ZFACTOR).Mode(20),
      Unlisted<QVProc_PPHASEFAC, VId>("Equilibrium7", var(&S::VF), var(&S::VFACTOR), ZFACTOR).Mode(20),
      Residual("Equilibrium8", -1.0 + ZFACTOR));
}

// min(F, G) = 0, smoothed: F - 0.5 ((F - G) + sqrt((F - G)^2 + tol)).
template <class F, class G, class Tol>
constexpr auto Smoothed(const char* label, F f, G g, Tol tol) {
  return Eq(label, f, 0.5 * ((f - g) + Sqrt(Sqr(f - g) + tol)));
}

// The water's vapour-liquid relations: the vaporization form with the
// liquid side first, and the Murphree form (a null label names it after
// its number).
template <class S>
constexpr auto WaterVaporization(const char* label) {
  constexpr auto w = KeyFrom(water);
  return Eq(label, var(&S::EFF2) * var(&S::K2W) * var(at(&S::X2, w)), var(at(&S::Y, w)));
}
template <class S>
constexpr auto WaterMurphree(const char* label) {
  constexpr auto w = KeyFrom(water);
  constexpr auto YIN = var(at(&S::YIN, w));
  return Eq(label, var(at(&S::Y, w)), YIN + var(&S::EFF2) * (var(&S::K2W) * var(at(&S::X2, w)) - YIN));
}

// The members and the elements of component i (loop 0) that the statements
// read, and the array arguments over the component list.
template <class S>
struct Terms {
  static constexpr auto CL = Strings(&S::ComponentList);
  static constexpr auto T = var(&S::T);
  static constexpr auto P = var(&S::P);
  static constexpr auto LF1 = var(&S::LF1);
  static constexpr auto LF2 = var(&S::LF2);
  static constexpr auto VF = var(&S::VF);
  static constexpr auto H = var(&S::H);
  static constexpr auto HL1 = var(&S::HL1);
  static constexpr auto HL2 = var(&S::HL2);
  static constexpr auto HV = var(&S::HV);
  static constexpr auto RHOL1 = var(&S::RHOL1);
  static constexpr auto RHOL2 = var(&S::RHOL2);
  static constexpr auto RHOV = var(&S::RHOV);
  static constexpr auto RHOML1 = var(&S::RHOML1);
  static constexpr auto RHOML2 = var(&S::RHOML2);
  static constexpr auto MWL1 = var(&S::MWL1);
  static constexpr auto MWV = var(&S::MWV);
  static constexpr auto MWW = var(&S::MWW);
  static constexpr auto K1W = var(&S::K1W);
  static constexpr auto K2W = var(&S::K2W);
  static constexpr auto RIGOR = var(&S::RIGOR);
  static constexpr auto X1i = var(at<0>(&S::X1));
  static constexpr auto X2i = var(at<0>(&S::X2));
  static constexpr auto Yi = var(at<0>(&S::Y));
  static constexpr auto X1_ = Elements(CL, X1i);
  static constexpr auto X2_ = Elements(CL, X2i);
  static constexpr auto Y_ = Elements(CL, Yi);
  static constexpr auto Z_ = Elements(CL, var(at<0>(&S::Z)));
  static constexpr auto K1_ = Elements(CL, var(at<0>(&S::K1)));
  static constexpr auto EFF1_ = Elements(CL, var(at<0>(&S::EFF1)));
  static constexpr auto YIN_ = Elements(CL, var(at<0>(&S::YIN)));
  static constexpr auto RESID_ = Elements(CL, var(at<0>(&S::RESID)));
  static constexpr auto enthalpyBalance = Eq("Enth_constraint", H, VF * HV + LF1 * HL1 + LF2 * HL2);
};
// The polymer inputs (not in the flash on its enclosing model's state).
template <class S>
struct PolymerTerms {
  static constexpr auto ZMOMC = var(&S::ZMOMC);
  static constexpr auto SMOMC = var(&S::SMOMC);
  static constexpr auto SFLOWC_ = Elements(Strings(&S::SEGMENTS), var(at<0>(&S::SFLOWC)));
};

// A call with the component list and no label of its own: it is named
// "QV_Eqn<n>" after its statement number.
template <class D, int Id, class S, class... A>
constexpr auto Unnamed(A... args) {
  return st::Call<D, Id>(args...).WithList(st::path(&S::ComponentList));
}

// The three-phase flash call on the basis's inputs a and b and the feed,
// with the rigour string; and the choice between it and its polymer form
// (the polymer attributes in place of the rigour string). A null label
// names the call after its number.
template <class D, int Id, class S, class A, class B, class... Out>
constexpr auto PlainFlash(const char* label, A a, B b, Out... out) {
  return Listed<D, Id, S>(label, a, b, Terms<S>::Z_, Terms<S>::RIGOR, out...).Mode(100);
}
template <class Plain, int PlainId, class Polymer, int PolymerId, class S, class A, class B, class... Out>
constexpr auto PlainOrPolymerFlash(const char* plain, const char* polymer, A a, B b, Out... out) {
  using p = PolymerTerms<S>;
  return If(noPolymer, PlainFlash<Plain, PlainId, S>(plain, a, b, out...))
      .Else(Listed<Polymer, PolymerId, S>(polymer, a, b, Terms<S>::Z_, p::ZMOMC, p::SFLOWC_, p::SMOMC, out...)
                .Mode(100));
}

// The phase properties and the vapour-liquid relations by the rigorous
// procedures.
template <class S, class Ids, Variant V>
constexpr auto RigorousBranch() {
  using t = Terms<S>;
  constexpr auto T = t::T;
  constexpr auto P = t::P;
  constexpr auto densities = Sequence(MolarDensity("Rig_mole_dens_liq1", t::RHOML1, t::MWL1, t::RHOL1),
                                      MolarDensity("Rig_mole_dens_liq2", t::RHOML2, t::MWW, t::RHOL2));
  constexpr auto yKx =
      If(vaporization, Listed<QVProc_PYKX_WAT, Ids::rigYKX, S>("Rig_Equilibrium1a", t::Y_, t::X1_, t::EFF1_, T, P,
                                                               t::RESID_),
         WaterVaporization<S>("Rig_Equilibrium2a"))
          .Else(Listed<QVProc_PYKX_MURPHREE_WAT, Ids::rigYKXM, S>("Rig_Equilibrium1b", t::Y_, t::X1_, t::EFF1_,
                                                                   t::YIN_, T, P, t::RESID_),
                WaterMurphree<S>("Rig_Equilibrium2b"));
  constexpr auto rhoV = Listed<QVProc_PDENS_MOL_VAP, Ids::rigRHOV, S>("Rig_dens_mol_vap", T, P, t::Y_, t::RHOV);
  constexpr auto rhoL1 = Listed<QVProc_PDENS_MOL_LIQ, Ids::rigRHOL1, S>("Rig_dens_mol_liq1", T, P, t::X1_, t::RHOL1);
  constexpr auto rhoL2 = Listed<QVProc_PDENS_MOL_WAT, Ids::rigRHOL2, S>("Rig_dens_mol_liq2", T, P, t::RHOL2);
  constexpr auto mwL1 = Listed<QVProc_PMOLWEIGHT, Ids::rigMWL1, S>("Rig_MW_liq1", t::X1_, t::MWL1);
  constexpr auto mwV = Listed<QVProc_PMOLWEIGHT, Ids::rigMWV, S>("Rig_MW_vap", t::Y_, t::MWV);
  constexpr auto hV = Listed<QVProc_PENTH_MOL_VAP, Ids::rigHV, S>("Rig_enth_mol_vap", T, P, t::Y_, t::HV);
  constexpr auto hL1 = Listed<QVProc_PENTH_MOL_LIQ, Ids::rigHL1, S>("Rig_enth_mol_liq1", T, P, t::X1_, t::HL1);
  constexpr auto hL2 = Listed<QVProc_PENTH_MOL_WAT, Ids::rigHL2, S>("Rig_enth_mol_liq2", T, P, t::HL2);
  constexpr auto k1 = Listed<QVProc_PKVALUES, Ids::rigK1, S>("Rig_kvalues1", T, P, t::X1_, t::Y_, t::K1_);
  constexpr auto k2 = Listed<QVProc_PKVALUES_WAT, Ids::rigK2, S>("Rig_kvalues2", T, P, t::X1_, t::Y_, t::K1W, t::K2W);
  if constexpr (V == Variant::Ext) {
    return Sequence(yKx, rhoV, rhoL1, rhoL2, densities, mwL1, mwV, hV, hL1, hL2, k1, k2);
  } else {
    using p = PolymerTerms<S>;
    constexpr bool Entropy = V == Variant::Entropy;
    constexpr auto X1i = t::X1i;
    constexpr auto Yi = t::Yi;
    constexpr auto EFF1i = var(at<0>(&S::EFF1));
    constexpr auto K1i = var(at<0>(&S::K1));
    constexpr auto YINi = var(at<0>(&S::YIN));
    constexpr auto w = KeyFrom(water);
    constexpr auto Yw = var(at(&S::Y, w));
    constexpr auto X2w = var(at(&S::X2, w));
    constexpr auto EFF2 = var(&S::EFF2);
    // The entropies of the vapour, of the free water and of the first
    // liquid (plain or polymer).
    constexpr auto entropiesVW = OnlyWith<Entropy, S, Ids>([=](auto m) {
      using M = typename decltype(m)::type;
      using I = typename decltype(m)::ids;
      return Sequence(Listed<QVProc_PENTR_MOL_VAP, I::rigSV, M>("Rig_entr_mol_vap", T, P, t::Y_, var(&M::SV)),
                      Listed<QVProc_PENTR_MOL_WAT, I::rigSL2, M>("Rig_entr_mol_liq2", T, P, var(&M::SL2)));
    });
    constexpr auto entropyL1 = OnlyWith<Entropy, S, Ids>([=](auto m) {
      using M = typename decltype(m)::type;
      using I = typename decltype(m)::ids;
      return Listed<QVProc_PENTR_MOL_LIQ, I::rigSL1, M>("Rig_entr_mol_liq1", T, P, t::X1_, var(&M::SL1));
    });
    constexpr auto polymerEntropyL1 = OnlyWith<Entropy, S, Ids>([=](auto m) {
      using M = typename decltype(m)::type;
      using I = typename decltype(m)::ids;
      return Unnamed<QVProc_PENTR_MOL_LIQP, I::polSL1, M>(T, P, t::X1_, p::ZMOMC, p::SFLOWC_, p::SMOMC, var(&M::SL1));
    });
    return Sequence(
        rhoV, densities, mwL1, mwV, hV, rhoL2, hL2, entropiesVW,
        If(noPolymer, rhoL1, hL1, k1, k2, entropyL1, yKx)
            .Else(Unnamed<QVProc_PDENS_MOL_LIQP, Ids::polRHOL1, S>(T, P, t::X1_, p::ZMOMC, p::SFLOWC_, p::SMOMC,
                                                                   t::RHOL1),
                  Unnamed<QVProc_PENTH_MOL_LIQP, Ids::polHL1, S>(T, P, t::X1_, p::ZMOMC, p::SFLOWC_, p::SMOMC, t::HL1),
                  Unnamed<QVProc_PKVALUESP_MOL, Ids::polK1, S>(T, P, t::X1_, p::ZMOMC, p::SFLOWC_, p::SMOMC, t::Y_,
                                                               t::K1_),
                  Unnamed<QVProc_PKVALUESP_WAT, Ids::polK2, S>(T, P, t::X1_, p::ZMOMC, p::SFLOWC_, p::SMOMC, t::Y_,
                                                               t::K1W, t::K2W),
                  polymerEntropyL1,
                  // The vapour-liquid relations written out: the water's with
                  // the vapour side first.
                  If(vaporization, ForEach(t::CL, Eq(Yi, EFF1i * K1i * X1i)), Eq(Yw, EFF2 * t::K2W * X2w))
                      .Else(ForEach(t::CL, Eq(Yi, YINi + EFF1i * (K1i * X1i - YINi))), WaterMurphree<S>(nullptr))));
  }
}

// The flash by one three-phase flash call, then the properties.
template <class S, class Ids, Variant V>
constexpr auto ProcedureBranch() {
  using t = Terms<S>;
  constexpr auto T = t::T;
  constexpr auto P = t::P;
  constexpr auto H = t::H;
  constexpr auto VF = t::VF;
  constexpr auto phaseFactors = PhaseFactors<S, Ids::p5, Ids::p6, Ids::p7>();
  constexpr auto densities = Sequence(MolarDensity("Proc_mole_dens_liq1", t::RHOML1, t::MWL1, t::RHOL1),
                                      MolarDensity("Proc_mole_dens_liq2", t::RHOML2, t::MWW, t::RHOL2));
  constexpr auto rhoV = Listed<QVProc_PDENS_MOL_VAP, Ids::pRHOV, S>("Proc_dens_mol_vap", T, P, t::Y_, t::RHOV);
  constexpr auto rhoL1 = Listed<QVProc_PDENS_MOL_LIQ, Ids::pRHOL1, S>("Proc_dens_mol_liq1", T, P, t::X1_, t::RHOL1);
  constexpr auto rhoL2 = Listed<QVProc_PDENS_MOL_WAT, Ids::pRHOL2, S>("Proc_dens_mol_liq2", T, P, t::RHOL2);
  constexpr auto mwL1 = Listed<QVProc_PMOLWEIGHT, Ids::pMWL1, S>("Proc_MW_liq1", t::X1_, t::MWL1);
  constexpr auto mwV = Listed<QVProc_PMOLWEIGHT, Ids::pMWV, S>("Proc_MW_vap", t::Y_, t::MWV);
  constexpr auto k1 = Listed<QVProc_PKVALUES, Ids::pK1, S>("Proc_kvalues1", T, P, t::X1_, t::Y_, t::K1_);
  constexpr auto k2 = Listed<QVProc_PKVALUES_WAT, Ids::pK2, S>("Proc_kvalues2", T, P, t::X1_, t::Y_, t::K1W, t::K2W);
  // The flash's outputs after T (PH), P (TV) or none: the compositions, the
  // free water's fraction and the phase enthalpies.
  constexpr auto Y_ = t::Y_;
  constexpr auto X1_ = t::X1_;
  constexpr auto X2_ = t::X2_;
  constexpr auto LF2 = t::LF2;
  constexpr auto HV = t::HV;
  constexpr auto HL1 = t::HL1;
  constexpr auto HL2 = t::HL2;
  if constexpr (V == Variant::Ext) {
    return Sequence(
        phaseFactors,
        If(basisIs("ProcedurePH"),
           PlainFlash<QVProc_PFLASH3PH, Ids::pPH, S>(nullptr, P, H, T, VF, Y_, X1_, X2_, LF2, HV, HL1, HL2))
            .ElseIf(basisIs("ProcedurePV"), t::enthalpyBalance,
                    PlainFlash<QVProc_PFLASH3PV, Ids::pPV, S>("Proc_flashPV", P, VF, T, Y_, X1_, X2_, LF2, HV, HL1,
                                                              HL2))
            .ElseIf(basisIs("ProcedureTV"), t::enthalpyBalance,
                    PlainFlash<QVProc_PFLASH3TV, Ids::pTV, S>("Proc_flashTV", T, VF, P, Y_, X1_, X2_, LF2, HV, HL1,
                                                              HL2))
            .ElseIf(basisIs("Procedure"), t::enthalpyBalance,
                    PlainFlash<QVProc_PFLASH3, Ids::pFlash, S>(nullptr, T, P, Y_, X1_, X2_, VF, LF2, HV, HL1, HL2)),
        rhoV, rhoL1, rhoL2, densities, mwL1, mwV, k1, k2);
  } else {
    using p = PolymerTerms<S>;
    constexpr bool Entropy = V == Variant::Entropy;
    constexpr auto ZMOMC = p::ZMOMC;
    constexpr auto SFLOWC_ = p::SFLOWC_;
    constexpr auto SMOMC = p::SMOMC;
    constexpr auto entropiesVW = OnlyWith<Entropy, S, Ids>([=](auto m) {
      using M = typename decltype(m)::type;
      using I = typename decltype(m)::ids;
      return Sequence(Listed<QVProc_PENTR_MOL_VAP, I::pSV, M>("Proc_entr_mol_vap", T, P, Y_, var(&M::SV)),
                      Listed<QVProc_PENTR_MOL_WAT, I::pSL2, M>("Proc_entr_mol_liq2", T, P, var(&M::SL2)));
    });
    constexpr auto entropyL1 = OnlyWith<Entropy, S, Ids>([=](auto m) {
      using M = typename decltype(m)::type;
      using I = typename decltype(m)::ids;
      return Listed<QVProc_PENTR_MOL_LIQ, I::pSL1, M>("Proc_entr_mol_liq1", T, P, X1_, var(&M::SL1));
    });
    constexpr auto polymerEntropyL1 = OnlyWith<Entropy, S, Ids>([=](auto m) {
      using M = typename decltype(m)::type;
      using I = typename decltype(m)::ids;
      return Unnamed<QVProc_PENTR_MOL_LIQP, I::pSL1P, M>(T, P, X1_, ZMOMC, SFLOWC_, SMOMC, var(&M::SL1));
    });
    return Sequence(
        phaseFactors,
        If(basisIs("ProcedurePH"),
           PlainOrPolymerFlash<QVProc_PFLASH3PH, Ids::pPH, QVProc_PFLASH3PHP, Ids::pPHP, S>(
               "Proc_flashPH", "Proc_flashPHPol", P, H, T, VF, Y_, X1_, X2_, LF2, HV, HL1, HL2))
            .ElseIf(basisIs("ProcedurePV"), t::enthalpyBalance,
                    PlainOrPolymerFlash<QVProc_PFLASH3PV, Ids::pPV, QVProc_PFLASH3PVP, Ids::pPVP, S>(
                        "Proc_flashPV", "Proc_flashPVPol", P, VF, T, Y_, X1_, X2_, LF2, HV, HL1, HL2))
            .ElseIf(basisIs("ProcedureTV"), t::enthalpyBalance,
                    PlainOrPolymerFlash<QVProc_PFLASH3TV, Ids::pTV, QVProc_PFLASH3TVP, Ids::pTVP, S>(
                        "Proc_flashTV", "Proc_flashTVPol", T, VF, P, Y_, X1_, X2_, LF2, HV, HL1, HL2))
            .ElseIf(basisIs("Procedure"), t::enthalpyBalance,
                    PlainOrPolymerFlash<QVProc_PFLASH3, Ids::pFlash, QVProc_PFLASH3P_MOL, Ids::pFlashP, S>(
                        "Proc_flash", "Proc_flashPol", T, P, Y_, X1_, X2_, VF, LF2, HV, HL1, HL2)),
        rhoV, rhoL2, densities, mwL1, mwV, entropiesVW,
        If(noPolymer, rhoL1, k1, k2, entropyL1)
            .Else(Unnamed<QVProc_PDENS_MOL_LIQP, Ids::pRHOL1P, S>(T, P, X1_, ZMOMC, SFLOWC_, SMOMC, t::RHOL1),
                  Unnamed<QVProc_PKVALUESP_MOL, Ids::pK1P, S>(T, P, X1_, ZMOMC, SFLOWC_, SMOMC, Y_, t::K1_),
                  Unnamed<QVProc_PKVALUESP_WAT, Ids::pK2P, S>(T, P, X1_, ZMOMC, SFLOWC_, SMOMC, Y_, t::K1W, t::K2W),
                  polymerEntropyL1));
  }
}

template <class S, class Ids, Variant V>
constexpr auto Flash2WTable() {
  using t = Terms<S>;
  constexpr auto CL = t::CL;
  constexpr auto T = t::T;
  constexpr auto P = t::P;
  constexpr auto LF1 = t::LF1;
  constexpr auto LF2 = t::LF2;
  constexpr auto VF = t::VF;
  constexpr auto DSID = var(&S::DSID);
  constexpr auto VFACTOR = var(&S::VFACTOR);
  constexpr auto L1FACTOR = var(&S::L1FACTOR);
  constexpr auto L2FACTOR = var(&S::L2FACTOR);
  constexpr auto TOL = PositiveTolerance(var(&S::FLASHSMOOTHTOL));
  constexpr auto X1i = t::X1i;
  constexpr auto X2i = t::X2i;
  constexpr auto Yi = t::Yi;
  constexpr auto EFF1i = var(at<0>(&S::EFF1));
  constexpr auto YINi = var(at<0>(&S::YIN));
  constexpr auto RESIDi = var(at<0>(&S::RESID));
  constexpr auto X1_ = t::X1_;
  constexpr auto Y_ = t::Y_;

  // Phase properties by the local procedures, over the parameter block DSID.
  constexpr auto localBranch = Sequence(
      If(vaporization,
         ForEach(CL, Listed<QVProc_PYKXL, Ids::locYKX, S>("Loc_Equilibrium1a", Yi, X1i, EFF1i, 0.0, T, P, ix<0>, DSID,
                                                          1, RESIDi)),
         WaterVaporization<S>("Loc_Equilibrium2a"))
          .Else(ForEach(CL, Listed<QVProc_PYKX_MURPHREEL, Ids::locYKXM, S>("Loc_Equilibrium1b", Yi, X1i, EFF1i, 0.0,
                                                                           YINi, T, P, ix<0>, DSID, 1, RESIDi)),
                WaterMurphree<S>("Loc_Equilibrium2b")),
      Listed<QVProc_PFLASH2W_PAR, Ids::locPar, S>("Loc_flash2w_par", T, P, X1_, Y_, LF1, LF2, t::K1_, t::K2W, t::HL1,
                                                  t::HL2, t::HV, t::RHOML1, t::RHOML2, t::RHOL1, t::RHOL2, t::RHOV,
                                                  t::MWL1, t::MWV, DSID)
          .Mode(10)
          .Flag(1),
      Unlisted<QVProc_PENTH_MOL_VAPL, Ids::locHV>("Loc_enth_mol_vap", T, P, Y_, DSID, t::HV),
      Unlisted<QVProc_PDENS_MOL_VAPL, Ids::locRHOV>("Loc_dens_mol_vap", T, P, DSID, t::RHOV),
      Unlisted<QVProc_PENTH_MOL_LIQL, Ids::locHL1>("Loc_enth_mol_liq1", T, X1_, DSID, 1, t::HL1),
      Unlisted<QVProc_PDENS_MASS_LIQL, Ids::locRHOML1>("Loc_dens_mass_liq1", T, DSID, 1, t::RHOML1),
      Unlisted<QVProc_PMOLWEIGHTL, Ids::locMWL1>("Loc_molewt_liq1", X1_, DSID, t::MWL1),
      MolarDensity("Loc_mole_dens_liq1", t::RHOML1, t::MWL1, t::RHOL1),
      Unlisted<QVProc_PENTH_MOL_WATL, Ids::locHL2>("Loc_enth_mol_liq2", T, DSID, t::HL2),
      Unlisted<QVProc_PDENS_MASS_WATL, Ids::locRHOML2>("Loc_dens_mass_liq2", T, DSID, t::RHOML2),
      MolarDensity("Loc_mole_dens_liq2", t::RHOML2, t::MWW, t::RHOL2),
      Unlisted<QVProc_PMOLWEIGHTL, Ids::locMWV>("Loc_molewt_vap", Y_, DSID, t::MWV),
      Unlisted<QVProc_PKVALUESL, Ids::locK1>("Loc_kvalues1", T, P, DSID, 1, t::K1_),
      Eq("Loc_K1W", t::K1W, var(at(&S::K1, KeyFrom(water)))),
      Unlisted<QVProc_PKVALUES_WATL, Ids::locK2W>("Loc_kvalues2", T, P, DSID, t::K2W));

  // The flash by the model's own balances.
  constexpr auto equationFlash = Sequence(
      t::enthalpyBalance, ForEach(CL, Eq("Mole_fractions", var(at<0>(&S::Z)), VF * Yi + LF1 * X1i + LF2 * X2i)),
      Eq("Equilibrium3", VFACTOR + Sum(CL, Yi), L1FACTOR + Sum(CL, X1i)),
      Eq("Equilibrium4", VFACTOR + Sum(CL, Yi), L2FACTOR + Sum(CL, X2i)),
      If(basisIs("Equation"), PhaseFactors<S, Ids::eq5, Ids::eq6, Ids::eq7>())
          .Else(Smoothed("Equilibrium5", L1FACTOR, LF1, TOL), Smoothed("Equilibrium6", L2FACTOR, LF2, TOL),
                Smoothed("Equilibrium7", VFACTOR, VF, TOL)),
      ForEach(Without(CL, water), IsZero("FW_Constraint", X2i)),
      If(rigorous, RigorousBranch<S, Ids, V>()).Else(localBranch));

  constexpr auto flash = Group(If(equationBasis, equationFlash).Else(ProcedureBranch<S, Ids, V>()));
  constexpr auto phaseFractions = Eq("Phase_fractions", 1.0, VF + LF1 + LF2);
  constexpr auto requiredVF =
      Group(Eq("Required_VF", var(&S::VFR), (VF - VFACTOR) + 1000 * (L1FACTOR * L2FACTOR)));
  constexpr auto waterWeight = Group(Eq(t::MWW, var(&S::MWL2)));
  if constexpr (V == Variant::Entropy) {
    return Table(Group(Require(waterListed, reportNoWater), phaseFractions), requiredVF,
                 Group(Eq("Entr_constraint", var(&S::S), VF * var(&S::SV) + LF1 * var(&S::SL1) + LF2 * var(&S::SL2))),
                 waterWeight, flash);
  } else if constexpr (V == Variant::Ext) {
    return Table(Group(Require(sameComponents, reportOtherComponents), Require(waterListed, reportNoWater),
                       phaseFractions),
                 requiredVF, waterWeight, flash);
  } else {
    return Table(Group(Require(waterListed, reportNoWater), phaseFractions), requiredVF, waterWeight, flash);
  }
}

// The default assignments. Own: the type has its own state (it assigns
// EFFTYPE, the compositions and the polymer switch).
template <class S, bool Own>
constexpr auto Flash2WAssignments() {
  constexpr auto CL = Strings(&S::ComponentList);
  return Assignments(
      CatalogueValue<globals::GLOBALFLASHBASIS>(var(&S::GLOBALFLASHBASIS)),
      CatalogueValue<globals::GLOBALFLASHSMOOTHTOL>(var(&S::GLOBALFLASHSMOOTHTOL)),
      CatalogueValue<globals::GLOBALPROPDAMPING>(var(&S::GLOBALPROPDAMPING)),
      CatalogueValue<globals::GLOBALPROPMODE>(var(&S::GLOBALPROPMODE)),
      CatalogueValue<globals::MWW>(var(&S::MWW)), CatalogueValue<globals::P_MAX>(var(&S::P_MAX)),
      CatalogueValue<globals::P_MIN>(var(&S::P_MIN)), CatalogueValue<globals::T_MAX>(var(&S::T_MAX)),
      CatalogueValue<globals::T_MIN>(var(&S::T_MIN)), CatalogueValue<globals::WATERID>(var(&S::WATERID)),
      Set(var(&S::PROPMODE), textOf<&S::GLOBALPROPMODE>),
      OnlyAssigned<Own>(Set(var(&S::EFFTYPE), "Vaporization")),
      Set(var(&S::FLASHBASIS), textOf<&S::GLOBALFLASHBASIS>), Set(var(&S::RIGOR), "DECANT"),
      Set(var(&S::PROPDAMPING), textOf<&S::GLOBALPROPDAMPING>),
      Set(var(&S::FLASHSMOOTHTOL), valueOf<&S::GLOBALFLASHSMOOTHTOL>),
      Lower(var(&S::T), valueOf<&S::T_MIN>), Upper(var(&S::T), valueOf<&S::T_MAX>),
      Lower(var(&S::P), valueOf<&S::P_MIN>), Upper(var(&S::P), valueOf<&S::P_MAX>),
      OnlyAssigned<Own>(ForEvery(CL, Set(var(at<0>(&S::X1)), oneOverComponents))),
      OnlyAssigned<Own>(ForEvery(CL, Set(var(at<0>(&S::X2)), oneOverComponents))),
      OnlyAssigned<Own>(ForEvery(CL, Set(var(at<0>(&S::Y)), oneOverComponents))),
      OnlyAssigned<Own>(ForEvery(CL, Set(var(at<0>(&S::Z)), oneOverComponents))),
      Lower(var(&S::VFR), -1), Upper(var(&S::VFR), 1001), Set(var(&S::MWL2), valueOf<&S::MWW>),
      ForEvery(CL, Fix(var(at<0>(&S::EFF1)))), ForEvery(CL, Set(var(at<0>(&S::EFF1)), 1.0)),
      Fix(var(&S::EFF2)), Set(var(&S::EFF2), 1.0),
      ForEvery(CL, Fix(var(at<0>(&S::RESID)))), ForEvery(CL, Set(var(at<0>(&S::RESID)), 0.0)),
      OnlyAssignedWith<Own, S>([](auto m) {
        using M = typename decltype(m)::type;
        return Set(var(&M::POLYMERPROP), "No");
      }),
      OnlyAssignedWith<Own, S>([](auto m) {
        using M = typename decltype(m)::type;
        return Choose([](M& model) { return TextIs(model.POLYMERPROP, "Yes"); },
                      Then(Set(var(&M::PROPMODE), "Rigorous")), Else());
      }));
}

}  // namespace brindle::props::flash2w

// A free-water flash type's tables, its four sums (of Y and X1, of Y and
// X2 over the component list) and every operation, after its call
// identifiers IDS.
#define BRINDLE_FLASH2W_TYPE(NAME, IDS, VARIANT, SIGMA_Y1, SIGMA_X1, SIGMA_Y2, SIGMA_X2)                      \
  template <>                                                                                               \
  struct brindle::Tables<QV_##NAME> {                                                                       \
    using Variant = brindle::props::flash2w::Variant;                                                       \
    static constexpr auto equations = brindle::props::flash2w::Flash2WTable<QV_##NAME, IDS, Variant::VARIANT>(); \
    static constexpr auto assignments =                                                                    \
        brindle::props::flash2w::Flash2WAssignments<QV_##NAME, Variant::VARIANT != Variant::Ext>();         \
  };                                                                                                        \
  double QV_##NAME::SIGMA_Y1() { return brindle::props::SumOver<&QV_##NAME::Y>(*this); }                    \
  double QV_##NAME::SIGMA_X1() { return brindle::props::SumOver<&QV_##NAME::X1>(*this); }                   \
  double QV_##NAME::SIGMA_Y2() { return brindle::props::SumOver<&QV_##NAME::Y>(*this); }                    \
  double QV_##NAME::SIGMA_X2() { return brindle::props::SumOver<&QV_##NAME::X2>(*this); }                   \
  BRINDLE_CONTAINER_DEFINITIONS(NAME, QV_##NAME##_MEMBERS)
