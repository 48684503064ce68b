// The logic comparator and the signal selector: residuals by hand, the
// alternative that holds, the refusal of an unknown comparison, their
// scripts, the shared equation checks and a solve from the defaults.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "control/logic_blocks.h"
#include "hlxexp/solver.h"
#include "support/messages.h"
#include "support/model_checks.h"

namespace {

using brindle::testing::CheckEquations;
using brindle::testing::CheckLocalCounts;

// Assigns the text as a user value. The tests call it before Build, because the comparison in
// force at set-up decides which condition and equations the model describes.
void SetText(QV_STRINGPARAMETER& p, const char* text) {
  const QV_Value v = QV_Value::User(XJValue(text));
  p.Assign(&v);
}

// Fills a fresh vector, so no value survives from an earlier call. EXPECT_TRUE is used because an
// ASSERT returns without a value, which a function returning a vector cannot do; a failed
// evaluation is recorded with the host's error and the comparison in the caller still runs.
std::vector<double> Residuals(hlx::Problem& problem) {
  std::vector<double> r;
  EXPECT_TRUE(problem.Residuals(r)) << problem.Error();
  return r;
}

// Narrows UTF-16 unit by unit, which keeps the text only while it is plain ASCII. Null gives an
// empty string, and the result has as many chars as the source has units, so the lengths checked
// below count units.
std::string Text(const char16_t* text) {
  std::string out;
  for (const char16_t* c = text; c != nullptr && *c != u'\0'; ++c) out.push_back(static_cast<char>(*c));
  return out;
}

// The single row is OUTPUT_ - 1 while the comparison holds and OUTPUT_ otherwise, so a solved
// block gives 1 or 0.
TEST(LogicCompare, OutputIsOneWhileTheComparisonHolds) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* comparison;
    double in1, in2;
    bool holds;
  };
  // Mixed case shows that the names match whatever their case. Ties at 2 separate GT from GE and
  // LT from LE, 1.0 against 1.0 + 1e-12 shows that EQ has no tolerance, and NaN follows IEEE
  // rules: only NEQ holds for it.
  const Case cases[] = {
      {"gt", 3, 2, true},       {"Gt", 2, 2, false},     {"LT", 1, 2, true},         {"LT", 2, 2, false},
      {"GE", 2, 2, true},       {"GE", 1, 2, false},     {"le", 2, 2, true},         {"LE", 3, 2, false},
      {"EQ", 2, 2, true},       {"EQ", 1.0, 1.0 + 1e-12, false}, {"NEQ", 2, 2, false}, {"NEQ", nan, 1, true},
      {"EQ", nan, 1, false},    {"GT", nan, 1, false},   {"GE", nan, nan, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.comparison) + " " + std::to_string(c.in1) + " " + std::to_string(c.in2));
    auto* m = new QV_LOGICCOMPARE(true);
    hlx::Problem problem(m);
    SetText(m->LOGICCOMP, c.comparison);
    ASSERT_EQ(problem.Build(), 0) << problem.Error();
    m->INPUT1.SetValue(c.in1);
    m->INPUT2.SetValue(c.in2);
    // A value that is neither 0 nor 1 leaves a nonzero residual in both branches: 0.25 - 1 = -0.75
    // or 0.25. Both are exact in binary, so plain equality is enough.
    m->OUTPUT_.SetValue(0.25);
    ASSERT_EQ(problem.EquationCount(), 1);
    EXPECT_EQ(Residuals(problem), std::vector<double>{c.holds ? -0.75 : 0.25});
    // The host's own reading of the described tree agrees.
    EXPECT_EQ(problem.EvaluateRow(0), c.holds ? -0.75 : 0.25);
    std::vector<double> jac;
    ASSERT_TRUE(problem.Jacobian(jac));
    // Each branch has its own slot for the OUTPUT_ derivative and the branch not taken reports 0,
    // so the row keeps two entries whichever way the comparison falls.
    EXPECT_EQ(jac, (c.holds ? std::vector<double>{1, 0} : std::vector<double>{0, 1}));
  }
}

