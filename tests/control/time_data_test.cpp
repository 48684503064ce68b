// The time-data source: its time points, the step, ramp, hold and cycling
// by hand, the inactive output, its rows, the shared checks and solves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "control/time_data.h"
#include "hlxexp/array.h"
#include "hlxexp/solver.h"
#include "support/messages.h"
#include "support/model_checks.h"

namespace {

using brindle::testing::CheckEquations;
using brindle::testing::CheckLocalCounts;

// A time-data source in a problem of its own, built twice: the first build makes the points from
// NPTS and SAMPLE_TIME, and only then can the data be given by their keys. With data false it
// stops after one build and shows the defaults.
struct Source {
  QV_TIMEDATA* m = new QV_TIMEDATA(true);
  hlx::Problem problem{m};
  // S = 36, N = 3 and X = 10, 20, 30 at 0, 36 and 72 seconds, with the
  // settings given.
  using Settings = std::vector<std::pair<std::string, std::string>>;
  explicit Source(const Settings& settings = {}, bool data = true) {
    std::string error;
    if (data) {
      // Given ahead of the caller's settings, so that a setting for NPTS would override it.
      EXPECT_TRUE(problem.SetValue("NPTS", "3", &error)) << error;
    }
    for (const auto& [path, value] : settings) EXPECT_TRUE(problem.SetValue(path, value, &error)) << error;
    EXPECT_EQ(problem.Build(), 0) << problem.Error();
    if (!data) return;
    // The keys are times in seconds, multiples of SAMPLE_TIME = 36, so settings used with data
    // must keep that value.
    for (auto [key, value] : {std::pair{"X(0)", "10"}, {"X(36)", "20"}, {"X(72)", "30"}})
      EXPECT_TRUE(problem.SetValue(key, value, &error)) << error;
    // The second build runs the assignments again with the data present, which is how OUTPUT_
    // starts at X(0).
    EXPECT_EQ(problem.Build(), 0) << problem.Error();
  }
  // The state at TIMESEC seconds: TIME1 and TIME2 as their equations give.
  void At(double timesec) {
    m->TIMESEC.SetValue(timesec);
    // The cast truncates, so TIME1 is the start of the current sample and TIME2 the time since
    // then: 50 gives 36 and 14.
    m->TIME1.SetValue(36.0 * static_cast<int>(timesec / 36.0));
    m->TIME2.SetValue(timesec - m->TIME1.fv());
    // With OUTPUT_ at 0 the residual of the output equation is minus the source's value, which the
    // tests read directly.
    m->OUTPUT_.SetValue(0.0);
  }
  std::vector<double> Residuals() {
    std::vector<double> r;
    EXPECT_TRUE(problem.Residuals(r)) << problem.Error();
    return r;
  }
};

TEST(TimeData, AssignsItsDefaultsAndTimePoints) {
  Source defaults(Source::Settings{}, false);
  QV_TIMEDATA& m = *defaults.m;
  EXPECT_EQ((*m.SAMPLE_TIME).fv(), 36);
  EXPECT_EQ((*m.NPTS).fv(), 1);
  EXPECT_EQ((*m.NPTS).Lower(), 1);
  EXPECT_STREQ((*m.MODE).String(), "Ramp");
  EXPECT_STREQ((*m.ACTIVE).String(), "On");
  EXPECT_STREQ((*m.CYCLE).String(), "No");
  EXPECT_EQ((*m.TIMESCALER).fv(), 3600.0);
  EXPECT_EQ(m.TIMESET.ValueText(), "{0}");
  // TIMESET2 holds the starts of the intervals, leaving out the last point, so a single point
  // gives an empty set.
  EXPECT_EQ(m.TIMESET2.ValueText(), "{}");
  EXPECT_EQ(defaults.problem.EquationCount(), 4);
  Source data(Source::Settings{{"CYCLE", "Yes"}});
  EXPECT_EQ(data.m->TIMESET.ValueText(), "{0, 36, 72}");
  EXPECT_EQ(data.m->TIMESET2.ValueText(), "{0, 36}");
  // The cycle lasts N * S = 3 * 36 = 108 seconds, one sample longer than the last point at 72.
  EXPECT_EQ((*data.m->ENDTIME).fv(), 108.0);
  EXPECT_EQ((*data.m->ENDTIME).AssignedStatement(), 16);
  // Cycling adds the equation for FRACTIME ahead of the others.
  EXPECT_EQ(data.problem.EquationCount(), 5);
  EXPECT_EQ(data.m->OUTPUT_.fv(), 10.0) << "statement 15: X(0)";
}

TEST(TimeData, StepRampAndHoldByHand) {
  struct Case {
    const char* mode;
    double timesec, output;
  };
  // At 50 seconds the step holds X(36) = 20, while the ramp gives 20 * 22/36 + 30 * 14/36 = 23.89.
  // A point belongs to the interval it starts, so the step at 36 is already 20. From 72 on both
  // modes hold 30.
  const Case cases[] = {{"Step", 50, 20},  {"step", 50, 20},  {"Ramp", 50, 20 * (1 - 14 / 36.0) + 30 * (14 / 36.0)},
                        {"Step", 80, 30},  {"Ramp", 80, 30},  {"Linear", 0, 10},
                        {"Step", 36, 20},  {"Ramp", 71.9, 20 * (1 - 35.9 / 36) + 30 * (35.9 / 36)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " at " + std::to_string(c.timesec));
    Source s(Source::Settings{{"MODE", c.mode}});
    s.At(c.timesec);
    const std::vector<double> r = s.Residuals();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_NEAR(r[3], -c.output, 1e-12);
    EXPECT_NEAR(s.problem.EvaluateRow(3), -c.output, 1e-12);
  }
}

TEST(TimeData, WritesEveryEntryOfTheStepAndRampRows) {
  // "QV_Eqn6": OUTPUT_; per start p: p, TIME1, SAMPLE_TIME, X(p); then
  // TIMESEC, NPTS, SAMPLE_TIME, X((N - 1)S): -f(p) for X(p), -g for the last.
  Source step(Source::Settings{{"MODE", "Step"}});
  step.At(50);
  std::vector<double> j;
  ASSERT_TRUE(step.problem.Jacobian(j));
  // The 13 entries are 1 for OUTPUT_, 4 for each of the two starts and 4 for the last point. At 50
  // only the start at 36 is active, so the single -1 stands at its X.
  std::vector<double> row(j.end() - 13, j.end());
  EXPECT_EQ(row, (std::vector<double>{1, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0}));
  // "QV_Eqn7" at TIMESEC = 50: f = 1 for p = 36 only.
  Source ramp;
  ramp.At(50);
  ASSERT_TRUE(ramp.problem.Jacobian(j));
  // The ramp has 9 entries per start, hence 1 + 2 * 9 + 4 = 23.
  row.assign(j.end() - 23, j.end());
  const double x = 20, y = 30, s = 36, t2 = 14;
  // After three zeros come the derivatives of -x * (1 - t2/s) by TIME2, SAMPLE_TIME and X(36),
  // then those of -y * t2/s by TIME2, SAMPLE_TIME and X(72).
  const std::vector<double> p36{0, 0, 0, x / s, -x * t2 / (s * s), -(1 - t2 / s), -y / s, y * t2 / (s * s), -t2 / s};
  ASSERT_EQ(row.size(), 23u);
  EXPECT_EQ(row[0], 1.0);
  for (std::size_t k = 1; k < 10; ++k) EXPECT_EQ(row[k], 0.0) << "p = 0, entry " << k;
  for (std::size_t k = 0; k < 9; ++k) EXPECT_NEAR(row[10 + k], p36[k], 1e-12) << "p = 36, entry " << k;
  // Negative zero compares equal to 0, so its sign is not tested.
  EXPECT_EQ(std::vector<double>(row.end() - 4, row.end()), (std::vector<double>{0, 0, 0, -0.0}));
  // The time rows: "QV_Eqn1" 1, -t; "QV_Eqn4" 1, -INT(TIMESEC / S), 0, 0.
  hlx::SetTime(0.25);
  ASSERT_TRUE(ramp.problem.Jacobian(j));
  hlx::SetTime(0.0);
  EXPECT_EQ(std::vector<double>(j.begin(), j.begin() + 6), (std::vector<double>{1, -0.25, 1, -1, 0, 0}));
}

TEST(TimeData, ItsSetFunctionsAndSums) {
  Source s(Source::Settings{{"MODE", "Step"}});
  EXPECT_EQ(s.m->UnionFn134479008().ToText(), "{0, 36, 72}");
  EXPECT_EQ(s.m->UnionFn134479680().ToText(), "{0, 36}");
  s.At(50);
  EXPECT_EQ(s.m->Sigma142121088(), 20.0);
  // The ramp's sum can be called in step mode as well; MODE only decides which equation is used.
  EXPECT_NEAR(s.m->Sigma142123312(), 20 * (1 - 14 / 36.0) + 30 * (14 / 36.0), 1e-12);
  s.At(80);  // past the last start: both sums are empty
  EXPECT_EQ(s.m->Sigma142121088(), 0.0);
  EXPECT_EQ(s.m->Sigma142123312(), 0.0);
  Source one(Source::Settings{}, false);
  EXPECT_EQ(one.m->UnionFn134479008().ToText(), "{0}");
  EXPECT_EQ(one.m->UnionFn134479680().SetSize(), 0);
  EXPECT_EQ(one.m->TIMESET2.ValueText(), "{}");
}

TEST(TimeData, CyclingWrapsTheTime) {
  Source s(Source::Settings{{"MODE", "Step"}, {"CYCLE", "Yes"}});
  // 130 seconds is 22 seconds into the second cycle. That lies in the first sample, so the output
  // is X(0) = 10 and the last residual -10.
  hlx::SetTime(130.0 / 3600);
  s.m->FRACTIME.SetValue(130.0 / 108 - 1);
  s.At(22);
  const std::vector<double> r = s.Residuals();
  const std::vector<double> expected{0, 0, 0, 0, -10};
  for (std::size_t k = 0; k < r.size(); ++k) EXPECT_NEAR(r[k], expected[k], 1e-12) << k;
  std::vector<double> j;
  ASSERT_TRUE(s.problem.Jacobian(j));
  const double t = 130.0 / 3600, E = 108;
  // FRACTIME contains t * TIMESCALER / ENDTIME, which gives -t/E for TIMESCALER and t * 3600 / E^2
  // for ENDTIME.
  const std::vector<double> fraction{1, 0, 0, -t / E, t * 3600 / (E * E)};
  for (std::size_t k = 0; k < 5; ++k) EXPECT_NEAR(j[k], fraction[k], 1e-15) << k;
  // The next row is TIMESEC - FRACTIME * ENDTIME, with the fraction 22/108.
  EXPECT_EQ(std::vector<double>(j.begin() + 5, j.begin() + 8), (std::vector<double>{1, -108, -(130.0 / 108 - 1)}));
  hlx::SetTime(0.0);
}

TEST(TimeData, AnInactiveSourceGivesTheFirstPoint) {
  Source s(Source::Settings{{"ACTIVE", "Off"}});
  // At 80 seconds an active source would give 30, so the 10 can only come from the inactive
  // branch.
  s.At(80);
  EXPECT_EQ(s.Residuals()[3], -10.0);
  std::vector<double> j;
  ASSERT_TRUE(s.problem.Jacobian(j));
  EXPECT_EQ(std::vector<double>(j.end() - 2, j.end()), (std::vector<double>{1, -1}));
}

TEST(TimeData, ASourceWithoutDataIsRefusedWithAMessage) {
  for (auto [setting, value] : {std::pair{"NPTS", "0"}, {"SAMPLE_TIME", "0"}}) {
    // Capturing starts before the model exists and anew for each setting, so one case's message
    // cannot satisfy the other.
    brindle::testing::PrintedMessages printed;
    auto* m = new QV_TIMEDATA(true);
    hlx::Problem problem(m);
    std::string error;
    ASSERT_TRUE(problem.SetValue(setting, value, &error)) << error;
    EXPECT_LT(problem.Build(), 0);
    // Both settings must lead to the same message, which starts with NPTS even when SAMPLE_TIME is
    // the one at 0.
    EXPECT_NE(printed.text.find("TIMEDATA: NPTS is "), std::string::npos) << printed.text;
    EXPECT_NE(printed.text.find("the source needs at least one data point"), std::string::npos) << printed.text;
  }
}

// A count given above the bound the source's own statements set (NPTS at
// most 32767) is refused before anything is made of it: the points and
// their data stay unmade, though the statements that make them come after
// the bound in the same pass.
TEST(TimeData, ACountAboveItsBoundIsRefusedBeforeItsPointsAreMade) {
  auto* m = new QV_TIMEDATA(true);
  hlx::Problem problem(m);
  // Counted once model and problem exist, so the difference below covers only what the build adds.
  const long alive = hlx::LiveProperties();
  // Given before the first build, before the statements set the bound.
  std::string error;
  // SetValue takes the number without complaint; the refusal comes from Build.
  ASSERT_TRUE(problem.SetValue("NPTS", "32768", &error)) << error;
  EXPECT_EQ(problem.Build(), -1);
  EXPECT_NE(problem.Error().find("NPTS: value rejected: 32768 (outside its bounds 1 to 32767, refused before "
                                 "anything is made of it)"),
            std::string::npos)
      << problem.Error();
  EXPECT_EQ(m->TIMESET.ValueText(), "{}");
  EXPECT_EQ(m->TIMESET2.ValueText(), "{}");
  EXPECT_TRUE(m->X.ContainedObjects().empty());
  EXPECT_LT(hlx::LiveProperties() - alive, 10) << "nothing in proportion to the count";
  // At the bound the points are made, and the sets take values again.
  ASSERT_TRUE(problem.SetValue("NPTS", "3", &error)) << error;
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  EXPECT_EQ(m->TIMESET.ValueText(), "{0, 36, 72}");
  EXPECT_EQ(m->X.ContainedObjects().size(), 3u);
}

TEST(TimeData, PassesTheEquationChecksAndSolvesAtAnyTime) {
  for (const char* mode : {"Step", "Ramp"})
    for (const char* cycle : {"No", "Yes"})
      for (double seconds : {0.0, 20.0, 50.0, 80.0, 130.0}) {
        SCOPED_TRACE(std::string(mode) + ", cycle " + cycle + ", " + std::to_string(seconds) + " s");
        Source s(Source::Settings{{"MODE", mode}, {"CYCLE", cycle}});
        hlx::SetTime(seconds / 3600);
        // The state is given as it stands after wrapping: 130 seconds with cycling becomes 22.
        s.At(seconds > 108 && std::string(cycle) == "Yes" ? seconds - 108 : seconds);
        // At a point itself the step jumps and the ramp has a corner, so no single derivative
        // exists there to check.
        s.m->TIMESEC.SetValue(s.m->TIMESEC.fv() + 1);  // off the points
        CheckEquations(s.problem, {.points = 0});
        CheckLocalCounts(*s.m, s.problem);
        // The solve starts from the shifted TIMESEC and has to bring it back to the true time.
        const hlx::SolveReport report = hlx::Solve(s.problem);
        hlx::SetTime(0.0);
        ASSERT_TRUE(report.converged) << report.message;
        const double wrapped = std::string(cycle) == "Yes" ? std::fmod(seconds, 108.0) : seconds;
        EXPECT_NEAR(s.m->TIMESEC.fv(), wrapped, 1e-9);
        const int k = static_cast<int>(wrapped / 36);
        // For the ramp at 50 seconds k is 1, giving 20 + 10 * 14/36 = 23.89. From k = 2 on the
        // last value holds, also at 130 seconds without cycling, where k is 3.
        const double expected = k >= 2                         ? 30
                                : std::string(mode) == "Step" ? 10.0 * (k + 1)
                                                              : 10.0 * (k + 1) + 10.0 * (wrapped - 36 * k) / 36;
        EXPECT_NEAR(s.m->OUTPUT_.fv(), expected, 1e-9);
      }
}

}  // namespace
