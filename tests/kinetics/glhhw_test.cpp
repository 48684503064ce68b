// The generalised LHHW rate inside the reaction enclosure, its class's
// adsorption model beside it: counts of each reverse case, the rate rows
// of both bases by hand, every Jacobian against central differences over a
// table of configurations, and failed allocations of its builds.
#include <gtest/gtest.h>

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

// Methanol + ethanol <=> acetone by a generalised LHHW law; its class 1
// (sub-class 1) adsorbs methanol and acetone.
const Values kReaction = With(
    With({{"GLHHWSET", "1"}, {"ICLS", "1"}, {"ISUBCLS", "1"}},
         brindle::testing::MethanolEthanolToAcetone("GLHHW(1)", "GLHHW")),
    {{"CLSSET", "1"},
     {"CLSDIST(1).IRXNCFG", "CFG"},
     {"CLSDIST(1).ICLS", "1"},
     {"CFG.CLSSET", "{1}"},
     {"CFG.NCONCTYPE", "1"},
     {"CFG.ACTIVECONCTYPE(1,1)", "Vapor"},
     {"CFG.ACTIVECONCTYPE(1,2)", "Mole fraction"},
     {"CFG.CLSPARAM(1).RXNCLASS", "GLHHW"},
     {"CFG.CLSPARAM(1).NSUBCLS", "1"},
     {"CFG.CLSPARAM(1).GLHHW(1).NADSTERM", "1"},
     {"CFG.CLSPARAM(1).GLHHW(1).PHASE", "Vapor"},
     {"CFG.CLSPARAM(1).GLHHW(1).CBASIS", "Mole fraction"},
     {"CFG.CLSPARAM(1).GLHHW(1).CONCUNITCONV1", "1"},
     {"CFG.CLSPARAM(1).GLHHW(1).ADS_POWER", "2"},
     {"CFG.CLSPARAM(1).GLHHW(1).KADSCOEF(1,1)", "1"},
     {"CFG.CLSPARAM(1).GLHHW(1).ADSPARAM(1).ACTIVECOMPS", "{METHANOL,ACETONE}"},
     {"CFG.CLSPARAM(1).GLHHW(1).ADSPARAM(1).EXPONENT(METHANOL)", "1"},
     {"CFG.CLSPARAM(1).GLHHW(1).ADSPARAM(1).EXPONENT(ACETONE)", "0.5"}});
const std::vector<std::string>& kHeld = brindle::testing::kFixedFractions;

using Host = brindle::testing::RateHost<&QV_RXNENCLOSURE::GLHHW>;

// K, three concentrations, two forward terms, DFTerm, the reverse case and
// the rate: 1 + a + f + 1 + (3 + r + 1 or 3) + 1, the reverse components
// being the reaction's reactants, products and forward components (three;
// none when irreversible).
TEST(GlhhwRate, CountsOfEachReverseCase) {
  brindle::testing::ExpectCounts<&QV_RXNENCLOSURE::GLHHW>(
      kReaction, {{{{"CFG.RXNPARAM(R1).REVPARAMCALC", "Automatic"}}, 15, 62},
                  {{{"CFG.RXNPARAM(R1).REVPARAMCALC", "User-Specified"}}, 15, 81},
                  {{{"CFG.RXNPARAM(R1).REVERSIBLE", "No"}}, 10, 41}});
}

// ADSEXPRESS RATE - D RATEUNITCONV HR_TO_S DRVSCALE / ADSSCALE, and the
// catalyst-weight form, at RATE 100, K 2, DRVFORCETERM 0.5, KREV 1,
// DRVFORCETERMREV 0.25 (D = 0.75), ADSEXPRESS 0.5, ADSSCALE 2, RATEUNITCONV
// 1.5; on catalyst weight HOLDUP 0.4, CATEFF 0.5, CATDENSITY 2000 and
// BEDVOIDAGE 0.2.
TEST(GlhhwRate, RateRowsByHand) {
  const Values at = {{"RATE(R1)", "100"},
                     {"K(R1)", "2"},
                     {"DRVFORCETERM(R1)", "0.5"},
                     {"KREV(R1)", "1"},
                     {"DRVFORCETERMREV(R1)", "0.25"},
                     {"CLSDIST(1).GLHHW(1).ADSEXPRESS", "0.5"},
                     {"CLSDIST(1).GLHHW(1).ADSSCALE", "2"},
                     {"CFG.RXNPARAM(R1).RATEUNITCONV", "1.5"},
                     {"HOLDUP(Vapor)", "0.4"},
                     {"CATEFF(Vapor)", "0.5"},
                     {"IRXNCFGMODEL(1).CATDENSITY", "2000"},
                     {"IRXNCFGMODEL(1).BEDVOIDAGE", "0.2"}};
  struct Case {
    const char* basis;
    double residual;
    std::vector<double> entries;
  };
  for (const Case& k : std::vector<Case>{
           // RATE, ADSEXPRESS, DRVSCALE, ADSSCALE, HR_TO_S, RATEUNITCONV, K,
           // DRVFORCETERM, KREV, DRVFORCETERMREV.
           {"Reac-Vol", -1975, {0.5, 100, -2025, 1012.5, -0.5625, -1350, -1350, -5400, 675, 2700}},
           // RATE, ADSEXPRESS, HOLDUP, DRVSCALE, ADSSCALE, HR_TO_S,
           // RATEUNITCONV, BEDVOIDAGE, CATDENSITY, CATEFF, K, DRVFORCETERM,
           // KREV, DRVFORCETERMREV.
           {"Cat-Wt",
            20 - 1620000,
            {0.2, 40, 50, -1620000, 810000, -450, -1080000, 2025000, -810, -3240000, -1080000, -4320000, 540000,
             2160000}}}) {
    SCOPED_TRACE(k.basis);
    Host h(With(With(kReaction, {{"CFG.RXNPARAM(R1).RBASIS", k.basis}}), at));
    const int row = h.RowOf("ReactionRate");
    ASSERT_GE(row, 0);
    std::vector<double> res;
    ASSERT_TRUE(h.problem.Residuals(res)) << h.problem.Error();
    EXPECT_NEAR(res[static_cast<std::size_t>(row)], k.residual, 1e-9);
    const std::vector<double> entries = h.Row(row);
    ASSERT_EQ(entries.size(), k.entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) EXPECT_NEAR(entries[i], k.entries[i], 1e-9) << i;
  }
}

