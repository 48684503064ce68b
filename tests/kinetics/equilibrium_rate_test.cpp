// The equilibrium rate inside the reaction enclosure: counts of each route,
// the rate row by hand, the run-time choice of the steady-state equation,
// the cause of a missing coefficient, every Jacobian against central
// differences over a table of configurations, and failed allocations of
// its builds.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "kinetics/reaction_host.h"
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
