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
#include "hlxexp/solver.h"
#include "hlxexp/structure.h"
#include "kinetics/plug_rate_models.h"
#include "kinetics/rate_models.h"
#include "kinetics/reaction_host.h"
#include "kinetics/worked_rates.h"
#include "support/allocation.h"
#include "support/model_checks.h"
#include "support/property_models.h"

namespace {

using brindle::testing::Values;
using brindle::testing::With;

// The configuration, as a path prefix of the instance's members is given.
Values Configuration() {
  return {{"CFG.RXNSET", "{R1}"},
          {"CFG.RXNLIST(1)", "R1"},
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
// them, and the problem is built (or, told so, fails to set up).
template <class T>
struct Hosted {
  QV_ZOTRXNCFG* cfg = brindle::NewInstance<QV_ZOTRXNCFG>();
  T* model = brindle::NewInstance<T>();
  hlx::Problem problem{model};
  Hosted(const Values& values, const char* components = "BENZENE\"TOLUENE\"", bool setsUp = true) {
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
      LocateReactionModels();
    }
    for (const auto& [path, value] : values) EXPECT_TRUE(problem.SetValue(path, value, &error)) << path << ": " << error;
    if (setsUp)
      EXPECT_EQ(problem.Build(), 0) << problem.Error();
    else
      EXPECT_LT(problem.Build(), 0);
  }
  // The host's part: every reaction model of the problem takes the first
  // configuration model (its ICFG, which no model assigns).
  void LocateReactionModels() {
    std::string error;
    for (QV_ModelType* m : problem.Models()) {
      if (dynamic_cast<QV_ZOTRXNBASEMODEL*>(m) == nullptr || m == problem.Top()) continue;
      EXPECT_TRUE(problem.SetValue(hlx::Problem::PathOf(m, problem.Top()) + ".ICFG", "1", &error)) << error;
    }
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

// The rate models' own settings, and the same at fixed state.
const Values kRate = With(Configuration(), {{"IRXNCFG", "CFG"}, {"PHASE", "Vapor"}});
// Heats of reaction from simple properties (the rigorous calculator's
// stoichiometric mixtures are not this file's concern).
const Values kHeat = {{"CFG.CALCHEATOFREACTION", "Yes"}, {"CFG.PROPOPTION", "Simple"}};
const Values kFixedState = {{"T.SPEC", "Fixed"},         {"T", "100"},           {"P.SPEC", "Fixed"},
                            {"P", "2"},                  {"Z(BENZENE).SPEC", "Fixed"}, {"Z(BENZENE)", "0.4"},
                            {"Z(TOLUENE).SPEC", "Fixed"}, {"Z(TOLUENE)", "0.6"}};

// The rows a model registered, by label, in order.
std::vector<std::string> LabelsOf(const hlx::Problem& problem, const QV_ModelType* model, int group = -1) {
  std::vector<std::string> out;
  for (const auto& r : problem.Rows())
    if (r.model == model && (group < 0 || r.group == group)) out.push_back(r.label);
  return out;
}
int RowOf(const hlx::Problem& problem, const QV_ModelType* model, const std::string& label, int nth = 0) {
  for (std::size_t i = 0; i < problem.Rows().size(); ++i)
    if (problem.Rows()[i].model == model && problem.Rows()[i].label == label && nth-- == 0) return static_cast<int>(i);
  return -1;
}
std::vector<double> Entries(hlx::Problem& problem, int row) {
  std::vector<double> values, out;
  EXPECT_TRUE(problem.Jacobian(values)) << problem.Error();
  for (std::size_t k = 0; k < problem.Pattern().size(); ++k)
    if (problem.Pattern()[k].row == row) out.push_back(values[k]);
  return out;
}

// ------------------------------------------------------------ distribution

// Which class array has its element and whether the zero-rate equation
// stands, over the class name (letters compared ignoring case) and the
// three statuses of the reaction: the configuration's, the configuration
// model's and the reaction model's. The class comes from the configuration
// (statement 5) unless the user names one; the element of the class gets
// the union's configuration (statements 9 to 12). A generalised LHHW or
// equilibrium rate model made for this power-law configuration cannot set
// its equations up (it finds no class parameters): only the assignments
// are looked at then.
TEST(ReactionDistribution, ClassAndStatusMatrix) {
  struct Case {
    const char* rxnClass;  // the union's own (a user's value), "" for the configuration's, or its LHHW
    const char* parameter;
    const char* model;
    const char* own;
    int element;  // the class array that has one: 0 POWERLAW, 1 LHHW, 2 GLHHW, 3 EQUIL; -1 none
    int equations;  // -1: the rate model cannot set up
  };
  const Case cases[] = {
      {"", "On", "On", "On", 0, 0},         {"powerlaw", "On", "On", "On", 0, 0},
      {"", "Off", "On", "On", -1, 1},       {"", "On", "OFF", "On", -1, 1},
      {"", "On", "On", "off", -1, 1},       {"Bogus", "On", "On", "On", -1, 0},
      {"Bogus", "On", "Off", "On", -1, 1},  {"LHHW-config", "On", "On", "On", 1, 0},
      {"glhhw", "On", "On", "On", 2, -1},   {"Equil", "On", "On", "On", 3, -1},
      {"Equil", "On", "On", "Off", -1, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.rxnClass) + "/" + k.parameter + "/" + k.model + "/" + k.own);
    Values v = With(kRate, {{"CFG.RXNPARAM(R1).STATUS", k.parameter},
                            {"IRXNCFGMODEL(1).RXNSTATUS(R1)", k.model},
                            {"IRXNMODEL.RXNSTATUS(R1)", k.own},
                            {"IRXNMODEL.RATE(R1)", "2.5"}});
    const bool configured = *k.rxnClass == '\0' || std::string(k.rxnClass) == "LHHW-config";
    if (std::string(k.rxnClass) == "LHHW-config")
      v.push_back({"CFG.RXNPARAM(R1).RXNCLASS", "LHHW"});  // the class the configuration gives
    else if (!configured)
      v.push_back({"IRXNMODEL.RXNDIST(R1).RXNCLASS", k.rxnClass});
    Hosted<QV_ZOTRXNRATE> h(v, "BENZENE\"TOLUENE\"", k.equations >= 0);
    QV_ZOTRXNDISTUNION& u = h.model->IRXNMODEL.RXNDIST("R1");
    if (configured) {
      EXPECT_STREQ(u.RXNCLASS.String(), h.cfg->RXNPARAM("R1").RXNCLASS.String());
      EXPECT_EQ(u.RXNCLASS.AssignedStatement(), 5);
    }
    const QV_INTEGERSET* sets[4] = {&u.QV_POWERLAW_SET1, &u.QV_LHHW_SET1, &u.QV_GLHHW_SET1, &u.QV_EQUIL_SET1};
    const std::size_t elements[4] = {u.POWERLAW.ContainedObjects().size(), u.LHHW.ContainedObjects().size(),
                                     u.GLHHW.ContainedObjects().size(), u.EQUIL.ContainedObjects().size()};
    for (int c = 0; c < 4; ++c) {
      SCOPED_TRACE(c);
      EXPECT_EQ(sets[c]->v().SetSize(), c == k.element ? 1 : 0);
      EXPECT_EQ(elements[c], c == k.element ? 1u : 0u);
    }
    QV_GLOBALSTRUCTUREREFNAME<QV_ZOTRXNCFG>* const references[4] = {
        k.element == 0 ? &u.POWERLAW(1).IRXNCFG : nullptr, k.element == 1 ? &u.LHHW(1).IRXNCFG : nullptr,
        k.element == 2 ? &u.GLHHW(1).IRXNCFG : nullptr, k.element == 3 ? &u.EQUIL(1).IRXNCFG : nullptr};
    if (k.element >= 0) {
      EXPECT_EQ(references[k.element]->Dereference(), h.cfg);
    }
    if (k.equations >= 0) {
      EXPECT_EQ(u.m_LocalEqnCount, k.equations);
    }
    if (k.equations == 1) {
      const int row = RowOf(h.problem, &u, "QV_Eqn1");
      ASSERT_GE(row, 0);
      EXPECT_DOUBLE_EQ(h.Residuals()[static_cast<std::size_t>(row)], 2.5);
      EXPECT_EQ(Entries(h.problem, row), std::vector<double>{1.0});
    }
  }
}

// A reaction one of whose components is missing from the model's list is
// switched off there by the union; an empty component set leaves it on.
TEST(ReactionDistribution, AReactionOverComponentsTheModelLacksIsOff) {
  for (const auto& [comps, status] : std::vector<std::pair<const char*, const char*>>{
           {"{BENZENE,ETHANOL}", "Off"}, {"{}", "On"}, {"{BENZENE,TOLUENE}", "On"}}) {
    SCOPED_TRACE(comps);
    Hosted<QV_ZOTRXNRATE> h(With(kRate, {{"CFG.RXNPARAM(R1).RXNCOMPS", comps}}));
    QV_ZOTRXNDISTUNION& u = h.model->IRXNMODEL.RXNDIST("R1");
    EXPECT_STREQ(h.model->IRXNMODEL.RXNSTATUS("R1").String(), status);
    EXPECT_EQ(h.model->IRXNMODEL.RXNSTATUS("R1").AssignedStatement(), std::string(status) == "Off" ? 8 : 7);
    EXPECT_EQ(u.m_LocalEqnCount, std::string(status) == "Off" ? 1 : 0);
    EXPECT_EQ(u.POWERLAW.ContainedObjects().size(), std::string(status) == "Off" ? 0u : 1u);
  }
}

// A union on its own, told no reaction: its class is the empty text
// (statement 6), no class array has an element and it has no equation.
TEST(ReactionDistribution, WithoutAReactionItNamesNoClass) {
  auto* u = brindle::NewInstance<QV_ZOTRXNDISTUNION>();
  hlx::Problem problem(u);
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  EXPECT_STREQ(u->RXNCLASS.String(), "");
  EXPECT_EQ(u->RXNCLASS.AssignedStatement(), 6);
  for (const QV_INTEGERSET* set : {&u->QV_POWERLAW_SET1, &u->QV_LHHW_SET1, &u->QV_GLHHW_SET1, &u->QV_EQUIL_SET1})
    EXPECT_EQ(set->v().SetSize(), 0);
  EXPECT_EQ(u->m_LocalEqnCount, 0);
}

// A status changed after the set-up: the host sets the equations up again
// before it evaluates, and every walk agrees with the new set-up.
TEST(ReactionDistribution, AStatusChangedAfterSetUpIsSetUpAgain) {
  Hosted<QV_ZOTRXNRATE> h(kRate);
  const std::size_t rows = h.problem.Rows().size();
  std::string error;
  ASSERT_TRUE(h.problem.SetValue("IRXNCFGMODEL(1).RXNSTATUS(R1)", "Off", &error)) << error;
  std::vector<double> r, j;
  ASSERT_TRUE(h.problem.Residuals(r)) << h.problem.Error();
  ASSERT_TRUE(h.problem.Jacobian(j)) << h.problem.Error();
  EXPECT_EQ(h.model->IRXNMODEL.RXNDIST("R1").m_LocalEqnCount, 1);
  EXPECT_LT(h.problem.Rows().size(), rows);  // the rate model's rows are gone, one zero-rate row came
  EXPECT_EQ(r.size(), h.problem.Rows().size());
}

// ------------------------------------------------------------ reaction model

// Two phases and three components: the molar weight, generation-rate and
// heat rows by hand, and 2 + 6 + 3 equations of its own.
TEST(ReactionModel, HandRowsAndCounts) {
  const Values twoPhases = {
      {"CFG.ACTIVEPHASE", "{Vapor,Liquid}"},
      {"CFG.CALCHEATOFREACTION", "Yes"},
      {"CFG.PROPOPTION", "Simple"},
      {"CFG.RXNPARAM(R1).RXNCOMPS", "{BENZENE,TOLUENE}"},
      {"CFG.CSTOICH(Liquid,BENZENE).ACTIVERXN", "{}"},
      {"CFG.CSTOICH(Liquid,TOLUENE).ACTIVERXN", "{}"},
      {"CFG.CSTOICH(Vapor,ETHANOL).ACTIVERXN", "{}"},
      {"CFG.CSTOICH(Liquid,ETHANOL).ACTIVERXN", "{}"},
      {"IRXNMODEL.MW(Vapor)", "17.6"},
      {"IRXNMODEL.Z(Vapor,BENZENE)", "0.5"},
      {"IRXNMODEL.Z(Vapor,TOLUENE)", "0.3"},
      {"IRXNMODEL.Z(Vapor,ETHANOL)", "0.2"},
      {"IRXNCFGMODEL(1).MWS(BENZENE)", "16"},
      {"IRXNCFGMODEL(1).MWS(TOLUENE)", "28"},
      {"IRXNCFGMODEL(1).MWS(ETHANOL)", "30"},
      {"IRXNMODEL.COMPRATE(Vapor,BENZENE)", "1"},
      {"IRXNCFGMODEL(1).HOMFRACREAC", "1"},
      {"IRXNMODEL.HOLDUP(Vapor)", "1"},
      {"IRXNCFGMODEL(1).TOTALACT(R1)", "1"},
      {"IRXNMODEL.RATE(R1)", "2"},
      {"IRXNMODEL.QRXNCORRPHASE(Vapor)", "0.5"},
      {"IRXNCFGMODEL(1).DHRXNCORRPHASE(Vapor,R1)", "0.1"}};
  Hosted<QV_ZOTRXNRATE> h(With(kRate, twoPhases), "BENZENE\"TOLUENE\"ETHANOL\"");
  QV_ZOTRXNMODEL* m = &h.model->IRXNMODEL;
  EXPECT_EQ(m->m_LocalEqnCount, 11);
  const std::vector<double> r = h.Residuals();
  const int mw = RowOf(h.problem, m, "QV_Eqn1"), rate = RowOf(h.problem, m, "QV_Eqn2"),
            heat = RowOf(h.problem, m, "QV_Eqn3");
  ASSERT_GE(mw, 0);
  ASSERT_GE(rate, 0);
  ASSERT_GE(heat, 0);
  EXPECT_NEAR(r[static_cast<std::size_t>(mw)], 17.6 - (8 + 8.4 + 6), 1e-12);
  EXPECT_NEAR(r[static_cast<std::size_t>(rate)], 1 - (1 * 1) * (1 * 2 * -1), 1e-12);
  EXPECT_NEAR(r[static_cast<std::size_t>(heat)], 0.5 - 0.1 * 2 * 1, 1e-12);
  // MW: the sum of Z; each Z: MW; then per component -Z (for MWS), -MWS (for Z).
  EXPECT_EQ(Entries(h.problem, mw), (std::vector<double>{1.0, 17.6, 17.6, 17.6, -0.5, -16, -0.3, -28, -0.2, -30}));
  // The first rows of the generation rates stand components outermost.
  EXPECT_EQ(LabelsOf(h.problem, m, m->m_GroupBase + 2),
            std::vector<std::string>(6, "QV_Eqn2"));
  EXPECT_EQ(LabelsOf(h.problem, m, m->m_GroupBase + 3),
            (std::vector<std::string>{"QV_Eqn3", "QV_Eqn3", "QV_Eqn4"}));
}

// Two phases each with a reaction of its own coefficients, three
// components at mole fractions that differ between the phases and sum to
// no 1, every value distinct: each row of both heat cases by hand.
TEST(ReactionModel, EveryRowAtWorkedValues) {
  const char* const comps[3] = {"BENZENE", "TOLUENE", "ETHANOL"};
  const char* const phases[2] = {"Vapor", "Liquid"};
  const double mw[2] = {17.6, 41.3}, mws[3] = {78.1, 92.1, 46.1};
  const double z[2][3] = {{0.5, 0.3, 0.25}, {0.15, 0.6, 0.2}};
  const double comprate[2][3] = {{1.3, -0.4, 0.07}, {0.21, 0.9, -0.05}};
  // The reaction's coefficients per phase (0: not active there).
  const double coef[2][3] = {{-1, 1, 0}, {0, 0.7, 0}};
  const double homfrac = 0.9, holdup[2] = {0.6, 0.35}, totalact = 0.8, rate = 2.5;
  const double qphase[2] = {0.5, 0.12}, dh[2] = {0.1, -0.03}, q = 0.7;
  Values worked = {{"CFG.ACTIVEPHASE", "{Vapor,Liquid}"},
                   {"CFG.PROPOPTION", "Simple"},
                   {"CFG.RXNPARAM(R1).RXNCOMPS", "{BENZENE,TOLUENE}"},
                   {"CFG.CSTOICH(Liquid,BENZENE).ACTIVERXN", "{}"},
                   {"CFG.CSTOICH(Liquid,TOLUENE).ACTIVERXN", "{R1}"},
                   {"CFG.CSTOICH(Liquid,TOLUENE).COEF(R1)", "0.7"},
                   {"CFG.CSTOICH(Vapor,ETHANOL).ACTIVERXN", "{}"},
                   {"CFG.CSTOICH(Liquid,ETHANOL).ACTIVERXN", "{}"},
                   {"IRXNCFGMODEL(1).HOMFRACREAC", "0.9"},
                   {"IRXNCFGMODEL(1).TOTALACT(R1)", "0.8"},
                   {"IRXNMODEL.RATE(R1)", "2.5"},
                   {"IRXNMODEL.QRXNCORR", "0.7"}};
  for (int p = 0; p < 2; ++p) {
    const std::string ph = phases[p];
    worked.insert(worked.end(), {{"IRXNMODEL.MW(" + ph + ")", brindle::testing::Num(mw[p])},
                                 {"IRXNMODEL.HOLDUP(" + ph + ")", brindle::testing::Num(holdup[p])},
                                 {"IRXNMODEL.QRXNCORRPHASE(" + ph + ")", brindle::testing::Num(qphase[p])},
                                 {"IRXNCFGMODEL(1).DHRXNCORRPHASE(" + ph + ",R1)", brindle::testing::Num(dh[p])}});
    for (int c = 0; c < 3; ++c)
      worked.insert(worked.end(),
                    {{"IRXNMODEL.Z(" + ph + "," + comps[c] + ")", brindle::testing::Num(z[p][c])},
                     {"IRXNMODEL.COMPRATE(" + ph + "," + comps[c] + ")", brindle::testing::Num(comprate[p][c])}});
  }
  for (int c = 0; c < 3; ++c) worked.push_back({std::string("IRXNCFGMODEL(1).MWS(") + comps[c] + ")", brindle::testing::Num(mws[c])});
  std::vector<brindle::testing::WorkedRow> rows;
  for (int p = 0; p < 2; ++p)
    rows.push_back({"QV_Eqn1", mw[p] * (z[p][0] + z[p][1] + z[p][2]) -
                                   (mws[0] * z[p][0] + mws[1] * z[p][1] + mws[2] * z[p][2])});
  for (int c = 0; c < 3; ++c)
    for (int p = 0; p < 2; ++p)
      rows.push_back({"QV_Eqn2", comprate[p][c] - homfrac * holdup[p] * totalact * rate * coef[p][c]});
  for (const bool heat : {true, false}) {
    SCOPED_TRACE(heat ? "heats" : "no heats");
    Hosted<QV_ZOTRXNRATE> h(With(With(kRate, worked), {{"CFG.CALCHEATOFREACTION", heat ? "Yes" : "No"}}),
                            "BENZENE\"TOLUENE\"ETHANOL\"");
    std::vector<brindle::testing::WorkedRow> expected = rows;
    for (int p = 0; p < 2; ++p)
      expected.push_back(heat ? brindle::testing::WorkedRow{"QV_Eqn3", qphase[p] - dh[p] * rate * holdup[p]}
                              : brindle::testing::WorkedRow{"QV_Eqn5", qphase[p]});
    expected.push_back(heat ? brindle::testing::WorkedRow{"QV_Eqn4", q - qphase[0] - qphase[1]}
                            : brindle::testing::WorkedRow{"QV_Eqn6", q});
    brindle::testing::ExpectOwnRows(h.problem, h.model->IRXNMODEL, expected);
    if (!heat) continue;
    // The set functions, on the phase and the component of the caller's
    // loops, at the same values.
    using brindle::testing::StandingOn;
    QV_ZOTRXNMODEL& m = h.model->IRXNMODEL;
    QV_StringSetIter vapor = StandingOn("Vapor"), liquid = StandingOn("Liquid");
    QV_StringSetIter benzene = StandingOn("BENZENE"), toluene = StandingOn("TOLUENE"), ethanol = StandingOn("ETHANOL");
    struct Case {
      const char* call;
      double value, expected;
    };
    for (const Case& k : std::vector<Case>{
             {"Sigma139397792(Vapor)", m.Sigma139397792(vapor), z[0][0] + z[0][1] + z[0][2]},
             {"Sigma139397792(Liquid)", m.Sigma139397792(liquid), z[1][0] + z[1][1] + z[1][2]},
             {"Sigma139398384(Liquid)", m.Sigma139398384(liquid), mws[0] * z[1][0] + mws[1] * z[1][1] + mws[2] * z[1][2]},
             {"Sigma139401096(BENZENE, Vapor)", m.Sigma139401096(benzene, vapor), coef[0][0] * rate * totalact},
             {"Sigma139401096(TOLUENE, Liquid)", m.Sigma139401096(toluene, liquid), coef[1][1] * rate * totalact},
             {"Sigma139401096(ETHANOL, Vapor)", m.Sigma139401096(ethanol, vapor), 0.0},
             {"Sigma139403856(Vapor)", m.Sigma139403856(vapor), holdup[0] * rate * dh[0]},
             {"Sigma139403856(Liquid)", m.Sigma139403856(liquid), holdup[1] * rate * dh[1]},
             {"Sigma139405464()", m.Sigma139405464(), qphase[0] + qphase[1]}})
      EXPECT_NEAR(k.value, k.expected, 1e-14 * std::fabs(k.expected)) << k.call;
  }
}

// Nothing of the reaction model assigns ICFG, the position of its
// configuration model in IRXNCFGMODEL: the host gives it (the fixture
// above gives every reaction model 1), and without it the parameter keeps
// its default.
TEST(ReactionModel, LeavesItsConfigurationIndexToTheHost) {
  auto* rxn = brindle::NewInstance<QV_ZOTRXNMODEL>();
  ASSERT_NE(rxn, nullptr);
  hlx::Problem problem(rxn);
  problem.Build();
  EXPECT_EQ(rxn->ICFG.v(), 0);
  EXPECT_EQ(rxn->ICFG.AssignedStatement(), 0);
  EXPECT_EQ(rxn->ICFG.AssignmentCount(), 0);
}

// The heat rows follow the switch of the configuration model at ICFG, not
// the configuration's, where the two differ; the rate model's own link of
// the reference heats follows the configuration's (the structure its
// IRXNCFG names).
TEST(ReactionModel, HeatRowsFollowTheConfigurationModelsSwitch) {
  struct Case {
    const char* configuration;
    const char* model;
    std::vector<std::string> labels;
    double first;  // the first heat row's residual
    std::vector<std::string> rateLinks;  // the rate model's reference-heat group
  };
  const Case cases[] = {
      // QRXNCORRPHASE(Vapor) - DHRXNCORRPHASE(Vapor,R1) * RATE(R1) * HOLDUP(Vapor) = 0.5 - 0.1 * 2 * 1.
      {"No", "Yes", {"QV_Eqn3", "QV_Eqn4"}, 0.3, {}},
      // QRXNCORRPHASE(Vapor) = 0.
      {"Yes", "No", {"QV_Eqn5", "QV_Eqn6"}, 0.5, {"QV_Eqn13"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    Hosted<QV_ZOTRXNRATE> h(With(kRate, {{"CFG.CALCHEATOFREACTION", c.configuration},
                                         {"CFG.PROPOPTION", "Simple"},
                                         {"IRXNCFGMODEL(1).CALCHEATOFREACTION", c.model},
                                         {"IRXNCFGMODEL(1).DHRXNCORRPHASE(Vapor,R1)", "0.1"},
                                         {"IRXNMODEL.HOLDUP(Vapor)", "1"},
                                         {"IRXNMODEL.RATE(R1)", "2"},
                                         {"IRXNMODEL.QRXNCORRPHASE(Vapor)", "0.5"},
                                         {"DHRXNREF(R1)", "3"},
                                         {"IRXNCFGMODEL(1).DHRXNREF(R1)", "1"}}));
    QV_ZOTRXNMODEL* m = &h.model->IRXNMODEL;
    EXPECT_EQ(LabelsOf(h.problem, m, m->m_GroupBase + 3), c.labels);
    const int heat = RowOf(h.problem, m, c.labels[0]);
    ASSERT_GE(heat, 0);
    EXPECT_NEAR(h.Residuals()[static_cast<std::size_t>(heat)], c.first, 1e-12);
    EXPECT_EQ(LabelsOf(h.problem, h.model, h.model->m_GroupBase + 11), c.rateLinks);
    if (!c.rateLinks.empty()) {
      // DHRXNREF(R1) - IRXNCFGMODEL(1).DHRXNREF(R1) = 3 - 1.
      const int link = RowOf(h.problem, h.model, c.rateLinks[0]);
      ASSERT_GE(link, 0);
      EXPECT_NEAR(h.Residuals()[static_cast<std::size_t>(link)], 2.0, 1e-12);
    }
  }
}

// ------------------------------------------------------------ rate models

// The twelve groups of the single-point model and of its slot variant (the
// last two the other way round), by label; the procedure calls with their
// identifiers, the liquid density for any of the liquids.
TEST(RateModels, TwelveGroupsAndTheirCalls) {
  const Values heatAndCatalyst = With(kHeat, {{"SOLIDCATALYSTPRESENT", "Yes"}});
  const std::vector<std::vector<std::string>> single = {
      {"QV_Eqn1[1_1]", "QV_Eqn1[1_2]"}, {"QV_Eqn2", "QV_Eqn2"}, {"QV_Eqn3", "QV_Eqn4"}, {"QV_Eqn5"},
      {"QV_Eqn6"}, {"QV_Eqn7"}, {"QV_Eqn9[1]"}, {"QV_Eqn10", "QV_Eqn10"}, {"QV_Eqn11"},
      {"QV_Eqn12", "QV_Eqn12"}, {"QV_Eqn13"}, {"QV_Eqn14"}};
  auto expect = [&](auto& h, const std::vector<std::vector<std::string>>& groups) {
    for (int g = 1; g <= 12; ++g)
      EXPECT_EQ(LabelsOf(h.problem, h.model, h.model->m_GroupBase + g), groups[static_cast<std::size_t>(g - 1)]) << g;
  };
  {
    Hosted<QV_ZOTRXNRATE> h(With(kRate, heatAndCatalyst));
    expect(h, single);
    std::vector<std::pair<int, int>> calls;
    for (const auto& c : h.model->ProcCalls()) calls.emplace_back(c.callId, c.group - h.model->m_GroupBase);
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{139494336, 1}, {139499632, 7}}));
  }
  {
    std::vector<std::vector<std::string>> custom = single;
    custom[10] = {"QV_Eqn13"};
    custom[11] = {"QV_Eqn14"};
    Hosted<QV_ZOTRXNRATECUSTOM> h(With(kRate, heatAndCatalyst));
    expect(h, custom);
    // g+11 is the heat correction, g+12 the reference heats.
    std::vector<std::pair<int, int>> calls;
    for (const auto& c : h.model->ProcCalls()) calls.emplace_back(c.callId, c.group - h.model->m_GroupBase);
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{139518600, 1}, {139522776, 7}}));
  }
  for (const char* liquid : {"Liquid", "Liquid2"}) {
    Hosted<QV_ZOTRXNRATE> h(With(kRate, {{"PHASE", liquid}}));
    EXPECT_EQ(h.model->ProcCalls().back().callId, 139498720) << liquid;
  }
}

