// The polymer stream's equations of its flows, composition and sub-model
// links: which statements stand in which group under the switches, their
// values by hand, the procedure calls, single-group requests, and the
// Jacobian against central differences over the structures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "hlxexp/session.h"
#include "hlxexp/solver.h"
#include "streams/material_stream.h"
#include "streams/polymer_stream.h"
#include "streams/polymer_stream_tables.h"
#include "support/model_checks.h"
#include "support/polymer_stream.h"

namespace {

using brindle::testing::Names;
using brindle::testing::Values;
using Stream = brindle::testing::PolymerStream;

const Names kThree = {"WATER", "BENZENE", "TOLUENE"};
const Names kFour = {"WATER", "BENZENE", "TOLUENE", "METHANOL"};

// Group sizes under the switches. The feed defaults: FR fixed, "Normal",
// "Vapor-Liquid", "Mole-Flow" normalised, every component a feed.
TEST(PolymerStreamEquations, GroupsHoldTheStatementsTheirSwitchesChoose) {
  struct Case {
    const char* what;
    Names components;
    Values values;
    bool connected;
    std::map<int, std::size_t> sizes;  // group: rows
    std::size_t own;                   // the stream's rows in all
  };
  const Values feed = {{"FEEDINDEX", "{WATER,BENZENE,TOLUENE}"},
                       {"VCOMPS", "{WATER,BENZENE,TOLUENE}"},
                       {"LCOMPS", "{WATER,BENZENE,TOLUENE}"}};
  Values free = {{"FR.SPEC", "Free"}, {"FMR.SPEC", "Free"}};
  const Case cases[] = {
      {"defaults", kThree, feed, false, {{23, 1}, {25, 3}, {70, 6 + 3}, {76, 3}, {77, 1}, {79, 7 + 4 * 3}, {80, 0}}, 29 + 10 * 3},
      {"connected, FR and FMR free", kThree, free, true, {{23, 0}, {70, 9}, {79, 0}, {80, 15}, {81, 0}}, 9 + 7 + 4 + 1 + 15},
      {"Normal", kFour, {}, false, {{70, 10}}, 0},
      {"Cut", kFour, {{"PASSTHROUGH", "Cut"}}, false, {{70, 12}}, 0},
      {"Tear_ForwardP", kFour, {{"PASSTHROUGH", "Tear_ForwardP"}}, false, {{70, 10}}, 0},
      {"Vapor-Only", kThree, {{"VALIDPHASES", "Vapor-Only"}}, false, {{1, 1}, {3, 3}, {5, 1}, {23, 0}}, 0},
      {"Solid-Only", kThree, {{"VALIDPHASES", "Solid-Only"}}, false, {{1, 0}, {23, 0}, {53, 0}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stream s(c.components, c.values, c.connected);
    for (const auto& [group, rows] : c.sizes) EXPECT_EQ(s.Group(group).size(), rows) << "group " << group;
    if (c.own > 0) {
      EXPECT_EQ(static_cast<std::size_t>(s.top->m_LocalEqnCount), c.own);
    }
  }
}

// A call whose outputs have no element is no call: without components the
// component molar weights have none, and the walks stay in step.
TEST(PolymerStreamEquations, ACallWithoutOutputsIsNoCall) {
  Stream s({});
  EXPECT_TRUE(s.Group(76).empty());
  EXPECT_EQ(s.Group(77), Names{"QV_Eqn100[1]"});
  EXPECT_EQ(s.Group(78), Names{"QV_Eqn101"});
}

TEST(PolymerStreamEquations, FeedGroupInTheOrderOfItsSteps) {
  Stream s(kThree, {{"FEEDINDEX", "{WATER,BENZENE,TOLUENE}"}});
  Names expected = {"QV_Eqn102", "QV_Eqn111", "QV_Eqn113", "QV_Eqn114", "QV_Eqn115"};
  for (const char* label : {"QV_Eqn118", "QV_Eqn120", "QV_Eqn123", "QV_Eqn137"}) expected.insert(expected.end(), 3, label);
  expected.insert(expected.end(), {"QV_Eqn160", "QV_Eqn163"});
  EXPECT_EQ(s.Group(79), expected);
  EXPECT_EQ(s.Group(76), (Names{"QV_Eqn99[1_1]", "QV_Eqn99[1_2]", "QV_Eqn99[1_3]"}));
  EXPECT_EQ(s.Group(77), Names{"QV_Eqn100[1]"});

  // "Cut" sets the outlet's AV in the pass-through group; the feed group
  // does not set it again (two equal rows would make the system singular).
  Stream cut(kThree, {{"PASSTHROUGH", "Cut"}});
  const Names g79 = cut.Group(79);
  EXPECT_EQ(std::count(g79.begin(), g79.end(), "QV_Eqn114"), 0);
  const Names g70 = cut.Group(70);
  EXPECT_EQ(std::count(g70.begin(), g70.end(), "QV_Eqn86"), 1);

  // The assays' and blends' standard volumes are the stream's own: their
  // statements register nothing.
  Stream assays(kThree, {{"ASSAYBLEND", "true"}, {"ASSAYNAMES", "{A1}"}, {"BLENDNAMES", "{B1}"},
                         {"FEEDINDEX", "{WATER,BENZENE,TOLUENE,A1,B1}"}, {"FLOWBASIS", "StdVol"}});
  const Names blended = assays.Group(79);
  EXPECT_EQ(std::count(blended.begin(), blended.end(), "QV_Eqn135"), 3);
  EXPECT_EQ(std::count(blended.begin(), blended.end(), "QV_Eqn158") +
                std::count(blended.begin(), blended.end(), "QV_Eqn159"),
            0);
  EXPECT_EQ(assays.Entries(assays.Row("QV_Eqn135")).size(), 1u + 1 + 2 + 2) << "own, its feed, assay, blend";

  // Connected and cut: the feed group stands, its slip by the match.
  Stream connectedCut(kThree, {{"PASSTHROUGH", "cut"}}, true);
  EXPECT_EQ(connectedCut.Group(79).back(), "QV_Eqn162");
  EXPECT_TRUE(connectedCut.Group(80).empty());
}

TEST(PolymerStreamEquations, TearModesCopyThroughProcedures) {
  for (const auto& [mode, pressure] : {std::pair{"Tear_ForwardP", "QV_Eqn83[1]"}, std::pair{"Tear_ReverseP", "QV_Eqn84[1]"}}) {
    SCOPED_TRACE(mode);
    Stream s(kFour, {{"PASSTHROUGH", mode}});
    const Names g70 = s.Group(70);
    ASSERT_EQ(g70.size(), 10u);
    EXPECT_EQ(g70.front(), "QV_Eqn77[1]");
    EXPECT_EQ(g70.back(), pressure);
    const bool forward = mode == std::string("Tear_ForwardP");
    const std::string in = forward ? "IN_F.P" : "OUT_P.P", out = forward ? "OUT_P.P" : "IN_F.P";
    EXPECT_EQ(s.Entries(s.Row(pressure)), (std::vector<std::pair<std::string, double>>{{out, 1}, {in, -1}}))
        << "the copy's output, then its input";
  }
}

TEST(PolymerStreamEquations, TreesAsTheyAreDescribed) {
  const std::vector<std::pair<Values, std::vector<std::pair<std::string, std::string>>>> cases = {
      {{},
       {{"QV_Eqn23", "= PFLASH2(1).T T"},
        {"QV_Eqn101", "= RHOM * RHO MW"},
        {"QV_Eqn102", "= * FR IN_F.AV F"},
        {"QV_Eqn111", "= 1 * RHO + / VF RHOV / = 1 VF RHOL"},
        {"QV_Eqn113", "= 1.0 * IN_F.V RHO"},
        {"QV_Eqn114", "+ -1.0 OUT_P.AV"},
        {"QV_Eqn120", "= FCR(WATER) * SUM[ FCR(WATER) FCR(BENZENE) ] ZN(WATER)"},
        {"QV_Eqn137", "= * FCN(WATER) SUM[ FCR(WATER) FCR(BENZENE) ] * FCR(WATER) ABS F"},
        {"QV_Eqn160", "= * VFMR SUM[ * MWC(WATER) IN_F.Z(WATER) * MWC(BENZENE) IN_F.Z(BENZENE) ] "
                      "* * VFR MWV SUM[ IN_F.Z(WATER) IN_F.Z(BENZENE) ]"}}},
      {{{"PASSTHROUGH", "Cut"}, {"COMPBASIS", "Mass-Flow"}, {"FLOWBASIS", "StdVol"}},
       {{"QV_Eqn85", "+ AV_DIFF = OUT_P.AV IN_F.AV"},
        {"QV_Eqn86", "+ -1.0 OUT_P.AV"},
        {"QV_Eqn90", "+ Z_DIFF(WATER) = OUT_P.Z(WATER) IN_F.Z(WATER)"},
        {"QV_Eqn116", "= FVLSTD * F SUM[ * ZN(WATER) VLSTDC(WATER) * ZN(BENZENE) VLSTDC(BENZENE) ]"},
        {"QV_Eqn122", "= IN_F.Z(WATER) / FMCR(WATER) * MWC(WATER) + 1e-05 SUM[ / FMCR(WATER) MWC(WATER) "
                      "/ FMCR(BENZENE) MWC(BENZENE) ]"}}},
  };
  for (const auto& [values, trees] : cases) {
    Values v = {{"FEEDINDEX", "{WATER,BENZENE}"}, {"FEEDINDEX1", "{WATER,BENZENE}"}};
    v.insert(v.end(), values.begin(), values.end());
    Stream s({"WATER", "BENZENE"}, v);
    for (const auto& [label, tree] : trees) EXPECT_EQ(s.Tree(label), tree) << label;
  }
}

// Values by hand, row by row.
TEST(PolymerStreamEquations, ResidualsAndRowsByHand) {
  Stream s(kThree, {{"FEEDINDEX", "{WATER,BENZENE,TOLUENE}"}});
  // Mass density: RHOM = RHO * MW.
  s.Set("RHO", 2);
  s.Set("MW", 30);
  s.Set("RHOM", 61);
  const int rhom = s.Row("QV_Eqn101");
  EXPECT_DOUBLE_EQ(s.Residual(rhom), 61 - 60.0);
  EXPECT_EQ(s.Entries(rhom), (std::vector<std::pair<std::string, double>>{{"RHOM", 1}, {"RHO", -30}, {"MW", -2}}));

  // Molar density of two phases: 1 = RHO (VF/RHOV + (1 - VF)/RHOL).
  s.Set("RHO", 1);
  s.Set("VF", 0.5);
  s.Set("RHOV", 0.5);
  s.Set("RHOL", 2);
  const int rho = s.Row("QV_Eqn111");
  EXPECT_DOUBLE_EQ(s.Residual(rho), -0.25);
  EXPECT_EQ(s.Entries(rho), (std::vector<std::pair<std::string, double>>{
                                {"RHO", -1.25}, {"VF", -2}, {"RHOV", 2}, {"VF", 0.5}, {"RHOL", 0.125}}));

  // Normalised component flows: FCN(c) * SUM(FCR) = FCR(c) * |F|.
  s.Set("F", -4);
  s.Set("FCR(WATER)", 1);
  s.Set("FCR(BENZENE)", 2);
  s.Set("FCR(TOLUENE)", 5);
  s.Set("FCN(BENZENE)", 0.75);
  const int flows = s.Row("QV_Eqn137") + 1;
  EXPECT_DOUBLE_EQ(s.Residual(flows), 0.75 * 8 - 2 * 4.0);
  EXPECT_EQ(s.Entries(flows), (std::vector<std::pair<std::string, double>>{{"FCN(BENZENE)", 8},
                                                                            {"FCR(WATER)", 0.75},
                                                                            {"FCR(BENZENE)", 0.75},
                                                                            {"FCR(TOLUENE)", 0.75},
                                                                            {"FCR(BENZENE)", -4},
                                                                            {"F", 2}}));
  // The summation members give the table's sums.
  QV_StringSetIter c(QV_StrSetValue("BENZENE\""));
  c.Next();
  EXPECT_DOUBLE_EQ(s.top->Sigma143412864(c), 8);
  EXPECT_DOUBLE_EQ(s.top->Sigma143409392(c), 2) << "the component's own specified value";
  EXPECT_DOUBLE_EQ(s.top->Sigma143389496(c), s.top->Sigma143412864(c));
}

TEST(PolymerStreamEquations, DistributionPointsByTheirStyle) {
  const Values polymer = {{"DISTRIBUTION", "On"}, {"POLYMER_IN_STREAM", "Yes"}, {"SEGMENTS", "{A,B}"},
                          {"POLYATTSEL", "{SFLOW}"}};
  Values cld = polymer;
  cld.emplace_back("DISTTYPE", "cld");
  Stream chain(kThree, cld);
  const Names g81 = chain.Group(81);
  ASSERT_FALSE(g81.empty());
  EXPECT_EQ(g81.front(), "QV_Eqn176");
  const int first = chain.Row("QV_Eqn176");  // r = 1
  chain.Set("N(1)", 7);
  EXPECT_DOUBLE_EQ(chain.Residual(first), 7 - 1.0);
  EXPECT_EQ(chain.Entries(first), (std::vector<std::pair<std::string, double>>{{"N(1)", 1}, {"#", -1}}));

  Values mwd = polymer;
  mwd.emplace_back("DISTTYPE", "MWD");  // a global: back to its default
  Stream weights(kThree, mwd);
  const int row = weights.Row("QV_Eqn177");
  weights.Set("IN_F.POLSEG(A,SFLOW)", 0.2);
  weights.Set("IN_F.POLSEG(B,SFLOW)", 0.3);
  weights.Set("N(1)", 4000);  // the "SFLOW" scale 0.001
  const double d = 1e-5 + 4000 * 0.001;
  EXPECT_DOUBLE_EQ(weights.Residual(row), 0.5 - 1 / d);
  const auto entries = weights.Entries(row);
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[2].first, "#");
  EXPECT_DOUBLE_EQ(entries[2].second, -1 / d);
  EXPECT_DOUBLE_EQ(entries[3].second, 0.001 / (d * d));
  EXPECT_EQ(entries[4].first, "POLSCALES(SFLOW)");
  EXPECT_DOUBLE_EQ(entries[4].second, 4000 / (d * d));
  QV_IntegerSetIter r(QV_IntSetValue(1, 1));
  r.Next();
  EXPECT_DOUBLE_EQ(weights.top->Sigma143677728(r), 0.5);

  // Without segments the sum is 0: the residual is -r/D, and the row holds
  // only the entries of r, N(r) and the scale.
  Values bare = mwd;
  bare.emplace_back("SEGMENTS", "{}");
  Stream empty(kThree, bare);
  const int point = empty.Row("QV_Eqn177");
  empty.Set("N(1)", 4000);
  EXPECT_DOUBLE_EQ(empty.Residual(point), -1 / d);
  const auto three = empty.Entries(point);
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[0].first, "#");
  EXPECT_EQ(three[1].first, "N(1)");
  EXPECT_DOUBLE_EQ(three[1].second, 0.001 / (d * d));

  // Without the segment flow among its attributes the points have no
  // equation.
  Values unselected = mwd;
  unselected.emplace_back("POLYATTSEL", "{SMOM}");
  Stream without(kThree, unselected);
  EXPECT_FALSE(without.problem.Rows().empty());
  EXPECT_TRUE(without.Group(81).empty());
}

// One group asked alone writes at the place it has in a full evaluation,
// and answers the position after the stream's rows.
TEST(PolymerStreamEquations, OneGroupAskedAloneWritesWhereTheWholeDoes) {
  Stream s(kThree, {{"FEEDINDEX", "{WATER,BENZENE,TOLUENE}"}, {"PASSTHROUGH", "Tear_ForwardP"}});
  s.Set("RHOM", 3);
  const int rows = s.problem.EquationCount();
  std::vector<double> all(static_cast<std::size_t>(rows)), values(static_cast<std::size_t>(s.problem.NonZeroCount()));
  QV_POLYMERSTREAM& m = *s.top;
  ASSERT_TRUE(s.problem.Residuals(all));
  const int start = s.Row("QV_Eqn23");
  for (int k : {23, 70, 77, 79}) {
    SCOPED_TRACE(k);
    std::vector<double> one(all.size(), -7.0);
    m.BeginEvaluation();
    EXPECT_EQ(m.Residuals(one.data(), m.m_GroupBase + k, start), start + m.m_LocalEqnCount);
    for (std::size_t i = 0; i < all.size(); ++i)
      if (one[i] != -7.0) {
        EXPECT_EQ(s.problem.Rows()[i].group, m.m_GroupBase + k) << i;
        EXPECT_EQ(one[i], all[i]) << i;
      }
    std::vector<double> j(values.size(), -7.0);
    m.BeginEvaluation();
    EXPECT_GT(m.Jacobian(j.data(), m.m_GroupBase + k, 0), 0);
  }
}

TEST(PolymerStreamEquations, JacobianAgreesWithCentralDifferencesInEveryStructure) {
  const Values feed = {{"FEEDINDEX", "{WATER,BENZENE,TOLUENE}"}, {"FEEDINDEX1", "{WATER,BENZENE,TOLUENE}"}};
  const std::vector<Values> structures = {
      {},
      {{"PASSTHROUGH", "Cut"}, {"FLOWBASIS", "StdVol"}, {"COMPBASIS", "Mass-Flow"}},
      {{"FLOWBASIS", "Volume"}, {"COMPBASIS", "Mole-Frac"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}},
      {{"COMPBASIS", "StdVol-Flow"}, {"TOTFLOWSPEC", "false"}, {"VALIDPHASES", "Liquid-FreeWater"}},
      {{"COMPBASIS", "Mass-Conc"}, {"FLOWBASIS", "Mass"}, {"VALIDPHASES", "Vapor-Only"}},
      {{"PASSTHROUGH", "Tear_ForwardP"}},
      {{"ASSAYBLEND", "true"}, {"ASSAYNAMES", "{A1}"}, {"BLENDNAMES", "{B1}"},
       {"FEEDINDEX", "{WATER,BENZENE,TOLUENE,A1,B1}"}, {"COMPBASIS", "Mole-Frac"}, {"FLOWBASIS", "StdVol"}},
      // The distribution points by both styles (a global: the last
      // structure sets it back to its default).
      {{"DISTRIBUTION", "On"}, {"POLYMER_IN_STREAM", "Yes"}, {"SEGMENTS", "{A,B}"}, {"POLYATTSEL", "{SFLOW}"},
       {"NPTSMWD", "3"}, {"DISTTYPE", "CLD"}, {"VALIDPHASES", "Solid-Only"}},
      {{"DISTRIBUTION", "On"}, {"POLYMER_IN_STREAM", "Yes"}, {"SEGMENTS", "{A,B}"}, {"POLYATTSEL", "{SFLOW}"},
       {"NPTSMWD", "3"}, {"DISTTYPE", "MWD"}, {"VALIDPHASES", "Solid-Only"}},
  };
  for (const Values& values : structures) {
    Values v = feed;
    v.insert(v.end(), values.begin(), values.end());
    Stream s(kThree, v);
    SCOPED_TRACE(s.problem.EquationCount());
    brindle::testing::CheckEquations(s.problem, {.points = 1});
  }
  Stream connected(kThree, {{"FR.SPEC", "Free"}}, true);
  brindle::testing::CheckEquations(connected.problem, {.points = 1});
}

// Without polymer the stream is a material stream: both solve, from their
// defaults, to one state for each phase model. Above the dew point the
// vapour fraction ends on its bound 1; beside free water liquid 1 ends
// water-poor from the sub-model's equal fractions.
TEST(PolymerStreamEquations, SolvesToTheMaterialStreamsState) {
  const Names bt = {"BENZENE", "TOLUENE"}, wb = {"WATER", "BENZENE"};
  struct Case {
    const char* phases;
    Names components;
    const char* t;
  };
  const Case cases[] = {{"Vapor-Only", bt, "25"},
                        {"Liquid-Only", bt, "25"},
                        {"Vapor-Liquid", bt, "25"},
                        {"Vapor-Liquid", bt, "110"},
                        {"Vapor-Liquid", bt, "120"},
                        {"Vapor-Liquid", bt, "140"},
                        {"Vapor-Liquid-FreeWater", wb, "75"},
                        {"Vapor-Liquid-Liquid", wb, "75"},
                        {"Liquid-FreeWater", wb, "50"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.phases) + " at " + c.t);
    Values values = {{"VALIDPHASES", c.phases}, {"FR", "10"}, {"T", c.t}, {"P", "1.01325"}};
    Stream polymer(c.components, values);
    auto* material = new QV_MATERIALSTREAM(true);
    hlx::Problem problem{material};
    QV_StrSetValue list;
    for (const std::string& n : c.components) list += n.c_str();
    for (int pass = 0; pass < 2; ++pass) {
      brindle::testing::GiveComponents(material, list);
      for (const auto& [path, value] : values) {
        std::string error;
        if (problem.Find(path) != nullptr) {
          ASSERT_TRUE(problem.SetValue(path, value, &error)) << error;
        }
      }
      // The first build makes the sub-models, which may need the list.
      const int built = problem.Build();
      if (pass == 1) {
        ASSERT_EQ(built, 0) << problem.Error();
      }
    }
    const hlx::SolveReport a = hlx::Solve(polymer.problem), b = hlx::Solve(problem);
    ASSERT_TRUE(a.converged) << a.message;
    ASSERT_TRUE(b.converged) << b.message;
    const std::string first = "ZN(" + c.components.front() + ")";
    for (const char* path : {"F", "FM", "H", "VF", "RHO", "RHOM", "MW", first.c_str(), "OUT_P.F", "OUT_P.H", "OUT_P.V"}) {
      const double x = polymer.Value(path), y = dynamic_cast<QV_REALVARIABLE&>(*problem.Find(path)).fv();
      EXPECT_NEAR(x, y, 1e-8 * std::max(1.0, std::fabs(y))) << path;
    }
  }
}