TEST(LogicCompare, DescribesEachComparisonWithItsLabelsAndCode) {
  struct Case {
    const char* comparison;
    int code;
    const char *then, *condition, *otherwise;
  };
  // The comparisons are numbered in pairs: the n-th takes equation 2n-1 for its first branch and
  // 2n for both its condition and its other branch. LE is the fourth, hence QV_Eqn7, QV_If8 and
  // QV_Eqn8. The operator codes do not follow that order: EQ comes fifth but has code 8.
  const Case cases[] = {{"GT", 9, "QV_Eqn1", "QV_If2", "QV_Eqn2"},    {"LT", 10, "QV_Eqn3", "QV_If4", "QV_Eqn4"},
                        {"GE", 11, "QV_Eqn5", "QV_If6", "QV_Eqn6"},   {"LE", 12, "QV_Eqn7", "QV_If8", "QV_Eqn8"},
                        {"EQ", 8, "QV_Eqn9", "QV_If10", "QV_Eqn10"},  {"NEQ", 13, "QV_Eqn11", "QV_If12", "QV_Eqn12"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comparison);
    auto* m = new QV_LOGICCOMPARE(true);
    hlx::Problem problem(m);
    SetText(m->LOGICCOMP, c.comparison);
    ASSERT_EQ(problem.Build(), 0) << problem.Error();
    ASSERT_EQ(m->Conditions().size(), 1u);
    EXPECT_EQ(m->Conditions()[0].label, c.condition);
    EXPECT_EQ(m->Conditions()[0].depth, 1);
    // The tree is in prefix order, operator first and then its operands. The operands are checked
    // by address, so they must be the model's own variables and in this order; swapping them would
    // turn GT into LT.
    const auto& tree = m->Conditions()[0].tree;
    ASSERT_EQ(tree.size(), 3u);
    EXPECT_EQ(tree[0].code, c.code);
    EXPECT_EQ(tree[1].variable, &m->INPUT1);
    EXPECT_EQ(tree[2].variable, &m->INPUT2);
    ASSERT_EQ(m->Leaves().size(), 2u);
    EXPECT_EQ(m->Equations()[0].label, c.otherwise);  // the record keeps the last branch's label
    // then: 19, -1.0, OUTPUT_; else: 1, OUTPUT_
    EXPECT_EQ(m->Leaves()[0].expr.size(), 3u);
    EXPECT_EQ(m->Leaves()[0].expr[1].real, -1.0);
    EXPECT_EQ(m->Leaves()[1].expr.size(), 2u);
    EXPECT_EQ(m->Leaves()[1].expr[0].code, 1);
    CheckLocalCounts(*m, problem);
    // One OUTPUT_ entry for each of the two branches, the same two slots the Jacobian test sees.
    EXPECT_EQ(m->m_LocalNZCount, 2);
    (void)c.then;
  }
}

TEST(LogicCompare, PassesTheEquationChecksInEveryComparison) {
  // INPUT2 stays at 2, so the three values of INPUT1 put every comparison below, at and above the
  // tie, and each one is checked in both of its branches.
  for (const char* comparison : {"GT", "LT", "GE", "LE", "EQ", "NEQ"})
    for (double in1 : {1.0, 2.0, 3.0}) {
      SCOPED_TRACE(std::string(comparison) + " " + std::to_string(in1));
      auto* m = new QV_LOGICCOMPARE(true);
      hlx::Problem problem(m);
      SetText(m->LOGICCOMP, comparison);
      ASSERT_EQ(problem.Build(), 0) << problem.Error();
      m->INPUT1.SetValue(in1);
      m->INPUT2.SetValue(2.0);
      CheckEquations(problem, {.points = 0});
    }
}

TEST(LogicCompare, AComparisonItDoesNotKnowIsRefusedWithAMessage) {
  brindle::testing::PrintedMessages printed;
  auto* m = new QV_LOGICCOMPARE(true);
  hlx::Problem problem(m);
  // Built first with the default comparison, so that the failure further down can only come from
  // the value assigned after it.
  ASSERT_EQ(problem.Build(), 0);
  // Only a valid list widened past the six lets such a value in.
  const QV_Value wider(QV_StrSetValue("GREATER\"GT\""), 1);
  // These are ASSERTs because the test would prove nothing if either assignment were turned down:
  // set-up would then run on a comparison it knows.
  ASSERT_EQ((*m->LOGICCOMP).VALID().AssignAlways(&wider), QV_ASSIGNED);
  const QV_Value bogus("GREATER", 1);
  ASSERT_EQ((*m->LOGICCOMP).AssignAlways(&bogus), QV_ASSIGNED);
  // Set-up is called on the model directly and reads LOGICCOMP again. A negative result is the
  // refusal; the message must name the value and list all six accepted ones.
  EXPECT_LT(m->SetUpEquations(), 0);
  EXPECT_NE(printed.text.find("LOGICCOMPARE: LOGICCOMP \"GREATER\" is none of \"GT\", \"LT\", \"GE\", \"LE\", \"EQ\", "
                              "\"NEQ\""),
            std::string::npos)
      << printed.text;
}

