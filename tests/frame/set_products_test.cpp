// Index sets and arguments of the larger streams' tables on a small model:
// products of three sets, products of run-time integer ranges, the
// singleton {i} times a set inside a sum, sums that reach through a
// text-indexed sub-model array, loops over the three indices of an
// attribute array, integer and real literals in trees, and array arguments
// whose first dimension runs fastest.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "basalt/generic.h"
#include "frame/container.h"
#include "frame/equations/column_arrays.h"
#include "frame/equations/ranges.h"
#include "frame/indexed_arrays.h"
#include "support/model_checks.h"
#include "types/variables/variable_types.h"

// The list takes a macro M, and both BRINDLE_CONTAINER and BRINDLE_CONTAINER_DEFINITIONS receive
// it, so a member added here reaches the class and its definitions together. An array names its
// index sets last, and those sets are listed before it.
#define QV_TESTBLENDPART_MEMBERS(M) \
  M(Prop, QV_STRINGSET, CL, "Components") \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, Y, "Fractions", CL)

class QV_TESTBLENDPART : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, TESTBLENDPART, QV_GENERICMODEL, QV_TESTBLENDPART_MEMBERS)
};
// An explicit specialization has to be declared before the first use that would instantiate the
// template for this class, so it stays ahead of the definitions macro.
template <>
struct brindle::Tables<QV_TESTBLENDPART> : brindle::NoTables {};
BRINDLE_CONTAINER_DEFINITIONS(TESTBLENDPART, QV_TESTBLENDPART_MEMBERS)

// clang-format off
#define QV_TESTSETS_MEMBERS(M)                                                        \
  M(Prop, QV_STRINGSET, CL, "Components")                                             \
  M(Prop, QV_STRINGSET, OUTCL, "Outlet components")                                   \
  M(Prop, QV_STRINGSET, FEED, "Feed names")                                           \
  M(Prop, QV_STRINGSET, NAMES, "Blend names")                                         \
  M(Prop, QV_STRINGSET, ATTS, "Attributes")                                           \
  M(Prop, QV_INTEGERSET, SUBS, "Substreams")                                          \
  M(Prop, QV_INTEGERPARAMETER, NOUT, "Outlet PSDs")                                   \
  M(Prop, QV_INTEGERPARAMETER, NIN, "Inlet PSDs")                                     \
  M(Prop, QV_INTEGERPARAMETER, NINT, "Intervals")                                     \
  M(Prop, QV_INTEGERSET, POS, "PSD positions")                                        \
  M(Prop, QV_POSITIVE, RHO, "Density")                                                \
  M(Prop, QV_POSITIVE, V, "Volume")                                                   \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, X, "Composition", CL)                    \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, Z, "Outlet composition", CL)             \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, XR, "Specified", FEED)                   \
  M(Array, brindle::ArrayI<QV_MOLEFRACTION>, PSD, "PSD", POS)                         \
  M(Array, brindle::ArrayISS<QV_COMPONENTATTRIBUTE>, ATTR, "Outlet attributes", SUBS, CL, ATTS) \
  M(Array, brindle::ArrayISS<QV_COMPONENTATTRIBUTE>, ATTRIN, "Inlet attributes", SUBS, CL, ATTS) \
  M(Array, brindle::ArrayS<QV_TESTBLENDPART>, BLENDS, "Blends", NAMES)
// clang-format on

class QV_TESTSETS : public QV_GENERICSTREAM {
  BRINDLE_CONTAINER(Model, TESTSETS, QV_GENERICSTREAM, QV_TESTSETS_MEMBERS)
};

using namespace brindle::st;

// ix<0> is the index of the outermost loop, ix<1> that of the next one in. X and XR are templates
// over that depth, so one definition serves an array at any nesting: X<0> directly under a loop,
// XR<1> in a sum inside it.
template <>
struct brindle::Tables<QV_TESTSETS> {
  using S = QV_TESTSETS;
  using B = QV_TESTBLENDPART;
  template <int L>
  static constexpr auto X = var(at(&S::X, ix<L>));
  template <int L>
  static constexpr auto XR = var(at(&S::XR, ix<L>));
  static constexpr auto CL = Strings(&S::CL);
  static constexpr auto FEED = Strings(&S::FEED);
  static constexpr auto NAMES = Strings(&S::NAMES);
  static constexpr auto ATTS = Strings(&S::ATTS);
  static constexpr auto SUBS = Integers(&S::SUBS);
  // Products of two integer parameters, kept off int's overflow.
  static constexpr auto outPositions = OneTo([](const S& s) { return 1LL * s.NOUT.v() * s.NINT.v(); });
  // With NIN 3 and NINT 2 this is 1 to 6, while outPositions with NOUT 2 is 1 to 4.
  static constexpr auto inPositions = OneTo([](const S& s) { return 1LL * s.NIN.v() * s.NINT.v(); });

