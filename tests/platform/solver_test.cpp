// The stand-in host's solver on a model of two equations in X and Y whose
// functions a test chooses: terms without a column are passed over, a
// singular Jacobian takes the fallback step, and a point where a value is
// not finite is never taken; and on rows over more unknowns (QV_ROWS),
// solved block by block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "basalt/generic.h"
#include "hlxexp/session.h"
#include "hlxexp/solver.h"
#include "support/rows_model.h"
#include "types/variables/variable_types.h"

namespace {

struct Functions {
  // Residuals of the two rows, and their derivatives by X and by Y; the
  // first row's second term in X, where given (0 where not).
  std::function<double(double, double)> r0, r1;
  std::function<double(double, double)> d0x, d0y, d1x, d1y;
  std::function<double(double, double)> d0x2 = nullptr;
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Rows "First" (X and Y, a term without a column whose value would wreck
// any step that took it, and X once more) and "Second" (X and Y).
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
    for (QV_VarParam* v : {a, b, none, a, a, b}) AddNonZero(v);
    return SetLocalEqnCount(n + 2);
  }
  int JacPattern(int*& rows, int*& cols, QV_EquationType** e) override {
    ResetExpressions();
    int n = QV_GENERICMODEL::JacPattern(rows, cols, e);
    AddEquation("First", n, m_group);
    AddTerm(&x, rows, cols, n - 1);
    AddTerm(&y, rows, cols, n - 1);
    AddTerm(static_cast<QV_VarParam*>(nullptr), rows, cols, n - 1);
    AddTerm(&x, rows, cols, n - 1);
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
    for (double d : {m_f.d0x(a, b), m_f.d0y(a, b), 1e300, m_f.d0x2 ? m_f.d0x2(a, b) : 0.0, m_f.d1x(a, b), m_f.d1y(a, b)})
      v[pos++] = d;
    return pos;
  }
  QV_NOTYPE x, y;
  Functions m_f;
  int m_group = 0;
};

// The row "Given" of QV_INTURN: X X - C; max(X, C) - C, flat in X below C;
// X - C in the one branch of an alternative whose condition (X above 1e6)
// does not hold, so that no branch of it holds.
enum class Given { square, flat, noBranch };

// Rows recorded as expressions, whose residuals are their values: "Poison"
// ln Z - Y, which cannot be evaluated while Z is not positive, so that the
// solve starts by settling the rows of one unknown in turn; "Given" in X
// alone; and "Chain" Y - X, which settles Y once X is known. The solve
// stops where its start cannot be evaluated, at the values the start left.
class QV_INTURN : public QV_GENERICMODEL {
 public:
  QV_INTURN(Given given, double c) : QV_GENERICMODEL(false), m_given(given), m_c(c) {
    QV_GENERICMODEL::Construct();
    x.AddProperty(this, "X", nullptr, QV_DIRNONE, false);
    y.AddProperty(this, "Y", nullptr, QV_DIRNONE, false);
    z.AddProperty(this, "Z", nullptr, QV_DIRNONE, false);
  }
  int SetUpEquations() override {
    int n = QV_GENERICMODEL::SetUpEquations();
    m_group = m_stLastGroup + 1;
    SetGroupLimits(m_group);
    for (QV_VarParam* v : Entries()) AddNonZero(v);
    return SetLocalEqnCount(n + 3);
  }
  int JacPattern(int*& rows, int*& cols, QV_EquationType** e) override {
    ResetExpressions();
    int n = QV_GENERICMODEL::JacPattern(rows, cols, e);
    m_first = n;
    const int poison = n, given = n + 1, chain = n + 2;
    AddEquation("Poison", n, m_group);
    AddOp(EOp_Minus, poison);
    AddOp(EOp_Ln, poison);
    AddTerm(&z, rows, cols, poison);
    AddTerm(&y, rows, cols, poison);
    AddEquation("Given", n, m_group);
    AddOp(EOp_Minus, given);
    if (m_given == Given::square) {
      AddOp(EOp_Times, given);
      AddTerm(&x, rows, cols, given);
      AddTerm(&x, rows, cols, given);
    } else if (m_given == Given::flat) {
      AddOp(EOp_Max, given);
      AddTerm(&x, rows, cols, given);
      AddTerm(m_c, given);
    } else {
      AddTerm(&x, rows, cols, given);
    }
    AddTerm(m_c, given);
    if (m_given == Given::noBranch) {
      int* none = nullptr;
      AddConditional();
      AddCondExpress(given, "QV_If1", 1);
      AddOp(EOp_Greater, given);
      AddTerm(&x, none, none, given);
      AddTerm(1e6, given);
      EndCondExpress(given);
      AddConditional();
    }
    AddEquation("Chain", n, m_group);
    AddOp(EOp_Minus, chain);
    AddTerm(&y, rows, cols, chain);
    AddTerm(&x, rows, cols, chain);
    return n;
  }
  int Residuals(double* r, int group, int pos) override {
    pos = QV_GENERICMODEL::Residuals(r, group, pos);
    for (int k = 0; k < 3; ++k) r[pos++] = Evaluate(m_first + k);
    return pos;
  }
  int Jacobian(double* v, int group, int pos) override {
    pos = QV_GENERICMODEL::Jacobian(v, group, pos);
    for (std::size_t k = 0; k < Entries().size(); ++k) v[pos++] = 1.0;
    return pos;
  }
  QV_NOTYPE x, y, z;

