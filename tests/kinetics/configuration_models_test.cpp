// The configuration models bound by name to a global configuration: total
// activities, the heat-of-reaction calculator in both property modes (hand
// values of the sensible-heat row, every Jacobian against central
// differences), and how the calculator follows the model's configuration.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "hlxexp/procedure.h"
#include "hlxexp/session.h"
#include "hlxexp/structure.h"
#include "kinetics/configuration_models.h"
#include "support/model_checks.h"

namespace {

using Values = std::vector<std::pair<std::string, std::string>>;

using brindle::testing::GiveComponents;

// A configuration model of type T bound to the global configuration CFG,
// over benzene and toluene.
template <class T>
struct Bound {
  QV_ZOTRXNCFG* cfg = brindle::NewInstance<QV_ZOTRXNCFG>();
  T* model = brindle::NewInstance<T>();
  hlx::Problem problem{model};
  QV_StrSetValue components{"BENZENE\"TOLUENE\""};
  explicit Bound(const Values& values) {
    hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER);
    EXPECT_TRUE(hlx::AddGlobalStructure("CFG", cfg));
    GiveComponents(cfg, components);
    std::string error;
    for (int round = 0; round < 6; ++round) {
      GiveComponents(model, components);
      for (const auto& [path, value] : values)
        if (problem.Find(path) != nullptr) problem.SetValue(path, value, &error);
      problem.Build();
    }
    for (const auto& [path, value] : values) EXPECT_TRUE(problem.SetValue(path, value, &error)) << error;
    EXPECT_EQ(problem.Build(), 0) << problem.Error();
  }
  // The rows of a label (of a procedure call: whose label begins with its
  // stem and a separator), in order.
  std::vector<int> Rows(const std::string& label) const {
    std::vector<int> rows;
    for (std::size_t i = 0; i < problem.Rows().size(); ++i) {
      const std::string& l = problem.Rows()[i].label;
      if (l == label || (l.starts_with(label) && l.size() > label.size() && !std::isdigit(l[label.size()])))
        rows.push_back(static_cast<int>(i));
    }
    return rows;
  }
  // The Jacobian entries of a row, in order.
  std::vector<double> Entries(int row) {
    std::vector<double> values;
    EXPECT_TRUE(problem.Jacobian(values)) << problem.Error();
    std::vector<double> out;
    for (std::size_t k = 0; k < problem.Pattern().size(); ++k)
      if (problem.Pattern()[k].row == row) out.push_back(values[k]);
    return out;
  }
};

const Values kReaction = {{"IRXNCFG", "CFG"},
                          {"CFG.RXNSET", "{R1}"},
                          {"CFG.RXNPARAM(R1).REACTANTS", "{BENZENE}"},
                          {"CFG.RXNPARAM(R1).PRODUCTS", "{TOLUENE}"},
                          {"CFG.CSTOICH(Vapor,BENZENE).ACTIVERXN", "{R1}"},
                          {"CFG.CSTOICH(Vapor,TOLUENE).ACTIVERXN", "{R1}"},
                          {"CFG.CSTOICH(Vapor,BENZENE).COEF(R1)", "-1"},
                          {"CFG.CSTOICH(Vapor,TOLUENE).COEF(R1)", "1"}};
Values With(Values values, const Values& more) {
  values.insert(values.end(), more.begin(), more.end());
  return values;
}

TEST(ConfigurationModel, TotalActivityIsTheProductOfItsClasses) {
  Bound<QV_ZOTRXNCFGMODEL> b({{"IRXNCFG", "CFG"},
                              {"CFG.RXNSET", "{R1,R2}"},
                              {"CFG.RXNACTDEF", "{A1,A2}"},
                              {"CFG.ACTIVEACT(R1)", "{A1,A2}"},
                              {"CFG.RXNACT(A1)", "0.5"},
                              {"CFG.RXNACT(A2)", "0.8"},
                              {"CFG.CALCHEATOFREACTION", "No"},
                              {"TOTALACT(R1)", "0"}});
  EXPECT_EQ(b.model->RXNACT("A2").fv(), 0.8) << "the configuration's activity";
  EXPECT_EQ(b.model->RXNACT("A2").SPEC().Spec(), QV_SPECFIXED);
  EXPECT_EQ(b.model->CALCDHRXN.ContainedObjects().size(), 0u);
  ASSERT_EQ(b.Rows("QV_Eqn1").size(), 2u);
  ASSERT_EQ(b.problem.EquationCount(), 2) << "no calculator, no group 2";
  std::vector<double> r;
  ASSERT_TRUE(b.problem.Residuals(r)) << b.problem.Error();
  EXPECT_DOUBLE_EQ(r[0], -0.4);
  EXPECT_DOUBLE_EQ(r[1], b.model->TOTALACT("R2").fv() - 1.0) << "no class: the product is 1";
  EXPECT_EQ(b.Entries(0), (std::vector<double>{1, -0.8, -0.5}));
  EXPECT_EQ(b.Entries(1), (std::vector<double>{1}));
  brindle::testing::CheckEquations(b.problem);
}

