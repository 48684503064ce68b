// Statement-table pieces of the attribute-heavy streams, on a model made for
// the test: one sum bracket over two sets (segments outer), the loop member
// as a term, and structures chosen by a variable's specification, its
// connection and its matched state (the host matches a variable it
// connects).
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "basalt/generic.h"
#include "frame/container.h"
#include "frame/equations/attributes.h"
#include "frame/equations/logic.h"
#include "hlxexp/session.h"
#include "support/model_checks.h"
#include "support/trees.h"
#include "types/variables/variable_types.h"

// The sets come before the arrays they dimension: SEGS and SITES key Q, so an element is named
// like "A,1", and RSET keys N by its integer members.
#define QV_TESTDIST_MEMBERS(M)                                        \
  M(Prop, QV_STRINGSET, SEGS, "Segments")                             \
  M(Prop, QV_INTEGERSET, SITES, "Sites")                              \
  M(Prop, QV_INTEGERSET, RSET, "Points")                              \
  M(Prop, QV_POWER, SCALE, "Scale")                                   \
  M(Prop, QV_POWER, F, "Flow")                                        \
  M(Prop, QV_POWER, FR, "Specified flow")                             \
  M(Prop, QV_POWER, AV, "Availability")                               \
  M(Prop, QV_POWER, SLIP, "Inlet slip")                               \
  M(Prop, QV_POWER, OUTSLIP, "Outlet slip")                           \
  M(Array, brindle::ArraySI<QV_POWER>, Q, "Site flows", SEGS, SITES)  \
  M(Array, brindle::ArrayI<QV_POWER>, N, "Points", RSET)

class QV_TESTDIST : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, TESTDIST, QV_GENERICMODEL, QV_TESTDIST_MEMBERS)
};

using namespace brindle::st;

// This specialization must be declared before anything instantiates the table for the class, so it
// stands ahead of the container definitions.
template <>
struct brindle::Tables<QV_TESTDIST> {
  using S = QV_TESTDIST;
  static constexpr auto F = var(&S::F);
  static constexpr auto FR = var(&S::FR);
  static constexpr auto AV = var(&S::AV);
  static constexpr auto SLIP = var(&S::SLIP);
  static constexpr auto OUTSLIP = var(&S::OUTSLIP);
  static constexpr auto SCALE = var(&S::SCALE);
  // Index positions count from the outermost loop: ix<0> is the RSET member, ix<1> the segment and
  // ix<2> the site. LoopValue<0> puts the RSET member itself into the numerator, while ix<0> only
  // selects an element of N. The last Else gives a residual directly instead of two sides.
  static constexpr auto equations = Table(
      Group(ForEach(Integers(&S::RSET),
                    Eq(Sum(Nested(Strings(&S::SEGS), Integers(&S::SITES)), var(at(&S::Q, ix<1>, ix<2>))),
                       LoopValue<0>{} / (1e-5 + var(at(&S::N, ix<0>)) * SCALE)))),
      Group(If(FixedOrConnected(FR), Eq(F, FR * AV)).Else(Eq(F, FR))),
      Group(If(Matched(SLIP), Eq(OUTSLIP, SLIP)).Else(Residual(-1.0 + OUTSLIP))));
  static constexpr auto assignments = Assignments();
};

BRINDLE_CONTAINER_DEFINITIONS(TESTDIST, QV_TESTDIST_MEMBERS)