// Every link row of the single-point rate model, each side at a value of
// its own (two components, a solid catalyst, heats of reaction): the
// model's own rows against their residuals by hand.
TEST(RateModels, EveryLinkRowAtWorkedValues) {
  using brindle::testing::Num;
  const char* const comps[2] = {"BENZENE", "TOLUENE"};
  const double mwsCfg[2] = {78.1, 92.1}, mws[2] = {77.4, 93.6}, zr[2] = {0.37, 0.66}, z[2] = {0.41, 0.58};
  const double ratec[2] = {1.3, -0.4}, rate[2] = {1.1, -0.7};
  const double catCfg = 950, cat = 910, voidCfg = 0.35, voidage = 0.41, tr = 101, t = 99, pr = 2.2, p = 1.9;
  const double holdup = 0.8, rhor = 0.031, rho = 0.029, dhCfg = -0.012, dh = -0.017, qphase = 0.5, q = 0.44;
  Values worked = {{"SOLIDCATALYSTPRESENT", "Yes"},
                   {"IRXNCFGMODEL(1).CATDENSITY", Num(catCfg)}, {"CATDENSITY", Num(cat)},
                   {"IRXNCFGMODEL(1).BEDVOIDAGE", Num(voidCfg)}, {"BEDVOIDAGE", Num(voidage)},
                   {"IRXNMODEL.T", Num(tr)}, {"T", Num(t)}, {"IRXNMODEL.P", Num(pr)}, {"P", Num(p)},
                   {"IRXNMODEL.HOLDUP(Vapor)", Num(holdup)}, {"IRXNMODEL.RHO(Vapor)", Num(rhor)}, {"RHO", Num(rho)},
                   {"IRXNCFGMODEL(1).DHRXNREF(R1)", Num(dhCfg)}, {"DHRXNREF(R1)", Num(dh)},
                   {"IRXNMODEL.QRXNCORRPHASE(Vapor)", Num(qphase)}, {"QRXNCORR", Num(q)}};
  for (int i = 0; i < 2; ++i) {
    const std::string c = comps[i];
    worked.insert(worked.end(), {{"IRXNCFGMODEL(1).MWS(" + c + ")", Num(mwsCfg[i])}, {"MWS(" + c + ")", Num(mws[i])},
                                 {"IRXNMODEL.Z(Vapor," + c + ")", Num(zr[i])}, {"Z(" + c + ")", Num(z[i])},
                                 {"IRXNMODEL.COMPRATE(Vapor," + c + ")", Num(ratec[i])}, {"RATE(" + c + ")", Num(rate[i])}});
  }
  Hosted<QV_ZOTRXNRATE> h(With(With(kRate, kHeat), worked));
  const double nan = std::nan("");
  const std::vector<brindle::testing::WorkedRow> expected = {
      {"QV_Eqn1", nan}, {"QV_Eqn1", nan},
      {"QV_Eqn2", mwsCfg[0] - mws[0]}, {"QV_Eqn2", mwsCfg[1] - mws[1]},
      {"QV_Eqn3", catCfg - cat}, {"QV_Eqn4", voidCfg - voidage},
      {"QV_Eqn5", tr - t}, {"QV_Eqn6", pr - p}, {"QV_Eqn7", holdup - 1}, {"QV_Eqn9", nan},
      {"QV_Eqn10", zr[0] - z[0]}, {"QV_Eqn10", zr[1] - z[1]}, {"QV_Eqn11", rhor - rho},
      {"QV_Eqn12", rate[0] - ratec[0]}, {"QV_Eqn12", rate[1] - ratec[1]},
      {"QV_Eqn13", dh - dhCfg}, {"QV_Eqn14", q - qphase}};
  brindle::testing::ExpectOwnRows(h.problem, *h.model, expected);
}

