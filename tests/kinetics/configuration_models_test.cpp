// The configuration models bound by name to a global configuration: total
// activities, the heat-of-reaction calculator in both property modes (hand
// values of the sensible-heat row, every Jacobian against central
// differences), and how the calculator follows the model's configuration.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "hlxexp/global.h"
#include "hlxexp/procedure.h"
#include "hlxexp/session.h"
#include "hlxexp/structure.h"
#include "kinetics/configuration_models.h"
#include "support/model_checks.h"
#include "support/property_models.h"

namespace {

using Values = std::vector<std::pair<std::string, std::string>>;

using brindle::testing::GiveComponents;

// A configuration model of type T bound to the global configuration CFG,
// over benzene and toluene.
template <class T>
struct Bound {
  // Members are initialised in the order they stand here, so model has to precede problem, whose
  // initialiser takes it. The list given to components below is only a default: the constructor
  // sets it from its own argument, which lets one test run over three components.
  QV_ZOTRXNCFG* cfg = brindle::NewInstance<QV_ZOTRXNCFG>();
  T* model = brindle::NewInstance<T>();
  hlx::Problem problem{model};
  QV_StrSetValue components{"BENZENE\"TOLUENE\""};
  // Registers cfg under the name CFG before any value is applied, because both the value IRXNCFG =
  // CFG and the paths beginning with "CFG." refer to it by that name. It then sets values and
  // builds in repeated rounds, and ends with a strict pass in which each value must be accepted
  // and the build must return 0. A test body therefore starts from a built problem, or with a
  // failure already recorded.
  explicit Bound(const Values& values, const char* list = "BENZENE\"TOLUENE\"") : components(list) {
    hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER);
    EXPECT_TRUE(hlx::AddGlobalStructure("CFG", cfg));
    GiveComponents(cfg, components);
    std::string error;
    // A path can name an object that exists only once earlier values have been built, such as an
    // entry of CALCDHRXN(1). Paths not found yet are skipped and tried again in the next round,
    // and failures to set or build are ignored here. A chain of dependencies deeper than six
    // rounds would show up as failures in the strict pass below.
    for (int round = 0; round < 6; ++round) {
      GiveComponents(model, components);
      for (const auto& [path, value] : values)
        if (problem.Find(path) != nullptr) problem.SetValue(path, value, &error);
      problem.Build();
    }
    // By now each path must exist and take its value. Values go in list order, so when a path
    // occurs twice the later one stands; With relies on this to override.
    for (const auto& [path, value] : values) EXPECT_TRUE(problem.SetValue(path, value, &error)) << error;
    EXPECT_EQ(problem.Build(), 0) << problem.Error();
  }
  // Moves one variable of a problem that is already built, without building again, so rows and
  // pattern stay as they are and the next evaluation uses the new value. ASSERT_NE returns from
  // this helper only: on an unknown path the test is marked failed but its body runs on.
  void Value(const std::string& path, double value) {
    auto* v = dynamic_cast<QV_REALVARIABLE*>(problem.Find(path));
    ASSERT_NE(v, nullptr) << path;
    v->SetValue(value);
  }
  // The rows of a label (of a procedure call: whose label begins with its
  // stem and a separator), in order.
  std::vector<int> Rows(const std::string& label) const {
    std::vector<int> rows;
    for (std::size_t i = 0; i < problem.Rows().size(); ++i) {
      const std::string& l = problem.Rows()[i].label;
      // An exact match or a prefix not followed by a digit. "QV_Eqn9" thus finds the call's label
      // "QV_Eqn9[1]", while "QV_Eqn1" does not also collect QV_Eqn13 or QV_Eqn24.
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
    // Pattern and values run in parallel: entry k of one belongs to entry k of the other. The
    // Jacobian is evaluated anew on each call, at the values the variables hold then.
    for (std::size_t k = 0; k < problem.Pattern().size(); ++k)
      if (problem.Pattern()[k].row == row) out.push_back(values[k]);
    return out;
  }
};

// One vapour reaction, BENZENE to TOLUENE with coefficients -1 and 1, so each side's sum has a
// single term. PROPOPTION is left unset: tests on simple properties add it, and the test of the
// enthalpy procedures depends on what applies without it.
const Values kReaction = {{"IRXNCFG", "CFG"},
                          {"CFG.RXNSET", "{R1}"},
                          {"CFG.RXNPARAM(R1).REACTANTS", "{BENZENE}"},
                          {"CFG.RXNPARAM(R1).PRODUCTS", "{TOLUENE}"},
                          {"CFG.CSTOICH(Vapor,BENZENE).ACTIVERXN", "{R1}"},
                          {"CFG.CSTOICH(Vapor,TOLUENE).ACTIVERXN", "{R1}"},
                          {"CFG.CSTOICH(Vapor,BENZENE).COEF(R1)", "-1"},
                          {"CFG.CSTOICH(Vapor,TOLUENE).COEF(R1)", "1"}};
Values With(Values values, const Values& more) {
  // Appends rather than replaces, so a path in both lists is set twice and the value from more
  // wins. CoefficientsThatSumToZeroFailTheEvaluation uses this to turn BENZENE's coefficient from
  // -1 to 0.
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
  // Residual 0 is TOTALACT(R1) minus the product of its activities: 0 - 0.5 * 0.8 = -0.4. Indexing
  // r directly is sound only because the assertion above has fixed the problem at two rows.
  EXPECT_DOUBLE_EQ(r[0], -0.4);
  EXPECT_DOUBLE_EQ(r[1], b.model->TOTALACT("R2").fv() - 1.0) << "no class: the product is 1";
  // The derivative is 1 for TOTALACT(R1) and, for each activity, minus the product of the others:
  // -0.8 for A1 and -0.5 for A2. R2 has no activity class, so its row has the single entry 1.
  EXPECT_EQ(b.Entries(0), (std::vector<double>{1, -0.8, -0.5}));
  EXPECT_EQ(b.Entries(1), (std::vector<double>{1}));
  brindle::testing::CheckEquations(b.problem);
}

TEST(ConfigurationModel, CalculatorFollowsTheModelsConfiguration) {
  Bound<QV_ZOTRXNCFGMODEL> b(kReaction);
  ASSERT_NE(b.model->CALCDHRXN.At(1), nullptr);
  QV_CALCDHRXN& calc = b.model->CALCDHRXN(1);
  EXPECT_EQ(calc.IRXNCFG.ValueText(), "CFG");
  // Compares addresses: the calculator must refer to the very instance registered as CFG, not to
  // an equal copy, so that a later change to the configuration reaches both.
  EXPECT_EQ(&*calc.IRXNCFG, b.cfg);
  EXPECT_EQ(hlx::FindGlobalStructure("CFG"), b.cfg) << "the shared instance keeps its name";
  // BENZENE is the reactant and TOLUENE the product, which leaves no component over.
  // EveryRowAtDistinctValues has the opposite case, with P-XYLENE inert in R2.
  EXPECT_EQ(calc.INERTS("R1").fv().SetSize(), 0);
  EXPECT_TRUE(hlx::StructureReports().empty());
  // Its defaults: the Celsius offset, and both stoichiometric mixtures
  // at 0 by their own statements.
  auto* offset = dynamic_cast<QV_REALPARAMETER*>(hlx::FindGlobal("C_TO_K"));
  ASSERT_NE(offset, nullptr);
  EXPECT_EQ(offset->fv(), 273.15);
  // TOLUENE is no reactant and BENZENE no product of R1, so their fractions in those mixtures are
  // 0. The statement number is checked as well, since a value of 0 alone would not show that the
  // statement had run.
  for (const auto& [path, statement] : {std::pair<const char*, int>{"CALCDHRXN(1).ZREAC(R1,TOLUENE)", 2},
                                        std::pair<const char*, int>{"CALCDHRXN(1).ZPROD(R1,BENZENE)", 3}}) {
    auto* z = dynamic_cast<QV_REALVARIABLE*>(b.problem.Find(path));
    ASSERT_NE(z, nullptr) << path;
    EXPECT_EQ(z->fv(), 0.0) << path;
    EXPECT_EQ(z->AssignedStatement(), statement) << path;
  }
}

// The configuration model's statements, each target with the statement
// that gave it its value, in either property option: the base's zero
// corrections, the homotopy fraction fixed at 1, the configuration's
// switches and power tolerance copied, and the calculator told the option
// and, for simple properties only, each component's primary phase and heat
// capacity (distinct: benzene a vapour at 1.9, toluene a solid at 2.3).
TEST(ConfigurationModel, AssignmentsOfEachPropertyOption) {
  struct Assigned {
    std::string path, value;
    int statement;
  };
  for (const char* option : {"Simple", "Rigorous"}) {
    SCOPED_TRACE(option);
    const bool simple = std::string(option) == "Simple";
    Bound<QV_ZOTRXNCFGMODEL> b(With(kReaction, {{"CFG.CALCHEATOFREACTION", "Yes"}, {"CFG.PROPOPTION", option},
                                                {"CFG.POWMETHOD", "Procedure"}, {"CFG.EPSPOW", "0.00037"},
                                                {"CFG.ACTIVEPHASE", "{Vapor}"}, {"COMPPRIMARYPHASE(BENZENE)", "Vapor"},
                                                {"COMPPRIMARYPHASE(TOLUENE)", "Solid"}, {"CPMC(BENZENE)", "1.9"},
                                                {"CPMC(TOLUENE)", "2.3"}}));
    // The third member is the number of the model's statement that must have made the assignment,
    // so adding or reordering statements in the model means changing these numbers. Values are
    // compared as text, which is why 0.00037 has to be written in the form AssignedValue returns.
    std::vector<Assigned> assigned = {
        {"DHRXNCORR(R1)", "0", 1},          {"DHRXNCORRPHASE(Vapor,R1)", "0", 2}, {"HOMFRACREAC", "1", 5},
        {"CALCHEATOFREACTION", "Yes", 7},   {"CALCDHRXN(1).PROPOPTION", option, 9}, {"POWMETHOD", "Procedure", 12},
        {"EPSPOW", "0.00037", 14}};
    if (simple)
      assigned.insert(assigned.end(), {{"CALCDHRXN(1).COMPPRIMARYPHASE(BENZENE)", "Vapor", 10},
                                       {"CALCDHRXN(1).COMPPRIMARYPHASE(TOLUENE)", "Solid", 10},
                                       {"CALCDHRXN(1).CPMC(BENZENE)", "1.9", 11},
                                       {"CALCDHRXN(1).CPMC(TOLUENE)", "2.3", 11}});
    for (const Assigned& a : assigned) {
      SCOPED_TRACE(a.path);
      auto* target = dynamic_cast<QV_VarParamProp*>(b.problem.Find(a.path));
      ASSERT_NE(target, nullptr);
      EXPECT_EQ(target->AssignedStatement(), a.statement);
      EXPECT_EQ(brindle::testing::AssignedValue(target), a.value);
    }
    EXPECT_EQ(b.model->HOMFRACREAC.SPEC().Spec(), QV_SPECFIXED);
    for (const char* c : {"BENZENE", "TOLUENE"}) {
      SCOPED_TRACE(c);
      auto* phase = dynamic_cast<QV_VarParamProp*>(b.problem.Find(std::string("CALCDHRXN(1).COMPPRIMARYPHASE(") + c + ")"));
      ASSERT_NE(phase, nullptr);
      // With rigorous properties the calculator still has a primary phase for each component,
      // though the configuration model's own phases were given as Vapor and Solid. What must not
      // happen is that statement 10 copied them down.
      if (!simple) {
        EXPECT_NE(phase->AssignedStatement(), 10);
      }
    }
  }
}

TEST(ConfigurationModel, BaseModelCopiesTheOptionAndSizesByTheConfiguration) {
  Bound<QV_ZOTRXNBASECFGMODEL> b(With(kReaction, {{"CFG.PROPOPTION", "Simple"}}));
  EXPECT_EQ(std::string(b.model->PROPOPTION.String()), "Simple");
  EXPECT_EQ(b.model->PROPOPTION.AssignedStatement(), 4);
  // The correction is indexed by phase and reaction, and both sets come from the configuration. At
  // gives null for an absent entry, so existence is settled before the value is read.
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
  // BENZENE alone contributes, because TOLUENE's fraction is 0. The heat capacity of 1 and the
  // reference temperature of 25 are not set by this test: changing either default would change
  // these numbers.
  EXPECT_DOUBLE_EQ(r[static_cast<std::size_t>(e9[0])], -10000.0) << "1e6 * 0 - 1 * 1 * 1000 * (35 - 25)";
  std::vector<double> row = b.Entries(e9[0]);
  ASSERT_GE(row.size(), 6u);
  // In order: HREAC, then BENZENE's fraction, heat capacity, molar weight, T and TREF_DH. With z =
  // 1, cp = 1, M = 1000 and a difference of 10 these are 1e6, -1 * 1000 * 10, -1 * 1000 * 10, -1 *
  // 1 * 10, -1 * 1 * 1000, and the last with its sign turned. TOLUENE's entries follow and are not
  // compared here.
  EXPECT_EQ(std::vector<double>(row.begin(), row.begin() + 6),
            (std::vector<double>{1e6, -10000, -10000, -10, -1000, 1000}));
  for (const char* label : {"QV_Eqn14", "QV_Eqn15", "QV_Eqn16", "QV_Eqn17", "QV_Eqn18", "QV_Eqn23"})
    EXPECT_EQ(b.Rows(label).size(), 1u) << label;
  EXPECT_TRUE(b.Rows("QV_Eqn9").empty()) << "no enthalpy procedure for simple properties";
  brindle::testing::CheckEquations(b.problem);
}

TEST(HeatOfReaction, RigorousEnthalpiesThroughTheProcedures) {
  // Each mixture sums to 1 + 0.01 = 1.01. That is close enough to 1 for the enthalpy routine, as
  // long as the check below does not move the fractions.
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
  // The phase picks the enthalpy calls: QV_Eqn9 and QV_Eqn10 for vapour, QV_Eqn11 and QV_Eqn12 for
  // liquid, reactants first. The option picks the heat rows: User-Specified gives QV_Eqn19 and
  // QV_Eqn20, while Not-Calculated gives QV_Eqn21, as Calculated does. The lower-case "liquid"
  // shows that the phase is compared ignoring case.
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

// Two reactions over three components, in different phases, at a point of
// distinct values (no composition, coefficient, heat or temperature alike):
// the calculator's rows in order, each residual worked out apart from the
// model from the stated equations. R1 (vapour): BENZENE and TOLUENE to
// P-XYLENE; R2 (liquid): TOLUENE to BENZENE with P-XYLENE inert. With
// simple properties the sensible-heat sums; with rigorous ones R1's heat
// user-specified over the vapour enthalpies and R2's calculated over the
// liquid's, whose calls read the reference state and their own side's
// stoichiometric mixture.
TEST(HeatOfReaction, EveryRowAtDistinctValues) {
  // The coefficients sum to -2 - 0.5 = -2.5 and 1.5 for R1, and to -1.25 and 0.75 for R2. The
  // point below puts the sum variables off these values, so that the sum rows have residuals other
  // than 0.
  const Values reactions = {{"IRXNCFG", "CFG"},
                            {"CFG.RXNSET", "{R1,R2}"},
                            {"CFG.RXNPARAM(R1).PHASE", "Vapor"},
                            {"CFG.RXNPARAM(R2).PHASE", "Liquid"},
                            {"CFG.RXNPARAM(R1).REACTANTS", "{BENZENE,TOLUENE}"},
                            {"CFG.RXNPARAM(R1).PRODUCTS", "{P-XYLENE}"},
                            {"CFG.RXNPARAM(R2).REACTANTS", "{TOLUENE}"},
                            {"CFG.RXNPARAM(R2).PRODUCTS", "{BENZENE}"},
                            {"CFG.RXNPARAM(R1).PHASE_DH", "Vapor"},
                            {"CFG.RXNPARAM(R2).PHASE_DH", "Liquid"},
                            {"CFG.RXNPARAM(R1).DHOPT", "User-Specified"},
                            {"CFG.RXNPARAM(R2).DHOPT", "Calculated"},
                            {"CFG.CSTOICH(Vapor,BENZENE).ACTIVERXN", "{R1}"},
                            {"CFG.CSTOICH(Vapor,TOLUENE).ACTIVERXN", "{R1}"},
                            {"CFG.CSTOICH(Vapor,P-XYLENE).ACTIVERXN", "{R1}"},
                            {"CFG.CSTOICH(Liquid,TOLUENE).ACTIVERXN", "{R2}"},
                            {"CFG.CSTOICH(Liquid,BENZENE).ACTIVERXN", "{R2}"},
                            {"CFG.CSTOICH(Vapor,BENZENE).COEF(R1)", "-2"},
                            {"CFG.CSTOICH(Vapor,TOLUENE).COEF(R1)", "-0.5"},
                            {"CFG.CSTOICH(Vapor,P-XYLENE).COEF(R1)", "1.5"},
                            {"CFG.CSTOICH(Liquid,TOLUENE).COEF(R2)", "-1.25"},
                            {"CFG.CSTOICH(Liquid,BENZENE).COEF(R2)", "0.75"},
                            {"CALCDHRXN(1).CPMC(BENZENE)", "1.74"},
                            {"CALCDHRXN(1).CPMC(TOLUENE)", "1.69"},
                            {"CALCDHRXN(1).CPMC(P-XYLENE)", "1.71"}};
  // The point: (path, value), the calculator's own variables under C.
  const std::vector<std::pair<std::string, double>> point = {
      {"C.SUMREAC(R1)", -2.4}, {"C.SUMREAC(R2)", -1.1}, {"C.SUMPROD(R1)", 1.7}, {"C.SUMPROD(R2)", 0.6},
      {"C.ZREAC(R1,BENZENE)", 0.81}, {"C.ZREAC(R1,TOLUENE)", 0.23}, {"C.ZREAC(R1,P-XYLENE)", 0.04},
      {"C.ZREAC(R2,BENZENE)", 0.06}, {"C.ZREAC(R2,TOLUENE)", 0.97}, {"C.ZREAC(R2,P-XYLENE)", 0.02},
      {"C.ZPROD(R1,BENZENE)", 0.07}, {"C.ZPROD(R1,TOLUENE)", 0.11}, {"C.ZPROD(R1,P-XYLENE)", 0.93},
      {"C.ZPROD(R2,BENZENE)", 0.89}, {"C.ZPROD(R2,TOLUENE)", 0.05}, {"C.ZPROD(R2,P-XYLENE)", 0.03},
      {"C.MWC(BENZENE)", 78.11}, {"C.MWC(TOLUENE)", 92.14}, {"C.MWC(P-XYLENE)", 106.17},
      {"C.T", 67.3}, {"CFG.RXNPARAM(R1).TREF_DH", 31.5}, {"CFG.RXNPARAM(R2).TREF_DH", 18.25},
      {"C.HREAC(R1)", 0.0123}, {"C.HREAC(R2)", -0.0047}, {"C.HPROD(R1)", 0.0281}, {"C.HPROD(R2)", 0.0065},
      {"C.DHPROP(R1)", 0.0412}, {"C.DHPROP(R2)", -0.0133},
      {"DHRXNREF(R1)", -0.052}, {"DHRXNREF(R2)", 0.0191},
      {"CFG.RXNPARAM(R1).DHRXNREF", -0.0498}, {"CFG.RXNPARAM(R2).DHRXNREF", 0.0204},
      {"HREACTION(R1)", -0.0071}, {"HREACTION(R2)", 0.0033}, {"DHRXNCORR(R1)", 0.0017}, {"DHRXNCORR(R2)", -0.0029},
      {"DHRXNCORRPHASE(Vapor,R1)", 0.0011}, {"DHRXNCORRPHASE(Liquid,R1)", 0.0023},
      {"DHRXNCORRPHASE(Vapor,R2)", -0.0037}, {"DHRXNCORRPHASE(Liquid,R2)", 0.0041},
      {"TOTALACT(R1)", 0.93}, {"TOTALACT(R2)", 1.04}, {"MWS(BENZENE)", 78.4}, {"MWS(TOLUENE)", 91.9},
      {"MWS(P-XYLENE)", 106.5}, {"T", 70.1}};
  using Expected = std::vector<std::pair<std::string, double>>;  // label, residual (NaN: a call's)
  // All of R1's rows come before R2's. For R1: -2.4 + 2.5 = 0.1 and 1.7 - 1.5 = 0.2 for the sums,
  // 0.81 - 2 / 2.4 for BENZENE's reactant fraction, and 0.93 - 1.5 / 1.7 for P-XYLENE's product
  // fraction. Fractions use the sum variables, not the true sums. A component outside a side has
  // its fraction itself as residual (0.04), and R2's inert P-XYLENE gets rows of its own, QV_Eqn7
  // and QV_Eqn8.
  const Expected group1 = {
      {"QV_Eqn1", 0.10000000000000009}, {"QV_Eqn2", 0.19999999999999996},
      {"QV_Eqn3", -0.023333333333333317}, {"QV_Eqn3", 0.021666666666666667}, {"QV_Eqn4", 0.04},
      {"QV_Eqn5", 0.047647058823529487}, {"QV_Eqn6", 0.07}, {"QV_Eqn6", 0.11},
      {"QV_Eqn1", 0.14999999999999991}, {"QV_Eqn2", -0.15000000000000002}, {"QV_Eqn3", -0.16636363636363627},
      {"QV_Eqn4", 0.06}, {"QV_Eqn5", -0.35999999999999999}, {"QV_Eqn6", 0.05}, {"QV_Eqn7", 0.02},
      {"QV_Eqn8", 0.03}};
  // R1 in numbers: QV_Eqn15 is 0.0412 - (1.7 * 0.0281 - 2.4 * 0.0123) = 0.02295, QV_Eqn16 is
  // -0.052 + 0.0498, and QV_Eqn17 is -0.0071 - (-0.052 + 0.0412) = 0.0037. QV_Eqn23 ties the
  // correction of the reaction's own phase to DHRXNCORR, 0.0011 - 0.0017, and QV_Eqn24 sets the
  // other phase's to 0. Vapour comes before liquid, so the two labels change places for the liquid
  // R2.
  const Expected simple = {
      {"QV_Eqn13", 6816.6901360000002}, {"QV_Eqn14", 21101.645055000001}, {"QV_Eqn15", 0.022949999999999998},
      {"QV_Eqn16", -0.0022000000000000006}, {"QV_Eqn17", 0.0036999999999999967}, {"QV_Eqn18", 0.0017},
      {"QV_Eqn23", -0.00059999999999999984}, {"QV_Eqn24", 0.0023},
      {"QV_Eqn13", -12686.850739999998}, {"QV_Eqn14", -82.191027849999955}, {"QV_Eqn15", -0.022370000000000001},
      {"QV_Eqn16", -0.0013000000000000025}, {"QV_Eqn17", -0.0024999999999999996}, {"QV_Eqn18", -0.0029},
      {"QV_Eqn24", -0.0037}, {"QV_Eqn23", 0.0070000000000000001}};
  // The user-specified R1 has QV_Eqn19, equal to QV_Eqn16 above, and QV_Eqn20: 0.0017 - (0.0412 +
  // 0.052) = -0.0915. The calculated R2 has QV_Eqn21, 0.0191 + 0.0133 = 0.0324, and QV_Eqn22, its
  // correction alone.
  const Expected rigorous = {
      {"QV_Eqn9[1]", NAN}, {"QV_Eqn10[1]", NAN}, {"QV_Eqn15", 0.022949999999999998},
      {"QV_Eqn19", -0.0022000000000000006}, {"QV_Eqn20", -0.091500000000000012},
      {"QV_Eqn23", -0.00059999999999999984}, {"QV_Eqn24", 0.0023},
      {"QV_Eqn11[1]", NAN}, {"QV_Eqn12[1]", NAN}, {"QV_Eqn15", -0.022370000000000001},
      {"QV_Eqn21", 0.032399999999999998}, {"QV_Eqn22", -0.0029},
      {"QV_Eqn24", -0.0037}, {"QV_Eqn23", 0.0070000000000000001}};
  for (const char* option : {"Simple", "Rigorous"}) {
    SCOPED_TRACE(option);
    Bound<QV_ZOTRXNCFGMODEL> b(With(reactions, {{"CFG.PROPOPTION", option}}), "BENZENE\"TOLUENE\"P-XYLENE\"");
    ASSERT_NE(b.model->CALCDHRXN.At(1), nullptr);
    const QV_CALCDHRXN* calc = &b.model->CALCDHRXN(1);
    // "C." stands for the calculator, so "C.T" is its temperature and plain "T" the configuration
    // model's, set apart at 67.3 and 70.1. Paths with "CFG." do not begin with "C." and pass
    // through unchanged.
    for (const auto& [path, value] : point)
      b.Value(path.starts_with("C.") ? "CALCDHRXN(1)." + path.substr(2) : path, value);
    std::vector<double> r, j;
    ASSERT_TRUE(b.problem.Residuals(r)) << b.problem.Error();
    ASSERT_TRUE(b.problem.Jacobian(j)) << b.problem.Error();
    Expected expected = group1;
    const Expected& group2 = std::string(option) == "Simple" ? simple : rigorous;
    expected.insert(expected.end(), group2.begin(), group2.end());
    Expected got;
    std::vector<int> rows;
    // Keeps the calculator's rows only and records where each stands in the whole problem. The row
    // numbers used further down count within this selection.
    for (std::size_t i = 0; i < b.problem.Rows().size(); ++i)
      if (b.problem.Rows()[i].model == calc) {
        got.emplace_back(b.problem.Rows()[i].label, r[i]);
        rows.push_back(static_cast<int>(i));
      }
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
      SCOPED_TRACE("row " + std::to_string(k) + " " + expected[k].first);
      EXPECT_EQ(got[k].first, expected[k].first);
      // A call's residual is not known by hand, so for those rows only the label and position are
      // checked. The tolerance is absolute up to a magnitude of 1 and relative beyond it, as some
      // residuals here exceed 1e4.
      if (!std::isnan(expected[k].second)) {
        EXPECT_NEAR(got[k].second, expected[k].second, 1e-12 * std::max(1.0, std::abs(expected[k].second)));
      }
    }
    // The configuration model's own rows: the total activities (no class:
    // 1), and with simple properties the calculator's molar weights and
    // temperature from its own.
    std::vector<std::tuple<std::string, double, std::string>> own;
    for (std::size_t i = 0; i < b.problem.Rows().size(); ++i)
      if (b.problem.Rows()[i].model == b.model) {
        // Names the variable whose derivative is exactly -1, which in a row equating two variables
        // is the one subtracted. The total activity rows have no such entry without activity
        // classes, so their name stays empty.
        std::string second;
        for (std::size_t e = 0; e < b.problem.Pattern().size(); ++e)
          if (b.problem.Pattern()[e].row == static_cast<int>(i) && j[e] == -1.0) second = b.problem.EntryName(e);
        own.emplace_back(b.problem.Rows()[i].label, r[i], second);
      }
    std::vector<std::tuple<std::string, double, std::string>> ownExpected = {{"QV_Eqn1", -0.07, ""},
                                                                             {"QV_Eqn1", 0.04, ""}};
    // The calculator's value minus the model's: 78.11 - 78.4 = -0.29 for BENZENE and 67.3 - 70.1 =
    // -2.8 for the temperature. With rigorous properties these rows must be absent, which the size
    // check below also covers.
    if (std::string(option) == "Simple")
      for (const auto& row : std::vector<std::tuple<std::string, double, std::string>>{
               {"QV_Eqn2", -0.29, "MWS(BENZENE)"}, {"QV_Eqn2", 0.24, "MWS(TOLUENE)"},
               {"QV_Eqn2", -0.33, "MWS(P-XYLENE)"}, {"QV_Eqn3", -2.8, "T"}})
        ownExpected.push_back(row);
    ASSERT_EQ(own.size(), ownExpected.size());
    for (std::size_t k = 0; k < own.size(); ++k) {
      EXPECT_EQ(std::get<0>(own[k]), std::get<0>(ownExpected[k])) << k;
      EXPECT_NEAR(std::get<1>(own[k]), std::get<1>(ownExpected[k]), 1e-12) << k;
      EXPECT_EQ(std::get<2>(own[k]), std::get<2>(ownExpected[k])) << k;
    }
    // Entries (name, value) of a row of the calculator.
    auto entries = [&](int k) {
      std::vector<std::pair<std::string, double>> out;
      for (std::size_t e = 0; e < b.problem.Pattern().size(); ++e)
        if (b.problem.Pattern()[e].row == rows[static_cast<std::size_t>(k)])
          out.emplace_back(b.problem.EntryName(e), j[e]);
      return out;
    };
    // E3 of R1's BENZENE: 1, -1/SUMREAC, COEF/SUMREAC².
    const auto e3 = entries(2);
    ASSERT_EQ(e3.size(), 3u);
    EXPECT_EQ(e3[0].first, "CALCDHRXN(1).ZREAC(R1,BENZENE)");
    EXPECT_EQ(e3[2].first, "CALCDHRXN(1).SUMREAC(R1)");
    // -1 / -2.4 = 0.41667 for the coefficient and -2 / 2.4² = -0.34722 for the sum.
    EXPECT_NEAR(e3[1].second, 0.41666666666666669, 1e-12);
    EXPECT_NEAR(e3[2].second, -0.34722222222222221, 1e-12);
    if (std::string(option) == "Simple") {
      // E9 of R2, TOLUENE's five entries (after HREAC's and BENZENE's).
      const auto e9 = entries(24);
      // HREAC's entry plus five for each of three components makes 16. T and TREF_DH occur once
      // per component, each time with that component's share only, so they must not be read as the
      // full derivative of the row. TOLUENE's five begin at 1 + 5 = 6.
      ASSERT_EQ(e9.size(), 16u);
      EXPECT_EQ(e9[0], (std::pair<std::string, double>{"CALCDHRXN(1).HREAC(R2)", 1e6}));
      const std::pair<const char*, double> toluene[] = {{"CALCDHRXN(1).ZREAC(R2,TOLUENE)", -7637.89923},
                                                       {"CALCDHRXN(1).CPMC(TOLUENE)", -4383.8829900000001},
                                                       {"CALCDHRXN(1).MWC(TOLUENE)", -80.407664999999994},
                                                       {"CALCDHRXN(1).T", -151.04510199999999},
                                                       {"RXNPARAM(R2).TREF_DH", 151.04510199999999}};
      for (int e = 0; e < 5; ++e) {
        EXPECT_EQ(e9[6 + e].first, toluene[e].first);
        EXPECT_NEAR(e9[6 + e].second, toluene[e].second, 1e-9);
      }
    } else {
      // Each call: its output, then its own side's mixture (the reference
      // state is fixed).
      const std::pair<int, const char*> calls[] = {{16, "ZREAC(R1,"}, {17, "ZPROD(R1,"}, {23, "ZREAC(R2,"},
                                                   {24, "ZPROD(R2,"}};
      // Rows 0 to 15 are the sixteen of group1, so R1's calls stand at 16 and 17; R1's seven rows
      // end at 22 and R2's calls follow. The second letter of the mixture's name tells reactants
      // from products, and characters 6 and 7 are the reaction: "ZREAC(R1," gives HREAC(R1).
      for (const auto& [k, mixture] : calls) {
        std::vector<std::string> names;
        for (const auto& e : entries(k)) names.push_back(e.first);
        const std::string reaction = std::string(mixture).substr(6, 2);
        std::vector<std::string> want{"CALCDHRXN(1)." + std::string(mixture[1] == 'R' ? "HREAC(" : "HPROD(") +
                                      reaction + ")"};
        for (const char* c : {"BENZENE", "TOLUENE", "P-XYLENE"})
          want.push_back("CALCDHRXN(1)." + std::string(mixture) + c + ")");
        EXPECT_EQ(names, want) << mixture;
      }
    }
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
  // Positions count from 0: leaving out A1 gives 0.2 and leaving out A2 gives 0.5. Position 2 lies
  // past the last class, so nothing is left out and the full product 0.1 comes back, as for -1.
  for (const auto& [n, product] : std::vector<std::pair<int, double>>{{-1, 0.1}, {0, 0.2}, {1, 0.5}, {2, 0.1}})
    EXPECT_DOUBLE_EQ(b.model->Prod139010176(r1.it, n), product) << n;
  FirstReaction r2(b.cfg);
  // FirstReaction already stands on R1, so one more step reaches R2.
  ASSERT_TRUE(r2.it.Next());
  for (int n : {-1, 0, 1}) EXPECT_EQ(b.model->Prod139010176(r2.it, n), 1.0) << "R2 has no class";
}

// The calculator's sums of a reaction, by hand: the reactants' coefficients
// -1 and -2, no product; the sensible enthalpies at T 35 over TREF_DH 25,
// ((35 - 25) * MWC) * (CPMC * z) summed over the two components.
TEST(HeatOfReaction, SumsOfAReactionByHand) {
  // The heat capacities are set on the configuration model, which passes them to the calculator
  // when properties are simple. The product list is empty but the product fractions are not: the
  // coefficient sum runs over the products, the enthalpy sum over all components.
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
  // No build follows, so the sum must read the temperature as it stands. With T equal to TREF_DH
  // the factor T - TREF_DH is 0 for both components, and the result is exactly 0.
  ASSERT_TRUE(b.problem.SetValue("CALCDHRXN(1).T", "25", nullptr));
  EXPECT_EQ(calc.Sigma138968856(r1.it), 0.0) << "at the reference temperature";
}

TEST(HeatOfReaction, CoefficientsThatSumToZeroFailTheEvaluation) {
  // BENZENE's reactant fraction row divides the coefficient by SUMREAC, here 0 / 0, which is NaN;
  // a coefficient other than 0 would give an infinity instead. The constructor still expects its
  // build to return 0, so the failure belongs to the evaluation, and the error has to name the
  // calculator.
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
