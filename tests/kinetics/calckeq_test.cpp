// The equilibrium-constant calculator inside the reaction enclosure, which
// offers the links it needs (IRXN, T, KEQ, LNKEQ, ...): the
// correlation by hand, the cap, the rigorous methods' rows, every Jacobian
// against central differences, and solves of each method.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "basalt/generic.h"
#include "frame/container.h"
#include "hlxexp/global.h"
#include "kinetics/calckeq.h"
#include "kinetics/reaction_host.h"
#include "kinetics/worked_rates.h"
#include "support/allocation.h"
#include "support/model_checks.h"


namespace {

using brindle::testing::Values;
using brindle::testing::With;

// A reaction of R1 in the vapour: each component's coefficient (negative
// for reactants, 0 for one in neither set).
Values ReactionOf(const std::vector<std::pair<std::string, int>>& coefficients) {
  Values v = {{"CALCKEQSET", "1"}, {"EQUILCALC(1).IRXNCFG", "CFG"}, {"IRXN", "R1"}, {"RXNS", "{R1}"}, {"T", "100"},
              {"CFG.RXNSET", "{R1}"}, {"CFG.RXNPARAM(R1).REVERSIBLE", "Yes"},
              {"CFG.RXNPARAM(R1).REVPARAMCALC", "Automatic"}, {"CFG.RXNPARAM(R1).DTEQ(1)", "0"}};
  std::string reactants, products;
  for (const auto& [c, nu] : coefficients) {
    if (nu == 0) continue;
    (nu < 0 ? reactants : products) += (nu < 0 ? reactants : products).empty() ? c : "," + c;
    v.emplace_back("CFG.CSTOICH(Vapor," + c + ").ACTIVERXN", "{R1}");
    v.emplace_back("CFG.CSTOICH(Vapor," + c + ").COEF(R1)", std::to_string(nu));
  }
  v.emplace_back("CFG.RXNPARAM(R1).REACTANTS", "{" + reactants + "}");
  v.emplace_back("CFG.RXNPARAM(R1).PRODUCTS", "{" + products + "}");
  return v;
}
// Methanol + ethanol <=> acetone, water in neither set.
const Values kReaction = ReactionOf({{"METHANOL", -1}, {"ETHANOL", -1}, {"ACETONE", 1}, {"WATER", 0}});
// The correlation ln K = 1 - 1000 / T_K.
const Values kCorrelation = {{"CFG.RXNPARAM(R1).KEQCOEF(1,1)", "1"},
                          {"CFG.RXNPARAM(R1).KEQCOEF(1,2)", "-1000"},
                          {"CFG.RXNPARAM(R1).KEQCOEF(1,3)", "0"},
                          {"CFG.RXNPARAM(R1).KEQCOEF(1,4)", "0"}};

struct Host : brindle::testing::ReactionHost {
  explicit Host(const Values& values, const char* list = "METHANOL\"ETHANOL\"ACETONE\"WATER\"")
      : ReactionHost(values, list) {}
};

TEST(EquilibriumConstant, CorrelationByHand) {
  Host h(With(With(kReaction, kCorrelation), {{"LNKEQ(R1)", "-1.6798874447273215"}, {"KEQ(R1)", "0.18639495459370456"}}));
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
  // Below the cap K follows exp(ln K); above it K is 1e15 and flat.
  for (const auto& [lnk, k, slope] : std::vector<std::tuple<const char*, double, double>>{
           {"40", 1e15, 0.0}, {"34", std::exp(34.0), -std::exp(34.0)}}) {
    SCOPED_TRACE(lnk);
    Host h(With(With(kReaction, kCorrelation), {{"LNKEQ(R1)", lnk}, {"KEQ(R1)", "1e15"}}));
    std::vector<double> r;
    ASSERT_TRUE(h.problem.Residuals(r));
    EXPECT_EQ(r[2], 1e15 - k) << "KEQ - MIN(exp(LNKEQ), 1e15)";
    EXPECT_EQ(h.Row(2), (std::vector<double>{1, slope}));
  }
}

// Water's ionisation, sodium chloride in neither set.
const Values kIonisation = ReactionOf({{"WATER", -1}, {"H+", 1}, {"OH-", 1}, {"NACL", 0}});
const char* const kIons = "WATER\"H+\"OH-\"NACL\"";

// Every row of each method at distinct values: all four correlation
// coefficients, a temperature approach, TEQ apart from T, the Gibbs
// energies and coefficients of each component, against the rows by hand.
TEST(EquilibriumConstant, EveryRowOfEachMethodAtWorkedValues) {
  using brindle::testing::Num;
  using brindle::testing::WorkedRow;
  const double t = 87.5, dteq = 4.5, teq = 93.25, tk = teq + 273.15, lnk = -0.37, keq = 0.81, dg = 0.0042;
  const double a = 1.1, b = -900, c = 0.12, d = -0.0009;
  const Values worked = {{"T", Num(t)}, {"CFG.RXNPARAM(R1).DTEQ(1)", Num(dteq)}, {"EQUILCALC(1).TEQ", Num(teq)},
                         {"LNKEQ(R1)", Num(lnk)}, {"KEQ(R1)", Num(keq)}, {"EQUILCALC(1).DG_0", Num(dg)}};
  const Values coefficients = {{"CFG.RXNPARAM(R1).KEQCOEF(1,1)", Num(a)}, {"CFG.RXNPARAM(R1).KEQCOEF(1,2)", Num(b)},
                               {"CFG.RXNPARAM(R1).KEQCOEF(1,3)", Num(c)}, {"CFG.RXNPARAM(R1).KEQCOEF(1,4)", Num(d)}};
  const WorkedRow teqRow = {"QV_Eqn1", teq - (dteq + t)};
  const WorkedRow keqRow = {"QV_Eqn10", keq - std::exp(lnk)};
  const double nan = std::nan("");
  {
    SCOPED_TRACE("correlation");
    Host h(With(With(kReaction, worked), coefficients));
    brindle::testing::ExpectOwnRows(
        h, h.host->EQUILCALC(1),
        {teqRow, {"LnKeqTermCorr", lnk - ((tk * d + c * std::log(tk)) + (b / tk + a))}, {"KeqTermCorr", keq - std::exp(lnk)}});
  }
  {
    // Methanol -1, ethanol -2, acetone 1.5 at Gibbs energies apart.
    SCOPED_TRACE("ideal gas");
    const double g[4] = {-0.16, -0.17, -0.15, -0.23};
    Values gibbs = With(With(kReaction, worked), {{"CFG.RXNPARAM(R1).KEQMETHOD", "Rigorous"},
                                                  {"CFG.RXNPARAM(R1).HASIONS", "No"},
                                                  {"CFG.CSTOICH(Vapor,ETHANOL).COEF(R1)", "-2"},
                                                  {"CFG.CSTOICH(Vapor,ACETONE).COEF(R1)", "1.5"}});
    const char* const comps[4] = {"METHANOL", "ETHANOL", "ACETONE", "WATER"};
    for (int i = 0; i < 4; ++i) gibbs.push_back({std::string("EQUILCALC(1).G_0(") + comps[i] + ")", Num(g[i])});
    Host h(gibbs);
    const double sum = -g[0] - 2 * g[1] + 1.5 * g[2];
    brindle::testing::ExpectOwnRows(h, h.host->EQUILCALC(1),
                                    {teqRow,
                                     {"QV_Eqn4", nan},
                                     {"QV_Eqn4", nan},
                                     {"QV_Eqn4", nan},
                                     {"QV_Eqn4", nan},
                                     {"QV_Eqn5", dg - sum},
                                     {"LnKeqTermRig", 1e6 * dg / (tk * 8.31433) + lnk},
                                     keqRow});
    // The Gibbs energy of reaction, as the set function of "QV_Eqn5" gives it.
    EXPECT_NEAR(h.host->EQUILCALC(1).Sigma139103432(), sum, 1e-15);
  }
  {
    // Water -1, H+ 1, OH- 2 (sodium chloride in neither set) at
    // coefficients of their own.
    SCOPED_TRACE("electrolyte");
    const double stoic[4] = {-0.7, 1.2, 2.6, 0.4};
    Values ions = With(With(kIonisation, worked), {{"CFG.RXNPARAM(R1).KEQMETHOD", "Rigorous"},
                                                   {"CFG.RXNPARAM(R1).HASIONS", "Yes"},
                                                   {"CFG.CSTOICH(Vapor,OH-).COEF(R1)", "2"}});
    const char* const comps[4] = {"WATER", "H+", "OH-", "NACL"};
    for (int i = 0; i < 4; ++i) ions.push_back({std::string("EQUILCALC(1).STOIC_COEF(") + comps[i] + ")", Num(stoic[i])});
    Host h(ions, kIons);
    brindle::testing::ExpectOwnRows(h, h.host->EQUILCALC(1),
                                    {teqRow,
                                     {"QV_Eqn7", stoic[0] + 1},
                                     {"QV_Eqn7", stoic[1] - 1},
                                     {"QV_Eqn7", stoic[2] - 2},
                                     {"QV_Eqn8", stoic[3]},
                                     {"LnKeqTermRigElec", nan},
                                     keqRow});
  }
}

// The defaults of each method at T = 87.5 (the first, correlation; the
// second, rigorous without ions; the third, with ions), each with the
// statement that gave it: the reference pressure and tolerance, TEQ at T,
// every equilibrium fraction fixed (at 1/4 in the rigorous methods only),
// every coefficient free at 0.
TEST(EquilibriumConstant, DefaultsOfEachMethod) {
  const Values rigorous = {{"CFG.RXNPARAM(R1).KEQMETHOD", "Rigorous"}, {"T", "87.5"}};
  struct Case {
    Values values;
    const char* components;
    bool fractions;
  };
  for (const Case& k : std::vector<Case>{
           {With(With(kReaction, kCorrelation), {{"T", "87.5"}}), "METHANOL\"ETHANOL\"ACETONE\"WATER\"", false},
           {With(With(kReaction, rigorous), {{"CFG.RXNPARAM(R1).HASIONS", "no"}}), "METHANOL\"ETHANOL\"ACETONE\"WATER\"",
            true},
           {With(With(kIonisation, rigorous), {{"CFG.RXNPARAM(R1).HASIONS", "Yes"}}), kIons, true}}) {
    SCOPED_TRACE(k.values.back().first + "=" + k.values.back().second);
    Host h(k.values, k.components);
    auto* calc = dynamic_cast<QV_CALCKEQ*>(h.problem.Find("EQUILCALC(1)"));
    ASSERT_NE(calc, nullptr);
    EXPECT_EQ(calc->P_REF.fv(), 1.01325);
    EXPECT_EQ(calc->P_REF.AssignedStatement(), 5);
    EXPECT_EQ(calc->EPS.fv(), 1e-8);
    EXPECT_EQ(calc->EPS.AssignedStatement(), 6);
    EXPECT_EQ(calc->TEQ.fv(), 87.5);
    EXPECT_EQ(calc->TEQ.AssignedStatement(), 10);
    QV_StringSetIter c{QV_SetValue(calc->ComponentList.v())};
    int n = 0;
    while (c.Next()) {
      SCOPED_TRACE(c.fv());
      ++n;
      EXPECT_EQ(calc->ZEQ(c.fv()).SPEC().Spec(), QV_SPECFIXED);
      EXPECT_EQ(calc->ZEQ(c.fv()).AssignedStatement(), k.fractions ? 11 : 0);
      if (k.fractions) {
        EXPECT_EQ(calc->ZEQ(c.fv()).fv(), 0.25);
      }
      EXPECT_EQ(calc->STOIC_COEF(c.fv()).SPEC().Spec(), QV_SPECFREE);
      EXPECT_EQ(calc->STOIC_COEF(c.fv()).fv(), 0.0);
      EXPECT_EQ(calc->STOIC_COEF(c.fv()).AssignedStatement(), 9);
    }
    EXPECT_EQ(n, 4);
  }
}

TEST(EquilibriumConstant, MethodsByConfiguration) {
  struct Case {
    Values values;
    std::vector<std::string> labels;
    const char* components = "METHANOL\"ETHANOL\"ACETONE\"WATER\"";
    // The procedures' derivatives are one-sided differences of the routines.
    double tolerance = 1e-6;
  };
  const Values correlation = With(kReaction, kCorrelation);
  const Values rigorous = {{"CFG.RXNPARAM(R1).KEQMETHOD", "Rigorous"}};
  for (const Case& k : std::vector<Case>{
           {With(With(kReaction, rigorous), {{"CFG.RXNPARAM(R1).HASIONS", "no"}}),
            {"QV_Eqn1", "QV_Eqn4", "QV_Eqn4", "QV_Eqn4", "QV_Eqn4", "QV_Eqn5", "LnKeqTermRig", "QV_Eqn10"}},
           {With(With(kIonisation, rigorous), {{"CFG.RXNPARAM(R1).HASIONS", "Yes"}}),
            {"QV_Eqn1", "QV_Eqn7", "QV_Eqn7", "QV_Eqn7", "QV_Eqn8", "LnKeqTermRigElec", "QV_Eqn10"},
            kIons,
            1e-4},
           {With(With(correlation, rigorous), {{"CFG.PROPOPTION", "Simple"}}),
            {"QV_Eqn1", "LnKeqTermCorr", "KeqTermCorr"}},
       }) {
    Host h(k.values, k.components);
    std::vector<std::string> labels = h.Labels();
    for (std::string& l : labels)
      if (l.starts_with("QV_Eqn4") || l.starts_with("LnKeqTermRigElec")) l = l.substr(0, l.find_first_of("[(_", 4));
    EXPECT_EQ(labels, k.labels) << k.values.back().second;
    brindle::testing::CheckEquations(h.problem, {.tolerance = k.tolerance});
  }
}

// A KEQMETHOD outside its valid values names no method under rigorous
// properties: TEQ's equation stands alone, LNKEQ and KEQ get none from the
// calculator and ZEQ keeps its default; under simple properties the
// correlation holds whatever KEQMETHOD says. The host refuses such a value
// from a user: the parameter's valid values are widened here to let it in.
TEST(EquilibriumConstant, AMethodOutsideItsValidValuesNamesNone) {
  for (const auto& [option, labels] : std::vector<std::pair<const char*, std::vector<std::string>>>{
           {"Rigorous", {"QV_Eqn1"}}, {"Simple", {"QV_Eqn1", "LnKeqTermCorr", "KeqTermCorr"}}}) {
    SCOPED_TRACE(option);
    Host h(With(With(kReaction, kCorrelation), {{"CFG.PROPOPTION", option}}));
    auto* method = dynamic_cast<QV_STRINGPARAMETER*>(h.problem.Find("CFG.RXNPARAM(R1).KEQMETHOD"));
    ASSERT_NE(method, nullptr);
    const QV_Value valid = QV_Value::User(QV_StrSetValue("Correlation\"Rigorous\"Table\""));
    const QV_Value table = QV_Value::User(XJValue("Table"));
    ASSERT_EQ(method->VALID().Assign(&valid), QV_ASSIGNED);
    ASSERT_EQ(method->Assign(&table), QV_ASSIGNED);
    ASSERT_EQ(h.problem.Build(), 0) << h.problem.Error();
    EXPECT_EQ(h.Labels(), labels);
    EXPECT_EQ(h.host->EQUILCALC(1).ZEQ("METHANOL").AssignedStatement(), 0);
    brindle::testing::CheckEquations(h.problem);
  }
}

}  // namespace

