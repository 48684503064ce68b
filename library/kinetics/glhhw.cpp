/*
 * Builds a reaction rate from a driving force worked out here and an adsorption expression that is
 * only referred to. The reaction's own parameters feed the shared rate kernel, while the class and
 * sub-class links select the adsorption values that enter the final rate group. One table lists
 * the equations and the other the starting values, the latter ordered so that a set is filled
 * before the arrays indexed by it and the driving force is valued before the rate.
 */
#include "kinetics/glhhw.h"

#include "kinetics/rate_kernel.h"

using namespace brindle::st;

namespace {
using M = QV_GLHHWRXNRATE;
using U = QV_ZOTRXNPARAMUNION;
using Kn = brindle::kinetics::RateKernel<M, QV_GLHHWRXNPARAM, &U::GLHHW>;

// The two indices are read from the model through functions because the constexpr paths below are
// shared by all instances and cannot hold one reaction's numbers.
int ClassIndex(M& m) { return brindle::kinetics::IntegerLink(m.ICLS); }
int SubClassIndex(M& m) { return brindle::kinetics::IntegerLink(m.ISUBCLS); }
// A member of the sub-class's adsorption model CLSDIST(ICLS).GLHHW(ISUBCLS).
template <class Hop>
constexpr auto SubClass(Hop hop) {
  // With ICLS 2 and ISUBCLS 3, the hop ADSEXPRESS leads to CLSDIST(2).GLHHW(3).ADSEXPRESS.
  return var(at(&M::CLSDIST, KeyFrom(&ClassIndex)), at(&QV_ZOTCLSDISTUNION::GLHHW, KeyFrom(&SubClassIndex)), hop);
}
// Neither table below has an equation or a value for these two; they are only passed on to the
// kernel's rate pieces.
constexpr auto ADSEXPRESS = SubClass(&QV_GLHHWCLSDIST::ADSEXPRESS);
constexpr auto ADSSCALE = SubClass(&QV_GLHHWCLSDIST::ADSSCALE);

}  // namespace

template <>
struct brindle::Tables<QV_GLHHWRXNRATE> {
  // Numbering runs on through both branches of a choice, so an equation added in one place shifts
  // those after it. Without a reverse driving force, 19 to 21 hold DFC at 1 and DFTREV and KREV at
  // 0.
  static constexpr auto equations = Table(
      Group(Kn::RateConstant()),                                                            // 1-5
      Group(No<6>(Kn::UserConcentrations("ConcU"))),                                        // 6
      Group(No<7>(ForEach(Kn::FORWARD, Kn::RatioTerm<139251096>(Kn::TERM, Kn::EXPONENT)))),  // 7, 8
      Group(No<9>(Kn::ForwardDrivingForce())),                                              // 9
      Group(No<10>(Kn::ReverseConstants()),                                                 // 10-15
            No<16>(Kn::ReverseDrivingForce<139252376>().Else(                               // 16-18
                Residual(-1.0 + Kn::DFC), IsZero(Kn::DFTREV), IsZero(Kn::KREV)))),          // 19-21
      Group(No<22>(Kn::AdsorbedRate(ADSEXPRESS, ADSSCALE))));                               // 22, 23

  // ACTIVECOMPS (10) must come before the bounds on CONCUSER (11), which is indexed by it.
  // DRVSCALE starts at 1, and step 20 replaces that with the product of the scale powers only when
  // the reaction is scaled.
  static constexpr auto assignments = Assignments(
      Kn::Globals(),                                                                        // 1-4
      Kn::CalculatorSetStatement(),                                                         // 5
      Set(Kn::DFC, 1.0), Set(Kn::DFCREV, 0.0),                                              // 6, 7
      ForEvery(Kn::FORWARD, Lower(Kn::TERM, 0)), ForEvery(Kn::REVERSE, Lower(Kn::TERMREV, 0)),  // 8, 9
      Set(var(&M::ACTIVECOMPS), &brindle::kinetics::DrivingComponents<M>),                  // 10
      ForEvery(Kn::ACTIVE, Lower(Kn::CONCUSER, 0)), Fix(Kn::DRVSCALE), Set(Kn::DRVSCALE, 1.0),  // 11-13
      Kn::CalculatorConfigurations(),                                                       // 14
      Kn::RateConstantValue(),                                                              // 15-17
      Kn::UserConcentrationValues(),                                                        // 18
      Kn::TermValues(Kn::FORWARD, Kn::TERM, Kn::EXPONENT),                                  // 19
      Choose(&brindle::kinetics::Scaled<M>,
             Then(Set(Kn::DRVSCALE, ValueOf(Kn::SCALE_POWERS))),
             Else()),                                                                       // 20
      Kn::ForwardDrivingForceValue(),                                                       // 21
      Kn::ReverseConstantValues(),                                                          // 22-27
      Choose(&brindle::kinetics::Reversible<M>, Kn::ReverseDrivingForceValues(),            // 28, 29
             Else(Set(Kn::DFC, 1.0), Set(Kn::DFTREV, 0.0), Set(Kn::KREV, 0.0))),            // 30-32
      Kn::AdsorbedRateValue<true>(ADSEXPRESS, ADSSCALE));                                         // 33, 34
};

BRINDLE_CONTAINER_DEFINITIONS(GLHHWRXNRATE, QV_GLHHWRXNRATE_MEMBERS)
BRINDLE_EXPORT_ARRAY(I, QV_GLHHWRXNRATE)
