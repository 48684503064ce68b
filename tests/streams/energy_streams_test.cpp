/*
 * Puts a work stream and a heat stream each into a host problem of its own and checks them with
 * the inlet open and with it connected. The worked example and the equation and local-count checks
 * come from the shared support headers, while the last test reads the specification codes and the
 * numbers of the statements that assigned them. Ports are connected before the checks or Build
 * run, so the assignments made in the build already see the connection.
 */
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

// The specifications on both sides of the inlet's connection: fixed by
// statements 2 and 3 (heat: 1) on an open inlet, freed by 4 and 5 (heat:
// 2) on a connected one.
TEST(EnergyStreams, TheInletsConnectionFixesOrFreesTheStream) {
  struct Case {
    bool connected;
    int code, w, speed, q;  // statements
  };
  for (const Case& c : {Case{false, QV_SPECFIXED, 2, 3, 1}, Case{true, QV_SPECFREE, 4, 5, 2}}) {
    SCOPED_TRACE(c.connected ? "connected" : "open");
    auto* work = new QV_WORKSTREAM(true);
    hlx::Problem pw(work);
    auto* heat = new QV_HEATSTREAM(true);
    hlx::Problem ph(heat);
    if (c.connected) {
      work->IN_WS.Connect();
      heat->IN_HS.Connect();
    }
    ASSERT_EQ(pw.Build(), 0) << pw.Error();
    ASSERT_EQ(ph.Build(), 0) << ph.Error();
    EXPECT_EQ(work->W.SPEC().Spec(), c.code);
    EXPECT_EQ(work->W.SPEC().AssignedStatement(), c.w);
    EXPECT_EQ(work->SPEED.SPEC().Spec(), c.code);
    EXPECT_EQ(work->SPEED.SPEC().AssignedStatement(), c.speed);
    // The value 3600 is expected on both sides of the connection: freeing SPEED changes its
    // specification and leaves its value alone.
    EXPECT_EQ(work->SPEED.fv(), 3600.0);
    EXPECT_EQ(heat->Q.SPEC().Spec(), c.code);
    EXPECT_EQ(heat->Q.SPEC().AssignedStatement(), c.q);
  }
}

}  // namespace
