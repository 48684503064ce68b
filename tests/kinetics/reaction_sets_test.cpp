// The reaction-set models: the reaction distribution, the reaction model,
// the single-point and plug-flow rate models with their replaceable-slot
// variants, and the container, each over a global configuration CFG of one
// power-law reaction R1: BENZENE -> TOLUENE in the vapour.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "hlxexp/procedure.h"
#include "hlxexp/session.h"
#include "hlxexp/structure.h"
#include "kinetics/plug_rate_models.h"
#include "kinetics/rate_models.h"
#include "kinetics/reaction_host.h"
#include "support/allocation.h"
#include "support/model_checks.h"

namespace {

using brindle::testing::Values;
using brindle::testing::With;

// The configuration, as a path prefix of the instance's members is given.
Values Configuration() {
  return {{"CFG.RXNSET", "{R1}"},
          {"CFG.ACTIVEPHASE", "{Vapor}"},
          {"CFG.CALCHEATOFREACTION", "No"},
          {"CFG.NCONCTYPE", "1"},
          {"CFG.ACTIVECONCTYPE(1,1)", "Vapor"},
          {"CFG.ACTIVECONCTYPE(1,2)", "Mole fraction"},
          {"CFG.RXNCONCTYPE(R1)", "1"},
          {"CFG.RXNCLS(R1,1)", "1"},
          {"CFG.RXNCLS(R1,2)", "1"},
          {"CFG.RXNPARAM(R1).RXNCLASS", "PowerLaw"},
          {"CFG.RXNPARAM(R1).PHASE", "Vapor"},
          {"CFG.RXNPARAM(R1).REACTANTS", "{BENZENE}"},
          {"CFG.RXNPARAM(R1).PRODUCTS", "{TOLUENE}"},
          {"CFG.RXNPARAM(R1).RXNCOMPS", "{BENZENE,TOLUENE}"},
          {"CFG.RXNPARAM(R1).ACTIVECOMPS", "{BENZENE}"},
          {"CFG.RXNPARAM(R1).PRE_EXP", "2"},
          {"CFG.CSTOICH(Vapor,BENZENE).ACTIVERXN", "{R1}"},
          {"CFG.CSTOICH(Vapor,TOLUENE).ACTIVERXN", "{R1}"},
          {"CFG.CSTOICH(Vapor,BENZENE).COEF(R1)", "-1"},
          {"CFG.CSTOICH(Vapor,TOLUENE).COEF(R1)", "1"}};
}

// An instance of T bound to the global configuration CFG: values are given
// as they come to exist (members made by earlier rounds), then all of
// them, and the problem is built.
template <class T>
struct Hosted {
  QV_ZOTRXNCFG* cfg = brindle::NewInstance<QV_ZOTRXNCFG>();
  T* model = brindle::NewInstance<T>();
  hlx::Problem problem{model};
  Hosted(const Values& values, const char* components = "BENZENE\"TOLUENE\"") {
    hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER);
    EXPECT_TRUE(hlx::AddGlobalStructure("CFG", cfg));
    const QV_StrSetValue list(components);
    brindle::testing::GiveComponents(cfg, list);
    std::string error;
    for (int round = 0; round < 6; ++round) {
      brindle::testing::GiveComponents(model, list);
      for (const auto& [path, value] : values)
        if (problem.Find(path) != nullptr) problem.SetValue(path, value, &error);
      problem.Build();
    }
    for (const auto& [path, value] : values) EXPECT_TRUE(problem.SetValue(path, value, &error)) << path << ": " << error;
    EXPECT_EQ(problem.Build(), 0) << problem.Error();
  }
  // The rows of a label, in order.
  std::vector<int> RowsOf(const std::string& label) const {
    std::vector<int> rows;
    for (std::size_t i = 0; i < problem.Rows().size(); ++i)
      if (problem.Rows()[i].label == label) rows.push_back(static_cast<int>(i));
    return rows;
  }
  std::vector<double> Residuals(int group = 0) {
    std::vector<double> r;
    EXPECT_TRUE(problem.Residuals(r, group)) << problem.Error();
    return r;
  }
};

const Values kRate = With(Configuration(), {{"IRXNCFG", "CFG"}, {"PHASE", "Vapor"}});

TEST(ReactionSets, Debug) {
  Hosted<QV_ZOTRXNRATE> h({});
  for (const auto& c : h.model->ProcCalls()) std::printf("call %d first %d group %d\n", c.callId, c.firstEquation, c.group);
  for (const auto& r : h.problem.Rows()) std::printf("%s %d\n", r.label.c_str(), r.group);
  std::vector<double> r;
  EXPECT_TRUE(h.problem.Residuals(r)) << h.problem.Error();
  for (int g = 1; g <= 12; ++g) EXPECT_TRUE(h.problem.Residuals(r, g)) << g << h.problem.Error();
}

}  // namespace