 private:
  std::vector<QV_VarParam*> Entries() {
    if (m_given == Given::square) return {&z, &y, &x, &x, &y, &x};
    return {&z, &y, &x, &y, &x};
  }
  Given m_given;
  double m_c;
  int m_group = 0, m_first = 0;
};

struct Solved {
  QV_TWOROWS* model;
  hlx::Problem problem;
  hlx::SolveReport report;
  // X's lower bound where given (QV_NOTYPE's -1e30 where not), and the
  // iteration limit.
  Solved(Functions f, double x, double y, double xLower = -1e30, int limit = hlx::SolveOptions{}.maxIterations)
      : model(new QV_TWOROWS(std::move(f))), problem(model) {
    EXPECT_EQ(problem.Build(), 0) << problem.Error();
    model->x.LOWER().Set(xLower);
    model->x.SetValue(x);
    model->y.SetValue(y);
    hlx::SolveOptions options;
    options.maxIterations = limit;
    report = hlx::Solve(problem, options);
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

// Linear rows whose Jacobian is singular, from X = 0.5, Y = 0.25 (each
// unknown's reference magnitude its start, below QV_NOTYPE's scale 1).
// X + Y = 2 beside 2 X + 2 Y = 4 agree: the least-norm step, measured by
// those magnitudes, moves X and Y by 1.25 in the ratio 0.5^2 : 0.25^2 (1
// and 0.25), to (1.5, 0.5), converged there with both left free (any
// point of the line solves them). 2 X + (2 + ulp) Y = 4 in the second's
// place, one rounding of 2 off (its root, by elimination, (2, 0)), is
// singular to the rank decided numerically and ends where the exact one
// does; its residual there, 2 + (1 + ulp / 2) - 4, rounds to 0. X + Y = 3 in its
// place asks for what no step gives: not converged, and the attempts after
// Newton's method, which find nothing to do in two rows of two unknowns
// that no routine gives, say that they were not made.
TEST(Solver, TakesTheLeastNormStepWhereTheJacobianIsSingularToItsRank) {
  const double ulp = std::nextafter(2.0, 3.0) - 2.0;
  struct Case {
    const char* rows;
    double a, c;     // the second row: 2 X + a Y = c, or X + Y = c where a is 0
    double x, y;     // where it ends converged; NaN: not converged
  };
  const std::vector<Case> cases = {
      {"2 X + 2 Y = 4", 2.0, 4.0, 1.5, 0.5},
      {"2 X + (2 + ulp) Y = 4", 2.0 + ulp, 4.0, 1.5, 0.5},
      {"X + Y = 3", 0.0, 3.0, kNaN, kNaN},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.rows);
    const double a = t.a, c = t.c;
    const auto one = [](double, double) { return 1.0; };
    Functions f{[](double x, double y) { return x + y - 2.0; },
                [a, c](double x, double y) { return a == 0.0 ? x + y - c : 2.0 * x + a * y - c; },
                one, one,
                [a](double, double) { return a == 0.0 ? 1.0 : 2.0; },
                [a](double, double) { return a == 0.0 ? 1.0 : a; }};
    Solved s(f, 0.5, 0.25);
    if (std::isnan(t.x)) {
      EXPECT_FALSE(s.report.converged);
      EXPECT_TRUE(s.report.leftFree.empty());
      ASSERT_EQ(s.report.attempts.size(), 4u);
      for (std::size_t k = 1; k < 4; ++k)
        EXPECT_EQ(s.report.attempts[k].ended.rfind("not made: ", 0), 0u) << s.report.attempts[k].ended;
      continue;
    }
    ASSERT_TRUE(s.report.converged) << s.report.message;
    EXPECT_NEAR(s.model->x.fv(), t.x, 1e-12);
    EXPECT_NEAR(s.model->y.fv(), t.y, 1e-12);
    EXPECT_EQ(s.report.leftFree, (std::vector<std::string>{"X", "Y"}));
  }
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
    EXPECT_EQ(r.report.convergedBy, hlx::SolveReport::Rule::ownSize);
    EXPECT_TRUE(r.report.heldToFloor.empty());
    EXPECT_TRUE(r.report.heldToLargestTerm.empty());
  }
}

// Rows whose terms vanish together at their root keep a residual of the
// order of their terms to the end, and converge by their step, held to
// their floor, where Newton's step no longer moves their unknowns. X^2 = 0
// from 1 halves X with each step (X = 2^-k): it is first so converged at
// 2^-46 (its step 2^-47 within 1e-10 of 1e-4 of its reference magnitude
// 1; 2^-46 from 2^-45 is not) and stops one full step later, at iteration
// 47, as do X Y = 0 with X = Y, and X^2 = 0 beside 2 X^2 = 0, whose
// Jacobian is singular (Y in neither row) and whose least-norm steps
// halve X as Newton's would. An output X held at its bound 0 against a value of
// -1e-32, or of -1e-12, converges where it starts: its step out of the
// bound moves nothing. A row far from its root is not converged however
// small its residual against its terms: X^2 = 1e-12 and X^2 = 1e-20 reach
// their roots 1e-6 and 1e-10 from 1 and from 1e4 (X^2 = 1e-20 from 1e4
// past the limit of 50 iterations, which its halving steps use up before
// the last ones fall quadratically), and X^2 + 1e-12 = 0,
// which has no root, is not converged from either. A row's own size sums
// the entries of one column: X - K X - c with K = 1 - 1e-12 is (1 - K) X -
// c, whose root is c / (1 - K) = 1e6, not held at 0.9e6 (against its
// entries one by one, X and K X, its residual there is 1e-13 of them) even
// with Y already at its root, and right there to the rounding of K X (2
// eps of X over 1 - K, 4.4e2); there X - K X lies on the grid of X's
// rounding (2^-33), which c = 1e-6 misses by 7.6e-12, more than 1e-10 of
// its own size 1e-6 and less than 1e-10 of its largest term X. Newton's
// steps on X^2 = 2 from 1 (0.5, 1/12, 0.00245) fall quadratically: at a
// limit of 3 iterations it goes on, and holds at the fourth (X off by
// 1.6e-12, its residual 4.5e-12 of its size 4); at a limit of 2 two steps
// show no such fall, and it stops there. Nor do a full step and two
// damped ones: atan X = 0 from 10 takes a full step at iteration 17, then
// steps damped to 0.5 and 0.25, and at a limit of 19 stops there. A point
// whose step cannot be evaluated is not converged: X^2 = 0, where X below
// 1e-14 cannot be evaluated, would converge at 2^-46 by a step to 2^-47,
// and goes on to the limit, where it is not converged either. An unknown
// not at 0 of a row held only to its floor is measured by its own value:
// (X - a)^2 = 0 from 1 halves X - a with each step, and its floor (2 (X -
// a) at X's reference magnitude 1) would let a step of 1e-14 pass, X off
// by 7.1e-15 at iteration 47. At a = 1e-5 that is 7.1e-10 of X: it holds
// at iteration 49 to its own size instead (X - a 1.8e-15, within 1e-10 of
// its own size 2 a (X - a)); at a = 1e-6, whose step is within 1e-10 of X
// only at 2^-52, past the limit, it is not converged.
TEST(Solver, MeasuresEachRowAgainstASizeThatDoesNotVanishAtItsRoot) {
  const auto two = [](double, double y) { return y - 2.0; };
  const auto zero = [](double, double) { return 0.0; };
  const auto one = [](double, double) { return 1.0; };
  const auto twice = [](double x, double) { return 2.0 * x; };
  const auto square = [](double c) { return [c](double x, double) { return x * x - c; }; };
  const auto shifted = [](double a) { return [a](double x, double) { return (x - a) * (x - a); }; };
  const double k = 1.0 - 1e-12, c = 1e-6;
  const Functions drift{[k, c](double x, double) { return x - k * x - c; }, two, one, zero, zero, one,
                        [k](double, double) { return -k; }};
  using Rule = hlx::SolveReport::Rule;
  struct Case {
    const char* row;
    Functions f;
    double x, y, lower, root, within;  // root NaN: none, not converged
    Rule rule = Rule::none;            // by which it converged
    const char* held = "";             // "floor" or "largest term": what row 0 First held to, not its own size
    int last = -1;                     // the last iteration, where pinned
    int limit = hlx::SolveOptions{}.maxIterations;
    const char* ended = "";            // how the message of one not converged begins
  };
  const std::vector<Case> cases = {
      {"X^2 = 0", {square(0.0), two, twice, zero, zero, one}, 1.0, 0.0, -1e30, 0.0, 1e-6, Rule::step, "floor", 47},
      {"X Y = 0, X = Y",
       {[](double x, double y) { return x * y; }, [](double x, double y) { return x - y; },
        [](double, double y) { return y; }, [](double x, double) { return x; }, one, [](double, double) { return -1.0; }},
       1.0, 1.0, -1e30, 0.0, 1e-6, Rule::step, "floor", 47},
      {"X^2 = 0, 2 X^2 = 0, singular",
       {square(0.0), [](double x, double) { return 2.0 * x * x; }, twice, zero,
        [](double x, double) { return 4.0 * x; }, zero},
       1.0, 0.0, -1e30, 0.0, 1e-6, Rule::step, "floor", 47},
      {"X = -1e-32 at its bound 0", {[](double x, double) { return x + 1e-32; }, two, one, zero, zero, one},
       0.0, 0.0, 0.0, 0.0, 0.0, Rule::step, "floor", 1},
      {"X = -1e-12 at its bound 0", {[](double x, double) { return x + 1e-12; }, two, one, zero, zero, one},
       0.0, 2.0, 0.0, 0.0, 0.0, Rule::step, "floor", 0},
      // A K-value's routine gives 0 where its type stops it at 1e-14; a
      // value past a bound by more than the tolerance is no solution.
      {"X = 0 at its bound 1e-14", {[](double x, double) { return x; }, two, one, zero, zero, one}, 1e-14, 0.0,
       1e-14, 1e-14, 0.0, Rule::step, "floor"},
      {"X = 0.5 below its bound 1", {[](double x, double) { return x - 0.5; }, two, one, zero, zero, one}, 1.0, 0.0,
       1.0, kNaN, 0.0},
      {"X - K X - c = 0", drift, 0.9e6, 0.0, -1e30, c / (1.0 - k), 4.4e2, Rule::step, "largest term"},
      {"X - K X - c = 0, Y at its root", drift, 0.9e6, 2.0, -1e30, c / (1.0 - k), 4.4e2, Rule::step, "largest term"},
      {"X^2 = 1e-12 from 1", {square(1e-12), two, twice, zero, zero, one}, 1.0, 2.0, -1e30, 1e-6, 1e-15, Rule::ownSize},
      {"X^2 = 1e-12 from 1e4", {square(1e-12), two, twice, zero, zero, one}, 1e4, 2.0, -1e30, 1e-6, 1e-15,
       Rule::ownSize},
      {"X^2 = 1e-20 from 1", {square(1e-20), two, twice, zero, zero, one}, 1.0, 2.0, -1e30, 1e-10, 1e-14,
       Rule::ownSize},
      {"X^2 = 1e-20 from 1e4", {square(1e-20), two, twice, zero, zero, one}, 1e4, 2.0, -1e30, 1e-10, 1e-14,
       Rule::ownSize},
      {"X^2 + 1e-12 = 0 from 1", {square(-1e-12), two, twice, zero, zero, one}, 1.0, 2.0, -1e30, kNaN, 0.0},
      {"X^2 + 1e-12 = 0 from 1e4", {square(-1e-12), two, twice, zero, zero, one}, 1e4, 2.0, -1e30, kNaN, 0.0},
      {"X^2 = 2, a limit of 3", {square(2.0), two, twice, zero, zero, one}, 1.0, 2.0, -1e30, std::sqrt(2.0), 1e-11,
       Rule::ownSize, "", 4, 3},
      {"X^2 = 2, a limit of 2", {square(2.0), two, twice, zero, zero, one}, 1.0, 2.0, -1e30, kNaN, 0.0, Rule::none, "",
       2, 2, "no convergence after 2 iterations: largest scaled residual "},
      {"X^2 = 0, not evaluated below 1e-14",
       {[](double x, double) { return x < 1e-14 ? kNaN : x * x; }, two, twice, zero, zero, one}, 1.0, 2.0, -1e30, kNaN,
       0.0, Rule::none, "", 50, hlx::SolveOptions{}.maxIterations, "no convergence after 50 iterations: "},
      {"atan X = 0, a limit of 19",
       {[](double x, double) { return std::atan(x); }, two, [](double x, double) { return 1.0 / (1.0 + x * x); },
        zero, zero, one},
       10.0, 2.0, -1e30, kNaN, 0.0, Rule::none, "", 19, 19, "no convergence after 19 iterations: largest scaled residual "},
      {"(X - 1e-5)^2 = 0", {shifted(1e-5), two, [](double x, double) { return 2.0 * (x - 1e-5); }, zero, zero, one},
       1.0, 2.0, -1e30, 1e-5, 2e-15, Rule::ownSize, "", 49},
      {"(X - 1e-6)^2 = 0", {shifted(1e-6), two, [](double x, double) { return 2.0 * (x - 1e-6); }, zero, zero, one},
       1.0, 2.0, -1e30, kNaN, 0.0, Rule::none, "", 50, hlx::SolveOptions{}.maxIterations,
       "no convergence after 50 iterations: largest scaled residual "},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.row);
    Solved s(t.f, t.x, t.y, t.lower, t.limit);
    if (t.last >= 0) {
      ASSERT_FALSE(s.report.iterations.empty());
      EXPECT_EQ(s.report.iterations.back().iteration, t.last);
    }
    EXPECT_EQ(s.report.convergedBy, t.rule);
    if (std::isnan(t.root)) {
      EXPECT_FALSE(s.report.converged) << "X = " << s.model->x.fv();
      EXPECT_EQ(s.report.message.rfind(t.ended, 0), 0u) << s.report.message;
      continue;
    }
    EXPECT_TRUE(s.report.converged) << s.report.message;
    if (!s.report.converged) continue;
    EXPECT_NEAR(s.model->x.fv(), t.root, t.within);
    // Row 0 named in the list of what it held to, and in no other.
    const std::string held = t.held;
    for (const auto& [to, rows] : {std::pair{std::string("floor"), s.report.heldToFloor},
                                   std::pair{std::string("largest term"), s.report.heldToLargestTerm}}) {
      const auto named = std::find_if(rows.begin(), rows.end(), [](const std::string& r) {
        return r.rfind("row 0 First: scaled residual ", 0) == 0;
      });
      EXPECT_EQ(named != rows.end(), held == to) << to;
      if (named != rows.end()) {
        EXPECT_NE(named->find(" against its " + to), std::string::npos) << *named;
      }
    }
  }
}

