/*
 * Builds a reaction rate that carries its own adsorption expression next to the power-law driving
 * force. Two kernels share the work: the rate kernel supplies concentrations, constants and
 * driving forces, and the adsorption kernel, pointed at the reaction's parameters through
 * OwnTerms, supplies the adsorption sum and its scale. The final group joins both into the rate.
 * The member functions at the end evaluate the same kernel expressions numerically, so the
 * products and sums have a single definition.
 */
#include "kinetics/lhhw.h"

#include "kinetics/adsorption_kernel.h"
#include "frame/equations/set_functions.h"
#include "kinetics/rate_kernel.h"

using namespace brindle::st;

namespace {
using M = QV_LHHWRXNRATE;
using U = QV_ZOTRXNPARAMUNION;
using L = QV_LHHWRXNPARAM;
using Kn = brindle::kinetics::RateKernel<M, L, &U::LHHW>;

// The adsorption block is the reaction's own LHHW(1).
struct OwnTerms {
  // Gives the adsorption kernel its variables: the hops continue from this reaction's parameter
  // block LHHW(1), so the kernel needs no knowledge of where the block lies.
  template <class... H>
  static constexpr auto Var(H... h) {
    return Kn::Param(at(&U::LHHW, 1), h...);
  }
  // The same block reached as sets of strings, starting from the configuration IRXNCFG and the
  // reaction's key.
  template <class... H>
  static constexpr auto Texts(H... h) {
    return Strings(&M::IRXNCFG, at(&QV_ZOTRXNCFG::RXNPARAM, Kn::rxn), at(&U::LHHW, 1), h...);
  }
  // The block itself for code that runs on a model. The result is null when the reaction has no
  // parameters, so a caller must test it.
  static L* Block(M& m) {
    U* u = brindle::kinetics::ReactionParameters(m);
    return u != nullptr ? static_cast<L*>(u->LHHW.Find(1)) : nullptr;
  }
  // This is the test that also guards the constants at 25 C in the assignments, so the kernel's
  // answer and that guard cannot differ.
  static bool Scaled(M& m) { return brindle::kinetics::Scaled(m); }
};
using Ads = brindle::kinetics::AdsorptionKernel<M, L, OwnTerms>;

// The components of the forward and reverse terms and of the adsorption
// terms.
std::optional<QV_StrSetValue> AllComponents(M& m) {
  // With driving components A and B and adsorption components B and C, the result is A, B and C.
  // If either source cannot be determined there is no value at all, rather than a partial set that
  // would leave CONCUSER without some of its elements.
  std::optional<QV_StrSetValue> all = brindle::kinetics::DrivingComponents(m);
  if (!all || !Ads::TermsFound(m)) return std::nullopt;
  *all += m.UnionFn126628768();
  return all;
}
}  // namespace

template <>
struct brindle::Tables<QV_LHHWRXNRATE> {
  // The adsorption constants and factors (2 to 5) feed the expression (6, 7), which the rate (29,
  // 30) uses last. Without a reverse driving force, 25 to 28 hold DFC at 1 and set DFCREV, DFTREV
  // and KREV to zero.
  static constexpr auto equations = Table(
      Group(Kn::UserConcentrations()),                                          // 1
      Group(No<2>(Ads::Constants())),                                           // 2, 3
      Group(No<4>(Ads::Factors<126700712>())),                                  // 4, 5
      Group(No<6>(Ads::Expression())),                                          // 6, 7
      Group(No<8>(Kn::RateConstant())),                                         // 8-12
      Group(No<13>(ForEach(Kn::FORWARD, Kn::RatioTerm<126757864>(Kn::TERM, Kn::EXPONENT)))),  // 13, 14
      Group(No<15>(Kn::ForwardDrivingForce())),                                 // 15
      Group(No<16>(Kn::ReverseConstants()),                                     // 16-21
            No<22>(Kn::ReverseDrivingForce<126788512>().Else(                   // 22-24
                Residual(-1.0 + Kn::DFC), IsZero(Kn::DFCREV), IsZero(Kn::DFTREV), IsZero(Kn::KREV)))),  // 25-28
      Group(No<29>(Kn::AdsorbedRate(Ads::ADSEXPRESS, Ads::ADSSCALE))));        // 29, 30

