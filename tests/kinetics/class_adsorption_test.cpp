// The class-distribution union and its class adsorption models inside the
// reaction enclosure: which sub-classes get a model, the counts of the
// adsorption expression, its scale, the cause of a missing concentration
// type, every Jacobian against central differences over a table of
// configurations, and failed allocations of their builds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "kinetics/reaction_host.h"
#include "kinetics/worked_rates.h"
#include "support/allocation.h"
#include "support/messages.h"
#include "support/model_checks.h"

namespace {

using brindle::testing::Values;
using brindle::testing::With;

// Class 1 of the configuration is generalised LHHW; its sub-class (the
// configuration allows one) reads the vapour's mole fractions, fixed at
// 0.3, 0.2 and 0.1, and has (kOneTerm) one adsorption term over methanol
// and acetone (exponents 1 and 0.5, ln KADS = 1 - 50 / T_K + 0.1 ln T_K +
// 0.001 T_K, power 2).
const Values kClass = {
    {"CLSSET", "1"}, {"CLSDIST(1).IRXNCFG", "CFG"}, {"CLSDIST(1).ICLS", "1"}, {"CFGSET", "1"}, {"ICFG", "1"},
    {"IRXNCFGMODEL(1).IRXNCFG", "CFG"}, {"IRXNCFGMODEL(1).CALCHEATOFREACTION", "No"}, {"CONCSET", "1"},
    {"PHASES", "{Vapor}"}, {"T", "100"}, {"CFG.CALCHEATOFREACTION", "No"}, {"CFG.CLSSET", "{1}"},
    {"CFG.NCONCTYPE", "1"}, {"CFG.ACTIVECONCTYPE(1,1)", "Vapor"}, {"CFG.ACTIVECONCTYPE(1,2)", "Mole fraction"},
    {"CFG.CLSPARAM(1).RXNCLASS", "GLHHW"}, {"CFG.CLSPARAM(1).NSUBCLS", "1"},
    {"CFG.CLSPARAM(1).GLHHW(1).PHASE", "Vapor"},
    {"CFG.CLSPARAM(1).GLHHW(1).CBASIS", "Mole fraction"}, {"CFG.CLSPARAM(1).GLHHW(1).ADS_POWER", "2"},
    {"CFG.CLSPARAM(1).GLHHW(1).CONCUNITCONV1", "1"}, {"DRVFORCE(1).CBASIS", "Mole fraction"},
    {"DRVFORCE(1).Z(METHANOL)", "0.3"}, {"DRVFORCE(1).Z(ETHANOL)", "0.2"}, {"DRVFORCE(1).Z(ACETONE)", "0.1"}};
const Values kOneTerm = {
    {"CFG.CLSPARAM(1).GLHHW(1).NADSTERM", "1"}, {"CFG.CLSPARAM(1).GLHHW(1).KADSCOEF(1,1)", "1"},
    {"CFG.CLSPARAM(1).GLHHW(1).KADSCOEF(1,2)", "-50"}, {"CFG.CLSPARAM(1).GLHHW(1).KADSCOEF(1,3)", "0.1"},
    {"CFG.CLSPARAM(1).GLHHW(1).KADSCOEF(1,4)", "0.001"},
    {"CFG.CLSPARAM(1).GLHHW(1).ADSPARAM(1).ACTIVECOMPS", "{METHANOL,ACETONE}"},
    {"CFG.CLSPARAM(1).GLHHW(1).ADSPARAM(1).EXPONENT(METHANOL)", "1"},
    {"CFG.CLSPARAM(1).GLHHW(1).ADSPARAM(1).EXPONENT(ACETONE)", "0.5"}};
const std::vector<std::string> kHeld = {"DRVFORCE(1).Z(METHANOL)", "DRVFORCE(1).Z(ETHANOL)", "DRVFORCE(1).Z(ACETONE)"};
// A second term over ethanol alone and a third with no component.
const Values kThreeTerms = {{"CFG.CLSPARAM(1).GLHHW(1).NADSTERM", "3"},
                            {"CFG.CLSPARAM(1).GLHHW(1).KADSCOEF(2,1)", "0.5"},
                            {"CFG.CLSPARAM(1).GLHHW(1).ADSPARAM(2).ACTIVECOMPS", "{ETHANOL}"},
                            {"CFG.CLSPARAM(1).GLHHW(1).ADSPARAM(2).EXPONENT(ETHANOL)", "2"},
                            {"CFG.CLSPARAM(1).GLHHW(1).KADSCOEF(3,1)", "-1"}};

// Two terms with different coefficients, components and exponents
// (methanol in both), power 1.5: METHANOL^1.2 ACETONE^0.5, then
// METHANOL^0.7 ETHANOL^2 (component i of methanol, ethanol, acetone).
const double kTwoTermCoefficients[2][4] = {{1.1, -50, 0.1, 0.001}, {0.5, 20, -0.05, 0.0004}}, kTwoTermPower = 1.5;
struct TermFactor {
  int term, comp;
  double exponent;
};
const TermFactor kTwoTermFactors[4] = {{1, 0, 1.2}, {1, 2, 0.5}, {2, 0, 0.7}, {2, 1, 2.0}};
Values TwoTerms() {
  using brindle::testing::Num;
  const char* const comps[3] = {"METHANOL", "ETHANOL", "ACETONE"};
  const std::string g = "CFG.CLSPARAM(1).GLHHW(1).";
  Values v = {{g + "NADSTERM", "2"}, {g + "ADS_POWER", Num(kTwoTermPower)},
              {g + "ADSPARAM(1).ACTIVECOMPS", "{METHANOL,ACETONE}"}, {g + "ADSPARAM(2).ACTIVECOMPS", "{METHANOL,ETHANOL}"}};
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 4; ++j)
      v.push_back({g + "KADSCOEF(" + std::to_string(i + 1) + "," + std::to_string(j + 1) + ")", Num(kTwoTermCoefficients[i][j])});
  for (const TermFactor& f : kTwoTermFactors)
    v.push_back({g + "ADSPARAM(" + std::to_string(f.term) + ").EXPONENT(" + comps[f.comp] + ")", Num(f.exponent)});
  return v;
}