// Where the start cannot be evaluated, the rows of one unknown are solved
// in turn, and a row settles its unknown only where it tells it: X X = 2
// from X = sqrt(2), which holds to rounding only, is taken as it is; X X =
// 1e-24 from X = 2e-12 is solved with a step relative to X; a row flat in X
// (max(X, 3) = 3 from X = 1, slope 0) and a row of an alternative no branch
// of which holds (which reads 0) settle nothing. Y follows X where X is
// settled, and keeps its start where not.
TEST(Solver, TheStartSolvesInTurnOnlyTheRowsThatTellTheirUnknown) {
  struct Case {
    const char* row;
    Given given;
    double c, x, settled;  // settled: X's value after the start, NaN where it is not settled
  };
  const std::vector<Case> cases = {
      {"X X = 2", Given::square, 2.0, std::sqrt(2.0), std::sqrt(2.0)},
      {"X X = 1e-24", Given::square, 1e-24, 2e-12, 1e-12},
      {"max(X, 3) = 3", Given::flat, 3.0, 1.0, kNaN},
      {"X = 3, no branch holding", Given::noBranch, 3.0, 1.0, kNaN},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.row);
    auto* model = new QV_INTURN(t.given, t.c);
    hlx::Problem problem(model);
    ASSERT_EQ(problem.Build(), 0) << problem.Error();
    model->x.SetValue(t.x);
    model->y.SetValue(-5.0);
    model->z.SetValue(-1.0);
    double value = 0.0;
    EXPECT_EQ(problem.RowValue(1, value), t.given != Given::noBranch);
    const hlx::SolveReport report = hlx::Solve(problem);
    EXPECT_FALSE(report.converged);
    EXPECT_NE(report.message.find("Poison"), std::string::npos) << report.message;
    if (std::isnan(t.settled)) {
      EXPECT_EQ(model->x.fv(), t.x);
      EXPECT_EQ(model->y.fv(), -5.0);
    } else {
      EXPECT_NEAR(model->x.fv(), t.settled, 1e-9 * t.settled);
      EXPECT_NEAR(model->y.fv(), model->x.fv(), 1e-9 * t.settled);
    }
    EXPECT_EQ(model->z.fv(), -1.0);
  }
}

