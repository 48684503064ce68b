// The statement table and the assignments of the electrolyte flash
// (QV_PROPS_EFLASH). Type S gives the members, Ids its call identifiers.
//
// Groups: 1 the apparent-to-true material balances (MATERIALBALANCE
// "Yes"); 2 the energy balance (ENERGYBALANCE "Yes"); 3 TF = 1; 4 the true
// balances over the phases VALIDPHASES names ("Vapor-Liquid" or
// "Liquid-Only"; none for any other); 5 with "Vapor-Only" the vapour's
// properties alone, otherwise the liquid+salt phase, the liquid's, the
// vapour's ("Vapor-Liquid"), the salt phases' complementarity and
// properties, the vapour-liquid split ("Vapor-Liquid"), the consumed
// salts, and the chemistry's reactions (TCRXNS "YES") or none.
//
// k runs over the model's local salt reactions NSRXN, j over its local
// reactions NRXN, i over the component list. Switch texts are compared
// ignoring case.
#pragma once

#include <cmath>
#include <optional>
#include <string>

#include "frame/equations/products.h"
#include "frame/equations/statements.h"
#include "frame/print.h"
#include "procedures/composition.h"
#include "procedures/density.h"
#include "procedures/equilibrium.h"
#include "procedures/helpers.h"
#include "procedures/thermal.h"
#include "properties/family.h"
#include "properties/single_phase_tables.h"

