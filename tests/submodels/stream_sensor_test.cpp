// The stream sensor inside a stream that owns what it links to: its
// counts over the switches, the rows worked out by hand, the run-time
// choice of the cumulative-flow equations at its edges, its trees, its
// assignments, the shared checks over its configurations, and solves.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/sensor_enclosure.h"
#include "hlxexp/procedure.h"
#include "hlxexp/session.h"
#include "hlxexp/solver.h"
#include "submodels/stream_sensor.h"
#include "support/messages.h"
#include "support/model_checks.h"
#include "support/property_models.h"

namespace {

using brindle::testing::CheckEquations;
using brindle::testing::CheckLocalCounts;
using brindle::testing::GiveComponents;
using Names = std::vector<std::string>;
using Settings = std::vector<std::pair<std::string, std::string>>;

// Water too: the free-water configurations' sub-models need it.
const Names kTwo{"BENZENE", "WATER"};

// A stream holding one sensor, over the components, the sensor's switches
// given as settings (paths below the sensor).
struct Stream {
  QV_SENSORENCLOSURE* top = new QV_SENSORENCLOSURE(true);
  hlx::Problem problem{top};

  explicit Stream(const Names& components, const Settings& settings = {}) {
    hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER);
    EXPECT_EQ(problem.Build(), 0) << problem.Error();  // makes the sensor
    GiveComponents(top, ListOf(components));
    std::string error;
    for (const auto& [path, value] : settings)
      EXPECT_TRUE(problem.SetValue("SSENSOR(1)." + path, value, &error)) << error;
    {
      // Makes its sub-model, which has no component list yet (a free-water
      // model says it lacks water).
      brindle::testing::PrintedMessages quiet;
      problem.Build();
    }
    GiveComponents(top, ListOf(components));
    EXPECT_EQ(problem.Build(), 0) << problem.Error();
  }
  static QV_StrSetValue ListOf(const Names& names) {
    QV_StrSetValue members;
    for (const std::string& n : names) members += n.c_str();
    return members;
  }
  QV_STRMSENSOR& sensor() { return *(*top->SSENSOR).At(1); }
  void Set(const std::string& path, double value) {
    auto* v = dynamic_cast<QV_REALVARIABLE*>(problem.Find(path));
    ASSERT_NE(v, nullptr) << path;
    v->SetValue(value);
  }
  void SetAll(const std::vector<std::pair<std::string, double>>& values) {
    for (const auto& [path, value] : values) Set(path, value);
  }
  // The sensor's rows: (label, group less its group base).
  std::vector<std::pair<std::string, int>> Rows() {
    std::vector<std::pair<std::string, int>> rows;
    for (const auto& r : problem.Rows())
      if (r.model == &sensor()) rows.emplace_back(r.label, r.group - sensor().m_GroupBase);
    return rows;
  }
  // The residual and the written entries of the sensor's row with a label
  // (its first instance).
  int RowOf(const std::string& label) {
    const auto& rows = problem.Rows();
    for (std::size_t k = 0; k < rows.size(); ++k)
      if (rows[k].model == &sensor() && rows[k].label == label) return static_cast<int>(k);
    ADD_FAILURE() << "no row " << label;
    return -1;
  }
  double Residual(const std::string& label) {
    std::vector<double> r;
    EXPECT_TRUE(problem.Residuals(r)) << problem.Error();
    return r.at(static_cast<std::size_t>(RowOf(label)));
  }
  std::vector<double> Entries(const std::string& label) {
    std::vector<double> j, row;
    EXPECT_TRUE(problem.Jacobian(j)) << problem.Error();
    const int at = RowOf(label);
    for (std::size_t k = 0; k < j.size(); ++k)
      if (problem.Pattern()[k].row == at) row.push_back(j[k]);
    return row;
  }
};

void ExpectRow(const std::vector<double>& row, const std::vector<double>& expected) {
  ASSERT_EQ(row.size(), expected.size());
  for (std::size_t k = 0; k < row.size(); ++k)
    EXPECT_NEAR(row[k], expected[k], 1e-12 * std::max(1.0, std::fabs(expected[k]))) << "entry " << k;
}

const char* const kPhases[] = {"Liquid-FreeWater", "Liquid-Only", "Solid-Only", "Vapor-Liquid",
                               "Vapor-Liquid-FreeWater", "Vapor-Liquid-Liquid", "Vapor-Only"};
const char* const kPropPhases[] = {"1st liquid", "2nd liquid", "Liquid", "Total", "Vapor"};

// What each configuration adds with phase properties on, from the link
// tables and group 81: scalar links, component links, group 81's equations
// besides its closing one and their entries less 2 per component.
struct Configuration {
  const char* phases;
  int scalarLinks, componentLinks, mixtureEquations, mixtureEntries;
};
const Configuration kConfigurations[] = {
    {"Vapor-Only", 5, 1, 0, 0},        {"Liquid-Only", 5, 1, 0, 0},
    {"Liquid-FreeWater", 11, 3, 4, 12}, {"Vapor-Liquid", 11, 3, 4, 12},
    {"Vapor-Liquid-FreeWater", 15, 4, 5, 18}, {"Vapor-Liquid-Liquid", 15, 4, 5, 18},
    {"Solid-Only", 0, 0, 0, 0},
};
bool TwoLiquids(const std::string& p) { return p == "Liquid-FreeWater" || p.starts_with("Vapor-Liquid-"); }

// Group 2's entries per component: 2, 7 for the mixed liquid, 0 where it
// has no equation.
int CompositionEntries(bool on, const std::string& phases, const std::string& prop) {
  if (!on || phases == "Vapor-Only" || phases == "Liquid-Only" || prop == "Total" || prop == "Vapor") return 2;
  if ((prop == "1st liquid" || prop == "2nd liquid") && TwoLiquids(phases)) return 2;
  if (prop == "Liquid" && phases == "Vapor-Liquid") return 2;
  if (prop == "Liquid" && TwoLiquids(phases)) return 7;
  return 0;
}

// Defaults 1 + N equations and 2 + 2N entries; with phase properties the
// selected configuration's links and mixture relations.
TEST(StreamSensor, CountsOverValidPhasesPhasePropertiesAndPropertyPhase) {
  const int n = 2;
  for (const Configuration& c : kConfigurations)
    for (const char* on : {"No", "Yes"})
      for (const char* prop : kPropPhases) {
        SCOPED_TRACE(std::string(c.phases) + ", " + on + ", " + prop);
        Stream s(kTwo, {{"VALIDPHASES", c.phases}, {"CALCPHASEPROPS", on}, {"PROPPHASE", prop}});
        const bool yes = std::string(on) == "Yes";
        const int perComponent = CompositionEntries(yes, c.phases, prop);
        int equations = 1 + (perComponent > 0 ? n : 0), entries = 2 + perComponent * n;
        if (yes) {
          const int links = c.scalarLinks + c.componentLinks * n;
          const int mixture = c.mixtureEquations + 1;
          equations += links + mixture;
          entries += 2 * links + 3 + c.mixtureEntries + (c.mixtureEquations > 0 ? 2 * n : 0);
        }
        EXPECT_EQ(s.sensor().m_LocalEqnCount, equations);
        EXPECT_EQ(s.sensor().m_LocalNZCount, entries);
        CheckLocalCounts(s.sensor(), s.problem);
      }
  // The worked count: "Vapor-Liquid", phase properties, "Total".
  Stream s(kTwo, {{"VALIDPHASES", "vapor-liquid"}, {"CALCPHASEPROPS", "YES"}});
  EXPECT_EQ(s.sensor().m_LocalEqnCount, 17 + 4 * n);
}