// One row solved for its one unknown, the other members held, by each choice
// of hlx::RowSolveOptions, X at most 1: Y - X = 0 for X is linear (X = Y);
// X X = 4 from X = 0.5 has its root 2 past X's upper bound 1, where steps
// held within the bounds stop short and leave X at its start, and free ones
// reach it; Y - X = 0 from X = 1e-30 with Y = 5e6, whose step relative to X
// is lost beside Y, is solved only by a slope over a step relative to the
// residual.
TEST(Solver, SolvesARowForItsOneUnknownByTheChoicesGiven) {
  using Step = hlx::RowSolveOptions::SlopeStep;
  struct Case {
    const char* row;
    int index;  // 1: X X - C, 2: Y - X
    double c, x, y, root;  // root: X after, NaN where not solved
    bool held, byResidual;
    Step step;
  };
  const std::vector<Case> cases = {
      {"Y - X, Y = 0.75", 2, 0.0, 0.25, 0.75, 0.75, true, false, Step::scaled},
      {"Y - X, Y = 0.75, relative step", 2, 0.0, 0.25, 0.75, 0.75, false, false, Step::relative},
      {"X X = 4, held", 1, 4.0, 0.5, 0.0, kNaN, true, false, Step::scaled},
      {"X X = 4, free", 1, 4.0, 0.5, 0.0, 2.0, false, false, Step::scaled},
      {"X X = 4, free, relative step", 1, 4.0, 0.5, 0.0, 2.0, false, false, Step::relative},
      {"Y - X from 1e-30", 2, 0.0, 1e-30, 5e6, kNaN, false, false, Step::relative},
      {"Y - X from 1e-30, by the residual", 2, 0.0, 1e-30, 5e6, 5e6, false, true, Step::relative},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.row);
    auto* model = new QV_INTURN(Given::square, t.c);
    hlx::Problem problem(model);
    ASSERT_EQ(problem.Build(), 0) << problem.Error();
    model->x.UPPER().Set(1.0);
    model->x.SetValue(t.x);
    model->y.SetValue(t.y);
    hlx::RowSolveOptions options;
    options.heldWithinBounds = t.held;
    options.slopeByResidual = t.byResidual;
    options.slopeStep = t.step;
    EXPECT_EQ(hlx::SolveRowFor(problem, t.index, &model->x, options), !std::isnan(t.root));
    EXPECT_NEAR(model->x.fv(), std::isnan(t.root) ? t.x : t.root, 1e-9 * std::fabs(std::isnan(t.root) ? t.x : t.root));
    EXPECT_EQ(model->y.fv(), t.y);
  }
}

