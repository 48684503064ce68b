// Statement tables beyond plain links: products and quotients with repeated
// occurrences, literals, negation, labels, structural conditions and loops,
// on a model made for the test.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <sstream>

#include "basalt/generic.h"
#include "frame/container.h"
#include "support/model_checks.h"
#include "support/variable_bank.h"
#include "types/variables/variable_types.h"

using TESTBANK = brindle::testing::VariableBank<QV_POWER, 3>;

#define QV_TESTMIXTURE_MEMBERS(M)           \
  M(Prop, QV_POWER, RHO, "Density")         \
  M(Prop, QV_POWER, LF1, "Liquid fraction") \
  M(Prop, QV_POWER, RHOL1, "Density 1")     \
  M(Prop, QV_POWER, RHOL2, "Density 2")     \
  M(Prop, QV_POWER, A, nullptr)             \
  M(Prop, QV_LOGICALPARAMETER, EXTRA, "Extra equation") \
  M(Prop, TESTBANK, X, "Bank")              \
  M(Prop, TESTBANK, Y, "Bank")

class QV_TESTMIXTURE : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, TESTMIXTURE, QV_GENERICMODEL, QV_TESTMIXTURE_MEMBERS)
};

using namespace brindle::st;

template <>
struct brindle::Tables<QV_TESTMIXTURE> {
  using S = QV_TESTMIXTURE;
  static constexpr auto RHO = var(&S::RHO);
  static constexpr auto LF1 = var(&S::LF1);
  static constexpr auto RHOL1 = var(&S::RHOL1);
  static constexpr auto RHOL2 = var(&S::RHOL2);
  static constexpr auto A = var(&S::A);
  static constexpr auto X = var(at<0>(&S::X));
  static constexpr auto Y = var(at<0>(&S::Y));
  static constexpr auto extra = [](const S& s) { return s.EXTRA.v(); };
  static constexpr auto bank = [](const S&) { return Range{1, 3}; };

  static constexpr auto equations = Table(
      Group(Eq(1, RHO * (LF1 / RHOL1 + (1 - LF1) / RHOL2))),
      Group(Eq("Phase_fractions", -1.0 * A + 2.5, A * A / RHO),  //
            If(extra, Eq(A, LF1 - RHO))),
      Group(ForEach(bank, Eq(Y, X * X - A))),
      Group(Residual(-1.0 + A)));
  static constexpr auto assignments = Assignments();
};

BRINDLE_CONTAINER_DEFINITIONS(TESTMIXTURE, QV_TESTMIXTURE_MEMBERS)

namespace {

std::string Tree(const std::vector<hlx::ExprNode>& nodes) {
  std::ostringstream out;
  for (const auto& n : nodes) {
    switch (n.kind) {
      case hlx::ExprNode::Op: out << n.code << ' '; break;
      case hlx::ExprNode::Variable: out << n.variable->Name() << ' '; break;
      case hlx::ExprNode::Integer: out << 'i' << n.integer << ' '; break;
      case hlx::ExprNode::Real: out << 'r' << n.real << ' '; break;
      case hlx::ExprNode::Text: out << "t "; break;
    }
  }
  return out.str();
}

struct Mixture : ::testing::Test {
  QV_TESTMIXTURE* model = new QV_TESTMIXTURE;
  hlx::Problem problem{model};
  void SetUp() override {
    double values[] = {800, 0.3, 1000, 700, 1.5};
    QV_REALVARIABLE* vars[] = {&model->RHO, &model->LF1, &model->RHOL1, &model->RHOL2, &model->A};
    for (int i = 0; i < 5; ++i) vars[i]->SetValue(values[i]);
    for (int i = 1; i <= 3; ++i) {
      model->X(i).SetValue(i);
      model->Y(i).SetValue(10 * i);
    }
  }
};

TEST_F(Mixture, StatementsNumberLabelsAndGroups) {
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  int b = model->m_GroupBase;
  std::vector<std::pair<std::string, int>> rows;
  for (const auto& r : problem.Rows()) rows.emplace_back(r.label, r.group - b);
  EXPECT_EQ(rows, (std::vector<std::pair<std::string, int>>{{"QV_Eqn1", 1},
                                                            {"Phase_fractions", 2},
                                                            {"QV_Eqn4", 3},
                                                            {"QV_Eqn4", 3},
                                                            {"QV_Eqn4", 3},
                                                            {"QV_Eqn5", 4}}))
      << "the condition fails: statement 3 has no instance, and keeps its number";
  std::string error;
  ASSERT_TRUE(problem.SetValue("EXTRA", "true", &error)) << error;
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  EXPECT_EQ(problem.Rows()[2].label, "QV_Eqn3");
  EXPECT_EQ(problem.EquationCount(), 7);
  EXPECT_EQ(model->m_LocalEqnCount, 7);
}

TEST_F(Mixture, RepeatedOccurrencesHaveEntriesOfTheirOwn) {
  ASSERT_EQ(problem.Build(), 0);
  std::vector<double> r, j;
  ASSERT_TRUE(problem.Residuals(r));
  ASSERT_TRUE(problem.Jacobian(j));
  double rho = 800, lf = 0.3, r1 = 1000, r2 = 700;
  EXPECT_DOUBLE_EQ(r[0], 1 - rho * (lf / r1 + (1 - lf) / r2));
  std::vector<std::string> names;
  for (int k = 0; k < 5; ++k) names.push_back(problem.Columns()[static_cast<std::size_t>(problem.Pattern()[static_cast<std::size_t>(k)].column)]->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"RHO", "LF1", "RHOL1", "LF1", "RHOL2"}));
  EXPECT_DOUBLE_EQ(j[0], -(lf / r1 + (1 - lf) / r2));
  EXPECT_DOUBLE_EQ(j[1], -rho / r1) << "LF1 through its first occurrence";
  EXPECT_DOUBLE_EQ(j[2], rho * lf / (r1 * r1));
  EXPECT_DOUBLE_EQ(j[3], rho / r2) << "LF1 through its second occurrence";
  EXPECT_DOUBLE_EQ(j[4], rho * (1 - lf) / (r2 * r2));
  EXPECT_DOUBLE_EQ(r[1], -1.5 + 2.5 - 1.5 * 1.5 / 800);
  EXPECT_DOUBLE_EQ(r[2], 10 - (1 - 1.5));
  EXPECT_DOUBLE_EQ(r[4], 30 - (9 - 1.5));
  EXPECT_DOUBLE_EQ(r[5], 0.5);
}