TEST(ConfigurationModel, CalculatorFollowsTheModelsConfiguration) {
  Bound<QV_ZOTRXNCFGMODEL> b(kReaction);
  ASSERT_NE(b.model->CALCDHRXN.At(1), nullptr);
  QV_CALCDHRXN& calc = b.model->CALCDHRXN(1);
  EXPECT_EQ(calc.IRXNCFG.ValueText(), "CFG");
  EXPECT_EQ(&*calc.IRXNCFG, b.cfg);
  EXPECT_EQ(hlx::FindGlobalStructure("CFG"), b.cfg) << "the shared instance keeps its name";
  EXPECT_EQ(calc.INERTS("R1").fv().SetSize(), 0);
  EXPECT_TRUE(hlx::StructureReports().empty());
}

TEST(ConfigurationModel, BaseModelCopiesTheOptionAndSizesByTheConfiguration) {
  Bound<QV_ZOTRXNBASECFGMODEL> b(With(kReaction, {{"CFG.PROPOPTION", "Simple"}}));
  EXPECT_EQ(std::string(b.model->PROPOPTION.String()), "Simple");
  EXPECT_EQ(b.model->PROPOPTION.AssignedStatement(), 4);
  ASSERT_NE(b.model->DHRXNCORRPHASE.At("Vapor", "R1"), nullptr);
  EXPECT_EQ(b.model->DHRXNCORRPHASE("Vapor", "R1").fv(), 0.0);
  EXPECT_EQ(b.problem.EquationCount(), 0);
}

TEST(HeatOfReaction, SensibleHeatRowsByHand) {
  Bound<QV_ZOTRXNCFGMODEL> b(With(kReaction, {{"CFG.PROPOPTION", "Simple"},
                                               {"CALCDHRXN(1).T", "35"},
                                               {"CALCDHRXN(1).HREAC(R1)", "0"},
                                               {"CALCDHRXN(1).MWC(BENZENE)", "1000"},
                                               {"CALCDHRXN(1).ZREAC(R1,BENZENE)", "1"},
                                               {"CALCDHRXN(1).ZREAC(R1,TOLUENE)", "0"}}));
  const std::vector<int> e9 = b.Rows("QV_Eqn13");
  ASSERT_EQ(e9.size(), 1u);
  std::vector<double> r;
  ASSERT_TRUE(b.problem.Residuals(r)) << b.problem.Error();
  EXPECT_DOUBLE_EQ(r[static_cast<std::size_t>(e9[0])], -10000.0) << "1e6 * 0 - 1 * 1 * 1000 * (35 - 25)";
  std::vector<double> row = b.Entries(e9[0]);
  ASSERT_GE(row.size(), 6u);
  EXPECT_EQ(std::vector<double>(row.begin(), row.begin() + 6),
            (std::vector<double>{1e6, -10000, -10000, -10, -1000, 1000}));
  for (const char* label : {"QV_Eqn14", "QV_Eqn15", "QV_Eqn16", "QV_Eqn17", "QV_Eqn18", "QV_Eqn23"})
    EXPECT_EQ(b.Rows(label).size(), 1u) << label;
  EXPECT_TRUE(b.Rows("QV_Eqn9").empty()) << "no enthalpy procedure for simple properties";
  brindle::testing::CheckEquations(b.problem);
}