TEST(StreamSensor, LabelsAndGroupsFollowTheSelectedStatements) {
  using R = std::vector<std::pair<std::string, int>>;
  Stream off({"BENZENE"});
  EXPECT_EQ(off.Rows(), (R{{"QV_Eqn2", 1}, {"QV_Eqn3", 2}}));
  Stream vapour({"BENZENE"}, {{"VALIDPHASES", "Vapor-Only"}, {"CALCPHASEPROPS", "Yes"}, {"PROPPHASE", "Liquid"},
                              {"POLYMER_IN_STREAM", "Yes"}});
  EXPECT_EQ(vapour.Rows(), (R{{"QV_Eqn1", 1}, {"QV_Eqn3", 2}, {"QV_Eqn9", 3}, {"QV_Eqn10", 4}, {"QV_Eqn11", 5},
                             {"QV_Eqn12", 6}, {"QV_Eqn13", 7}, {"QV_Eqn14", 8}, {"QV_Eqn100", 81}}));
  Stream first({"BENZENE"}, {{"VALIDPHASES", "Vapor-Liquid"}, {"CALCPHASEPROPS", "Yes"}, {"PROPPHASE", "1st liquid"}});
  EXPECT_EQ(first.Rows()[1], (std::pair<std::string, int>{"QV_Eqn35", 29})) << "group 2 has no equation";
  Stream three({"BENZENE"}, {{"VALIDPHASES", "Vapor-Liquid-Liquid"}, {"CALCPHASEPROPS", "Yes"}});
  EXPECT_EQ(three.Rows()[2], (std::pair<std::string, int>{"QV_Eqn68", 62}));
  EXPECT_EQ(three.Rows().back(), (std::pair<std::string, int>{"QV_Eqn100", 81}));
  EXPECT_EQ(three.Rows()[three.Rows().size() - 6], (std::pair<std::string, int>{"QV_Eqn95", 81}));
}

// Every name of PROPERTYLIST, with two components: the true-composition
// call (3N + 3) and its 4 + 4N equations, seven property calls (two in
// group 87), the pH, the solution mode, 2N + 1 alternative rows and two
// sums; in statement order.
TEST(StreamSensor, EveryListedPropertyAddsItsCallsAndEquations) {
  Stream s(kTwo, {{"PROPERTYLIST",
                   "{True Composition, Specific Gravity (60/60 F), Watson UOP K-factor, Cetane Number, Reid Vapor "
                   "Pressure, Low Heating Values, ASTM D86 Temperature, ASTM D1160 Temperature, pH, Cumulative flows}"}});
  const int n = 2;
  EXPECT_EQ(s.sensor().m_LocalEqnCount, 1 + n + (3 * n + 3) + (4 + 4 * n) + 8 + 1 + 1 + (2 * n + 1) + 2);
  std::vector<int> callGroups;
  std::vector<int> ids;
  for (const auto& call : s.sensor().ProcCalls()) {
    callGroups.push_back(call.group - s.sensor().m_GroupBase);
    ids.push_back(call.callId);
  }
  EXPECT_EQ(callGroups, (std::vector<int>{82, 83, 84, 85, 86, 87, 87, 88, 89, 90, 91}));
  EXPECT_EQ(ids, (std::vector<int>{142709368, 142713944, 142714632, 142715336, 142717048, 142717736, 142718248,
                                   142719032, 142719912, 142720752, 142721360}));
  // The alternative: both branches closed, one condition ABS(-1.0 + SOLMODE) < 1e-05.
  ASSERT_EQ(s.sensor().Conditions().size(), 1u);
  const auto& condition = s.sensor().Conditions()[0];
  EXPECT_EQ(condition.label, "QV_If22");
  ASSERT_EQ(condition.tree.size(), 6u);
  EXPECT_EQ(condition.tree[0].code, 10);
  EXPECT_EQ(condition.tree[1].code, 39);
  EXPECT_EQ(condition.tree[2].code, 19);
  EXPECT_EQ(condition.tree[3].real, -1.0);
  EXPECT_EQ(condition.tree[4].variable, &s.sensor().SOLMODE);
  EXPECT_EQ(condition.tree[5].real, 1e-05);
  EXPECT_EQ(s.sensor().Branches().size(), 2u);
  // "QV_Eqn123": 20, 21, $FCCUM, 22, 3600, TIMESCALER, 21, F, Z.
  for (const auto& e : s.sensor().Equations()) {
    if (e.label != "QV_Eqn123" || !e.inSecond) continue;
    ASSERT_EQ(e.expr.size(), 9u);
    EXPECT_EQ(e.expr[3].code, 22);
    EXPECT_EQ(e.expr[4].kind, hlx::ExprNode::Integer);
    EXPECT_EQ(e.expr[4].integer, 3600);
    EXPECT_EQ(e.expr[5].variable, &s.sensor().TIMESCALER);
    break;
  }
}

// "QV_Eqn88" ("Liquid-FreeWater"): 1 - RHO (LF1 / RHOL1 + (1 - LF1) / RHOL2)
// at RHO 1.035, LF1 0.25, RHOL1 0.5, RHOL2 1.5 is -0.035; its row RHO, LF1,
// RHOL1, LF1, RHOL2. "QV_Eqn92" ("Vapor-Liquid") at RHO 1.005 and equal
// phase densities 1 is -0.005.
TEST(StreamSensor, MixtureDensitiesByHand) {
  Stream w(kTwo, {{"VALIDPHASES", "Liquid-FreeWater"}, {"CALCPHASEPROPS", "Yes"}});
  w.SetAll({{"SSENSOR(1).RHO", 1.035}, {"SSENSOR(1).LF1", 0.25}, {"SSENSOR(1).RHOL1", 0.5}, {"SSENSOR(1).RHOL2", 1.5}});
  EXPECT_NEAR(w.Residual("QV_Eqn88"), -0.035, 1e-15);
  ExpectRow(w.Entries("QV_Eqn88"), {-1.0, -2.07, 1.035, 0.69, 0.345});
  Stream vl(kTwo, {{"VALIDPHASES", "Vapor-Liquid"}, {"CALCPHASEPROPS", "Yes"}});
  vl.SetAll({{"SSENSOR(1).RHO", 1.005}, {"SSENSOR(1).VF", 0.5}, {"SSENSOR(1).RHOV", 1}, {"SSENSOR(1).RHOL", 1}});
  EXPECT_NEAR(vl.Residual("QV_Eqn92"), -0.005, 1e-15);
  ExpectRow(vl.Entries("QV_Eqn92"), {-1.0, -1.005, 0.5025, 1.005, 0.5025});
  // The stream's molar weight: MW - (MWC Z summed); MW: 1, then -Z, -MWC per component.
  vl.SetAll({{"MWC(BENZENE)", 78}, {"MWC(WATER)", 18}, {"Z(BENZENE)", 0.25}, {"Z(WATER)", 0.75}, {"SSENSOR(1).MW", 90}});
  EXPECT_NEAR(vl.Residual("QV_Eqn91"), 90 - (19.5 + 13.5), 1e-12);
  ExpectRow(vl.Entries("QV_Eqn91"), {1, -0.25, -78, -0.75, -18});
}