namespace brindle::props::eflash {

using namespace brindle::st;

// ------------------------------------------------------------ chemistry reads
// The chemistry the model follows, or null where not even its placeholder
// can be had. Data the chemistry does not list for a component reads as
// its defaults: type "VLE", no salt reaction, coefficient 0.
template <class M>
QV_CHEMISTRY* Chemistry(M& m) {
  return st::Through(m.CHEM);
}
inline bool Same(const char* a, const char* b) { return a != nullptr && XJValue::CompareCI(a, b) == 0; }
template <class M>
const char* TypeOf(M& m, const char* component) {
  QV_CHEMISTRY* chem = Chemistry(m);
  auto* t = chem != nullptr ? st::ElementOf(chem->CTYPE, component) : nullptr;
  return t != nullptr ? t->String() : "VLE";
}
template <class M>
int SaltReactionOf(M& m, const char* component) {
  QV_CHEMISTRY* chem = Chemistry(m);
  auto* s = chem != nullptr ? st::ElementOf(chem->CSALT, component) : nullptr;
  return s != nullptr ? static_cast<int>(s->fv()) : 0;
}
template <class M>
double Coefficient(M& m, int reaction, const char* component) {
  QV_CHEMISTRY* chem = Chemistry(m);
  auto* s = chem != nullptr ? st::ElementOf(chem->STOIC, reaction, component) : nullptr;
  return s != nullptr ? static_cast<double>(s->fv()) : 0.0;
}
template <class M>
const char* ReactionType(M& m, int reaction) {
  QV_CHEMISTRY* chem = Chemistry(m);
  auto* t = chem != nullptr ? st::ElementOf(chem->RXN_TYPE, reaction) : nullptr;
  return t != nullptr ? t->String() : "Equil";
}
// Whether the chemistry and reaction r are both switched on.
template <class M>
bool SwitchedOn(M& m, int reaction) {
  QV_CHEMISTRY* chem = Chemistry(m);
  if (chem == nullptr || !Same(chem->STATUS.String(), "On")) return false;
  auto* s = st::ElementOf(chem->RXN_STATUS, reaction);
  return s != nullptr && Same(s->String(), "On");
}

// ------------------------------------------------------------ switches
inline constexpr auto vaporLiquid = [](auto& m) { return TextIs(m.VALIDPHASES, "Vapor-Liquid"); };
inline constexpr auto liquidOnly = [](auto& m) { return TextIs(m.VALIDPHASES, "Liquid-Only"); };
inline constexpr auto vaporOnly = [](auto& m) { return TextIs(m.VALIDPHASES, "Vapor-Only"); };
inline constexpr auto materialBalance = [](auto& m) { return TextIs(m.MATERIALBALANCE, "Yes"); };
inline constexpr auto energyBalance = [](auto& m) { return TextIs(m.ENERGYBALANCE, "Yes"); };
inline constexpr auto entropy = [](auto& m) { return TextIs(m.ENTROPYCALCULATION, "Yes"); };
inline constexpr auto approximateSolidNo = [](auto& m) { return TextIs(m.APPROXSOLIDDEN, "No"); };
inline constexpr auto equationBasis = [](auto& m) { return TextIs(m.FLASHBASIS, "Equation"); };
inline constexpr auto vaporization = [](auto& m) { return TextIs(m.EFFTYPE, "Vaporization"); };
inline constexpr auto reactions = [](auto& m) { return TextIs(m.TCRXNS, "YES"); };

// Conditions on the loop indices: component i (loop I), reaction or salt
// phase k (loop K).
// Whether the model's local salt reactions hold k.
template <class M>
bool LocalSaltReaction(M& m, int k) {
  QV_IntegerSetIter it{QV_SetValue(m.NSRXN.v())};
  while (it.Next())
    if (static_cast<int>(it.fv()) == k) return true;
  return false;
}
// i is a salt with a phase of its own: its salt reaction is a local one (a
// salt whose reaction is not, or that names none, stays in the liquid).
template <int I>
constexpr auto SaltComponent() {
  return WithIndices([](const auto& c) {
    const char* i = get<I>(c.loops);
    return Same(TypeOf(c.self, i), "Salt") && LocalSaltReaction(c.self, SaltReactionOf(c.self, i));
  });
}
// i is the salt of salt phase k.
template <int K, int I>
constexpr auto SaltOfPhase() {
  return WithIndices([](const auto& c) {
    const char* i = get<I>(c.loops);
    return Same(TypeOf(c.self, i), "Salt") && SaltReactionOf(c.self, i) == get<K>(c.loops);
  });
}
// i is a salt, or a component of type "Dis", that reaction k consumes.
template <int K, int I>
constexpr auto ConsumedOfType(const char* type) {
  return WithIndices([type](const auto& c) {
    const char* i = get<I>(c.loops);
    return Same(TypeOf(c.self, i), type) && Coefficient(c.self, get<K>(c.loops), i) < 0.0;
  });
}
template <int J>
constexpr auto OfType(const char* type) {
  return WithIndices([type](const auto& c) { return Same(ReactionType(c.self, get<J>(c.loops)), type); });
}
template <int J>
constexpr auto On() {
  return WithIndices([](const auto& c) { return SwitchedOn(c.self, get<J>(c.loops)); });
}

// The salt phase of component I: SF(CHEM.CSALT(i)).
template <int I>
struct SaltPhaseKey {};
template <class C, int I>
int KeyValue(const C& c, SaltPhaseKey<I>) {
  return SaltReactionOf(c.self, get<I>(c.loops));
}

// The chemistry's reactions of component I, every one of them: a reaction
// that is not local (another of its components is not in the model's list)
// adds its extent too, which no row of the model then determines.
template <int I>
struct ReactionsOf {
  static constexpr bool descriptor = true;
  static constexpr bool texts = false;
  template <class C>
  QV_SetValue value(const C& c) const {
    QV_CHEMISTRY* chem = Chemistry(c.self);
    auto* set = chem != nullptr ? st::ElementOf(chem->RXNSET, get<I>(c.loops)) : nullptr;
    if (set == nullptr) return QV_IntSetValue();
    return QV_IntSetValue(QV_SetValue((*set).v()));
  }
  template <class C, class F>
  int each(const C& c, F&& f) const {
    return EachOfItsValue(*this, c, f);
  }
};

// The chemistry can be had (not even its placeholder can when memory is
// short).
inline constexpr auto chemistryHad = [](auto& m) { return Chemistry(m) != nullptr; };
template <class M>
void ReportNoChemistry(M& m) {
  XjPrint(-1, "%s: the chemistry \"%s\" could not be read (memory short)\n", M::QV_ContainerId(),
          m.CHEMISTRYNAME.String());
}
// Every component is listed by the chemistry, whose stoichiometry the
// reaction calls pass for each.
template <class M>
std::string FirstUnlisted(M& m) {
  QV_CHEMISTRY* chem = Chemistry(m);
  if (chem == nullptr) return {};
  QV_StringSetIter it{QV_SetValue(m.ComponentList.v())};
  while (it.Next())
    if (st::ElementOf(chem->CTYPE, it.fv()) == nullptr) return it.fv();
  return {};
}
inline constexpr auto componentsListed = [](auto& m) {
  return SetElementCount(m.NRXN.v()) == 0 || FirstUnlisted(m).empty();
};
template <class M>
void ReportUnlisted(M& m) {
  XjPrint(-1, "%s: component %s is not in the component list of the chemistry \"%s\"; its reactions can't be "
          "stated\n", M::QV_ContainerId(), FirstUnlisted(m).c_str(), m.CHEMISTRYNAME.String());
}

template <class S, class Ids, bool Ext>
constexpr auto EflashTable() {
  constexpr auto CL = Strings(&S::ComponentList);
  constexpr auto KS = Integers(&S::NSRXN);
  constexpr auto JS = Integers(&S::NRXN);
  constexpr auto T = var(&S::T);
  constexpr auto P = var(&S::P);
  constexpr auto FF = var(&S::FF);
  constexpr auto TF = var(&S::TF);
  constexpr auto VF = var(&S::VF);
  constexpr auto LF = var(&S::LF);
  constexpr auto LSF = var(&S::LSF);
  constexpr auto HT = var(&S::HT);
  constexpr auto ST = var(&S::ST);
  constexpr auto HV = var(&S::HV);
  constexpr auto SV = var(&S::SV);
  constexpr auto HL = var(&S::HL);
  constexpr auto SL = var(&S::SL);
  constexpr auto RHOL = var(&S::RHOL);
  constexpr auto VF1 = var(&S::VF1);
  constexpr auto LF1 = var(&S::LF1);
  constexpr auto VFACTOR = var(&S::VFACTOR);
  constexpr auto LFACTOR = var(&S::LFACTOR);
  constexpr auto ZFACTOR = var(&S::ZFACTOR);
  constexpr auto TOL = var(&S::FLASHSMOOTHTOL);
  constexpr auto ESCALE = var(&S::CHEM, &QV_CHEMISTRY::ESCALE);
  constexpr auto STOL = var(&S::CHEM, &QV_CHEMISTRY::STOL);
  // Component i as loop 0, salt phase k as loop 0 (its own sums) or 1.
  constexpr auto Xi = var(at<0>(&S::X));
  constexpr auto Yi = var(at<0>(&S::Y));
  constexpr auto ZTi = var(at<0>(&S::ZT));
  constexpr auto GENi = var(at<0>(&S::GEN));
  constexpr auto X_ = Fractions<&S::X, S>();
  constexpr auto Y_ = Fractions<&S::Y, S>();
  constexpr auto SFk = var(at<0>(&S::SF));
  constexpr auto SFACTORk = var(at<0>(&S::SFACTOR));
  constexpr auto HSk = var(at<0>(&S::HS));
  constexpr auto SSk = var(at<0>(&S::SS));
  constexpr auto RHOSk = var(at<0>(&S::RHOS));
  constexpr auto W_ = Elements(CL, var(at<0, 1>(&S::W)));
  constexpr auto saltPhaseOfI = var(at(&S::SF, SaltPhaseKey<0>{}));

  // The true balances over the phases present.
  constexpr auto trueComposition = [=](auto liquidAndSalt) {
    return ForEach(CL, If(SaltComponent<0>(), Eq("True_comp_salt", TF * ZTi, liquidAndSalt + saltPhaseOfI))
                           .Else(Eq("True_comp", TF * ZTi, liquidAndSalt)));
  };
  constexpr auto vaporLiquidBalances = Sequence(
      Eq("True_mole", TF, (VF + LF) + Sum(KS, SFk)),
      Eq("True_enth", TF * HT, (VF * HV + LF * HL) + Sum(KS, SFk * HSk)),
      If(entropy, Eq("True_entr", TF * ST, (VF * SV + LF * SL) + Sum(KS, SFk * SSk))),
      trueComposition(VF * Yi + LF * Xi));
  constexpr auto liquidBalances = Sequence(
      Eq("True_mole", TF, LF + Sum(KS, SFk)),
      Eq("True_enth", TF * HT, LF * HL + Sum(KS, SFk * HSk)),
      If(entropy, Eq("True_entr", TF * ST, LF * SL + Sum(KS, SFk * SSk))),
      trueComposition(LF * Xi));

  constexpr auto vaporOnlyCalls = Sequence(
      Listed<QVProc_PENTH_MOL_VAP, Ids::voHV, S>("Rig_enth_mol_vap", T, P, Y_, HV),
      OnlyWith<!Ext, S, Ids>([=](auto m) {
        using I = typename decltype(m)::ids;
        return If(entropy, Listed<QVProc_PENTR_MOL_VAP, I::voSV, S>("Rig_entr_mol_vap", T, P, Y_, SV));
      }),
      Listed<QVProc_PDENS_MOL_VAP, Ids::voRHOV, S>("Rig_dens_mol_vap", T, P, Y_, var(&S::RHOV)),
      Listed<QVProc_PMOLWEIGHT, Ids::voMWV, S>("Rig_molweight", Y_, var(&S::MWV)));

  // Each salt phase k (loop 0): its composition, then its properties.
  constexpr auto saltPhases = Sequence(
      ForEach(KS, ForEach(CL, If(SaltOfPhase<0, 1>(), Residual("Salt_comp_one", -1.0 + var(at<0, 1>(&S::W))))
                                  .Else(IsZero("Salt_comp_zero", var(at<0, 1>(&S::W)))))),
      ForEach(KS, Listed<QVProc_PENTH_MOL_SOL_PK, Ids::HS, S>("Rig_enth_mol_salt", T, P, W_, HSk),
              If(entropy, Listed<QVProc_PENTR_MOL_SOL, Ids::SS, S>("Rig_entr_mol_salt", T, P, W_, SSk)),
              If(approximateSolidNo, Listed<QVProc_PDENS_MOL_SOL_PK, Ids::RHOS, S>("Rig_dens_mol_salt", T, P, W_, RHOSk))
                  .Else(Listed<QVProc_PDENS_MOL_SOL_PK, Ids::RHOS25, S>("Rig_dens_mol_salt", var(&S::T_25),
                                                                        var(&S::P_1), W_, RHOSk)),
              Eq("Rig_dens_mas_salt", var(at<0>(&S::RHOMS)), RHOSk * var(at<0>(&S::MWS))),
              Listed<QVProc_PMOLWEIGHT, Ids::MWS, S>("Rig_MW_sol", W_, var(at<0>(&S::MWS)))));

  // Slack of a fraction, smoothed: min(SLACK, F) = 0.
  constexpr auto smoothed = [](const char* label, auto slack, auto fraction, auto tol) {
    return Eq(label, slack, 0.5 * ((slack - fraction) + Sqrt(Sqr(slack - fraction) + tol)));
  };

  constexpr auto vaporLiquidSplit = Sequence(
      Eq("Required_VF", var(&S::VFR), (VF - VFACTOR) + LFACTOR),
      Eq("Vapor_Fraction", VF1, VF / (VF + LF)),
      Residual("Liquid_Fraction", LF1 + (-1.0 + VF1)),
      If(equationBasis, Unlisted<QVProc_PPHASEFAC, Ids::lFactor>("LFactorEq", LF1, LFACTOR, ZFACTOR).Mode(20),
         Unlisted<QVProc_PPHASEFAC, Ids::vFactor>("VFactorEq", VF1, VFACTOR, ZFACTOR).Mode(20))
          .Else(smoothed("Vapor_Factor", VFACTOR, VF1, TOL), smoothed("Liquid_Factor", LFACTOR, LF1, TOL)),
      Eq("Flash", Sum(CL, Yi) + VFACTOR, Sum(CL, Xi) + LFACTOR),
      If(vaporization, Listed<QVProc_PYKX, Ids::VLE, S>("VLE", Y_, X_, Fractions<&S::EFF, S>(), 0.0, T, P,
                                                      var(&S::VALIDPHASES), Fractions<&S::RESID, S>()))
          .Else(Listed<QVProc_PYKX_MURPHREE, Ids::VLEM, S>("VLE_Murphree", Y_, X_, Fractions<&S::EFF, S>(), 0.0,
                                                          Fractions<&S::YIN, S>(), T, P, var(&S::VALIDPHASES),
                                                          Fractions<&S::RESID, S>())));

  // Reaction j as loop 0: its equilibrium, or its extent held at 0.
  constexpr auto X1_ = Elements(CL, var(at<1>(&S::X)));
  constexpr auto CTYPE_ = Elements(Strings(&S::CHEM, &QV_CHEMISTRY::ComponentList),
                                   var(&S::CHEM, at<1>(&QV_CHEMISTRY::CTYPE)));
  constexpr auto STOIC_ = Elements(CL, var(&S::CHEM, at<0, 1>(&QV_CHEMISTRY::STOIC)));
  constexpr auto EQRESIDj = var(at<0>(&S::EQRESID));
  constexpr auto EXTj = var(at<0>(&S::EXT));
  constexpr auto reactionRows = ForEach(
      JS,
      If(OfType<0>("Equil"),
         If(On<0>(), Listed<QVProc_PEQRESID, Ids::eq, S>("Equilibrium", T, P, X1_, CTYPE_, STOIC_, EQRESIDj))
             .Else(IsZero("Equilibrium_off", EXTj)))
          .ElseIf(OfType<0>("Dis"),
                  ForEach(CL, If(ConsumedOfType<0, 1>("Dis"), IsZero("Dis_Rxn", var(at<1>(&S::X))))))
          .ElseIf(OfType<0>("Salt"),
                  If(On<0>(), Listed<QVProc_PSALTRESID, Ids::salt, S>("SaltEquilibrium", T, P, X1_, CTYPE_, STOIC_,
                                                                    var(at<0>(&S::SFACTOR)), EQRESIDj))
                      .Else(IsZero("Equilibrium_off", EXTj))));

  constexpr auto phaseRows = Sequence(
      Eq("Mole_liq_salt", LSF, LF + Sum(KS, SFk)),
      Eq("Rig_enth_mol_liq_salt", LSF * var(&S::HLS), LF * HL + Sum(KS, SFk * HSk)),
      If(entropy, Eq("Rig_entr_mol_liq_salt", LSF * var(&S::SLS), LF * SL + Sum(KS, SFk * SSk))),
      Eq("Rig_dens_mol_liq_salt", LSF / var(&S::RHOLS), LF / RHOL + Sum(KS, SFk / RHOSk)),
      MolarDensity("Rig_dens_mas_liq_salt", var(&S::RHOMLS), var(&S::MWLS), var(&S::RHOLS)),
      Listed<QVProc_PMOLWEIGHT, Ids::MWLS, S>("Rig_MW_liq_salt", Fractions<&S::XS, S>(), var(&S::MWLS)),
      ForEach(CL, Residual("Liq_salt_comp",
                           -(ESCALE * ((LSF * var(at<0>(&S::XS)) - LF * Xi) -
                                       Sum(KS, var(at<1>(&S::SF)) * var(at<1, 0>(&S::W))))))),
      Listed<QVProc_PENTH_MOL_LIQ, Ids::HL, S>("Rig_enth_mol_liq", T, P, X_, HL),
      If(entropy, Listed<QVProc_PENTR_MOL_LIQ, Ids::SL, S>("Rig_entr_mol_liq", T, P, X_, SL)),
      Listed<QVProc_PDENS_MOL_LIQ, Ids::RHOL, S>("Rig_dens_mol_liq", T, P, X_, RHOL),
      MolarDensity("Rig_dens_mas_liq", var(&S::RHOML), var(&S::MWL), RHOL),
      Listed<QVProc_PMOLWEIGHT, Ids::MWL, S>("Rig_MW_liq", X_, var(&S::MWL)),
      If(vaporLiquid, Listed<QVProc_PENTH_MOL_VAP, Ids::HV, S>("Rig_enth_mol_vap", T, P, Y_, HV),
         If(entropy, Listed<QVProc_PENTR_MOL_VAP, Ids::SV, S>("Rig_entr_mol_vap", T, P, Y_, SV)),
         Listed<QVProc_PDENS_MOL_VAP, Ids::RHOV, S>("Rig_dens_mol_vap", T, P, Y_, var(&S::RHOV)),
         Listed<QVProc_PMOLWEIGHT, Ids::MWV, S>("Rig_MW_vap", Y_, var(&S::MWV))),
      If(equationBasis, Residual(-1.0 + ZFACTOR),
         ForEach(KS, Call<QVProc_PPHASEFAC, Ids::sFactor>(SFk, SFACTORk, ZFACTOR).Mode(20)))
          .Else(ForEach(KS, smoothed("Salt_Factor", SFACTORk, SFk, Sqr(STOL)))),
      saltPhases,
      If(vaporLiquid, vaporLiquidSplit),
      ForEach(KS, ForEach(CL, If(ConsumedOfType<0, 1>("Salt"), IsZero("Salt_comp", var(at<1>(&S::X)))))),
      If(reactions, Require(componentsListed, [](S& m) { ReportUnlisted(m); }), reactionRows,
         ForEach(CL, Eq("Extent", GENi,
                        Sum(ReactionsOf<0>{}, var(&S::CHEM, at<1, 0>(&QV_CHEMISTRY::STOIC)) * var(at<1>(&S::EXT))))))
          .Else(ForEach(CL, IsZero(GENi))));

  // The flash on the enclosing state needs every link resolved.
  constexpr auto linked = Only<Ext>(Require(
      AllLinked<&S::EFFTYPE, &S::GEN, &S::HLS, &S::HV, &S::LSF, &S::MWV, &S::P, &S::RHOV, &S::T, &S::VF, &S::XS,
                &S::Y>{},
      ReportUnlinked<&S::EFFTYPE, &S::GEN, &S::HLS, &S::HV, &S::LSF, &S::MWV, &S::P, &S::RHOV, &S::T, &S::VF,
                     &S::XS, &S::Y>{}));
  return Table(Group(linked, Require(chemistryHad, [](S& m) { ReportNoChemistry(m); }),
                     If(materialBalance, Residual("Material_Bal", FF + (Sum(CL, GENi) - TF)),
                        ForEach(CL, Residual("Component_Bal", FF * var(at<0>(&S::ZF)) + (GENi - TF * ZTi))))),
               Group(If(energyBalance, Eq("Energy_Bal", FF * var(&S::HF), TF * HT))),
               Group(Residual("True_Fix", -1.0 + TF)),
               Group(If(vaporLiquid, vaporLiquidBalances).ElseIf(liquidOnly, liquidBalances)),
               Group(If(vaporOnly, vaporOnlyCalls).Else(phaseRows)));
}

// ---------------------------------------------------------------- assignments

// Reaction r is local: its reactants and products are all components.
template <class M>
bool IsLocal(M& m, int r) {
  QV_CHEMISTRY* chem = Chemistry(m);
  if (chem == nullptr) return false;
  auto within = [&](auto& sets) {
    auto* set = st::ElementOf(sets, r);
    if (set == nullptr) return true;
    QV_StrSetValue v(QV_SetValue((*set).v()));
    const int all = SetElementCount(v);
    v *= QV_SetValue(m.ComponentList.v());
    return SetElementCount(v) == all;
  };
  return within(chem->REAC) && within(chem->PROD);
}
// The product of X(c) over P1(r), or of X(c)·X(c) over P2(r), leaving out
// the member at zero-based position skip (-1: none).
template <auto Products, bool Squares, class M>
double IonProduct(M& m, int r, int skip) {
  double product = 1.0;
  QV_CHEMISTRY* chem = Chemistry(m);
  auto* set = chem != nullptr ? st::ElementOf(chem->*Products, r) : nullptr;
  if (set == nullptr) return product;
  QV_StringSetIter it{QV_SetValue((*set).v())};
  for (int counter = skip; it.Next(); --counter) {
    if (counter == 0) continue;
    auto* x = st::ElementOf(m.X, it.fv());
    const double v = x != nullptr ? x->fv() : 0.0;
    product *= Squares ? v * v : v;
  }
  return product;
}


// The current value of an array's element (0 where it has none).
template <class A, class K>
double ValueAt(A& array, K key) {
  auto* e = st::ElementOf(*st::Through(array), key);
  return e != nullptr ? static_cast<double>(e->fv()) : 0.0;
}
// The one reaction of component i, or 0 where it takes part in none or in
// several.
template <class M>
int OnlyReaction(M& m, const char* component) {
  QV_CHEMISTRY* chem = Chemistry(m);
  auto* set = chem != nullptr ? st::ElementOf(chem->RXNSET, component) : nullptr;
  if (set == nullptr || SetElementCount((*set).v()) != 1) return 0;
  QV_IntegerSetIter it{QV_SetValue((*set).v())};
  return it.Next() ? static_cast<int>(it.fv()) : 0;
}
// EXT(r) of component I's one reaction r (none: the statement is skipped).
template <int I>
struct OnlyReactionKey {};
template <class C, int I>
int KeyValue(const C& c, OnlyReactionKey<I>) {
  return OnlyReaction(c.self, get<I>(c.loops));
}
// Component I is of one of the types.
template <int I>
constexpr auto OfComponentType(const char* a, const char* b) {
  return WithIndices([a, b](const auto& c) {
    const char* type = TypeOf(c.self, get<I>(c.loops));
    return Same(type, a) || Same(type, b);
  });
}

// Fails the assignments where the chemistry can't be had (memory short).
struct ChemistryRequired {
  static constexpr int numbers = 0;
  template <class C>
  void run(const C& c, int) const {
    if (c.secondPass || Chemistry(c.self) != nullptr) return;
    ReportNoChemistry(c.self);
    c.fail(-1);
  }
};

template <class S, bool Ext>
constexpr auto EflashAssignments() {
  constexpr auto CL = Strings(&S::ComponentList);
  constexpr auto chemNRXN = Integers(&S::CHEM, &QV_CHEMISTRY::NRXN);
  constexpr auto chemNSRXN = Integers(&S::CHEM, &QV_CHEMISTRY::NSRXN);
  constexpr auto ownNSRXN = Integers(&S::NSRXN);
  constexpr auto oneOver = oneOverComponents;
  // Step A: r (loop 0) added to or removed from a set.
  constexpr auto withReaction = [](auto member, bool add) {
    return IndexedValue([member, add](const auto& c) {
      QV_IntSetValue v(QV_SetValue((c.self.*member).v()));
      if (add)
        v += get<0>(c.loops);
      else
        v -= get<0>(c.loops);
      return v;
    });
  };
  constexpr auto local = WithIndices([](const auto& c) { return IsLocal(c.self, get<0>(c.loops)); });
  constexpr auto saltReaction =
      WithIndices([](const auto& c) { return Same(ReactionType(c.self, get<0>(c.loops)), "Salt"); });
  return Assignments(
      ChemistryRequired{}, CatalogueValue<globals::GLOBALFLASHBASIS>(var(&S::GLOBALFLASHBASIS)),
      CatalogueValue<globals::GLOBALFLASHSMOOTHTOL>(var(&S::GLOBALFLASHSMOOTHTOL)),
      CatalogueValue<globals::P_MAX>(var(&S::P_MAX)), CatalogueValue<globals::P_MIN>(var(&S::P_MIN)),
      CatalogueValue<globals::T_MAX>(var(&S::T_MAX)), CatalogueValue<globals::T_MIN>(var(&S::T_MIN)),
      Set(var(&S::CHEMISTRYNAME), ""),
      Set(var(&S::CHEM), textOf<&S::CHEMISTRYNAME>),   // TODO: QV_StructureType::Assign through the reference
      Set(var(&S::NRXN), [](S&) { return QV_IntSetValue(); }),
      Set(var(&S::NSRXN), [](S&) { return QV_IntSetValue(); }),
      Set(var(&S::FLASHSMOOTHTOL), valueOf<&S::GLOBALFLASHSMOOTHTOL>),
      Set(var(&S::EFFTYPE), "Vaporization"),
      Set(var(&S::FLASHBASIS), textOf<&S::GLOBALFLASHBASIS>),
      Valid(var(&S::METHOD), TextSet{"Log\"NoLog\""}),
      Set(var(&S::METHOD), [](S& m) { QV_CHEMISTRY* c = Chemistry(m); return c != nullptr ? c->METHOD.String() : ""; }),
      Set(var(&S::T_25), 25), Set(var(&S::P_1), 1.01325),
      Set(var(&S::APPROXSOLIDDEN), "No"), Set(var(&S::ENTROPYCALCULATION), "No"),
      Set(var(&S::MATERIALBALANCE), "No"), Set(var(&S::ENERGYBALANCE), "No"),
      Set(var(&S::FF), 1.0), Set(var(&S::LSF), 1.0), ForEvery(CL, Set(var(at<0>(&S::XS)), oneOver)),
      Set(var(&S::LF), 1.0), ForEvery(CL, Set(var(at<0>(&S::X)), oneOver)),
      ForEvery(CL, Set(var(at<0>(&S::XT)), IndexedValue([](const auto& c) { return ValueAt(c.self.X, get<0>(c.loops)); }))),
      ForEvery(CL, Set(var(at<0>(&S::XLOG)), [](S& m) { return std::log(oneOverComponents(m)); })),
      // The activity coefficients of the flash on the enclosing state, 1
      // and with room above their type's bound.
      OnlyAssignedWith<Ext, S>([](auto m) {
        using M = typename decltype(m)::type;
        return Then(ForEvery(Strings(&M::ComponentList), Set(var(at<0>(&M::ACTC)), 1.0)),
                    ForEvery(Strings(&M::ComponentList), Upper(var(at<0>(&M::ACTC)), 1e30)));
      }),
      Set(var(&S::VF), 1.0), Lower(var(&S::VFR), -1), Upper(var(&S::VFR), 2), Set(var(&S::TF), 1.0),
      ForEvery(chemNSRXN, Lower(var(at<0>(&S::SF)), 0.0)), ForEvery(chemNSRXN, Upper(var(at<0>(&S::SF)), 1.0)),
      ForEvery(chemNSRXN, Set(var(at<0>(&S::SF)), 0.0)),
      ForEvery(chemNSRXN, Lower(var(at<0>(&S::SFACTOR)), 0.0)), ForEvery(chemNSRXN, Upper(var(at<0>(&S::SFACTOR)), 1.0)),
      ForEvery(chemNSRXN, Set(var(at<0>(&S::SFACTOR)), 0.0)),
      Lower(var(&S::VF1), 0.0), Upper(var(&S::VF1), 1.0), Set(var(&S::VF1), 0.5),
      Lower(var(&S::LF1), 0.0), Upper(var(&S::LF1), 1.0), Set(var(&S::LF1), 0.5),
      Lower(var(&S::VFACTOR), 0.0), Upper(var(&S::VFACTOR), 1.0), Set(var(&S::VFACTOR), 0.0),
      Lower(var(&S::LFACTOR), 0.0), Upper(var(&S::LFACTOR), 1.0), Set(var(&S::LFACTOR), 0.0),
      Set(var(&S::ZFACTOR), 1.0), ForEvery(CL, Set(var(at<0>(&S::GEN)), 0.0)),
      ForEvery(CL, Fix(var(at<0>(&S::KVLE)))), ForEvery(CL, Set(var(at<0>(&S::KVLE)), 1.0)),
      ForEvery(CL, Fix(var(at<0>(&S::EFF)))), ForEvery(CL, Set(var(at<0>(&S::EFF)), 1.0)),
      ForEvery(CL, Set(var(at<0>(&S::YIN)), oneOver)),
      ForEvery(CL, Fix(var(at<0>(&S::RESID)))), ForEvery(CL, Set(var(at<0>(&S::RESID)), 0.0)),
      Set(var(&S::KTOL), 1e-30),
      ForEvery(chemNRXN, Fix(var(at<0>(&S::EQRESID)))), ForEvery(chemNRXN, Set(var(at<0>(&S::EQRESID)), 0.0)),
      ForEvery(chemNRXN, Set(var(at<0>(&S::EXT)), 0.0)),
      Lower(var(&S::T), valueOf<&S::T_MIN>), Upper(var(&S::T), valueOf<&S::T_MAX>),
      Lower(var(&S::P), valueOf<&S::P_MIN>), Upper(var(&S::P), valueOf<&S::P_MAX>),
      Set(var(&S::PT), IndexedValue([](const auto& c) -> std::optional<double> {
            auto* p = st::Through(c.self.P);  // a link that resolves to nothing gives nothing
            if (p == nullptr) return std::nullopt;
            return static_cast<double>(p->fv());
          })),
      Lower(var(&S::PT), valueOf<&S::P_MIN>), Upper(var(&S::PT), valueOf<&S::P_MAX>),
      // Step A: the local reactions, and the local salt reactions.
      ForEvery(chemNRXN,
               Choose(local, Then(Set(var(&S::NRXN), withReaction(&S::NRXN, true))),
                      Else(Set(var(&S::NRXN), withReaction(&S::NRXN, false)))),
               Choose(saltReaction,
                      Then(Choose(local, Then(Set(var(&S::NSRXN), withReaction(&S::NSRXN, true))),
                                  Else(Set(var(&S::NSRXN), withReaction(&S::NSRXN, false))))),
                      Else())),
      // Step B: the ion product of each local salt reaction, at the starting
      // liquid.
      ForEvery(ownNSRXN, Set(var(at<0>(&S::XIONPROD)), IndexedValue([](const auto& c) {
                 const int s = get<0>(c.loops);
                 return IonProduct<&QV_CHEMISTRY::P2, true>(c.self, s, -1) *
                        IonProduct<&QV_CHEMISTRY::P1, false>(c.self, s, -1);
               }))),
      // Step C: no salt or undissociated component in the liquid, none but
      // the volatile ones in the vapour, each salt alone in its phase, and
      // the phase's slack by what is there to form it.
      ForEvery(CL, Choose(OfComponentType<0>("Salt", "Dis"), Then(Set(var(at<0>(&S::X)), 0.0)), Else()),
               Choose(WithIndices([](const auto& c) {
                        return vaporLiquid(c.self) && !Same(TypeOf(c.self, get<0>(c.loops)), "VLE");
                      }),
                      Then(Set(var(at<0>(&S::Y)), 0.0)), Else()),
               ForEvery(ownNSRXN,
                        Choose(SaltOfPhase<1, 0>(),
                               Then(Set(var(at<1, 0>(&S::W)), 1.0),
                                    Set(var(at<1>(&S::XSALT)),
                                        IndexedValue([](const auto& c) { return ValueAt(c.self.XS, get<0>(c.loops)); })),
                                    Choose(WithIndices([](const auto& c) {
                                             return ValueAt(c.self.XSALT, get<1>(c.loops)) > 1e-5;
                                           }),
                                           Then(Set(var(at<1>(&S::SFACTOR)), 0)),
                                           Else(Choose(WithIndices([](const auto& c) {
                                                         return ValueAt(c.self.XIONPROD, get<1>(c.loops)) < 1e-10;
                                                       }),
                                                       Then(Set(var(at<1>(&S::SFACTOR)), 1)),
                                                       Else(Set(var(at<1>(&S::SFACTOR)), 0.1)))))),
                               Else(Set(var(at<1, 0>(&S::W)), 0.0))))),
      // Step D: the extent of a component's one reaction from its
      // generation (none where its coefficient is 0).
      OnlyAssigned<!Ext>(Choose([](S& m) { return !vaporOnly(m) && reactions(m); },
                                Then(ForEvery(CL, Set(var(at(&S::EXT, OnlyReactionKey<0>{})),
                                                      IndexedValue([](const auto& c) -> std::optional<double> {
                                                        const char* i = get<0>(c.loops);
                                                        const int r = OnlyReaction(c.self, i);
                                                        const double nu = Coefficient(c.self, r, i);
                                                        if (r == 0 || nu == 0.0) return std::nullopt;
                                                        return ValueAt(c.self.GEN, i) / nu;
                                                      })))),
                                Else())));
}

}  // namespace brindle::props::eflash

