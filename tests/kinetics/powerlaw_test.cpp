// The power-law rate inside the reaction enclosure, which offers the links
// it needs: counts of each reverse case, the rate-constant row by hand,
// every Jacobian against central differences over a table of
// configurations, and failed allocations of its builds.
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

// Every row of each switch value at the worked example's values, against
// the rows by hand: the rate-constant method and the pressure case, the
// term forms of each basis, the three reverse cases and both rate bases.
TEST(PowerLawRate, EveryRowOfEachSwitchAtWorkedValues) {
  using brindle::testing::WorkedRow;
  const brindle::testing::Worked w;
  const brindle::testing::KernelRows rows{w};
  const Values pressure = {{"CFG.RXNPARAM(R1).CBASIS", "Partial pressure"}, {"CFG.RXNPARAM(R1).PRESUNIT", "N/sqm"}};
  const Values user = {{"CFG.RXNPARAM(R1).REVPARAMCALC", "User-Specified"}};
  const Values reference = {{"CFG.RXNPARAM(R1).KMETHOD", "Reference"}};
  const Values catWt = {{"CFG.RXNPARAM(R1).RBASIS", "Cat-Wt"}};
  // Besides the kernel's cases: the scaled reference method, fugacities on
  // catalyst weight, and partial pressures in bar (not scaled).
  for (const auto& k : brindle::testing::KernelCases({
           {With(With(pressure, reference), user), true, true, true, 1, false},
           {With({{"CFG.RXNPARAM(R1).CBASIS", "Fugacity"}, {"CFG.RXNPARAM(R1).PRESUNIT", "N/sqm"}}, catWt), false, false,
            true, 0, true},
           {{{"CFG.RXNPARAM(R1).CBASIS", "Partial pressure"}, {"CFG.RXNPARAM(R1).PRESUNIT", "bar"},
             {"CFG.RXNPARAM(R1).REVERSIBLE", "No"}},
            false, false, true, 2, false},
       })) {
    SCOPED_TRACE(brindle::testing::Describe(k));
    Host h(With(With(kReaction, k.settings),
                brindle::testing::WorkedValues("POWERLAW(1)", "CFG.RXNPARAM(R1).POWERLAW(1)", w, k.reverse != 2)));
    std::vector<WorkedRow> expected = {rows.RateConstant(k.reference, k.scaled)};
    for (const auto& r : rows.UserConcentrations("QV_Eqn6", k.reverse == 2 ? 2 : 3)) expected.push_back(r);
    for (const auto& r : rows.ForwardTerms(k.pressure ? "QV_Eqn7" : "QV_Eqn8", k.pressure ? rows.kPressure : rows.kHundred))
      expected.push_back(r);
    expected.push_back(rows.ForwardDrivingForce());
    for (const auto& r : rows.Reverse(k, 14, 20, "QV_Eqn17")) expected.push_back(r);
    expected.push_back(rows.Rate(k.catWt));
    brindle::testing::ExpectOwnRows(h, h.rate(), expected);
  }
}

