// The on-off controller: its counts and closing calls, residuals and rows
// by hand, the run-time conditions at their edges, the shared checks over
// its modes, its assignments, its script and solves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "control/onoff_control.h"
#include "hlxexp/procedure.h"
#include "hlxexp/solver.h"
#include "support/model_checks.h"

namespace {

using brindle::testing::CheckEquations;
using brindle::testing::CheckLocalCounts;

// The run mode for one scope.
struct RunMode {
  // The run mode is global to the host, so it is switched before a Controller is created in the
  // same scope; the model then builds in the wanted mode.
  explicit RunMode(bool dynamic) { hlx::SetRunMode(dynamic ? HlxDynamic : HlxSteadyState); }
  // Steady state comes back even when a failed ASSERT leaves the scope early. It is not the mode
  // found on entry, so an inner scope would end the dynamic mode of an outer one.
  ~RunMode() { hlx::SetRunMode(HlxSteadyState); }
};

// One controller in a problem of its own, built by the constructor. Tests then overwrite the
// values that the build assigned and read single groups. Groups count from 1 as in the model,
// while the problem's rows count from 0, hence the group - 1 below.
struct Controller {
  // Declared ahead of problem, because members are initialised in this order and problem takes the
  // pointer.
  QV_ONOFFCONTROL* m = new QV_ONOFFCONTROL(true);
  hlx::Problem problem{m};
  explicit Controller(bool opConnected = false, const std::vector<std::pair<std::string, std::string>>& settings = {}) {
    hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER);
    std::string error;
    // The connection has to precede Build, since it decides which branches group 10 gets: 10
    // closing calls with OP connected, 8 without.
    if (opConnected) {
      EXPECT_TRUE(problem.ConnectVariable("OP", true, &error)) << error;
    }
    // Settings such as ACTION or the clipping switches are in place before the build and are
    // applied in the order given.
    for (const auto& [path, value] : settings) EXPECT_TRUE(problem.SetValue(path, value, &error)) << error;
    // A constructor cannot use the ASSERT macros, so a failed build is recorded here and the test
    // still runs on.
    EXPECT_EQ(problem.Build(), 0) << problem.Error();
  }
  // The row of one group: its residual and its written Jacobian values.
  double Residual(int group) {
    // If the evaluation fails and leaves r too short, at() throws instead of reading past its end.
    std::vector<double> r;
    EXPECT_TRUE(problem.Residuals(r)) << problem.Error();
    return r.at(static_cast<std::size_t>(group - 1));
  }
  // The Jacobian is a flat list parallel to Pattern(). The row keeps the pattern's order, and a
  // variable that occurs twice in an equation can have two entries, so expected rows must follow
  // that order and not merge them.
  std::vector<double> Row(int group) {
    std::vector<double> j, row;
    EXPECT_TRUE(problem.Jacobian(j)) << problem.Error();
    for (std::size_t k = 0; k < j.size(); ++k)
      if (problem.Pattern()[k].row == group - 1) row.push_back(j[k]);
    return row;
  }
  // Branches carry group numbers offset by m_GroupBase, so the base is added before comparing.
  int Closes(int group) const {
    int n = 0;
    for (const auto& b : m->Branches()) n += b.group == m->m_GroupBase + group ? 1 : 0;
    return n;
  }
};

// The tolerance is relative with a floor: an expected 3600 may be off by 3.6e-9, an expected 0 by
// 1e-12. A wrong size ends only this helper, not the calling test.
void ExpectRow(const std::vector<double>& row, const std::vector<double>& expected) {
  ASSERT_EQ(row.size(), expected.size());
  for (std::size_t k = 0; k < row.size(); ++k)
    EXPECT_NEAR(row[k], expected[k], 1e-12 * std::max(1.0, std::fabs(expected[k]))) << "entry " << k;
}