// Two points of the plug-flow model, every variable of each point (and of
// each point's reaction model) at a value of its own: the rows of both
// points by hand, in the order of the statements.
TEST(RateModels, EveryPlugFlowRowAtWorkedValues) {
  using brindle::testing::Num;
  using brindle::testing::WorkedRow;
  const char* const comps[2] = {"BENZENE", "TOLUENE"};
  const double mwsCfg[2] = {78.1, 92.1}, mws[2] = {77.4, 93.6}, catCfg = 950, cat = 910, voidCfg = 0.35, voidage = 0.41;
  const double dhCfg = -0.012, dh = -0.017;
  // Per point: T, P, RHO, QRXNCORR on the model; T, P, RHO, HOLDUP and
  // QRXNCORRPHASE on the point's reaction model.
  const double t[2] = {99, 104}, p[2] = {1.9, 1.7}, rho[2] = {0.029, 0.027}, q[2] = {0.44, 0.39};
  const double tr[2] = {101, 107}, pr[2] = {2.2, 1.6}, rhor[2] = {0.031, 0.024}, holdup[2] = {0.8, 0.7};
  const double qphase[2] = {0.5, 0.31};
  const double z[2][2] = {{0.41, 0.58}, {0.36, 0.61}}, zr[2][2] = {{0.37, 0.66}, {0.33, 0.69}};
  const double rate[2][2] = {{1.1, -0.7}, {0.9, -0.5}}, ratec[2][2] = {{1.3, -0.4}, {0.8, -0.6}};
  Values worked = {{"NPOINTS", "2"}, {"SOLIDCATALYSTPRESENT", "Yes"},
                   {"IRXNCFGMODEL(1).CATDENSITY", Num(catCfg)}, {"CATDENSITY", Num(cat)},
                   {"IRXNCFGMODEL(1).BEDVOIDAGE", Num(voidCfg)}, {"BEDVOIDAGE", Num(voidage)},
                   {"IRXNCFGMODEL(1).DHRXNREF(R1)", Num(dhCfg)}, {"DHRXNREF(R1)", Num(dh)}};
  for (int c = 0; c < 2; ++c)
    worked.insert(worked.end(), {{std::string("IRXNCFGMODEL(1).MWS(") + comps[c] + ")", Num(mwsCfg[c])},
                                 {std::string("MWS(") + comps[c] + ")", Num(mws[c])}});
  for (int i = 0; i < 2; ++i) {
    const std::string n = std::to_string(i + 1), r = "IRXNMODEL(" + n + ").";
    worked.insert(worked.end(), {{"T(" + n + ")", Num(t[i])}, {"P(" + n + ")", Num(p[i])}, {"RHO(" + n + ")", Num(rho[i])},
                                 {"QRXNCORR(" + n + ")", Num(q[i])}, {r + "T", Num(tr[i])}, {r + "P", Num(pr[i])},
                                 {r + "RHO(Vapor)", Num(rhor[i])}, {r + "HOLDUP(Vapor)", Num(holdup[i])},
                                 {r + "QRXNCORRPHASE(Vapor)", Num(qphase[i])}});
    for (int c = 0; c < 2; ++c) {
      const std::string comp = comps[c];
      worked.insert(worked.end(), {{"Z(" + comp + "," + n + ")", Num(z[i][c])}, {r + "Z(Vapor," + comp + ")", Num(zr[i][c])},
                                   {"RATE(" + comp + "," + n + ")", Num(rate[i][c])},
                                   {r + "COMPRATE(Vapor," + comp + ")", Num(ratec[i][c])}});
    }
  }
  Hosted<QV_ZOTPLUGRXNRATE> h(With(With(kRate, kHeat), worked));
  const double nan = std::nan("");
  std::vector<WorkedRow> expected = {{"QV_Eqn1", nan}, {"QV_Eqn1", nan},
                                     {"QV_Eqn2", mwsCfg[0] - mws[0]}, {"QV_Eqn2", mwsCfg[1] - mws[1]},
                                     {"QV_Eqn3", catCfg - cat}, {"QV_Eqn4", voidCfg - voidage}};
  for (int i = 0; i < 2; ++i) {
    expected.insert(expected.end(), {{"QV_Eqn6", nan}, {"QV_Eqn7", tr[i] - t[i]}, {"QV_Eqn8", pr[i] - p[i]},
                                     {"QV_Eqn9", zr[i][0] - z[i][0]}, {"QV_Eqn9", zr[i][1] - z[i][1]},
                                     {"QV_Eqn10", rhor[i] - rho[i]}, {"QV_Eqn11", holdup[i] - 1}});
  }
  for (int i = 0; i < 2; ++i)
    for (int c = 0; c < 2; ++c) expected.push_back({"QV_Eqn12", rate[i][c] - ratec[i][c]});
  expected.push_back({"QV_Eqn13", dh - dhCfg});
  for (int i = 0; i < 2; ++i) expected.push_back({"QV_Eqn14", q[i] - qphase[i]});
  brindle::testing::ExpectOwnRows(h.problem, *h.model, expected);
}