  // The order matters: the adsorption term set (8) is needed for the component union (9), and that
  // set indexes CONCUSER (18). LNKADS is valued before KADS, its exponential, so a logarithm of 0
  // gives a constant of 1. The expression (31) is the sum raised to the adsorption power and
  // divided by ADSSCALE: a sum of 3, a power of 2 and a scale of 9 give 1. It therefore follows
  // the factors (28) and the scale (29, 30), and is skipped when there are no terms.
  static constexpr auto assignments = Assignments(
      Kn::Globals(),                                                            // 1-4
      Kn::CalculatorSetStatement(),                                             // 5
      Set(Kn::DFC, 1.0), Set(Kn::DFCREV, 0.0),                                  // 6, 7
      Ads::TermSetValue(),                                                      // 8
      Set(var(&M::ACTIVECOMPS), &AllComponents),                                // 9
      Fix(Kn::DRVSCALE), Set(Kn::DRVSCALE, 1.0),                                // 10, 11
      Ads::FixedScales(),                                                       // 12-15
      ForEvery(Kn::FORWARD, Lower(Kn::TERM, 0)), ForEvery(Kn::REVERSE, Lower(Kn::TERMREV, 0)),  // 16, 17
      ForEvery(Kn::ACTIVE, Lower(Kn::CONCUSER, 0)),                             // 18
      Ads::FixedFactors(),                                                      // 19-21
      Kn::CalculatorConfigurations(),                                           // 22
      Kn::UserConcentrationValues(),                                            // 23
      ForEvery(Ads::TERMS, Choose(&brindle::kinetics::Scaled<M>, Then(Ads::ConstantAt25()), Else()),
               Set(Ads::LNKADS, ValueOf(Ads::LnConstant(Ads::TK))),
               Set(Ads::KADS, ValueOf(Exp(Ads::LNKADS)))),                      // 24-26
      ForEvery(Ads::TERMS, ForEvery(Ads::TERMCOMPS, Free(Ads::TERM),
                                    Set(Ads::TERM, ValueOf(brindle::kinetics::FirstPower(Ads::CONCUSER, Ads::EXPONENT))))),  // 27, 28
      Ads::ScaleValue(),                                                        // 29, 30
      Choose(&Ads::HasTerms,
             Then(Set(Ads::ADSEXPRESS, ValueOf(Pow(Ads::SUM, Ads::ADS_POWER) * (1.0 / Ads::ADSSCALE)))),
             Else()),                                                           // 31
      Kn::RateConstantValue(),                                                  // 32-34
      Kn::TermValues(Kn::FORWARD, Kn::TERM, Kn::EXPONENT),                      // 35
      Kn::DrivingScaleValue(),                                                  // 36, 37
      Kn::ForwardDrivingForceValue(),                                           // 38
      Kn::ReverseConstantValues(),                                              // 39-44
      Choose(&brindle::kinetics::Reversible<M>, Kn::ReverseDrivingForceValues(), Else()),  // 45, 46
      Kn::AdsorbedRateValue<false>(Ads::ADSEXPRESS, Ads::ADSSCALE));                   // 47, 48
};

BRINDLE_CONTAINER_DEFINITIONS(LHHWRXNRATE, QV_LHHWRXNRATE_MEMBERS)
BRINDLE_EXPORT_ARRAY(I, QV_LHHWRXNRATE)

QV_SetValue& QV_LHHWRXNRATE::UnionFn126628768() { return Ads::TermUnion<126628768>(*this); }
// The iterator supplies the adsorption term and k the factor to omit. For factors 2, 3 and 5, k =
// -1 gives 30 and k = 1 gives 10, which is the partial derivative of the product by its second
// factor.
double QV_LHHWRXNRATE::Prod126698464(QV_IntegerSetIter& i, int k) {
  return ProductAt(Ads::SCALE_FACTORS, *this, k, i.fv());
}
double QV_LHHWRXNRATE::Sigma126698672() { return ValueAt(Ads::SCALE_SUM, *this); }
// This function and the next evaluate one expression, as do the two adsorption sums below, so a
// change to the kernel's FACTORS or SUM reaches both of a pair.
double QV_LHHWRXNRATE::Prod139192256(QV_IntegerSetIter& i, int k) { return ProductAt(Ads::FACTORS, *this, k, i.fv()); }
double QV_LHHWRXNRATE::Prod126709600(QV_IntegerSetIter& i, int k) { return ProductAt(Ads::FACTORS, *this, k, i.fv()); }
double QV_LHHWRXNRATE::Sigma139191848() { return ValueAt(Ads::SUM, *this); }
double QV_LHHWRXNRATE::Sigma126709776() { return ValueAt(Ads::SUM, *this); }
// These products belong to the reaction as a whole, so they take only the position to omit and no
// term iterator.
double QV_LHHWRXNRATE::Prod126755856(int k) { return ProductAt(Kn::SCALE_POWERS, *this, k); }
double QV_LHHWRXNRATE::Prod139204288(int k) { return ProductAt(Kn::FORWARD_TERMS, *this, k); }
double QV_LHHWRXNRATE::Prod126760696(int k) { return ProductAt(Kn::FORWARD_TERMS, *this, k); }
double QV_LHHWRXNRATE::Prod139211512(int k) { return ProductAt(Kn::REVERSE_TERMS, *this, k); }
double QV_LHHWRXNRATE::Prod126796344(int k) { return ProductAt(Kn::REVERSE_TERMS, *this, k); }