TEST(LogicCompare, AssignsFixedRecordedInputsAndSolvesItsDefaults) {
  auto* m = new QV_LOGICCOMPARE(true);
  hlx::Problem problem(m);
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  EXPECT_EQ(m->INPUT1.SPEC().Spec(), QV_SPECFIXED);
  EXPECT_EQ(m->INPUT2.SPEC().Spec(), QV_SPECFIXED);
  EXPECT_TRUE(m->INPUT1.RECORD().v() && m->INPUT2.RECORD().v() && m->OUTPUT_.RECORD().v());
  // The statement number tells which assignment set the value, so a reordered assignment section
  // fails here even when the values stay the same.
  EXPECT_EQ(m->INPUT1.RECORD().AssignedStatement(), 2);
  EXPECT_EQ(m->OUTPUT_.RECORD().AssignedStatement(), 5);
  m->INPUT1.SetValue(5);
  // With both inputs fixed, OUTPUT_ is the one unknown for the one equation. Starting it at 0.3
  // makes the solver move it to reach 1.
  m->OUTPUT_.SetValue(0.3);
  hlx::SolveReport report = hlx::Solve(problem);
  EXPECT_TRUE(report.converged) << report.message;
  EXPECT_EQ(m->OUTPUT_.fv(), 1.0);
}

TEST(SignalSelector, PassesTheInputWithinFourTenthsOfTheSelector) {
  auto* m = new QV_SIGNALSELECTOR(true);
  hlx::Problem problem(m);
  std::string error;
  // Set before Build because the number of inputs fixes the number of rows: one for each SIG(i)
  // and one for OUTPUT_, four in all for three inputs.
  ASSERT_TRUE(problem.SetValue("NSIGNAL", "3", &error)) << error;
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  ASSERT_EQ(problem.EquationCount(), 4);
  const double values[][2] = {{1, 4}, {0, 5}, {3, 6}};  // SIG(i), INPUT_(i)
  for (int i = 1; i <= 3; ++i) {
    (*m->SIG)(i).SetValue(values[i - 1][0]);
    (*m->INPUT_)(i).SetValue(values[i - 1][1]);
  }
  m->OUTPUT_.SetValue(-1);
  struct Case {
    double selector;
    std::vector<double> residuals;
  };
  // Row i is SIG(i) - INPUT_(i) if SELSIG lies within 0.4 of i, and SIG(i) alone otherwise. At 2.3
  // only input 2 is near (0.3 away), which gives 1, 0 - 5 = -5 and 3; at 1.5 both neighbours are
  // 0.5 away and none is chosen. The last row is OUTPUT_ less the sum of SIG, -1 - 4 = -5.
  const Case cases[] = {{2.3, {1, -5, 3, -5}},  {1.5, {1, 0, 3, -5}},  {1.2, {-3, 0, 3, -5}},
                        {1.7, {1, -5, 3, -5}},  {std::numeric_limits<double>::quiet_NaN(), {1, 0, 3, -5}},
                        // Just outside and just inside the window of 0.4.
                        {1.45, {1, 0, 3, -5}},  {1.62, {1, -5, 3, -5}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selector);
    m->SELSIG.SetValue(c.selector);
    EXPECT_EQ(Residuals(problem), c.residuals);
    // The sum reads SIG and not INPUT_, so it stays 1 + 0 + 3 = 4 whatever the selector picks.
    EXPECT_EQ(m->Sigma142410000(), 4.0);
    for (int row = 0; row < 4; ++row) EXPECT_EQ(problem.EvaluateRow(row), c.residuals[static_cast<std::size_t>(row)]);
  }
}