struct Host : brindle::testing::ReactionHost {
  explicit Host(const Values& values) : ReactionHost(values, "METHANOL\"ETHANOL\"ACETONE\"") {}
  QV_ZOTCLSDISTUNION& distribution() { return host->CLSDIST(1); }
};

// One model per sub-class of a generalised LHHW class (the class compared
// ignoring case), each told its configuration (statement 2) and its own
// sub-class number (statement 3); none for any other class, nor for no
// sub-class. The configuration allows one sub-class: its bounds are
// widened here to give two and none.
TEST(ClassDistribution, HoldsOneAdsorptionModelPerSubClass) {
  struct Case {
    const char* rxnClass;
    int subClasses, models;
  };
  for (const Case& k : std::vector<Case>{
           {"GLHHW", 2, 2}, {"glhhw", 1, 1}, {"GLHHW", 0, 0}, {"LHHW", 1, 0}, {"PowerLaw", 1, 0}, {"Equil", 1, 0}}) {
    SCOPED_TRACE(std::string(k.rxnClass) + " " + std::to_string(k.subClasses));
    Values values = kClass;
    std::erase_if(values, [](const auto& v) { return v.first.starts_with("CFG.CLSPARAM(1).GLHHW(1)."); });
    Host h(With(values, {{"CFG.CLSPARAM(1).RXNCLASS", k.rxnClass}}));
    auto* subClasses = dynamic_cast<QV_INTEGERPARAMETER*>(h.problem.Find("CFG.CLSPARAM(1).NSUBCLS"));
    ASSERT_NE(subClasses, nullptr);
    const QV_Value lower = QV_Value::User(XJValue(0)), upper = QV_Value::User(XJValue(2));
    subClasses->LOWER().Assign(&lower);
    subClasses->UPPER().Assign(&upper);
    std::string error;
    ASSERT_TRUE(h.problem.SetValue("CFG.CLSPARAM(1).NSUBCLS", std::to_string(k.subClasses), &error)) << error;
    ASSERT_EQ(h.problem.Build(), 0) << h.problem.Error();
    QV_ZOTCLSDISTUNION& u = h.distribution();
    EXPECT_EQ(u.QV_GLHHW_SET1.v(), QV_IntSetValue(1, k.models));
    EXPECT_EQ(u.GLHHW.ContainedObjects().size(), static_cast<std::size_t>(k.models));
    for (int s = 1; s <= k.models; ++s) {
      SCOPED_TRACE(s);
      EXPECT_EQ(u.GLHHW(s).ISUBCLS.v(), s);
      EXPECT_EQ(u.GLHHW(s).ISUBCLS.AssignedStatement(), 3);
      EXPECT_EQ(u.GLHHW(s).IRXNCFG.Dereference(), h.cfg);
    }
  }
}