namespace {

// Each host allocation of a build failed in turn, in each method: the
// retry builds the same rows.
TEST(EquilibriumConstant, EveryFailedAllocationOfABuildIsReported) {
  const Values rigorous = {{"CFG.RXNPARAM(R1).KEQMETHOD", "Rigorous"}};
  for (const auto& [values, components] : std::vector<std::pair<Values, const char*>>{
           {With(kReaction, kCorrelation), "METHANOL\"ETHANOL\"ACETONE\"WATER\""},
           {With(With(kReaction, rigorous), {{"CFG.RXNPARAM(R1).HASIONS", "No"}}), "METHANOL\"ETHANOL\"ACETONE\"WATER\""},
           {With(With(kIonisation, rigorous), {{"CFG.RXNPARAM(R1).HASIONS", "Yes"}}), kIons}}) {
    Host h(values, components);
    const std::vector<std::string> labels = h.Labels();
    brindle::testing::FailEachAllocationOfABuild(h.problem, [&](const std::vector<double>&) {
      EXPECT_EQ(h.Labels(), labels);
    });
  }
}

}  // namespace

namespace {

// The calculator registers its links in the order of its member table: the
// four globals, then the class distribution it is linked to (and does not
// use) before the reaction's indices.
TEST(EquilibriumConstant, RegistersItsLinksInTableOrder) {
  QV_CALCKEQ* calc = brindle::NewInstance<QV_CALCKEQ>();
  ASSERT_NE(calc, nullptr);
  calc->AddRef();  // as a factory does: the last release frees it
  std::vector<std::string> globals, links, own;
  for (const QV_GlobalBase* g : hlx::GlobalLinks(calc)) globals.emplace_back(g->Name());
  for (const QV_ExternalBase* l : calc->Links()) links.emplace_back(l->Name());
  for (const QV_Type* p : calc->ContainedObjects()) own.emplace_back(p->Name());
  EXPECT_EQ(globals, (std::vector<std::string>{"C_TO_K", "GJ_TO_KJ", "HR_TO_S", "R"}));
  EXPECT_EQ(links, (std::vector<std::string>{"CLSDIST", "ICFG", "ICLS", "IRXN", "IRXNCFGMODEL", "IRXNCONCTYPE",
                                             "ISUBCLS", "KEQ", "LNKEQ", "T"}));
  EXPECT_EQ(own, (std::vector<std::string>{"IRXNCFG", "P_REF", "EPS", "G_0", "DG_0", "ZEQ", "TEQ", "STOIC_COEF"}));
  calc->Release();
}

}  // namespace