namespace brindle::props::eflash {

// Sum over the salt phases k of term(k), from 0 in the set's order.
template <class M, class Term>
double OverSaltPhases(M& m, Term term) {
  double sum = 0.0;
  QV_IntegerSetIter k{QV_SetValue(m.NSRXN.v())};
  while (k.Next()) sum = term(static_cast<int>(k.fv())) + sum;
  return sum;
}
// The sums of the statement table's Sum terms: of SF, SF·HS, SF·SS and
// SF/RHOS over the salt phases, of SF(k)·W(k, i) for the iterator's
// component i, and of STOIC(r, i)·EXT(r) over the reactions of i.
template <class M>
double SaltPhaseFractions(M& m) {
  return OverSaltPhases(m, [&](int k) { return ValueAt(m.SF, k); });
}
template <class M>
double SaltPhaseEnthalpies(M& m) {
  return OverSaltPhases(m, [&](int k) { return ValueAt(m.SF, k) * ValueAt(m.HS, k); });
}
template <class M>
double SaltPhaseEntropies(M& m) {
  return OverSaltPhases(m, [&](int k) { return ValueAt(m.SF, k) * ValueAt(m.SS, k); });
}
template <class M>
double SaltPhaseVolumes(M& m) {
  return OverSaltPhases(m, [&](int k) { return ValueAt(m.SF, k) / ValueAt(m.RHOS, k); });
}
template <class M>
double SaltInPhases(M& m, QV_StringSetIter& i) {
  return OverSaltPhases(m, [&](int k) {
    auto* w = m.W.Find(k, i.fv());
    return ValueAt(m.SF, k) * (w != nullptr ? static_cast<QV_REALVARIABLE*>(w)->fv() : 0.0);
  });
}
template <class M>
double Generated(M& m, QV_StringSetIter& i) {
  double sum = 0.0;
  const char* component = i.fv();
  if (QV_CHEMISTRY* chem = Chemistry(m))
    if (auto* reactions = brindle::st::ElementOf(chem->RXNSET, component)) {
      QV_IntegerSetIter q{QV_SetValue((*reactions).v())};
      while (q.Next()) {
        const int r = static_cast<int>(q.fv());
        sum = Coefficient(m, r, component) * ValueAt(m.EXT, r) + sum;
      }
    }
  return sum;
}

}  // namespace brindle::props::eflash

