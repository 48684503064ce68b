#include <gtest/gtest.h>

#include "streams/energy_streams.h"
#include "support/model_checks.h"

namespace {

using brindle::testing::CheckEquations;
using brindle::testing::CheckLocalCounts;

QV_WORKSTREAM* NewWorkStream() {
  auto* s = new QV_WORKSTREAM(true);
  return s;
}

TEST(WorkStream, ResidualsAndJacobianOfTheWorkedExample) {
  hlx::Problem problem(NewWorkStream());
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  for (auto [path, value] : std::vector<std::pair<const char*, const char*>>{
           {"W", "5"}, {"IN_WS.W", "3"}, {"OUT_WS.W", "5"}, {"IN_WS.SPEED", "3600"}, {"OUT_WS.SPEED", "3000"}}) {
    std::string error;
    ASSERT_TRUE(problem.SetValue(path, value, &error)) << error;
  }
  std::vector<double> r, j;
  ASSERT_TRUE(problem.Residuals(r));
  ASSERT_TRUE(problem.Jacobian(j));
  EXPECT_EQ(r, (std::vector<double>{2, 0, 0, -600}));
  EXPECT_EQ(j, (std::vector<double>{1, -1, 1, -1, 1, -1, 1, -1}));
  CheckEquations(problem);
}

TEST(EnergyStreams, PassTheEquationChecks) {
  for (bool connected : {false, true}) {
    SCOPED_TRACE(connected ? "inlet connected" : "inlet unconnected");
    auto* work = new QV_WORKSTREAM(true);
    hlx::Problem pw(work);
    auto* heat = new QV_HEATSTREAM(true);
    hlx::Problem ph(heat);
    if (connected) {
      work->IN_WS.Connect();
      heat->IN_HS.Connect();
    }
    CheckEquations(pw);
    CheckLocalCounts(*work, pw);
    CheckEquations(ph);
    CheckLocalCounts(*heat, ph);
  }
}

}  // namespace
