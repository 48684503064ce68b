// The logic gate: every gate's residual and Jacobian row by hand, ties and
// the timers' exact tests, the latch and its rounding, refusals, the
// assignments, the shared checks and solves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "control/logic_blocks.h"
#include "hlxexp/procedure.h"
#include "hlxexp/solver.h"
#include "support/messages.h"
#include "support/model_checks.h"

namespace {

using brindle::testing::CheckEquations;
using brindle::testing::CheckLocalCounts;

struct Gate {
  // Must stay declared above problem: members are initialized in declaration order, and problem is
  // constructed from this pointer.
  QV_LOGICGATE* m = new QV_LOGICGATE(true);
  hlx::Problem problem{m};
  // Gate and input count go in before Build, which sizes INPUT_ and chooses the equations from
  // them; the input values go in after it, when the elements exist. The vector counts from 0 and
  // INPUT_ from 1, so inputs[0] becomes INPUT_(1).
  Gate(const char* gate, const std::vector<double>& inputs) {
    std::string error;
    EXPECT_TRUE(problem.SetValue("LOGICGA", gate, &error)) << error;
    EXPECT_TRUE(problem.SetValue("NINPUTS", std::to_string(inputs.size()), &error)) << error;
    EXPECT_EQ(problem.Build(), 0) << problem.Error();
    for (std::size_t i = 0; i < inputs.size(); ++i) (*m->INPUT_)(static_cast<int>(i) + 1).SetValue(inputs[i]);
  }
  std::vector<double> Residuals() {
    std::vector<double> r;
    EXPECT_TRUE(problem.Residuals(r)) << problem.Error();
    return r;
  }
  std::vector<double> Jacobian() {
    std::vector<double> j;
    EXPECT_TRUE(problem.Jacobian(j)) << problem.Error();
    return j;
  }
};

// With min and max taken over the inputs, the rows are OUTPUT_ - min for AND, OUTPUT_ - max for
// OR, OUTPUT_ - max + min for XOR, and OUTPUT_ - 1 plus min, max or max - min for NAND, NOR and
// XNOR. NOT has a row for each input, OUTPUT_ - 1 + INPUT_(i).
TEST(LogicGate, EachGateByHand) {
  struct Case {
    const char* gate;
    std::vector<double> inputs;
    double output;
    std::vector<double> residuals, jacobian;
  };
  // A Jacobian lists OUTPUT_ first, then one entry per input for each extreme the row reads. XOR
  // over 1, 0, 1 gives 1, then 0, 1, 0 for the minimum (held by input 2), then -1, 0, -1 for the
  // maximum (shared by inputs 1 and 3). XNOR lists its maximum before its minimum.
  const Case cases[] = {
      {"AND", {0, 0, 1}, 0.4, {0.4}, {1, -1, -1, 0}},  // ties: every input at the minimum gets it all
      {"and", {0.3, 0.7}, 0.3, {0}, {1, -1, 0}},
      {"OR", {0, 0, 1}, 1, {0}, {1, 0, 0, -1}},
      {"XOR", {1, 0, 1}, 0.5, {-0.5}, {1, 0, 1, 0, -1, 0, -1}},
      {"XOR", {1, 1, 1}, 0, {0}, {1, 1, 1, 1, -1, -1, -1}},
      {"XNOR", {1, 1, 1}, 1, {0}, {1, 1, 1, 1, -1, -1, -1}},
      {"NAND", {1, 1}, 0.2, {0.2}, {1, 1, 1}},
      // Inputs apart, so that the minimum and the maximum differ.
      {"NAND", {0.3, 0.8}, 0.45, {0.45 - 1 + 0.3}, {1, 1, 0}},
      {"XNOR", {0.3, 0.8}, 0.6, {0.6 - (1 - 0.8 + 0.3)}, {1, 0, 1, -1, 0}},
      {"NOR", {0, 0.5}, 1, {0.5}, {1, 0, 1}},
      {"NOT", {1, 0}, 0.3, {0.3, -0.7}, {1, 1, 1, 1}},
      // The timers test INPUT_(1) exactly; the delayed form passes its
      // signal on, and its time entries are 0.
      {"OnDelay", {1}, 0.5, {-0.5}, {1, -1, 0, 0, 0, 0}},
      {"OnDelay", {0.9999}, 0.5, {0.5 - 0.9999}, {0, 0, 0, 0, 1, -1}},
      {"OffDelay", {0}, 0.5, {0.5}, {1, -1, 0, 0, 0, 0}},
      {"OffDelay", {0.0001}, 0.5, {0.5 - 0.0001}, {0, 0, 0, 0, 1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.gate) + " over " + std::to_string(c.inputs.size()) + " inputs");
    Gate g(c.gate, c.inputs);
    g.m->OUTPUT_.SetValue(c.output);
    const std::vector<double> r = g.Residuals();
    ASSERT_EQ(r.size(), c.residuals.size());
    for (std::size_t k = 0; k < r.size(); ++k) {
      // Compared to within a few units in the last place, because sums such as 0.45 - 1 + 0.3
      // round differently with the order of the operations. The Jacobian entries are 0, 1 or -1
      // and are compared exactly.
      EXPECT_DOUBLE_EQ(r[k], c.residuals[k]);
      EXPECT_DOUBLE_EQ(g.problem.EvaluateRow(static_cast<int>(k)), c.residuals[k]);
    }
    EXPECT_EQ(g.Jacobian(), c.jacobian);
  }
}

TEST(LogicGate, ItsSetFunctionsGiveTheExtremeAndEveryInputAtIt) {
  Gate g("AND", {0, 0, 1});
  QV_LOGICGATE& m = *g.m;
  using SetFunction = double (QV_LOGICGATE::*)(int, double);
  // The first argument selects the answer: -1 returns the extreme itself, and an index from 0
  // returns 1 if that input equals the extreme passed as the second argument, else 0. Inputs 0, 0,
  // 1 share their minimum, hence 1, 1, 0. The gate built here is AND, yet all eight functions
  // answer, since they depend on the inputs and not on the gate.
  for (SetFunction min : {&QV_LOGICGATE::Min142258656, &QV_LOGICGATE::Min142260128, &QV_LOGICGATE::Min142261608,
                    &QV_LOGICGATE::Min142263416}) {
    EXPECT_EQ((m.*min)(-1, 0), 0.0);
    EXPECT_EQ((std::vector<double>{(m.*min)(0, 0), (m.*min)(1, 0), (m.*min)(2, 0)}), (std::vector<double>{1, 1, 0}));
    // Index 3 is one past the three inputs. The minimum then answers with the largest double, and
    // the maximum, asked for -2 below, with its negative.
    EXPECT_EQ((m.*min)(3, 0), 1.7976931348623157e308);
  }
  for (SetFunction max : {&QV_LOGICGATE::Max142259304, &QV_LOGICGATE::Max142260320, &QV_LOGICGATE::Max142262320,
                    &QV_LOGICGATE::Max142263184}) {
    EXPECT_EQ((m.*max)(-1, 0), 1.0);
    EXPECT_EQ((std::vector<double>{(m.*max)(0, 1), (m.*max)(1, 1), (m.*max)(2, 1)}), (std::vector<double>{0, 0, 1}));
    EXPECT_EQ((m.*max)(-2, 0), -1.7976931348623157e308);
  }
}

TEST(LogicGate, TheLatchTracksItsInputWhileTheSecondIsOne) {
  Gate g("Latch", {1.0, 1.0});
  g.m->DEFAULT.SetValue(0.4);
  // DEFAULT and its derivative are set separately because the first row reads both, and a residual
  // evaluation takes them as independent values.
  g.m->DEFAULT.DERIVATIVE().SetValue(2.0);
  g.m->OUTPUT_.SetValue(0.25);
  // 3600 DEFAULT' / 3600 - (60 / (1/30)) (1 - 0.4); OUTPUT_ - ROUND(0.4).
  std::vector<double> r = g.Residuals();
  ASSERT_EQ(r.size(), 2u);
  // 3600 * 2 / 3600 = 2, less 60 / (1/30) = 1800 times 0.6 = 1080, gives -1078.
  EXPECT_NEAR(r[0], -1078.0, 1e-9);
  EXPECT_EQ(r[1], 0.25);
  const double filter = 0.03333333333333333;
  // In order: the derivative of DEFAULT, TIMESCALER, INPUTFILTER, INPUT_(1) and DEFAULT from the
  // tracking branch, the derivative of DEFAULT from the holding branch (0 here), then OUTPUT_ and
  // DEFAULT from the second row. That last entry is 0 because ROUND is treated as flat.
  const std::vector<double> expected{1.0, -(2.0 * 3600) / (3600.0 * 3600.0), 60 * 0.6 / (filter * filter),
                                     -60 / filter, 60 / filter, 0, 1, 0};
  const std::vector<double> j = g.Jacobian();
  ASSERT_EQ(j.size(), expected.size());
  // The entries run from about 0.0006 to 32400, so the tolerance grows with the size of the
  // expected value but never falls below 1e-9.
  for (std::size_t k = 0; k < j.size(); ++k) EXPECT_NEAR(j[k], expected[k], 1e-9 * std::max(1.0, std::fabs(expected[k])));
  // The second input not 1: DEFAULT holds.
  (*g.m->INPUT_)(2).SetValue(0.0);
  // The first row is now the derivative of DEFAULT alone, here 2, so solving it keeps DEFAULT
  // constant. The tracking entries all drop to 0 and the holding entry becomes 1.
  EXPECT_EQ(g.Residuals()[0], 2.0);
  EXPECT_EQ(g.Jacobian(), (std::vector<double>{0, 0, 0, 0, 0, 1, 1, 0}));
  // ROUND takes halves away from zero.
  for (auto [value, rounded] : {std::pair{0.5, 1.0}, {-0.5, -1.0}, {0.49, 0.0}, {-1.5, -2.0}}) {
    g.m->DEFAULT.SetValue(value);
    g.m->OUTPUT_.SetValue(0.0);
    EXPECT_EQ(g.Residuals()[1], -rounded) << value;
  }
}

TEST(LogicGate, DescribesTheTimersAndTheLatchAsTheirTreesGive) {
  Gate on("OnDelay", {1});
  ASSERT_EQ(on.m->Conditions().size(), 1u);
  EXPECT_EQ(on.m->Conditions()[0].label, "QV_If9");
  const auto& delayed = on.m->Leaves()[0].expr;  // 20, OUTPUT_, 57, INPUT_(1), 22, DURATION, 21, r, TIMESCALER
  ASSERT_EQ(delayed.size(), 9u);
  EXPECT_EQ(delayed[2].code, 57);
  EXPECT_EQ(delayed[4].code, 22);
  // 1/60, held as a real constant; the latch's 3600 further down is held as an integer, so each is
  // read from its own field.
  EXPECT_EQ(delayed[7].real, 0.016666666666666666);
  EXPECT_EQ(delayed[8].variable, &on.m->TIMESCALER);
  Gate latch("Latch", {1, 1});
  EXPECT_EQ(latch.m->Conditions()[0].label, "QV_If13");
  const auto& lag = latch.m->Leaves()[0].expr;
  ASSERT_EQ(lag.size(), 13u);
  EXPECT_EQ(lag[3].integer, 3600);
  EXPECT_EQ(lag[4].variable, &latch.m->DEFAULT.DERIVATIVE());
  EXPECT_EQ(latch.m->Equations()[1].label, "QV_Eqn14");
  EXPECT_EQ(latch.m->Equations()[1].expr[2].code, 17);
  Gate xnor("XNOR", {1, 0});
  EXPECT_EQ(xnor.m->Equations()[0].label, "QV_Eqn7");
  // Keeps the operators and drops variables and constants, so the list pins how the row is nested.
  // In prefix order, OUTPUT_ - ((1 - max) + min) starts with 20 (minus), 19 (plus) and 20 (minus).
  std::vector<int> codes;
  for (const auto& n : xnor.m->Equations()[0].expr)
    if (n.kind == hlx::ExprNode::Op) codes.push_back(n.code);
  EXPECT_EQ(codes, (std::vector<int>{20, 19, 20, 46, 0, 47, 0}));
}

TEST(LogicGate, PassesTheEquationChecksInEveryGate) {
  for (const char* gate : {"AND", "OR", "XOR", "NOT", "NAND", "NOR", "XNOR", "OnDelay", "OffDelay", "Latch"})
    for (const std::vector<double>& inputs : {std::vector<double>{0.2, 0.7, 0.4}, std::vector<double>{0.9, 0.3}}) {
      // The timers read only INPUT_(1), so one input set is enough for them.
      if (std::string(gate).find("Delay") != std::string::npos && inputs.size() != 2) continue;
      SCOPED_TRACE(std::string(gate) + " over " + std::to_string(inputs.size()));
      Gate g(gate, inputs);
      // Kept away from 0.5, where the latch's ROUND jumps. The inputs in each set also differ from
      // one another, so no extreme starts on a tie.
      g.m->DEFAULT.SetValue(0.3);
      CheckEquations(g.problem);
      CheckLocalCounts(*g.m, g.problem);
    }
}

TEST(LogicGate, TooFewInputsAreRefusedWithAMessage) {
  struct Case {
    const char* gate;
    const char* inputs;
    const char* message;
  };
  const Case cases[] = {
      {"AND", "0", "LOGICGATE: gate \"AND\" needs 1 input(s) but NINPUTS is 0"},
      {"NOT", "0", "LOGICGATE: gate \"NOT\" needs 1 input(s) but NINPUTS is 0"},
      {"latch", "1", "LOGICGATE: gate \"Latch\" needs 2 input(s) but NINPUTS is 1"},
  };
  for (const Case& c : cases) {
    // Made anew for each case, so a message from an earlier gate cannot satisfy a later one.
    brindle::testing::PrintedMessages printed;
    auto* m = new QV_LOGICGATE(true);
    hlx::Problem problem(m);
    std::string error;
    ASSERT_TRUE(problem.SetValue("LOGICGA", c.gate, &error));
    ASSERT_TRUE(problem.SetValue("NINPUTS", c.inputs, &error));
    // The refusal comes during Build, before any equation could read an input that does not exist.
    // "latch" is reported as "Latch", so the message uses the model's own spelling and not the
    // typed one.
    EXPECT_LT(problem.Build(), 0) << c.gate;
    EXPECT_NE(printed.text.find(c.message), std::string::npos) << printed.text;
  }
}

TEST(LogicGate, AssignsItsDefaultsAndTwoInputsForTheGatesThatNeedThem) {
  for (const char* gate : {"AND", "XOR", "xnor", "Latch", "NOT"}) {
    SCOPED_TRACE(gate);
    auto* m = new QV_LOGICGATE(true);
    hlx::Problem problem(m);
    std::string error;
    ASSERT_TRUE(problem.SetValue("LOGICGA", gate, &error));
    ASSERT_EQ(problem.Build(), 0) << problem.Error();
    const std::string g = gate;
    // XOR, XNOR and Latch get two inputs by default and the others one. Statement 4 gives the
    // general value; 14, 15 and 16 are the separate assignments for those three gates, so the
    // number also shows which of them applied.
    const int n = g == "XOR" || g == "xnor" || g == "Latch" ? 2 : 1;
    EXPECT_EQ((*m->NINPUTS).fv(), n);
    EXPECT_EQ((*m->NINPUTS).AssignedStatement(), n == 2 ? (g == "XOR" ? 14 : g == "xnor" ? 15 : 16) : 4);
    EXPECT_EQ(m->QV_INPUT__SET1.v().SetSize(), n);
    for (int i = 1; i <= n; ++i) {
      EXPECT_EQ((*m->INPUT_)(i).SPEC().Spec(), QV_SPECFIXED) << i;
      EXPECT_TRUE((*m->INPUT_)(i).RECORD().v()) << i;
    }
    EXPECT_EQ((*m->TIMESCALER).fv(), 3600.0);
    EXPECT_EQ(m->DURATION.fv(), 10.0);
    // Initial means free in a steady-state run and fixed in a dynamic one; the dynamic solve in
    // the next test depends on it.
    EXPECT_EQ(m->DEFAULT.SPEC().Spec(), QV_SPECINITIAL);
    EXPECT_EQ(m->INPUTFILTER.fv(), 0.03333333333333333);
    EXPECT_EQ(m->INPUTFILTER.Lower(), 0.001);
  }
}

TEST(LogicGate, EveryGateSolvesFromItsDefaultsAndTheLatchAlsoDynamically) {
  for (const char* gate : {"AND", "OR", "XOR", "NOT", "NAND", "NOR", "XNOR", "OnDelay", "OffDelay", "Latch"}) {
    SCOPED_TRACE(gate);
    auto* m = new QV_LOGICGATE(true);
    hlx::Problem problem(m);
    std::string error;
    ASSERT_TRUE(problem.SetValue("LOGICGA", gate, &error));
    ASSERT_EQ(problem.Build(), 0) << problem.Error();
    (*m->INPUT_)(1).SetValue(0.0);
    m->OUTPUT_.SetValue(0.5);
    m->DEFAULT.SetValue(0.2);
    const hlx::SolveReport report = hlx::Solve(problem);
    EXPECT_TRUE(report.square);
    EXPECT_TRUE(report.converged) << report.message;
  }
  // The run mode is shared by the whole process. The destructor puts it back even when an ASSERT
  // leaves the test early, so later tests still run in steady state. It is declared before the
  // model so that the model is also built in dynamic mode.
  struct Dynamic {
    Dynamic() { hlx::SetRunMode(HlxDynamic); }
    ~Dynamic() { hlx::SetRunMode(HlxSteadyState); }
  } dynamic;
  auto* m = new QV_LOGICGATE(true);
  hlx::Problem problem(m);
  std::string error;
  ASSERT_TRUE(problem.SetValue("LOGICGA", "Latch", &error));
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  m->DEFAULT.SetValue(0.2);
  const hlx::SolveReport report = hlx::Solve(problem);
  EXPECT_TRUE(report.converged) << report.message;
  EXPECT_EQ(m->DEFAULT.fv(), 0.2) << "an Initial variable is fixed in a dynamic run";
  // DEFAULT stays at 0.2, so the first row is solved for its derivative: 1800 * (1 - 0.2) = 1440,
  // with both inputs at 1. OUTPUT_ is then ROUND(0.2) = 0.
  EXPECT_NEAR(m->DEFAULT.DERIVATIVE().fv(), 1800.0 * 0.8, 1e-6);
  EXPECT_EQ(m->OUTPUT_.fv(), 0.0);
}

TEST(LogicGate, ServesItsScript) {
  // The static form needs no instance; the length is counted in UTF-16 units up to the terminating
  // null.
  const char16_t* text = QV_LOGICGATE::StaticScript(u"Initialize", 0);
  ASSERT_NE(text, nullptr);
  std::size_t n = 0;
  while (text[n] != u'\0') ++n;
  EXPECT_EQ(n, 578u);
}

}  // namespace