TEST_F(Mixture, PrefixTreesTellIntegersFromReals) {
  ASSERT_EQ(problem.Build(), 0);
  const auto& eqs = model->Equations();
  EXPECT_EQ(Tree(eqs[0].expr), "20 i1 21 RHO 19 22 LF1 RHOL1 22 20 i1 LF1 RHOL2 ");
  EXPECT_EQ(Tree(eqs[1].expr), "20 19 21 r-1 A r2.5 22 21 A A RHO ");
  EXPECT_EQ(Tree(eqs[2].expr), "20 1 20 21 1 1 A ");
  EXPECT_EQ(Tree(eqs[5].expr), "19 r-1 A ");
}

TEST_F(Mixture, PassesTheEquationChecksInEveryStructure) {
  for (const char* extra : {"false", "true"}) {
    SCOPED_TRACE(std::string("EXTRA ") + extra);
    std::string error;
    ASSERT_TRUE(problem.SetValue("EXTRA", extra, &error)) << error;
    brindle::testing::CheckEquations(problem);
    brindle::testing::CheckLocalCounts(*model, problem);
  }
}

// A model written by hand whose Jacobian disagrees with its residual: the
// checks must notice.
class QV_WRONGMODEL : public QV_GENERICMODEL {
 public:
  QV_WRONGMODEL() : QV_GENERICMODEL(false) {
    QV_GENERICMODEL::Construct();
    x.AddProperty(this, "X", nullptr, QV_DIRNONE, false);
  }
  int SetUpEquations() override {
    int n = QV_GENERICMODEL::SetUpEquations();
    m_GroupBase = m_stLastGroup;
    SetGroupLimits(m_GroupBase + 1);
    AddNonZero(&x);
    return SetLocalEqnCount(n + 1);
  }
  int JacPattern(int*& rows, int*& cols, QV_EquationType** e) override {
    ResetExpressions();
    int n = QV_GENERICMODEL::JacPattern(rows, cols, e);
    AddEquation("QV_Eqn1", n, m_GroupBase + 1);
    if (twoTerms) {
      AddOp(EOp_Times, n - 1);
      AddTerm(&x, rows, cols, n - 1);
      AddTerm(&x, rows, cols, n - 1);  // an entry SetUpEquations did not register
    } else {
      AddOp(EOp_Square, n - 1);
      AddTerm(&x, rows, cols, n - 1);
    }
    return n;
  }
  int Residuals(double* r, int g, int pos) override {
    int p = QV_GENERICMODEL::Residuals(r, g, pos);
    if (ContainsGroup(g)) r[p] = x.fv() * x.fv();
    return p + 1;
  }
  int Jacobian(double* v, int g, int pos) override {
    int p = QV_GENERICMODEL::Jacobian(v, g, pos);
    if (ContainsGroup(g)) v[p] = 1.0;  // should be 2x
    return p + 1;
  }
  QV_POWER x;
  int m_GroupBase = 0;
  bool twoTerms = false;
};

TEST(EquationChecks, CatchAPatternThatDisagreesAndAWrongDerivative) {
  auto* model = new QV_WRONGMODEL;
  hlx::Problem problem(model);
  model->twoTerms = true;
  EXPECT_NE(problem.Build(), 0) << "two pattern entries for one registered non-zero";
  EXPECT_NE(problem.Error().find("described 2 entries"), std::string::npos) << problem.Error();

  model->twoTerms = false;
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  ::testing::TestPartResultArray failures;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    brindle::testing::CheckEquations(problem);
  }
  ASSERT_GT(failures.size(), 0);
  for (int i = 0; i < failures.size(); ++i)
    EXPECT_NE(std::string(failures.GetTestPartResult(i).message()).find("analytic 1"), std::string::npos)
        << "only the derivative is wrong: " << failures.GetTestPartResult(i).message();
}

}  // namespace