// Beside free water the stream solves from its defaults to the free-water
// flash's split: at 75 C equal flows of water and benzene leave 0.8059 as
// vapour and 0.1941 as free water.
TEST(PolymerStreamEquations, SolvesBesideFreeWaterFromItsDefaults) {
  Stream s({"WATER", "BENZENE"}, {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}, {"T", "75"}, {"P", "1.01325"}});
  const hlx::SolveReport report = hlx::Solve(s.problem);
  ASSERT_TRUE(report.converged) << report.message;
  EXPECT_NEAR(s.Value("VF"), 0.8059, 5e-5);
  EXPECT_NEAR(s.Value("LF2"), 0.1941, 5e-5);
  EXPECT_NEAR(s.Value("X2(WATER)"), 1.0, 1e-9);
}

// "Cut" frees the total flow and gives each port value a difference
// variable: 8 + n unknowns without an equation. With the flow and the
// differences given the problem is square and the stream passes its state
// on as "Normal" does.
TEST(PolymerStreamEquations, ACutStreamIsSquareWithItsFlowAndDifferencesGiven) {
  const Names bt = {"BENZENE", "TOLUENE"};
  Stream alone(bt, {{"PASSTHROUGH", "Cut"}});
  hlx::SolveReport report = hlx::Solve(alone.problem);
  EXPECT_FALSE(report.square);
  EXPECT_EQ(report.unknowns - report.equations, 8 + 2);

  Stream s(bt, {{"PASSTHROUGH", "Cut"}, {"T", "100"}});
  Values given = {{"FR.SPEC", "Fixed"}, {"FR", "10"}};
  for (const char* d : {"AV_DIFF", "F_DIFF", "T_DIFF", "P_DIFF", "Z_DIFF(BENZENE)", "Z_DIFF(TOLUENE)", "H_DIFF", "V_DIFF",
                        "SLIP_DIFF"}) {
    given.emplace_back(std::string(d) + ".SPEC", "Fixed");
    given.emplace_back(d, "0");
  }
  for (const auto& [path, value] : given) {
    std::string error;
    EXPECT_TRUE(s.problem.SetValue(path, value, &error)) << path << ": " << error;
  }
  Stream normal(bt, {{"T", "100"}});
  report = hlx::Solve(s.problem);
  ASSERT_TRUE(report.square) << report.message;
  ASSERT_TRUE(report.converged) << report.message;
  ASSERT_TRUE(hlx::Solve(normal.problem).converged);
  for (const char* path : {"IN_F.F", "IN_F.H", "IN_F.Z(BENZENE)", "OUT_P.F", "OUT_P.H", "OUT_P.V", "VF", "RHO"})
    EXPECT_NEAR(s.Value(path), normal.Value(path), 1e-8 * std::max(1.0, std::fabs(normal.Value(path)))) << path;
}


