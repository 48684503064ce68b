// The concentration model inside a reaction model made for the test, which
// offers the links it needs (the configuration model's molar weights, P,
// T): hand values of the molality and partial-pressure rows, the procedure
// bases, every Jacobian against central differences, and the bases that
// give no equation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "basalt/generic.h"
#include "frame/container.h"
#include "hlxexp/procedure.h"
#include "hlxexp/session.h"
#include "support/messages.h"
#include "kinetics/mf2conc.h"
#include "support/model_checks.h"
#include "support/property_models.h"

// Checks the rows a concentration model, its feeder and a reaction base model build, by placing
// them in small host models and comparing counts, residuals, derivatives and expression trees with
// worked numbers. The hosts are member lists expanded by the container macros and driven through
// hlx::Problem. Path and value pairs go in by SetValue, Build turns them into rows, and Residuals
// and Jacobian then read the rows back. Paths below an indexed member exist only after its index
// set has been applied, so the set-up repeats setting and building before a strict pass that must
// succeed.
#define QV_TESTREACTION_MEMBERS(M)                                                 \
  M(Prop, QV_INTEGERPARAMETER, ICFG, nullptr)                                      \
  M(Prop, QV_INTEGERSET, CFGSET, nullptr)                                          \
  M(Array, brindle::ArrayI<QV_ZOTRXNCFGMODEL>, IRXNCFGMODEL, nullptr, CFGSET)      \
  M(Prop, QV_PRESSURE, P, nullptr)                                                 \
  M(Prop, QV_TEMPERATURE, T, nullptr)                                              \
  M(Array, brindle::ArrayI<QV_MF2CONC>, DRVFORCE, nullptr, CFGSET)

// IRXNCFGMODEL and DRVFORCE share the index set CFGSET, so giving it "1" creates the pair
// IRXNCFGMODEL(1) and DRVFORCE(1) that the paths below address.
class QV_TESTREACTION : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, TESTREACTION, QV_GENERICMODEL, QV_TESTREACTION_MEMBERS)
};
// An explicit specialization has to be declared before anything instantiates the template for this
// type, so it stands ahead of the container definitions.
template <>
struct brindle::Tables<QV_TESTREACTION> : brindle::NoTables {};
BRINDLE_CONTAINER_DEFINITIONS(TESTREACTION, QV_TESTREACTION_MEMBERS)

namespace {

using brindle::testing::GiveComponents;

// Holds one built problem for a list of settings. Failures in the constructor are reported by
// EXPECT and do not stop the test, so callers assert on what they use next.
struct Reaction {
  // Declared before problem because members are initialised in declaration order and problem is
  // constructed from this pointer.
  QV_TESTREACTION* r = new QV_TESTREACTION;
  hlx::Problem problem{r};
  explicit Reaction(const std::vector<std::pair<std::string, std::string>>& values) {
    hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER);
    std::string error;
    // Three rounds let nested paths appear in stages: a set creates elements, and their members
    // can then be found and set. Paths not there yet are skipped, and errors from SetValue and
    // Build are ignored until the strict pass after the loop.
    for (int round = 0; round < 3; ++round) {
      // In the component string a quote mark ends each name, the last one included.
      GiveComponents(r, QV_StrSetValue("WATER\"ETHANOL\""));
      for (const auto& [path, value] : values)
        if (problem.Find(path) != nullptr) problem.SetValue(path, value, &error);
      problem.Build();
    }
    // Now that the structure stands, a path that cannot be set is a failure. The list is applied
    // in order, so a later pair for the same path wins; tests rely on this when they append
    // overrides to Basis.
    for (const auto& [path, value] : values) EXPECT_TRUE(problem.SetValue(path, value, &error)) << error;
    EXPECT_EQ(problem.Build(), 0) << problem.Error();
  }
  QV_MF2CONC& conc() { return r->DRVFORCE(1); }
  // Returns the derivatives of one zero-based row. The Jacobian values run parallel to Pattern(),
  // so the result keeps the pattern's order within the row and callers can compare by position.
  std::vector<double> Row(int row) {
    std::vector<double> values, out;
    EXPECT_TRUE(problem.Jacobian(values)) << problem.Error();
    for (std::size_t k = 0; k < problem.Pattern().size(); ++k)
      if (problem.Pattern()[k].row == row) out.push_back(values[k]);
    return out;
  }
};

