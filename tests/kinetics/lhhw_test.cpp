// The LHHW rate inside the reaction enclosure: counts of each adsorption
// and reverse case, the adsorption-expression row by hand, every Jacobian
// against central differences over a table of configurations, and failed
// allocations of its builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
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

// The worked example's two adsorption terms, with different coefficients,
// components and exponents (methanol in both), in the order of each term's
// set: METHANOL^1.2 ACETONE^0.5, then ETHANOL^2 METHANOL^0.7; power 1.5.
const std::string kL = "CFG.RXNPARAM(R1).LHHW(1).";
const double kAdsCoef[2][4] = {{1.1, -50, 0.1, 0.001}, {0.5, 20, -0.05, 0.0004}}, kAdsPower = 1.5;
struct Factor {
  int term, comp;  // comp: component i of the worked example
  double exponent;
};
const Factor kFactors[4] = {{1, 0, 1.2}, {1, 2, 0.5}, {2, 1, 2.0}, {2, 0, 0.7}};
Values WorkedAdsorption() {
  using brindle::testing::Num;
  Values v = {{kL + "NADSTERM", "2"}, {kL + "ADS_POWER", Num(kAdsPower)},
              {kL + "ADSPARAM(1).ACTIVECOMPS", "{METHANOL,ACETONE}"}, {kL + "ADSPARAM(2).ACTIVECOMPS", "{ETHANOL,METHANOL}"}};
  for (int i = 0; i < 2; ++i)
    for (int n = 0; n < 4; ++n)
      v.push_back({kL + "KADSCOEF(" + std::to_string(i + 1) + "," + std::to_string(n + 1) + ")", Num(kAdsCoef[i][n])});
  for (const Factor& f : kFactors)
    v.push_back({kL + "ADSPARAM(" + std::to_string(f.term) + ").EXPONENT(" + brindle::testing::kWorkedComponents[f.comp] + ")",
                 Num(f.exponent)});
  return v;
}