// The reference-heat links exist only with heats of reaction calculated,
// over the reactions of both configurations.
TEST(RateModels, CountsOfTheSwitchedGroups) {
  struct Case {
    Values settings;
    int equations;
  };
  // 2 molar weights, 2 of their links, T, P, 1 holdup, the density, 2 Z,
  // RHO, 2 rates, QRXNCORR: 14.
  const Case cases[] = {{{}, 14},
                        {{{"SOLIDCATALYSTPRESENT", "yes"}}, 16},
                        {kHeat, 15},
                        {{{"PHASE", "Liquid"}}, 8}};  // inactive: no Z, RHO, rate and heat-correction links
  for (const Case& k : cases) {
    SCOPED_TRACE(k.settings.empty() ? "defaults" : k.settings[0].first);
    {
      Hosted<QV_ZOTRXNRATE> single(With(kRate, k.settings));
      EXPECT_EQ(single.model->m_LocalEqnCount, k.equations);
    }
    Hosted<QV_ZOTRXNRATECUSTOM> custom(With(kRate, k.settings));
    EXPECT_EQ(custom.model->m_LocalEqnCount, k.equations);
  }
}

// The plug-flow models: 4 + 10 equations per point over two components
// and one active phase; the slot variant has no catalyst links.
TEST(RateModels, PlugFlowCountsPerPoint) {
  for (int points : {0, 1, 2}) {
    SCOPED_TRACE(points);
    const Values v = With(kRate, {{"NPOINTS", std::to_string(points)}, {"SOLIDCATALYSTPRESENT", "Yes"}});
    {
      Hosted<QV_ZOTPLUGRXNRATE> plug(v);
      EXPECT_EQ(plug.model->m_LocalEqnCount, 6 + 10 * points);
      EXPECT_EQ(plug.model->IRXNMODEL.ContainedObjects().size(), static_cast<std::size_t>(points));
    }
    Hosted<QV_ZOTPLUGRXNRATECUSTOM> custom(v);
    EXPECT_EQ(custom.model->m_LocalEqnCount, 4 + 10 * points);
    EXPECT_EQ((*custom.model->IRXNMODEL).ContainedObjects().size(), static_cast<std::size_t>(points));
  }
}

