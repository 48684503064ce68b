// The logic gate. The combinational gates take the minimum and the maximum
// of the inputs, with no threshold; the timers and the latch choose their
// equation at run time by an input's exact value. LOGICGA is tested in the
// order "AND", "OR", "XOR", "NOT", "NAND", "NOR", "XNOR", "OnDelay",
// "OffDelay", "Latch", ignoring case.
//
// A gate without inputs, and a latch with fewer than its two, are refused
// at set-up with a message rather than left with equations that read
// inputs it lacks.
#include "control/logic_blocks.h"
#include "control/switches.h"
#include "frame/equations/logic.h"
#include "frame/equations/set_functions.h"
#include "frame/equations/time.h"
#include "frame/print.h"

using namespace brindle::st;
using brindle::control::SwitchIs;

namespace {
constexpr const char* kInitialize[] = {
    "Initialize",
    BRINDLE_INITIALIZE_PREAMBLE,
    "for i = 1 to NInputs.value\n",
    "  In_ = 0 ' Default value in case not connected and next statement fails\n",
    "  In_ = Input_(i).InputVariable.Value\n",
    "  Input_(i).value = In_\n",
    "next\n",
    "If LogicGa.value=\"Latch\" Then\n",
    "Default.Value = In_\n",
    "End if\n",
    "If Output_.OutputVariables.Count > 0 Then  ' Only initialize if output is connected\n",
    "Output_.value = Input_(1).Value\n",
    "If LogicGa.value=\"OnDelay\" Then\n",
    "Output_.Value = 0\n",
    "End if\n",
    "If LogicGa.value=\"OffDelay\" Then\n",
    "Output_.Value = 1\n",
    "End if\n",
    nullptr};

constexpr const char* kGates[] = {"AND", "OR", "XOR", "NOT", "NAND", "NOR", "XNOR", "OnDelay", "OffDelay", "Latch"};

using S = QV_LOGICGATE;
constexpr auto isLatch = SwitchIs<&S::LOGICGA>("Latch");
// The inputs the gate's equations read: one at least, two for the latch.
constexpr auto enoughInputs = [](S& m) { return (*m.NINPUTS).fv() >= (isLatch(m) ? 2 : 1); };
constexpr auto reportTooFewInputs = [](S& m) {
  const int n = (*m.NINPUTS).fv();
  brindle::XjPrint(-1, "LOGICGATE: gate \"%s\" needs %s input(s) but NINPUTS is %d; the model would have equations that read "
          "inputs it lacks\n",
          brindle::control::TextOf(m.LOGICGA), isLatch(m) ? "2" : "1", &n);
};
}  // namespace

template <>
struct brindle::Tables<QV_LOGICGATE> {
  // The inputs 1 to NINPUTS, as NINPUTS stands.
  static constexpr auto inputs = [](S& m) { return Range{1, (*m.NINPUTS).fv()}; };
  static constexpr auto INPUT = var(at(&S::INPUT_, ix<0>));
  static constexpr auto IN1 = var(at(&S::INPUT_, 1));
  static constexpr auto IN2 = var(at(&S::INPUT_, 2));
  static constexpr auto OUT = var(&S::OUTPUT_);
  static constexpr auto TIMESCALER = var(&S::TIMESCALER);
  static constexpr auto DEFAULT = var(&S::DEFAULT);
  static constexpr auto MIN = MinOver(inputs, INPUT);
  static constexpr auto MAX = MaxOver(inputs, INPUT);
  // The timers' delay in model time units.
  static constexpr auto DELAYED = Delay(IN1, var(&S::DURATION) / (0.016666666666666666 * TIMESCALER));

  static constexpr auto equations = Table(Group(
      Require(brindle::control::OneOf<&S::LOGICGA, kGates>{},
              brindle::control::ReportNoneOf<&S::LOGICGA, kGates>{"LOGICGA"}),
      Require(enoughInputs, reportTooFewInputs),
      If(SwitchIs<&S::LOGICGA>("AND"), Eq(OUT, MIN))
          .ElseIf(SwitchIs<&S::LOGICGA>("OR"), Eq(OUT, MAX))
          .ElseIf(SwitchIs<&S::LOGICGA>("XOR"), Residual(OUT + (MIN - MAX)))
          .ElseIf(SwitchIs<&S::LOGICGA>("NOT"), ForEach(inputs, Residual(OUT + (-1.0 + INPUT))))
          .ElseIf(SwitchIs<&S::LOGICGA>("NAND"), Residual(OUT + (-1.0 + MIN)))
          .ElseIf(SwitchIs<&S::LOGICGA>("NOR"), Residual(OUT + (-1.0 + MAX)))
          .ElseIf(SwitchIs<&S::LOGICGA>("XNOR"), Eq(OUT, (1 - MAX) + MIN))
          .ElseIf(SwitchIs<&S::LOGICGA>("OnDelay"),
                  Alternative<9>(EqualTo(1, IN1), Branch(Eq(OUT, DELAYED)), Branch(Eq(OUT, IN1))))
          .ElseIf(SwitchIs<&S::LOGICGA>("OffDelay"),
                  Alternative<11>(EqualTo(0, IN1), Branch(Eq(OUT, DELAYED)), Branch(Eq(OUT, IN1))))
          .ElseIf(isLatch,
                  Alternative<13>(EqualTo(1, IN2),
                                  Branch(Eq(3600 * der(DEFAULT) / TIMESCALER,
                                            60 / var(&S::INPUTFILTER) * (IN1 - DEFAULT))),
                                  Branch(IsZero(der(DEFAULT)))),
                  Eq(OUT, Round(DEFAULT)))));

