// The power-law rate inside the reaction enclosure, which offers the links
// it needs: counts of each reverse case, the rate-constant row by hand,
// every Jacobian against central differences over a table of
// configurations, and failed allocations of its builds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "kinetics/reaction_host.h"
#include "support/allocation.h"
#include "support/model_checks.h"

namespace {

using brindle::testing::Values;
using brindle::testing::With;

// Methanol + ethanol <=> acetone by a power law.
const Values kReaction =
    With({{"POWERLAWSET", "1"}}, brindle::testing::MethanolEthanolToAcetone("POWERLAW(1)", "PowerLaw"));
const std::vector<std::string>& kHeld = brindle::testing::kFixedFractions;

using Host = brindle::testing::RateHost<&QV_RXNENCLOSURE::POWERLAW>;

// K, three concentrations, two forward terms, DFTerm, the reverse case and
// the rate; the configuration makes the reverse components the reaction's
// reactants, products and forward components (three; none when
// irreversible, when only two concentrations remain).
TEST(PowerLawRate, CountsOfEachReverseCase) {
  brindle::testing::ExpectCounts<&QV_RXNENCLOSURE::POWERLAW>(
      kReaction, {{{{"CFG.RXNPARAM(R1).REVPARAMCALC", "Automatic"}}, 15, 60},
                  {{{"CFG.RXNPARAM(R1).REVPARAMCALC", "User-Specified"}}, 15, 79},
                  {{{"CFG.RXNPARAM(R1).REVERSIBLE", "No"}}, 10, 39}});
}

// K - PRE_EXP T_K^n exp(-E 1e6 / (R T_K)) at K = 1, and its entries.
TEST(PowerLawRate, RateConstantByHand) {
  Host h(With(kReaction, {{"K(R1)", "1"}}));
  const double tk = 373.15, r = 8.31433, e = 0.01, n = 0.5, p = 2;
  const double es = std::exp(-e * 1e6 / (tk * r)), tn = std::pow(tk, n);
  const int row = h.RowOf("RateConstant");
  ASSERT_GE(row, 0);
  std::vector<double> res;
  ASSERT_TRUE(h.problem.Residuals(res)) << h.problem.Error();
  EXPECT_NEAR(res[static_cast<std::size_t>(row)], 1 - p * tn * es, 1e-14);
  const std::vector<double> entries = h.Row(row);
  // K, PRE_EXP, T, C_TO_K, TEMP_EXP, ACT_ENERGY, R, T, C_TO_K.
  const double base = -p * es * n * tn / tk, x = -(-p * tn * es) * (e * -1e6) / ((tk * r) * (tk * r));
  const std::vector<double> expected = {1, -tn * es, base, base, -p * es * std::log(tk) * tn, p * tn * es * 1e6 / (tk * r),
                                        tk * x, r * x, r * x};
  ASSERT_EQ(entries.size(), expected.size());
  for (std::size_t k = 0; k < entries.size(); ++k) EXPECT_NEAR(entries[k], expected[k], 1e-12 * std::fabs(expected[k]) + 1e-15) << k;
}

TEST(PowerLawRate, EveryConfigurationPassesTheChecks) {
  for (const Values& k : std::vector<Values>{
           {{"CFG.RXNPARAM(R1).REVPARAMCALC", "Automatic"}},
           {{"CFG.RXNPARAM(R1).REVPARAMCALC", "User-Specified"}},
           {{"CFG.RXNPARAM(R1).REVERSIBLE", "No"}},
           {{"CFG.RXNPARAM(R1).KMETHOD", "Reference"}, {"CFG.RXNPARAM(R1).TREF", "50"}},
           {{"CFG.RXNPARAM(R1).CBASIS", "Partial pressure"}, {"CFG.RXNPARAM(R1).PRESUNIT", "N/sqm"}},
           {{"CFG.RXNPARAM(R1).KMETHOD", "Reference"}, {"CFG.RXNPARAM(R1).CBASIS", "Partial pressure"},
            {"CFG.RXNPARAM(R1).PRESUNIT", "N/sqm"}},
           {{"CFG.RXNPARAM(R1).CBASIS", "Fugacity"}},
           {{"CFG.RXNPARAM(R1).RBASIS", "Cat-Wt"}, {"HOLDUP(Vapor)", "0.4"}},
           {{"CFG.POWMETHOD", "Procedure"}},
       }) {
    SCOPED_TRACE(k[0].first + "=" + k[0].second);
    Host h(With(kReaction, k));
    brindle::testing::CheckEquations(h.problem, {.held = kHeld});
  }
}

TEST(PowerLawRate, EveryFailedAllocationOfABuildIsReported) {
  Host h(kReaction);
  const int rows = h.problem.EquationCount();
  brindle::testing::FailEachAllocationOfABuild(h.problem, [&](const std::vector<double>&) {
    EXPECT_EQ(h.problem.EquationCount(), rows);
  });
}

}  // namespace
