// The stand-in host's equation bookkeeping: groups sized by what a model
// registers, whichever way it opens them, and the non-zero tally.
#include <gtest/gtest.h>

#include "basalt/generic.h"
#include "hlxexp/session.h"
#include "types/variables/variable_types.h"

namespace {

// Three equations x = y in one group, opened once or before each equation.
class QV_OPENINGMODEL : public QV_GENERICMODEL {
 public:
  explicit QV_OPENINGMODEL(bool openEach) : QV_GENERICMODEL(false), m_openEach(openEach) {
    QV_GENERICMODEL::Construct();
    x.AddProperty(this, "X", nullptr, QV_DIRNONE, false);
    y.AddProperty(this, "Y", nullptr, QV_DIRNONE, false);
  }
  int SetUpEquations() override {
    int n = QV_GENERICMODEL::SetUpEquations();
    m_base = m_stLastGroup;
    if (!m_openEach) SetGroupLimits(m_base + 1);
    for (int k = 0; k < 3; ++k) {
      if (m_openEach) SetGroupLimits(m_base + 1);
      ++n;
      AddNonZero(&x);
      AddNonZero(&y);
    }
    return SetLocalEqnCount(n);
  }
  int JacPattern(int*& rows, int*& cols, QV_EquationType** e) override {
    ResetExpressions();
    int n = QV_GENERICMODEL::JacPattern(rows, cols, e);
    for (int k = 0; k < 3; ++k) {
      AddEquation("QV_Eqn1", n, m_base + 1);
      AddOp(EOp_Minus, n - 1);
      AddTerm(&x, rows, cols, n - 1);
      AddTerm(&y, rows, cols, n - 1);
    }
    return n;
  }
  QV_POWER x, y;
  bool m_openEach;
  int m_base = 0;
};

TEST(HostBookkeeping, GroupSizesComeFromWhatIsRegisteredNotFromOpenings) {
  for (bool openEach : {false, true}) {
    SCOPED_TRACE(openEach ? "opened before each equation" : "opened once");
    auto* model = new QV_OPENINGMODEL(openEach);
    hlx::Problem problem(model);
    ASSERT_EQ(problem.Build(), 0) << problem.Error();
    ASSERT_EQ(model->Groups().size(), 1u);
    EXPECT_EQ(model->Groups()[0].equations, 3);
    EXPECT_EQ(model->Groups()[0].entries, 6);
    EXPECT_EQ(model->m_NZTally, 6);
    int pos = 10;
    model->AddEqnsInGroup(model->m_base + 1, pos);
    EXPECT_EQ(pos, 13);
    model->AddNZsandProcsInGroup(model->m_base + 1, pos);
    EXPECT_EQ(pos, 19);
  }
}

}  // namespace

namespace {
// A model that describes what a test gives it.
class Describer : public QV_ModelTypeEx {
 public:
  using QV_ModelType::AddConditional;
  int count = 0;
  // An equation whose residual is the constant value.
  void Leaf(const char* label, double value) {
    const int at = count;
    AddEquation(label, count, 1);
    AddTerm(value, at);
  }
  // A condition that holds while the variable is above 0.
  void Condition(int start, const char* label, int depth, QV_REALVARIABLE& v) {
    int* none = nullptr;
    AddCondExpress(start, label, depth);
    AddOp(EOp_Greater, start);
    AddTerm(&v, none, none, start);
    AddTerm(0, start);
    EndCondExpress(start);
  }
};

// Nested alternatives: the host evaluates the leaf whose conditions hold,
// from the outermost in. The tree: a (depth 1) THEN [b (depth 2) THEN 11
// ELSE 13] ELSE [c (depth 2) THEN 14 ELSE 16], after a plain equation and
// before another.
TEST(HostBookkeeping, NestedAlternativesEvaluateTheLeafWhoseConditionsHold) {
  Describer m;
  QV_REALVARIABLE a, b, c;
  m.ResetExpressions();
  m.Leaf("plain", 1.0);
  const int e0 = m.count;
  m.Leaf("QV_Eqn11", 11.0);
  m.AddConditional();
  m.Condition(e0, "QV_If5", 2, b);
  m.count = e0;
  m.Leaf("QV_Eqn13", 13.0);
  m.AddConditional();
  m.AddConditional();
  m.Condition(e0, "QV_If4", 1, a);
  m.count = e0;
  m.Leaf("QV_Eqn14", 14.0);
  m.AddConditional();
  m.Condition(e0, "QV_If7", 2, c);
  m.count = e0;
  m.Leaf("QV_Eqn16", 16.0);
  m.AddConditional();
  m.AddConditional();
  m.Leaf("after", 2.0);
  ASSERT_EQ(m.count, 3);
  struct Case {
    double a, b, c, value;
  };
  for (const Case& k : {Case{1, 1, 1, 11}, Case{1, -1, 1, 13}, Case{-1, 1, 1, 14}, Case{-1, 1, -1, 16}}) {
    a.SetValue(k.a);
    b.SetValue(k.b);
    c.SetValue(k.c);
    EXPECT_EQ(m.Evaluate(0), 1.0);
    EXPECT_EQ(m.Evaluate(1), k.value) << k.a << " " << k.b << " " << k.c;
    EXPECT_EQ(m.Evaluate(2), 2.0);
  }
  // Descriptions out of order evaluate to something, and end.
  Describer odd;
  odd.ResetExpressions();
  odd.AddConditional();
  odd.Condition(0, "QV_If1", 3, a);
  odd.Leaf("x", 5.0);
  odd.Condition(0, "QV_If2", -1, a);
  odd.AddConditional();
  odd.Condition(7, "QV_If3", 1000, a);
  odd.Leaf("y", 6.0);
  odd.AddConditional();
  odd.AddConditional();
  for (int e = -1; e < 3; ++e) (void)odd.Evaluate(e);
}
}  // namespace
