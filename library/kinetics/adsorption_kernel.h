// The adsorption expression of the LHHW kinetics, written once over the
// model that holds it and the parameter block it reads (the LHHW reaction's
// own, or a generalised LHHW sub-class's):
//
//   ADSEXPRESS = (sum over the terms i of KADS(i) * product over the
//                 term's components c of ADSCOMPDRVFORCETERM(i, c))^ADS_POWER
//                / ADSSCALE
//   ln KADS(i) = K1(i) + K2(i) / T_K + K3(i) ln T_K + K4(i) T_K
//   ADSCOMPDRVFORCETERM(i, c) = max(CONCUSER(c), 1e-35)^EXPONENT(i, c)
//
// W says where the block is: W::Var(hops...) and W::Texts(hops...) lead
// from the model through the block to a member, W::Block(m) answers the
// block (or null) and W::Scaled(m) whether its concentrations are partial
// pressures in N/sqm. A block with no terms (NADSTERM 0 or less) gives
// ADSEXPRESS = 1.
#pragma once

#include <optional>

#include "frame/equations/logic.h"
#include "frame/equations/power.h"
#include "frame/equations/products.h"
#include "frame/equations/statements.h"
#include "frame/equations/unions.h"
#include "frame/expression_values.h"
#include "hlxexp/value.h"
#include "kinetics/rate_kernel.h"
#include "procedures/power.h"

namespace brindle::kinetics {

template <class M, class B, class W>
struct AdsorptionKernel {
  // The number of terms (0 while the block can't be found).
  static int TermCount(M& m) {
    B* b = W::Block(m);
    return b != nullptr ? static_cast<int>(b->NADSTERM.v()) : 0;
  }
  static bool HasTerms(M& m) { return TermCount(m) > 0; }
  static bool NoTerms(M& m) { return !HasTerms(m); }
  static bool ScaledWithTerms(M& m) { return W::Scaled(m) && HasTerms(m); }
  static QV_IntSetValue TermSet(M& m) {
    const int n = TermCount(m);
    return n > 0 ? QV_IntSetValue(1, n) : QV_IntSetValue();
  }
  // Calls add(set) with each term's components, in term order; false, after
  // the terms before it, when the block or a term can't be found.
  template <class Add>
  static bool EachTermComponents(M& m, Add add) {
    B* b = W::Block(m);
    if (b == nullptr) return false;
    const QV_SetValue terms(m.ADSTERMSET.v());
    QV_IntegerSetIter i(terms);
    while (i.Next()) {
      auto* term = static_cast<QV_ADSPARAM*>(b->ADSPARAM.Find(i.fv()));
      if (term == nullptr) return false;
      add(term->ACTIVECOMPS.v());
    }
    return true;
  }
  static bool TermsFound(M& m) {
    return EachTermComponents(m, [](const XJValue&) {});
  }
  // Every component of the terms, in term order (a value of its own).
  static std::optional<QV_StrSetValue> TermComponents(M& m) {
    QV_StrSetValue all;
    if (!EachTermComponents(m, [&](const XJValue& set) { all += set; })) return std::nullopt;
    return all;
  }
  // The same as the result of union function Id (frame/equations/unions.h).
  template <long Id>
  static QV_SetValue& TermUnion(M& m) {
    return st::Unite<Id>([&](auto add) { EachTermComponents(m, add); });
  }

  static constexpr auto TERMS = st::Integers(&M::ADSTERMSET);
  // The components of term ix<0>.
  static constexpr auto TERMCOMPS = W::Texts(st::at(&B::ADSPARAM, st::ix<0>), &QV_ADSPARAM::ACTIVECOMPS);
  static constexpr auto CL = st::Strings(&M::ComponentList);
  static constexpr auto K1 = W::Var(st::at(&B::KADSCOEF, st::ix<0>, 1));
  static constexpr auto K2 = W::Var(st::at(&B::KADSCOEF, st::ix<0>, 2));
  static constexpr auto K3 = W::Var(st::at(&B::KADSCOEF, st::ix<0>, 3));
  static constexpr auto K4 = W::Var(st::at(&B::KADSCOEF, st::ix<0>, 4));
  static constexpr auto ADS_POWER = W::Var(&B::ADS_POWER);
  static constexpr auto EXPONENT = W::Var(st::at(&B::ADSPARAM, st::ix<0>), st::at(&QV_ADSPARAM::EXPONENT, st::ix<1>));
  static constexpr auto LNKADS = st::var(st::at(&M::LNKADS, st::ix<0>));
  static constexpr auto KADS = st::var(st::at(&M::KADS, st::ix<0>));
  static constexpr auto KADTERMSCALE = st::var(st::at(&M::KADTERMSCALE, st::ix<0>));
  static constexpr auto TERM = st::var(st::at(&M::ADSCOMPDRVFORCETERM, st::ix<0>, st::ix<1>));
  static constexpr auto CONCUSER = st::var(st::at(&M::CONCUSER, st::ix<1>));
  static constexpr auto ADSEXPRESS = st::var(&M::ADSEXPRESS);
  static constexpr auto ADSSCALE = st::var(&M::ADSSCALE);
  static constexpr auto C_TO_K = st::var(&M::C_TO_K);
  static constexpr auto BAR_TO_N_M2 = st::var(&M::BAR_TO_N_M2);
  static constexpr auto TK = st::var(&M::T) + C_TO_K;
  static constexpr auto EPSPOW =
      st::var(st::at(&M::IRXNCFGMODEL, st::KeyFrom(&ConfigurationIndex<M>)), &QV_ZOTRXNCFGMODEL::EPSPOW);

