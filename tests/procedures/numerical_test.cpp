// Numerical-function procedures: the declarations, the log-mean
// temperature difference's buffer, values, limit and analytic Jacobian, and
// the Gaussian and integer part with their differenced rows.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "procedures/numerical.h"
#include "procedures/scalar_calls.h"

namespace {

using namespace call_model;
namespace nm = brindle::proc::numerical;

using Numerical = ScalarCalls;

TEST(NumericalDeclarations, RowsGiveTheirNamesTablesAndPolicies) {
  ExpectDeclaration<QVProc_PGAUSS, nm::kPGAUSS>({"XJ55IF_spgauss", "brindle", 2, {4, 4}, {0, 0}, {0}}, "PGAUSS");
  ExpectDeclaration<QVProc_PINT, nm::kPINT>({"XJ55IF_spint", "brindle", 2, {4, 4}, {0, 0}, {1}}, "PINT");
  // The arrangement is the fifth argument and has type 5, while the four temperatures and the
  // output have type 4.
  ExpectDeclaration<QVProc_PLMTD, nm::kPLMTD>(
      {"XJ55IF_splmtd", "brindle", 1, {4, 4, 4, 4, 5, 4}, std::vector<int>(6, 0), {0, 0, 0, 0, 0}, false, false,
       false, true},
      "PLMTD");
}

TEST_F(Numerical, LogMeanOfBothArrangementsAndItsLimit) {
  // Four temperatures take one unit apiece and the text takes five, 4 + 5 = 9; the output makes it
  // 10.
  EXPECT_EQ(Finalized<QVProc_PLMTD>({150.0, 90.0, 20.0, 60.0, "Countercurrent"}, 1), std::make_pair(9, 10));
  // Usable for unequal differences of one sign. At a = b it would be 0/0, which is why the equal
  // case below states 60.0 outright.
  const auto lm = [](double a, double b) { return (a - b) / std::log(a / b); };
  // Countercurrent pairs hot inlet with cold outlet: 150 - 60 = 90 and 90 - 20 = 70. Cocurrent
  // pairs the inlets: 150 - 20 = 130 and 90 - 60 = 30. In the last case the cold side is hotter,
  // both differences are negative and so is the mean. The mixed spellings show that case does not
  // matter.
  struct Case {
    double hotIn, hotOut, coldIn, coldOut;
    const char* arrangement;
    double expected;
  } cases[] = {
      {150.0, 90.0, 20.0, 60.0, "Countercurrent", lm(90.0, 70.0)},
      {150.0, 90.0, 20.0, 60.0, "cocurrent", lm(130.0, 30.0)},
      {150.0, 90.0, 30.0, 90.0, "Countercurrent", 60.0},          // equal differences: the difference itself
      {150.0, 90.0, 30.0 + 1e-9, 90.0, "COUNTERCURRENT", 60.0 - 0.5e-9},  // nearly equal
      {20.0, 60.0, 150.0, 90.0, "Countercurrent", -lm(70.0, 90.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.arrangement << " " << c.coldIn);
    QVProc_PLMTD* p = Make<QVProc_PLMTD>({c.hotIn, c.hotOut, c.coldIn, c.coldOut, c.arrangement}, 1);
    EXPECT_NEAR(Value(*p), c.expected, 1e-12 * std::fabs(c.expected));
    p->Release();
  }
  // A cold outlet of 160 gives differences of -10 and 70, and one of 150 gives 0 and 70; neither
  // pair has a logarithmic mean. The third case has sound temperatures and an unknown arrangement.
  struct Failing {
    double coldOut;
    const char* arrangement;
  } failing[] = {{160.0, "Countercurrent"}, {150.0, "Countercurrent"}, {60.0, "Crossflow"}};
  for (const Failing& f : failing) {
    QVProc_PLMTD* p = Make<QVProc_PLMTD>({150.0, 90.0, 20.0, f.coldOut, f.arrangement}, 1);
    int rc = 0;
    Values(*p, rc);
    EXPECT_LT(rc, 0) << f.coldOut << " " << f.arrangement;
    p->Release();
  }
}

TEST_F(Numerical, LogMeanJacobianComesFromTheRoutineWithoutPerturbedCalls) {
  // The third case has differences of 60 and 59.99999, where the quotient of two tiny numbers
  // would lose digits, so it tests the derivatives near the limit.
  struct Case {
    double coldIn, coldOut;
    const char* arrangement;
  } cases[] = {{20.0, 60.0, "Countercurrent"}, {20.0, 60.0, "Cocurrent"}, {30.0 + 1e-5, 90.0, "Countercurrent"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.arrangement << " " << c.coldIn);
    // The pointers are kept so that the central differences can move the same variables the call
    // was registered with.
    std::vector<QV_NOTYPE*> in = {&m.Var(150.0), &m.Var(90.0), &m.Var(c.coldIn), &m.Var(c.coldOut)};
    QV_STRINGPARAMETER& arrangement = m.Text(c.arrangement);
    const std::vector<In> args = {in[0], in[1], in[2], in[3], &arrangement};
    // Four temperatures and the output give 5 entries in 1 equation.
    EXPECT_EQ(m.Count<QVProc_PLMTD>([&](auto& d) { Scalars(d, args, {&m.Var(0.0)}); }), std::make_pair(5, 1))
        << "the text adds no column";
    QVProc_PLMTD* p = Make<QVProc_PLMTD>(args, 1);
    // Read after registration, so that the difference below covers the evaluations of the
    // comparison alone.
    const int before = RoutineCalls("brindle", "XJ55IF_splmtd");
    ExpectCentralDifferences(*p, 1, in, 1e-6, "log mean");
    EXPECT_EQ(RoutineCalls("brindle", "XJ55IF_splmtd") - before, 1 + 2 * 4)
        << "one call for residuals and Jacobian, then two per central difference";
    p->Release();
  }
}

TEST_F(Numerical, GaussianAndIntegerPartAreDifferencedOverAVariableOnly) {
  const double pi = std::acos(-1.0);
  QV_NOTYPE& x = m.Var(0.7);
  QVProc_PGAUSS* gauss = Make<QVProc_PGAUSS>({&x}, 1);
  // The exponent is 0.7 squared over 2, which is 0.245.
  EXPECT_NEAR(Value(*gauss), std::exp(-0.245) / std::sqrt(2 * pi), 1e-15);
  ExpectCentralDifferences(*gauss, 1, {&x}, 1e-5, "Gaussian");
  gauss->Release();

  // The integer part cuts towards zero: -2.7 gives -2, not the floor -3, and -0.2 gives 0.
  struct Case {
    double x, y;
  } cases[] = {{2.7, 2.0}, {-2.7, -2.0}, {5.0, 5.0}, {-0.2, 0.0}};
  for (const Case& c : cases) {
    x.SetValue(c.x);
    QVProc_PINT* p = Make<QVProc_PINT>({&x}, 1);
    EXPECT_EQ(Value(*p), c.y) << c.x;
    std::vector<double> j(2, -7.0);
    int pos = 0;
    EXPECT_EQ(p->Jacobian(j.data(), pos), 0);
    // The entries are the output's 1.0 and the input's slope of 0. At 5.0 a backward step would
    // fall to 4 and give a large slope, so this case pins the direction of the step.
    EXPECT_EQ(j, (std::vector<double>{1.0, 0.0})) << c.x << ": a forward step within one whole number";
    p->Release();
  }
  QVProc_PGAUSS* constant = Make<QVProc_PGAUSS>({0.7}, 1);
  // Two slots are offered though one entry is expected; pos tells how many were written.
  std::vector<double> j(2, -7.0);
  int pos = 0;
  Value(*constant);
  EXPECT_EQ(constant->Jacobian(j.data(), pos), 0);
  EXPECT_EQ(pos, 1) << "a constant input: the 1.0 alone";
  EXPECT_EQ(j[0], 1.0);
  constant->Release();
}

}  // namespace
