/*
 * Builds the equations and first values of a power-law rate from the fragments of RateKernel. Both
 * tables follow one chain: rate constant and user concentrations, component terms, forward and
 * reverse driving forces, then the net term that gives RATE. Texts in the reaction's parameters
 * and the configuration model choose the branch at each step. The assignments run along this chain
 * so that a value is set before a later step reads it.
 */
#include "kinetics/powerlaw.h"

#include "kinetics/rate_kernel.h"

using namespace brindle::st;

namespace {
using M = QV_POWERLAWRXNRATE;
using Kn = brindle::kinetics::RateKernel<M, QV_POWERLAWRXNPARAM, &QV_ZOTRXNPARAMUNION::POWERLAW>;

// Wider than Scaled, which asks for partial pressure in N/sqm: this one ignores the unit and
// accepts fugacity too.
bool PressureBasis(M& m) {
  using U = QV_ZOTRXNPARAMUNION;
  // The comparison ignores case, and both tests are false while the reaction's parameters can't be
  // found.
  return brindle::kinetics::ParameterIs(m, &U::CBASIS, "Partial pressure") ||
         brindle::kinetics::ParameterIs(m, &U::CBASIS, "Fugacity");
}
// Implies StandardPower, so it has to be tested first; after the plain test its branch would never
// be reached.
bool StandardPressure(M& m) { return brindle::kinetics::StandardPower(m) && PressureBasis(m); }
}  // namespace

// The numbers in No count the statements of every branch, taken or not: the reverse driving force
// starts at 17 and has three statements for each of its two cases, so the rate starts at 23.
// Adding a statement shifts all later numbers.
template <>
struct brindle::Tables<QV_POWERLAWRXNRATE> {
  // The factors on the forward residuals change their size, not their root, while CCV1 is not
  // zero: a gap of 0.5 gives -50 with the factor 100. An irreversible reaction holds KREV and
  // DFTREV at zero, which leaves K times DFT as the net term. On catalyst weight HOLDUP multiplies
  // RATE, so nothing is divided by it.
  static constexpr auto equations = Table(
      Group(Kn::RateConstant()),
      Group(No<6>(Kn::UserConcentrations())),
      // The forward terms: a difference scaled by the basis, or the procedure.
      Group(ForEach(Kn::FORWARD,
                    If(&StandardPressure, Residual(-(0.001 * (Kn::CCV1 * (Kn::TERM - Kn::Term(Kn::EXPONENT))))))
                        .ElseIf(&brindle::kinetics::StandardPower<M>,
                                Residual(-(100 * (Kn::TERM - Kn::Term(Kn::EXPONENT)))))
                        .Else(Call<QVProc_PPOW, 139402312>(Kn::CONCUSER, Kn::EXPONENT, Kn::EPSPOW, Kn::TERM)))),
      Group(No<10>(Kn::ForwardDrivingForce())),
      Group(No<11>(Kn::ReverseConstants()),
            No<17>(Kn::ReverseDrivingForce<139403592>()
                       .Else(Residual(-1.0 + Kn::DFC), IsZero(Kn::DFTREV), IsZero(Kn::KREV)))),
      Group(No<23>(If(&brindle::kinetics::ReacVol<M>,
                      Eq("ReactionRate", Kn::RATE, Kn::HR_TO_S * Kn::RATEUNITCONV * (Kn::DRVSCALE * Kn::NET)))
                       .ElseIf(&brindle::kinetics::CatWt<M>,
                               Eq("ReactionRate", Kn::RATE * Kn::HOLDUP,
                                  Kn::HR_TO_S * Kn::RATEUNITCONV *
                                      (Kn::DRVSCALE * (1.0 - Kn::BEDVOIDAGE) *
                                       (Kn::CATDENSITY * Kn::CATEFF * Kn::NET)))))));

  // DRVSCALE is set before the driving forces that divide by it. On catalyst weight the 1e-5 keeps
  // the divisor above zero: a HOLDUP of 0 gives a factor of 1e5. With neither rate basis, RATE
  // gets no value here.
  static constexpr auto assignments = Assignments(
      Kn::Globals(),                                                  // 1-4
      Kn::CalculatorSetStatement(),                                   // 5
      Set(Kn::DFC, 1.0), Set(Kn::DFCREV, 0.0),                        // 6, 7
      Kn::CalculatorConfigurations(),                                 // 8
      ForEvery(Kn::FORWARD, Lower(Kn::TERM, 0)), ForEvery(Kn::REVERSE, Lower(Kn::TERMREV, 0)),  // 9, 10
      Set(var(&M::ACTIVECOMPS), &brindle::kinetics::DrivingComponents<M>),          // 11
      ForEvery(Kn::ACTIVE, Lower(Kn::CONCUSER, 0)), Fix(Kn::DRVSCALE), Set(Kn::DRVSCALE, 1.0),  // 12-14
      Kn::RateConstantValue(),                                                      // 15-17
      Kn::UserConcentrationValues(),                                                // 18
      Kn::TermValues(Kn::FORWARD, Kn::TERM, Kn::EXPONENT),                          // 19
      Kn::DrivingScaleValue(),                                                      // 20, 21
      Kn::ForwardDrivingForceValue(),                                               // 22
      Kn::ReverseConstantValues(),                                                  // 23-28
      Choose(&brindle::kinetics::Reversible<M>, Kn::ReverseDrivingForceValues(),    // 29, 30
             Else(Set(Kn::DFC, 1.0), Set(Kn::DFTREV, 0.0), Set(Kn::KREV, 0.0))),    // 31-33
      Choose(&brindle::kinetics::ReacVol<M>,
             Then(Set(Kn::RATE, ValueOf(Kn::NET * Kn::DRVSCALE * (Kn::RATEUNITCONV * Kn::HR_TO_S)))),
             Else(Choose(&brindle::kinetics::CatWt<M>,
                         Then(Set(Kn::RATE, ValueOf(Kn::NET * Kn::CATEFF * (Kn::CATDENSITY * (1.0 - Kn::BEDVOIDAGE)) *
                                                    (Kn::DRVSCALE * Kn::RATEUNITCONV) *
                                                    (Kn::HR_TO_S * (1.0 / (Kn::HOLDUP + 1e-5)))))),
                         Else()))));  // 34, 35
};

// Needs the same member list as the class declaration in the header.
BRINDLE_CONTAINER_DEFINITIONS(POWERLAWRXNRATE, QV_POWERLAWRXNRATE_MEMBERS)
BRINDLE_EXPORT_ARRAY(I, QV_POWERLAWRXNRATE)