// Settings for two components at index 1. The fractions add up to 1.36, as the rows take them as
// independent variables. With water at fraction 1 and molar weight 18, the molal denominator is
// 18, so ethanol's molality is 1000 * 0.36 / 18 = 20. CONC(WATER) is left unset.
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
  // Row 0 belongs to WATER and row 1 to ETHANOL, following the component list.
  std::vector<double> row = molal.Row(1);
  ASSERT_EQ(row.size(), 5u);
  EXPECT_DOUBLE_EQ(row[0], 1.0);
  EXPECT_DOUBLE_EQ(row[1], -1000.0 / d);
  EXPECT_DOUBLE_EQ(row[2], -0.36 / d);
  // Water's fraction and molar weight sit in the denominator of a subtracted quotient, so their
  // derivatives are positive: 18 * 360 / 324 = 20 here, and 360 / 324 = 1.11 for the molar weight.
  EXPECT_DOUBLE_EQ(row[3], 18.0 * 1000.0 * 0.36 / (d * d));
  EXPECT_DOUBLE_EQ(row[4], 1.0 * 1000.0 * 0.36 / (d * d));
  brindle::testing::CheckEquations(molal.problem);

  auto values = Basis("Partial pressure");
  // Overrides the 0.36 from Basis because it comes later in the list.
  values.emplace_back("DRVFORCE(1).Z(ETHANOL)", "0.5");
  Reaction pressure(values);
  ASSERT_TRUE(pressure.problem.Residuals(r));
  EXPECT_DOUBLE_EQ(r[1], -50000.0) << "CONC - 100000 * P * Z at 1 bar";
  // Basis sets no CONC(WATER), so the expected value reads whatever the model holds and subtracts
  // 100000 * 1 * 1.
  EXPECT_DOUBLE_EQ(r[0], pressure.conc().CONC("WATER").fv() - 100000.0);
  brindle::testing::CheckEquations(pressure.problem);
}