  // Over the components of term i (loop 0): the product of its factors,
  // and of BAR_TO_N_M2 to each exponent; the sums over the terms of the
  // constants (and of the constants at 25 C) times those products.
  static constexpr auto FACTORS = st::ProductOver(TERMCOMPS, TERM);
  static constexpr auto SCALE_FACTORS = st::ProductOver(TERMCOMPS, st::Pow(BAR_TO_N_M2, EXPONENT));
  static constexpr auto SUM = st::Sum(TERMS, KADS * FACTORS);
  static constexpr auto SCALE_SUM = st::Sum(TERMS, KADTERMSCALE * SCALE_FACTORS);

  // ln of term i's adsorption constant at the absolute temperature tk.
  template <class E>
  static constexpr auto LnConstant(E tk) {
    return (K1 + K2 / tk) + (K3 * st::Ln(tk) + K4 * tk);
  }

  // ---------------------------------------------------------- equations
  static constexpr auto Constants() {
    return st::ForEach(TERMS, st::Eq("LnKadsTerm", LNKADS, LnConstant(TK)), st::Eq("KadsTerm", KADS, st::Exp(LNKADS)));
  }
  // Each term's component factors, in the ratio form or by the power
  // procedure (call CallId) (two statements).
  template <int CallId>
  static constexpr auto Factors() {
    using namespace st;
    return ForEach(TERMS,
                   ForEach(TERMCOMPS, If(&StandardPower<M>, Residual(1 - TERM / Pow(Max(CONCUSER, 1e-35), EXPONENT)))
                                          .Else(Call<QVProc_PPOW, CallId>(CONCUSER, EXPONENT, EPSPOW, TERM))));
  }
  // 1 without terms, else the expression itself (two statements).
  static constexpr auto Expression() {
    using namespace st;
    return If(&NoTerms, Residual(-1.0 + ADSEXPRESS))
        .Else(Eq("AdsExpressTerm", ADSEXPRESS,
                 1.0 / ADSSCALE * Pow(SUM, ADS_POWER)));
  }

  // -------------------------------------------------------- assignments
  static constexpr auto TermSetValue() { return st::Set(st::var(&M::ADSTERMSET), &TermSet); }
  static constexpr auto FixedScales() {
    using namespace st;
    return Then(Fix(ADSSCALE), Set(ADSSCALE, 1.0), ForEvery(TERMS, Fix(KADTERMSCALE)),
                ForEvery(TERMS, Set(KADTERMSCALE, 1.0)));
  }
  // Every factor fixed at 1 (lower bound 0) until its term frees it.
  static constexpr auto FixedFactors() {
    using namespace st;
    return Then(ForEvery(TERMS, ForEvery(CL, Fix(TERM))), ForEvery(TERMS, ForEvery(CL, Set(TERM, 1.0))),
                ForEvery(TERMS, ForEvery(CL, Lower(TERM, 0))));
  }
  // Each term's constant at 25 C.
  static constexpr auto ConstantAt25() {
    return st::Set(KADTERMSCALE, st::ValueOf(st::Exp(LnConstant(C_TO_K + 25.0))));
  }
  // ADSSCALE: the expression at 25 C with every concentration 1 bar in
  // N/sqm, or 1 (two statements).
  static constexpr auto ScaleValue() {
    using namespace st;
    return Choose(&ScaledWithTerms,
                  Then(Set(ADSSCALE, ValueOf(Pow(SCALE_SUM, ADS_POWER)))),
                  Else(Set(ADSSCALE, 1.0)));
  }
};

}  // namespace brindle::kinetics