  // Product is an intersection, not a set of pairs: {C, B, A, D}, FEED and CL leave {B, A}.
  // Statements are numbered through the table across the groups, so PSD is QV_Eqn3 and the
  // attributes are QV_Eqn4. In the first statement the two sums stand side by side under the loop
  // over CL, so each uses ix<1> for its own index.
  static constexpr auto equations = Table(
      // X(i) = sum over {i} * FEED of XR + sum over the blends of XR(b) * BLENDS(b).Y(i)
      Group(ForEach(CL, Eq(X<0>, Sum(Product(Only(ix<0>), FEED), XR<1>) +
                                     Sum(NAMES, XR<1> * var(at(&S::BLENDS, ix<1>), at(&B::Y, ix<0>)))))),
      Group(ForEach(Product(Strings(&S::OUTCL), FEED, CL), Eq(var(at(&S::Z, ix<0>)), X<0>))),
      Group(ForEach(Product(outPositions, inPositions), Eq(var(at(&S::PSD, ix<0>)), 0.25))),
      Group(ForEach(SUBS, ForEach(CL, ForEach(ATTS, Eq(var(at(&S::ATTR, ix<0>, ix<1>, ix<2>)),
                                                       var(at(&S::ATTRIN, ix<0>, ix<1>, ix<2>))))))),
      Group(Eq(var(&S::V), 0.001 / var(&S::RHO)), Eq(var(&S::V), 1 / var(&S::RHO))));
  static constexpr auto assignments = Assignments();
};

BRINDLE_CONTAINER_DEFINITIONS(TESTSETS, QV_TESTSETS_MEMBERS)

