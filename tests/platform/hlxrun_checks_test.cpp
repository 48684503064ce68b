// The runner's checks of a run that look at the instance: a time past the
// bounds of a value the time alone gives is refused, the rows read at other
// times by the problem itself, never by moving the time in force.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "basalt/generic.h"
#include "checks.h"
#include "escaping.h"
#include "hlxexp/array.h"
#include "hlxexp/parameter.h"
#include "hlxexp/session.h"
#include "hlxexp/variable.h"

namespace {

// A variable that notes the simulation time in force whenever its value is
// read.
class QV_TIMEREAD : public QV_REALVARIABLE {
 public:
  double NumericValue() const override {
    read.push_back(QV_Variable::Time());
    return QV_REALVARIABLE::NumericValue();
  }
  mutable std::vector<double> read;
};

// One equation, X = TIME * RATE (its tree X - TIME * RATE), X at most 10.
class QV_CLOCKMODEL : public QV_GENERICMODEL {
 public:
  QV_CLOCKMODEL() : QV_GENERICMODEL(false) {
    QV_GENERICMODEL::Construct();
    x.AddProperty(this, "X", nullptr, QV_DIRNONE, false);
    rate.AddProperty(this, "RATE", nullptr, QV_DIRNONE, false);
    x.UPPER().Set(10.0);
  }
  int SetUpEquations() override {
    int n = QV_GENERICMODEL::SetUpEquations();
    base = m_stLastGroup;
    SetGroupLimits(base + 1);
    ++n;
    AddNonZero(&x);
    AddNonZero(&rate);
    return SetLocalEqnCount(n);
  }
  int JacPattern(int*& rows, int*& cols, QV_EquationType** e) override {
    ResetExpressions();
    int n = QV_GENERICMODEL::JacPattern(rows, cols, e);
    AddEquation("QV_Clock", n, base + 1);
    AddOp(EOp_Minus, n - 1);
    AddTerm(&x, rows, cols, n - 1);
    AddOp(EOp_Times, n - 1);
    AddOp(EOp_Time, n - 1);
    AddTerm(&rate, rows, cols, n - 1);
    return n;
  }
  QV_TIMEREAD x;
  QV_REALVARIABLE rate;
  int base = 0;
};

struct TimePastBounds : ::testing::Test {
  QV_CLOCKMODEL* model = new QV_CLOCKMODEL;
  hlx::Problem problem{model};
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(problem.SetValue("RATE", "2", &error)) << error;
    ASSERT_TRUE(problem.SetValue("RATE.SPEC", "Fixed", &error)) << error;
    ASSERT_EQ(problem.Build(), 0) << problem.Error();
  }
  void TearDown() override { hlx::SetTime(0.0); }
};

TEST_F(TimePastBounds, TheRowIsReadAtOtherTimesWhileTheTimeInForceStays) {
  hlx::SetTime(7.0);
  model->x.read.clear();
  // At 7, X = 2 * 7 = 14, above 10, which 2t passes after t = 10 / 2 = 5.
  EXPECT_EQ(hlxrun::TimePastBounds(problem, "CLOCK"),
            "--time 7: CLOCK's equation QV_Clock gives X = 14 at that time, above its upper bound 10, which no solve "
            "can pass: give a time of at most 5");
  // Read at 0, 1, 2 and 7, and each time the time in force was the run's.
  ASSERT_FALSE(model->x.read.empty());
  for (const double time : model->x.read) EXPECT_EQ(time, 7.0);
  EXPECT_EQ(QV_Variable::Time(), 7.0);
  EXPECT_DOUBLE_EQ(problem.EvaluateRowAt(0, 3.0), model->x.fv() - 6.0);
  EXPECT_EQ(QV_Variable::Time(), 7.0);
  // Within the bound at 4 (X = 8): nothing to refuse.
  hlx::SetTime(4.0);
  EXPECT_EQ(hlxrun::TimePastBounds(problem, "CLOCK"), "");
}

// A rate the solve finds: X is not the time's alone, and the check leaves
// the row to the solve, at any time.
TEST_F(TimePastBounds, ARowThatReadsAnUnknownIsNotJudged) {
  std::string error;
  ASSERT_TRUE(problem.SetValue("RATE.SPEC", "Free", &error)) << error;
  hlx::SetTime(7.0);
  EXPECT_EQ(hlxrun::TimePastBounds(problem, "CLOCK"), "");
  ASSERT_TRUE(problem.SetValue("RATE.SPEC", "Fixed", &error)) << error;
  EXPECT_NE(hlxrun::TimePastBounds(problem, "CLOCK"), "");
}