TEST(HeatOfReaction, RigorousEnthalpiesThroughTheProcedures) {
  Bound<QV_ZOTRXNCFGMODEL> b(With(kReaction, {{"CALCDHRXN(1).ZREAC(R1,BENZENE)", "1"},
                                               {"CALCDHRXN(1).ZPROD(R1,TOLUENE)", "1"},
                                               {"CALCDHRXN(1).ZREAC(R1,TOLUENE)", "0.01"},
                                               {"CALCDHRXN(1).ZPROD(R1,BENZENE)", "0.01"}}));
  EXPECT_EQ(b.Rows("QV_Eqn9").size(), 1u) << "the vapour enthalpy of the reactants";
  EXPECT_EQ(b.Rows("QV_Eqn10").size(), 1u);
  EXPECT_EQ(b.Rows("QV_Eqn21").size(), 1u);
  EXPECT_EQ(b.Rows("QV_Eqn22").size(), 1u);
  EXPECT_TRUE(b.Rows("QV_Eqn13").empty());
  // The vapour routine takes compositions that sum to about 1: they stay.
  brindle::testing::CheckEquations(
      b.problem, {.held = {"CALCDHRXN(1).ZREAC(R1,BENZENE)", "CALCDHRXN(1).ZREAC(R1,TOLUENE)",
                           "CALCDHRXN(1).ZPROD(R1,BENZENE)", "CALCDHRXN(1).ZPROD(R1,TOLUENE)"}});
}

TEST(HeatOfReaction, EveryStructuralChoicePassesTheChecks) {
  struct Case {
    const char* phase;    // reference phase of the heat of reaction
    const char* option;   // how it is obtained
    const char* rows[2];  // the rows that choice makes
  };
  for (const Case& k : {Case{"liquid", "User-Specified", {"QV_Eqn11", "QV_Eqn19"}},
                        Case{"Vapor", "User-Specified", {"QV_Eqn9", "QV_Eqn20"}},
                        Case{"Liquid", "Not-Calculated", {"QV_Eqn12", "QV_Eqn21"}}}) {
    SCOPED_TRACE(std::string(k.phase) + "/" + k.option);
    Bound<QV_ZOTRXNCFGMODEL> b(With(kReaction, {{"CFG.RXNPARAM(R1).PHASE_DH", k.phase},
                                                 {"CFG.RXNPARAM(R1).DHOPT", k.option},
                                                 {"CALCDHRXN(1).ZREAC(R1,BENZENE)", "1"},
                                                 {"CALCDHRXN(1).ZPROD(R1,TOLUENE)", "1"},
                                                 {"CALCDHRXN(1).ZREAC(R1,TOLUENE)", "0.01"},
                                                 {"CALCDHRXN(1).ZPROD(R1,BENZENE)", "0.01"}}));
    for (const char* row : k.rows) EXPECT_EQ(b.Rows(row).size(), 1u) << row;
    brindle::testing::CheckEquations(
        b.problem, {.held = {"CALCDHRXN(1).ZREAC(R1,BENZENE)", "CALCDHRXN(1).ZREAC(R1,TOLUENE)",
                             "CALCDHRXN(1).ZPROD(R1,BENZENE)", "CALCDHRXN(1).ZPROD(R1,TOLUENE)"}});
  }
}

// An iterator over the configuration's reactions, positioned on the first.
struct FirstReaction {
  QV_StringSetIter it;
  explicit FirstReaction(QV_ZOTRXNCFG* cfg) : it{QV_SetValue(cfg->RXNSET.v())} { it.Next(); }
};

// The product of a reaction's activities leaving out the one at position n
// (-1: none), by hand: 0.5 * 0.2 over A1 and A2; 1 without classes.
TEST(ConfigurationModel, ProductOfActivitiesLeavesOutOnePosition) {
  Bound<QV_ZOTRXNCFGMODEL> b({{"IRXNCFG", "CFG"},
                              {"CFG.RXNSET", "{R1,R2}"},
                              {"CFG.RXNACTDEF", "{A1,A2}"},
                              {"CFG.ACTIVEACT(R1)", "{A1,A2}"},
                              {"CFG.RXNACT(A1)", "0.5"},
                              {"CFG.RXNACT(A2)", "0.2"},
                              {"CFG.CALCHEATOFREACTION", "No"}});
  FirstReaction r1(b.cfg);
  ASSERT_STREQ(r1.it.fv(), "R1");
  for (const auto& [n, product] : std::vector<std::pair<int, double>>{{-1, 0.1}, {0, 0.2}, {1, 0.5}, {2, 0.1}})
    EXPECT_DOUBLE_EQ(b.model->Prod139010176(r1.it, n), product) << n;
  FirstReaction r2(b.cfg);
  ASSERT_TRUE(r2.it.Next());
  for (int n : {-1, 0, 1}) EXPECT_EQ(b.model->Prod139010176(r2.it, n), 1.0) << "R2 has no class";
}