// A new NPOINTS before the assignments size the per-point arrays to it: the
// set-up leaves out the points the arrays lack, as every walk does, rather
// than failing on an element that is not there.
TEST(RateModels, PlugFlowPointsTheArraysLackAreLeftOut) {
  Hosted<QV_ZOTPLUGRXNRATE> h(With(kRate, {{"NPOINTS", "2"}}));
  const int equations = h.model->m_LocalEqnCount;
  std::string error;
  ASSERT_TRUE(h.problem.SetValue("NPOINTS", "3", &error)) << error;
  EXPECT_EQ(h.model->SetUpEquations(), equations);
  EXPECT_EQ(h.model->m_LocalEqnCount, equations);
  // The host's next build takes the third point in (its reaction model
  // given the component list and its configuration model, as a host gives
  // a new model's).
  h.problem.Build();
  brindle::testing::GiveComponents(h.model, QV_StrSetValue("BENZENE\"TOLUENE\""));
  h.LocateReactionModels();
  EXPECT_EQ(h.problem.Build(), 0) << h.problem.Error();
  EXPECT_EQ(h.model->m_LocalEqnCount, equations + 10);
}

// The largest count, written with a sign as the host reads it: the build
// is refused (no set holds its points) without walking them first.
TEST(RateModels, PlugFlowPointsPastWhatASetHoldsAreRefusedWithoutAWalk) {
  Hosted<QV_ZOTPLUGRXNRATE> h(With(kRate, {{"NPOINTS", "2"}}));
  std::string error;
  ASSERT_TRUE(h.problem.SetValue("NPOINTS", "+2147483647", &error)) << error;
  EXPECT_EQ(h.model->NPOINTS.v(), 2147483647);
  EXPECT_EQ(h.problem.Build(), -1);
  EXPECT_NE(h.problem.Error().find("a set holds at most 1048576 members"), std::string::npos) << h.problem.Error();
}

