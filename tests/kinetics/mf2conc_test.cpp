// The concentration model inside a reaction model made for the test, which
// offers the links it needs (the configuration model's molar weights, P,
// T): hand values of the molality and partial-pressure rows, the procedure
// bases, every Jacobian against central differences, and the bases that
// give no equation.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "basalt/generic.h"
#include "frame/container.h"
#include "hlxexp/procedure.h"
#include "hlxexp/session.h"
#include "kinetics/mf2conc.h"
#include "support/model_checks.h"

#define QV_TESTREACTION_MEMBERS(M)                                                 \
  M(Prop, QV_INTEGERPARAMETER, ICFG, nullptr)                                      \
  M(Prop, QV_INTEGERSET, CFGSET, nullptr)                                          \
  M(Array, brindle::ArrayI<QV_ZOTRXNCFGMODEL>, IRXNCFGMODEL, nullptr, CFGSET)      \
  M(Prop, QV_PRESSURE, P, nullptr)                                                 \
  M(Prop, QV_TEMPERATURE, T, nullptr)                                              \
  M(Array, brindle::ArrayI<QV_MF2CONC>, DRVFORCE, nullptr, CFGSET)

class QV_TESTREACTION : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, TESTREACTION, QV_GENERICMODEL, QV_TESTREACTION_MEMBERS)
};
template <>
struct brindle::Tables<QV_TESTREACTION> : brindle::NoTables {};
BRINDLE_CONTAINER_DEFINITIONS(TESTREACTION, QV_TESTREACTION_MEMBERS)

namespace {

using brindle::testing::GiveComponents;

struct Reaction {
  QV_TESTREACTION* r = new QV_TESTREACTION;
  hlx::Problem problem{r};
  explicit Reaction(const std::vector<std::pair<std::string, std::string>>& values) {
    hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER);
    std::string error;
    for (int round = 0; round < 3; ++round) {
      GiveComponents(r, QV_StrSetValue("WATER\"ETHANOL\""));
      for (const auto& [path, value] : values)
        if (problem.Find(path) != nullptr) problem.SetValue(path, value, &error);
      problem.Build();
    }
    for (const auto& [path, value] : values) EXPECT_TRUE(problem.SetValue(path, value, &error)) << error;
    EXPECT_EQ(problem.Build(), 0) << problem.Error();
  }
  QV_MF2CONC& conc() { return r->DRVFORCE(1); }
  std::vector<double> Row(int row) {
    std::vector<double> values, out;
    EXPECT_TRUE(problem.Jacobian(values)) << problem.Error();
    for (std::size_t k = 0; k < problem.Pattern().size(); ++k)
      if (problem.Pattern()[k].row == row) out.push_back(values[k]);
    return out;
  }
};

std::vector<std::pair<std::string, std::string>> Basis(const char* basis, const char* phase = "Liquid") {
  return {{"CFGSET", "1"},
          {"ICFG", "1"},
          {"P", "1"},
          {"T", "25"},
          {"DRVFORCE(1).CBASIS", basis},
          {"DRVFORCE(1).PHASE", phase},
          {"IRXNCFGMODEL(1).MWS(WATER)", "18"},
          {"IRXNCFGMODEL(1).MWS(ETHANOL)", "46"},
          {"DRVFORCE(1).Z(WATER)", "1"},
          {"DRVFORCE(1).Z(ETHANOL)", "0.36"},
          {"DRVFORCE(1).CONC(ETHANOL)", "0"}};
}