TEST(MoleFractionToConcentration, EveryBasisPassesTheChecks) {
  struct Case {
    const char* basis;
    const char* phase;
    int equations;  // with two components
  };
  // The bases that call a procedure have four rows: two for the concentrations and two for the
  // coefficients the procedure gives. An empty phase with Activity still gives equations, while
  // "Molarity " with its trailing blank matches no basis and gives none.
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

// Every basis at one point of distinct values (no two fractions, molar
// weights or coefficients alike), against the right sides of each basis worked
// out apart from the model (CONC(c) less the right side, for WATER and
// ETHANOL): the rows read their own basis's variables, the vapour or the
// liquid coefficients by PHASE, and the water's fraction and molar weight
// in the molal denominators. Each label's tree is pinned in full; a
// procedure basis's call reads T, P and Z and writes its own coefficients.
TEST(MoleFractionToConcentration, EveryBasisAtDistinctValues) {
  struct Case {
    const char* basis;
    const char* phase;
    const char* label;
    double water, ethanol;  // residuals
    // Written operator first, where the residuals show 20 to be a difference, 21 a product and 22
    // a quotient. For Molarity, 20 C 21 Z D.RHO reads 5.5 - 0.62 * 41.7 = -20.354.
    const char* tree;       // of the WATER row
    const char* call;       // the call's stem (none: "")
    // Entries follow the leaves of the tree from left to right. For Molal gamma they are
    // GAMMA(ETHANOL), Z(ETHANOL), KMOLE_TO_MOLE, Z(WATER) and MWS(WATER). An empty list skips the
    // derivative check.
    std::vector<double> jacobian = {};  // of the ETHANOL row, after 1 for CONC
  };
  // Example for Fugacity in the vapour, WATER row: 5.5 - 0.93 * 1.7 * 0.62 * 100000 = -98016.5.
  // D.P_REF is not among the values set below, so the Activity rows also pin the value the model
  // gives it: 3.2 * 0.27 * 1.7 / 1.01325 = 1.4496, and 7.25 less that is 5.8004.
  const Case cases[] = {
      {"Mole fraction", "Liquid", "QV_Eqn1", 4.8799999999999999, 6.9800000000000004,
       "20 C(WATER) Z(WATER) ", ""},
      {"Mass fraction", "Liquid", "QV_Eqn2", 5.1187952218430031, 6.8254641638225255,
       "20 C(WATER) 22 21 Z(WATER) M(WATER) D.MW ", "",
       {-1.5723549488054607, -0.009215017064846417, 0.014489277685238035}},
      {"Molarity", "Liquid", "QV_Eqn3", -20.354000000000003, -4.0090000000000021,
       "20 C(WATER) 21 Z(WATER) D.RHO ", ""},
      {"Molality", "Liquid", "QV_Eqn4", -50.009297807382737, -16.923403883860225,
       "20 C(WATER) 22 21 Z(WATER) KMOLE_TO_MOLE 21 Z(WATER) M(WATER) ", ""},
      {"Partial pressure", "Liquid", "QV_Eqn5", -105394.5, -45892.75,
       "20 C(WATER) 21 21 Z(WATER) P BAR_TO_N_M2 ", ""},
      {"Mass concentration", "Liquid", "QV_Eqn6", -460.25981000000007, -511.45213000000012,
       "20 C(WATER) 21 21 Z(WATER) D.RHO M(WATER) ", ""},
      {"Mole gamma", "Liquid", "QV_Eqn8", 4.7994000000000003, 6.5992999999999995,
       "20 C(WATER) 21 Z(WATER) D.GAMMA(WATER) ", "QV_Eqn7"},
      {"Molal gamma", "Liquid", "QV_Eqn10", -57.225506522342485, -51.007903360103143,
       "20 C(WATER) 22 21 D.GAMMA(WATER) 21 Z(WATER) KMOLE_TO_MOLE 21 Z(WATER) M(WATER) ", "QV_Eqn9",
       {-24.173403883860225, -215.77001244482645, -0.05825790336010315, 93.96436025823088, 3.233855307249689}},
      {"Fugacity", "vapor", "QV_Eqn12", -98016.5, -39925.75,
       "20 C(WATER) 21 21 D.FUGA_COEFF_VAP(WATER) P 21 Z(WATER) BAR_TO_N_M2 ", "QV_Eqn11",
       {-45900.0, -23490.0, -147900.0, -0.39933}},
      {"Fugacity", "Liquid", "QV_Eqn14", -74828.5, -146872.75000000003,
       "20 C(WATER) 21 21 D.FUGA_COEFF_LIQ(WATER) Z(WATER) 21 P BAR_TO_N_M2 ", "QV_Eqn13"},
      {"Activity", "Vapor", "QV_Eqn16", 4.5325980754996298, 6.8558919319022946,
       "20 C(WATER) 22 21 21 D.FUGA_COEFF_VAP(WATER) P Z(WATER) D.P_REF ", "QV_Eqn15"},
      {"Activity", "", "QV_Eqn18", 4.7614458425857391, 5.80040710584752,
       "20 C(WATER) 22 21 21 D.FUGA_COEFF_LIQ(WATER) Z(WATER) P D.P_REF ", "QV_Eqn17",
       {-0.4529977794226499, -5.36886257093511, -0.8527017024426352, 1.4306369545052848}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.basis) + "/" + k.phase);
    auto values = Basis(k.basis, k.phase);
    // Appended after the settings of Basis, so these values replace the ones given there for P, T,
    // Z, MWS and CONC(ETHANOL).
    for (const auto& [path, value] : std::vector<std::pair<std::string, std::string>>{
             {"P", "1.7"}, {"T", "60"},
             {"DRVFORCE(1).Z(WATER)", "0.62"}, {"DRVFORCE(1).Z(ETHANOL)", "0.27"},
             {"IRXNCFGMODEL(1).MWS(WATER)", "18.015"}, {"IRXNCFGMODEL(1).MWS(ETHANOL)", "46.07"},
             {"DRVFORCE(1).MW", "29.3"}, {"DRVFORCE(1).RHO", "41.7"},
             {"DRVFORCE(1).GAMMA(WATER)", "1.13"}, {"DRVFORCE(1).GAMMA(ETHANOL)", "2.41"},
             {"DRVFORCE(1).FUGA_COEFF_VAP(WATER)", "0.93"}, {"DRVFORCE(1).FUGA_COEFF_VAP(ETHANOL)", "0.87"},
             {"DRVFORCE(1).FUGA_COEFF_LIQ(WATER)", "0.71"}, {"DRVFORCE(1).FUGA_COEFF_LIQ(ETHANOL)", "3.2"},
             {"DRVFORCE(1).CONC(WATER)", "5.5"}, {"DRVFORCE(1).CONC(ETHANOL)", "7.25"}})
      values.emplace_back(path, value);
    Reaction r(values);
    // Both component rows carry the same label, so the last argument picks the occurrence: 0 for
    // WATER, 1 for ETHANOL.
    const brindle::testing::Row water = brindle::testing::RowOf(r.problem, k.label, 0);
    const brindle::testing::Row ethanol = brindle::testing::RowOf(r.problem, k.label, 1);
    // The tolerance is relative for large residuals and absolute below 1: about 1e-7 for a
    // residual near 100000, and 1e-12 at the least.
    EXPECT_NEAR(water.residual, k.water, 1e-12 * std::max(1.0, std::abs(k.water)));
    EXPECT_NEAR(ethanol.residual, k.ethanol, 1e-12 * std::max(1.0, std::abs(k.ethanol)));
    if (!k.jacobian.empty()) {
      // One entry more than listed, for the leading CONC. The assertion also keeps the loop below
      // from reading past the row's entries.
      ASSERT_EQ(ethanol.entries.size(), k.jacobian.size() + 1);
      EXPECT_EQ(ethanol.entries[0].second, 1.0);
      for (std::size_t e = 0; e < k.jacobian.size(); ++e)
        EXPECT_NEAR(ethanol.entries[e + 1].second, k.jacobian[e], 1e-12 * std::max(1.0, std::abs(k.jacobian[e])))
            << ethanol.entries[e + 1].first;
    }
    // Short names: C for DRVFORCE(1).CONC, Z for DRVFORCE(1).Z, M for the
    // configuration model's MWS, D. for the rest of DRVFORCE(1).
    std::string tree = brindle::testing::PrefixTreeOf(r.conc(), k.label, r.problem.Top());
    // The bare prefix DRVFORCE(1). must come last; earlier, it would turn DRVFORCE(1).CONC into
    // D.CONC before the short name C could match. The search resumes after the inserted text, so a
    // replacement is not scanned again.
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"DRVFORCE(1).CONC", "C"}, {"DRVFORCE(1).Z", "Z"}, {"IRXNCFGMODEL(1).MWS", "M"}, {"DRVFORCE(1).", "D."}})
      for (std::size_t at = tree.find(from); at != std::string::npos; at = tree.find(from, at + to.size()))
        tree.replace(at, from.size(), to);
    EXPECT_EQ(tree, k.tree);
    // Bases without a procedure have no call rows to look at.
    if (*k.call == '\0') continue;
    // The call's rows: one per component, each its own element of the
    // coefficients the tree reads, then T, P and Z over the list.
    const std::string tail = tree.substr(tree.find("D.") + 2);
    // The first D. in the tree is the coefficient in all the procedure bases, even for Activity,
    // where D.P_REF follows later. For Mole gamma this gives DRVFORCE(1).GAMMA.
    const std::string coefficients = "DRVFORCE(1)." + tail.substr(0, tail.find('('));
    int c = 0;
    for (const char* component : {"WATER", "ETHANOL"}) {
      // Component numbers start at 1, so Mole gamma's call rows are QV_Eqn7[1_1] and QV_Eqn7[1_2].
      const std::string label = std::string(k.call) + "[1_" + std::to_string(++c) + "]";
      std::vector<std::string> names;
      // Names alone are compared here; the derivatives of the procedure rows are left to the
      // difference checks of the other tests.
      for (const auto& e : brindle::testing::RowOf(r.problem, label).entries) names.push_back(e.first);
      EXPECT_EQ(names, (std::vector<std::string>{coefficients + "(" + component + ")", "T", "P",
                                                 "DRVFORCE(1).Z(WATER)", "DRVFORCE(1).Z(ETHANOL)"}))
          << label;
    }
  }
}