// "QV_If22": below 1e-5 from 1 the pairs (1, 1) of "QV_Eqn120"; at
// 1.00002 and at NaN the else-branch, "QV_Eqn123" being -1.0 at FCCUM' 1,
// TIMESCALER 3600, F 4 and Z 0.5, its row 3600 / TIMESCALER,
// -(3600 / TIMESCALER^2) FCCUM', -Z, -F.
TEST(StreamSensor, CumulativeFlowsChooseTheirBranchBySolutionMode) {
  Stream s({"BENZENE"}, {{"PROPERTYLIST", "{Cumulative flows}"}});
  QV_STRMSENSOR& m = s.sensor();
  s.Set("F", 4);
  s.Set("Z(BENZENE)", 0.5);
  (*m.FCCUM)("BENZENE").DERIVATIVE().SetValue(1);
  (*m.FCCUM)("BENZENE").SetValue(2);
  m.FVCUM.SetValue(3);
  m.FVCUM.DERIVATIVE().SetValue(0.5);
  // The alternative's 2N + 1 rows stand before the sums.
  const int first = s.RowOf("QV_Eqn126") - 3;
  struct Case {
    double solmode;
    bool steady;
  };
  for (const Case& c : {Case{1.0, true}, Case{1.0 + 0.99e-5, true}, Case{1.00002, false}}) {
    SCOPED_TRACE(c.solmode);
    m.SOLMODE.SetValue(c.solmode);
    std::vector<double> r, j;
    ASSERT_TRUE(s.problem.Residuals(r)) << s.problem.Error();
    ASSERT_TRUE(s.problem.Jacobian(j)) << s.problem.Error();
    // The row's entries: the first branch's two, then the second's four;
    // only the branch in force is written.
    std::vector<double> row;
    for (std::size_t k = 0; k < j.size(); ++k)
      if (s.problem.Pattern()[k].row == first) row.push_back(j[k]);
    ASSERT_EQ(row.size(), 6u);
    if (c.steady) {
      EXPECT_EQ(r[first], 3.0);      // FCCUM' + FCCUM
      EXPECT_EQ(r[first + 2], 3.5);  // FVCUM' + FVCUM
      ExpectRow(row, {1, 1, 0, 0, 0, 0});
    } else {
      EXPECT_EQ(r[first], -1.0);
      ExpectRow(row, {0, 0, 1, -1.0 / 3600, -0.5, -4});
    }
  }
  // A solution mode that is not a number is no steady state either: the
  // sensor's own residuals (which the host would refuse for the call's
  // NaN) take the second branch.
  m.SOLMODE.SetValue(std::numeric_limits<double>::quiet_NaN());
  std::vector<double> own(static_cast<std::size_t>(m.m_LocalEqnCount), 0.0);
  ASSERT_TRUE(s.problem.BeginStep() >= 0);
  EXPECT_EQ(m.Residuals(own.data(), 0, 0), m.m_LocalEqnCount);
  s.problem.EndStep();
  EXPECT_EQ(own[static_cast<std::size_t>(first - m.FirstRow())], -1.0);
  // The sums: FCUM - FCCUM.
  m.SOLMODE.SetValue(1);
  s.Set("SSENSOR(1).FCUM", 5);
  EXPECT_EQ(s.Residual("QV_Eqn126"), 3.0);
}

// The links of a sub-model whose component list the sensor's only partly
// shares run over the common components.
TEST(StreamSensor, ComponentLinksRunOverTheCommonComponents) {
  Stream s(kTwo, {{"VALIDPHASES", "Vapor-Liquid"}, {"CALCPHASEPROPS", "Yes"}});
  const int all = s.sensor().m_LocalEqnCount;
  QV_PROPS_FLASH2& flash = *(*s.sensor().PFLASH2).At(1);
  GiveComponents(&flash, Stream::ListOf({"TOLUENE", "WATER"}));
  ASSERT_EQ(s.problem.Build(), 0) << s.problem.Error();
  EXPECT_EQ(s.sensor().m_LocalEqnCount, all - 3);
  CheckLocalCounts(s.sensor(), s.problem);
}

// Group 92 links ZMOMC, SFLOWC over the segments both hold, and SMOMC.
TEST(StreamSensor, PolymerAttributesLinkOverTheCommonSegments) {
  Stream s(kTwo, {{"VALIDPHASES", "Liquid-Only"}, {"CALCPHASEPROPS", "Yes"}, {"POLYMER_IN_STREAM", "Yes"},
                  {"SEGMENTS", "{S1, S2}"}});
  std::string error;
  ASSERT_TRUE(s.problem.SetValue("SSENSOR(1).PLIQ(1).SEGMENTS", "{S2, S3}", &error)) << error;
  ASSERT_EQ(s.problem.Build(), 0) << s.problem.Error();
  using R = std::pair<std::string, int>;
  const auto rows = s.Rows();
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ((std::vector<R>(rows.end() - 3, rows.end())),
            (std::vector<R>{{"QV_Eqn128", 92}, {"QV_Eqn129", 92}, {"QV_Eqn130", 92}}));
  // Assigned by the sensor: the sub-model's polymer switch and segments.
  QV_STRMSENSOR& m = s.sensor();
  QV_PROPS_LIQUID& liquid = *(*m.PLIQ).At(1);
  EXPECT_EQ(XJValue::CompareCI((*liquid.POLYMERPROP).String(), "yes"), 0);
  EXPECT_EQ(liquid.POLYMERPROP.AssignedStatement(), 40);
  s.Set("SSENSOR(1).SFLOWC(S2)", 2);
  s.Set("SSENSOR(1).PLIQ(1).SFLOWC(S2)", 5);
  EXPECT_EQ(s.Residual("QV_Eqn129"), 3.0);
}

TEST(StreamSensor, AssignsItsDefaultsWithTheirStatementNumbers) {
  Stream s({"BENZENE", "TOLUENE", "WATER", "ETHANOL"});
  QV_STRMSENSOR& m = s.sensor();
  EXPECT_EQ((*m.TIMESCALER).fv(), 3600.0);
  EXPECT_STREQ((*m.CALCPHASEPROPS).String(), "No");
  EXPECT_EQ(brindle::SetElementCount(m.VALIDPROPERTIES.v()), 10);
  EXPECT_NE(brindle::StringInSet("Specific Gravity (60/60 F)", m.VALIDPROPERTIES.v()), 0);
  EXPECT_EQ(m.PROPPRESSURE.SPEC().Spec(), QV_SPECFIXED);
  EXPECT_EQ(m.D1160T.Upper(), 1e37);
  auto& fccum = (*m.FCCUM)("WATER");
  EXPECT_EQ(fccum.SPEC().Spec(), QV_SPECINITIAL);
  EXPECT_EQ(fccum.SPEC().AssignedStatement(), 15);
  EXPECT_EQ(fccum.Upper(), 1e20);
  EXPECT_EQ(m.FVCUM.SPEC().AssignedStatement(), 25);
  EXPECT_EQ((*m.X2)("ETHANOL").fv(), 0.25);
  EXPECT_EQ((*m.X2)("ETHANOL").AssignedStatement(), 35);
  for (auto* set : {&m.QV_PVAP_SET1, &m.QV_PLIQ_SET1, &m.QV_PLIQW_SET1, &m.QV_PFLASH2_SET1, &m.QV_PFLASH2W_SET1,
                    &m.QV_PFLASH3_SET1})
    EXPECT_EQ(brindle::SetElementCount(set->v()), 0);
  // Switch values in any letter case select the sub-model, and the flash
  // is solved through its PH procedure; with polymer on, statements 48, 49.
  Stream flash(kTwo, {{"VALIDPHASES", "vapor-liquid-liquid"}, {"CALCPHASEPROPS", "YES"}, {"POLYMER_IN_STREAM", "yes"}});
  QV_STRMSENSOR& f = flash.sensor();
  EXPECT_EQ(brindle::SetElementCount(f.QV_PFLASH3_SET1.v()), 1);
  QV_PROPS_FLASH3& three = *(*f.PFLASH3).At(1);
  EXPECT_STREQ((*three.FLASHBASIS).String(), "ProcedurePH");
  EXPECT_EQ(three.POLYMERPROP.AssignedStatement(), 48);
  EXPECT_EQ(three.SEGMENTS.AssignedStatement(), 49);
  // "Solid-Only" makes no sub-model.
  Stream solid(kTwo, {{"VALIDPHASES", "Solid-Only"}, {"CALCPHASEPROPS", "Yes"}});
  EXPECT_EQ(solid.sensor().m_LocalEqnCount, 1 + 2 + 1);
}