// The calculator's sums of a reaction, by hand: the reactants' coefficients
// -1 and -2, no product; the sensible enthalpies at T 35 over TREF_DH 25,
// ((35 - 25) * MWC) * (CPMC * z) summed over the two components.
TEST(HeatOfReaction, SumsOfAReactionByHand) {
  Bound<QV_ZOTRXNCFGMODEL> b({{"IRXNCFG", "CFG"},
                              {"CFG.RXNSET", "{R1}"},
                              {"CFG.PROPOPTION", "Simple"},
                              {"CFG.RXNPARAM(R1).REACTANTS", "{BENZENE,TOLUENE}"},
                              {"CFG.RXNPARAM(R1).PRODUCTS", "{}"},
                              {"CFG.CSTOICH(Vapor,BENZENE).ACTIVERXN", "{R1}"},
                              {"CFG.CSTOICH(Vapor,TOLUENE).ACTIVERXN", "{R1}"},
                              {"CFG.CSTOICH(Vapor,BENZENE).COEF(R1)", "-1"},
                              {"CFG.CSTOICH(Vapor,TOLUENE).COEF(R1)", "-2"},
                              {"CPMC(BENZENE)", "1.5"},
                              {"CPMC(TOLUENE)", "1.2"},
                              {"CALCDHRXN(1).T", "35"},
                              {"CALCDHRXN(1).MWC(BENZENE)", "78"},
                              {"CALCDHRXN(1).MWC(TOLUENE)", "92"},
                              {"CALCDHRXN(1).ZREAC(R1,BENZENE)", "0.7"},
                              {"CALCDHRXN(1).ZREAC(R1,TOLUENE)", "0.3"},
                              {"CALCDHRXN(1).ZPROD(R1,BENZENE)", "0.2"},
                              {"CALCDHRXN(1).ZPROD(R1,TOLUENE)", "0.8"}});
  ASSERT_NE(b.model->CALCDHRXN.At(1), nullptr);
  QV_CALCDHRXN& calc = b.model->CALCDHRXN(1);
  FirstReaction r1(b.cfg);
  EXPECT_EQ(calc.Sigma138962680(r1.it), -3.0);
  EXPECT_EQ(calc.Sigma138963056(r1.it), 0.0) << "no product";
  EXPECT_NEAR(calc.Sigma138968856(r1.it), 780 * (1.5 * 0.7) + 920 * (1.2 * 0.3), 1e-9);  // 1150.2
  EXPECT_NEAR(calc.Sigma138971000(r1.it), 780 * (1.5 * 0.2) + 920 * (1.2 * 0.8), 1e-9);  // 1117.2
  ASSERT_TRUE(b.problem.SetValue("CALCDHRXN(1).T", "25", nullptr));
  EXPECT_EQ(calc.Sigma138968856(r1.it), 0.0) << "at the reference temperature";
}

TEST(HeatOfReaction, CoefficientsThatSumToZeroFailTheEvaluation) {
  Bound<QV_ZOTRXNCFGMODEL> b(
      With(kReaction, {{"CFG.PROPOPTION", "Simple"},
                       {"CFG.CSTOICH(Vapor,BENZENE).COEF(R1)", "0"},
                       {"CALCDHRXN(1).SUMREAC(R1)", "0"}}));  // where Newton takes it
  std::vector<double> r;
  EXPECT_FALSE(b.problem.Residuals(r));
  EXPECT_NE(b.problem.Error().find("CALCDHRXN(1)"), std::string::npos) << b.problem.Error();
  EXPECT_NE(b.problem.Error().find("NaN"), std::string::npos) << b.problem.Error();
}

}  // namespace
