// The electrolyte chemistry: its defaults, and the reactant and product
// lists it derives from the stoichiometry of a salt and an equilibrium
// reaction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "hlxexp/session.h"
#include "kinetics/chemistry.h"

namespace {

struct Chemistry {
  QV_CHEMISTRY* chem = brindle::NewInstance<QV_CHEMISTRY>();
  hlx::Problem problem{chem};
  explicit Chemistry(std::initializer_list<std::pair<const char*, const char*>> values) {
    QV_Value components(QV_StrSetValue("SALT\"NAP\"CLM\"W\"X\""), 1);
    chem->ComponentList.AssignAlways(&components);
    std::string error;
    for (int round = 0; round < 3; ++round) {
      for (const auto& [path, value] : values)
        if (problem.Find(path) != nullptr) problem.SetValue(path, value, &error);
      built = problem.Build();
    }
  }
  int built = -1;
};

std::string Text(const XJValue& v) { return v.ToText(); }

TEST(Chemistry, DefaultsAndDerivedTolerances) {
  Chemistry c({});
  ASSERT_EQ(c.built, 0) << c.problem.Error();
  EXPECT_EQ(Text(c.chem->METHOD.v()), "NoLog");
  EXPECT_EQ(Text(c.chem->METHOD.QV_VALIDValue()), Text(QV_StrSetValue("Log\"NoLog\"")));
  EXPECT_DOUBLE_EQ(c.chem->XTOL2.v(), 1e-60);
  EXPECT_NEAR(c.chem->ALOG.v(), -69.0776, 1e-4);
  // 1 / XTOL with the default XTOL of 1e-30: far above any variable's
  // bound, kept all the same by the parameter.
  EXPECT_DOUBLE_EQ(c.chem->DLOG.v(), 1e30);
  EXPECT_DOUBLE_EQ(c.chem->STOL.v(), 0.001);
  EXPECT_EQ(c.chem->NRXN.fv().SetSize(), 0);
}

TEST(Chemistry, RefusesANonPositiveTolerance) {
  Chemistry c({{"XTOL", "0"}});
  EXPECT_LT(c.built, 0);
  EXPECT_NE(c.problem.Error().find("ExecuteAssignments"), std::string::npos) << c.problem.Error();
}

TEST(Chemistry, ListsReactantsAndProductsByCoefficient) {
  Chemistry c({{"NRXN", "1,2"},
               {"RXN_TYPE(1)", "sALT"},
               {"REAC(1)", "{SALT}"},
               {"PROD(1)", "{NAP,CLM}"},
               {"CTYPE(SALT)", "Salt"},
               {"STOIC(1,SALT)", "-1"},
               {"STOIC(1,NAP)", "1"},
               {"STOIC(1,CLM)", "1"},
               {"REAC(2)", "{W}"},
               {"PROD(2)", "{X,NAP}"},
               {"STOIC(2,W)", "-2"},
               {"STOIC(2,X)", "1.5"}});
  ASSERT_EQ(c.built, 0) << c.problem.Error();
  QV_CHEMISTRY& k = *c.chem;
  EXPECT_EQ(Text(k.R1(1).v()), Text(QV_StrSetValue(""))) << "a salt is no reactant of its salt reaction's lists";
  EXPECT_EQ(Text(k.P1(1).v()), Text(QV_StrSetValue("NAP\"CLM\"")));
  EXPECT_EQ(Text(k.R2(2).v()), Text(QV_StrSetValue("W\"")));
  EXPECT_EQ(Text(k.P1(2).v()), Text(QV_StrSetValue(""))) << "1.5 and 0 are neither 1 nor 2";
  EXPECT_EQ(Text(k.RXNSET("NAP").v()), Text(QV_IntSetValue("1\"2\""))) << "a coefficient of 0 still takes part";
  EXPECT_EQ(Text(k.RXNSET("W").v()), Text(QV_IntSetValue("2\"")));
  EXPECT_EQ(k.RXNSET("SALT").fv().SetSize(), 1);
}

}  // namespace

namespace {

std::vector<std::string> Sorted(const XJValue& set) {
  std::vector<std::string> names;
  for (int i = 0; i < set.SetSize(); ++i) names.emplace_back(set.String(i));
  std::sort(names.begin(), names.end());
  return names;
}

// Each reaction type against each component type: a reaction of type
// "Salt" (in any case) leaves its salts and its dissociating components
// out of its lists; an equilibrium reaction and a dissociation list every
// reactant and product of magnitude 1 or 2. Reaction 1 consumes SALT and
// NAP once, W and X twice; reaction 2 forms SALT and W once, NAP and X
// twice; SALT is a salt, NAP an ion, W volatile, X dissociating.
TEST(Chemistry, OnlyASaltReactionLeavesOutSaltsAndDissociatingComponents) {
  using Names = std::vector<std::string>;
  struct Case {
    const char* type;
    Names r1, r2, p1, p2;
  };
  const Case cases[] = {
      {"Salt", {"NAP"}, {"W"}, {"W"}, {"NAP"}},
      {"sALT", {"NAP"}, {"W"}, {"W"}, {"NAP"}},
      {"Equil", {"NAP", "SALT"}, {"W", "X"}, {"SALT", "W"}, {"NAP", "X"}},
      {"Dis", {"NAP", "SALT"}, {"W", "X"}, {"SALT", "W"}, {"NAP", "X"}},
      {"dIS", {"NAP", "SALT"}, {"W", "X"}, {"SALT", "W"}, {"NAP", "X"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.type);
    Chemistry c({{"NRXN", "1,2"},
                 {"RXN_TYPE(1)", k.type},
                 {"RXN_TYPE(2)", k.type},
                 {"CTYPE(SALT)", "Salt"},
                 {"CTYPE(NAP)", "Ion"},
                 {"CTYPE(X)", "Dis"},
                 {"REAC(1)", "{SALT,NAP,W,X}"},
                 {"STOIC(1,SALT)", "-1"},
                 {"STOIC(1,NAP)", "-1"},
                 {"STOIC(1,W)", "-2"},
                 {"STOIC(1,X)", "-2"},
                 {"PROD(2)", "{SALT,NAP,W,X}"},
                 {"STOIC(2,SALT)", "1"},
                 {"STOIC(2,NAP)", "2"},
                 {"STOIC(2,W)", "1"},
                 {"STOIC(2,X)", "2"}});
    ASSERT_EQ(c.built, 0) << c.problem.Error();
    QV_CHEMISTRY& chem = *c.chem;
    EXPECT_EQ(Sorted(chem.R1(1).v()), k.r1);
    EXPECT_EQ(Sorted(chem.R2(1).v()), k.r2);
    EXPECT_EQ(Sorted(chem.P1(2).v()), k.p1);
    EXPECT_EQ(Sorted(chem.P2(2).v()), k.p2);
    EXPECT_EQ(Sorted(chem.P1(1).v()), Names{});
    EXPECT_EQ(Sorted(chem.R1(2).v()), Names{});
  }
}

}  // namespace
