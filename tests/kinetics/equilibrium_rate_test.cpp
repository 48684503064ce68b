// The equilibrium rate inside the reaction enclosure: counts of each route,
// the rate row by hand, the run-time choice of the steady-state equation,
// the cause of a missing coefficient, every Jacobian against central
// differences over a table of configurations, and failed allocations of
// its builds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "kinetics/reaction_host.h"
#include "kinetics/worked_rates.h"
#include "support/allocation.h"
#include "support/messages.h"
#include "support/model_checks.h"

namespace {

using brindle::testing::Values;
using brindle::testing::With;

// Methanol + ethanol <=> acetone limited by equilibrium; class 1 is an
// equilibrium class with K = 1000.
const Values kReaction =
    With(With({{"EQUILSET", "1"}, {"ICLS", "1"}}, brindle::testing::MethanolEthanolToAcetone("EQUIL(1)", "Equil")),
         {{"CFG.CLSSET", "{1}"}, {"CFG.CLSPARAM(1).RXNCLASS", "Equil"}, {"CFG.CLSPARAM(1).EQUIL(1).K", "1000"}});
// Held too: the mole fractions the property procedures are given, which
// must stay fractions.
const std::vector<std::string> kHeld = {
    "DRVFORCE(1).Z(METHANOL)", "DRVFORCE(1).Z(ETHANOL)", "DRVFORCE(1).Z(ACETONE)", "Z(Vapor,METHANOL)",
    "Z(Vapor,ETHANOL)",        "Z(Vapor,ACETONE)",       "P",                       "T",
    "EQUIL(1).ZEQ(METHANOL)",  "EQUIL(1).ZEQ(ETHANOL)",  "EQUIL(1).ZEQ(ACETONE)"};
const Values kActivities = {{"CFG.RXNPARAM(R1).KEQMETHOD", "Rigorous"}, {"CFG.RXNPARAM(R1).HASIONS", "No"}};

using Host = brindle::testing::RateHost<&QV_RXNENCLOSURE::EQUIL>;

// The run mode, then the route's equations (three concentrations and the
// product, or three mole fractions, the property procedure's three
// outputs, three activities and the product), then the rate.
TEST(EquilibriumRate, CountsOfEachRoute) {
  brindle::testing::ExpectCounts<&QV_RXNENCLOSURE::EQUIL>(
      kReaction, {{{{"CFG.RXNPARAM(R1).KEQMETHOD", "Correlation"}}, 6, 25},
                  {{{"CFG.PROPOPTION", "Simple"}, {"CFG.RXNPARAM(R1).KEQMETHOD", "Rigorous"}}, 6, 25},
                  {kActivities, 12, 52},
                  {{{"CFG.CLSPARAM(1).EQUIL(1).USEDISTINCTSSRATEEQN", "yes"}}, 6, 27}});
}

// RATE - K (KEQ - CONCPROD) / max(KEQ, 1e-5) at RATE 0, K 1000, KEQ 2 and
// CONCPROD 1: RATE, K, KEQ, CONCPROD, KEQ in the maximum.
TEST(EquilibriumRate, RateRowByHand) {
  Host h(With(kReaction, {{"KEQ(R1)", "2"}, {"EQUIL(1).CONCPROD", "1"}, {"RATE(R1)", "0"}}));
  const int row = h.RowOf("EquilRate");
  ASSERT_GE(row, 0);
  std::vector<double> res;
  ASSERT_TRUE(h.problem.Residuals(res)) << h.problem.Error();
  EXPECT_NEAR(res[static_cast<std::size_t>(row)], -500, 1e-12);
  const std::vector<double> expected = {1, -0.5, -500, 500, 250};
  const std::vector<double> entries = h.Row(row);
  ASSERT_EQ(entries.size(), expected.size());
  for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_NEAR(entries[i], expected[i], 1e-12) << i;
}

// With a distinct steady-state equation, KEQ = CONCPROD while the run mode
// is 1 to within 1e-5 (strictly), the rate law otherwise.
TEST(EquilibriumRate, SteadyStateEquationFollowsTheRunMode) {
  Host h(With(kReaction, {{"CFG.CLSPARAM(1).EQUIL(1).USEDISTINCTSSRATEEQN", "Yes"},
                          {"KEQ(R1)", "2"},
                          {"EQUIL(1).CONCPROD", "1"},
                          {"RATE(R1)", "0"}}));
  // The pair of alternatives is one row, named after the last.
  const int row = h.RowOf("DynEquilRate");
  ASSERT_GE(row, 0);
  for (const auto& [mode, residual] :
       std::vector<std::pair<const char*, double>>{{"1", 1.0}, {"1.000009", 1.0}, {"1.00001", -500}, {"0", -500}}) {
    SCOPED_TRACE(mode);
    std::string error;
    ASSERT_TRUE(h.problem.SetValue("EQUIL(1).SOLMODE", mode, &error)) << error;
    std::vector<double> res;
    ASSERT_TRUE(h.problem.Residuals(res)) << h.problem.Error();
    EXPECT_NEAR(res[static_cast<std::size_t>(row)], residual, 1e-12);
  }
}

// A participant without a coefficient in the reaction's phase fails the
// build, which says which.
TEST(EquilibriumRate, AMissingCoefficientIsNamed) {
  Host h(kReaction);
  std::string error;
  ASSERT_TRUE(h.problem.SetValue("CFG.RXNPARAM(R1).PRODUCTS", "{ACETONE,WATER}", &error)) << error;
  brindle::testing::PrintedMessages messages;
  EXPECT_LT(h.problem.Build(), 0);
  EXPECT_NE(messages.text.find("EQUILRXNRATE: the configuration gives component WATER no coefficient in reaction R1"),
            std::string::npos)
      << messages.text;
}

// The reaction moved from the vapour to the liquid, paths and values.
Values InLiquid(const Values& values) {
  Values out;
  for (auto [path, value] : values) {
    for (std::string* text : {&path, &value})
      if (const auto at = text->find("Vapor"); at != std::string::npos) text->replace(at, 5, "Liquid");
    out.emplace_back(path, value);
  }
  return out;
}

// Every row of each route at distinct values (coefficients -1, -2 and 1.5;
// concentrations, terms, mole fractions, activities and coefficients
// different per component), against the rows by hand: the concentration
// route by either power method, the activity route in the vapour, the
// liquid and with ions, and the steady-state alternative.
TEST(EquilibriumRate, EveryRowOfEachRouteAtWorkedValues) {
  using brindle::testing::Num;
  using brindle::testing::WorkedRow;
  const char* const comps[3] = {"METHANOL", "ETHANOL", "ACETONE"};
  const double coef[3] = {-1, -2, 1.5}, conc[3] = {0.31, 0.17, 0.093}, cu[3] = {0.21, 0.115, 0.067};
  const double term[3] = {0.42, 0.29, 0.61}, z[3] = {0.52, 0.33, 0.15}, zeq[3] = {0.47, 0.36, 0.17};
  const double a[3] = {0.44, 0.27, 0.19}, phiV[3] = {0.93, 0.88, 0.97}, phiL[3] = {0.61, 0.72, 0.55};
  const double gamma[3] = {1.3, 0.8, 1.7};
  const double ccv1 = 1.7, ccv2 = 0.03, k = 1000, keq = 2.3, concprod = 0.9, rate = 4.1, p = 1.7, pref = 1.01325;
  Values worked = {{"CFG.RXNPARAM(R1).CONCUNITCONV1", Num(ccv1)}, {"CFG.RXNPARAM(R1).CONCUNITCONV2", Num(ccv2)},
                   {"KEQ(R1)", Num(keq)}, {"EQUIL(1).CONCPROD", Num(concprod)}, {"RATE(R1)", Num(rate)},
                   {"P", Num(p)}};
  for (int i = 0; i < 3; ++i) {
    const std::string c = comps[i], at = "(" + c + ")";
    worked.insert(worked.end(), {{"CFG.CSTOICH(Vapor," + c + ").COEF(R1)", Num(coef[i])},
                                 {"DRVFORCE(1).CONC" + at, Num(conc[i])}, {"EQUIL(1).CONCUSER" + at, Num(cu[i])},
                                 {"EQUIL(1).COMPDRVFORCETERM" + at, Num(term[i])}, {"Z(Vapor," + c + ")", Num(z[i])},
                                 {"EQUIL(1).ZEQ" + at, Num(zeq[i])}, {"EQUIL(1).A" + at, Num(a[i])},
                                 {"EQUIL(1).FUGA_COEFF_VAP" + at, Num(phiV[i])},
                                 {"EQUIL(1).FUGA_COEFF_LIQ" + at, Num(phiL[i])}, {"EQUIL(1).GAMMA" + at, Num(gamma[i])}});
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const WorkedRow solmode = {"QV_Eqn1", nan};
  const WorkedRow equilRate = {"EquilRate", rate - (keq - concprod) * k / keq};
  std::vector<WorkedRow> concentrations, activityRoute;
  double cuProduct = 1, termProduct = 1, aProduct = 1;
  for (int i = 0; i < 3; ++i) {
    concentrations.push_back({"QV_Eqn2", cu[i] - (conc[i] - ccv2) / ccv1});
    activityRoute.push_back({"QV_Eqn6", zeq[i] - z[i]});
    cuProduct *= std::pow(cu[i], coef[i]);
    termProduct *= term[i];
    aProduct *= std::pow(a[i], coef[i]);
  }
  struct Case {
    const char* name;
    Values settings;
    std::vector<WorkedRow> route;
    WorkedRow rate;
  };
  auto with = [](std::vector<WorkedRow> rows, const std::vector<WorkedRow>& more) {
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
  };
  // The activities of one form: the procedure's three rows, then one per
  // participant.
  auto activities = [&](const char* call, const char* label, auto activity) {
    std::vector<WorkedRow> rows = {{call, nan}, {call, nan}, {call, nan}};
    for (int i = 0; i < 3; ++i) rows.push_back({label, activity(i)});
    rows.push_back({"QV_Eqn13", concprod - aProduct});
    return rows;
  };
  for (const Case& c : std::vector<Case>{
           {"concentrations", {}, with(concentrations, {{"QV_Eqn3", concprod - cuProduct}}), equilRate},
           {"concentrations by the procedure",
            {{"CFG.POWMETHOD", "Procedure"}, {"CFG.CLSPARAM(1).EQUIL(1).USEDISTINCTSSRATEEQN", "Yes"},
             {"EQUIL(1).SOLMODE", "1"}},
            with(concentrations, {{"QV_Eqn4", nan}, {"QV_Eqn4", nan}, {"QV_Eqn4", nan}, {"QV_Eqn5", concprod - termProduct}}),
            {"DynEquilRate", keq - concprod}},
           {"vapour activities", kActivities,
            with(activityRoute, activities("VapFugCoef", "VapAct", [&](int i) { return a[i] - zeq[i] * (p * phiV[i]) / pref; })),
            equilRate},
           {"ions", {{"CFG.RXNPARAM(R1).KEQMETHOD", "Rigorous"}, {"CFG.RXNPARAM(R1).HASIONS", "Yes"}},
            with(activityRoute, activities("ActCoeff", "ElecAct", [&](int i) { return a[i] - zeq[i] * gamma[i]; })),
            equilRate},
       }) {
    SCOPED_TRACE(c.name);
    Host h(With(With(kReaction, c.settings), worked));
    std::vector<WorkedRow> expected = with({solmode}, c.route);
    expected.push_back(c.rate);
    brindle::testing::ExpectOwnRows(h, h.rate(), expected);
  }
  SCOPED_TRACE("liquid activities");
  Host h(With(InLiquid(With(With(kReaction, kActivities), worked)), {{"CFG.RXNPARAM(R1).PHASE", "Liquid"}}));
  std::vector<WorkedRow> expected =
      with(with({solmode}, activityRoute),
           activities("LiqFugCoef", "LiqAct", [&](int i) { return a[i] - p * (zeq[i] * phiL[i]) / pref; }));
  expected.push_back(equilRate);
  brindle::testing::ExpectOwnRows(h, h.rate(), expected);
}

// The first values of each route from the concentrations, mole fractions,
// coefficients -1, -2 and 1.5 and the unit offset and factor, the computed
// variables left to the statements.
TEST(EquilibriumRate, FirstValuesOfEachRoute) {
  using brindle::testing::Num;
  const char* const comps[3] = {"METHANOL", "ETHANOL", "ACETONE"};
  const double coef[3] = {-1, -2, 1.5}, conc[3] = {0.31, 0.17, 0.093}, z[3] = {0.52, 0.33, 0.15}, ccv1 = 1.7, ccv2 = 0.03;
  Values inputs = {{"CFG.RXNPARAM(R1).CONCUNITCONV1", Num(ccv1)}, {"CFG.RXNPARAM(R1).CONCUNITCONV2", Num(ccv2)}};
  for (int i = 0; i < 3; ++i)
    inputs.insert(inputs.end(), {{std::string("CFG.CSTOICH(Vapor,") + comps[i] + ").COEF(R1)", Num(coef[i])},
                                 {std::string("DRVFORCE(1).CONC(") + comps[i] + ")", Num(conc[i])},
                                 {std::string("Z(Vapor,") + comps[i] + ")", Num(z[i])}});
  for (const char* route : {"concentrations", "concentrations by the procedure", "activities"}) {
    SCOPED_TRACE(route);
    const bool activities = route[0] == 'a', procedure = std::string(route) == "concentrations by the procedure";
    Values settings = activities ? kActivities : Values{};
    if (procedure) settings.push_back({"CFG.POWMETHOD", "Procedure"});
    Host h(With(With(kReaction, settings), inputs));
    auto value = [&](const std::string& path) {
      auto* v = dynamic_cast<QV_REALVARIABLE*>(h.problem.Find(path));
      EXPECT_NE(v, nullptr) << path;
      return v != nullptr ? v->fv() : std::nan("");
    };
    double product = 1;
    for (int i = 0; i < 3; ++i) {
      const std::string c = comps[i], at = "(" + c + ")";
      if (activities) {
        EXPECT_EQ(value("EQUIL(1).A" + at), z[i]) << c;
        EXPECT_EQ(value("EQUIL(1).ZEQ" + at), z[i]) << c;
        product *= std::pow(z[i], coef[i]);
        continue;
      }
      const double cu = (conc[i] - ccv2) / ccv1;
      EXPECT_NEAR(value("EQUIL(1).CONCUSER" + at), cu, 1e-15) << c;
      if (procedure) {
        EXPECT_NEAR(value("EQUIL(1).COMPDRVFORCETERM" + at), std::pow(cu + 1e-35, coef[i]), 1e-12) << c;
      }
      product *= std::pow(cu, coef[i]);
    }
    EXPECT_NEAR(value("EQUIL(1).CONCPROD"), product, 1e-12 * product);
  }
}

TEST(EquilibriumRate, EveryConfigurationPassesTheChecks) {
  for (const Values& k : std::vector<Values>{
           {{"CFG.RXNPARAM(R1).KEQMETHOD", "Correlation"}},
           {{"CFG.POWMETHOD", "Procedure"}},
           kActivities,
           With(kActivities, {{"CFG.POWMETHOD", "Procedure"}}),
           {{"CFG.CLSPARAM(1).EQUIL(1).USEDISTINCTSSRATEEQN", "Yes"}},
       }) {
    SCOPED_TRACE(k.back().first + "=" + k.back().second);
    Host h(With(kReaction, k));
    brindle::testing::CheckEquations(h.problem, {.held = kHeld});
  }
  // Ions: activity coefficients; the calculator's electrolyte K is
  // differenced by the procedure template, within 1e-4 of the rows' scale.
  {
    Host h(With(kReaction, {{"CFG.RXNPARAM(R1).KEQMETHOD", "Rigorous"}, {"CFG.RXNPARAM(R1).HASIONS", "Yes"}}));
    EXPECT_GE(h.RowOf("ElecAct"), 0);
    brindle::testing::CheckEquations(h.problem, {.tolerance = 1e-4, .held = kHeld});
  }
  // The same reaction in the liquid: liquid fugacity coefficients.
  Values liquid;
  for (auto [path, value] : With(kReaction, kActivities)) {
    for (std::string* text : {&path, &value})
      if (const auto at = text->find("Vapor"); at != std::string::npos) text->replace(at, 5, "Liquid");
    liquid.emplace_back(path, value);
  }
  std::vector<std::string> held = kHeld;
  for (std::string& path : held)
    if (const auto at = path.find("Vapor"); at != std::string::npos) path.replace(at, 5, "Liquid");
  Host h(With(liquid, {{"CFG.RXNPARAM(R1).PHASE", "Liquid"}}));
  EXPECT_GE(h.RowOf("LiqAct"), 0);
  brindle::testing::CheckEquations(h.problem, {.held = held});
}

TEST(EquilibriumRate, EveryFailedAllocationOfABuildIsReported) {
  Host h(With(kReaction, kActivities));
  const int rows = h.problem.EquationCount();
  brindle::testing::FailEachAllocationOfABuild(h.problem, [&](const std::vector<double>&) {
    EXPECT_EQ(h.problem.EquationCount(), rows);
  });
}

}  // namespace