TEST(OnOffControl, CountsItsEquationsEntriesAndClosingCalls) {
  for (bool connected : {false, true}) {
    SCOPED_TRACE(connected ? "OP connected as an output" : "OP not connected");
    Controller c(connected);
    EXPECT_EQ(c.problem.EquationCount(), 11);
    // The connection changes the entry count by one but adds no equation.
    EXPECT_EQ(c.problem.NonZeroCount(), connected ? 74 : 73);
    EXPECT_EQ(c.Closes(2), 2);
    EXPECT_EQ(c.Closes(9), 6);
    EXPECT_EQ(c.Closes(10), connected ? 10 : 8);
    // Group 10's conditions, outermost first, with their depths.
    std::vector<std::pair<std::string, int>> conditions;
    for (const auto& k : c.m->Conditions()) conditions.emplace_back(k.label, k.depth);
    // The first four conditions are the same in both trees. After them the labels differ, and only
    // the connected tree has a condition nested under its last outermost one (QV_If14 under
    // QV_If10). The comparison covers order and depth as well as labels.
    const std::vector<std::pair<std::string, int>> expected =
        connected ? std::vector<std::pair<std::string, int>>{{"QV_If2", 1},  {"QV_If5", 2},  {"QV_If4", 1},
                                                             {"QV_If7", 2},  {"QV_If12", 3}, {"QV_If13", 4},
                                                             {"QV_If11", 2}, {"QV_If10", 1}, {"QV_If14", 2}}
                  : std::vector<std::pair<std::string, int>>{{"QV_If2", 1},  {"QV_If5", 2},  {"QV_If4", 1},
                                                             {"QV_If7", 2},  {"QV_If17", 3}, {"QV_If18", 4},
                                                             {"QV_If16", 2}, {"QV_If15", 1}};
    EXPECT_EQ(conditions, expected);
    CheckLocalCounts(*c.m, c.problem);
  }
}

TEST(OnOffControl, TheFilterAndTheDriveByHand) {
  Controller c(true);
  // With PVFILTER 1/30 and TIMESCALER 3600 the residual is (52 - 50) + 2 * (1/30) * 60 / 3600 = 2
  // + 0.00111.
  c.m->PVSF.SetValue(52);
  c.m->PVS.SetValue(50);
  c.m->PVSF.DERIVATIVE().SetValue(2);
  // "QV_Eqn10": (PVSF - PVS) + PVSF' PVFILTER 60 / TIMESCALER.
  EXPECT_NEAR(c.Residual(8), 2.0011111111111111, 1e-12);
  const double f = 0.03333333333333333;
  // The first three entries are the derivatives by PVFILTER, PVSF' and TIMESCALER, the last two
  // those by PVSF and PVS.
  ExpectRow(c.Row(8), {2 * 60 / 3600.0, f * 60 / 3600.0, -(2 * f * 60) / (3600.0 * 3600.0), 1, -1});
  // "QV_Eqn18": dynamic, automatic, outside the band toward the minimum.
  c.m->SOLMODE.SetValue(4);
  // SPS - PVSF is 60 - 52 = 8, well beyond the band of 1, and positive with direct action, so the
  // output heads for OPMIN.
  c.m->SPS.SetValue(60);
  c.m->DBLOWS.SetValue(1);
  c.m->DBHIS.SetValue(1);
  c.m->OPMAN.SetValue(50);
  c.m->OPMAN.DERIVATIVE().SetValue(1000);
  // g is 1000 * 0.036 / 3600 = 0.01. Divided by the output range of 100 it adds 0.0001 to the gap
  // of 50 between OPMAN and OPMIN.
  const double C = 0.036000000000000004, g = 1000 * C / 3600;
  EXPECT_NEAR(c.Residual(10), 50 + g / 100, 1e-12);
  // Only the leaf that holds writes its entries (OPMAN', TIMESCALER, OPMAX, OPMIN, OPMAN, OPMIN).
  const std::vector<double> row = c.Row(10);
  // The row has room for the entries of all branches, whichever one holds, so its length stays 19
  // in every state.
  ASSERT_EQ(row.size(), 19u);
  // OPMIN appears twice: once through the range that divides the rate term, and once as the end
  // the output is driven to.
  ExpectRow(std::vector<double>(row.begin() + 1, row.begin() + 7),
            {C / (3600 * 100.0), -(1000 * C / (3600.0 * 3600.0)) / 100, -g / 1e4, g / 1e4, 1, -1});
  // Entries of the branches not taken must be exactly 0, not merely small, so that nothing remains
  // from another branch.
  for (std::size_t k = 0; k < row.size(); ++k) {
    if (k < 1 || k >= 7) {
      EXPECT_EQ(row[k], 0.0) << k;
    }
  }
}