// The configuration model a build makes gets its component list after the
// build, as a host gives a new model's: the list changes the model's
// equations (its molar-weight links), so the problem is set up again
// before it is evaluated rather than evaluated against the old set-up.
TEST(RateModels, AListGivenAfterTheBuildSetsTheEquationsUpAgain) {
  hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER);
  auto* model = brindle::NewInstance<QV_ZOTRXNRATE>();
  ASSERT_NE(model, nullptr);
  hlx::Problem problem{model};
  const QV_StrSetValue list("BENZENE\"TOLUENE\"");
  brindle::testing::GiveComponents(model, list);
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  EXPECT_TRUE(LabelsOf(problem, model, model->m_GroupBase + 2).empty());
  brindle::testing::GiveComponents(model, list);
  EXPECT_TRUE(problem.NeedsBuild());
  std::vector<double> r;
  EXPECT_TRUE(problem.Residuals(r)) << problem.Error();
  EXPECT_EQ(LabelsOf(problem, model, model->m_GroupBase + 2), (std::vector<std::string>{"QV_Eqn2", "QV_Eqn2"}));
  brindle::testing::GiveComponents(model, list);  // the same members again change nothing
  EXPECT_FALSE(problem.NeedsBuild());
}

// The slot variants hold their default contents: base models that add no
// equation, reached through the slots by path and by their links.
TEST(RateModels, SlotVariantsHoldTheirDefaultContents) {
  Hosted<QV_ZOTRXNRATECUSTOM> h(kRate);
  QV_ZOTRXNBASEMODEL& rxn = *h.model->IRXNMODEL;
  EXPECT_STREQ(rxn.QV_DefaultDESCRIPTION(), "Model ZOTRXNBASEMODEL\tV7.0");
  EXPECT_EQ(h.problem.Find("IRXNMODEL.T"), &rxn.T);
  EXPECT_EQ((*h.model->IRXNCFGMODEL).ContainedObjects().size(), 1u);
  EXPECT_NE(h.problem.Find("IRXNCFGMODEL(1).MWS(BENZENE)"), nullptr);
  EXPECT_EQ(rxn.m_LocalEqnCount, 0);
  EXPECT_STREQ(rxn.IRXNCFG.String(), "CFG");
}

