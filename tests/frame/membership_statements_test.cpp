// Structural conditions on a small model: names in a set decide
// statements, an empty set picks a branch, a loop over sites holds several
// statements with inner loops and per-site tests, and an equation of an
// IfComplete block that reads a missing element anywhere is skipped in
// every walk (outside one, the walks fail on it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basalt/generic.h"
#include "frame/container.h"
#include "frame/equations/attributes.h"
#include "frame/equations/memberships.h"
#include "hlxexp/session.h"
#include "support/model_checks.h"
#include "types/variables/variable_types.h"

// clang-format off
#define QV_TESTMEMBERS_MEMBERS(M)                                          \
  M(Prop, QV_STRINGSET, ATTS, "Attributes")                                \
  M(Prop, QV_STRINGSET, SEGS, "Segments")                                  \
  M(Prop, QV_INTEGERSET, SITES, "Sites")                                   \
  M(Prop, QV_POWER, X, "X")                                                \
  M(Prop, QV_POWER, Y, "Y")                                                \
  M(Array, brindle::ArrayS<QV_POWER>, A, "By attribute", ATTS)             \
  M(Array, brindle::ArrayI<QV_POWER>, P, "By site", SITES)                 \
  M(Array, brindle::ArraySI<QV_POWER>, Q, "By segment and site", SEGS, SITES)
// clang-format on

class QV_TESTMEMBERS : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, TESTMEMBERS, QV_GENERICMODEL, QV_TESTMEMBERS_MEMBERS)
};

using namespace brindle::st;

template <>
struct brindle::Tables<QV_TESTMEMBERS> {
  using S = QV_TESTMEMBERS;
  static constexpr auto X = var(&S::X);
  static constexpr auto Y = var(&S::Y);
  static constexpr auto ATTS = Strings(&S::ATTS);
  static constexpr auto SEGS = Strings(&S::SEGS);
  static constexpr auto SITES = Integers(&S::SITES);
  static constexpr auto equations = Table(
      // 1, 2: one test for two names, else 3.
      Group(If(Contains(ATTS, "SMOM", "TMOM"), Eq(X, var(at(&S::A, "SMOM"))), Eq(Y, var(at(&S::A, "TMOM"))))
                .Else(Residual(X))),
      // 4, 5: by whether SITES is empty.
      Group(If(IsEmpty(SITES), Eq(X, 1.0)).Else(ForEach(SITES, Eq(var(at(&S::P, ix<0>)), X)))),
      // 6 to 8: per site, a segment loop, a statement of the site, and a
      // per-site test.
      Group(ForEach(SITES, ForEach(SEGS, Eq(var(at(&S::Q, ix<1>, ix<0>)), var(at(&S::P, ix<0>)))),
                    Eq(var(at(&S::P, ix<0>)), Sum(SEGS, var(at(&S::Q, ix<1>, ix<0>)))),
                    If(Not(Contains(ATTS, "ZMOM")), Residual(var(at(&S::P, ix<0>)))))),
      // 9, 10: the first reads "LCB" inside a sum, the second reads nothing
      // missing.
      Group(IfComplete(Eq(Y, X * Sum(SEGS, var(at(&S::A, "LCB")))), IsZero(X))));
  static constexpr auto assignments = Assignments();
};

BRINDLE_CONTAINER_DEFINITIONS(TESTMEMBERS, QV_TESTMEMBERS_MEMBERS)

// The same statement without its presence test.
#define QV_TESTBARE_MEMBERS(M)                 \
  M(Prop, QV_STRINGSET, ATTS, "Attributes")    \
  M(Prop, QV_POWER, Y, "Y")                    \
  M(Array, brindle::ArrayS<QV_POWER>, A, "By attribute", ATTS)

class QV_TESTBARE : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, TESTBARE, QV_GENERICMODEL, QV_TESTBARE_MEMBERS)
};
template <>
struct brindle::Tables<QV_TESTBARE> {
  using S = QV_TESTBARE;
  static constexpr auto equations = Table(Group(Eq(var(&S::Y), var(at(&S::A, "ZMOM")))));
  static constexpr auto assignments = Assignments();
};
BRINDLE_CONTAINER_DEFINITIONS(TESTBARE, QV_TESTBARE_MEMBERS)

namespace {

struct Case {
  const char* atts;
  const char* sites;
  std::vector<std::string> labels;
};

std::vector<std::string> Labels(QV_TESTMEMBERS& m) {
  std::vector<std::string> labels;
  for (const auto& e : m.Equations()) labels.push_back(e.label);
  return labels;
}

TEST(MembershipStatements, NamesEmptinessAndMissingElementsDecideTheStatements) {
  const Case cases[] = {
      {"{SMOM,TMOM,ZMOM}", "{}", {"QV_Eqn1", "QV_Eqn2", "QV_Eqn4", "QV_Eqn10"}},
      {"{SMOM,LCB}", "{}", {"QV_Eqn3", "QV_Eqn4", "QV_Eqn9", "QV_Eqn10"}},  // one name of two
      // two sites: each site's segment equations, then its own, then its test
      {"{TMOM}",
       "1:2",
       {"QV_Eqn3", "QV_Eqn5", "QV_Eqn5", "QV_Eqn6", "QV_Eqn6", "QV_Eqn7", "QV_Eqn8", "QV_Eqn6", "QV_Eqn6",
        "QV_Eqn7", "QV_Eqn8", "QV_Eqn10"}},
      {"{ZMOM}", "{2}", {"QV_Eqn3", "QV_Eqn5", "QV_Eqn6", "QV_Eqn6", "QV_Eqn7", "QV_Eqn10"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.atts) + " " + c.sites);
    auto* m = new QV_TESTMEMBERS;
    hlx::Problem p{m};
    std::string error;
    ASSERT_TRUE(p.SetValue("ATTS", c.atts, &error)) << error;
    ASSERT_TRUE(p.SetValue("SEGS", "{S1,S2}", &error)) << error;
    ASSERT_TRUE(p.SetValue("SITES", c.sites, &error)) << error;
    ASSERT_EQ(p.Build(), 0) << p.Error();
    EXPECT_EQ(Labels(*m), c.labels);
    brindle::testing::CheckEquations(p);
  }
}

TEST(MembershipStatements, AnElementReadWithoutItsTestFailsTheWalks) {
  auto* m = new QV_TESTBARE;
  hlx::Problem p{m};
  std::string error;
  ASSERT_TRUE(p.SetValue("ATTS", "{SMOM}", &error)) << error;
  EXPECT_EQ(p.Build(), kMissingElement);
}

}  // namespace
