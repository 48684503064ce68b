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