TEST(MoleFractionToConcentration, MolalityAndPartialPressureByHand) {
  Reaction molal(Basis("MOLALITY"));
  std::vector<double> r;
  ASSERT_TRUE(molal.problem.Residuals(r)) << molal.problem.Error();
  ASSERT_EQ(r.size(), 2u) << "one row per component, none of the configuration model";
  EXPECT_DOUBLE_EQ(r[1], -20.0) << "CONC(ETHANOL) - 1000 * 0.36 / (18 * 1)";
  // CONC, Z, KMOLE_TO_MOLE, Z(W), MWS(W).
  const double d = 18.0;
  std::vector<double> row = molal.Row(1);
  ASSERT_EQ(row.size(), 5u);
  EXPECT_DOUBLE_EQ(row[0], 1.0);
  EXPECT_DOUBLE_EQ(row[1], -1000.0 / d);
  EXPECT_DOUBLE_EQ(row[2], -0.36 / d);
  EXPECT_DOUBLE_EQ(row[3], 18.0 * 1000.0 * 0.36 / (d * d));
  EXPECT_DOUBLE_EQ(row[4], 1.0 * 1000.0 * 0.36 / (d * d));
  brindle::testing::CheckEquations(molal.problem);

  auto values = Basis("Partial pressure");
  values.emplace_back("DRVFORCE(1).Z(ETHANOL)", "0.5");
  Reaction pressure(values);
  ASSERT_TRUE(pressure.problem.Residuals(r));
  EXPECT_DOUBLE_EQ(r[1], -50000.0) << "CONC - 100000 * P * Z at 1 bar";
  EXPECT_DOUBLE_EQ(r[0], pressure.conc().CONC("WATER").fv() - 100000.0);
  brindle::testing::CheckEquations(pressure.problem);
}

TEST(MoleFractionToConcentration, EveryBasisPassesTheChecks) {
  struct Case {
    const char* basis;
    const char* phase;
    int equations;  // with two components
  };
  for (const Case& k : {Case{"Mole fraction", "Liquid", 2}, Case{"Mass fraction", "Liquid", 2},
                        Case{"Molarity", "Liquid", 2}, Case{"Mass concentration", "Liquid", 2},
                        Case{"Mole gamma", "Liquid", 4}, Case{"Molal gamma", "Liquid", 4},
                        Case{"Fugacity", "vapor", 4}, Case{"Fugacity", "Liquid", 4}, Case{"Activity", "Vapor", 4},
                        Case{"Activity", "", 4}, Case{"Molarity ", "Liquid", 0}}) {
    SCOPED_TRACE(std::string(k.basis) + "/" + k.phase);
    Reaction r(Basis(k.basis, k.phase));
    EXPECT_EQ(r.problem.EquationCount(), k.equations);
    brindle::testing::CheckEquations(r.problem, {.held = {"DRVFORCE(1).Z(WATER)", "DRVFORCE(1).Z(ETHANOL)"}});
  }
}

TEST(MoleFractionToConcentration, MolalBasesNeedWater) {
  Reaction r(Basis("Molal gamma"));
  std::string error;
  ASSERT_TRUE(r.problem.SetValue("WATERID", "H2O", &error)) << error;
  ASSERT_EQ(r.problem.Build(), 0) << r.problem.Error();
  EXPECT_EQ(r.problem.EquationCount(), 0) << "no water: no procedure and no equation";
}

}  // namespace

// A reaction model with the phase state the concentration feeder links to.
#define QV_TESTFEEDER_MEMBERS(M)                                                        \
  M(Prop, QV_INTEGERPARAMETER, ICFG, nullptr)                                           \
  M(Prop, QV_INTEGERSET, CFGSET, nullptr)                                               \
  M(Array, brindle::ArrayI<QV_ZOTRXNCFGMODEL>, IRXNCFGMODEL, nullptr, CFGSET)           \
  M(Prop, QV_PRESSURE, P, nullptr)                                                      \
  M(Prop, QV_STRINGSET, PHASES, nullptr)                                                \
  M(Array, brindle::ArrayS<QV_DENS_MOL>, RHO, nullptr, PHASES)                          \
  M(Array, brindle::ArrayS<QV_MOLWEIGHT>, MW, nullptr, PHASES)                          \
  M(Array, brindle::ArraySS<QV_MOLEFRACTION>, Z, nullptr, PHASES, ComponentList)        \
  M(Prop, QV_INTEGERSET, TYPES, nullptr)                                                \
  M(Array, brindle::ArrayI<QV_MF2CONC>, DRVFORCE, nullptr, TYPES)                       \
  M(Prop, QV_CALCCONC, IDRVFORCE, nullptr)

class QV_TESTFEEDER : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, TESTFEEDER, QV_GENERICMODEL, QV_TESTFEEDER_MEMBERS)
};
template <>
struct brindle::Tables<QV_TESTFEEDER> : brindle::NoTables {};
BRINDLE_CONTAINER_DEFINITIONS(TESTFEEDER, QV_TESTFEEDER_MEMBERS)