// An electrolyte flash type's tables, its fifteen sums (of GEN; of SF,
// SF·HS, SF·SS three times over; of SF/RHOS; of SF·W; of Y; of X; of the
// extents) and its two ion products, its operations and its exports.
#define BRINDLE_EFLASH_TYPE(NAME, IDS, EXT, S_G, S_F1, S_H1, S_S1, S_F2, S_H2, S_S2, S_F3, S_H3, S_S3, S_V, S_W, \
                            S_Y, S_X, S_E, S_P1, S_P2)                                                          \
  template <>                                                                                                   \
  struct brindle::Tables<QV_##NAME> {                                                                           \
    static constexpr auto equations = brindle::props::eflash::EflashTable<QV_##NAME, IDS, EXT>();               \
    static constexpr auto assignments = brindle::props::eflash::EflashAssignments<QV_##NAME, EXT>();            \
  };                                                                                                            \
  double QV_##NAME::S_G() { return brindle::props::SumOver<&QV_##NAME::GEN>(*this); }                           \
  double QV_##NAME::S_F1() { return brindle::props::eflash::SaltPhaseFractions(*this); }                        \
  double QV_##NAME::S_H1() { return brindle::props::eflash::SaltPhaseEnthalpies(*this); }                       \
  double QV_##NAME::S_S1() { return brindle::props::eflash::SaltPhaseEntropies(*this); }                        \
  double QV_##NAME::S_F2() { return brindle::props::eflash::SaltPhaseFractions(*this); }                        \
  double QV_##NAME::S_H2() { return brindle::props::eflash::SaltPhaseEnthalpies(*this); }                       \
  double QV_##NAME::S_S2() { return brindle::props::eflash::SaltPhaseEntropies(*this); }                        \
  double QV_##NAME::S_F3() { return brindle::props::eflash::SaltPhaseFractions(*this); }                        \
  double QV_##NAME::S_H3() { return brindle::props::eflash::SaltPhaseEnthalpies(*this); }                       \
  double QV_##NAME::S_S3() { return brindle::props::eflash::SaltPhaseEntropies(*this); }                        \
  double QV_##NAME::S_V() { return brindle::props::eflash::SaltPhaseVolumes(*this); }                           \
  double QV_##NAME::S_W(QV_StringSetIter& i) { return brindle::props::eflash::SaltInPhases(*this, i); }         \
  double QV_##NAME::S_Y() { return brindle::props::SumOver<&QV_##NAME::Y>(*this); }                             \
  double QV_##NAME::S_X() { return brindle::props::SumOver<&QV_##NAME::X>(*this); }                             \
  double QV_##NAME::S_E(QV_StringSetIter& i) { return brindle::props::eflash::Generated(*this, i); }            \
  double QV_##NAME::S_P1(QV_IntegerSetIter& r, int skip) {                                                      \
    return brindle::props::eflash::IonProduct<&QV_CHEMISTRY::P1, false>(*this, static_cast<int>(r.fv()), skip); \
  }                                                                                                             \
  double QV_##NAME::S_P2(QV_IntegerSetIter& r, int skip) {                                                      \
    return brindle::props::eflash::IonProduct<&QV_CHEMISTRY::P2, true>(*this, static_cast<int>(r.fv()), skip);  \
  }                                                                                                             \
  BRINDLE_CONTAINER_DEFINITIONS(NAME, QV_##NAME##_MEMBERS)