// The polymer stream's sub-model links: group, array, the element's
// member, the stream variable it is tied to ((c) a component).
const std::vector<std::tuple<int, const char*, const char*, const char*>> kPolymerLinks = {
    {1, "PVAP", "T", "T"}, {2, "PVAP", "P", "P"}, {3, "PVAP", "Y(c)", "ZN(c)"},
    {4, "PVAP", "H", "H"}, {5, "PVAP", "RHO", "RHO"}, {6, "PLIQ", "T", "T"},
    {7, "PLIQ", "P", "P"}, {8, "PLIQ", "X(c)", "ZN(c)"}, {9, "PLIQ", "H", "H"},
    {10, "PLIQ", "RHO", "RHO"}, {11, "PLIQW", "T", "T"}, {12, "PLIQW", "P", "P"},
    {13, "PLIQW", "Z(c)", "IN_F.Z(c)"}, {14, "PLIQW", "X1(c)", "X1(c)"}, {15, "PLIQW", "X2(c)", "X2(c)"},
    {16, "PLIQW", "LF1", "LF1"}, {17, "PLIQW", "LF2", "LF2"}, {18, "PLIQW", "H", "IN_F.H"},
    {19, "PLIQW", "RHOL1", "RHOL1"}, {20, "PLIQW", "RHOL2", "RHOL2"}, {21, "PLIQW", "MWL1", "MWL1"},
    {22, "PLIQW", "MWL2", "MWL2"}, {23, "PFLASH2", "T", "T"}, {24, "PFLASH2", "P", "P"},
    {25, "PFLASH2", "Z(c)", "ZN(c)"}, {26, "PFLASH2", "X(c)", "X(c)"}, {27, "PFLASH2", "Y(c)", "Y(c)"},
    {28, "PFLASH2", "VF", "VF"}, {29, "PFLASH2", "VFR", "VFR"}, {30, "PFLASH2", "LF", "LF"},
    {31, "PFLASH2", "H", "H"}, {32, "PFLASH2", "RHOV", "RHOV"}, {33, "PFLASH2", "RHOL", "RHOL"},
    {34, "PFLASH2", "MWV", "MWV"}, {35, "PFLASH2", "MWL", "MWL"}, {36, "PFLASH2W", "T", "T"},
    {37, "PFLASH2W", "P", "P"}, {38, "PFLASH2W", "Z(c)", "IN_F.Z(c)"}, {39, "PFLASH2W", "X1(c)", "X1(c)"},
    {40, "PFLASH2W", "X2(c)", "X2(c)"}, {41, "PFLASH2W", "Y(c)", "Y(c)"}, {42, "PFLASH2W", "VF", "VF"},
    {43, "PFLASH2W", "VFR", "VFR"}, {44, "PFLASH2W", "LF1", "LF1"}, {45, "PFLASH2W", "LF2", "LF2"},
    {46, "PFLASH2W", "H", "IN_F.H"}, {47, "PFLASH2W", "RHOV", "RHOV"}, {48, "PFLASH2W", "RHOL1", "RHOL1"},
    {49, "PFLASH2W", "RHOL2", "RHOL2"}, {50, "PFLASH2W", "MWV", "MWV"}, {51, "PFLASH2W", "MWL1", "MWL1"},
    {52, "PFLASH2W", "MWL2", "MWL2"}, {53, "PFLASH3", "T", "T"}, {54, "PFLASH3", "P", "P"},
    {55, "PFLASH3", "Z(c)", "ZN(c)"}, {56, "PFLASH3", "X1(c)", "X1(c)"}, {57, "PFLASH3", "X2(c)", "X2(c)"},
    {58, "PFLASH3", "Y(c)", "Y(c)"}, {59, "PFLASH3", "VF", "VF"}, {60, "PFLASH3", "VFR", "VFR"},
    {61, "PFLASH3", "LF1", "LF1"}, {62, "PFLASH3", "LF2", "LF2"}, {63, "PFLASH3", "H", "H"},
    {64, "PFLASH3", "RHOV", "RHOV"}, {65, "PFLASH3", "RHOL1", "RHOL1"}, {66, "PFLASH3", "RHOL2", "RHOL2"},
    {67, "PFLASH3", "MWV", "MWV"}, {68, "PFLASH3", "MWL1", "MWL1"}, {69, "PFLASH3", "MWL2", "MWL2"},
};

