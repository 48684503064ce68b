// The stand-in host's solver on a model of two equations in X and Y whose
// functions a test chooses: terms without a column are passed over, a
// singular Jacobian takes the fallback step, and a point where a value is
// not finite is never taken.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>

#include "basalt/generic.h"
#include "hlxexp/session.h"
#include "hlxexp/solver.h"
#include "types/variables/variable_types.h"

namespace {

struct Functions {
  // Residuals of the two rows, and their derivatives by X and by Y.
  std::function<double(double, double)> r0, r1;
  std::function<double(double, double)> d0x, d0y, d1x, d1y;
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Rows "First" (X and Y, and a term without a column whose value would
// wreck any step that took it) and "Second" (X and Y).
class QV_TWOROWS : public QV_GENERICMODEL {
 public:
  explicit QV_TWOROWS(Functions f) : QV_GENERICMODEL(false), m_f(std::move(f)) {
    QV_GENERICMODEL::Construct();
    x.AddProperty(this, "X", nullptr, QV_DIRNONE, false);
    y.AddProperty(this, "Y", nullptr, QV_DIRNONE, false);
  }
  int SetUpEquations() override {
    int n = QV_GENERICMODEL::SetUpEquations();
    m_group = m_stLastGroup + 1;
    SetGroupLimits(m_group);
    QV_VarParam* const none = nullptr;
    QV_VarParam* const a = &x;
    QV_VarParam* const b = &y;
    for (QV_VarParam* v : {a, b, none, a, b}) AddNonZero(v);
    return SetLocalEqnCount(n + 2);
  }
  int JacPattern(int*& rows, int*& cols, QV_EquationType** e) override {
    ResetExpressions();
    int n = QV_GENERICMODEL::JacPattern(rows, cols, e);
    AddEquation("First", n, m_group);
    AddTerm(&x, rows, cols, n - 1);
    AddTerm(&y, rows, cols, n - 1);
    AddTerm(static_cast<QV_VarParam*>(nullptr), rows, cols, n - 1);
    AddEquation("Second", n, m_group);
    AddTerm(&x, rows, cols, n - 1);
    AddTerm(&y, rows, cols, n - 1);
    return n;
  }
  int Residuals(double* r, int group, int pos) override {
    pos = QV_GENERICMODEL::Residuals(r, group, pos);
    r[pos++] = m_f.r0(x.fv(), y.fv());
    r[pos++] = m_f.r1(x.fv(), y.fv());
    return pos;
  }
  int Jacobian(double* v, int group, int pos) override {
    pos = QV_GENERICMODEL::Jacobian(v, group, pos);
    const double a = x.fv(), b = y.fv();
    for (double d : {m_f.d0x(a, b), m_f.d0y(a, b), 1e300, m_f.d1x(a, b), m_f.d1y(a, b)}) v[pos++] = d;
    return pos;
  }
  QV_NOTYPE x, y;
  Functions m_f;
  int m_group = 0;
};

struct Solved {
  QV_TWOROWS* model;
  hlx::Problem problem;
  hlx::SolveReport report;
  Solved(Functions f, double x, double y) : model(new QV_TWOROWS(std::move(f))), problem(model) {
    EXPECT_EQ(problem.Build(), 0) << problem.Error();
    model->x.SetValue(x);
    model->y.SetValue(y);
    report = hlx::Solve(problem);
  }
};

// X + Y = 3 and X Y^2 = 3; the Jacobian is singular where Y = 2 X.
Functions Curve() {
  return {[](double x, double y) { return x + y - 3.0; }, [](double x, double y) { return x * y * y - 3.0; },
          [](double, double) { return 1.0; },             [](double, double) { return 1.0; },
          [](double, double y) { return y * y; },         [](double x, double y) { return 2.0 * x * y; }};
}

TEST(Solver, PassesOverTermsWithoutAColumn) {
  Solved s(Curve(), 1.5, 1.5);
  ASSERT_TRUE(s.report.square) << s.report.message;
  EXPECT_EQ(s.report.unknowns, 2);
  ASSERT_TRUE(s.report.converged) << s.report.message;
  EXPECT_NEAR(s.model->x.fv() * s.model->y.fv() * s.model->y.fv(), 3.0, 1e-9);
}

TEST(Solver, TakesTheFallbackStepWhereTheJacobianIsSingular) {
  Solved s(Curve(), 1.0, 2.0);
  ASSERT_TRUE(s.report.converged) << s.report.message;
  ASSERT_GE(s.report.iterations.size(), 2u);
  EXPECT_TRUE(s.report.iterations[1].fallback);
  EXPECT_NEAR(s.model->x.fv() + s.model->y.fv(), 3.0, 1e-9);
  EXPECT_NEAR(s.model->x.fv() * s.model->y.fv() * s.model->y.fv(), 3.0, 1e-9);
}

// ln X = 1 from X = 10: the full Newton step lands at X < 0, where the
// residual is not a number; a shorter one is taken.
TEST(Solver, NeverStepsWhereAResidualIsNotFinite) {
  Functions f{[](double x, double) { return std::log(x) - 1.0; }, [](double, double y) { return y - 2.0; },
              [](double x, double) { return 1.0 / x; },            [](double, double) { return 0.0; },
              [](double, double) { return 0.0; },                  [](double, double) { return 1.0; }};
  Solved s(f, 10.0, 0.0);
  ASSERT_TRUE(s.report.converged) << s.report.message;
  EXPECT_LT(s.report.iterations[1].damping, 1.0);
  EXPECT_NEAR(s.model->x.fv(), std::exp(1.0), 1e-9);
}

// exp(-X) = 1e-12 from X = 0 (Y = 2 solved): each full Newton step moves X by about 1 and
// leaves e^-2 of the merit, so the step is lengthened (doubled while the
// merit keeps falling): the trace's damping is the multiple of the Newton
// step taken, above 1 here, as the README says of its Damping column.
TEST(Solver, LengthensAFullStepThatLowersTheResidualsOnlyALittle) {
  Functions f{[](double x, double) { return std::exp(-x) - 1e-12; }, [](double, double y) { return y - 2.0; },
              [](double x, double) { return -std::exp(-x); },         [](double, double) { return 0.0; },
              [](double, double) { return 0.0; },                      [](double, double) { return 1.0; }};
  Solved s(f, 0.0, 2.0);
  ASSERT_TRUE(s.report.converged) << s.report.message;
  ASSERT_GE(s.report.iterations.size(), 2u);
  EXPECT_GE(s.report.iterations[1].damping, 2.0);
  EXPECT_GT(s.model->x.fv(), 20.0);  // where exp(-X) is within the tolerance of 1e-12

  std::ifstream in(BRINDLE_README);
  const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t damping = readme.find("`Damping` the");
  ASSERT_NE(damping, std::string::npos);
  const std::string said = readme.substr(damping, 300);
  EXPECT_EQ(said.find("fraction of that step"), std::string::npos) << said;
  EXPECT_NE(said.find("2, 4, ..."), std::string::npos) << said;
}

// A residual or derivative that is not finite where the solve starts stops
// it there, naming the row; nothing is changed.
TEST(Solver, StopsWhereTheStartCannotBeEvaluated) {
  Functions residual = Curve();
  residual.r1 = [](double, double) { return kNaN; };
  Solved r(residual, 1.5, 1.5);
  EXPECT_FALSE(r.report.converged);
  EXPECT_EQ(r.report.message,
            "the residuals could not be evaluated: Residuals of the top model: equation 1 \"Second\" (group 1) is NaN");
  EXPECT_EQ(r.model->x.fv(), 1.5);

  Functions derivative = Curve();
  derivative.d0y = [](double, double) { return std::numeric_limits<double>::infinity(); };
  Solved d(derivative, 1.5, 1.5);
  EXPECT_FALSE(d.report.converged);
  EXPECT_EQ(d.report.message,
            "the Jacobian could not be evaluated: Jacobian of the top model: equation 0 \"First\" (group 1) by Y is "
            "infinite");
  EXPECT_EQ(d.model->y.fv(), 1.5);
}

// X + 2 Y = 5 s and X Y = 3 s^2, whose root near the start is X = 3 s,
// Y = s: converged means each row holds against its own terms at the
// root's size, so the root is right to the tolerance relative to its
// values at any magnitude (a test absolute below 1 would take the start at
// s = 1e-20, where every residual is below 1e-10).
TEST(Solver, ConvergesEachRowAgainstItsOwnTermsAtAnyMagnitude) {
  for (const double s : {1e-20, 1e-12, 1.0, 1e6}) {
    SCOPED_TRACE(s);
    Functions f{[s](double x, double y) { return x + 2.0 * y - 5.0 * s; },
                [s](double x, double y) { return x * y - 3.0 * s * s; },
                [](double, double) { return 1.0; },
                [](double, double) { return 2.0; },
                [](double, double y) { return y; },
                [](double x, double) { return x; }};
    Solved r(f, 2.9 * s, 1.1 * s);
    ASSERT_TRUE(r.report.converged) << r.report.message;
    EXPECT_NEAR(r.model->x.fv(), 3.0 * s, 1e-9 * 3.0 * s);
    EXPECT_NEAR(r.model->y.fv(), s, 1e-9 * s);
    EXPECT_GT(r.report.iterations.size(), 1u);
    EXPECT_LE(r.report.iterations.back().scaled, 1e-10);
  }
}

// X^2 + 1 = 0 has no root: the merit's least point is X = 0, where no step
// lowers it; the report names the row left.
TEST(Solver, NamesTheEquationsThatDoNotFall) {
  Functions f{[](double x, double) { return x * x + 1.0; }, [](double, double y) { return y - 2.0; },
              [](double x, double) { return 2.0 * x; },     [](double, double) { return 0.0; },
              [](double, double) { return 0.0; },           [](double, double) { return 1.0; }};
  Solved s(f, 0.5, 0.0);
  EXPECT_FALSE(s.report.converged);
  ASSERT_EQ(s.report.unsolvedEquations.size(), 1u) << s.report.message;
  EXPECT_EQ(s.report.unsolvedEquations[0].rfind("row 0 First: scaled residual ", 0), 0u);
  EXPECT_TRUE(s.report.atBound.empty());
  // Stopped, but with no unknown held at a bound.
  EXPECT_FALSE(s.report.stoppedAtBounds);
}

}  // namespace