// Every row of each switch value at the worked example's values, the
// class's expression 1.45 and scale 1.3, against the rows by hand: the
// ratio form of the forward terms whatever the basis, the three reverse
// cases and both rate bases.
TEST(GlhhwRate, EveryRowOfEachSwitchAtWorkedValues) {
  using brindle::testing::WorkedRow;
  const brindle::testing::Worked w;
  const brindle::testing::KernelRows rows{w};
  const double ads = 1.45, adsScale = 1.3;
  const Values adsorption = {{"CLSDIST(1).GLHHW(1).ADSEXPRESS", "1.45"}, {"CLSDIST(1).GLHHW(1).ADSSCALE", "1.3"}};
  // Besides the kernel's cases: fugacities by the reference method.
  for (const auto& k : brindle::testing::KernelCases({
           {{{"CFG.RXNPARAM(R1).CBASIS", "Fugacity"}, {"CFG.RXNPARAM(R1).KMETHOD", "Reference"},
             {"CFG.RXNPARAM(R1).PRESUNIT", "N/sqm"}},
            true, false, true, 0, false},
       })) {
    SCOPED_TRACE(brindle::testing::Describe(k));
    Host h(With(With(With(kReaction, k.settings),
                     brindle::testing::WorkedValues("GLHHW(1)", "CFG.RXNPARAM(R1).GLHHW(1)", w, k.reverse != 2)),
                adsorption));
    std::vector<WorkedRow> expected = {rows.RateConstant(k.reference, k.scaled)};
    for (const auto& r : rows.UserConcentrations("ConcU", k.reverse == 2 ? 2 : 3)) expected.push_back(r);
    for (const auto& r : rows.ForwardTerms("QV_Eqn7", rows.kRatio)) expected.push_back(r);
    expected.push_back(rows.ForwardDrivingForce());
    for (const auto& r : rows.Reverse(k, 13, 19, "QV_Eqn16")) expected.push_back(r);
    expected.push_back(rows.Rate(k.catWt, ads, adsScale));
    brindle::testing::ExpectOwnRows(h, h.rate(), expected);
  }
}

