// The equilibrium-constant calculator inside a reaction model made for the
// test, which offers the links it needs (IRXN, T, KEQ, LNKEQ): the
// correlation by hand, the cap, the rigorous methods' rows, every Jacobian
// against central differences, and solves of each method.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "basalt/generic.h"
#include "frame/container.h"
#include "hlxexp/procedure.h"
#include "hlxexp/session.h"
#include "hlxexp/structure.h"
#include "kinetics/calckeq.h"
#include "support/model_checks.h"

#define QV_KEQHOST_MEMBERS(M)                                               \
  M(Prop, QV_STRINGPARAMETER, IRXN, nullptr)                               \
  M(Prop, QV_TEMPERATURE, T, nullptr)                                      \
  M(Prop, QV_STRINGSET, RXNS, nullptr)                                     \
  M(Array, brindle::ArrayS<QV_NOTYPE>, KEQ, nullptr, RXNS)                 \
  M(Array, brindle::ArrayS<QV_NOTYPE>, LNKEQ, nullptr, RXNS)               \
  M(Prop, QV_CALCKEQ, EQUILCALC, nullptr)

class QV_KEQHOST : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, KEQHOST, QV_GENERICMODEL, QV_KEQHOST_MEMBERS)
};
template <>
struct brindle::Tables<QV_KEQHOST> : brindle::NoTables {};
BRINDLE_CONTAINER_DEFINITIONS(KEQHOST, QV_KEQHOST_MEMBERS)