// The Jacobian against central differences, the trees against the
// residuals, in every configuration with phase properties and with every
// property; with polymer links only at the values given (the sub-models'
// polymer routines fail at points spread around them).
TEST(StreamSensor, PassesTheEquationChecksInEveryConfiguration) {
  const Settings everything{{"PROPERTYLIST",
                             "{True Composition, Specific Gravity (60/60 F), Watson UOP K-factor, Cetane Number, Reid "
                             "Vapor Pressure, Low Heating Values, ASTM D86 Temperature, ASTM D1160 Temperature, pH, "
                             "Cumulative flows}"},
                            {"CALCPHASEPROPS", "Yes"},
                            {"SEGMENTS", "{S1}"}};
  for (const char* phases : kPhases)
    for (const char* prop : {"Total", "Liquid"})
      for (const char* polymer : {"No", "Yes"}) {
        SCOPED_TRACE(std::string(phases) + ", " + prop + ", polymer " + polymer);
        Settings settings = everything;
        settings.insert(settings.end(), {{"VALIDPHASES", phases}, {"PROPPHASE", prop}, {"POLYMER_IN_STREAM", polymer}});
        Stream s(kTwo, settings);
        s.SetAll({{"F", 10}, {"FV", 2}, {"T", 80}, {"P", 1.2}, {"Z(BENZENE)", 0.4}, {"Z(WATER)", 0.6},
                  {"MWC(BENZENE)", 78.1}, {"MWC(WATER)", 18.0}, {"SSENSOR(1).RHO", 2}, {"SSENSOR(1).LF1", 0.3},
                  {"SSENSOR(1).LF2", 0.2}, {"SSENSOR(1).VF", 0.4}, {"SSENSOR(1).RHOV", 0.05}, {"SSENSOR(1).RHOL", 9},
                  {"SSENSOR(1).RHOL1", 8}, {"SSENSOR(1).RHOL2", 50}});
        (*s.sensor().FCCUM)("BENZENE").DERIVATIVE().SetValue(0.3);
        s.sensor().FVCUM.DERIVATIVE().SetValue(0.2);
        for (double solmode : {1.0, 2.0}) {
          s.sensor().SOLMODE.SetValue(solmode);
          CheckEquations(s.problem, {.points = std::string(polymer) == "Yes" ? 0 : 1});
        }
      }
}

// With phase properties the sensor's flash finds the temperature at which
// its state has the stream's enthalpy; without, T is the stream's.
TEST(StreamSensor, SolvesWithAndWithoutPhaseProperties) {
  for (bool phaseProperties : {false, true}) {
    SCOPED_TRACE(phaseProperties ? "Vapor-Liquid" : "defaults");
    Stream s({"BENZENE", "TOLUENE"}, phaseProperties ? Settings{{"CALCPHASEPROPS", "Yes"}, {"PROPERTYLIST", "{Cumulative flows}"}}
                                   : Settings{});
    std::string error;
    for (const char* fixed : {"T", "P", "H", "F", "FV", "Z(BENZENE)", "Z(TOLUENE)", "MWC(BENZENE)", "MWC(TOLUENE)"})
      ASSERT_TRUE(s.problem.SetValue(std::string(fixed) + ".SPEC", "Fixed", &error)) << error;
    s.SetAll({{"T", 100}, {"P", 1.01325}, {"H", 0.0618}, {"Z(BENZENE)", 0.4}, {"Z(TOLUENE)", 0.6},
             {"MWC(BENZENE)", 78.11}, {"MWC(TOLUENE)", 92.14}, {"SSENSOR(1).TFLASH", 100}});
    if (phaseProperties) {
      s.Set("SSENSOR(1).PFLASH2(1).X(BENZENE)", 0.3);
      s.Set("SSENSOR(1).PFLASH2(1).Y(BENZENE)", 0.6);
    }
    const hlx::SolveReport report = hlx::Solve(s.problem);
    EXPECT_TRUE(report.square);
    ASSERT_TRUE(report.converged) << report.message;
    QV_STRMSENSOR& m = s.sensor();
    EXPECT_NEAR((*m.ZPROPS)("BENZENE").fv(), 0.4, 1e-12);
    if (!phaseProperties) {
      EXPECT_NEAR(m.T.fv(), 100, 1e-12);
      continue;
    }
    EXPECT_NEAR(m.T.fv(), m.TFLASH.fv(), 1e-9);
    EXPECT_GT(m.VF.fv(), 0.5);
    EXPECT_LT(m.VF.fv(), 0.9);
    EXPECT_NEAR(m.MW.fv(), 0.4 * 78.11 + 0.6 * 92.14, 1e-9);
    EXPECT_NEAR(m.RHOM.fv(), m.RHO.fv() * m.MW.fv(), 1e-9);
    // Steady state: the cumulative flows decay to 0.
    EXPECT_NEAR(m.FCUM.fv(), 0, 1e-12);
  }
}

// In a dynamic run the solution mode is not 1: the cumulative flows grow at
// the stream's flows per model time unit, here at 7200 seconds.
TEST(StreamSensor, CumulativeFlowsIntegrateTheStreamInADynamicRun) {
  // A dynamic run, and the global given here, for this test alone.
  struct Scope {
    Scope() { hlx::SetRunMode(HlxDynamic); }
    ~Scope() {
      hlx::SetRunMode(HlxSteadyState);
      hlx::ReleaseGlobals();
    }
  } scope;
  Stream s({"BENZENE", "TOLUENE"}, {{"PROPERTYLIST", "{Cumulative flows}"}});
  std::string error;
  for (const char* fixed : {"T", "F", "FV", "Z(BENZENE)", "Z(TOLUENE)", "MWC(BENZENE)", "MWC(TOLUENE)"})
    ASSERT_TRUE(s.problem.SetValue(std::string(fixed) + ".SPEC", "Fixed", &error)) << error;
  ASSERT_TRUE(s.problem.SetValue("GLOBALTIMESCALER", "7200", &error)) << error;
  s.SetAll({{"F", 10}, {"FV", 3}, {"Z(BENZENE)", 0.4}, {"Z(TOLUENE)", 0.6}, {"MWC(BENZENE)", 78}, {"MWC(TOLUENE)", 92}});
  const hlx::SolveReport report = hlx::Solve(s.problem);
  ASSERT_TRUE(report.converged) << report.message;
  QV_STRMSENSOR& m = s.sensor();
  EXPECT_EQ((*m.TIMESCALER).fv(), 7200.0);
  EXPECT_EQ(m.SOLMODE.fv(), 2.0);
  EXPECT_NEAR((*m.FCCUM)("BENZENE").DERIVATIVE().fv(), 8, 1e-9);
  EXPECT_NEAR((*m.FMCCUM)("TOLUENE").DERIVATIVE().fv(), 2 * 6 * 92, 1e-9);
  EXPECT_NEAR(m.FVCUM.DERIVATIVE().fv(), 6, 1e-9);
}


// ------------------------------------------------------------ worked values

// The sensor's rows in order: label, group less the group base, residual
// and entries by the paths of their variables.
struct DumpedRow {
  std::string label;
  int group;
  double residual;
  std::vector<std::pair<std::string, double>> entries;
};
std::vector<DumpedRow> Dump(Stream& s) {
  std::vector<double> r, j;
  EXPECT_TRUE(s.problem.Residuals(r)) << s.problem.Error();
  EXPECT_TRUE(s.problem.Jacobian(j)) << s.problem.Error();
  std::vector<DumpedRow> rows;
  const auto& info = s.problem.Rows();
  std::vector<int> at(info.size(), -1);
  for (std::size_t k = 0; k < info.size(); ++k)
    if (info[k].model == &s.sensor()) {
      at[k] = static_cast<int>(rows.size());
      rows.push_back({info[k].label, info[k].group - s.sensor().m_GroupBase, r.at(k), {}});
    }
  for (std::size_t k = 0; k < j.size(); ++k) {
    const int row = s.problem.Pattern()[k].row;
    if (at[static_cast<std::size_t>(row)] >= 0)
      rows[static_cast<std::size_t>(at[static_cast<std::size_t>(row)])].entries.emplace_back(s.problem.EntryName(k),
                                                                                             j[k]);
  }
  return rows;
}
std::vector<DumpedRow> InGroups(const std::vector<DumpedRow>& rows, int first, int last) {
  std::vector<DumpedRow> in;
  for (const DumpedRow& r : rows)
    if (r.group >= first && r.group <= last) in.push_back(r);
  return in;
}
std::vector<std::string> ColumnsOf(const DumpedRow& r) {
  std::vector<std::string> names;
  for (const auto& e : r.entries) names.push_back(e.first);
  return names;
}