// The first values the assignments give for each switch value, from the
// worked example's inputs and the class's expression 1.45 and scale 1.3,
// the computed variables left to the statements. Computed apart from the
// code: the forward driving force takes DFC before the reverse statements
// give it its value; an irreversible reaction gets DFC 1, DRVFORCETERMREV 0
// and KREV 0; the rate divides by the expression (times HOLDUP on catalyst
// weight) plus 1e-5.
TEST(GlhhwRate, FirstValuesOfEachSwitch) {
  const brindle::testing::Worked w;
  struct Case {
    Values settings;
    bool reversible;
    std::vector<std::pair<const char*, double>> expected;
  };
  const std::string r = "CFG.RXNPARAM(R1).";
  for (const Case& k : std::vector<Case>{
           {{},
            true,
            {{"K(R1)", 1.3527918881037173}, {"GLHHW(1).CONCUSER(ACETONE)", 0.03705882352941177},
             {"GLHHW(1).DRVSCALE", 1.0}, {"GLHHW(1).DFC", 1.0}, {"GLHHW(1).DFCREV", 1.0},
             {"KREV(R1)", 0.5881678288806211}, {"DRVFORCETERM(R1)", 0.02143528743528032},
             {"DRVFORCETERMREV(R1)", 0.0013695428904008534}, {"RATE(R1)", 45.76488511921728}}},
           {{{r + "KMETHOD", "Reference"}, {r + "CBASIS", "Partial pressure"}, {r + "PRESUNIT", "N/sqm"},
             {r + "REVPARAMCALC", "User-Specified"}, {r + "RBASIS", "Cat-Wt"}},
            true,
            {{"K(R1)", 3.1113150460007755}, {"GLHHW(1).CONCUSER(ACETONE)", 0.03705882352941177},
             {"GLHHW(1).DRVSCALE", 3162277660.1683803}, {"GLHHW(1).DFC", 1.9419007401748767},
             {"GLHHW(1).DFCREV", 1.0349342224444376}, {"KREV(R1)", 3.1113150460007755},
             {"DRVFORCETERM(R1)", 6.778433059587489e-12}, {"DRVFORCETERMREV(R1)", 4.4821706336370344e-13},
             {"RATE(R1)", 109254.69601567522}}},
           {{{r + "CBASIS", "Partial pressure"}, {r + "PRESUNIT", "bar"}, {r + "REVERSIBLE", "No"}},
            false,
            {{"K(R1)", 1.3527918881037173}, {"GLHHW(1).DRVSCALE", 1.0}, {"GLHHW(1).DFC", 1.0},
             {"GLHHW(1).DFCREV", 0.0}, {"KREV(R1)", 0.0}, {"DRVFORCETERM(R1)", 0.02143528743528032},
             {"DRVFORCETERMREV(R1)", 0.0}, {"RATE(R1)", 47.07251242434581}}},
       }) {
    SCOPED_TRACE(::testing::PrintToString(k.settings));
    Values inputs = {{"CLSDIST(1).GLHHW(1).ADSEXPRESS", "1.45"}, {"CLSDIST(1).GLHHW(1).ADSSCALE", "1.3"}};
    for (const auto& [path, value] : brindle::testing::WorkedValues("GLHHW(1)", "CFG.RXNPARAM(R1).GLHHW(1)", w, k.reversible)) {
      bool computed = path.starts_with("GLHHW(1).");
      for (const char* target : {"K(R1)", "KREV(R1)", "DRVFORCETERM(R1)", "DRVFORCETERMREV(R1)", "RATE(R1)"})
        computed = computed || path == target;
      if (!computed) inputs.emplace_back(path, value);
    }
    Host h(With(With(kReaction, k.settings), inputs));
    // The same in every case: the user's concentrations and the forward terms.
    std::vector<std::pair<const char*, double>> expected = {
        {"GLHHW(1).CONCUSER(METHANOL)", 0.1647058823529412}, {"GLHHW(1).CONCUSER(ETHANOL)", 0.0823529411764706},
        {"GLHHW(1).COMPDRVFORCETERM(METHANOL)", 0.09587863510790191},
        {"GLHHW(1).COMPDRVFORCETERM(ETHANOL)", 0.22356688130944946}};
    expected.insert(expected.end(), k.expected.begin(), k.expected.end());
    for (const auto& [path, x] : expected) {
      auto* v = dynamic_cast<QV_REALVARIABLE*>(h.problem.Find(path));
      ASSERT_NE(v, nullptr) << path;
      EXPECT_NEAR(v->fv(), x, 1e-12 * std::fabs(x)) << path;
    }
  }
}

TEST(GlhhwRate, EveryConfigurationPassesTheChecks) {
  for (const Values& k : std::vector<Values>{
           {{"CFG.RXNPARAM(R1).REVPARAMCALC", "Automatic"}},
           {{"CFG.RXNPARAM(R1).REVPARAMCALC", "User-Specified"}},
           {{"CFG.RXNPARAM(R1).REVERSIBLE", "No"}},
           {{"CFG.RXNPARAM(R1).KMETHOD", "Reference"}, {"CFG.RXNPARAM(R1).TREF", "50"}},
           {{"CFG.RXNPARAM(R1).CBASIS", "Partial pressure"}, {"CFG.RXNPARAM(R1).PRESUNIT", "N/sqm"}},
           {{"CFG.RXNPARAM(R1).RBASIS", "Cat-Wt"}, {"HOLDUP(Vapor)", "0.4"}},
           {{"CFG.POWMETHOD", "Procedure"}},
       }) {
    SCOPED_TRACE(k[0].first + "=" + k[0].second);
    Host h(With(kReaction, k));
    brindle::testing::CheckEquations(h.problem, {.held = kHeld});
  }
}

TEST(GlhhwRate, EveryFailedAllocationOfABuildIsReported) {
  Host h(kReaction);
  const int rows = h.problem.EquationCount();
  brindle::testing::FailEachAllocationOfABuild(h.problem, [&](const std::vector<double>&) {
    EXPECT_EQ(h.problem.EquationCount(), rows);
  });
}

}  // namespace
