// The reaction enclosure of the fixture library bound to a global
// configuration CFG, for the kinetics tests: values are given as they come
// to exist (members of the configuration's elements, sub-models made by
// the build), then all of them, and the problem is built.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/reaction_enclosure.h"
#include "hlxexp/procedure.h"
#include "hlxexp/session.h"
#include "hlxexp/structure.h"
#include "kinetics/configured_reaction.h"
#include "support/model_checks.h"

namespace brindle::testing {

// Methanol + ethanol <=> acetone in the vapour at 100 C and 1 bar, of
// kinetic class rxnclass (reversible, PRE_EXP 2, ACT_ENERGY 0.01, TEMP_EXP
// 0.5, forward components methanol and ethanol), for the model at `model`
// (a path of the enclosure), with the mole fractions 0.3, 0.2 and 0.1 of the
// concentration model and of the enclosure.
inline Values MethanolEthanolToAcetone(const std::string& model, const std::string& rxnclass) {
  const VapourReaction reaction = {.rxnclass = rxnclass,
                                   .reactants = "{METHANOL,ETHANOL}",
                                   .products = "{ACETONE}",
                                   .forward = "{METHANOL,ETHANOL}",
                                   .coefficients = {{"METHANOL", "-1"}, {"ETHANOL", "-1"}, {"ACETONE", "1"}},
                                   .parameters = {{"PRE_EXP", "2"}, {"ACT_ENERGY", "0.01"}, {"TEMP_EXP", "0.5"}}};
  Values values = ConfiguredReaction(model, reaction);
  for (const auto& [c, z] : {std::pair{"METHANOL", "0.3"}, std::pair{"ETHANOL", "0.2"}, std::pair{"ACETONE", "0.1"}})
    values.insert(values.end(), {{std::string("DRVFORCE(1).Z(") + c + ")", z}, {std::string("Z(Vapor,") + c + ")", z}});
  return values;
}
// What the checks leave as they are: the concentration model's fractions.
inline const std::vector<std::string> kFixedFractions = {"DRVFORCE(1).Z(METHANOL)", "DRVFORCE(1).Z(ETHANOL)",
                                                         "DRVFORCE(1).Z(ACETONE)"};

struct ReactionHost {
  QV_ZOTRXNCFG* cfg = brindle::NewInstance<QV_ZOTRXNCFG>();
  QV_RXNENCLOSURE* host = new QV_RXNENCLOSURE;
  hlx::Problem problem{host};
  ReactionHost(const Values& values, const char* components) {
    hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER);
    EXPECT_TRUE(hlx::AddGlobalStructure("CFG", cfg));
    const QV_StrSetValue list(components);
    GiveComponents(cfg, list);
    std::string error;
    for (int round = 0; round < 6; ++round) {
      GiveComponents(host, list);
      for (const auto& [path, value] : values)
        if (problem.Find(path) != nullptr) problem.SetValue(path, value, &error);
      problem.Build();
    }
    for (const auto& [path, value] : values) EXPECT_TRUE(problem.SetValue(path, value, &error)) << path << ": " << error;
    EXPECT_EQ(problem.Build(), 0) << problem.Error();
  }
  std::vector<std::string> Labels() const {
    std::vector<std::string> out;
    for (const auto& r : problem.Rows()) out.push_back(r.label);
    return out;
  }
  // The Jacobian entries of a row, in order.
  std::vector<double> Row(int row) {
    std::vector<double> values, out;
    EXPECT_TRUE(problem.Jacobian(values)) << problem.Error();
    for (std::size_t k = 0; k < problem.Pattern().size(); ++k)
      if (problem.Pattern()[k].row == row) out.push_back(values[k]);
    return out;
  }
  // The first row of a label, or -1.
  int RowOf(const std::string& label) const {
    for (std::size_t i = 0; i < problem.Rows().size(); ++i)
      if (problem.Rows()[i].label == label) return static_cast<int>(i);
    return -1;
  }
};

// The enclosure over methanol, ethanol and acetone with the rate model
// that its array Array holds as element 1.
template <auto Array>
struct RateHost : ReactionHost {
  explicit RateHost(const Values& values) : ReactionHost(values, "METHANOL\"ETHANOL\"ACETONE\"") {}
  auto& rate() { return (host->*Array)(1); }
};

// The rate model's own equation and entry counts in each configuration.
struct Counts {
  Values settings;
  int equations, entries;
};
template <auto Array>
void ExpectCounts(const Values& base, const std::vector<Counts>& table) {
  for (const Counts& k : table) {
    SCOPED_TRACE(k.settings.empty() ? std::string() : k.settings.back().first + "=" + k.settings.back().second);
    RateHost<Array> h(With(base, k.settings));
    EXPECT_EQ(h.rate().m_LocalEqnCount, k.equations);
    EXPECT_EQ(h.rate().m_LocalNZCount, k.entries);
  }
}


// One row of a worked example: its label and the residual that the
// formula gives for the example's values.
struct WorkedRow {
  std::string label;
  double residual;
};
// The rows that `model` owns, in order, against the worked values: same
// labels, residuals to 1e-10 relative to the larger of 1 and the value (a
// residual of NaN: a procedure's row, whose label must begin with the
// expected stem).
inline void ExpectOwnRows(hlx::Problem& problem, const QV_ModelType& model, const std::vector<WorkedRow>& expected) {
  std::vector<double> res;
  ASSERT_TRUE(problem.Residuals(res)) << problem.Error();
  std::vector<WorkedRow> own;
  for (std::size_t i = 0; i < problem.Rows().size(); ++i)
    if (problem.Rows()[i].model == &model) own.push_back({problem.Rows()[i].label, res[i]});
  std::string labels;
  for (const WorkedRow& r : own) labels += r.label + " ";
  ASSERT_EQ(own.size(), expected.size()) << labels;
  for (std::size_t k = 0; k < own.size(); ++k) {
    if (std::isnan(expected[k].residual)) {
      EXPECT_TRUE(own[k].label.starts_with(expected[k].label)) << k << " " << own[k].label;
      continue;
    }
    EXPECT_EQ(own[k].label, expected[k].label) << k;
    const double scale = std::max(1.0, std::fabs(expected[k].residual));
    EXPECT_NEAR(own[k].residual, expected[k].residual, 1e-10 * scale) << k << " " << expected[k].label;
  }
}
inline void ExpectOwnRows(ReactionHost& h, const QV_ModelType& model, const std::vector<WorkedRow>& expected) {
  ExpectOwnRows(h.problem, model, expected);
}

}  // namespace brindle::testing