// Two equations per term, one concentration per component, one factor per
// term component and the expression (QV_Eqn6 without terms).
// Two terms with different coefficients, components and exponents (methanol
// in both), at distinct values of every variable of the expression: each
// row by hand, with the concentration offset and factor of the sub-class.
TEST(ClassDistribution, EveryRowAtWorkedValues) {
  using brindle::testing::Num;
  using brindle::testing::WorkedRow;
  const std::string g = "CFG.CLSPARAM(1).GLHHW(1).", m = "CLSDIST(1).GLHHW(1).";
  const double t = 87.5, tk = t + 273.15, ccv1 = 1.7, ccv2 = 0.03, ads = 1.45, adsScale = 1.3;
  const auto& k = kTwoTermCoefficients;
  const double lnk[2] = {0.9, -0.4}, kads[2] = {2.2, 0.65};
  const char* const comps[3] = {"METHANOL", "ETHANOL", "ACETONE"};
  const double conc[3] = {0.31, 0.17, 0.093}, cu[3] = {0.21, 0.115, 0.067};
  // The factors of kTwoTermFactors, in its order.
  const double value[4] = {0.33, 0.52, 0.18, 0.047};
  Values worked = With(TwoTerms(), {{"T", Num(t)}, {g + "CONCUNITCONV1", Num(ccv1)}, {g + "CONCUNITCONV2", Num(ccv2)},
                                    {m + "ADSEXPRESS", Num(ads)}, {m + "ADSSCALE", Num(adsScale)}});
  for (int i = 0; i < 2; ++i) {
    const std::string n = std::to_string(i + 1);
    worked.insert(worked.end(), {{m + "LNKADS(" + n + ")", Num(lnk[i])}, {m + "KADS(" + n + ")", Num(kads[i])}});
  }
  for (int i = 0; i < 3; ++i)
    worked.insert(worked.end(), {{std::string("DRVFORCE(1).CONC(") + comps[i] + ")", Num(conc[i])},
                                 {m + "CONCUSER(" + comps[i] + ")", Num(cu[i])}});
  for (int n = 0; n < 4; ++n) {
    const TermFactor& f = kTwoTermFactors[n];
    worked.push_back({m + "ADSCOMPDRVFORCETERM(" + std::to_string(f.term) + "," + comps[f.comp] + ")", Num(value[n])});
  }
  Host h(With(With(kClass, kOneTerm), worked));
  std::vector<WorkedRow> expected;
  for (int i = 0; i < 2; ++i) {
    expected.push_back({"LnKadsTerm", lnk[i] - ((tk * k[i][3] + k[i][2] * std::log(tk)) + (k[i][1] / tk + k[i][0]))});
    expected.push_back({"KadsTerm", kads[i] - std::exp(lnk[i])});
  }
  // The components of the terms in term order: methanol, acetone, ethanol.
  for (int i : {0, 2, 1}) expected.push_back({"QV_Eqn3", cu[i] - (conc[i] - ccv2) / ccv1});
  for (int n = 0; n < 4; ++n)
    expected.push_back({"QV_Eqn4", 1 - value[n] / std::pow(cu[kTwoTermFactors[n].comp], kTwoTermFactors[n].exponent)});
  const double sum = kads[0] * value[0] * value[1] + kads[1] * value[2] * value[3];
  expected.push_back({"AdsExpressTerm", ads - std::pow(sum, kTwoTermPower) / adsScale});
  brindle::testing::ExpectOwnRows(h, h.distribution().GLHHW(1), expected);
  // The adsorption sum of the expression, as its set function gives it.
  EXPECT_NEAR(h.distribution().GLHHW(1).Sigma139072448(), sum, 1e-15 * sum);
}

TEST(ClassDistribution, CountsOfTheAdsorptionExpression) {
  struct Case {
    Values settings;
    int equations, entries;
  };
  for (const Case& k : std::vector<Case>{{kOneTerm, 7, 33},
                                         {With(kOneTerm, kThreeTerms), 13, 69},
                                         {{{"CFG.CLSPARAM(1).GLHHW(1).NADSTERM", "0"}}, 1, 1},
                                         {{{"CFG.CLSPARAM(1).GLHHW(1).NADSTERM", "-1"}}, 1, 1}}) {
    Host h(With(kClass, k.settings));
    EXPECT_EQ(h.distribution().GLHHW(1).m_LocalEqnCount, k.equations);
    EXPECT_EQ(h.distribution().GLHHW(1).m_LocalNZCount, k.entries);
  }
}

