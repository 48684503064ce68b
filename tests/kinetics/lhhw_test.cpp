// The LHHW rate inside the reaction enclosure: counts of each adsorption
// and reverse case, the adsorption-expression row by hand, every Jacobian
// against central differences over a table of configurations, and failed
// allocations of its builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "kinetics/reaction_host.h"
#include "kinetics/worked_rates.h"
#include "support/allocation.h"
#include "support/model_checks.h"

namespace {

using brindle::testing::Values;
using brindle::testing::With;

// Methanol + ethanol <=> acetone by an LHHW law, adsorption power 2.
const Values kReaction = With(With({{"LHHWSET", "1"}}, brindle::testing::MethanolEthanolToAcetone("LHHW(1)", "LHHW")),
                               {{"CFG.RXNPARAM(R1).LHHW(1).ADS_POWER", "2"}});
// Its one adsorption term over methanol and acetone.
const Values kOneTerm = {
    {"CFG.RXNPARAM(R1).LHHW(1).NADSTERM", "1"},
    {"CFG.RXNPARAM(R1).LHHW(1).KADSCOEF(1,1)", "1"},
    {"CFG.RXNPARAM(R1).LHHW(1).KADSCOEF(1,2)", "-50"},
    {"CFG.RXNPARAM(R1).LHHW(1).KADSCOEF(1,3)", "0.1"}, {"CFG.RXNPARAM(R1).LHHW(1).KADSCOEF(1,4)", "0.001"},
    {"CFG.RXNPARAM(R1).LHHW(1).ADSPARAM(1).ACTIVECOMPS", "{METHANOL,ACETONE}"},
    {"CFG.RXNPARAM(R1).LHHW(1).ADSPARAM(1).EXPONENT(METHANOL)", "1"},
    {"CFG.RXNPARAM(R1).LHHW(1).ADSPARAM(1).EXPONENT(ACETONE)", "0.5"}};
const std::vector<std::string>& kHeld = brindle::testing::kFixedFractions;
// Besides, a second term over ethanol alone and a third with no component.
const Values kThreeTerms = {{"CFG.RXNPARAM(R1).LHHW(1).NADSTERM", "3"},
                          {"CFG.RXNPARAM(R1).LHHW(1).KADSCOEF(2,1)", "0.5"},
                          {"CFG.RXNPARAM(R1).LHHW(1).ADSPARAM(2).ACTIVECOMPS", "{ETHANOL}"},
                          {"CFG.RXNPARAM(R1).LHHW(1).ADSPARAM(2).EXPONENT(ETHANOL)", "2"},
                          {"CFG.RXNPARAM(R1).LHHW(1).KADSCOEF(3,1)", "-1"}};

using Host = brindle::testing::RateHost<&QV_RXNENCLOSURE::LHHW>;

// Three concentrations, two equations per term, one per term component,
// the expression, K, two forward terms, DFTerm, the reverse case and the
// rate (without terms: QV_Eqn6, ADSEXPRESS = 1, also for a negative term
// count). The reverse components are the reaction's reactants, products and
// forward components (three).
TEST(LhhwRate, CountsOfEachAdsorptionAndReverseCase) {
  const Values irreversible = {{"CFG.RXNPARAM(R1).REVERSIBLE", "No"}};
  brindle::testing::ExpectCounts<&QV_RXNENCLOSURE::LHHW>(
      kReaction, {{With(kOneTerm, irreversible), 17, 71},
                  {With(kOneTerm, {{"CFG.RXNPARAM(R1).REVPARAMCALC", "Automatic"}}), 20, 87},
                  {With(kOneTerm, {{"CFG.RXNPARAM(R1).REVPARAMCALC", "User-Specified"}}), 20, 106},
                  {With(irreversible, {{"CFG.RXNPARAM(R1).LHHW(1).NADSTERM", "0"}}), 12, 43},
                  {With(irreversible, {{"CFG.RXNPARAM(R1).LHHW(1).NADSTERM", "-2"}}), 12, 43},
                  {With(With(kOneTerm, kThreeTerms), irreversible), 22, 103}});
}

// ADSEXPRESS - (KADS T_M T_A)^q / ADSSCALE at KADS 2, factors 0.3 and 0.5,
// q 2, ADSEXPRESS 1, and its entries.
TEST(LhhwRate, AdsorptionExpressionByHand) {
  Host h(With(With(kReaction, kOneTerm), {{"LHHW(1).KADS(1)", "2"},
                          {"LHHW(1).ADSCOMPDRVFORCETERM(1,METHANOL)", "0.3"},
                          {"LHHW(1).ADSCOMPDRVFORCETERM(1,ACETONE)", "0.5"},
                          {"LHHW(1).ADSEXPRESS", "1"}}));
  const int row = h.RowOf("AdsExpressTerm");
  ASSERT_GE(row, 0);
  std::vector<double> res;
  ASSERT_TRUE(h.problem.Residuals(res)) << h.problem.Error();
  const double s = 2 * 0.3 * 0.5, g = -2 * s;
  EXPECT_NEAR(res[static_cast<std::size_t>(row)], 1 - s * s, 1e-15);
  // ADSEXPRESS, ADSSCALE, KADS(1), the two factors, ADS_POWER.
  const std::vector<double> expected = {1, s * s, 0.15 * g, 2 * 0.5 * g, 2 * 0.3 * g, -std::log(s) * s * s};
  const std::vector<double> entries = h.Row(row);
  ASSERT_EQ(entries.size(), expected.size());
  for (std::size_t k = 0; k < entries.size(); ++k) EXPECT_NEAR(entries[k], expected[k], 1e-14) << k;
}

// The rate model's rows, in order, named by their statement numbers.
TEST(LhhwRate, LabelsFollowTheStatementNumbers) {
  struct Case {
    Values settings;
    std::vector<std::string> labels;
  };
  for (const Case& k : std::vector<Case>{
           {With(kOneTerm, {{"CFG.RXNPARAM(R1).REVERSIBLE", "No"}}),
            {"QV_Eqn1", "QV_Eqn1", "QV_Eqn1", "LnKadsTerm", "KadsTerm", "QV_Eqn4", "QV_Eqn4", "AdsExpressTerm",
             "RateConstant", "QV_Eqn13", "QV_Eqn13", "DFTerm", "QV_Eqn25", "QV_Eqn26", "QV_Eqn27", "QV_Eqn28",
             "ReactionRate"}},
           {{{"CFG.RXNPARAM(R1).LHHW(1).NADSTERM", "0"}, {"CFG.RXNPARAM(R1).REVPARAMCALC", "Automatic"},
             {"CFG.RXNPARAM(R1).ACTIVECOMPS", "{METHANOL}"}, {"CFG.RXNPARAM(R1).PRODUCTS", "{}"},
             {"CFG.RXNPARAM(R1).REACTANTS", "{METHANOL}"}},
            {"QV_Eqn1", "QV_Eqn6", "RateConstant", "QV_Eqn13", "DFTerm", "QV_Eqn19", "QV_Eqn20", "QV_Eqn21",
             "QV_Eqn22", "DFTermrev", "ReactionRate"}},
       }) {
    Host h(With(kReaction, k.settings));
    const std::vector<std::string> all = h.Labels();
    EXPECT_NE(std::search(all.begin(), all.end(), k.labels.begin(), k.labels.end()), all.end())
        << ::testing::PrintToString(all);
  }
}

// Two adsorption terms with different coefficients, components and
// exponents (a component in both), at distinct values of every adsorption
// variable: every row of each switch value against its formula by hand.
TEST(LhhwRate, EveryRowOfEachSwitchAtWorkedValues) {
  using brindle::testing::Num;
  using brindle::testing::WorkedRow;
  const brindle::testing::Worked w;
  const brindle::testing::KernelRows rows{w};
  const std::string l = "CFG.RXNPARAM(R1).LHHW(1).";
  const double kads[2][4] = {{1.1, -50, 0.1, 0.001}, {0.5, 20, -0.05, 0.0004}};
  const double lnk[2] = {0.9, -0.4}, ka[2] = {2.2, 0.65}, ads = 1.45, adsScale = 1.3, power = 1.5;
  // Term 1: METHANOL^1.2 ACETONE^0.5 at 0.33, 0.52; term 2: ETHANOL^2
  // METHANOL^0.7 at 0.047, 0.18 (component i of the worked example), in
  // the order of each term's set.
  struct Factor {
    int term, comp;
    double exponent, value;
  };
  const Factor factors[4] = {{1, 0, 1.2, 0.33}, {1, 2, 0.5, 0.52}, {2, 1, 2.0, 0.047}, {2, 0, 0.7, 0.18}};
  Values adsorption = {{l + "NADSTERM", "2"}, {l + "ADS_POWER", Num(power)}, {l + "ADSPARAM(1).ACTIVECOMPS", "{METHANOL,ACETONE}"},
                       {l + "ADSPARAM(2).ACTIVECOMPS", "{ETHANOL,METHANOL}"}, {"LHHW(1).ADSEXPRESS", Num(ads)},
                       {"LHHW(1).ADSSCALE", Num(adsScale)}, {"LHHW(1).CONCUSER(ACETONE)", Num(w.cu[2])}};
  for (int i = 0; i < 2; ++i) {
    const std::string t = std::to_string(i + 1);
    for (int n = 0; n < 4; ++n) adsorption.push_back({l + "KADSCOEF(" + t + "," + std::to_string(n + 1) + ")", Num(kads[i][n])});
    adsorption.insert(adsorption.end(), {{"LHHW(1).LNKADS(" + t + ")", Num(lnk[i])}, {"LHHW(1).KADS(" + t + ")", Num(ka[i])}});
  }
  for (const Factor& f : factors) {
    const std::string c = brindle::testing::kWorkedComponents[f.comp], t = std::to_string(f.term);
    adsorption.insert(adsorption.end(), {{l + "ADSPARAM(" + t + ").EXPONENT(" + c + ")", Num(f.exponent)},
                                         {"LHHW(1).ADSCOMPDRVFORCETERM(" + t + "," + c + ")", Num(f.value)}});
  }
  const double tk = w.tk();
  std::vector<WorkedRow> adsRows;
  for (int i = 0; i < 2; ++i) {
    adsRows.push_back({"LnKadsTerm", lnk[i] - ((tk * kads[i][3] + std::log(tk) * kads[i][2]) + (kads[i][1] / tk + kads[i][0]))});
    adsRows.push_back({"KadsTerm", ka[i] - std::exp(lnk[i])});
  }
  for (const Factor& f : factors) adsRows.push_back({"QV_Eqn4", 1 - f.value / std::pow(w.cu[f.comp], f.exponent)});
  const double sum = ka[0] * factors[0].value * factors[1].value + ka[1] * factors[2].value * factors[3].value;
  adsRows.push_back({"AdsExpressTerm", ads - std::pow(sum, power) / adsScale});

  for (const auto& k : brindle::testing::KernelCases()) {
    SCOPED_TRACE(brindle::testing::Describe(k));
    Host h(With(With(With(kReaction, k.settings),
                     brindle::testing::WorkedValues("LHHW(1)", l.substr(0, l.size() - 1), w, k.reverse != 2)),
                adsorption));
    std::vector<WorkedRow> expected = rows.UserConcentrations("QV_Eqn1");
    expected.insert(expected.end(), adsRows.begin(), adsRows.end());
    expected.push_back(rows.RateConstant(k.reference, k.scaled));
    for (const auto& r : rows.ForwardTerms("QV_Eqn13", rows.kRatio)) expected.push_back(r);
    expected.push_back(rows.ForwardDrivingForce());
    for (const auto& r : rows.Reverse(k, 19, 25, "QV_Eqn22", true)) expected.push_back(r);
    expected.push_back(rows.Rate(k.catWt, ads, adsScale));
    brindle::testing::ExpectOwnRows(h, h.rate(), expected);
  }
}

TEST(LhhwRate, EveryConfigurationPassesTheChecks) {
  for (const Values& k : std::vector<Values>{
           With(kOneTerm, {{"CFG.RXNPARAM(R1).REVPARAMCALC", "Automatic"}}),
           With(kOneTerm, {{"CFG.RXNPARAM(R1).REVPARAMCALC", "User-Specified"}}),
           With(kOneTerm, {{"CFG.RXNPARAM(R1).REVERSIBLE", "No"}}),
           {{"CFG.RXNPARAM(R1).LHHW(1).NADSTERM", "0"}},
           With(kOneTerm, kThreeTerms),
           With(kOneTerm, {{"CFG.RXNPARAM(R1).KMETHOD", "Reference"}, {"CFG.RXNPARAM(R1).TREF", "50"}}),
           With(kOneTerm, {{"CFG.RXNPARAM(R1).CBASIS", "Partial pressure"}, {"CFG.RXNPARAM(R1).PRESUNIT", "N/sqm"}}),
           With(kOneTerm, {{"CFG.RXNPARAM(R1).RBASIS", "Cat-Wt"}, {"HOLDUP(Vapor)", "0.4"}}),
           With(kOneTerm, {{"CFG.POWMETHOD", "Procedure"}}),
       }) {
    SCOPED_TRACE(k.back().first + "=" + k.back().second);
    Host h(With(kReaction, k));
    brindle::testing::CheckEquations(h.problem, {.held = kHeld});
  }
}

// In the scaled-pressure case ADSSCALE is the expression at 25 C with every
// factor 1e5 (K at 25 C times 1e5^1.5, squared), and the rate constant
// takes its pressure form.
TEST(LhhwRate, ScaledPressureGivesTheScales) {
  Host h(With(With(kReaction, kOneTerm),
              {{"CFG.RXNPARAM(R1).CBASIS", "Partial pressure"}, {"CFG.RXNPARAM(R1).PRESUNIT", "N/sqm"}}));
  const double t25 = 298.15, lnk = 1 - 50 / t25 + 0.1 * std::log(t25) + 0.001 * t25;
  const double scale = std::pow(std::exp(lnk) * std::pow(1e5, 1.5), 2);
  EXPECT_NEAR(h.rate().ADSSCALE.fv() / scale, 1.0, 1e-12);
  EXPECT_NEAR(h.rate().DRVSCALE.fv(), 1e10, 1e-2);
  EXPECT_GE(h.RowOf("RateConstantP"), 0);
}

// Without terms nothing assigns ADSEXPRESS: at a user's 0 the first rate
// divides by 1e-5 instead.
TEST(LhhwRate, FirstRateOfAZeroExpressionIsFinite) {
  Host h(With(kReaction, {{"CFG.RXNPARAM(R1).REVERSIBLE", "No"},
                          {"CFG.RXNPARAM(R1).LHHW(1).NADSTERM", "0"},
                          {"LHHW(1).ADSEXPRESS", "0"}}));
  const double rate = h.host->RATE("R1").fv();
  EXPECT_TRUE(std::isfinite(rate)) << rate;
  EXPECT_GT(rate, 1e5) << "the driving term over 1e-5";
}

TEST(LhhwRate, EveryFailedAllocationOfABuildIsReported) {
  Host h(With(With(kReaction, kOneTerm), kThreeTerms));
  const int rows = h.problem.EquationCount();
  brindle::testing::FailEachAllocationOfABuild(h.problem, [&](const std::vector<double>&) {
    EXPECT_EQ(h.problem.EquationCount(), rows);
  });
}

}  // namespace