TEST(SignalSelector, PassesTheEquationChecksAndSolvesItsDefaults) {
  // "0" covers the empty arrays: only the output row remains, its sum is 0 and OUTPUT_ must solve
  // to 0.
  for (const char* n : {"2", "3", "0"})
    for (double selector : {1.0, 2.3, 1.5}) {
      SCOPED_TRACE(std::string(n) + " inputs, selector " + std::to_string(selector));
      auto* m = new QV_SIGNALSELECTOR(true);
      hlx::Problem problem(m);
      std::string error;
      ASSERT_TRUE(problem.SetValue("NSIGNAL", n, &error)) << error;
      ASSERT_EQ(problem.Build(), 0) << problem.Error();
      m->SELSIG.SetValue(selector);
      CheckEquations(problem, {.points = 0});
      CheckLocalCounts(*m, problem);
      // Distinct multiples of ten let the solved output show which input came through.
      for (int i = 1; i <= std::atoi(n); ++i) (*m->INPUT_)(i).SetValue(10.0 * i);
      hlx::SolveReport report = hlx::Solve(problem);
      EXPECT_TRUE(report.converged) << report.message;
      // Repeats the window rule by hand: 2.3 rounds to 2 and is 0.3 away, so input 2 is chosen;
      // 1.5 is 0.5 from its nearest integer, so none is. A choice beyond the number of inputs also
      // expects 0, as with 2.3 and no inputs.
      const int chosen = std::fabs(selector - std::round(selector)) < 0.4 ? static_cast<int>(std::round(selector)) : 0;
      EXPECT_NEAR(m->OUTPUT_.fv(), chosen >= 1 && chosen <= std::atoi(n) ? 10.0 * chosen : 0.0, 1e-9);
    }
}

TEST(SignalSelector, AssignsItsDefaultsWithTheirStatementNumbers) {
  auto* m = new QV_SIGNALSELECTOR(true);
  hlx::Problem problem(m);
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  EXPECT_EQ((*m->NSIGNAL).fv(), 2);
  EXPECT_EQ((*m->NSIGNAL).AssignedStatement(), 3);
  EXPECT_EQ(m->SELSIG.SPEC().Spec(), QV_SPECFIXED);
  EXPECT_EQ(m->SELSIG.fv(), 1.0);
  // With the default of two signals the selector is bounded to 1 through 2, the indices that
  // exist.
  EXPECT_EQ(m->SELSIG.Lower(), 1.0);
  EXPECT_EQ(m->SELSIG.Upper(), 2.0);
  EXPECT_EQ(m->SELSIG.UPPER().AssignedStatement(), 7);
  for (int i = 1; i <= 2; ++i) {
    EXPECT_EQ((*m->INPUT_)(i).SPEC().Spec(), QV_SPECFIXED);
    EXPECT_EQ((*m->INPUT_)(i).fv(), 0.0);
  }
  EXPECT_EQ(m->QV_INPUT__SET1.AssignedStatement(), 1);
  EXPECT_EQ(m->QV_SIG_SET1.AssignedStatement(), 2);
}

TEST(Scripts, EachScriptedBlockServesItsInitializeScript) {
  struct Case {
    QV_ModelType* model;
    std::size_t length;
    const char* firstLine;
    const char* lastLine;
  };
  auto* compare = new QV_LOGICCOMPARE(true);
  auto* selector = new QV_SIGNALSELECTOR(true);
  // Neither problem is built here: a script can be asked for before set-up.
  hlx::Problem a(compare), b(selector);
  const Case cases[] = {
      {compare, 478, "' Initialize controller parameters using steady state values\n", "  Output_.value = 0\n"},
      {selector, 321, "' Initialize controller parameters using steady state values\n", "Output_.value = Out\n"},
  };
  for (const Case& c : cases) {
    const char16_t* text = c.model->Script(u"Initialize", 0);
    ASSERT_NE(text, nullptr);
    const std::string s = Text(text);
    EXPECT_EQ(s.size(), c.length);
    EXPECT_TRUE(s.starts_with(c.firstLine)) << s;
    EXPECT_TRUE(s.ends_with(c.lastLine)) << s;
    // Compares the pointers, not the text. The name matches in any case, and the second call must
    // return the same buffer as the first.
    EXPECT_EQ(c.model->Script(u"INITIALIZE", 1), text) << "built once, served again";
    EXPECT_EQ(c.model->Script(u"Reconcile", 0), nullptr);
  }
  // Any instance reads the one list.
  auto* other = new QV_LOGICCOMPARE(true);
  hlx::Problem c(other);
  EXPECT_EQ(other->Script(u"Initialize", 0), compare->Script(u"Initialize", 0));
  EXPECT_EQ(QV_LOGICCOMPARE::StaticScript(u"Initialize", 0), compare->Script(u"Initialize", 0));
}

}  // namespace
