// Signal-element procedures: the declarations, their buffers, and the dead
// band, limit, manual/auto and binary-signal routines through the template.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "procedures/scalar_calls.h"
#include "procedures/signal.h"

namespace {

using namespace call_model;
namespace sg = brindle::proc::signal;

using Signal = ScalarCalls;

TEST(SignalDeclarations, RowsGiveTheirNamesTablesAndPolicies) {
  ExpectDeclaration<QVProc_PDBAND, sg::kPDBAND>(
      {"XJ55IF_spdband", "brindle", 2, {4, 4, 4, 4, 4, 4}, {0, 0, 0, 0, 0, 0}, {1, 1, 1, 1, 1}, false, false, false,
       false, false, true},
      "PDBAND");
  ExpectDeclaration<QVProc_PLIMIT, sg::kPLIMIT>(
      {"XJ55IF_splim", "brindle", 1, {4, 4, 4, 4}, {0, 0, 0, 0}, {1, 0, 0}, true, false, false, true}, "PLIMIT");
  // Types and dimensions have one entry per argument, 15 here, while the variable flags cover the
  // 12 inputs alone; the 3 outputs make up the difference.
  ExpectDeclaration<QVProc_PMANW, sg::kPMANW>(
      {"XJ55IF_spmanw", "brindle", 2, {5, 5, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 4, 4, 4}, std::vector<int>(15, 0),
       {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}, false, false, false, false, false, true},
      "PMANW");
  ExpectDeclaration<QVProc_PPRBS, sg::kPPRBS>(
      {"XJ55IF_spprbs", "brindle", 2, {5, 4, 4, 4, 4, 4, 4}, std::vector<int>(7, 0), {1, 1, 1, 1, 1, 0}, true, false,
       false, false, false, true},
      "PPRBS");
}

// Inputs of a manual/auto call: MODE, ACTION, SP, PV, OPMAN, BIAS, GAIN,
// OPMIN, OPMAX, PVMIN, PVMAX, LIMIT.
std::vector<In> Station(In mode, const char* action, double sp, double pv, const char* limit) {
  // The fixed values give an output span of 100 and a measurement span of 200, on which the
  // expected numbers below rest. The mode is an In so that a test can pass a text parameter and
  // change it later.
  return {mode, action, sp, pv, 40.0, 50.0, 2.0, 0.0, 100.0, 0.0, 200.0, limit};
}

TEST_F(Signal, TextsTakeFiveUnitsAndTheOutputsFollowTheInputs) {
  EXPECT_EQ(Finalized<QVProc_PDBAND>({1.0, 0.0, 1.0, 1.0, 0.0}, 1), std::make_pair(5, 6));
  EXPECT_EQ(Finalized<QVProc_PLIMIT>({1.0, 0.0, 1.0}, 1), std::make_pair(3, 4));
  // Three texts of 5 units and nine reals are 24 units, so the first output sits at offset 24 and
  // the three outputs bring the buffer to 27.
  EXPECT_EQ(Finalized<QVProc_PMANW>(Station("Auto", "Direct", 1, 1, "No"), 3), std::make_pair(24, 27));
  EXPECT_EQ(Finalized<QVProc_PPRBS>({"On", 0.0, 1.0, 0.0, 1.0, 7.0}, 1), std::make_pair(10, 11));
}

TEST_F(Signal, DeadBandIsFlatWithinItsHalfWidthAndSmoothedByEps) {
  // CENTRE 10, HALFWIDTH 1, GAIN 2; y is the band without smoothing, which
  // a smoothing EPS moves by at most GAIN EPS / 2.
  struct Case {
    // Outside the band the value is the gain times the distance to the nearer edge: x = 13 lies 2
    // above the edge at 11 and gives 4, and x = 6 lies 3 below the edge at 9 and gives -6.
    double x, eps, y;
  } cases[] = {{10.5, 0.0, 0.0}, {13.0, 0.0, 2.0 * 2.0}, {6.0, 0.0, 2.0 * -3.0}, {11.0, 0.0, 0.0},
               {11.0, 0.2, 0.0}, {12.0, 0.2, 2.0}, {9.5, 0.2, 0.0}};
  for (const Case& c : cases) {
    QV_NOTYPE& x = m.Var(c.x);
    QVProc_PDBAND* p = Make<QVProc_PDBAND>({&x, 10.0, 1.0, 2.0, c.eps}, 1);
    const double v = Value(*p);
    // GAIN EPS / 2 is EPS itself for a gain of 2, so the bound on the smoothing can serve as the
    // tolerance.
    EXPECT_NEAR(v, c.y, c.eps + 1e-12) << "x " << c.x << ", eps " << c.eps;
    if (c.eps > 0.0) {
      EXPECT_NE(v, c.y) << "smoothed";
    }
    p->Release();
  }
  // The Jacobian over all five inputs, where the band is smoothed.
  std::vector<QV_NOTYPE*> in = {&m.Var(11.05), &m.Var(10.0), &m.Var(1.0), &m.Var(2.0), &m.Var(0.3)};
  QVProc_PDBAND* p = Make<QVProc_PDBAND>({in[0], in[1], in[2], in[3], in[4]}, 1);
  ExpectCentralDifferences(*p, 1, in, 1e-4, "dead band");
  p->Release();
}

TEST_F(Signal, LimitTakesItsDerivativesFromTheRoutineAlone) {
  struct Case {
    // The derivatives are those of the residual, hence -1 for whichever argument the value
    // follows: LO at x = -3, X between the limits, HI at x = 7.
    double x, y, dx, dlo, dhi;
  } cases[] = {{-3.0, -1.0, 0, -1, 0}, {0.5, 0.5, -1, 0, 0}, {2.0, 2.0, -1, 0, 0}, {7.0, 2.0, 0, 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    QV_NOTYPE& x = m.Var(c.x);
    QV_NOTYPE& lo = m.Var(-1.0);
    QV_NOTYPE& hi = m.Var(2.0, false);
    EXPECT_EQ(m.Count<QVProc_PLIMIT>([&](auto& d) { Scalars(d, {&x, &lo, &hi}, {&m.Var(0.0)}); }),
              std::make_pair(1 * (1 + 2), 1))
        << "HI is fixed: no column";
    QVProc_PLIMIT* p = Make<QVProc_PLIMIT>({&x, &lo, &hi}, 1);
    const int before = RoutineCalls("brindle", "XJ55IF_splim");
    EXPECT_EQ(Value(*p), c.y);
    std::vector<double> j(3, -7.0);
    int pos = 0;
    EXPECT_EQ(p->Jacobian(j.data(), pos), 0);
    EXPECT_EQ(pos, 3);
    // The row is the output's 1, then X and LO. At x = 7 the value follows HI, which has no
    // column, so the row is 1, 0, 0.
    EXPECT_EQ(j, (std::vector<double>{1.0, c.dx, c.dlo}));
    // The residual request already brought the derivatives, so the Jacobian adds no call to the
    // one made by Value.
    EXPECT_EQ(RoutineCalls("brindle", "XJ55IF_splim") - before, 1) << "no perturbed calls";
    p->Release();
  }
  QV_NOTYPE& x = m.Var(0.0);
  QVProc_PLIMIT* crossed = Make<QVProc_PLIMIT>({&x, 3.0, 2.0}, 1);
  int rc = 0;
  Values(*crossed, rc);
  EXPECT_LT(rc, 0) << "LO above HI";
  EXPECT_EQ(crossed->Precall(true), 0) << "the host's pre-call";
  crossed->Release();
}

TEST_F(Signal, StationFollowsItsModeActionAndLimits) {
  QV_STRINGPARAMETER& mode = m.Text("auto");
  struct Case {
    const char* mode;
    const char* action;
    double pv;
    const char* limit;
    // The error is (SP - PV) / (PVMAX - PVMIN), with its sign turned for Direct: (100 - 80) / 200
    // = 0.1. The output is BIAS + GAIN * error * 100, so 70 for Reverse and 30 for Direct. At PV =
    // -200 it reaches 350 and is cut to 100 only when the limit is on.
    double op, err;
  } cases[] = {
      {"Auto", "Reverse", 80.0, "No", 50.0 + 2.0 * 0.1 * 100.0, 0.1},
      {"Auto", "Direct", 80.0, "No", 50.0 - 2.0 * 0.1 * 100.0, -0.1},
      {"AUTO", "Reverse", -200.0, "No", 50.0 + 2.0 * 1.5 * 100.0, 1.5},
      {"Auto", "Reverse", -200.0, "Yes", 100.0, 1.5},
      {"Manual", "Reverse", -200.0, "Yes", 40.0, 1.5},
  };
  QVProc_PMANW* p = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.action << " " << c.pv << " " << c.limit);
    const QV_Value value(c.mode, 0);
    ASSERT_EQ(mode.Assign(&value), QV_ASSIGNED);
    p = Make<QVProc_PMANW>(Station(&mode, c.action, 100.0, c.pv, c.limit), 3);
    int rc = 0;
    const std::vector<double> v = Values(*p, rc);
    ASSERT_EQ(rc, 0);
    EXPECT_NEAR(v[0], c.op, 1e-12);
    EXPECT_NEAR(v[1], c.err, 1e-12);
    // The third output tells automatic from manual. In manual the first output is OPMAN, 40, while
    // the error is still computed.
    EXPECT_EQ(v[2], c.mode[0] == 'M' ? 0.0 : 1.0);
    p->Release();
  }
  // A text changed between requests is packed again and calls the routine.
  p = Make<QVProc_PMANW>(Station(&mode, "Reverse", 100.0, 80.0, "No"), 3);
  int rc = 0;
  // The loop's last case left the mode at Manual, so the call first returns OPMAN; after the
  // switch to Auto the same object returns 50 + 2 * 0.1 * 100 = 70.
  EXPECT_EQ(Values(*p, rc)[0], 40.0);
  const QV_Value automatic("Auto", 0);
  ASSERT_EQ(mode.Assign(&automatic), QV_ASSIGNED);
  EXPECT_EQ(Values(*p, rc)[0], 70.0);
  const QV_Value unknown("Cascade", 0);
  ASSERT_EQ(mode.Assign(&unknown), QV_ASSIGNED);
  Values(*p, rc);
  EXPECT_LT(rc, 0) << "an unknown mode";
  p->Release();
}

