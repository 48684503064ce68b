// The reaction enclosure of the fixture library bound to a global
// configuration CFG, for the kinetics tests: values are given as they come
// to exist (members of the configuration's elements, sub-models made by
// the build), then all of them, and the problem is built.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fixtures/reaction_enclosure.h"
#include "hlxexp/procedure.h"
#include "hlxexp/session.h"
#include "hlxexp/structure.h"
#include "support/model_checks.h"

namespace brindle::testing {

using Values = std::vector<std::pair<std::string, std::string>>;

inline Values With(Values values, const Values& more) {
  values.insert(values.end(), more.begin(), more.end());
  return values;
}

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

}  // namespace brindle::testing