// Two blocks that only their order solves. A - B = 1 and 1 - (2 / A)^8 +
// (B - A + 1) = 0 (root A = 2, B = 1), then C^2 = A - 1.5 (C = sqrt(0.5)
// there), C at least 0, from A = 1, B = 0, C = 0.5. Newton's method over
// the whole moves A by 255 / 2048 only (the first block's first step)
// while C's row, which has no root below A = 1.5, takes C past its bound
// 0, where C's column is 0 and no step moves it again. The second block
// solved first, at A = 1, ends at that bound too. The first block alone
// reaches A = 2, where the second's Newton's method reaches C from 0.5.
TEST(Solver, SolvesTheBlocksOfTheRowsInTheOrderTheyDependOn) {
  const std::vector<Row> rows = {
      {"Difference", {0, 1}, [](const std::vector<double>& x) { return x[0] - x[1] - 1.0; },
       [](const std::vector<double>&) { return std::vector<double>{1.0, -1.0}; }},
      {"Power", {0, 1}, [](const std::vector<double>& x) { return 1.0 - std::pow(2.0 / x[0], 8) + x[1] - x[0] + 1.0; },
       [](const std::vector<double>& x) {
         return std::vector<double>{8.0 * std::pow(2.0, 8) / std::pow(x[0], 9) - 1.0, 1.0};
       }},
      {"Root", {2, 0}, [](const std::vector<double>& x) { return x[2] * x[2] - (x[0] - 1.5); },
       [](const std::vector<double>& x) { return std::vector<double>{2.0 * x[2], -1.0}; }},
  };
  auto* model = new QV_ROWS(3, rows);
  hlx::Problem problem(model);
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  model->Unknown(2).LOWER().Set(0.0);
  for (const auto& [u, start] : {std::pair{0, 1.0}, {1, 0.0}, {2, 0.5}}) model->Unknown(u).SetValue(start);
  const hlx::SolveReport report = hlx::Solve(problem);
  ASSERT_TRUE(report.converged) << report.message;
  ASSERT_EQ(report.attempts.size(), 4u);
  EXPECT_NE(report.attempts[0].ended, "converged");
  EXPECT_EQ(report.attempts[3].method, "the blocks of the equations solved in turn, then Newton's method");
  EXPECT_EQ(report.attempts[3].ended, "converged");
  EXPECT_NEAR(model->Unknown(0).fv(), 2.0, 1e-9);
  EXPECT_NEAR(model->Unknown(1).fv(), 1.0, 1e-9);
  EXPECT_NEAR(model->Unknown(2).fv(), std::sqrt(0.5), 1e-9);
  EXPECT_TRUE(report.leftFree.empty());
}