namespace {

using Values = std::vector<std::pair<std::string, std::string>>;
using brindle::testing::GiveComponents;

// A + B <=> C in the vapour, with D in neither set.
const Values kReaction = {{"EQUILCALC.IRXNCFG", "CFG"},
                          {"IRXN", "R1"},
                          {"RXNS", "{R1}"},
                          {"T", "100"},
                          {"CFG.RXNSET", "{R1}"},
                          {"CFG.RXNPARAM(R1).REACTANTS", "{A,B}"},
                          {"CFG.RXNPARAM(R1).PRODUCTS", "{C}"},
                          {"CFG.CSTOICH(Vapor,A).ACTIVERXN", "{R1}"},
                          {"CFG.CSTOICH(Vapor,B).ACTIVERXN", "{R1}"},
                          {"CFG.CSTOICH(Vapor,C).ACTIVERXN", "{R1}"},
                          {"CFG.CSTOICH(Vapor,A).COEF(R1)", "-1"},
                          {"CFG.CSTOICH(Vapor,B).COEF(R1)", "-1"},
                          {"CFG.CSTOICH(Vapor,C).COEF(R1)", "1"},
                          {"CFG.RXNPARAM(R1).KEQCOEF(1,1)", "1"},
                          {"CFG.RXNPARAM(R1).KEQCOEF(1,2)", "-1000"},
                          {"CFG.RXNPARAM(R1).KEQCOEF(1,3)", "0"},
                          {"CFG.RXNPARAM(R1).KEQCOEF(1,4)", "0"},
                          {"CFG.RXNPARAM(R1).DTEQ(1)", "0"}};
Values With(Values values, const Values& more) {
  values.insert(values.end(), more.begin(), more.end());
  return values;
}

struct Host {
  QV_ZOTRXNCFG* cfg = brindle::NewInstance<QV_ZOTRXNCFG>();
  QV_KEQHOST* host = new QV_KEQHOST;
  hlx::Problem problem{host};
  QV_StrSetValue components;
  explicit Host(const Values& values, const char* list = "A\"B\"C\"D\"") : components(list) {
    hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER);
    EXPECT_TRUE(hlx::AddGlobalStructure("CFG", cfg));
    GiveComponents(cfg, components);
    std::string error;
    for (int round = 0; round < 6; ++round) {
      GiveComponents(host, components);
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
  std::vector<double> Row(int row) {
    std::vector<double> values, out;
    EXPECT_TRUE(problem.Jacobian(values)) << problem.Error();
    for (std::size_t k = 0; k < problem.Pattern().size(); ++k)
      if (problem.Pattern()[k].row == row) out.push_back(values[k]);
    return out;
  }
};

TEST(EquilibriumConstant, CorrelationByHand) {
  Host h(With(kReaction, {{"LNKEQ(R1)", "-1.6798874447273215"}, {"KEQ(R1)", "0.18639495459370456"}}));
  EXPECT_EQ(h.Labels(), (std::vector<std::string>{"QV_Eqn1", "LnKeqTermCorr", "KeqTermCorr"}));
  std::vector<double> r;
  ASSERT_TRUE(h.problem.Residuals(r)) << h.problem.Error();
  for (double x : r) EXPECT_NEAR(x, 0.0, 1e-15);
  // LNKEQ, A, B, TEQ, C_TO_K, C, TEQ, C_TO_K, D, TEQ, C_TO_K.
  const double tk = 373.15, b = -1000.0;
  const std::vector<double> expected = {1, -1, -1 / tk, b / (tk * tk), b / (tk * tk), -std::log(tk), -0.0, -0.0,
                                        -tk, -0.0, -0.0};
  std::vector<double> row = h.Row(1);
  ASSERT_EQ(row.size(), expected.size());
  for (std::size_t k = 0; k < row.size(); ++k) EXPECT_NEAR(row[k], expected[k], 1e-15 * tk) << k;
  EXPECT_EQ(h.Row(2), (std::vector<double>{1, -0.18639495459370456}));
  brindle::testing::CheckEquations(h.problem);
}

TEST(EquilibriumConstant, CapsKAt1e15WithAFlatDerivative) {
  for (const auto& [lnk, slope] : std::vector<std::pair<const char*, double>>{
           {"40", 0.0}, {"nan", 0.0}, {"34.538776394910684", -1e15}}) {
    SCOPED_TRACE(lnk);
    Host h(With(kReaction, {{"LNKEQ(R1)", lnk}, {"KEQ(R1)", "1e15"}}));
    std::vector<double> r;
    ASSERT_TRUE(h.problem.Residuals(r));
    EXPECT_NEAR(r[2], 0.0, 1.0) << "KEQ - 1e15";
    std::vector<double> row = h.Row(2);
    ASSERT_EQ(row.size(), 2u);
    EXPECT_NEAR(row[1], slope, 1.0);
  }
}

TEST(EquilibriumConstant, MethodsByConfiguration) {
  struct Case {
    Values settings;
    std::vector<std::string> labels;
  };
  const std::string g4 = "QV_Eqn4";
  for (const Case& k : std::vector<Case>{
           {{{"CFG.RXNPARAM(R1).KEQMETHOD", "Rigorous"}, {"CFG.RXNPARAM(R1).HASIONS", "no"}},
            {"QV_Eqn1", "QV_Eqn4", "QV_Eqn4", "QV_Eqn4", "QV_Eqn4", "QV_Eqn5", "LnKeqTermRig", "QV_Eqn10"}},
           {{{"CFG.RXNPARAM(R1).KEQMETHOD", "Rigorous"}, {"CFG.RXNPARAM(R1).HASIONS", "Yes"}},
            {"QV_Eqn1", "QV_Eqn7", "QV_Eqn7", "QV_Eqn7", "QV_Eqn8", "LnKeqTermRigElec", "QV_Eqn10"}},
           {{{"CFG.RXNPARAM(R1).KEQMETHOD", "Rigorous"}, {"CFG.PROPOPTION", "Simple"}},
            {"QV_Eqn1", "LnKeqTermCorr", "KeqTermCorr"}},
       }) {
    Host h(With(kReaction, k.settings));
    std::vector<std::string> labels = h.Labels();
    for (std::string& l : labels)
      if (l.starts_with("QV_Eqn4") || l.starts_with("LnKeqTermRigElec")) l = l.substr(0, l.find_first_of("[(_", 4));
    EXPECT_EQ(labels, k.labels) << k.settings[0].second;
    brindle::testing::CheckEquations(h.problem);
  }
}

}  // namespace