namespace {

using brindle::testing::Tree;

// The member order matters: problem is initialized from model, so model has to be declared first.
struct Distribution : ::testing::Test {
  QV_TESTDIST* model = new QV_TESTDIST;
  hlx::Problem problem{model};
  // A failed ASSERT here leaves only this helper, not its caller.
  void Set(const char* path, const char* value) {
    std::string error;
    ASSERT_TRUE(problem.SetValue(path, value, &error)) << error;
  }
  // The sets are assigned before Build because the elements of Q and N exist only once the arrays
  // are dimensioned; the values follow after it.
  void SetUp() override {
    Set("SEGS", "{A,B,C}");
    Set("SITES", "1:2");
    Set("RSET", "{7}");
    ASSERT_EQ(problem.Build(), 0) << problem.Error();
    int k = 0;
    // Q gets 0.1 to 0.6 in key order, from Q(A,1) to Q(C,2), so the bracket sums to 2.1.
    for (const char* s : {"A", "B", "C"})
      for (int i = 1; i <= 2; ++i) model->Q(s, i).SetValue(0.1 * ++k);
    model->N(7).SetValue(3);
    model->SCALE.SetValue(2);
    model->F.SetValue(5);
    model->FR.SetValue(4);
    model->AV.SetValue(0.5);
    model->OUTSLIP.SetValue(1.25);
  }
  // Gives the names of one row's entries in pattern order. An index term has a negative column and
  // no variable behind it, so it is shown as "#" before the column is used as a subscript.
  std::vector<std::string> Columns(int row) const {
    std::vector<std::string> names;
    for (const auto& e : problem.Pattern())
      if (e.row == row)
        names.push_back(e.column < 0 ? "#" : problem.Columns()[static_cast<std::size_t>(e.column)]->Name());
    return names;
  }
};

TEST_F(Distribution, OneBracketOverTwoSetsWithTheLoopMemberAsATerm) {
  const auto& eqs = model->Equations();
  ASSERT_EQ(eqs.size(), 3u);
  // "#7" is the loop member; the plain 7 before SCALE is the element N(7), whose name is just its
  // key.
  EXPECT_EQ(Tree(eqs[0].expr), "20 44 A,1 A,2 B,1 B,2 C,1 C,2 0 22 #7 19 r1e-05 21 7 SCALE ")
      << "one bracket, the site fastest; the loop member is an index term";
  EXPECT_EQ(Columns(0).size(), 9u) << "six members, the index, N(7) and SCALE";
  std::vector<double> r, j;
  ASSERT_TRUE(problem.Residuals(r)) << problem.Error();
  EXPECT_DOUBLE_EQ(r[0], 2.1 - 7 / (1e-5 + 3 * 2.0));
  ASSERT_TRUE(problem.Jacobian(j)) << problem.Error();
  // Entries follow the pattern: 0 to 5 are the Q elements, 6 the index, 7 N(7) and 8 SCALE.
  EXPECT_DOUBLE_EQ(j[6], -1 / (1e-5 + 3 * 2.0)) << "the index is no unknown, yet its entry holds the derivative";
  // Derivative of -7 / (1e-5 + N * SCALE) by N(7), with SCALE = 2: 14 / 6.00001², about 0.389.
  EXPECT_DOUBLE_EQ(j[7], 7 * 2.0 / ((1e-5 + 6) * (1e-5 + 6)));
  brindle::testing::CheckEquations(problem);
}

// N(7) and SCALE keep their values through the second Build, so with the sum gone the residual is
// -7 / 6.00001.
TEST_F(Distribution, EmptyInnerSetLeavesAnEmptyBracket) {
  Set("SITES", "{}");
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  EXPECT_EQ(Tree(model->Equations()[0].expr), "20 44 0 22 #7 19 r1e-05 21 7 SCALE ");
  std::vector<double> r;
  ASSERT_TRUE(problem.Residuals(r)) << problem.Error();
  EXPECT_DOUBLE_EQ(r[0], -7 / (1e-5 + 6));
}

TEST_F(Distribution, SpecificationConnectionAndMatchChooseTheStructure) {
  struct Case {
    const char* what;
    bool fix, connect, match;
    std::vector<std::string> flow, slip;
  };
  // Being fixed or being connected is each enough to bring AV into the flow equation; SLIP appears
  // only when matched.
  const Case cases[] = {
      {"free, unmatched", false, false, false, {"F", "FR"}, {"OUTSLIP"}},
      {"fixed", true, false, false, {"F", "FR", "AV"}, {"OUTSLIP"}},
      {"connected, matched", false, true, true, {"F", "FR", "AV"}, {"OUTSLIP", "SLIP"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // RSET stays unset on this model, so the first group yields no equation: row 0 is the flow
    // equation and row 1 the slip equation.
    auto* m = new QV_TESTDIST;
    hlx::Problem p{m};
    std::string error;
    // Specification and connections are set before Build, which picks the branches.
    if (c.fix) {
      ASSERT_TRUE(p.SetValue("FR.SPEC", "Fixed", &error)) << error;
    }
    if (c.connect) {
      ASSERT_TRUE(p.ConnectVariable("FR", false, &error)) << error;
    }
    if (c.match) {
      ASSERT_TRUE(p.ConnectVariable("SLIP", false, &error)) << error;
    }
    ASSERT_EQ(p.Build(), 0) << p.Error();
    m->SLIP.SetValue(0.75);
    m->OUTSLIP.SetValue(1.25);
    std::vector<std::string> flow, slip;
    for (const auto& e : p.Pattern()) {
      auto& into = e.row == 0 ? flow : slip;
      // No negative column can occur here, since the only index term belongs to the first group.
      into.push_back(p.Columns()[static_cast<std::size_t>(e.column)]->Name());
    }
    EXPECT_EQ(flow, c.flow);
    EXPECT_EQ(slip, c.slip);
    std::vector<double> r;
    ASSERT_TRUE(p.Residuals(r)) << p.Error();
    // Matched gives OUTSLIP - SLIP = 0.5; otherwise -1 + 1.25 = 0.25.
    EXPECT_DOUBLE_EQ(r[1], c.match ? 1.25 - 0.75 : 0.25);
    if (!c.match) {
      EXPECT_EQ(Tree(m->Equations()[1].expr), "19 r-1 OUTSLIP ") << "a bare expression";
    }
    brindle::testing::CheckEquations(p);
  }
}

}  // namespace