// Rows Y = A + B X and Z = C + D X, recorded as their expressions: X a
// value given, from 0 to 100 unless its bounds are given, and Y and Z
// unknowns from 0 to 10.
class QV_LINESMODEL : public QV_GENERICMODEL {
 public:
  explicit QV_LINESMODEL(std::array<double, 4> k, std::array<double, 2> xBounds = {0.0, 100.0})
      : QV_GENERICMODEL(false), m_k(k) {
    QV_GENERICMODEL::Construct();
    x.AddProperty(this, "X", nullptr, QV_DIRNONE, false);
    y.AddProperty(this, "Y", nullptr, QV_DIRNONE, false);
    z.AddProperty(this, "Z", nullptr, QV_DIRNONE, false);
    x.LOWER().Set(xBounds[0]);
    x.UPPER().Set(xBounds[1]);
    for (QV_REALVARIABLE* v : {&y, &z}) {
      v->LOWER().Set(0.0);
      v->UPPER().Set(10.0);
    }
  }
  int SetUpEquations() override {
    int n = QV_GENERICMODEL::SetUpEquations();
    m_group = m_stLastGroup + 1;
    SetGroupLimits(m_group);
    for (QV_VarParam* v : {&y, &x, &z, &x}) AddNonZero(v);
    return SetLocalEqnCount(n + 2);
  }
  int JacPattern(int*& rows, int*& cols, QV_EquationType** e) override {
    ResetExpressions();
    int n = QV_GENERICMODEL::JacPattern(rows, cols, e);
    for (const auto& [name, v, a, b] : {std::tuple{"Y", &y, m_k[0], m_k[1]}, std::tuple{"Z", &z, m_k[2], m_k[3]}}) {
      AddEquation(name, n, m_group);
      AddOp(EOp_Minus, n - 1);
      AddTerm(v, rows, cols, n - 1);
      AddOp(EOp_Plus, n - 1);
      AddTerm(a, n - 1);
      AddOp(EOp_Times, n - 1);
      AddTerm(b, n - 1);
      AddTerm(&x, rows, cols, n - 1);
    }
    return n;
  }
  QV_REALVARIABLE x, y, z;
  std::array<double, 4> m_k;
  int m_group = 0;
};

// A value given that puts an unknown past its bound is told the values
// that hold, each tried as said: the range within its own bounds, from
// each end moved inward until it holds (in the order of the unknown's
// bounds where the unknown falls as it rises), or that no value holds
// where the unknowns' ranges do not meet, or where its own bounds hold no
// number (both infinite on one side), or nothing where the rows narrow
// neither end and the run solves nowhere; a limit just short of a round figure
// said short of it (X + 5e-9 at most 10 below X = 9.999999995).
TEST(HlxrunChecks, GivenPastBoundsSaysTheValuesThatHold) {
  const std::string past = "X = 200 is given above its upper bound 100, a value the run cannot take (";
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    std::array<double, 4> k;
    const char* x;
    std::string said;
    std::array<double, 2> xBounds = {0.0, 100.0};
  } cases[] = {
      // Y = 20 - X within 0 to 10 for X from 10 to 20.
      {{20, -1, 5, 0}, "200",
       past + "give X from 10 to 20: its own bounds are 0 to 100, and with the other given values it is held there by "
              "Y's bounds 0 to 10)"},
      // Y = X for X up to 10, Z = X - 50 from X = 50.
      {{0, 1, -50, 1}, "200",
       past + "no value of X within its own bounds 0 to 100 holds with the other given values (at 0 it puts Z past "
              "its lower bound 0, at 100 Y past its upper bound 10): change the values given with it)"},
      {{5e-9, 1, 5, 0}, "200",
       past + "give X from 0 to 9.99: its own bounds are 0 to 100, and with the other given values it is held there "
              "by Y's upper bound 10)"},
      {{5e-9, 1, 5, 0}, "50",
       "X = 50 is given, and with the other given values it makes Y 50, above its upper bound 10 (give X at most "
       "9.99)"},
      {{5e-9, 1, 5, 0}, "5", ""},
      // Y = 5, Z = 5 whatever X: no row narrows X's own bounds, which are
      // then tried by solves, and the fixture gives a solve no residuals, so
      // none converges: no range is told.
      {{5, 0, 5, 0}, "200", "X = 200 is given above its upper bound 100, a value the run cannot take"},
      {{20, -1, 5, 0}, "200",
       "X = 200 is given above its upper bound -inf, a value the run cannot take (no number lies within its own "
       "bounds -inf to -inf)",
       {-inf, -inf}},
      {{20, -1, 5, 0}, "-200",
       "X = -200 is given below its lower bound inf, a value the run cannot take (no number lies within its own "
       "bounds inf to inf)",
       {inf, inf}},
  };
  for (const auto& c : cases) {
    hlx::Problem problem{new QV_LINESMODEL(c.k, c.xBounds)};
    std::string error;
    ASSERT_TRUE(problem.SetValue("X.SPEC", "Fixed", &error)) << error;
    ASSERT_TRUE(problem.SetValue("X", c.x, &error)) << error;
    ASSERT_EQ(problem.Build(), 0) << problem.Error();
    EXPECT_EQ(hlxrun::GivenPastBounds(problem, {std::string("X=") + c.x}, hlxrun::UnknownValues(problem)), c.said)
        << c.k[0] << " " << c.x;
  }
}