// A reaction model put in the slot of the single-point variant links to an
// array of configuration models, which the slot's array of base
// configuration models is not: the link has no target there and the set-up
// fails naming it, rather than reading a base model as a configuration
// model.
TEST(RateModels, AReactionModelInASlotOverBaseConfigurationModelsFindsNone) {
  Hosted<QV_ZOTRXNRATECUSTOM> h(kRate);
  auto* rxn = brindle::NewInstance<QV_ZOTRXNMODEL>();
  ASSERT_NE(rxn, nullptr);
  h.model->IRXNMODEL.Replace(rxn);
  brindle::testing::GiveComponents(rxn, QV_StrSetValue("BENZENE\"TOLUENE\""));
  std::string error;
  ASSERT_TRUE(h.problem.SetValue("IRXNMODEL.IRXNCFG", "CFG", &error)) << error;
  EXPECT_NE(h.problem.Build(), 0);
  EXPECT_NE(h.problem.Error().find(
                "SetUpEquations of IRXNMODEL failed with -2: its link IRXNCFGMODEL has no target in an enclosing model"),
            std::string::npos)
      << h.problem.Error();
}

// A component the configuration does not know has no stoichiometry: the
// reaction model's set-up fails and says which.
TEST(ReactionModel, AComponentTheConfigurationLacksFailsTheSetUp) {
  hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER);
  QV_ZOTRXNCFG* cfg = brindle::NewInstance<QV_ZOTRXNCFG>();
  auto* model = brindle::NewInstance<QV_ZOTRXNRATE>();
  ASSERT_NE(model, nullptr);
  hlx::Problem problem{model};
  ASSERT_TRUE(hlx::AddGlobalStructure("CFG", cfg));
  brindle::testing::GiveComponents(cfg, QV_StrSetValue("BENZENE\"TOLUENE\""));
  std::string error;
  for (int round = 0; round < 4; ++round) {
    brindle::testing::GiveComponents(model, QV_StrSetValue("BENZENE\"TOLUENE\"ETHANOL\""));
    for (const auto& [path, value] : kRate)
      if (problem.Find(path) != nullptr) problem.SetValue(path, value, &error);
    problem.Build();
  }
  EXPECT_NE(problem.Build(), 0);
  EXPECT_NE(problem.Error().find("SetUpEquations of IRXNMODEL failed with -1"), std::string::npos) << problem.Error();
}

// The container: the configuration models IMAXCFGS sizes, nothing else.
TEST(ReactionContainer, SizesItsConfigurationModels) {
  for (int n : {0, 3}) {
    Hosted<QV_ZOTRXNCONTAINER> h({{"IMAXCFGS", std::to_string(n)}});
    EXPECT_EQ(h.model->QV_IRXNCFGMODEL_SET1.v().SetSize(), n);
    EXPECT_EQ((*h.model->IRXNCFGMODEL).ContainedObjects().size(), static_cast<std::size_t>(n));
    EXPECT_TRUE(h.problem.Rows().empty());
    EXPECT_STREQ((*h.model->IRXNMODEL).QV_DefaultDESCRIPTION(), "Model ZOTRXNBASEMODEL\tV7.0");
  }
}

// ------------------------------------------------------------ links and trees