// Distinct values, no two alike, no phase like another: the stream's
// (F 4.2, FV 2.7, Z 0.35/0.65, MWC 78.11/18.02) and the sensor's.
const std::vector<std::pair<std::string, double>> kWorkedValues{
    {"F", 4.2}, {"FV", 2.7}, {"P", 1.3}, {"T", 85}, {"H", -0.05}, {"Z(BENZENE)", 0.35}, {"Z(WATER)", 0.65},
    {"MWC(BENZENE)", 78.11}, {"MWC(WATER)", 18.02},
    {"SSENSOR(1).MW", 45.5}, {"SSENSOR(1).RHO", 2.2}, {"SSENSOR(1).RHOM", 97}, {"SSENSOR(1).VF", 0.3},
    {"SSENSOR(1).LF", 0.58}, {"SSENSOR(1).LF1", 0.45}, {"SSENSOR(1).LF2", 0.25}, {"SSENSOR(1).RHOV", 0.04},
    {"SSENSOR(1).RHOL", 9.5}, {"SSENSOR(1).RHOL1", 8.2}, {"SSENSOR(1).RHOL2", 51}, {"SSENSOR(1).MWV", 33.3},
    {"SSENSOR(1).MWL", 47.7}, {"SSENSOR(1).MWL1", 71.1}, {"SSENSOR(1).MWL2", 19.9}, {"SSENSOR(1).RHOMV", 1.5},
    {"SSENSOR(1).RHOML", 440}, {"SSENSOR(1).RHOML1", 580}, {"SSENSOR(1).RHOML2", 1010},
    {"SSENSOR(1).ZPROPS(BENZENE)", 0.41}, {"SSENSOR(1).ZPROPS(WATER)", 0.59},
    {"SSENSOR(1).X1(BENZENE)", 0.72}, {"SSENSOR(1).X1(WATER)", 0.28}, {"SSENSOR(1).X2(BENZENE)", 0.06},
    {"SSENSOR(1).X2(WATER)", 0.94}, {"SSENSOR(1).Y(BENZENE)", 0.83}, {"SSENSOR(1).Y(WATER)", 0.17},
    {"SSENSOR(1).X(BENZENE)", 0.22}, {"SSENSOR(1).X(WATER)", 0.78},
    {"SSENSOR(1).TRUE_Y(BENZENE)", 0.61}, {"SSENSOR(1).TRUE_Y(WATER)", 0.39},
    {"SSENSOR(1).TRUE_X(BENZENE)", 0.13}, {"SSENSOR(1).TRUE_X(WATER)", 0.87},
    {"SSENSOR(1).TRUE_S(BENZENE)", 0.52}, {"SSENSOR(1).TRUE_S(WATER)", 0.48}, {"SSENSOR(1).TRUE_VF", 0.21},
    {"SSENSOR(1).TRUE_SF", 0.07}, {"SSENSOR(1).TRUEAPPRATIO", 1.12}, {"SSENSOR(1).TRUETOTALFLOW", 4.9},
    {"SSENSOR(1).TRUETOTALLIQUIDFLOW", 3.5}, {"SSENSOR(1).TRUETOTALSOLIDFLOW", 0.33},
    {"SSENSOR(1).TRUETOTALVAPORFLOW", 1.1}, {"SSENSOR(1).TRUESOLIDFLOW(BENZENE)", 0.2},
    {"SSENSOR(1).TRUESOLIDFLOW(WATER)", 0.15}, {"SSENSOR(1).TRUELIQUIDFLOW(BENZENE)", 0.47},
    {"SSENSOR(1).TRUELIQUIDFLOW(WATER)", 3.1}, {"SSENSOR(1).TRUEVAPORFLOW(BENZENE)", 0.6},
    {"SSENSOR(1).TRUEVAPORFLOW(WATER)", 0.41}, {"SSENSOR(1).TRUEFLOW(BENZENE)", 1.3},
    {"SSENSOR(1).TRUEFLOW(WATER)", 3.7}, {"SSENSOR(1).FCCUM(BENZENE)", 5}, {"SSENSOR(1).FCCUM(WATER)", 7.5},
    {"SSENSOR(1).FMCCUM(BENZENE)", 390}, {"SSENSOR(1).FMCCUM(WATER)", 135}, {"SSENSOR(1).FVCUM", 11},
    {"SSENSOR(1).FCUM", 12}, {"SSENSOR(1).FMCUM", 530}};

void ExpectNear(double actual, double expected) {
  EXPECT_NEAR(actual, expected, 1e-10 * std::max(1.0, std::fabs(expected)));
}

// Group 81 by configuration: each row's residual and its entries from the
// mixture relations worked by hand at kWorkedValues; the closing RHOM - MW
// RHO in every configuration.
TEST(StreamSensor, MixtureRowsWorkedByHandInEveryConfiguration) {
  const std::string s1 = "SSENSOR(1).";
  // MW - (78.11 0.35 + 18.02 0.65): 6.4485; its entries MW, MWC, Z by component.
  const DumpedRow mw{"", 81, 6.4485, {{s1 + "MW", 1}, {"MWC(BENZENE)", -0.35}, {"Z(BENZENE)", -78.11},
                                     {"MWC(WATER)", -0.65}, {"Z(WATER)", -18.02}}};
  const DumpedRow rhoml1{"", 81, 580 - 71.1 * 8.2, {{s1 + "RHOML1", 1}, {s1 + "RHOL1", -71.1}, {s1 + "MWL1", -8.2}}};
  const DumpedRow rhoml2{"", 81, 1010 - 19.9 * 51, {{s1 + "RHOML2", 1}, {s1 + "RHOL2", -19.9}, {s1 + "MWL2", -51}}};
  const DumpedRow rhoml{"", 81, 440 - 47.7 * 9.5, {{s1 + "RHOML", 1}, {s1 + "RHOL", -47.7}, {s1 + "MWL", -9.5}}};
  const DumpedRow rhomv{"", 81, 1.5 - 33.3 * 0.04, {{s1 + "RHOMV", 1}, {s1 + "RHOV", -33.3}, {s1 + "MWV", -0.04}}};
  const DumpedRow rhom{"", 81, 97 - 45.5 * 2.2, {{s1 + "RHOM", 1}, {s1 + "RHO", -45.5}, {s1 + "MW", -2.2}}};
  // 1 - RHO (LF1 / RHOL1 + (1 - LF1) / RHOL2) and its two- and three-phase forms.
  const DumpedRow lfw{"", 81, 0.8555428024868483,
                      {{s1 + "RHO", -(0.45 / 8.2 + 0.55 / 51)}, {s1 + "LF1", -2.2 / 8.2}, {s1 + "RHOL1", 2.2 * 0.45 / 67.24},
                       {s1 + "LF1", 2.2 / 51}, {s1 + "RHOL2", 2.2 * 0.55 / 2601}}};
  const DumpedRow vl{"", 81, -15.662105263157894,
                     {{s1 + "RHO", -(0.3 / 0.04 + 0.7 / 9.5)}, {s1 + "VF", -55}, {s1 + "RHOV", 412.5},
                      {s1 + "VF", 2.2 / 9.5}, {s1 + "RHOL", 2.2 * 0.7 / 90.25}}};
  const DumpedRow vll{"", 81, -15.631516021042565,
                      {{s1 + "RHO", -7.559780009564801}, {s1 + "VF", -55}, {s1 + "RHOV", 412.5},
                       {s1 + "LF1", -0.26829268292682934}, {s1 + "RHOL1", 0.014723378941106487},
                       {s1 + "VF", 0.04313725490196079}, {s1 + "LF1", 0.04313725490196079},
                       {s1 + "RHOL2", 0.00021145713187235675}}};
  struct Case {
    const char* phases;
    std::vector<DumpedRow> rows;
    // The set function of the configuration's molar weight (78.11 0.35 +
    // 18.02 0.65), if it has one.
    double (QV_STRMSENSOR::*sum)() = nullptr;
  };
  const Case cases[] = {{"Liquid-FreeWater", {mw, lfw, rhoml1, rhoml2, rhom}, &QV_STRMSENSOR::Sigma142699224},
                        {"Vapor-Liquid", {mw, vl, rhoml, rhomv, rhom}, &QV_STRMSENSOR::Sigma142701984},
                        {"Vapor-Liquid-Liquid", {mw, vll, rhoml1, rhoml2, rhomv, rhom}, &QV_STRMSENSOR::Sigma142704744},
                        {"Vapor-Liquid-FreeWater", {mw, vll, rhoml1, rhoml2, rhomv, rhom}, &QV_STRMSENSOR::Sigma142704744},
                        {"Vapor-Only", {rhom}},
                        {"Liquid-Only", {rhom}},
                        {"Solid-Only", {rhom}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phases);
    Stream s(kTwo, {{"VALIDPHASES", c.phases}, {"CALCPHASEPROPS", "Yes"}});
    s.SetAll(kWorkedValues);
    if (c.sum != nullptr) ExpectNear((s.sensor().*c.sum)(), 78.11 * 0.35 + 18.02 * 0.65);
    const auto rows = InGroups(Dump(s), 81, 81);
    ASSERT_EQ(rows.size(), c.rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
      SCOPED_TRACE(k);
      ExpectNear(rows[k].residual, c.rows[k].residual);
      ASSERT_EQ(ColumnsOf(rows[k]), ColumnsOf(c.rows[k]));
      for (std::size_t e = 0; e < rows[k].entries.size(); ++e) ExpectNear(rows[k].entries[e].second, c.rows[k].entries[e].second);
    }
  }
}

