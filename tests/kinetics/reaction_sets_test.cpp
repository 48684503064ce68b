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
// model's and the reaction model's.
TEST(ReactionDistribution, ClassAndStatusMatrix) {
  struct Case {
    const char* rxnClass;  // the union's own (a user's value), "" for the configuration's, or its LHHW
    const char* parameter;
    const char* model;
    const char* own;
    int powerLaw, equations;
    int lhhw = 0;
  };
  const Case cases[] = {
      {"", "On", "On", "On", 1, 0},        {"powerlaw", "On", "On", "On", 1, 0},
      {"", "Off", "On", "On", 0, 1},       {"", "On", "OFF", "On", 0, 1},
      {"", "On", "On", "off", 0, 1},       {"Bogus", "On", "On", "On", 0, 0},
      {"Bogus", "On", "Off", "On", 0, 1},  {"LHHW-config", "On", "On", "On", 0, 0, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.rxnClass) + "/" + k.parameter + "/" + k.model + "/" + k.own);
    Values v = With(kRate, {{"CFG.RXNPARAM(R1).STATUS", k.parameter},
                            {"IRXNCFGMODEL(1).RXNSTATUS(R1)", k.model},
                            {"IRXNMODEL.RXNSTATUS(R1)", k.own},
                            {"IRXNMODEL.RATE(R1)", "2.5"}});
    if (std::string(k.rxnClass) == "LHHW-config")
      v.push_back({"CFG.RXNPARAM(R1).RXNCLASS", "LHHW"});  // the class the configuration gives
    else if (*k.rxnClass != '\0')
      v.push_back({"IRXNMODEL.RXNDIST(R1).RXNCLASS", k.rxnClass});
    Hosted<QV_ZOTRXNRATE> h(v);
    QV_ZOTRXNDISTUNION& u = h.model->IRXNMODEL.RXNDIST("R1");
    EXPECT_EQ(u.QV_POWERLAW_SET1.v().SetSize(), k.powerLaw);
    EXPECT_EQ(u.POWERLAW.ContainedObjects().size(), static_cast<std::size_t>(k.powerLaw));
    EXPECT_EQ(u.QV_LHHW_SET1.v().SetSize(), k.lhhw);
    EXPECT_EQ(u.LHHW.ContainedObjects().size(), static_cast<std::size_t>(k.lhhw));
    for (const QV_INTEGERSET* other : {&u.QV_GLHHW_SET1, &u.QV_EQUIL_SET1}) EXPECT_EQ(other->v().SetSize(), 0);
    EXPECT_EQ(u.m_LocalEqnCount, k.equations);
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
    EXPECT_EQ(u.m_LocalEqnCount, std::string(status) == "Off" ? 1 : 0);
    EXPECT_EQ(u.POWERLAW.ContainedObjects().size(), std::string(status) == "Off" ? 0u : 1u);
  }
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

// The heat rows follow the switch of the configuration model at ICFG, not
// the configuration's, where the two differ.
TEST(ReactionModel, HeatRowsFollowTheConfigurationModelsSwitch) {
  struct Case {
    const char* configuration;
    const char* model;
    std::vector<std::string> labels;
    double first;  // the first heat row's residual
  };
  const Case cases[] = {
      // QRXNCORRPHASE(Vapor) - DHRXNCORRPHASE(Vapor,R1) * RATE(R1) * HOLDUP(Vapor) = 0.5 - 0.1 * 2 * 1.
      {"No", "Yes", {"QV_Eqn3", "QV_Eqn4"}, 0.3},
      // QRXNCORRPHASE(Vapor) = 0.
      {"Yes", "No", {"QV_Eqn5", "QV_Eqn6"}, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    Hosted<QV_ZOTRXNRATE> h(With(kRate, {{"CFG.CALCHEATOFREACTION", c.configuration},
                                         {"CFG.PROPOPTION", "Simple"},
                                         {"IRXNCFGMODEL(1).CALCHEATOFREACTION", c.model},
                                         {"IRXNCFGMODEL(1).DHRXNCORRPHASE(Vapor,R1)", "0.1"},
                                         {"IRXNMODEL.HOLDUP(Vapor)", "1"},
                                         {"IRXNMODEL.RATE(R1)", "2"},
                                         {"IRXNMODEL.QRXNCORRPHASE(Vapor)", "0.5"}}));
    QV_ZOTRXNMODEL* m = &h.model->IRXNMODEL;
    EXPECT_EQ(LabelsOf(h.problem, m, m->m_GroupBase + 3), c.labels);
    const int heat = RowOf(h.problem, m, c.labels[0]);
    ASSERT_GE(heat, 0);
    EXPECT_NEAR(h.Residuals()[static_cast<std::size_t>(heat)], c.first, 1e-12);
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
  // given the component list, as a host gives a new model's).
  h.problem.Build();
  brindle::testing::GiveComponents(h.model, QV_StrSetValue("BENZENE\"TOLUENE\""));
  EXPECT_EQ(h.problem.Build(), 0) << h.problem.Error();
  EXPECT_EQ(h.model->m_LocalEqnCount, equations + 10);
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