  // The loops of statements 5 and 6 run over the inputs the set holds: the
  // set follows NINPUTS as the last round of assignments left it, so that
  // the second input of "XOR", "XNOR" and "Latch" is fixed and recorded too.
  static constexpr auto inputSet = [](S& m) { return QV_IntSetValue(1, (*m.NINPUTS).fv()); };
  static constexpr auto setInputs = Integers(&S::QV_INPUT__SET1);
  static constexpr auto assignments = Assignments(
      Set(var(&S::GLOBALTIMESCALER), 3600.0),                                   //
      InitSet(var(&S::QV_INPUT__SET1), inputSet),                               //
      Set(TIMESCALER, [](S& m) { return static_cast<double>((*m.GLOBALTIMESCALER).fv()); }),  //
      Set(var(&S::NINPUTS), 1),                                                 //
      ForEvery(setInputs, Fix(INPUT)),                                          //
      ForEvery(setInputs, Record(INPUT)),                                       //
      Record(OUT),                                                              //
      Fix(var(&S::DURATION)), Set(var(&S::DURATION), 10),                      //
      Spec(DEFAULT, QV_SPECINITIAL),                                            //
      Fix(var(&S::INPUTFILTER)), Set(var(&S::INPUTFILTER), 0.03333333333333333),  //
      Lower(var(&S::INPUTFILTER), 0.001),                                       //
      Choose(SwitchIs<&S::LOGICGA>("XOR"), Then(Set(var(&S::NINPUTS), 2)), Else()),   //
      Choose(SwitchIs<&S::LOGICGA>("XNOR"), Then(Set(var(&S::NINPUTS), 2)), Else()),  //
      Choose(isLatch, Then(Set(var(&S::NINPUTS), 2)), Else()));
};

BRINDLE_CONTAINER_DEFINITIONS(LOGICGATE, QV_LOGICGATE_MEMBERS)

namespace {
// A set function of the gate over the extreme E (the table's MIN or MAX,
// folded by Op).
template <class Op, const auto& E>
double Extreme(S& m, int n, double x) {
  if (n == -1) return ValueAt(E, m);
  if (n < 0 || n >= (*m.NINPUTS).fv()) return Op::start;
  const auto* input = (*m.INPUT_).Find(n + 1);
  return input != nullptr && static_cast<const QV_CONTROL_SIGNAL*>(input)->fv() == x ? 1.0 : 0.0;
}
constexpr const auto& kMin = brindle::Tables<S>::MIN;
constexpr const auto& kMax = brindle::Tables<S>::MAX;
}  // namespace

double QV_LOGICGATE::Min142258656(int n, double x) { return Extreme<MinListOp, kMin>(*this, n, x); }
double QV_LOGICGATE::Max142259304(int n, double x) { return Extreme<MaxListOp, kMax>(*this, n, x); }
double QV_LOGICGATE::Min142260128(int n, double x) { return Extreme<MinListOp, kMin>(*this, n, x); }
double QV_LOGICGATE::Max142260320(int n, double x) { return Extreme<MaxListOp, kMax>(*this, n, x); }
double QV_LOGICGATE::Min142261608(int n, double x) { return Extreme<MinListOp, kMin>(*this, n, x); }
double QV_LOGICGATE::Max142262320(int n, double x) { return Extreme<MaxListOp, kMax>(*this, n, x); }
double QV_LOGICGATE::Max142263184(int n, double x) { return Extreme<MaxListOp, kMax>(*this, n, x); }
double QV_LOGICGATE::Min142263416(int n, double x) { return Extreme<MinListOp, kMin>(*this, n, x); }
BRINDLE_SCRIPT_DEFINITIONS(LOGICGATE, kInitialize, 578)