TEST(MoleFractionToConcentration, MolalBasesNeedWater) {
  Reaction r(Basis("Molal gamma"));
  std::string error;
  // H2O is not in the component list of WATER and ETHANOL, so the model can no longer find its
  // water.
  ASSERT_TRUE(r.problem.SetValue("WATERID", "H2O", &error)) << error;
  // Has to exist before the rebuild, whose message is read from it below.
  brindle::testing::PrintedMessages printed;
  // A basis without equations is not a build error: Build still returns 0, while the count drops
  // from the four rows this basis has with water present.
  ASSERT_EQ(r.problem.Build(), 0) << r.problem.Error();
  EXPECT_EQ(r.problem.EquationCount(), 0) << "no water: no procedure and no equation";
  // And it says so, with why.
  EXPECT_NE(printed.text.find("MF2CONC: the concentration basis 'Molal gamma' gives no equation (the water component "
                              "is not in the component list)"),
            std::string::npos)
      << printed.text;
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

// Phase states are indexed by phase name, but the concentration models by type number. The feeder
// IDRVFORCE joins the two through the configuration it is linked to.
class QV_TESTFEEDER : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, TESTFEEDER, QV_GENERICMODEL, QV_TESTFEEDER_MEMBERS)
};
template <>
struct brindle::Tables<QV_TESTFEEDER> : brindle::NoTables {};
BRINDLE_CONTAINER_DEFINITIONS(TESTFEEDER, QV_TESTFEEDER_MEMBERS)

