#include <gtest/gtest.h>

#include "streams/energy_streams.h"
#include "support/model_checks.h"
#include "support/worked_example.h"

namespace {

using brindle::testing::CheckEquations;
using brindle::testing::CheckLocalCounts;

QV_WORKSTREAM* NewWorkStream() {
  auto* s = new QV_WORKSTREAM(true);
  return s;
}

TEST(WorkStream, ResidualsAndJacobianOfTheWorkedExample) {
  hlx::Problem problem(NewWorkStream());
  brindle::testing::ExpectWorkedExample(problem);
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