namespace {

TEST(ConcentrationFeeder, EquatesEachTypesPhaseStateWithItsConcentrationModel) {
  auto* cfg = brindle::NewInstance<QV_ZOTRXNCFG>();
  ASSERT_TRUE(hlx::AddGlobalStructure("CFG", cfg));
  auto* f = new QV_TESTFEEDER;
  hlx::Problem problem(f);
  const std::vector<std::pair<std::string, std::string>> values = {
      {"CFG.RXNSET", "{R1}"},          {"CFG.NCONCTYPE", "2"},     {"CFG.ACTIVECONCTYPE(1,1)", "Vapor"},
      {"CFG.ACTIVECONCTYPE(2,1)", "VAPOR"}, {"IDRVFORCE.IRXNCFG", "CFG"}, {"PHASES", "{Vapor}"},
      {"TYPES", "1,2"},                {"CFGSET", "1"},            {"ICFG", "1"}};
  std::string error;
  for (int round = 0; round < 3; ++round) {
    GiveComponents(f, QV_StrSetValue("WATER\"ETHANOL\""));
    for (const auto& [path, value] : values)
      if (problem.Find(path) != nullptr) problem.SetValue(path, value, &error);
    problem.Build();
  }
  for (const auto& [path, value] : values) ASSERT_TRUE(problem.SetValue(path, value, &error)) << error;
  for (const char* basis : {"DRVFORCE(1).CBASIS", "DRVFORCE(2).CBASIS"})
    ASSERT_TRUE(problem.SetValue(basis, "Mole fraction", &error)) << error;
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  // Two types of two components: 2 * (2 + 2) rows of the feeder, then two
  // of each concentration model.
  EXPECT_EQ(f->IDRVFORCE.m_LocalEqnCount, 8);
  std::vector<double> j;
  ASSERT_TRUE(problem.Jacobian(j)) << problem.Error();
  std::vector<std::string> labels;
  for (std::size_t k = 0; k < problem.Pattern().size(); ++k) {
    const auto& row = problem.Rows()[static_cast<std::size_t>(problem.Pattern()[k].row)];
    if (row.model != &f->IDRVFORCE) continue;
    EXPECT_EQ(j[k], labels.size() % 2 == 0 ? 1.0 : -1.0) << problem.EntryName(k);
    labels.push_back(row.label);
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"QV_Eqn1", "QV_Eqn1", "QV_Eqn2", "QV_Eqn2", "QV_Eqn2", "QV_Eqn2",
                                              "QV_Eqn3", "QV_Eqn3", "QV_Eqn1", "QV_Eqn1", "QV_Eqn2", "QV_Eqn2",
                                              "QV_Eqn2", "QV_Eqn2", "QV_Eqn3", "QV_Eqn3"}));
  brindle::testing::CheckEquations(problem);
}

TEST(ReactionBaseModel, SizesByItsConfigurationAndTakesItsDefaults) {
  auto* cfg = brindle::NewInstance<QV_ZOTRXNCFG>();
  ASSERT_TRUE(hlx::AddGlobalStructure("CFG", cfg));
  auto* m = brindle::NewInstance<QV_ZOTRXNBASEMODEL>();
  hlx::Problem problem(m);
  GiveComponents(m, QV_StrSetValue("WATER\"ETHANOL\"METHANOL\"CO\""));
  std::string error;
  ASSERT_TRUE(problem.SetValue("CFG.RXNSET", "{R1,R2}", &error)) << error;
  ASSERT_TRUE(problem.SetValue("IRXNCFG", "CFG", &error)) << error;
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  EXPECT_EQ(problem.EquationCount(), 0);
  EXPECT_DOUBLE_EQ(m->Z("Vapor", "CO").fv(), 0.25);
  EXPECT_EQ(m->CATEFF("Vapor").SPEC().Spec(), QV_SPECFIXED);
  EXPECT_EQ(m->KEQ("R2").Upper(), 1e15);
  EXPECT_EQ(m->LNKEQ("R1").Lower(), -35);
  EXPECT_DOUBLE_EQ(m->QREACTION.fv(), 1.5);
  EXPECT_EQ(m->COMPRATE.ContainedObjects().size(), 4u);
  EXPECT_EQ(m->RATE("R2").fv(), 0.0);
}

}  // namespace