TEST_F(Signal, StationJacobianInAutoAgreesWithCentralDifferences) {
  // SP, PV, OPMAN, BIAS, GAIN, OPMIN, OPMAX, PVMIN, PVMAX as variables.
  std::vector<QV_NOTYPE*> in;
  for (double v : {100.0, 80.0, 40.0, 50.0, 2.0, 0.0, 100.0, 0.0, 200.0}) in.push_back(&m.Var(v));
  std::vector<In> args = {"Auto", "Reverse"};
  // The argument order of Station is rebuilt by hand: the two texts, the nine variables, then the
  // limit text. The perturbed list holds just the nine, since texts have no column.
  args.insert(args.end(), in.begin(), in.end());
  args.push_back("No");
  QVProc_PMANW* p = Make<QVProc_PMANW>(args, 3);
  ExpectCentralDifferences(*p, 3, in, 1e-4, "station");
  p->Release();
}

TEST_F(Signal, BinarySignalRepeatsAMaximalSequence) {
  QV_NOTYPE& time = m.Var(0.0);
  QVProc_PPRBS* p = Make<QVProc_PPRBS>({"On", &time, 2.0, -1.0, 1.0, 5.0}, 1);
  std::vector<double> seq;
  for (int k = 0; k < 2 * 127; ++k) {
    // Sampling 0.5 into each period of 2 keeps the time away from the instants at which the signal
    // may switch.
    time.SetValue(2.0 * k + 0.5);
    seq.push_back(Value(*p));
  }
  int highs = 0;
  for (int k = 0; k < 127; ++k) {
    // Seven bits have 2^7 - 1 = 127 non-zero states, so sample k and sample k + 127 must agree;
    // the first loop covers exactly two such cycles.
    EXPECT_EQ(seq[static_cast<std::size_t>(k)], seq[static_cast<std::size_t>(k + 127)]) << k;
    EXPECT_TRUE(seq[static_cast<std::size_t>(k)] == 1.0 || seq[static_cast<std::size_t>(k)] == -1.0);
    highs += seq[static_cast<std::size_t>(k)] == 1.0 ? 1 : 0;
  }
  EXPECT_EQ(highs, 64) << "a maximal seven-bit sequence holds 64 ones in 127";
  p->Release();
  QVProc_PPRBS* off = Make<QVProc_PPRBS>({"off", &time, 2.0, -1.0, 1.0, 5.0}, 1);
  // Switched off, the signal rests at its low level, whatever the time left over from the loop.
  EXPECT_EQ(Value(*off), -1.0);
  off->Release();
  QVProc_PPRBS* bad = Make<QVProc_PPRBS>({"On", &time, 0.0, -1.0, 1.0, 5.0}, 1);
  int rc = 0;
  Values(*bad, rc);
  EXPECT_LT(rc, 0) << "a period of 0";
  bad->Release();
}

TEST_F(Signal, APrecallAfterAPrecallCallsNothing) {
  QV_NOTYPE& x = m.Var(3.0);
  QVProc_PDBAND* p = Make<QVProc_PDBAND>({&x, 0.0, 1.0, 1.0, 0.0}, 1);
  // The input lies 3 - 1 = 2 beyond the edge and the gain is 1. This residual request comes first
  // so that the first pre-call does not follow another one and has to call the routine.
  EXPECT_EQ(Value(*p), 2.0);
  const int before = RoutineCalls("brindle", "XJ55IF_spdband");
  EXPECT_EQ(p->Precall(true), 0);
  EXPECT_EQ(p->Precall(true), 0);
  EXPECT_EQ(RoutineCalls("brindle", "XJ55IF_spdband") - before, 1);
  p->Release();
}

}  // namespace
