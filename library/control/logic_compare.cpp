// The logic comparator: OUTPUT_ is 1 while INPUT1 compares with INPUT2 as
// LOGICCOMP says ("GT", "LT", "GE", "LE", "EQ", "NEQ", tested in that
// order, ignoring case), else 0; one run-time alternative per comparison.
#include "control/logic_blocks.h"
#include "control/switches.h"
#include "frame/equations/logic.h"

using namespace brindle::st;
using brindle::control::SwitchIs;

namespace {
// Each input gets 50 before its connection is read, so a read that fails leaves that value
// standing. The null pointer ends the list.
constexpr const char* kInitialize[] = {
    "Initialize",
    BRINDLE_INITIALIZE_PREAMBLE,
    "In1 = 50  ' Default value in case not connected and next statement fails\n",
    "In1 = Input1.InputVariable.Value\n",
    "In2 = 50  ' Default value in case not connected and next statement fails\n",
    "In2 = Input2.InputVariable.Value\n",
    "Input1.Value = In1\n",
    "Input2.Value = In2\n",
    "\n",
    "If Output_.OutputVariables.Count > 0 Then  ' Only initialize if output is connected\n",
    "  Output_.value = 0\n",
    nullptr};

// Must name the same comparisons as the If chain in the table: a name added only here would pass
// the requirement and then select no equation.
constexpr const char* kComparisons[] = {"GT", "LT", "GE", "LE", "EQ", "NEQ"};

// OUTPUT_ = 1 while the comparison holds, else OUTPUT_ = 0.
template <int Label, class Cond>
constexpr auto OneWhen(Cond cond) {
  constexpr auto out = var(&QV_LOGICCOMPARE::OUTPUT_);
  // Both branches hold exactly one equation for OUTPUT_, so the count stays the same when the
  // comparison flips during a run. With "GT", inputs 3 and 2 give 1, and inputs 2 and 2 give 0.
  return Alternative<Label>(cond, Branch(Residual(-1.0 + out)), Branch(IsZero(out)));
}
}  // namespace

template <>
struct brindle::Tables<QV_LOGICCOMPARE> {
  using S = QV_LOGICCOMPARE;
  static constexpr auto IN1 = var(&S::INPUT1);
  static constexpr auto IN2 = var(&S::INPUT2);
  static constexpr auto OUT = var(&S::OUTPUT_);

  // LOGICCOMP selects one alternative, whose condition is then tested on the inputs' values. The
  // chain has no Else, so the requirement comes first to report a text that matches none. Each
  // alternative needs its own label.
  static constexpr auto equations = Table(Group(
      Require(brindle::control::OneOf<&S::LOGICCOMP, kComparisons>{},
              brindle::control::ReportNoneOf<&S::LOGICCOMP, kComparisons>{"LOGICCOMP"}),
      If(SwitchIs<&S::LOGICCOMP>("GT"), OneWhen<2>(Gt(IN1, IN2)))
          .ElseIf(SwitchIs<&S::LOGICCOMP>("LT"), OneWhen<4>(Lt(IN1, IN2)))
          .ElseIf(SwitchIs<&S::LOGICCOMP>("GE"), OneWhen<6>(Ge(IN1, IN2)))
          .ElseIf(SwitchIs<&S::LOGICCOMP>("LE"), OneWhen<8>(Le(IN1, IN2)))
          .ElseIf(SwitchIs<&S::LOGICCOMP>("EQ"), OneWhen<10>(EqualTo(IN1, IN2)))
          .ElseIf(SwitchIs<&S::LOGICCOMP>("NEQ"), OneWhen<12>(NotEqualTo(IN1, IN2)))));

  // Both inputs start fixed, which leaves OUTPUT_ as the one unknown for the one equation.
  static constexpr auto assignments = Assignments(  //
      Fix(IN1), Record(IN1),                        //
      Fix(IN2), Record(IN2),                        //
      Record(OUT));
};

BRINDLE_CONTAINER_DEFINITIONS(LOGICCOMPARE, QV_LOGICCOMPARE_MEMBERS)
BRINDLE_SCRIPT_DEFINITIONS(LOGICCOMPARE, kInitialize, 478)