// The first scales of each unit: in partial pressures of N/sqm each
// term's constant at 25 C and the expression at 25 C with every factor 1e5
// (worked out apart from the code); 1 in bar and in mole fractions. Every
// factor of a component outside its term stays fixed at 1; the terms'
// own are free.
TEST(ClassDistribution, FirstScalesOfEachUnit) {
  const std::string g = "CFG.CLSPARAM(1).GLHHW(1).", m = "CLSDIST(1).GLHHW(1).";
  const Values pressures = {{g + "CBASIS", "Partial pressure"}, {"CFG.ACTIVECONCTYPE(1,2)", "Partial pressure"},
                            {"DRVFORCE(1).CBASIS", "Partial pressure"}};
  struct Case {
    Values settings;
    double terms[2], scale;
  };
  for (const Case& k : std::vector<Case>{
           {With(pressures, {{g + "PRESUNIT", "N/sqm"}}), {6.050911064161104, 1.4940050888782335}, 3.2475399241679346e+20},
           {With(pressures, {{g + "PRESUNIT", "bar"}}), {1, 1}, 1},
           {{}, {1, 1}, 1}}) {
    SCOPED_TRACE(::testing::PrintToString(k.settings));
    Host h(With(With(kClass, TwoTerms()), k.settings));
    QV_GLHHWCLSDIST& c = h.distribution().GLHHW(1);
    for (int t = 1; t <= 2; ++t) EXPECT_NEAR(c.KADTERMSCALE(t).fv(), k.terms[t - 1], 1e-12 * k.terms[t - 1]) << t;
    EXPECT_NEAR(c.ADSSCALE.fv(), k.scale, 1e-12 * k.scale);
    for (const auto& [term, comp, free] : std::vector<std::tuple<int, const char*, bool>>{
             {1, "METHANOL", true}, {1, "ETHANOL", false}, {1, "ACETONE", true},
             {2, "METHANOL", true}, {2, "ETHANOL", true}, {2, "ACETONE", false}}) {
      SCOPED_TRACE(std::to_string(term) + comp);
      EXPECT_EQ(c.ADSCOMPDRVFORCETERM(term, comp).SPEC().Spec(), free ? QV_SPECFREE : QV_SPECFIXED);
      if (!free) {
        EXPECT_EQ(c.ADSCOMPDRVFORCETERM(term, comp).fv(), 1.0);
      }
    }
  }
}

// Without a concentration type of the sub-class's phase and basis the
// build fails and says why.
TEST(ClassDistribution, AMissingConcentrationTypeIsNamed) {
  Host h(With(kClass, kOneTerm));
  std::string error;
  ASSERT_TRUE(h.problem.SetValue("CFG.ACTIVECONCTYPE(1,1)", "Liquid", &error)) << error;
  brindle::testing::PrintedMessages messages;
  EXPECT_LT(h.problem.Build(), 0);
  EXPECT_NE(messages.text.find("GLHHWCLSDIST: no concentration type of the configuration has the sub-class's phase "
                               "'Vapor' and basis 'Mole fraction'"),
            std::string::npos)
      << messages.text;
}

TEST(ClassDistribution, EveryConfigurationPassesTheChecks) {
  for (const Values& k : std::vector<Values>{
           kOneTerm,
           With(kOneTerm, kThreeTerms),
           {{"CFG.CLSPARAM(1).GLHHW(1).NADSTERM", "0"}},
           With(kOneTerm, {{"CFG.POWMETHOD", "Procedure"}}),
           With(kOneTerm, {{"CFG.CLSPARAM(1).GLHHW(1).CONCUNITCONV1", "2"},
                           {"CFG.CLSPARAM(1).GLHHW(1).CONCUNITCONV2", "0.05"}}),
       }) {
    SCOPED_TRACE(k.back().first + "=" + k.back().second);
    Host h(With(kClass, k));
    brindle::testing::CheckEquations(h.problem, {.held = kHeld});
  }
}

TEST(ClassDistribution, EveryFailedAllocationOfABuildIsReported) {
  Host h(With(With(kClass, kOneTerm), kThreeTerms));
  const int rows = h.problem.EquationCount();
  brindle::testing::FailEachAllocationOfABuild(h.problem, [&](const std::vector<double>&) {
    EXPECT_EQ(h.problem.EquationCount(), rows);
  });
}

}  // namespace