TEST(OnOffControl, TheSwitchingAtTheEdgesOfItsConditions) {
  // Group 10's residual with OPMAN 50, OPMAN' 0 and the range 0 .. 100:
  // 50 when driven to OPMIN, -50 when driven to OPMAX, 0 when OPMAN holds.
  struct Case {
    const char* what;
    double solmode, automan, pvsf, dblows;
    const char* action;
    double residual;
    const char* tol = "0.0001";
  };
  // The band tests are strict. At 49 the error is 1, which is not below DBLOWS = 1, so the drive
  // starts. With a band of 0 an error of 0 is outside too, and as it is not positive it falls to
  // the maximum: 50 - 100 = -50. The last case has |1.5 - 1| = 0.5 equal to TOL, which still
  // counts as steady.
  const Case cases[] = {
      {"48.5 below the band drives to the minimum", 4, 0, 48.5, 1, "Direct", 50},
      {"51.5 above the band drives to the maximum", 4, 0, 51.5, 1, "Direct", -50},
      {"50.5 inside the band holds", 4, 0, 50.5, 1, "Direct", 0},
      {"49 exactly at the band's edge is outside", 4, 0, 49, 1, "Direct", 50},
      {"reverse action swaps the ends", 4, 0, 48.5, 1, "reverse", -50},
      {"an error of 0 outside a band of 0 drives to the maximum", 4, 0, 50, 0, "Direct", -50},
      {"manual holds", 4, 1, 48.5, 1, "Direct", 0},
      {"AUTOMAN 0.5 is not automatic", 4, 0.5, 48.5, 1, "Direct", 0},
      {"|SOLMODE - 1| equal to TOL is the steady state", 1.5, 0, 48.5, 1, "Direct", 0, "0.5"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // ACTION and TOL are settings that go in before the build, so each case gets a controller of
    // its own.
    Controller c(false, {{"ACTION", k.action}, {"TOL", k.tol}});
    c.m->SOLMODE.SetValue(k.solmode);
    c.m->AUTOMAN.SetValue(k.automan);
    c.m->SPS.SetValue(50);
    c.m->PVSF.SetValue(k.pvsf);
    c.m->DBLOWS.SetValue(k.dblows);
    c.m->DBHIS.SetValue(1);
    c.m->OPMAN.SetValue(50);
    c.m->OPMAN.DERIVATIVE().SetValue(0);
    // With OP equal to OPSS the steady equation gives 0, which cannot be confused with the 50 or
    // -50 of a drive.
    c.m->OP.SetValue(50);
    c.m->OPSS.SetValue(50);
    EXPECT_NEAR(c.Residual(10), k.residual, 1e-9);
    // Row 9 is group 10 counted from 0. Both ways of evaluating the nested conditions must choose
    // the same leaf.
    EXPECT_NEAR(c.problem.EvaluateRow(9), k.residual, 1e-9) << "the host's reading of the nested tree";
  }
}

TEST(OnOffControl, ClippingAndTheMaxMinDerivatives) {
  Controller c;
  c.m->SOLMODE.SetValue(4);  // dynamic
  // PV at 120 on a range of 0 to 100 is 120 percent, clipped to 100. That equals PVS, so the
  // residual is 0.
  c.m->PV.SetValue(120);
  c.m->PVS.SetValue(100);
  EXPECT_EQ(c.Residual(2), 0.0);
  // Beyond the top the clipped value is constant, so only the entry of PVS remains.
  ExpectRow(c.Row(2), {1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  c.m->PV.SetValue(100);  // exactly at the top: the full derivatives (a tie)
  // The scaling (PV - PVMIN) * 100 / (PVMAX - PVMIN) gives -1 for PV and 1 for PVMIN from the
  // numerator, then 1 for PVMAX and -1 for PVMIN from the divisor. The two PVMIN entries cancel in
  // sum but are written separately.
  ExpectRow(c.Row(2), {1, -1, 1, 1, -1, 0, 0, 0, 0, 0});
  // Steady state, OP not connected: OP = MIN(MAX(OPMIN, OPSS), OPMAX).
  c.m->SOLMODE.SetValue(1);
  // OPSS = 120 is cut to OPMAX = 100, the value OP is given next.
  c.m->OPSS.SetValue(120);
  c.m->OP.SetValue(100);
  EXPECT_EQ(c.Residual(10), 0.0);
  const std::vector<double> row = c.Row(10);
  // Only OP and the bound that wins, OPMAX, have an influence; OPMIN and OPSS get 0.
  ExpectRow(std::vector<double>(row.end() - 4, row.end()), {1, 0, 0, -1});
  // OPCLIPPING "No": OP follows OPMAN outside the range.
  Controller free(false, {{"OPCLIPPING", "No"}});
  // With clipping on, the same values would leave 130 - 100 = 30.
  free.m->OP.SetValue(130);
  free.m->OPMAN.SetValue(130);
  EXPECT_EQ(free.Residual(11), 0.0);
  ExpectRow(free.Row(11), {1, -1});
}

TEST(OnOffControl, TrackingDividesByOneBelowAPvRangeOfOne) {
  Controller c;
  c.m->SOLMODE.SetValue(4);
  c.m->AUTOMAN.SetValue(1);
  // PVMAX and so the range fall below 1, and the divisor stays at 1. The residual is then 3 - 3600
  // * (0.3 - 0.2) = -357; dividing by 0.5 would double it.
  c.m->PVMAX.SetValue(0.5);
  c.m->PV.SetValue(0.3);
  c.m->SP.SetValue(0.2);
  c.m->SP.DERIVATIVE().SetValue(3);
  const double s = 0.016666666666666666;
  EXPECT_NEAR(c.Residual(9), 3 - 60 / s * 0.1, 1e-9);
  const std::vector<double> row = c.Row(9);
  ASSERT_EQ(row.size(), 12u);
  // The zeros fit a divisor held at 1, where PVMAX has no influence. The others are SP',
  // TIMESCALER, SPFILTER, PV and SP.
  ExpectRow(std::vector<double>(row.begin(), row.begin() + 7), {1, -3 / 3600.0, 0, 60 * 0.1 / (s * s), 0, -60 / s, 60 / s});
}

TEST(OnOffControl, AZeroDivisorIsAnEvaluationFailureNamingItsEquation) {
  // The build accepts the 0; the failure appears only when the equations are evaluated.
  Controller c(false, {{"SPFILTER", "0"}});
  // Dynamic and manual together select the tracking formula, the one that divides by SPFILTER.
  c.m->SOLMODE.SetValue(4);
  c.m->AUTOMAN.SetValue(1);  // manual: SP tracks PV with the time constant SPFILTER
  std::vector<double> r;
  // An infinite term makes the call return false, and the message must name the equation, the
  // divisor and its value.
  EXPECT_FALSE(c.problem.Residuals(r));
  EXPECT_NE(c.problem.Error().find("group 9)"), std::string::npos) << c.problem.Error();
  EXPECT_NE(c.problem.Error().find("is infinite: it divides by SPFILTER = 0 (give it a value that keeps the divisor "
                                   "from 0)"),
            std::string::npos)
      << c.problem.Error();
  // Group 4 scales DBHI by 100 / (PVMAX - PVMIN), so equal limits make its term infinite.
  Controller flat(false, {{"PVMAX", "0"}});  // a PV range of 0
  EXPECT_FALSE(flat.problem.Residuals(r));
  EXPECT_NE(flat.problem.Error().find("\"QV_Eqn6\" (group 4) is infinite: it divides by a term of PVMAX = 0, PVMIN = 0 "
                                      "that is 0"),
            std::string::npos)
      << flat.problem.Error();
}

// Groups 2 to 11 at distinct values of every variable (PV and OP ranges
// that start above 0, each scaled variable apart from its source), for
// each mode, action and clipping switch, against the residuals by hand.
TEST(OnOffControl, EveryGroupOfEachModeAtWorkedValues) {
  struct Case {
    const char* what;
    bool connected;
    double solmode, automan;
    const char* action;
    double pv, sp, opman, dblows;
    const char* yes;  // the clipping and tracking switches
    double pvsf = 40.8;
  };
  // The ranges are d = 128 and e = 80, neither of them 100, so a lost scaling factor or offset
  // shows in the result.
  const double pvmin = 12, pvmax = 140, d = pvmax - pvmin, opmin = 5, opmax = 85, e = opmax - opmin;
  const double pvs = 41.5, sps = 47.3, dbhi = 2.5, dblow = 1.5, dbhis = 1.9, op = 37, ops = 38.2;
  const double opmans = 47.6, opss = 91, spo = 58, dpvsf = 0.7, pvfilter = 0.05, ts = 1800;
  const double dsp = 0.9, spfilter = 0.02, dopman = 2.3, drive = 0.036000000000000004;
  // With SPS at 47.3 and the usual PVSF of 40.8 the error is 6.5: outside a DBLOWS of 1.2, inside
  // one of 9. At 48.8 the error is -1.5, within DBHIS = 1.9; at 49.3 it is -2, beyond it, and
  // reverse action then drives to the minimum.
  for (const Case& k : std::vector<Case>{
           {"dynamic, automatic, below the band: to the minimum", false, 4, 0, "Direct", 63, 71, 43, 1.2, "Yes"},
           {"dynamic, automatic, reverse: to the maximum", false, 4, 0, "Reverse", 63, 71, 43, 1.2, "Yes"},
           {"dynamic, automatic, inside the band", false, 4, 0, "Direct", 63, 71, 43, 9, "Yes"},
           // PVSF - SPS = 1.5 lies below DBHIS (1.9) but above DBLOWS.
           {"dynamic, automatic, above SP inside the upper band", false, 4, 0, "Direct", 63, 71, 43, 1.2, "Yes", 48.8},
           {"dynamic, automatic, above SP beyond a narrower band", false, 4, 0, "Reverse", 63, 71, 43, 1.2, "Yes", 49.3},
           {"dynamic, manual, tracking, clipped beyond the ranges", false, 4, 1, "Direct", 160, 150, 95, 1.2, "Yes"},
           {"dynamic, manual, unclipped beyond the ranges", false, 4, 1, "Direct", 160, 150, 95, 1.2, "No"},
           {"steady, manual, tracking", false, 1, 1, "Direct", 63, 71, 43, 1.2, "Yes"},
           {"dynamic, AUTOMAN 2: neither manual nor automatic", false, 4, 2, "Direct", 63, 71, 43, 1.2, "Yes"},
           {"steady, AUTOMAN 2, connected", true, 1, 2, "Direct", 63, 71, 43, 1.2, "Yes"},
           {"steady, automatic, connected", true, 1, 0, "Direct", 63, 71, 43, 1.2, "No"},
           {"steady, manual, connected", true, 1, 1, "Direct", 63, 71, 43, 1.2, "No"},
       }) {
    SCOPED_TRACE(k.what);
    Controller c(k.connected, {{"ACTION", k.action}, {"SPCLIPPING", k.yes}, {"OPCLIPPING", k.yes},
                               {"PVTRACK", k.yes}, {"PVCLIPPING", k.yes}, {"TIMESCALER", "1800"},
                               {"SPFILTER", "0.02"}});
    QV_ONOFFCONTROL& m = *c.m;
    // These replace the values assigned by the build, so they have to follow the constructor.
    const std::pair<QV_REALVARIABLE*, double> values[] = {
        {&m.SOLMODE, k.solmode}, {&m.AUTOMAN, k.automan}, {&m.PV, k.pv}, {&m.SP, k.sp}, {&m.OPMAN, k.opman},
        {&m.DBLOWS, k.dblows}, {&m.PVMIN, pvmin}, {&m.PVMAX, pvmax}, {&m.OPMIN, opmin}, {&m.OPMAX, opmax},
        {&m.PVS, pvs}, {&m.SPS, sps}, {&m.DBHI, dbhi}, {&m.DBLOW, dblow}, {&m.DBHIS, dbhis}, {&m.OP, op},
        {&m.OPS, ops}, {&m.OPMANS, opmans}, {&m.OPSS, opss}, {&m.SPO, spo}, {&m.PVSF, k.pvsf},
        {&m.PVFILTER, pvfilter}};
    for (const auto& [v, x] : values) v->SetValue(x);
    m.PVSF.DERIVATIVE().SetValue(dpvsf);
    m.SP.DERIVATIVE().SetValue(dsp);
    m.OPMAN.DERIVATIVE().SetValue(dopman);
    const bool dynamic = k.solmode != 1, clip = std::string(k.yes) == "Yes";
    // Manual and automatic are separate windows around 1 and 0. An AUTOMAN of 2 lies in neither,
    // and the two flags are then both false.
    const bool manual = k.automan > 0.5 && k.automan < 1.5, automatic = k.automan < 0.5;
    auto clipped = [&](double x) { return clip ? std::max(0.0, std::min(100.0, x)) : x; };
    // For PV = 63 this is (63 - 12) * 100 / 128 = 39.84; for PV = 160 it is 115.6, which the
    // clipping cuts to 100.
    const double pvPercent = (k.pv - pvmin) * 100 / d, spPercent = (k.sp - pvmin) * 100 / d;
    double g9 = 0, g10 = 0;
    // One switch text sets PVTRACK and the clipping settings alike, so clip also tells whether SP
    // tracks PV. Without tracking, manual mode just holds SP: its residual is SP'.
    if (dynamic && manual)
      g9 = clip ? dsp * 3600 / ts / pvmax - (k.pv - k.sp) * (60 / spfilter / pvmax) : dsp;
    else if (dynamic)
      g9 = dsp;
    else
      g9 = manual && clip ? k.sp - k.pv : k.sp - spo;
    const bool inside = sps - k.pvsf < k.dblows && k.pvsf - sps < dbhis;
    const bool toMinimum = (sps - k.pvsf > 0 && std::string(k.action) == "Direct") ||
                           (sps - k.pvsf < 0 && std::string(k.action) == "Reverse");
    // In the first case this is 43 - 5 plus 2.3 * 0.036 / 1800 / 80 = 5.75e-7. The tolerance at 38
    // is 3.8e-9, tight enough for the small rate term to count.
    if (dynamic && automatic)
      g10 = inside ? dopman : (k.opman - (toMinimum ? opmin : opmax)) + dopman * drive / ts / e;
    else if (dynamic || (k.connected && automatic))
      g10 = dopman;
    else
      g10 = op - std::min(std::max(opmin, opss), opmax);
    // The first element belongs to group 2. Only the dynamic form of that group clips PV, while
    // group 3 clips SP in both.
    const double expected[] = {pvs - (dynamic ? clipped(pvPercent) : pvPercent),
                               sps - clipped(spPercent),
                               dbhis - dbhi * 100 / d,
                               k.dblows - dblow * 100 / d,
                               ops - (op - opmin) * 100 / e,
                               opmans - (k.opman - opmin) * 100 / e,
                               (k.pvsf - pvs) + dpvsf * pvfilter * 60 / ts,
                               g9,
                               g10,
                               op - (clip ? std::max(opmin, std::min(opmax, k.opman)) : k.opman)};
    std::vector<double> r;
    ASSERT_TRUE(c.problem.Residuals(r)) << c.problem.Error();
    for (int g = 2; g <= 11; ++g)
      EXPECT_NEAR(r.at(static_cast<std::size_t>(g - 1)), expected[g - 2], 1e-10 * std::max(1.0, std::fabs(expected[g - 2])))
          << "group " << g;
  }
}

TEST(OnOffControl, PassesTheEquationChecksInEveryMode) {
  // The loops give 48 combinations, each with a newly built controller because the connection and
  // the switches precede the build.
  for (bool connected : {false, true})
    for (double solmode : {1.0, 4.0})
      for (double automan : {0.0, 1.0})
        for (double pvsf : {40.0, 50.2, 60.0})
          for (const char* yes : {"Yes", "No"}) {
            SCOPED_TRACE(std::string(connected ? "connected" : "not connected") + ", SOLMODE " +
                         std::to_string(solmode) + ", AUTOMAN " + std::to_string(automan) + ", PVSF " +
                         std::to_string(pvsf) + ", switches " + yes);
            Controller c(connected, {{"SPCLIPPING", yes}, {"OPCLIPPING", yes}, {"PVTRACK", yes}, {"PVCLIPPING", yes}});
            c.m->SOLMODE.SetValue(solmode);
            c.m->AUTOMAN.SetValue(automan);
            c.m->PVSF.SetValue(pvsf);
            c.m->PV.SetValue(30);
            c.m->OP.SetValue(40);
            c.m->DBLOWS.SetValue(1);
            c.m->DBHIS.SetValue(1);
            // Nonzero rates keep the terms they multiply from vanishing, so the derivatives by the
            // factors beside them are exercised.
            c.m->SP.DERIVATIVE().SetValue(0.3);
            c.m->OPMAN.DERIVATIVE().SetValue(0.2);
            c.m->PVSF.DERIVATIVE().SetValue(0.1);
            CheckEquations(c.problem, {.points = 0});
          }
}

TEST(OnOffControl, AssignsItsDefaults) {
  Controller c;
  QV_ONOFFCONTROL& m = *c.m;
  EXPECT_EQ(m.PV.SPEC().Spec(), QV_SPECFIXED);
  EXPECT_EQ(m.SP.SPEC().Spec(), QV_SPECINITIAL);
  EXPECT_EQ(m.SP.fv(), 50.0);
  EXPECT_EQ(m.OPMAN.SPEC().Spec(), QV_SPECINITIAL);
  EXPECT_EQ(m.PVSF.SPEC().Spec(), QV_SPECRATEINITIAL);
  // The number tells which assignment statement set the specification last, so it changes if the
  // statements are reordered.
  EXPECT_EQ(m.PVSF.SPEC().AssignedStatement(), 41);
  EXPECT_EQ(m.AUTOMAN.fv(), 0.0);
  EXPECT_EQ(m.OPMAX.fv(), 100.0);
  EXPECT_EQ(m.PVFILTER.fv(), 0.03333333333333333);
  EXPECT_EQ(m.PVFILTER.Lower(), 0.001);
  EXPECT_EQ((*m.SPFILTER).fv(), 0.016666666666666666);
  EXPECT_EQ((*m.TOL).fv(), 0.0001);
  // This is only the assigned start value; a solve replaces it with 1 or 2 according to the run
  // mode.
  EXPECT_EQ(m.SOLMODE.fv(), 4.0);
  EXPECT_EQ((*m.TIMESCALER).fv(), 3600.0);
  EXPECT_TRUE(m.PV.RECORD().v() && m.OP.RECORD().v() && m.PVSF.RECORD().v());
  for (auto* s : {&m.PVCLIPPING, &m.SPCLIPPING, &m.OPCLIPPING, &m.PVTRACK}) EXPECT_STREQ((**s).String(), "Yes");
  // A connected PV ends free (statement 51 after statement 7).
  auto* connected = new QV_ONOFFCONTROL(true);
  hlx::Problem problem(connected);
  std::string error;
  ASSERT_TRUE(problem.ConnectVariable("PV", false, &error));
  ASSERT_EQ(problem.Build(), 0);
  EXPECT_EQ(connected->PV.SPEC().Spec(), QV_SPECFREE);
  EXPECT_EQ(connected->PV.SPEC().AssignedStatement(), 51);
}

// In the steady state with OP connected as an output, automatic mode holds
// OPMAN (OPMAN' = 0, no unknown): OPMAN is then the flowsheet's to give,
// and the block alone is not solved there.
TEST(OnOffControl, SolvesInTheSteadyStateAndDynamicallyAtAGivenTime) {
  for (bool dynamic : {false, true})
    for (bool connected : {false, true})
      for (double pv : {1.0, 48.5, 50.5, 51.5}) {
        if (connected && !dynamic) continue;
        SCOPED_TRACE(std::string(dynamic ? "dynamic" : "steady state") + (connected ? ", OP connected" : "") +
                     ", PV " + std::to_string(pv));
        // Declared before the controller, so the mode is set ahead of the build and reset only
        // after the controller is gone.
        RunMode mode(dynamic);
        hlx::SetTime(0.5);
        Controller c(connected);
        c.m->PV.SetValue(pv);
        const hlx::SolveReport report = hlx::Solve(c.problem);
        // The time is global too. It is put back before the ASSERT below, which could otherwise
        // return and leave 0.5 to later tests.
        hlx::SetTime(0.0);
        EXPECT_TRUE(report.square);
        ASSERT_TRUE(report.converged) << report.message;
        EXPECT_EQ(c.m->SOLMODE.fv(), dynamic ? 2.0 : 1.0);
        EXPECT_NEAR(c.m->PVSF.fv(), pv, 1e-9);
        if (!dynamic) {
          EXPECT_NEAR(c.m->SP.fv(), 50, 1e-9);
          EXPECT_NEAR(c.m->OP.fv(), 50, 1e-9);
          continue;
        }
        // The set point and OPMAN are the state: fixed; OPMAN' drives or holds.
        const double opman = c.m->OPMAN.DERIVATIVE().fv();
        if (pv < 49)
          EXPECT_LT(opman, 0);
        else if (pv > 51)
          EXPECT_GT(opman, 0);
        else
          EXPECT_EQ(opman, 0);
      }
}

TEST(OnOffControl, ServesItsScript) {
  const char16_t* text = QV_ONOFFCONTROL::StaticScript(u"Initialize", 0);
  // Fatal, because the loop below reads through the pointer.
  ASSERT_NE(text, nullptr);
  std::string s;
  // Narrowing each unit keeps the length, so the size check counts every character, including the
  // trailing blanks that the last search relies on.
  for (const char16_t* c = text; *c != u'\0'; ++c) s.push_back(static_cast<char>(*c));
  EXPECT_EQ(s.size(), 1287u);
  EXPECT_NE(s.find("  MsgBox \"The range for PV or OP is unusually small.  Please check the values on the Ranges tab.\"\n"),
            std::string::npos);
  EXPECT_NE(s.find("    ' Set the output range \n    If ManipVal>0.0 Then \n"), std::string::npos);
}

}  // namespace