// Groups 1 to 69 under each VALIDPHASES of an unconnected stream: only the
// configuration's links stand, each row its group's label, the element's
// member first and the stream variable tied to it second, 1 and -1; a
// connected inlet has none.
TEST(PolymerStreamEquations, SubModelLinksTieTheirTableMembers) {
  std::map<int, std::tuple<std::string, std::string, std::string>> links;
  for (const auto& [group, array, member, linked] : kPolymerLinks) links[group] = {array, member, linked};
  for (const char* phases :
       {"Vapor-Only", "Liquid-Only", "Liquid-FreeWater", "Vapor-Liquid", "Vapor-Liquid-FreeWater", "Vapor-Liquid-Liquid"})
    for (const bool connected : {false, true}) {
      SCOPED_TRACE(std::string(phases) + (connected ? ", connected" : ""));
      Stream s(kThree, {{"VALIDPHASES", phases}}, connected);
      std::vector<double> j;
      ASSERT_TRUE(s.problem.Jacobian(j)) << s.problem.Error();
      std::map<int, std::vector<std::pair<std::string, double>>> entries;
      for (std::size_t e = 0; e < j.size(); ++e)
        entries[s.problem.Pattern()[e].row].emplace_back(s.problem.EntryName(e), j[e]);
      std::map<int, int> rows;  // per group
      for (std::size_t row = 0; row < s.problem.Rows().size(); ++row) {
        const auto& info = s.problem.Rows()[row];
        const int group = info.group - s.top->m_GroupBase;
        if (info.model != s.top || group < 1 || group > 69) continue;
        ++rows[group];
        const auto& [array, member, linked] = links.at(group);
        EXPECT_EQ(info.label, "QV_Eqn" + std::to_string(group));
        const auto& e = entries[static_cast<int>(row)];
        ASSERT_EQ(e.size(), 2u) << group;
        std::string component;
        if (member.find("(c)") != std::string::npos)
          component = e[0].first.substr(e[0].first.rfind('('));
        auto expand = [&](std::string text) {
          if (const std::size_t at = text.find("(c)"); at != std::string::npos) text.replace(at, 3, component);
          return text;
        };
        EXPECT_EQ(e[0].first, array + "(1)." + expand(member)) << group;
        EXPECT_EQ(e[1].first, expand(linked)) << group;
        EXPECT_EQ(e[0].second, 1.0);
        EXPECT_EQ(e[1].second, -1.0);
      }
      if (connected) {
        EXPECT_TRUE(rows.empty());
        continue;
      }
      // Every statement of the configuration's array stands.
      int expected = 0;
      for (const auto& [group, array, member, linked] : kPolymerLinks) {
        const bool mine = (std::string(phases) == "Vapor-Only" && std::string(array) == "PVAP") ||
                          (std::string(phases) == "Liquid-Only" && std::string(array) == "PLIQ") ||
                          (std::string(phases) == "Liquid-FreeWater" && std::string(array) == "PLIQW") ||
                          (std::string(phases) == "Vapor-Liquid" && std::string(array) == "PFLASH2") ||
                          (std::string(phases) == "Vapor-Liquid-FreeWater" && std::string(array) == "PFLASH2W") ||
                          (std::string(phases) == "Vapor-Liquid-Liquid" && std::string(array) == "PFLASH3");
        if (!mine) continue;
        ++expected;
        EXPECT_GT(rows[group], 0) << group;
      }
      EXPECT_EQ(static_cast<int>(rows.size()), expected);
    }
}

}  // namespace