// The host's passes as a user reads them: what the model could not do,
// the return code left out, and what to try where the model gave no
// reason; a pass's word of a model as where it was.
TEST(HlxrunChecks, HostWordsSayWhatTheModelCouldNotDo) {
  const struct {
    const char* said;
    const char* told;
  } cases[] = {
      {"SetUpEquations of the top model failed with -2: its links T, P have no target",
       "FLASH could not set up its equations: its links T, P have no target"},
      {"Residuals of PFLASH2(1), group 3 returned -1: vpq routine XJ55IF_gpi2fe failed (failure flag 3): bad input",
       "FLASH's sub-model PFLASH2(1) could not evaluate its equations, group 3: vpq routine XJ55IF_gpi2fe failed "
       "(failure flag 3): bad input"},
      {"the residuals could not be evaluated: Jacobian of the top model returned -7",
       "the residuals could not be evaluated: FLASH could not evaluate its derivatives and gave no reason (a switch, "
       "a count or a value given may be one it does not take: run it without them to see its defaults)"},
      {"Precall of IRXNMODEL(2) (Rig_flash[1], XJ55IF_gpi2fe) returned -1: why",
       "FLASH's sub-model IRXNMODEL(2) could not prepare its property calls (Rig_flash[1], XJ55IF_gpi2fe): why"},
      {"ExecuteAssignments of IRXNMODEL(63): over the budget", "in FLASH's sub-model IRXNMODEL(63): over the budget"},
      // A model's positive count is no failure code: said as it is.
      {"Residuals of the top model returned 4, its set-up registered rows 0 to 3",
       "Residuals of the top model returned 4, its set-up registered rows 0 to 3"},
  };
  for (const auto& c : cases) EXPECT_EQ(hlxrun::HostWords(c.said, "FLASH"), c.told) << c.said;
}

// A model of one count, NINPUTS.
class QV_COUNTMODEL : public QV_GENERICMODEL {
 public:
  QV_COUNTMODEL() : QV_GENERICMODEL(false) {
    QV_GENERICMODEL::Construct();
    inputs.AddProperty(this, "NINPUTS", nullptr, QV_DIRNONE, false);
  }
  QV_INTEGERPARAMETER inputs;
};

// A failure a count given may cause is led by the count and its rule: past
// the most members of a set, that limit; past the budget, each thing's
// share of it. Other failures, and values that are no count, are left.
TEST(HlxrunChecks, CountsNamedLeadTheFailureTheyMayCause) {
  hlx::Problem problem{new QV_COUNTMODEL};
  const std::string set = "in COUNT: its index set QV_INPUT__SET1 cannot take the value its statements give";
  EXPECT_EQ(hlxrun::CountsNamed(set, {"NINPUTS=2000000"}, problem),
            "NINPUTS=2000000: past its limit of 1048576, the most members of the set it sizes (give NINPUTS at most "
            "1048576); " + set);
  EXPECT_EQ(hlxrun::CountsNamed(set, {"NINPUTS=1048576"}, problem), set);
  const std::string budget = "over the budget of " + std::to_string(hlx::PropertyBudget()) + " properties";
  EXPECT_EQ(hlxrun::CountsNamed(budget, {"NINPUTS=+0400"}, problem),
            "NINPUTS=400: the 400 things it counts have a share of " + std::to_string(hlx::PropertyBudget() / 400) +
                " properties each of the budget of " + std::to_string(hlx::PropertyBudget()) +
                " properties, fewer than each needs (give NINPUTS less, or raise the budget with --max-properties N); " +
                budget);
  // Named once: the host's list of the values that sized the work (the
  // runner's own among them) and its word of the budget's option are left.
  EXPECT_EQ(hlxrun::CountsNamed(budget + " (given IRXNMODEL(*).ICFG=1 (400 of them), NINPUTS=400) (--max-properties N "
                                         "raises the budget)",
                                {"NINPUTS=400"}, problem),
            hlxrun::CountsNamed(budget, {"NINPUTS=400"}, problem));
  EXPECT_EQ(hlxrun::CountsNamed("a model refused", {"NINPUTS=400"}, problem), "a model refused");
  EXPECT_EQ(hlxrun::CountsNamed(budget, {"NINPUTS=many"}, problem), budget);
}

}  // namespace