// The chain x_i - 2 x_(i+1) = 0 (i < n - 1), x_(n-1) = c: its one root
// x_i = c 2^(n-1-i) solves row by row, though its smallest singular value
// is some 2^-n of its largest. Numbered forwards (x_i the unknown i) or
// backwards, its rows multiplied by f, it is regular: Newton's step
// reaches the root at once and nothing is left free.
TEST(Solver, DecidesTheRankAlikeHoweverTheUnknownsAreNumberedOrScaled) {
  struct Case {
    int n;
    bool backwards;
    double c, f;
  };
  for (const Case& t : std::vector<Case>{{30, false, 1.0, 1.0}, {30, true, 1.0, 1.0}, {42, false, 1.0, 1.0},
                                         {42, true, 1.0, 1.0}, {42, true, 1e-6, 1e8}, {42, false, 1e6, 1e-8}}) {
    SCOPED_TRACE(std::to_string(t.n) + (t.backwards ? " backwards" : " forwards") + ", c " + std::to_string(t.c));
    const auto at = [&](int i) { return t.backwards ? t.n - 1 - i : i; };
    std::vector<Row> rows;
    for (int i = 0; i + 1 < t.n; ++i) {
      const int a = at(i), b = at(i + 1);
      const double f = t.f;
      rows.push_back({"Chain", {a, b}, [a, b, f](const std::vector<double>& x) { return f * (x[a] - 2.0 * x[b]); },
                      [f](const std::vector<double>&) { return std::vector<double>{f, -2.0 * f}; }});
    }
    const int last = at(t.n - 1);
    const double c = t.c;
    rows.push_back({"End", {last}, [last, c](const std::vector<double>& x) { return x[last] - c; },
                    [](const std::vector<double>&) { return std::vector<double>{1.0}; }});
    auto* model = new QV_ROWS(t.n, rows);
    hlx::Problem problem(model);
    ASSERT_EQ(problem.Build(), 0) << problem.Error();
    for (int u = 0; u < t.n; ++u) model->Unknown(u).SetValue(1.0);
    const hlx::SolveReport report = hlx::Solve(problem);
    ASSERT_TRUE(report.converged) << report.message;
    for (const hlx::SolveIteration& k : report.iterations) EXPECT_FALSE(k.fallback) << "iteration " << k.iteration;
    EXPECT_EQ(report.attempts.size(), 1u);
    EXPECT_TRUE(report.leftFree.empty()) << report.leftFree.size() << " named, the first " << report.leftFree[0];
    EXPECT_NEAR(model->Unknown(at(0)).fv() / (c * std::ldexp(1.0, t.n - 1)), 1.0, 1e-8);
  }
}

// A regular system whose measure once called it singular, its rows
// linear, its root computed by hand: a chain whose rows' largest entries
// lie in the block before (y - 1e12 x = 0.5 after x = 3e-12, y = 3.5: y's
// own block is 1 within its own columns, 1e-12 across the row), its rows
// in either order; 1e160 x + 1e-160 y = 7e-160 beside 2 x = 0, whose
// first row at x = 0 is 1e320 below its floor; and x + y = 5.5e-11 beside
// x + (1 + 5e-9) y = 5.5e-11 + 7.5e-20, whose rows' floors (1, from the
// start) lie far above their own sizes (5.5e-11): along (1, -1), nearly
// null, a move of a hundredth of 1 changes the second row by 5e-11, 0.91
// of its own size though within the tolerance of its floor, so the rows
// fix it (its root good to some 1e-7, the rows' difference over 5e-9).
// Each converges from its Newton steps and names nothing free.
TEST(Solver, CallsRegularWhatItsBlocksSolveInTurnWhateverTheirRowsScale) {
  struct Case {
    const char* name;
    double a, b, c, d, e, f;  // a x + b y = e, c x + d y = f
    double x, y;              // the root, by hand
    double within = 1e-9;     // relative
  };
  for (const Case& t : std::vector<Case>{
           {"earlier block's slope", 1.0, 0.0, -1e12, 1.0, 3e-12, 0.5, 3e-12, 3.5},
           {"earlier block's slope, numbered back", -1e12, 1.0, 1.0, 0.0, 0.5, 3e-12, 3e-12, 3.5},
           // [[1, 2], [3, 5]] (2, 1) = (4, 11), its rows multiplied by 1e20
           // and 1e-20, its unknowns divided by 1e-20 and 1e20.
           {"rows and columns scaled by 1e20 and 1e-20", 1.0, 2e40, 3e-40, 5.0, 4e20, 1.1e-19, 2e20, 1e-20},
           {"a row whose terms span 1e320, its larger one's unknown at 0", 1e160, 1e-160, 2.0, 0.0, 7e-160, 0.0, 0.0, 7.0},
           {"rows far below their floors, nearly singular", 1.0, 1.0, 1.0, 1.0 + 5e-9, 5.5e-11, 5.5e-11 + 7.5e-20,
            4e-11, 1.5e-11, 1e-6},
       }) {
    SCOPED_TRACE(t.name);
    std::vector<Row> rows;
    rows.push_back({"First", {0, 1}, [t](const std::vector<double>& v) { return t.a * v[0] + t.b * v[1] - t.e; },
                    [t](const std::vector<double>&) { return std::vector<double>{t.a, t.b}; }});
    rows.push_back({"Second", {0, 1}, [t](const std::vector<double>& v) { return t.c * v[0] + t.d * v[1] - t.f; },
                    [t](const std::vector<double>&) { return std::vector<double>{t.c, t.d}; }});
    auto* model = new QV_ROWS(2, rows);
    hlx::Problem problem(model);
    ASSERT_EQ(problem.Build(), 0) << problem.Error();
    for (int u : {0, 1}) {
      model->Unknown(u).LOWER().Set(-1e300);
      model->Unknown(u).UPPER().Set(1e300);
      model->Unknown(u).SetValue(1.0);
    }
    const hlx::SolveReport report = hlx::Solve(problem);
    ASSERT_TRUE(report.converged) << report.message;
    for (const hlx::SolveIteration& k : report.iterations) EXPECT_FALSE(k.fallback) << "iteration " << k.iteration;
    EXPECT_TRUE(report.leftFree.empty()) << report.leftFree.size() << " named, the first " << report.leftFree[0];
    EXPECT_NEAR(model->Unknown(0).fv(), t.x, t.within * std::fabs(t.x) + 1e-300);
    EXPECT_NEAR(model->Unknown(1).fv() / t.y, 1.0, t.within);
  }
}