namespace {

// Two types naming different phases (the second in other letters than the
// configuration's): each type's sub-model takes the state of its own
// phase, at values that differ between the phases and the sub-models.
TEST(ConcentrationFeeder, EquatesEachTypesPhaseStateWithItsConcentrationModel) {
  auto* cfg = brindle::NewInstance<QV_ZOTRXNCFG>();
  // Registered under the name CFG before the values are applied, since both the CFG. paths and the
  // link IDRVFORCE.IRXNCFG refer to it by that name.
  ASSERT_TRUE(hlx::AddGlobalStructure("CFG", cfg));
  auto* f = new QV_TESTFEEDER;
  hlx::Problem problem(f);
  // The first index of ACTIVECONCTYPE is the type: type 1 takes Vapor and type 2 takes LIQUID,
  // which must match the phase Liquid despite its letters.
  const std::vector<std::pair<std::string, std::string>> values = {
      {"CFG.RXNSET", "{R1,R2}"}, {"CFG.RXNPARAM(R2).PHASE", "Liquid"}, {"CFG.NCONCTYPE", "2"},
      {"CFG.ACTIVECONCTYPE(1,1)", "Vapor"}, {"CFG.ACTIVECONCTYPE(2,1)", "LIQUID"}, {"IDRVFORCE.IRXNCFG", "CFG"},
      {"PHASES", "{Vapor,Liquid}"}, {"TYPES", "1,2"}, {"CFGSET", "1"}, {"ICFG", "1"}};
  std::string error;
  for (int round = 0; round < 3; ++round) {
    GiveComponents(f, QV_StrSetValue("WATER\"ETHANOL\""));
    for (const auto& [path, value] : values)
      if (problem.Find(path) != nullptr) problem.SetValue(path, value, &error);
    problem.Build();
  }
  for (const auto& [path, value] : values) ASSERT_TRUE(problem.SetValue(path, value, &error)) << error;
  // Set after the rounds, when TYPES has created both sub-models. Mole fraction calls no
  // procedure, so each sub-model adds just its two concentration rows.
  for (const char* basis : {"DRVFORCE(1).CBASIS", "DRVFORCE(2).CBASIS"})
    ASSERT_TRUE(problem.SetValue(basis, "Mole fraction", &error)) << error;
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  // Two types of two components: 2 * (2 + 2) rows of the feeder, then two
  // of each concentration model.
  EXPECT_EQ(f->IDRVFORCE.m_LocalEqnCount, 8);
  // Set on the variables after the build, so the two sides of each equation differ and the
  // residual shows which phase was linked.
  const std::pair<const char*, double> point[] = {
      {"RHO(Vapor)", 0.034},         {"RHO(Liquid)", 11.2},          {"MW(Vapor)", 27.1},
      {"MW(Liquid)", 31.6},          {"Z(Vapor,WATER)", 0.58},       {"Z(Vapor,ETHANOL)", 0.44},
      {"Z(Liquid,WATER)", 0.81},     {"Z(Liquid,ETHANOL)", 0.17},    {"DRVFORCE(1).RHO", 0.05},
      {"DRVFORCE(2).RHO", 12.5},     {"DRVFORCE(1).MW", 25.0},       {"DRVFORCE(2).MW", 33.0},
      {"DRVFORCE(1).Z(WATER)", 0.6}, {"DRVFORCE(1).Z(ETHANOL)", 0.4}, {"DRVFORCE(2).Z(WATER)", 0.85},
      {"DRVFORCE(2).Z(ETHANOL)", 0.2}};
  for (const auto& [path, value] : point) {
    // The cast gives null both for a path that is not found and for an object that is not a real
    // variable.
    auto* v = dynamic_cast<QV_REALVARIABLE*>(problem.Find(path));
    ASSERT_NE(v, nullptr) << path;
    v->SetValue(value);
  }
  std::vector<double> r, j;
  ASSERT_TRUE(problem.Residuals(r)) << problem.Error();
  ASSERT_TRUE(problem.Jacobian(j)) << problem.Error();
  struct Expected {
    const char* label;
    const char* left;
    const char* right;
    double residual;
  };
  // Residuals are left less right, as in 0.05 - 0.034 = 0.016 for the first. A swapped phase would
  // show: DRVFORCE(2).MW gives 33.0 - 31.6 = 1.4 against the liquid, but 5.9 against the vapour.
  const Expected expected[] = {
      {"QV_Eqn1", "DRVFORCE(1).RHO", "RHO(Vapor)", 0.016},
      {"QV_Eqn2", "DRVFORCE(1).Z(WATER)", "Z(Vapor,WATER)", 0.02},
      {"QV_Eqn2", "DRVFORCE(1).Z(ETHANOL)", "Z(Vapor,ETHANOL)", -0.04},
      {"QV_Eqn3", "DRVFORCE(1).MW", "MW(Vapor)", -2.1},
      {"QV_Eqn1", "DRVFORCE(2).RHO", "RHO(Liquid)", 1.3},
      {"QV_Eqn2", "DRVFORCE(2).Z(WATER)", "Z(Liquid,WATER)", 0.04},
      {"QV_Eqn2", "DRVFORCE(2).Z(ETHANOL)", "Z(Liquid,ETHANOL)", 0.03},
      {"QV_Eqn3", "DRVFORCE(2).MW", "MW(Liquid)", 1.4}};
  std::size_t k = 0;
  for (std::size_t row = 0; row < problem.Rows().size(); ++row) {
    // Rows of the concentration models are passed over, so k advances on the feeder's rows alone,
    // in their order in the problem.
    if (problem.Rows()[row].model != &f->IDRVFORCE) continue;
    // Stops before reading past the table if the feeder has too many rows; the check after the
    // loop catches too few.
    ASSERT_LT(k, std::size(expected));
    const Expected& e = expected[k++];
    SCOPED_TRACE(std::string(e.label) + " " + e.left);
    EXPECT_EQ(problem.Rows()[row].label, e.label);
    EXPECT_NEAR(r[row], e.residual, 1e-12);
    std::vector<std::pair<std::string, double>> entries;
    for (std::size_t n = 0; n < problem.Pattern().size(); ++n)
      if (problem.Pattern()[n].row == static_cast<int>(row)) entries.emplace_back(problem.EntryName(n), j[n]);
    // The rows are plain differences, so their derivatives are exactly 1 and -1 and can be
    // compared without a tolerance.
    EXPECT_EQ(entries, (std::vector<std::pair<std::string, double>>{{e.left, 1.0}, {e.right, -1.0}}));
  }
  EXPECT_EQ(k, std::size(expected));
  brindle::testing::CheckEquations(problem);
}

TEST(ReactionBaseModel, SizesByItsConfigurationAndTakesItsDefaults) {
  auto* cfg = brindle::NewInstance<QV_ZOTRXNCFG>();
  ASSERT_TRUE(hlx::AddGlobalStructure("CFG", cfg));
  auto* m = brindle::NewInstance<QV_ZOTRXNBASEMODEL>();
  hlx::Problem problem(m);
  GiveComponents(m, QV_StrSetValue("WATER\"ETHANOL\"METHANOL\"CO\""));
  std::string error;
  // The reaction set is filled before the model is linked to the configuration, so the build can
  // size the members indexed by reaction for R1 and R2.
  ASSERT_TRUE(problem.SetValue("CFG.RXNSET", "{R1,R2}", &error)) << error;
  ASSERT_TRUE(problem.SetValue("IRXNCFG", "CFG", &error)) << error;
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  EXPECT_EQ(problem.EquationCount(), 0);
  // The default fraction is an equal share among the four components, 1 / 4.
  EXPECT_DOUBLE_EQ(m->Z("Vapor", "CO").fv(), 0.25);
  EXPECT_EQ(m->CATEFF("Vapor").SPEC().Spec(), QV_SPECFIXED);
  EXPECT_EQ(m->KEQ("R2").Upper(), 1e15);
  EXPECT_EQ(m->LNKEQ("R1").Lower(), -35);
  EXPECT_DOUBLE_EQ(m->QREACTION.fv(), 1.5);
  // Four elements match the four components; a size by component and reaction would be eight.
  EXPECT_EQ(m->COMPRATE.ContainedObjects().size(), 4u);
  EXPECT_EQ(m->RATE("R2").fv(), 0.0);
}

}  // namespace