// The first values the assignments give, for each switch value, from the
// worked example's inputs (the computed variables left to the statements):
// each against its statement's formula by hand.
TEST(PowerLawRate, FirstValuesOfEachSwitch) {
  const brindle::testing::Worked w;
  const double tk = w.tk(), r = 8.31433;
  for (const auto& k : std::vector<brindle::testing::RateCase>{
           {{}, false, false, false, 0, false},
           {{{"CFG.RXNPARAM(R1).KMETHOD", "Reference"}, {"CFG.RXNPARAM(R1).RBASIS", "Cat-Wt"},
             {"CFG.RXNPARAM(R1).REVPARAMCALC", "User-Specified"}, {"CFG.RXNPARAM(R1).CBASIS", "Partial pressure"},
             {"CFG.RXNPARAM(R1).PRESUNIT", "N/sqm"}}, true, true, true, 1, true},
           {{{"CFG.RXNPARAM(R1).REVERSIBLE", "No"}, {"CFG.RXNPARAM(R1).CBASIS", "Partial pressure"},
             {"CFG.RXNPARAM(R1).PRESUNIT", "bar"}}, false, false, true, 2, false},
       }) {
    SCOPED_TRACE(brindle::testing::Describe(k));
    Values inputs;
    for (const auto& [path, value] :
         brindle::testing::WorkedValues("POWERLAW(1)", "CFG.RXNPARAM(R1).POWERLAW(1)", w, k.reverse != 2)) {
      bool computed = path.starts_with("POWERLAW(1).");
      for (const char* target : {"K(R1)", "KREV(R1)", "DRVFORCETERM(R1)", "DRVFORCETERMREV(R1)", "RATE(R1)"})
        computed = computed || path == target;
      if (!computed) inputs.emplace_back(path, value);
    }
    Host h(With(With(kReaction, k.settings), inputs));
    auto value = [&](const std::string& path) {
      auto* v = dynamic_cast<QV_REALVARIABLE*>(h.problem.Find(path));
      EXPECT_NE(v, nullptr) << path;
      return v != nullptr ? v->fv() : std::nan("");
    };
    const double kf = k.reference ? std::exp(-((1 / tk - 1 / w.trefk()) * (w.e * 1e6 / r))) *
                                        (std::pow(tk / w.trefk(), w.n) * w.pre)
                                  : std::exp(w.e * -1e6 / (tk * r)) * (std::pow(tk, w.n) * w.pre);
    double cu[3], forward = 1, reverse = 1;
    for (int i = 0; i < (k.reverse == 2 ? 2 : 3); ++i) {
      const std::string c = brindle::testing::kWorkedComponents[i];
      cu[i] = (w.conc[i] - w.ccv2) / w.ccv1;
      EXPECT_NEAR(value("POWERLAW(1).CONCUSER(" + c + ")"), cu[i], 1e-14) << c;
      if (i < 2) {
        const double term = std::pow(cu[i] + 1e-35, w.ex[i]);
        EXPECT_NEAR(value("POWERLAW(1).COMPDRVFORCETERM(" + c + ")"), term, 1e-14) << c;
        forward *= term;
      }
      reverse *= std::pow(cu[i] + 1e-35, w.exrev[i]);
    }
    const double scale = k.scaled ? std::pow(1e5, w.ex[0] + w.ex[1]) : 1;
    const double dft = forward / scale;
    double dfc = 1, dfcrev = 0, krev = 0, dftrev = 0;
    if (k.reverse == 1) {
      dfc = std::exp(tk * w.df + w.cf * std::log(tk) + (w.bf / tk + w.af));
      dfcrev = std::exp(tk * w.dr + w.cr * std::log(tk) + (w.br / tk + w.ar));
      krev = kf;
    } else if (k.reverse == 0) {
      dfcrev = 1;
      krev = kf / (w.keq + 1e-5);
    }
    if (k.reverse != 2) {
      dftrev = reverse * dfcrev / scale;
      EXPECT_NEAR(value("POWERLAW(1).COMPDRVFORCETERMREV(ACETONE)"), std::pow(cu[2] + 1e-35, w.exrev[2]), 1e-14);
    }
    const double net = kf * dft - dftrev * krev;
    const double rate = k.catWt ? net * w.cateff * (w.catdens * (1 - w.voidage)) * (scale * w.rconv) *
                                      (3600 * (1 / (w.holdup + 1e-5)))
                                : net * scale * (w.rconv * 3600);
    const std::pair<const char*, double> expected[] = {
        {"K(R1)", kf}, {"POWERLAW(1).DRVSCALE", scale}, {"DRVFORCETERM(R1)", dft}, {"POWERLAW(1).DFC", dfc},
        {"POWERLAW(1).DFCREV", dfcrev}, {"KREV(R1)", krev}, {"DRVFORCETERMREV(R1)", dftrev}, {"RATE(R1)", rate}};
    for (const auto& [path, x] : expected) EXPECT_NEAR(value(path), x, 1e-12 * std::max(1.0, std::fabs(x))) << path;
  }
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