// Groups 3 to 80: each link is the element's variable less the sensor's
// (the stream's P, Z and H), in the order of the configuration's table.
TEST(StreamSensor, LinksTieEachElementVariableToItsNamesake) {
  struct Link {
    const char* element;
    const char* own;
    bool perComponent;
  };
  using L = std::vector<Link>;
  const L vapour{{"T", "TFLASH", false}, {"P", "P", false}, {"Y", "Z", true}, {"H", "H", false}, {"RHO", "RHO", false},
                 {"MW", "MW", false}};
  const L liquid{{"T", "TFLASH", false}, {"P", "P", false}, {"X", "Z", true}, {"H", "H", false}, {"RHO", "RHO", false},
                 {"MW", "MW", false}};
  const L freeWater{{"T", "TFLASH", false}, {"P", "P", false}, {"Z", "Z", true}, {"X1", "X1", true},
                    {"X2", "X2", true}, {"LF1", "LF1", false}, {"LF2", "LF2", false}, {"H", "H", false},
                    {"HL1", "HL1", false}, {"HL2", "HL2", false}, {"RHOL1", "RHOL1", false},
                    {"RHOL2", "RHOL2", false}, {"MWL1", "MWL1", false}, {"MWL2", "MWL2", false}};
  const L twoPhase{{"T", "TFLASH", false}, {"P", "P", false}, {"Z", "Z", true}, {"X", "X", true}, {"Y", "Y", true},
                   {"VF", "VF", false}, {"LF", "LF", false}, {"H", "H", false}, {"HL", "HL", false},
                   {"HV", "HV", false}, {"RHOV", "RHOV", false}, {"RHOL", "RHOL", false}, {"MWV", "MWV", false},
                   {"MWL", "MWL", false}};
  const L threePhase{{"T", "TFLASH", false}, {"P", "P", false}, {"Z", "Z", true}, {"X1", "X1", true},
                     {"X2", "X2", true}, {"Y", "Y", true}, {"VF", "VF", false}, {"LF1", "LF1", false},
                     {"LF2", "LF2", false}, {"H", "H", false}, {"HL1", "HL1", false}, {"HL2", "HL2", false},
                     {"HV", "HV", false}, {"RHOV", "RHOV", false}, {"RHOL1", "RHOL1", false},
                     {"RHOL2", "RHOL2", false}, {"MWV", "MWV", false}, {"MWL1", "MWL1", false},
                     {"MWL2", "MWL2", false}};
  struct Case {
    const char* phases;
    const char* array;
    int first;
    const L& links;
  };
  const Case cases[] = {{"Vapor-Only", "PVAP", 3, vapour},          {"Liquid-Only", "PLIQ", 9, liquid},
                        {"Liquid-FreeWater", "PLIQW", 15, freeWater}, {"Vapor-Liquid", "PFLASH2", 29, twoPhase},
                        {"Vapor-Liquid-FreeWater", "PFLASH2W", 43, threePhase},
                        {"Vapor-Liquid-Liquid", "PFLASH3", 62, threePhase}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phases);
    Stream s(kTwo, {{"VALIDPHASES", c.phases}, {"CALCPHASEPROPS", "Yes"}});
    const auto rows = InGroups(Dump(s), 3, 80);
    std::vector<std::pair<int, std::vector<std::string>>> expected, actual;
    const std::string element = std::string("SSENSOR(1).") + c.array + "(1).";
    int group = c.first;
    for (const Link& l : c.links) {
      const bool stream = std::string(l.own) == "P" || std::string(l.own) == "Z" || std::string(l.own) == "H";
      const std::string own = (stream ? "" : "SSENSOR(1).") + std::string(l.own);
      if (l.perComponent)
        for (const char* comp : {"(BENZENE)", "(WATER)"}) expected.push_back({group, {element + l.element + comp, own + comp}});
      else
        expected.push_back({group, {element + l.element, own}});
      ++group;
    }
    for (const DumpedRow& r : rows) {
      actual.push_back({r.group, ColumnsOf(r)});
      ASSERT_EQ(r.entries.size(), 2u);
      EXPECT_EQ(r.entries[0].second, 1.0);
      EXPECT_EQ(r.entries[1].second, -1.0);
    }
    EXPECT_EQ(actual, expected);
  }
}