// Rank-deficient systems whose rows agree, each converged by its
// least-norm steps (the unknowns measured by their starts, 1): [[1, 2],
// [3, 6]] with its rows multiplied by 1e20 and 1e-20 and its unknowns
// divided by 1e-20 and 1e20, x + 2e40 y = 4e40 and 3e-40 x + 6 y = 12,
// whose first step moves y alone by 1 (x by 5e-41), to (1, 2); its null
// direction (2e40, -1) moves x alone, measured by their sizes. And the
// closed loop x_i = x_(i+1) of 200 unknowns from x_i = 1 + i/200, which
// its step takes to their mean 1 + 199/400, every one free.
TEST(Solver, NamesWhatARankDeficientSystemLeavesFreeHoweverItsRowsAndColumnsScale) {
  {
    const std::vector<Row> rows = {
        {"First", {0, 1}, [](const std::vector<double>& v) { return v[0] + 2e40 * v[1] - 4e40; },
         [](const std::vector<double>&) { return std::vector<double>{1.0, 2e40}; }},
        {"Second", {0, 1}, [](const std::vector<double>& v) { return 3e-40 * v[0] + 6.0 * v[1] - 12.0; },
         [](const std::vector<double>&) { return std::vector<double>{3e-40, 6.0}; }},
    };
    auto* model = new QV_ROWS(2, rows);
    hlx::Problem problem(model);
    ASSERT_EQ(problem.Build(), 0) << problem.Error();
    for (int u : {0, 1}) model->Unknown(u).SetValue(1.0);
    const hlx::SolveReport report = hlx::Solve(problem);
    ASSERT_TRUE(report.converged) << report.message;
    for (const hlx::SolveIteration& k : report.iterations) EXPECT_LT(k.step, 10.0) << "iteration " << k.iteration;
    EXPECT_NEAR(model->Unknown(0).fv(), 1.0, 1e-12);
    EXPECT_NEAR(model->Unknown(1).fv(), 2.0, 1e-12);
    EXPECT_EQ(report.leftFree, std::vector<std::string>{"A"});
  }
  constexpr int kLoop = 200;
  auto* model = new QV_ROWS(kLoop, ClosedLoop(kLoop));
  hlx::Problem problem(model);
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  for (int u = 0; u < kLoop; ++u) model->Unknown(u).SetValue(1.0 + u / 200.0);
  const hlx::SolveReport report = hlx::Solve(problem);
  ASSERT_TRUE(report.converged) << report.message;
  for (int u : {0, 57, kLoop - 1}) EXPECT_NEAR(model->Unknown(u).fv(), 1.4975, 1e-12) << u;
  EXPECT_EQ(report.leftFree.size(), static_cast<std::size_t>(kLoop));
  // The loop of 300 with x_100 = x_101 said as 2 x_0 = 2 x_1 and x_200 =
  // x_201 as 3 x_1 = 3 x_2 (each row still listing the two it replaces,
  // with slopes of 0): one block of nullity 2, whose step takes
  // x_101..x_200 to their mean 1 + 150.5/300 and the others to theirs,
  // 1 + 149/300 (i summed over 201..299 and 0..100, 29,800, of 200), every
  // one free.
  constexpr int kTwice = 300;
  std::vector<Row> twice = ClosedLoop(kTwice);
  twice[100] = {"Again", {100, 101, 0, 1}, [](const std::vector<double>& x) { return 2.0 * x[0] - 2.0 * x[1]; },
                [](const std::vector<double>&) { return std::vector<double>{0.0, 0.0, 2.0, -2.0}; }};
  twice[200] = {"Again", {200, 201, 1, 2}, [](const std::vector<double>& x) { return 3.0 * x[1] - 3.0 * x[2]; },
                [](const std::vector<double>&) { return std::vector<double>{0.0, 0.0, 3.0, -3.0}; }};
  auto* split = new QV_ROWS(kTwice, twice);
  hlx::Problem halves(split);
  ASSERT_EQ(halves.Build(), 0) << halves.Error();
  for (int u = 0; u < kTwice; ++u) split->Unknown(u).SetValue(1.0 + u / 300.0);
  const hlx::SolveReport both = hlx::Solve(halves);
  ASSERT_TRUE(both.converged) << both.message;
  for (int u : {101, 150, 200}) EXPECT_NEAR(split->Unknown(u).fv(), 1.0 + 150.5 / 300.0, 1e-12) << u;
  for (int u : {0, 100, 201, 299}) EXPECT_NEAR(split->Unknown(u).fv(), 1.0 + 149.0 / 300.0, 1e-12) << u;
  EXPECT_EQ(both.leftFree.size(), static_cast<std::size_t>(kTwice));
}

