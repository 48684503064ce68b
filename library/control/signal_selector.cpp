// The signal selector: SIG(i) follows INPUT_(i) while |i - SELSIG| < 0.4,
// else 0 (one run-time alternative per input), and OUTPUT_ is the sum of
// SIG, so it follows the selected input, or is 0 between indices.
#include "control/logic_blocks.h"
#include "control/switches.h"
#include "frame/equations/logic.h"
#include "frame/equations/set_functions.h"

using namespace brindle::st;

namespace {
// Supplies the selector's start-up script, its equations and its default assignments, all running
// over the inputs 1 to NSIGNAL. In the script, In_ is set to 50 before the connected variable is
// read: under On Error Resume Next a failed read leaves that 50 in place. The closing nullptr ends
// the list of lines.
constexpr const char* kInitialize[] = {
    "Initialize",
    BRINDLE_INITIALIZE_PREAMBLE,
    "for i = 1 to NSignal.value\n",
    "  In_ = 50\n",
    "  In_ = Input_(i).InputVariable.Value\n",
    "  Input_(i).value = In_\n",
    "  If (i-Selsig.value<0.4) Then\n",
    "    Out = In_\n",
    "  else\n",
    "    Out = 0\n",
    "  end if\n",
    "next\n",
    "Output_.value = Out\n",
    nullptr};
}  // namespace

template <>
struct brindle::Tables<QV_SIGNALSELECTOR> {
  using S = QV_SIGNALSELECTOR;
  // The inputs 1 to NSIGNAL, as NSIGNAL stands.
  static constexpr auto inputs = [](S& m) { return Range{1, (*m.NSIGNAL).fv()}; };
  static constexpr auto inputSet = [](S& m) { return QV_IntSetValue(1, (*m.NSIGNAL).fv()); };
  static constexpr auto SELSIG = var(&S::SELSIG);
  // The index ix<0> is the member of the innermost loop, so SIG and INPUT have a meaning only
  // inside a loop over the inputs.
  static constexpr auto SIG = var(at(&S::SIG, ix<0>));
  static constexpr auto INPUT = var(at(&S::INPUT_, ix<0>));

  // Shared by the OUTPUT_ equation and Sigma142410000, so both add up the same terms.
  static constexpr auto SUM = Sum(inputs, SIG);

  // With SELSIG = 2 and two inputs, |1 - 2| = 1 gives SIG(1) = 0 and |2 - 2| = 0 gives SIG(2) =
  // INPUT_(2). At 1.5 both distances are 0.5 and the output is 0. A limit below 0.5 keeps two
  // inputs from being selected at once.
  static constexpr auto equations = Table(
      Group(ForEach(inputs, Alternative<1>(Lt(Abs(LoopValue<0>{} - SELSIG), 0.4),  //
                                           Branch(Eq(SIG, INPUT)), Branch(IsZero(SIG))))),
      Group(Eq(var(&S::OUTPUT_), SUM)));

  // Fixing SELSIG and the inputs leaves as many unknowns as equations: for two inputs, SIG(1),
  // SIG(2) and OUTPUT_ against three equations. SELSIG's upper bound is a function because it
  // depends on NSIGNAL.
  static constexpr auto assignments = Assignments(                        //
      InitSet(var(&S::QV_INPUT__SET1), inputSet),                         //
      InitSet(var(&S::QV_SIG_SET1), inputSet),                            //
      Set(var(&S::NSIGNAL), 2),                                           //
      Fix(SELSIG), Set(SELSIG, 1.0),                                      //
      Lower(SELSIG, 1), Upper(SELSIG, [](S& m) { return (*m.NSIGNAL).fv(); }),  //
      ForEvery(inputs, Fix(INPUT)),                                       //
      ForEvery(inputs, Set(INPUT, 0)));
};

BRINDLE_CONTAINER_DEFINITIONS(SIGNALSELECTOR, QV_SIGNALSELECTOR_MEMBERS)

double QV_SIGNALSELECTOR::Sigma142410000() { return ValueAt(brindle::Tables<QV_SIGNALSELECTOR>::SUM, *this); }
BRINDLE_SCRIPT_DEFINITIONS(SIGNALSELECTOR, kInitialize, 321)
