// A three-reaction configuration (a power-law, an LHHW and a generalised
// LHHW reaction) as a user describes it: what the configuration derives
// from it (the class arrays of its unions, the components of each
// reaction, the active phases, the reverse exponents and the unit factors).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "hlxexp/session.h"
#include "kinetics/structures.h"

namespace {

using Values = std::vector<std::pair<std::string, std::string>>;

// The configuration as the top of a problem, over the components A to D.
struct Configuration {
  QV_ZOTRXNCFG* cfg = brindle::NewInstance<QV_ZOTRXNCFG>();
  hlx::Problem problem{cfg};
  Configuration() {
    QV_Value components(QV_StrSetValue("A\"B\"C\"D\""), 1);
    cfg->ComponentList.AssignAlways(&components);
  }
  // Gives every value, building between rounds until each has its
  // property (elements appear as the values before them are given).
  void Give(const Values& values) {
    std::string error;
    for (int round = 0; round < 6; ++round) {
      for (const auto& [path, value] : values)
        if (problem.Find(path) != nullptr) problem.SetValue(path, value, &error);
      ASSERT_EQ(problem.Build(), 0) << problem.Error();
    }
    for (const auto& [path, value] : values) EXPECT_TRUE(problem.SetValue(path, value, &error)) << error;
    ASSERT_EQ(problem.Build(), 0) << problem.Error();
  }
  QV_ZOTRXNPARAMUNION& P(const char* r) { return cfg->RXNPARAM(r); }
};

std::string Text(const XJValue& v) { return v.ToText(); }
std::string Set(const char* stored) { return QV_StrSetValue(stored).ToText(); }

const Values kThreeReactions = {
    {"RXNSET", "{R1,R2,R3}"},
    {"ACTIVECLS(1)", "PowerLaw"},   {"ACTIVECLS(2)", "lhhw"},
    {"ACTIVECLS(3)", "GLHHW"},      {"RXNLIST(1)", "R1"},
    {"RXNLIST(2)", "R2"},           {"RXNLIST(3)", "R3"},
    {"RXNCLS(R1,1)", "1"},          {"RXNCLS(R2,1)", "2"},
    {"RXNCLS(R3,1)", "3"},          {"RXNCLS(R1,2)", "1"},
    {"RXNCLS(R2,2)", "1"},          {"RXNCLS(R3,2)", "1"},
    // R1: A -> B in the vapour, reversible, reverse parameters derived.
    {"RXNPARAM(R1).REACTANTS", "{A}"}, {"RXNPARAM(R1).PRODUCTS", "{B}"},
    {"RXNPARAM(R1).ACTIVECOMPS", "{A}"}, {"RXNPARAM(R1).REVERSIBLE", "Yes"},
    {"RXNPARAM(R1).RBASIS", "Cat-Wt"}, {"RXNPARAM(R1).RATEUNITCATWT", "lbmol/lb-hr"},
    {"RXNPARAM(R1).CBASIS", "Partial pressure"}, {"RXNPARAM(R1).PRESUNIT", "PSIG"},
    {"CSTOICH(Vapor,A).ACTIVERXN", "{R1}"}, {"CSTOICH(Vapor,B).ACTIVERXN", "{R1}"},
    {"CSTOICH(Vapor,A).COEF(R1)", "-1"}, {"CSTOICH(Vapor,B).COEF(R1)", "1"},
    // R2: C -> D in the liquid, one adsorption term on A.
    {"RXNPARAM(R2).PHASE", "Liquid"}, {"RXNPARAM(R2).REACTANTS", "{C}"},
    {"RXNPARAM(R2).PRODUCTS", "{D}"}, {"RXNPARAM(R2).LHHW(1).ADSPARAM(1).ACTIVECOMPS", "{A}"},
    {"RXNPARAM(R2).CBASIS", "Fugacity"}, {"RXNPARAM(R2).PRESUNIT", "psig"},
    // R3: B -> C in the vapour; its class's adsorption term is on D.
    {"RXNPARAM(R3).REACTANTS", "{B}"}, {"RXNPARAM(R3).PRODUCTS", "{C}"},
    {"CLSPARAM(3).GLHHW(1).ADSPARAM(1).ACTIVECOMPS", "{D}"},
    // A second generalised LHHW class, after R3's, whose term is on A.
    {"NCLS", "4"}, {"ACTIVECLS(4)", "GLHHW"}, {"CLSPARAM(4).GLHHW(1).ADSPARAM(1).ACTIVECOMPS", "{A}"}};

TEST(ReactionConfiguration, DerivesClassesComponentsPhasesAndReverseExponents) {
  Configuration c;
  c.Give(kThreeReactions);
  QV_ZOTRXNCFG& cfg = *c.cfg;
  EXPECT_EQ(Text(cfg.ID.v()), "ZOT");
  EXPECT_EQ(cfg.NRXN.v(), 3);
  // Each union holds the one parameter structure of its class.
  struct Classes {
    const char* r;
    const char* cls;
    std::size_t power, lhhw, glhhw, equil;
  };
  for (const Classes& k : {Classes{"R1", "PowerLaw", 1, 0, 0, 0}, Classes{"R2", "LHHW", 0, 1, 0, 0},
                           Classes{"R3", "GLHHW", 0, 0, 1, 0}}) {
    SCOPED_TRACE(k.r);
    QV_ZOTRXNPARAMUNION& u = c.P(k.r);
    EXPECT_EQ(Text(u.RXNCLASS.v()), k.cls);
    EXPECT_EQ(u.ISUBCLS.v(), 1);
    EXPECT_EQ(u.POWERLAW.ContainedObjects().size(), k.power);
    EXPECT_EQ(u.LHHW.ContainedObjects().size(), k.lhhw);
    EXPECT_EQ(u.GLHHW.ContainedObjects().size(), k.glhhw);
    EXPECT_EQ(u.EQUIL.ContainedObjects().size(), k.equil);
  }
  EXPECT_EQ(cfg.CLSPARAM(3).GLHHW.ContainedObjects().size(), 1u);
  EXPECT_EQ(cfg.CLSPARAM(1).GLHHW.ContainedObjects().size(), 0u);

  EXPECT_EQ(Text(c.P("R1").RXNCOMPS.v()), Set("A\"B\""));
  EXPECT_EQ(Text(c.P("R2").RXNCOMPS.v()), Set("C\"D\"A\""));
  EXPECT_EQ(Text(c.P("R3").RXNCOMPS.v()), Set("B\"C\"D\"")) << "its own class's terms, not the last class's";
  EXPECT_EQ(Text(cfg.ACTIVEPHASE.v()), Set("Vapor\"Liquid\""));

  // Reverse exponents: A is active and reacts (1 - 1), B only reacts (1).
  EXPECT_EQ(Text(c.P("R1").ACTIVECOMPSREV.v()), Set("A\"B\""));
  EXPECT_DOUBLE_EQ(c.P("R1").EXPONENTREV("A").fv(), 0.0);
  EXPECT_EQ(c.P("R1").EXPONENTREV("A").AssignedStatement(), 9);
  EXPECT_DOUBLE_EQ(c.P("R1").EXPONENTREV("B").fv(), 1.0);
  EXPECT_EQ(c.P("R1").EXPONENTREV("B").AssignedStatement(), 10);
  // A reversible reaction with derived parameters needs an equilibrium
  // constant by correlation.
  EXPECT_NE(c.P("R1").DTEQ.At(1), nullptr);
  EXPECT_NE(c.P("R1").KEQCOEF.At(1, 4), nullptr);
  EXPECT_EQ(c.P("R2").DTEQ.At(1), nullptr);
  EXPECT_EQ(Text(c.P("R2").PHASE_DH.v()), "Liquid");
}

TEST(ReactionConfiguration, UnitsGiveTheirConversionFactors) {
  Configuration c;
  c.Give(kThreeReactions);
  EXPECT_DOUBLE_EQ(c.P("R1").RATEUNITCONV.fv(), 0.00027777778);
  EXPECT_EQ(c.P("R1").RATEUNITCONV.AssignedStatement(), 46);
  EXPECT_DOUBLE_EQ(c.P("R1").CONCUNITCONV1.fv(), 6894.7573);
  EXPECT_DOUBLE_EQ(c.P("R1").CONCUNITCONV2.fv(), 100000.0);
  EXPECT_EQ(c.P("R1").CONCUNITCONV2.AssignedStatement(), 66);
  EXPECT_DOUBLE_EQ(c.P("R2").CONCUNITCONV1.fv(), 1.0) << "fugacity takes no pressure unit";
  EXPECT_DOUBLE_EQ(c.P("R2").CONCUNITCONV2.fv(), 0.0);
  EXPECT_DOUBLE_EQ(c.P("R2").RATEUNITCONV.fv(), 1.0) << "kmol/cum-s";
}

TEST(ReactionConfiguration, MissingLookupsSkipTheirStatements) {
  // Reactions listed before their classes exist (NCLS 0), and a list
  // position naming no reaction.
  Configuration c;
  c.Give({{"RXNSET", "{R1,R2}"}, {"RXNLIST(1)", "R1"}, {"RXNCLS(R1,1)", "1"}, {"RXNPARAM(R1).REACTANTS", "{A}"},
          {"RXNPARAM(R2).RXNCLASS", "GLHHW"}, {"RXNLIST(2)", "R2"}});
  EXPECT_EQ(Text(c.P("R1").RXNCLASS.v()), "PowerLaw") << "no class 1: RXNCLASS keeps its default";
  EXPECT_EQ(Text(c.P("R1").RXNCOMPS.v()), Set("A\""));
  EXPECT_EQ(Text(c.P("R2").RXNCOMPS.v()), Set("")) << "a GLHHW reaction without its class unites nothing";
  // A class union of subclass 0 names no element.
  EXPECT_EQ(c.cfg->GlhhwAdsorptionComponents(2, 1).SetSize(), 0);
  EXPECT_EQ(c.cfg->LhhwAdsorptionComponents(7).SetSize(), 0);
}

}  // namespace