// At distinct values of every adsorption variable (the factors 0.33, 0.52,
// 0.047, 0.18 in kFactors' order): every row of each switch value against
// its formula by hand.
TEST(LhhwRate, EveryRowOfEachSwitchAtWorkedValues) {
  using brindle::testing::Num;
  using brindle::testing::WorkedRow;
  const brindle::testing::Worked w;
  const brindle::testing::KernelRows rows{w};
  const double lnk[2] = {0.9, -0.4}, ka[2] = {2.2, 0.65}, ads = 1.45, adsScale = 1.3;
  const double factor[4] = {0.33, 0.52, 0.047, 0.18};
  Values adsorption = With(WorkedAdsorption(), {{"LHHW(1).ADSEXPRESS", Num(ads)}, {"LHHW(1).ADSSCALE", Num(adsScale)},
                                                {"LHHW(1).CONCUSER(ACETONE)", Num(w.cu[2])}});
  for (int i = 0; i < 2; ++i) {
    const std::string t = std::to_string(i + 1);
    adsorption.insert(adsorption.end(), {{"LHHW(1).LNKADS(" + t + ")", Num(lnk[i])}, {"LHHW(1).KADS(" + t + ")", Num(ka[i])}});
  }
  for (int n = 0; n < 4; ++n) {
    const Factor& f = kFactors[n];
    adsorption.push_back({"LHHW(1).ADSCOMPDRVFORCETERM(" + std::to_string(f.term) + "," +
                              brindle::testing::kWorkedComponents[f.comp] + ")",
                          Num(factor[n])});
  }
  const double tk = w.tk();
  std::vector<WorkedRow> adsRows;
  for (int i = 0; i < 2; ++i) {
    const double* k = kAdsCoef[i];
    adsRows.push_back({"LnKadsTerm", lnk[i] - ((tk * k[3] + std::log(tk) * k[2]) + (k[1] / tk + k[0]))});
    adsRows.push_back({"KadsTerm", ka[i] - std::exp(lnk[i])});
  }
  for (int n = 0; n < 4; ++n)
    adsRows.push_back({"QV_Eqn4", 1 - factor[n] / std::pow(w.cu[kFactors[n].comp], kFactors[n].exponent)});
  const double sum = ka[0] * factor[0] * factor[1] + ka[1] * factor[2] * factor[3];
  adsRows.push_back({"AdsExpressTerm", ads - std::pow(sum, kAdsPower) / adsScale});

  for (const auto& k : brindle::testing::KernelCases()) {
    SCOPED_TRACE(brindle::testing::Describe(k));
    Host h(With(With(With(kReaction, k.settings),
                     brindle::testing::WorkedValues("LHHW(1)", kL.substr(0, kL.size() - 1), w, k.reverse != 2)),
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

// The generated functions at the worked example's terms (forward
// METHANOL, ETHANOL; reverse METHANOL, ETHANOL, ACETONE) and its two
// adsorption terms, each term with a constant and a scale of its own: the
// products whole and with one factor left out (none when the position is
// past the last), the sums, and the union of the terms' components in
// term order.
TEST(LhhwRate, GeneratedFunctionsAtWorkedValues) {
  using brindle::testing::Num;
  using brindle::testing::StandingOn;
  const brindle::testing::Worked w;
  const double ka[2] = {2.2, 0.65}, scale[2] = {1.7, 0.6}, factor[4] = {0.33, 0.52, 0.047, 0.18};
  Values adsorption = WorkedAdsorption();
  for (int i = 0; i < 2; ++i) {
    const std::string t = std::to_string(i + 1);
    adsorption.insert(adsorption.end(),
                      {{"LHHW(1).KADS(" + t + ")", Num(ka[i])}, {"LHHW(1).KADTERMSCALE(" + t + ")", Num(scale[i])}});
  }
  for (int n = 0; n < 4; ++n)
    adsorption.push_back({"LHHW(1).ADSCOMPDRVFORCETERM(" + std::to_string(kFactors[n].term) + "," +
                              brindle::testing::kWorkedComponents[kFactors[n].comp] + ")",
                          Num(factor[n])});
  Host h(With(With(kReaction, brindle::testing::WorkedValues("LHHW(1)", kL.substr(0, kL.size() - 1), w)), adsorption));
  QV_LHHWRXNRATE& m = h.rate();
  QV_IntegerSetIter first = StandingOn(1), second = StandingOn(2);
  // BAR_TO_N_M2 (1e5) to an exponent.
  auto bar = [](double e) { return std::pow(1e5, e); };
  struct Case {
    const char* call;
    double value, expected;
  };
  for (const Case& k : std::vector<Case>{
           {"Prod126698464(1, -1)", m.Prod126698464(first, -1), bar(1.2) * bar(0.5)},
           {"Prod126698464(2, 0)", m.Prod126698464(second, 0), bar(0.7)},
           {"Sigma126698672()", m.Sigma126698672(), scale[0] * bar(1.2) * bar(0.5) + scale[1] * bar(2.0) * bar(0.7)},
           {"Prod139192256(1, -1)", m.Prod139192256(first, -1), factor[0] * factor[1]},
           {"Prod139192256(2, 1)", m.Prod139192256(second, 1), factor[2]},
           {"Prod126709600(1, 0)", m.Prod126709600(first, 0), factor[1]},
           {"Prod126709600(2, -1)", m.Prod126709600(second, -1), factor[2] * factor[3]},
           {"Sigma139191848()", m.Sigma139191848(), ka[0] * factor[0] * factor[1] + ka[1] * factor[2] * factor[3]},
           {"Sigma126709776()", m.Sigma126709776(), ka[0] * factor[0] * factor[1] + ka[1] * factor[2] * factor[3]},
           {"Prod126755856(-1)", m.Prod126755856(-1), bar(w.ex[0]) * bar(w.ex[1])},
           {"Prod126755856(1)", m.Prod126755856(1), bar(w.ex[0])},
           {"Prod139204288(-1)", m.Prod139204288(-1), w.term[0] * w.term[1]},
           {"Prod139204288(0)", m.Prod139204288(0), w.term[1]},
           {"Prod126760696(1)", m.Prod126760696(1), w.term[0]},
           {"Prod126760696(2)", m.Prod126760696(2), w.term[0] * w.term[1]},
           {"Prod139211512(-1)", m.Prod139211512(-1), w.termrev[0] * w.termrev[1] * w.termrev[2]},
           {"Prod139211512(1)", m.Prod139211512(1), w.termrev[0] * w.termrev[2]},
           {"Prod126796344(0)", m.Prod126796344(0), w.termrev[1] * w.termrev[2]},
           {"Prod126796344(2)", m.Prod126796344(2), w.termrev[0] * w.termrev[1]}})
    EXPECT_NEAR(k.value, k.expected, 1e-14 * std::fabs(k.expected)) << k.call;
  const QV_SetValue& united = m.UnionFn126628768();
  std::vector<std::string> members;
  for (int i = 0; i < united.SetSize(); ++i) members.emplace_back(united.String(i));
  EXPECT_EQ(members, (std::vector<std::string>{"METHANOL", "ACETONE", "ETHANOL"}));
}

// The first values the assignments give for each switch value, from the
// worked example's inputs and its two adsorption terms, the computed
// variables left to the statements (an irreversible reaction keeps the
// user's KREV and DRVFORCETERMREV: nothing assigns them). Computed apart
// from the code: the scales of the adsorption terms at 25 C and the
// expression of every factor at 1e5 in partial pressures of N/sqm (1 in
// any other case, and without terms), each term's constant at T, its
// factors (1 for a component outside the term), the expression and the
// rate over it.
TEST(LhhwRate, FirstValuesOfEachSwitch) {
  const brindle::testing::Worked w;
  struct Case {
    Values settings;
    bool reversible, terms;
    std::vector<std::pair<const char*, double>> expected;
  };
  // What does not depend on the switches.
  const std::vector<std::pair<const char*, double>> terms = {
      {"LHHW(1).LNKADS(1)", 1.910802226645003},
      {"LHHW(1).KADS(1)", 6.758508479917287},
      {"LHHW(1).LNKADS(2)", 0.40532002975250203},
      {"LHHW(1).KADS(2)", 1.4997823982515401},
      {"LHHW(1).ADSCOMPDRVFORCETERM(1,METHANOL)", 0.11482882792973778},
      {"LHHW(1).ADSCOMPDRVFORCETERM(1,ETHANOL)", 1.0},
      {"LHHW(1).ADSCOMPDRVFORCETERM(1,ACETONE)", 0.1925066843759244},
      {"LHHW(1).ADSCOMPDRVFORCETERM(2,METHANOL)", 0.28294132108921866},
      {"LHHW(1).ADSCOMPDRVFORCETERM(2,ETHANOL)", 0.006782006920415227},
      {"LHHW(1).ADSCOMPDRVFORCETERM(2,ACETONE)", 1.0},
      {"LHHW(1).CONCUSER(ACETONE)", 0.03705882352941177}};
  const std::string r = "CFG.RXNPARAM(R1).";
  for (const Case& k : std::vector<Case>{
           {{},
            true, true,
            {{"LHHW(1).KADTERMSCALE(1)", 1.0}, {"LHHW(1).KADTERMSCALE(2)", 1.0}, {"LHHW(1).ADSSCALE", 1.0},
             {"LHHW(1).ADSEXPRESS", 0.059422527938839925}, {"K(R1)", 1.3527918881037173}, {"LHHW(1).DRVSCALE", 1.0},
             {"LHHW(1).DFC", 1.0}, {"LHHW(1).DFCREV", 1.0}, {"KREV(R1)", 0.5881678288806211},
             {"DRVFORCETERM(R1)", 0.02143528743528032}, {"DRVFORCETERMREV(R1)", 0.0013695428904008534},
             {"RATE(R1)", 1451.7625955264143}}},
           {{{r + "KMETHOD", "Reference"}, {r + "CBASIS", "Partial pressure"}, {r + "PRESUNIT", "N/sqm"},
             {r + "REVPARAMCALC", "User-Specified"}, {r + "RBASIS", "Cat-Wt"}},
            true, true,
            {{"LHHW(1).KADTERMSCALE(1)", 6.050911064161104}, {"LHHW(1).KADTERMSCALE(2)", 1.4940050888782335},
             {"LHHW(1).ADSSCALE", 3.2475399241679346e+20}, {"LHHW(1).ADSEXPRESS", 1.8297705132621212e-22},
             {"K(R1)", 3.1113150460007755}, {"LHHW(1).DRVSCALE", 3162277660.1683803},
             {"LHHW(1).DFC", 1.9419007401748767}, {"LHHW(1).DFCREV", 1.0349342224444376},
             {"KREV(R1)", 3.1113150460007755}, {"DRVFORCETERM(R1)", 6.778433059587489e-12},
             {"DRVFORCETERMREV(R1)", 4.4821706336370344e-13}, {"RATE(R1)", 2.5366727747919552e-11}}},
           {{{r + "CBASIS", "Partial pressure"}, {r + "PRESUNIT", "bar"}, {r + "REVERSIBLE", "No"}},
            false, true,
            {{"LHHW(1).KADTERMSCALE(1)", 1.0}, {"LHHW(1).KADTERMSCALE(2)", 1.0}, {"LHHW(1).ADSSCALE", 1.0},
             {"LHHW(1).ADSEXPRESS", 0.059422527938839925}, {"LHHW(1).DRVSCALE", 1.0}, {"LHHW(1).DFC", 1.0},
             {"LHHW(1).DFCREV", 0.0}, {"KREV(R1)", 0.7}, {"DRVFORCETERMREV(R1)", 0.13},
             {"RATE(R1)", -3192.8581418266494}}},
           // Scaled, but no term: ADSSCALE stays 1, nothing assigns ADSEXPRESS,
           // and the rate divides by the user's 0.002 as it is (no 1e-5 on
           // reaction volume).
           {{{r + "CBASIS", "Partial pressure"}, {r + "PRESUNIT", "N/sqm"}, {r + "REVERSIBLE", "No"},
             {"LHHW(1).ADSEXPRESS", "0.002"}},
            false, false,
            {{"LHHW(1).ADSSCALE", 1.0}, {"LHHW(1).DRVSCALE", 3162277660.1683803},
             {"DRVFORCETERM(R1)", 6.778433059587489e-12}, {"RATE(R1)", -440283918580877.5}}},
       }) {
    SCOPED_TRACE(::testing::PrintToString(k.settings) + (k.terms ? "" : ", no term"));
    Values inputs;
    for (const auto& [path, value] : brindle::testing::WorkedValues("LHHW(1)", kL.substr(0, kL.size() - 1), w, k.reversible)) {
      bool computed = path.starts_with("LHHW(1).");
      for (const char* target : {"K(R1)", "DRVFORCETERM(R1)", "RATE(R1)"}) computed = computed || path == target;
      if (k.reversible) computed = computed || path == "KREV(R1)" || path == "DRVFORCETERMREV(R1)";
      if (!computed) inputs.emplace_back(path, value);
    }
    Host h(With(With(With(kReaction, k.terms ? WorkedAdsorption() : Values{{kL + "NADSTERM", "0"}}), k.settings),
                inputs));
    std::vector<std::pair<const char*, double>> expected = k.expected;
    if (k.terms) expected.insert(expected.end(), terms.begin(), terms.end());
    for (const auto& [path, x] : expected) {
      auto* v = dynamic_cast<QV_REALVARIABLE*>(h.problem.Find(path));
      ASSERT_NE(v, nullptr) << path;
      EXPECT_NEAR(v->fv(), x, 1e-12 * std::fabs(x)) << path;
    }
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

TEST(LhhwRate, EveryFailedAllocationOfABuildIsReported) {
  Host h(With(With(kReaction, kOneTerm), kThreeTerms));
  const int rows = h.problem.EquationCount();
  brindle::testing::FailEachAllocationOfABuild(h.problem, [&](const std::vector<double>&) {
    EXPECT_EQ(h.problem.EquationCount(), rows);
  });
}

}  // namespace

namespace {

// Every adsorption factor starts fixed; each term frees the factors of its
// own components only: term 1 over methanol and acetone, term 2 over
// ethanol and methanol.
TEST(LhhwRate, EachTermFreesOnlyTheFactorsOfItsComponents) {
  Host h(With(kReaction, WorkedAdsorption()));
  struct Case {
    int term;
    const char* component;
    bool free;
  };
  for (const Case& k : {Case{1, "METHANOL", true}, Case{1, "ETHANOL", false}, Case{1, "ACETONE", true},
                        Case{2, "METHANOL", true}, Case{2, "ETHANOL", true}, Case{2, "ACETONE", false}}) {
    const std::string path = "LHHW(1).ADSCOMPDRVFORCETERM(" + std::to_string(k.term) + "," + k.component + ")";
    auto* v = dynamic_cast<QV_REALVARIABLE*>(h.problem.Find(path));
    ASSERT_NE(v, nullptr) << path;
    EXPECT_EQ(v->SPEC().Spec(), k.free ? QV_SPECFREE : QV_SPECFIXED) << path;
  }
}

}  // namespace