// Group 1 and group 2 by switch: T follows TFLASH or the stream's T; ZPROPS
// the composition of the phase asked for, the mixed liquid of two liquids
// (LF1 + LF2) ZPROPS - (LF1 X1 + LF2 X2), -0.052 and 0.052 at kWorkedValues.
TEST(StreamSensor, PropertyCompositionFollowsThePhaseAskedFor) {
  struct Case {
    const char* on;
    const char* phases;
    const char* prop;
    const char* source;  // "": no equation; "mixed": the two liquids
  };
  const Case cases[] = {
      {"No", "Vapor-Liquid-Liquid", "Vapor", "Z"},   {"Yes", "Vapor-Only", "Vapor", "Z"},
      {"Yes", "Liquid-Only", "Liquid", "Z"},         {"Yes", "Vapor-Liquid-Liquid", "Total", "Z"},
      {"Yes", "Vapor-Liquid", "Vapor", "Y"},         {"Yes", "Vapor-Liquid-Liquid", "Vapor", "Y"},
      {"Yes", "Liquid-FreeWater", "1st liquid", "X1"}, {"Yes", "Vapor-Liquid-FreeWater", "1st liquid", "X1"},
      {"Yes", "Vapor-Liquid-Liquid", "2nd liquid", "X2"}, {"Yes", "Liquid-FreeWater", "2nd liquid", "X2"},
      {"Yes", "Vapor-Liquid", "Liquid", "X"},        {"Yes", "Vapor-Liquid", "1st liquid", ""},
      {"Yes", "Vapor-Liquid", "2nd liquid", ""},     {"Yes", "Solid-Only", "Liquid", ""},
      {"Yes", "Vapor-Liquid-Liquid", "Liquid", "mixed"}, {"Yes", "Liquid-FreeWater", "Liquid", "mixed"},
      {"Yes", "Vapor-Liquid-FreeWater", "Liquid", "mixed"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.on) + ", " + c.phases + ", " + c.prop);
    Stream s(kTwo, {{"VALIDPHASES", c.phases}, {"CALCPHASEPROPS", c.on}, {"PROPPHASE", c.prop}});
    s.SetAll(kWorkedValues);
    const auto all = Dump(s);
    const auto t = InGroups(all, 1, 1);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(ColumnsOf(t[0]), (std::vector<std::string>{"SSENSOR(1).T", std::string(c.on) == "Yes" ? "SSENSOR(1).TFLASH" : "T"}));
    const auto rows = InGroups(all, 2, 2);
    const std::string source = c.source;
    if (source.empty()) {
      EXPECT_TRUE(rows.empty());
      continue;
    }
    ASSERT_EQ(rows.size(), 2u);
    const char* comps[] = {"(BENZENE)", "(WATER)"};
    for (int k = 0; k < 2; ++k) {
      const std::string zp = std::string("SSENSOR(1).ZPROPS") + comps[k];
      if (source == "mixed") {
        ExpectNear(rows[k].residual, k == 0 ? -0.052 : 0.052);
        const double x1 = k == 0 ? 0.72 : 0.28, x2 = k == 0 ? 0.06 : 0.94, zprops = k == 0 ? 0.41 : 0.59;
        const std::vector<std::pair<std::string, double>> entries{
            {"SSENSOR(1).LF1", zprops}, {"SSENSOR(1).LF2", zprops}, {zp, 0.7}, {"SSENSOR(1).LF1", -x1},
            {std::string("SSENSOR(1).X1") + comps[k], -0.45}, {"SSENSOR(1).LF2", -x2},
            {std::string("SSENSOR(1).X2") + comps[k], -0.25}};
        ASSERT_EQ(rows[k].entries.size(), entries.size());
        for (std::size_t e = 0; e < entries.size(); ++e) {
          EXPECT_EQ(rows[k].entries[e].first, entries[e].first);
          ExpectNear(rows[k].entries[e].second, entries[e].second);
        }
      } else {
        const std::string from = (source == "Z" ? "" : "SSENSOR(1).") + source + comps[k];
        EXPECT_EQ(ColumnsOf(rows[k]), (std::vector<std::string>{zp, from}));
      }
    }
  }
}

// Group 82's flows and group 91's dynamic branch and sums at kWorkedValues
// (TIMESCALER 1800, SOLMODE 2, FCCUM' 0.9/2.3, FMCCUM' 70/40, FVCUM' 1.7),
// worked by hand; the true-composition call reads T, the stream's P and Z.
TEST(StreamSensor, TrueFlowsAndCumulativeFlowsWorkedByHand) {
  Stream s(kTwo, {{"PROPERTYLIST", "{True Composition, Cumulative flows}"}});
  QV_STRMSENSOR& m = s.sensor();
  const QV_Value scaler = QV_Value::User(XJValue(1800.0));
  ASSERT_EQ((*m.TIMESCALER).Assign(&scaler), QV_ASSIGNED);
  ASSERT_EQ(s.problem.Build(), 0) << s.problem.Error();
  ASSERT_EQ((*m.TIMESCALER).fv(), 1800.0);
  s.SetAll(kWorkedValues);
  m.SOLMODE.SetValue(2);
  (*m.FCCUM)("BENZENE").DERIVATIVE().SetValue(0.9);
  (*m.FCCUM)("WATER").DERIVATIVE().SetValue(2.3);
  (*m.FMCCUM)("BENZENE").DERIVATIVE().SetValue(70);
  (*m.FMCCUM)("WATER").DERIVATIVE().SetValue(40);
  m.FVCUM.DERIVATIVE().SetValue(1.7);
  const auto all = Dump(s);
  // Group 82 after the call's 3N + 3 rows: the totals, then 5, 6, 7 per
  // component, then 8 per component.
  const auto flows = InGroups(all, 82, 82);
  ASSERT_EQ(flows.size(), 9u + 4 + 8);
  const double expected82[] = {0.196, -0.028, -0.013, 0.071, 0.02164, 0.015, -0.02769,
                               -0.01464, 0.055, 0.00869, 0.03, 0.04};
  for (std::size_t k = 0; k < 12; ++k) {
    SCOPED_TRACE(k);
    ExpectNear(flows[9 + k].residual, expected82[k]);
  }
  EXPECT_EQ(ColumnsOf(flows[9]), (std::vector<std::string>{"SSENSOR(1).TRUETOTALFLOW", "F", "SSENSOR(1).TRUEAPPRATIO"}));
  // TRUESOLIDFLOW(BENZENE): TRUE_S, TRUETOTALFLOW, TRUE_SF entries.
  const auto& solid = flows[13].entries;
  ASSERT_EQ(solid.size(), 4u);
  EXPECT_EQ(solid[1].first, "SSENSOR(1).TRUE_S(BENZENE)");
  ExpectNear(solid[1].second, -0.07 * 4.9);
  ExpectNear(solid[2].second, -0.07 * 0.52);
  ExpectNear(solid[3].second, -4.9 * 0.52);
  // The call: inputs T, P, Z; outputs TRUE_Y, TRUE_X, TRUE_S, TRUE_VF,
  // TRUE_SF, TRUEAPPRATIO.
  ASSERT_FALSE(m.ProcCalls().empty());
  const QV_ProcedureType& call = *m.ProcCalls()[0].procedure;
  std::vector<std::string> items;
  for (int k = 0; k < call.inputItemCount + call.outputCount; ++k)
    items.push_back(hlx::Problem::PathOf(call.argItems[k], s.top));
  EXPECT_EQ(items, (std::vector<std::string>{"SSENSOR(1).T", "P", "Z(BENZENE)", "Z(WATER)",
                                             "SSENSOR(1).TRUE_Y(BENZENE)", "SSENSOR(1).TRUE_Y(WATER)",
                                             "SSENSOR(1).TRUE_X(BENZENE)", "SSENSOR(1).TRUE_X(WATER)",
                                             "SSENSOR(1).TRUE_S(BENZENE)", "SSENSOR(1).TRUE_S(WATER)",
                                             "SSENSOR(1).TRUE_VF", "SSENSOR(1).TRUE_SF", "SSENSOR(1).TRUEAPPRATIO"}));
  // Group 91 after the solution-mode call: 2N + 1 dynamic rows, two sums.
  const auto cumulative = InGroups(all, 91, 91);
  ASSERT_EQ(cumulative.size(), 1u + 5 + 2);
  const double expected91[] = {0.33, 1.87, 25.1783, 30.8054, 0.7, -0.5, 5};
  for (std::size_t k = 0; k < 7; ++k) {
    SCOPED_TRACE(k);
    ExpectNear(cumulative[1 + k].residual, expected91[k]);
  }
  // FMCCUM(BENZENE)': the first branch's two entries (not written), then
  // 3600 / TIMESCALER, -FMCCUM' 3600 / TIMESCALER^2, -MWC Z, -MWC F, -Z F.
  const auto& mass = cumulative[3].entries;
  const double massEntries[] = {0, 0, 2.0, -0.07777777777777778, -27.3385, -328.062, -1.47};
  ASSERT_EQ(mass.size(), 7u);
  for (std::size_t e = 0; e < 7; ++e) ExpectNear(mass[e].second, massEntries[e]);
  EXPECT_EQ(mass[6].first, "MWC(BENZENE)");
  EXPECT_EQ(ColumnsOf(cumulative[5]).back(), "FV");
  EXPECT_EQ(ColumnsOf(cumulative[7]), (std::vector<std::string>{"SSENSOR(1).FMCUM", "SSENSOR(1).FMCCUM(BENZENE)",
                                                            "SSENSOR(1).FMCCUM(WATER)"}));
  // The sums of the last two rows, as their set functions give them.
  ExpectNear(m.Sigma142724776(), 5 + 7.5);
  ExpectNear(m.Sigma142725176(), 390 + 135);
}