// X + Y = 2 and X - Y = 0 over the first two unknowns, then x_(i-1) -
// x_i = 0, each row listing its predecessor's unknown first: every x is 1.
// Pairing the rows with their unknowns, each row's first unknown is held
// by the row before, whose search walks back to the start; 90,000 rows
// deep (within the budget of properties), the walk is neither repeated
// from every row nor taken on the machine's stack.
TEST(Solver, PairsTheRowsOfAChainTensOfThousandsLongEachListingItsPredecessorsUnknownFirst) {
  constexpr int kRows = 90000;
  std::vector<Row> rows = {
      {"Sum", {0, 1}, [](const std::vector<double>& x) { return x[0] + x[1] - 2.0; },
       [](const std::vector<double>&) { return std::vector<double>{1.0, 1.0}; }},
      {"Equal", {0, 1}, [](const std::vector<double>& x) { return x[0] - x[1]; },
       [](const std::vector<double>&) { return std::vector<double>{1.0, -1.0}; }},
  };
  for (int i = 2; i < kRows; ++i)
    rows.push_back({"Next", {i - 1, i}, [i](const std::vector<double>& x) { return x[i - 1] - x[i]; },
                    [](const std::vector<double>&) { return std::vector<double>{1.0, -1.0}; }});
  auto* model = new QV_ROWS(kRows, rows);
  hlx::Problem problem(model);
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  for (int u = 0; u < kRows; ++u) model->Unknown(u).SetValue(0.5);
  const hlx::SolveReport report = hlx::Solve(problem);
  ASSERT_TRUE(report.converged) << report.message;
  for (int u : {0, 1, kRows / 2, kRows - 1}) EXPECT_NEAR(model->Unknown(u).fv(), 1.0, 1e-12) << u;
}

// 700 unknowns: X + Y = 2 said twice (2 X + 2 Y = 4), Y and X the last two,
// from X = 0.5, Y = 0.25 (their reference magnitudes); x_0 = X + Y and
// x_(i+1) = x_i / 2 + 1 for the 698 others, from 1. The least-norm step of
// the pair, its unknowns measured by those magnitudes, moves X and Y by
// 1.25 in the ratio 0.5^2 : 0.25^2, to (1.5, 0.5); every x_i is then 2.
// The rows leave X and Y free, and nothing else.
TEST(Solver, NamesWhatASumGivenTwiceLeavesFreeAmongHundredsOfUnknowns) {
  constexpr int kChain = 698, kX = kChain, kY = kChain + 1;
  std::vector<Row> rows = {
      {"Sum", {kX, kY}, [](const std::vector<double>& x) { return x[kX] + x[kY] - 2.0; },
       [](const std::vector<double>&) { return std::vector<double>{1.0, 1.0}; }},
      {"Twice", {kX, kY}, [](const std::vector<double>& x) { return 2.0 * x[kX] + 2.0 * x[kY] - 4.0; },
       [](const std::vector<double>&) { return std::vector<double>{2.0, 2.0}; }},
      {"First", {0, kX, kY}, [](const std::vector<double>& x) { return x[0] - x[kX] - x[kY]; },
       [](const std::vector<double>&) { return std::vector<double>{1.0, -1.0, -1.0}; }},
  };
  for (int i = 0; i + 1 < kChain; ++i)
    rows.push_back({"Next", {i + 1, i}, [i](const std::vector<double>& x) { return x[i + 1] - 0.5 * x[i] - 1.0; },
                    [](const std::vector<double>&) { return std::vector<double>{1.0, -0.5}; }});
  auto* model = new QV_ROWS(kChain + 2, rows);
  hlx::Problem problem(model);
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  for (int u = 0; u < kChain; ++u) model->Unknown(u).SetValue(1.0);
  model->Unknown(kX).SetValue(0.5);
  model->Unknown(kY).SetValue(0.25);
  const hlx::SolveReport report = hlx::Solve(problem);
  ASSERT_TRUE(report.converged) << report.message;
  EXPECT_NEAR(model->Unknown(kX).fv(), 1.5, 1e-12);
  EXPECT_NEAR(model->Unknown(kY).fv(), 0.5, 1e-12);
  for (int u : {0, 1, kChain / 2, kChain - 1}) EXPECT_NEAR(model->Unknown(u).fv(), 2.0, 1e-12) << u;
  EXPECT_EQ(report.leftFree, (std::vector<std::string>{"U698", "U699"}));
}

// A + a B = 2 and a A + b B = c, a = 3e-162, b = a a as a double (two of
// the smallest subnormal numbers, 9.9e-324, where a a is 9e-324), c = a +
// b / a: its root is A = 1, B = 1 / a. Eliminated as it stands, the
// second pivot b - a a rounds to 0 exactly; with B measured by its size
// (1e161, within a bound raised to 1e300) and each row by its largest term, the rows are far from
// dependent (their singular values some 20 apart). The solve steps by
// that measure, never from the failed elimination, and reaches the root.
TEST(Solver, StepsWhereTheEliminationOfTheWholeFailsOnARegularJacobian) {
  const double a = 3e-162, b = a * a, c = a + b / a;
  ASSERT_GT(b, 0.0);
  const std::vector<Row> rows = {
      {"First", {0, 1}, [a](const std::vector<double>& x) { return x[0] + a * x[1] - 2.0; },
       [a](const std::vector<double>&) { return std::vector<double>{1.0, a}; }},
      {"Second", {0, 1}, [a, b, c](const std::vector<double>& x) { return a * x[0] + b * x[1] - c; },
       [a, b](const std::vector<double>&) { return std::vector<double>{a, b}; }},
  };
  auto* model = new QV_ROWS(2, rows);
  hlx::Problem problem(model);
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  model->Unknown(0).SetValue(0.5);
  model->Unknown(1).UPPER().Set(1e300);
  model->Unknown(1).SetValue(1e161);
  const hlx::SolveReport report = hlx::Solve(problem);
  ASSERT_TRUE(report.converged) << report.message;
  EXPECT_NEAR(model->Unknown(0).fv(), 1.0, 1e-9);
  EXPECT_NEAR(model->Unknown(1).fv() * a, 1.0, 1e-9);
  EXPECT_TRUE(report.leftFree.empty());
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