namespace {

// Writes the nodes in prefix order with a blank after each, so expected texts end in a blank. The
// letters i and r are needed because a real 1 prints as 1, just like an integer 1 or an operator
// code. PathOf names a variable relative to top, hence BLENDS(BL1).Y(A).
std::string Tree(const std::vector<hlx::ExprNode>& nodes, const QV_Containable* top) {
  std::ostringstream out;
  for (const auto& n : nodes) {
    switch (n.kind) {
      case hlx::ExprNode::Op: out << n.code << ' '; break;
      case hlx::ExprNode::Variable: out << hlx::Problem::PathOf(n.variable, top) << ' '; break;
      case hlx::ExprNode::Integer: out << 'i' << n.integer << ' '; break;
      case hlx::ExprNode::Real: out << 'r' << n.real << ' '; break;
      default: out << "? "; break;
    }
  }
  return out.str();
}

// The set keeps the order of names, and the expected trees rely on it. ASSERT returns from this
// helper alone: after a failed assignment the caller runs on, with the failure recorded.
void AssignTexts(QV_Set& set, std::initializer_list<const char*> names) {
  QV_StrSetValue value;
  for (const char* n : names) value += n;
  QV_Value v(value, 1);
  ASSERT_EQ(set.Assign(&v), QV_ASSIGNED);
}
void AssignIntegers(QV_Set& set, int first, int last) {
  QV_Value v(QV_IntSetValue(first, last), 1);
  ASSERT_EQ(set.Assign(&v), QV_ASSIGNED);
}

struct SetProducts : ::testing::Test {
  // Declared before problem, whose initializer takes the pointer: members are initialized in the
  // order of declaration.
  QV_TESTSETS* model = new QV_TESTSETS;
  hlx::Problem problem{model};
  // The order matters: SetDims makes the blends from NAMES, their own component sets can be filled
  // only after that, and the equations built next reach Y through those sets.
  void SetUp() override {
    AssignTexts(model->CL, {"A", "B", "C"});
    AssignTexts(model->OUTCL, {"C", "B", "A", "D"});
    AssignTexts(model->FEED, {"B", "A", "BL1", "BL2"});
    AssignTexts(model->NAMES, {"BL1", "BL2"});
    AssignTexts(model->ATTS, {"P", "Q"});
    AssignIntegers(model->SUBS, 1, 1);
    AssignIntegers(model->POS, 1, 12);
    Set("NOUT", "2");
    Set("NIN", "3");
    Set("NINT", "2");
    model->SetDims();  // makes the blends
    AssignTexts(model->BLENDS("BL1").CL, {"A", "B", "C"});
    AssignTexts(model->BLENDS("BL2").CL, {"A", "B", "C"});
    ASSERT_EQ(problem.Build(), 0) << problem.Error();
    const char* names[] = {"A", "B", "C"};
    // Gives X 0.1, 0.3 and 0.5 for A, B and C, with fractions 0.5, 0.4, 0.3 in BL1 and 0.05, 0.35,
    // 0.65 in BL2.
    for (int i = 0; i < 3; ++i) {
      model->X(names[i]).SetValue(0.1 + 0.2 * i);
      model->BLENDS("BL1").Y(names[i]).SetValue(0.5 - 0.1 * i);
      model->BLENDS("BL2").Y(names[i]).SetValue(0.05 + 0.3 * i);
    }
    // Feed order, not component order: B gets 0.15, A 0.3, BL1 0.45 and BL2 0.6.
    const char* feed[] = {"B", "A", "BL1", "BL2"};
    for (int i = 0; i < 4; ++i) model->XR(feed[i]).SetValue(0.15 * (i + 1));
    model->RHO.SetValue(4);
    model->V.SetValue(0.3);
  }
  void Set(const char* path, const char* value) {
    std::string error;
    ASSERT_TRUE(problem.SetValue(path, value, &error)) << error;
  }
  std::vector<std::string> Trees() {
    std::vector<std::string> trees;
    for (const auto& e : model->Equations()) trees.push_back(Tree(e.expr, model));
    return trees;
  }
};

TEST_F(SetProducts, SetsGiveTheirMembersInTheHostsOrder) {
  const auto trees = Trees();
  // 3 mixing rows; {C, B, A, D} * FEED * CL = {B, A}; [1..4] * [1..6] = 1..4;
  // 1 substream x 3 components x 2 attributes; the two volumes.
  ASSERT_EQ(trees.size(), 3u + 2 + 4 + 6 + 2);
  // 44 opens a sum and 0 closes it. {A} * FEED leaves the one term XR(A); the second sum holds one
  // product for each blend.
  EXPECT_EQ(trees[0], "20 X(A) 19 44 XR(A) 0 44 21 XR(BL1) BLENDS(BL1).Y(A) 21 XR(BL2) BLENDS(BL2).Y(A) 0 ");
  EXPECT_EQ(trees[2], "20 X(C) 19 44 0 44 21 XR(BL1) BLENDS(BL1).Y(C) 21 XR(BL2) BLENDS(BL2).Y(C) 0 ")
      << "C is no feed name: {C} * FEED is empty";
  EXPECT_EQ(trees[3], "20 Z(B) X(B) ") << "the product keeps its left operand's order";
  EXPECT_EQ(trees[4], "20 Z(A) X(A) ");
  // Rows 0 to 2 are the mixing rows, 3 and 4 the outlet, 5 to 8 PSD, 9 to 14 the attributes, 15
  // and 16 the volumes. Index 8 is thus the last PSD row.
  EXPECT_EQ(trees[8], "20 PSD(4) r0.25 ");
  EXPECT_EQ(trees[9], "20 ATTR(1,A,P) ATTRIN(1,A,P) ") << "the last index runs fastest";
  EXPECT_EQ(trees[10], "20 ATTR(1,A,Q) ATTRIN(1,A,Q) ");
  EXPECT_EQ(trees[15], "20 V 22 r0.001 RHO ");
  EXPECT_EQ(trees[16], "20 V 22 i1 RHO ");

  std::vector<double> r;
  ASSERT_TRUE(problem.Residuals(r)) << problem.Error();
  // FirstRow gives the offset of the model's own rows in r, so k counts like the index into trees.
  const int first = model->FirstRow();
  const auto row = [&](int k) { return r[static_cast<std::size_t>(first + k)]; };
  // The feed term is 0.3 and the blends add 0.225 + 0.03, so the row is 0.1 - 0.555 = -0.455.
  EXPECT_DOUBLE_EQ(row(0), 0.1 - (0.3 + 0.45 * 0.5 + 0.6 * 0.05));
  EXPECT_DOUBLE_EQ(row(1), 0.3 - (0.15 + 0.45 * 0.4 + 0.6 * 0.35));
  EXPECT_DOUBLE_EQ(row(15), 0.3 - 0.001 / 4);
  EXPECT_DOUBLE_EQ(row(16), 0.3 - 1.0 / 4);
}

// NOUT 3, NIN 1 and NINT 2 let the inlet set the limit: 1 to 6 against 1 to 2 leaves two rows. A
// range that ends at 0 or below, such as 1 to -2 for NOUT -1, is empty and no error: Build still
// returns 0.
TEST_F(SetProducts, RangesFollowTheirParametersAndEmptySetsGiveNoInstances) {
  struct Case {
    const char* nout;
    const char* nin;
    const char* nint;
    int rows;  // of statement 3
  };
  for (const Case& k : {Case{"2", "3", "2", 4}, Case{"0", "3", "2", 0}, Case{"3", "1", "2", 2},
                        Case{"3", "3", "0", 0}, Case{"-1", "3", "2", 0}}) {
    SCOPED_TRACE(std::string("NOUT ") + k.nout + ", NIN " + k.nin + ", NINT " + k.nint);
    Set("NOUT", k.nout);
    Set("NIN", k.nin);
    Set("NINT", k.nint);
    ASSERT_EQ(problem.Build(), 0) << problem.Error();
    int rows = 0;
    for (const auto& e : model->Equations()) rows += e.label == "QV_Eqn3";
    EXPECT_EQ(rows, k.rows);
  }
  AssignTexts(model->ATTS, {});
  AssignTexts(model->NAMES, {});
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  const auto trees = Trees();
  // Without blends the second sum keeps its place in the tree as an empty one, 44 followed at once
  // by 0.
  EXPECT_EQ(trees[0], "20 X(A) 19 44 XR(A) 0 44 0 ");
  for (const auto& e : model->Equations()) EXPECT_NE(e.label, "QV_Eqn4") << "no attributes: no links";
}

TEST_F(SetProducts, PassTheEquationChecks) {
  brindle::testing::CheckEquations(problem);
  brindle::testing::CheckLocalCounts(*model, problem);
  // NOUT 5 widens the outlet range to 1 to 10, so the inlet's 1 to 6 now sets the limit, still
  // within the twelve positions of POS. The new FEED leaves {C} for the outlet statement and gives
  // a feed term to C instead of A and B.
  Set("NOUT", "5");
  AssignTexts(model->FEED, {"C", "BL2", "BL1"});
  brindle::testing::CheckEquations(problem);
}

// What a declaration is given, as text.
struct RecordingDeclaration {
  // The text grows in the order of the calls: the array, the size of each dimension, then the
  // elements. A comparison therefore checks the sequence as well as the contents.
  std::string given;
  void Argument() { given += "array "; }
  void SetDimensionSize(int n) { given += "[" + std::to_string(n) + "] "; }
  // Has to stay the second data member: the test fills the struct by position, as {"", model}.
  const QV_Containable* top;
  void Element(QV_VarParam& v) { given += hlx::Problem::PathOf(&v, top) + " "; }
};

TEST_F(SetProducts, ColumnArgumentsRunTheirFirstDimensionFastest) {
  using T = QV_TESTSETS;
  int status = 0;
  Ctx<QV_TESTSETS> c{*model, {}, &status};
  RecordingDeclaration d{"", model};
  // The substream is the constant 1; the two sets take ix<0> and ix<1>. What is stored are
  // pointers to the set members, not their sizes, so the same columns can be passed again below
  // after ATTS has been emptied.
  const auto columns = Columns(Strings(&T::CL), Strings(&T::ATTS), var(at(&T::ATTR, 1, ix<0>, ix<1>)));
  ASSERT_EQ(PassArgument(c, d, columns), 0);
  EXPECT_EQ(d.given,
            "array [3] [2] ATTR(1,A,P) ATTR(1,B,P) ATTR(1,C,P) ATTR(1,A,Q) ATTR(1,B,Q) ATTR(1,C,Q) ");
  EXPECT_EQ(OutputValues(c, columns), 6);

  RecordingDeclaration rows{"", model};
  ASSERT_EQ(PassArgument(c, rows, Elements(Strings(&T::CL), Strings(&T::ATTS), var(at(&T::ATTR, 1, ix<0>, ix<1>)))),
            0);
  // The 42 characters reach into the third element: 14 for the heading and sizes, 12 for each of
  // two elements and 4 for the next ATTR.
  EXPECT_EQ(rows.given.substr(0, 42), "array [3] [2] ATTR(1,A,P) ATTR(1,A,Q) ATTR") << "Elements: the last fastest";

  AssignTexts(model->ATTS, {});
  RecordingDeclaration none{"", model};
  ASSERT_EQ(PassArgument(c, none, columns), 0);
  EXPECT_EQ(none.given, "array [3] [0] ") << "an empty dimension: its size 0, no elements";

  AssignTexts(model->ATTS, {"P"});
  RecordingDeclaration missing{"", model};
  // SUBS holds 1 alone, so ATTR(2, ...) finds no element, and the status comes back as the return
  // value in place of the 0 of the calls above.
  EXPECT_EQ(PassArgument(c, missing, Columns(Strings(&T::CL), Strings(&T::ATTS), var(at(&T::ATTR, 2, ix<0>, ix<1>)))),
            kMissingElement)
      << "substream 2 does not exist";
}

}  // namespace