// Each named property call: its name picks the routine's rule (a swapped
// name lands far outside its range), its array input is ZPROPS, the pH reads
// T and the stream's P. Benzene 0.41, water 0.59: the specific gravity near
// 0.9, the Watson factor near 10, the gross heating value above the net.
TEST(StreamSensor, PropertyCallsReadTheirNamesAndInputs) {
  Stream s(kTwo, {{"PROPERTYLIST",
                   "{Specific Gravity (60/60 F), Watson UOP K-factor, Reid Vapor Pressure, Low Heating Values, ASTM "
                   "D86 Temperature, ASTM D1160 Temperature, pH}"}});
  s.SetAll(kWorkedValues);
  QV_STRMSENSOR& m = s.sensor();
  m.PROPLVOLPCDIST.SetValue(50);
  m.PROPPRESSURE.SetValue(0.5);
  for (const char* out : {"SG", "WAT", "REIDVP", "QVALGRS", "QVALNET", "D86T", "D1160T", "PH"})
    s.Set(std::string("SSENSOR(1).") + out, 0);
  const auto all = Dump(s);
  std::vector<std::vector<std::string>> inputs;
  for (const auto& call : m.ProcCalls()) {
    std::vector<std::string> items;
    for (int k = 0; k < call.procedure->inputItemCount + call.procedure->outputCount; ++k)
      items.push_back(hlx::Problem::PathOf(call.procedure->argItems[k], s.top));
    inputs.push_back(items);
  }
  const std::vector<std::string> z{"SSENSOR(1).ZPROPS(BENZENE)", "SSENSOR(1).ZPROPS(WATER)"};
  auto with = [&](std::vector<std::string> before, std::vector<std::string> after) {
    before.insert(before.end(), z.begin(), z.end());
    before.insert(before.end(), after.begin(), after.end());
    return before;
  };
  EXPECT_EQ(inputs, (std::vector<std::vector<std::string>>{
                        with({}, {"SSENSOR(1).SG"}), with({}, {"SSENSOR(1).WAT"}), with({}, {"SSENSOR(1).REIDVP"}),
                        with({}, {"SSENSOR(1).QVALGRS"}), with({}, {"SSENSOR(1).QVALNET"}),
                        with({}, {"SSENSOR(1).PROPLVOLPCDIST", "SSENSOR(1).D86T"}),
                        with({}, {"SSENSOR(1).PROPPRESSURE", "SSENSOR(1).PROPLVOLPCDIST", "SSENSOR(1).D1160T"}),
                        with({"SSENSOR(1).T", "P"}, {"SSENSOR(1).PH"})}));
  // The outputs at 0: each row is less the routine's value.
  auto value = [&](int group, int k = 0) { return -InGroups(all, group, group).at(static_cast<std::size_t>(k)).residual; };
  EXPECT_GT(value(83), 0.8);
  EXPECT_LT(value(83), 1.05);
  EXPECT_GT(value(84), 8);
  EXPECT_LT(value(84), 13);
  EXPECT_LT(value(86), 5);
  EXPECT_GT(value(87, 0), value(87, 1));
  EXPECT_GT(value(88), 70);
  EXPECT_LT(value(88), 110);
  EXPECT_LT(value(89), value(88)) << "D1160T at 0.5 bar boils below D86T";
}


// Statements 2 to 7, 36 to 38 and 40 to 49 by VALIDPHASES, with phase
// properties and polymer on and off: the internal set of the configuration
// named (and no other) is {1}; a flash's element is solved by "ProcedurePH"
// (its statement), and with polymer the element takes "yes" and the
// sensor's segments.
TEST(StreamSensor, AssignmentsFollowValidPhasesRowByRow) {
  struct Case {
    const char* phases;
    const char* array;  // the sub-model array, "" for none
    int setStatement;   // the internal set's statement
    int flashStatement; // FLASHBASIS "ProcedurePH", 0 for none
    int polymerStatement;  // POLYMERPROP "yes" (SEGMENTS one later), 0 for none
  };
  const Case cases[] = {{"Vapor-Only", "PVAP", 2, 0, 0},
                        {"Liquid-Only", "PLIQ", 3, 0, 40},
                        {"Liquid-FreeWater", "PLIQW", 4, 0, 42},
                        {"Vapor-Liquid", "PFLASH2", 5, 36, 44},
                        {"Vapor-Liquid-FreeWater", "PFLASH2W", 6, 37, 46},
                        {"Vapor-Liquid-Liquid", "PFLASH3", 7, 38, 48},
                        {"Solid-Only", "", 0, 0, 0}};
  const char* const arrays[] = {"PVAP", "PLIQ", "PLIQW", "PFLASH2", "PFLASH2W", "PFLASH3"};
  for (const Case& c : cases)
    for (const char* on : {"No", "Yes"})
      for (const char* polymer : {"No", "Yes"}) {
        SCOPED_TRACE(std::string(c.phases) + ", phase properties " + on + ", polymer " + polymer);
        Stream s(kTwo, {{"VALIDPHASES", c.phases}, {"CALCPHASEPROPS", on}, {"POLYMER_IN_STREAM", polymer},
                        {"SEGMENTS", "{S1, S2}"}});
        const bool yes = std::string(on) == "Yes";
        for (const char* a : arrays) {
          auto* set = dynamic_cast<QV_Set*>(s.problem.Find(std::string("SSENSOR(1).QV_") + a + "_SET1"));
          ASSERT_NE(set, nullptr) << a;
          const bool chosen = yes && std::string(a) == c.array;
          EXPECT_EQ(brindle::SetElementCount(set->v()), chosen ? 1 : 0) << a;
          EXPECT_EQ(s.problem.Find(std::string("SSENSOR(1).") + a + "(1)") != nullptr, chosen) << a;
        }
        if (!yes || *c.array == '\0') continue;
        EXPECT_EQ(dynamic_cast<QV_Set*>(s.problem.Find(std::string("SSENSOR(1).QV_") + c.array + "_SET1"))
                      ->AssignedStatement(),
                  c.setStatement);
        const std::string element = std::string("SSENSOR(1).") + c.array + "(1).";
        if (c.flashStatement != 0) {
          auto* basis = dynamic_cast<QV_STRINGPARAMETER*>(s.problem.Find(element + "FLASHBASIS"));
          ASSERT_NE(basis, nullptr);
          EXPECT_STREQ(basis->String(), "ProcedurePH");
          EXPECT_EQ(basis->AssignedStatement(), c.flashStatement);
        }
        if (c.polymerStatement == 0 || std::string(polymer) == "No") continue;
        auto* prop = dynamic_cast<QV_STRINGPARAMETER*>(s.problem.Find(element + "POLYMERPROP"));
        ASSERT_NE(prop, nullptr);
        EXPECT_EQ(XJValue::CompareCI(prop->String(), "yes"), 0);
        EXPECT_EQ(prop->AssignedStatement(), c.polymerStatement);
        auto* segments = dynamic_cast<QV_Set*>(s.problem.Find(element + "SEGMENTS"));
        ASSERT_NE(segments, nullptr);
        EXPECT_EQ(segments->AssignedStatement(), c.polymerStatement + 1);
        EXPECT_EQ(brindle::SetElementCount(segments->v()), 2);
      }
}

}  // namespace