// The links of a rate sub-model reach three levels up by name, through the
// arrays that hold each level: the power-law model's to the reaction
// distribution's (its IRXN), the reaction model's (T, RATE) and the rate
// model's (the configuration models); a reaction model in a slot does not
// take the rate model's other slot, an array of base configuration models,
// for its array of configuration models.
TEST(ReactionSets, LinksReachThroughArraysAndSlots) {
  {
    Hosted<QV_ZOTRXNRATE> h(kRate);
    QV_ZOTRXNMODEL& rxn = h.model->IRXNMODEL;
    QV_POWERLAWRXNRATE& rate = rxn.RXNDIST("R1").POWERLAW(1);
    EXPECT_EQ(rate.IRXN.ExternalLink(), &rxn.RXNDIST("R1").IRXN);
    EXPECT_EQ(rate.T.ExternalLink(), &rxn.T);
    EXPECT_EQ(rate.RATE.ExternalLink(), &rxn.RATE);
    EXPECT_EQ(rate.IRXNCFGMODEL.ExternalLink(), &h.model->IRXNCFGMODEL);
    EXPECT_EQ(rxn.RXNDIST("R1").RXNSTATUS.ExternalLink(), &rxn.RXNSTATUS);
  }
  {
    Hosted<QV_ZOTPLUGRXNRATECUSTOM> h(With(kRate, {{"NPOINTS", "2"}}));
    EXPECT_EQ(h.problem.Find("IRXNMODEL(2).T"), &(*h.model->IRXNMODEL)(2).T);
    QV_ZOTRXNBASEMODEL& second = (*h.model->IRXNMODEL)(2);
    EXPECT_STREQ(second.IRXNCFG.String(), "CFG");
  }
  {
    Hosted<QV_ZOTRXNRATECUSTOM> h(kRate);
    auto* rxn = brindle::NewInstance<QV_ZOTRXNMODEL>();
    ASSERT_NE(rxn, nullptr);
    h.model->IRXNMODEL.Replace(rxn);
    EXPECT_NE(h.model->IRXNCFGMODEL.VirtualLink(), nullptr);
    EXPECT_EQ(rxn->IRXNCFGMODEL.ExternalLink(), nullptr);
    EXPECT_EQ(h.problem.Find("IRXNMODEL.RXNSTATUS"), &rxn->RXNSTATUS);
    EXPECT_EQ(hlx::Problem::PathOf(&rxn->T, h.problem.Top()), "IRXNMODEL.T");
  }
}

// Prefix trees of the reaction model's and the rate models' own equations.
TEST(ReactionSets, PrefixTrees) {
  {
    Hosted<QV_ZOTRXNRATE> h(kRate);
    const QV_ModelType* top = h.problem.Top();
    EXPECT_EQ(brindle::testing::PrefixTreeOf(h.model->IRXNMODEL, "QV_Eqn1", top),
              "20 21 IRXNMODEL.MW(Vapor) 44 IRXNMODEL.Z(Vapor,BENZENE) IRXNMODEL.Z(Vapor,TOLUENE) 0 44 21 "
              "IRXNCFGMODEL(1).MWS(BENZENE) IRXNMODEL.Z(Vapor,BENZENE) 21 IRXNCFGMODEL(1).MWS(TOLUENE) "
              "IRXNMODEL.Z(Vapor,TOLUENE) 0 ");
    EXPECT_EQ(brindle::testing::PrefixTreeOf(h.model->IRXNMODEL, "QV_Eqn2", top),
              "20 IRXNMODEL.COMPRATE(Vapor,BENZENE) 21 21 IRXNCFGMODEL(1).HOMFRACREAC IRXNMODEL.HOLDUP(Vapor) 44 21 21 "
              "IRXNCFGMODEL(1).TOTALACT(R1) IRXNMODEL.RATE(R1) .CSTOICH(Vapor,BENZENE).COEF(R1) 0 ");  // a member of the global configuration
    EXPECT_EQ(brindle::testing::PrefixTreeOf(h.model->IRXNMODEL, "QV_Eqn5", top), "1 IRXNMODEL.QRXNCORRPHASE(Vapor) ");
    EXPECT_EQ(brindle::testing::PrefixTreeOf(*h.model, "QV_Eqn7", top), "19 r-1 IRXNMODEL.HOLDUP(Vapor) ");
    EXPECT_EQ(brindle::testing::PrefixTreeOf(*h.model, "QV_Eqn10", top), "20 IRXNMODEL.Z(Vapor,BENZENE) Z(BENZENE) ");
    EXPECT_EQ(brindle::testing::PrefixTreeOf(*h.model, "QV_Eqn14", top),
              "20 QRXNCORR IRXNMODEL.QRXNCORRPHASE(Vapor) ");
  }
  {
    Hosted<QV_ZOTRXNRATE> h(With(kRate, {{"CFG.RXNPARAM(R1).STATUS", "Off"}}));
    QV_ZOTRXNDISTUNION& u = h.model->IRXNMODEL.RXNDIST("R1");
    EXPECT_EQ(brindle::testing::PrefixTreeOf(u, "QV_Eqn1", h.problem.Top()), "1 IRXNMODEL.RATE(R1) ");
  }
}

// ------------------------------------------------------------ checks

TEST(ReactionSets, EveryConfigurationPassesTheChecks) {
  const std::vector<Values> settings = {{},
                                        {{"SOLIDCATALYSTPRESENT", "Yes"}},
                                        kHeat,
                                        {{"CFG.RXNPARAM(R1).STATUS", "Off"}}};
  for (const Values& k : settings) {
    SCOPED_TRACE(k.empty() ? "defaults" : k[0].first);
    {
      Hosted<QV_ZOTRXNRATE> h(With(kRate, k));
      brindle::testing::CheckEquations(h.problem);
    }
    {
      Hosted<QV_ZOTRXNRATECUSTOM> h(With(kRate, k));
      brindle::testing::CheckEquations(h.problem);
    }
    {
      Hosted<QV_ZOTPLUGRXNRATE> h(With(kRate, With(k, {{"NPOINTS", "2"}})));
      brindle::testing::CheckEquations(h.problem);
    }
    {
      Hosted<QV_ZOTPLUGRXNRATECUSTOM> h(With(kRate, With(k, {{"NPOINTS", "2"}})));
      brindle::testing::CheckEquations(h.problem);
    }
  }
}

TEST(ReactionSets, EveryFailedAllocationOfABuildIsReported) {
  Hosted<QV_ZOTRXNRATE> h(kRate);
  const std::size_t rows = h.problem.Rows().size();
  brindle::testing::FailEachAllocationOfABuild(h.problem, [&](const std::vector<double>&) {
    EXPECT_EQ(h.problem.Rows().size(), rows);
  });
}

// One power-law reaction BENZENE -> TOLUENE at 100 C, 2 bar and 40 % BENZENE:
// K = PRE_EXP = 2 (no activation energy, no temperature exponent), the
// driving force the mole fraction 0.4, the rate 3600 s/hr x 2 x 0.4 = 2880
// kmol/hr/m3, consumed for BENZENE and made for TOLUENE.
TEST(ReactionSets, TheRateModelSolvesToTheRateByHand) {
  Hosted<QV_ZOTRXNRATE> h(With(kRate, kFixedState));
  const hlx::SolveReport report = hlx::Solve(h.problem);
  ASSERT_TRUE(report.square) << report.message;
  ASSERT_TRUE(report.converged) << report.message;
  EXPECT_NEAR(h.model->RATE("BENZENE").fv(), -2880, 1e-8);
  EXPECT_NEAR(h.model->RATE("TOLUENE").fv(), 2880, 1e-8);
  EXPECT_NEAR(h.model->QRXNCORR.fv(), 0, 1e-12);
}

}  // namespace
