// Statement tables beyond plain links: products and quotients with repeated
// occurrences, literals, the one-operand functions, labels, structural
// conditions and loops, on a model made for the test.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <sstream>
#include <string>
#include <tuple>

#include "basalt/generic.h"
#include "frame/container.h"
#include "support/model_checks.h"
#include "support/trees.h"
#include "support/variable_bank.h"
#include "types/variables/variable_types.h"

using TESTBANK = brindle::testing::VariableBank<QV_POWER, 3>;

// X and Y are banks of three variables; the range 1 to 3 of the loop in the table has to stay
// within that size.
#define QV_TESTMIXTURE_MEMBERS(M)           \
  M(Prop, QV_POWER, RHO, "Density")         \
  M(Prop, QV_POWER, LF1, "Liquid fraction") \
  M(Prop, QV_POWER, RHOL1, "Density 1")     \
  M(Prop, QV_POWER, RHOL2, "Density 2")     \
  M(Prop, QV_POWER, A, nullptr)             \
  M(Prop, QV_LOGICALPARAMETER, EXTRA, "Extra equation") \
  M(Prop, TESTBANK, X, "Bank")              \
  M(Prop, TESTBANK, Y, "Bank")

class QV_TESTMIXTURE : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, TESTMIXTURE, QV_GENERICMODEL, QV_TESTMIXTURE_MEMBERS)
};

using namespace brindle::st;

template <>
struct brindle::Tables<QV_TESTMIXTURE> {
  using S = QV_TESTMIXTURE;
  static constexpr auto RHO = var(&S::RHO);
  static constexpr auto LF1 = var(&S::LF1);
  static constexpr auto RHOL1 = var(&S::RHOL1);
  static constexpr auto RHOL2 = var(&S::RHOL2);
  static constexpr auto A = var(&S::A);
  // at<0> takes the element at the index of loop 0, so X and Y can be used only inside a loop,
  // while the names above stand for one variable each.
  static constexpr auto X = var(at<0>(&S::X));
  static constexpr auto Y = var(at<0>(&S::Y));
  // A structural condition: it is evaluated when the equations are set up, so a change of EXTRA
  // shows in the rows after the next Build.
  static constexpr auto extra = [](const S& s) { return s.EXTRA.v(); };
  static constexpr auto bank = [](const S&) { return Range{1, 3}; };

  // Each statement takes the next number whether or not it has a label or an instance:
  // Phase_fractions is 2, the conditional one 3, the loop 4. Each Group is one equation group, and
  // the rows of a loop share it. The type of a literal counts: 1 becomes an integer node, -1.0 and
  // 2.5 become real nodes.
  static constexpr auto equations = Table(
      Group(Eq(1, RHO * (LF1 / RHOL1 + (1 - LF1) / RHOL2))),
      Group(Eq("Phase_fractions", -1.0 * A + 2.5, A * A / RHO),  //
            If(extra, Eq(A, LF1 - RHO))),
      Group(ForEach(bank, Eq(Y, X * X - A))),
      Group(Residual(-1.0 + A)),
      Group(IsZero(Sqrt(RHOL1) * Exp(-0.001 * RHO) - Ln(RHOL2) + Sqr(LF1))));
  static constexpr auto assignments = Assignments();
};

BRINDLE_CONTAINER_DEFINITIONS(TESTMIXTURE, QV_TESTMIXTURE_MEMBERS)

namespace {

using brindle::testing::Tree;

struct Mixture : ::testing::Test {
  QV_TESTMIXTURE* model = new QV_TESTMIXTURE;
  hlx::Problem problem{model};
  void SetUp() override {
    // values and vars run in parallel, so their order and the 5 in the loop have to change
    // together.
    double values[] = {800, 0.3, 1000, 700, 1.5};
    QV_REALVARIABLE* vars[] = {&model->RHO, &model->LF1, &model->RHOL1, &model->RHOL2, &model->A};
    for (int i = 0; i < 5; ++i) vars[i]->SetValue(values[i]);
    for (int i = 1; i <= 3; ++i) {
      model->X(i).SetValue(i);
      model->Y(i).SetValue(10 * i);
    }
  }
};

TEST_F(Mixture, StatementsNumberLabelsAndGroups) {
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  int b = model->m_GroupBase;
  std::vector<std::pair<std::string, int>> rows;
  // Groups are taken relative to the model's base, so the expected 1 to 5 do not depend on where
  // its groups start.
  for (const auto& r : problem.Rows()) rows.emplace_back(r.label, r.group - b);
  EXPECT_EQ(rows, (std::vector<std::pair<std::string, int>>{{"QV_Eqn1", 1},
                                                            {"Phase_fractions", 2},
                                                            {"QV_Eqn4", 3},
                                                            {"QV_Eqn4", 3},
                                                            {"QV_Eqn4", 3},
                                                            {"QV_Eqn5", 4},
                                                            {"QV_Eqn6", 5}}))
      << "the condition fails: statement 3 has no instance, and keeps its number";
  std::string error;
  // The conditional row takes index 2, between Phase_fractions and the first row of the loop, and
  // the count goes from 7 to 8.
  ASSERT_TRUE(problem.SetValue("EXTRA", "true", &error)) << error;
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  EXPECT_EQ(problem.Rows()[2].label, "QV_Eqn3");
  EXPECT_EQ(problem.EquationCount(), 8);
  EXPECT_EQ(model->m_LocalEqnCount, 8);
}

TEST_F(Mixture, RepeatedOccurrencesHaveEntriesOfTheirOwn) {
  ASSERT_EQ(problem.Build(), 0);
  std::vector<double> r, j;
  ASSERT_TRUE(problem.Residuals(r));
  ASSERT_TRUE(problem.Jacobian(j));
  double rho = 800, lf = 0.3, r1 = 1000, r2 = 700;
  // The bracket is 0.0003 + 0.001 = 0.0013, so the row is 1 - 800 * 0.0013 = -0.04.
  EXPECT_DOUBLE_EQ(r[0], 1 - rho * (lf / r1 + (1 - lf) / r2));
  std::vector<std::string> names;
  // Pattern entries follow the order in which the variables occur in the statement, so the first
  // row has five entries for four variables. The full derivative by LF1 is the sum of its two
  // entries, -0.8 + 800/700.
  for (int k = 0; k < 5; ++k) names.push_back(problem.Columns()[static_cast<std::size_t>(problem.Pattern()[static_cast<std::size_t>(k)].column)]->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"RHO", "LF1", "RHOL1", "LF1", "RHOL2"}));
  EXPECT_DOUBLE_EQ(j[0], -(lf / r1 + (1 - lf) / r2));
  EXPECT_DOUBLE_EQ(j[1], -rho / r1) << "LF1 through its first occurrence";
  EXPECT_DOUBLE_EQ(j[2], rho * lf / (r1 * r1));
  EXPECT_DOUBLE_EQ(j[3], rho / r2) << "LF1 through its second occurrence";
  EXPECT_DOUBLE_EQ(j[4], rho * (1 - lf) / (r2 * r2));
  EXPECT_DOUBLE_EQ(r[1], -1.5 + 2.5 - 1.5 * 1.5 / 800);
  // EXTRA is off, so rows 2 to 4 are the loop's: the first is Y(1) - (X(1) * X(1) - A) = 10 + 0.5,
  // the last 30 - 7.5. Row 5 is then -1.0 + A.
  EXPECT_DOUBLE_EQ(r[2], 10 - (1 - 1.5));
  EXPECT_DOUBLE_EQ(r[4], 30 - (9 - 1.5));
  EXPECT_DOUBLE_EQ(r[5], 0.5);
}

TEST_F(Mixture, PrefixTreesTellIntegersFromReals) {
  ASSERT_EQ(problem.Build(), 0);
  const auto& eqs = model->Equations();
  EXPECT_EQ(Tree(eqs[0].expr), "20 i1 21 RHO 19 22 LF1 RHOL1 22 20 i1 LF1 RHOL2 ");
  EXPECT_EQ(Tree(eqs[1].expr), "20 19 21 r-1 A r2.5 22 21 A A RHO ");
  // Y(1) and X(1) both print as their name within the bank, 1, without the i that an integer
  // literal carries.
  EXPECT_EQ(Tree(eqs[2].expr), "20 1 20 21 1 1 A ");
  EXPECT_EQ(Tree(eqs[5].expr), "19 r-1 A ");
  // IsZero puts a code of its own, the leading 1, ahead of the expression, while Residual in the
  // tree before hands its expression over as it is. A one-operand function is one code and one
  // operand, so Sqr(LF1) names LF1 once where A * A names A twice.
  EXPECT_EQ(Tree(eqs[6].expr), "1 19 20 21 35 RHOL1 36 21 r-0.001 RHO 37 RHOL2 40 LF1 ");
}

TEST_F(Mixture, PassesTheEquationChecksInEveryStructure) {
  // The condition changes the number of rows, so both structures are checked, the one with 7 rows
  // and the one with 8.
  for (const char* extra : {"false", "true"}) {
    SCOPED_TRACE(std::string("EXTRA ") + extra);
    std::string error;
    ASSERT_TRUE(problem.SetValue("EXTRA", extra, &error)) << error;
    brindle::testing::CheckEquations(problem);
    brindle::testing::CheckLocalCounts(*model, problem);
  }
}

// A model written by hand whose Jacobian disagrees with its residual: the
// checks must notice.
class QV_WRONGMODEL : public QV_GENERICMODEL {
 public:
  // The base is constructed first; then x is added to this model under the name X.
  QV_WRONGMODEL() : QV_GENERICMODEL(false) {
    QV_GENERICMODEL::Construct();
    x.AddProperty(this, "X", nullptr, QV_DIRNONE, false);
  }
  // The base's equations come first: n is their count, and m_stLastGroup is read before
  // SetGroupLimits claims one more group for this model's single row. The one AddNonZero is the
  // count that the pattern is later measured against.
  int SetUpEquations() override {
    int n = QV_GENERICMODEL::SetUpEquations();
    m_GroupBase = m_stLastGroup;
    SetGroupLimits(m_GroupBase + 1);
    AddNonZero(&x);
    return SetLocalEqnCount(n + 1);
  }
  // Needs m_GroupBase from SetUpEquations, so that has to run before. AddOp and AddTerm address
  // the new row as n - 1 and so rely on AddEquation having moved n past it.
  int JacPattern(int*& rows, int*& cols, QV_EquationType** e) override {
    ResetExpressions();
    int n = QV_GENERICMODEL::JacPattern(rows, cols, e);
    AddEquation("QV_Eqn1", n, m_GroupBase + 1);
    // Both forms describe x squared. As a product, x occurs twice and gives two entries; as a
    // square it occurs once, which matches the one non-zero registered.
    if (twoTerms) {
      AddOp(EOp_Times, n - 1);
      AddTerm(&x, rows, cols, n - 1);
      AddTerm(&x, rows, cols, n - 1);  // an entry SetUpEquations did not register
    } else {
      AddOp(EOp_Square, n - 1);
      AddTerm(&x, rows, cols, n - 1);
    }
    return n;
  }
  // The value is written just when the requested group belongs to this model, but the returned
  // position is one further in both cases.
  int Residuals(double* r, int g, int pos) override {
    int p = QV_GENERICMODEL::Residuals(r, g, pos);
    if (ContainsGroup(g)) r[p] = x.fv() * x.fv();
    return p + 1;
  }
  // At x = 3 the slope of the residual is 6, and the constant 1.0 agrees with it at x = 0.5 alone,
  // so a comparison with differences at other points shows the gap.
  int Jacobian(double* v, int g, int pos) override {
    int p = QV_GENERICMODEL::Jacobian(v, g, pos);
    if (ContainsGroup(g)) v[p] = 1.0;  // should be 2x
    return p + 1;
  }
  QV_POWER x;
  int m_GroupBase = 0;
  // Chooses the shape that JacPattern describes, so it has to be set before Build.
  bool twoTerms = false;
};

TEST(EquationChecks, CatchAPatternThatDisagreesAndAWrongDerivative) {
  auto* model = new QV_WRONGMODEL;
  hlx::Problem problem(model);
  model->twoTerms = true;
  EXPECT_NE(problem.Build(), 0) << "two pattern entries for one registered non-zero";
  EXPECT_NE(problem.Error().find("described 2 entries"), std::string::npos) << problem.Error();

  // With one entry the counts agree and Build succeeds, so the value of the derivative is the one
  // thing left to notice.
  model->twoTerms = false;
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  ::testing::TestPartResultArray failures;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    // The failures expected here go into the array instead of failing this test. The reporter
    // lives as long as the inner block, so the assertions after it report as usual.
    brindle::testing::CheckEquations(problem);
  }
  // Without this an empty array would pass the loop below although the check had noticed nothing.
  ASSERT_GT(failures.size(), 0);
  for (int i = 0; i < failures.size(); ++i)
    EXPECT_NE(std::string(failures.GetTestPartResult(i).message()).find("analytic 1"), std::string::npos)
        << "only the derivative is wrong: " << failures.GetTestPartResult(i).message();
}

}  // namespace

// ----------------------------------------------------------------------
// Every statement and expression kind on one small stream: a selection set
// over a sub-model array, a chain of conditions, sums and maxima over sets
// (inside loops, over products, over a set built from an outer element's
// list), MAX and ABS, elements at several and at constant indices, and
// run-time alternatives with equal and unequal branches.

#define QV_TESTPART_MEMBERS(M)                                   \
  M(Prop, QV_STRINGSET, CL, "Components")                        \
  M(Prop, QV_POWER, T, "Temperature")                            \
  M(Prop, QV_POWER, VF, "Vapour fraction")                       \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, X, "Composition", CL)

class QV_TESTPART : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, TESTPART, QV_GENERICMODEL, QV_TESTPART_MEMBERS)
};
// Declared ahead of the definitions macro, since a specialization has to be known before the first
// use that would instantiate the template for this class.
template <>
struct brindle::Tables<QV_TESTPART> : brindle::NoTables {};
BRINDLE_CONTAINER_DEFINITIONS(TESTPART, QV_TESTPART_MEMBERS)

#define QV_TESTSTREAM_MEMBERS(M)                                         \
  M(Prop, QV_STRINGSET, CL, "Components")                                \
  M(Prop, QV_STRINGSET, FEED, "Feed components")                         \
  M(Prop, QV_INTEGERSET, PARTS, "Parts")                                 \
  M(Prop, QV_LOGICALPARAMETER, USEPART, "Part selected")                 \
  M(Prop, QV_INTEGERPARAMETER, MODE, "Mode")                             \
  M(Prop, QV_POWER, F, "Flow")                                           \
  M(Prop, QV_POWER, T, "Temperature")                                    \
  M(Prop, QV_POWER, H, "Enthalpy")                                       \
  M(Array, brindle::ArrayS<QV_MOLEFRACTION>, Z, "Composition", CL)       \
  M(Array, brindle::ArrayS<QV_MOLWEIGHT>, MW, "Molar weights", CL)       \
  M(Array, brindle::ArrayS<QV_FLOW_MOL>, FC, "Feed flows", FEED)         \
  M(Array, brindle::ArraySS<QV_MOLEFRACTION>, Z2, "Pairs", CL, CL)       \
  M(Array, brindle::ArrayI<QV_PRESSURE>, HM, "Heads", PARTS)             \
  M(Array, brindle::ArrayI<QV_TESTPART>, PART, "Parts", PARTS)

class QV_TESTSTREAM : public QV_GENERICSTREAM {
  BRINDLE_CONTAINER(Model, TESTSTREAM, QV_GENERICSTREAM, QV_TESTSTREAM_MEMBERS)
};

template <>
struct brindle::Tables<QV_TESTSTREAM> {
  using S = QV_TESTSTREAM;
  using P = QV_TESTPART;
  static constexpr auto F = var(&S::F);
  static constexpr auto T = var(&S::T);
  static constexpr auto H = var(&S::H);
  // Elements at the index of loop L.
  template <int L>
  static constexpr auto Z = var(at(&S::Z, ix<L>));
  template <int L>
  static constexpr auto MW = var(at(&S::MW, ix<L>));
  // FC is indexed by FEED, not by CL. With the fixture's sets there is an FC(C) and an FC(A) but
  // no FC(B), so a loop that uses it runs over FEED or over a product with FEED.
  template <int L>
  static constexpr auto FC = var(at(&S::FC, ix<L>));
  static constexpr auto CL = Strings(&S::CL);
  static constexpr auto FEED = Strings(&S::FEED);
  // A set made from a condition: true gives the single index 1, the part that the statements
  // reach, and false gives an empty set, so that a loop over it has no instance.
  static constexpr auto usePart = Selected([](const S& s) { return s.USEPART.v(); });
  // Returns the condition for one mode. m is captured by value because the inner lambda outlives
  // the call that made it.
  static constexpr auto mode = [](int m) { return [m](const S& s) { return s.MODE.v() == m; }; };
  // Whether the innermost of three loops is at another element than A.
  static constexpr auto notA = WithIndices([](const auto& c) { return std::string(get<2>(c.loops)) != "A"; });

  // No<n> fixes a statement's number and the next ones count on from it: the loop after No<12> is
  // 13, the one after No<14> is 15, the branches after No<16> are 17 and 18. Alternative<n>
  // numbers its condition apart from the equations, as QV_If29. An If picks its arm when the
  // equations are set up; an Alternative keeps both branches and chooses by the variables' values
  // at evaluation. In statement 8, {c} * FEED gives {A}, {} and {C}, and notA leaves C alone.
  static constexpr auto equations = Table(
      Group(ForEach(usePart, Eq(var(at(&S::PART, ix<0>), &P::T), T))),
      Group(If(mode(1), No<2>(Eq(F, 1.0)))  //
                .ElseIf(mode(2), No<3>(Eq(F, T)))
                .Else(No<4>(Eq(F, H)))),
      Group(ForEach(CL, Eq(Z<0> * Sum(CL, MW<1> * Z<1>), MW<0> * 0.01))),
      Group(Eq(H, Max(Sum(Product(FEED, CL), FC<0> / MW<0>), 0.01 / MaxOver(CL, MW<0>)))),
      Group(ForEach(usePart,
                    ForEach(Product(Strings(at(&S::PART, ix<0>), &P::CL), CL),
                            No<7>(Eq(var(at(&S::PART, ix<0>), at(&P::X, ix<1>)), Z<1>))))),
      Group(ForEach(usePart,
                    ForEach(CL, ForEach(Product(Only(ix<1>), FEED),
                                        If(notA, Eq(var(at(&S::Z2, ix<1>, ix<2>)),
                                                    FC<2> * var(at(&S::PART, 1), &P::VF) / var(at(&S::HM, 1)))))))),
      Group(No<9>(Eq(Abs(-1.0 + H), T))),
      Group(Alternative<29>(AtLeast(F, 0), Branch(No<10>(Eq(T, H))), Branch(No<11>(Eq(T, F * H)))),
            Alternative<31>(AtLeast(F, 0),  //
                            Branch(No<12>(Eq(H, T)), ForEach(CL, Eq(Z<0>, 0.5))),
                            Branch(No<14>(Eq(H, F)), ForEach(FEED, Eq(FC<0>, H)))),
            No<16>(Eq(F, 2 * H)),
            Alternative<22>(Below(Abs(-1.0 + T), 1e-05), Branch(Eq(H, 1)), Branch(Eq(H, F - T)))));
  static constexpr auto assignments = Assignments();
};

BRINDLE_CONTAINER_DEFINITIONS(TESTSTREAM, QV_TESTSTREAM_MEMBERS)

namespace {

void AssignSet(QV_Set& set, std::initializer_list<const char*> names) {
  QV_StrSetValue value;
  for (const char* n : names) value += n;
  QV_Value v(value, 1);
  ASSERT_EQ(set.Assign(&v), QV_ASSIGNED);
}

struct Kinds : ::testing::Test {
  QV_TESTSTREAM* model = new QV_TESTSTREAM;
  hlx::Problem problem{model};
  // Two Builds are needed: the first makes part 1 from PARTS, only then is there a component set
  // to fill, and the second takes that set in.
  void SetUp() override {
    AssignSet(model->CL, {"A", "B", "C"});
    AssignSet(model->FEED, {"C", "A"});
    QV_IntSetValue parts;
    parts += 1;
    QV_Value v(parts, 1);
    ASSERT_EQ(model->PARTS.Assign(&v), QV_ASSIGNED);
    ASSERT_EQ(problem.Build(), 0) << problem.Error();  // makes part 1
    // The part shares B and C with the stream; D is unknown to the stream and A to the part, so
    // the product of both sets has a member to drop on either side.
    AssignSet(model->PART(1).CL, {"B", "C", "D"});
    ASSERT_EQ(problem.Build(), 0) << problem.Error();
    SetValues();
  }
  // Values away from every tie and switch point.
  void SetValues() {
    // F = 5 lies above 0, T = 3 makes |T - 1| = 2, well over 1e-05, and H = 0.7 keeps off the kink
    // of |H - 1|. In statement 6 the sum is 7/50 + 4/20 = 0.34, against a guard of 0.01/50 =
    // 0.0002.
    model->F.SetValue(5);
    model->T.SetValue(3);
    model->H.SetValue(0.7);
    const char* names[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
      model->Z(names[i]).SetValue(0.2 + 0.1 * i);
      model->MW(names[i]).SetValue(20.0 + 15 * i);
    }
    model->FC("A").SetValue(4);
    model->FC("C").SetValue(7);
    model->HM(1).SetValue(2);
    model->PART(1).VF.SetValue(0.4);
  }
  void Set(const char* path, const char* value) {
    std::string error;
    ASSERT_TRUE(problem.SetValue(path, value, &error)) << error;
  }
  std::vector<std::string> Labels() {
    std::vector<std::string> labels;
    for (const auto& r : problem.Rows()) labels.push_back(r.label);
    return labels;
  }
};

TEST_F(Kinds, PassTheEquationChecksInEveryStructureAndState) {
  struct Case {
    const char* usePart;
    const char* mode;
    double f;  // the sign chooses the branches of "QV_If29" and "QV_If31"
    double t;  // 1 chooses the first branch of "QV_If22"
  };
  // Together the cases cover MODE 1, 2 and 3, the selection on and off, both signs of F, and both
  // branches of "QV_If22": T = 1 gives |T - 1| = 0, below 1e-05.
  for (const Case& k : {Case{"false", "1", 5, 3}, Case{"true", "2", 5, 3}, Case{"true", "3", -5, 3},
                        Case{"false", "3", -5, 1}, Case{"true", "1", 5, 1}}) {
    SCOPED_TRACE(std::string("USEPART ") + k.usePart + ", MODE " + k.mode + ", F " + std::to_string(k.f) +
                 ", T " + std::to_string(k.t));
    Set("USEPART", k.usePart);
    Set("MODE", k.mode);
    // Structure first, then values: USEPART and MODE change the rows and need the Build, while F
    // and T merely switch branches within those rows.
    ASSERT_EQ(problem.Build(), 0) << problem.Error();
    model->F.SetValue(k.f);
    model->T.SetValue(k.t);
    brindle::testing::CheckEquations(problem);
    brindle::testing::CheckLocalCounts(*model, problem);
  }
}

// A row shared by both branches of an alternative is listed under the second branch's label, and a
// row that the first branch has alone under the first's. That is why "QV_If31" reads 14, 15, 15
// and then 13, and why the others show 11 and 18.
TEST_F(Kinds, ConditionsLoopsAndSetsGiveTheirInstancesUnderFixedNumbers) {
  Set("USEPART", "true");
  Set("MODE", "2");
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  // Part 1 links over {B, C, D} * {A, B, C}; Z2 pairs over c in CL and
  // {c} * FEED but for A; "QV_If31" takes the larger branch's 1 + 3 rows.
  EXPECT_EQ(Labels(), (std::vector<std::string>{
                          "QV_Eqn1", "QV_Eqn3", "QV_Eqn5", "QV_Eqn5", "QV_Eqn5", "QV_Eqn6", "QV_Eqn7",
                          "QV_Eqn7", "QV_Eqn8", "QV_Eqn9", "QV_Eqn11", "QV_Eqn14", "QV_Eqn15",
                          "QV_Eqn15", "QV_Eqn13", "QV_Eqn16", "QV_Eqn18"}));
  const auto& eqs = model->Equations();
  // FC and MW elements print by component name, so 22 C C is FC(C) / MW(C). The sum after 44 and
  // the maximum over CL after 46 are lists closed by 0; MAX, 98, simply takes its two operands.
  EXPECT_EQ(Tree(eqs[5].expr), "20 H 98 44 22 C C 22 A A 0 22 r0.01 46 A B C 0 ")
      << "the sum over FEED * CL runs in FEED's order, C then A";
  EXPECT_EQ(Tree(eqs[9].expr), "20 39 19 r-1 H T ");
  Set("USEPART", "false");
  // MODE 7 matches neither tested mode, so statement 4 is taken. Without the part one row of
  // statement 1, two of statement 7 and one of statement 8 go: 17 - 4 = 13 rows.
  Set("MODE", "7");
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  EXPECT_EQ(Labels()[0], "QV_Eqn4") << "no selection: no link; MODE 7: the last arm of the chain";
  EXPECT_EQ(model->m_LocalEqnCount, 13);
}

TEST_F(Kinds, SumsAndMaximaDifferentiateThroughEveryMember) {
  // With MODE 1 and the part not selected, one row of statement 2 and three of statement 5 come
  // first, so statement 6 is row 4.
  Set("MODE", "1");
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  SetValues();
  std::vector<double> r, j;
  ASSERT_TRUE(problem.Residuals(r)) << problem.Error();
  ASSERT_TRUE(problem.Jacobian(j)) << problem.Error();
  // Statement 6: H = MAX(FC(C)/MW(C) + FC(A)/MW(A), 0.01 / MAX(MW)).
  const double sum = 7.0 / 50 + 4.0 / 20;
  EXPECT_DOUBLE_EQ(r[4], 0.7 - sum);
  // Counts the entries of the four rows before. This is the offset of row 4 in j because the
  // entries lie row after row.
  int first = 0;
  for (const auto& e : problem.Pattern())
    if (e.row < 4) ++first;
  // The entries follow the tree: H, then FC and MW of C, FC and MW of A, and last the three MW of
  // the guard. The residual holds -FC/MW, whose slope by MW is FC/MW^2, so 7/2500 for C and 4/400
  // for A.
  const std::vector<double> expected = {1, -1.0 / 50, 7.0 / 2500, -1.0 / 20, 4.0 / 400, 0, 0, 0};
  EXPECT_EQ(std::vector<double>(j.begin() + first, j.begin() + first + 8), expected)
      << "the guard loses: its members carry 0";

  // At a tie both sides of MAX carry the factor, and every member equal to
  // the maximum carries it too; ABS at 0 takes the sign 1.
  model->FC("A").SetValue(0);
  // Makes the tie: with MW(A) at 50 the sum is 0.01/50 + 0/50 and the guard is 0.01/50. A and C
  // now share the maximum, while B stays below it at 35.
  model->FC("C").SetValue(0.01);
  model->MW("A").SetValue(50);
  model->H.SetValue(1);
  ASSERT_TRUE(problem.Jacobian(j)) << problem.Error();
  // The slope by MW(C) in the sum and by both members at the maximum in the guard. MW(A) has 0 in
  // the sum because FC(A) is 0, and m in the guard.
  const double m = 0.01 / 2500;
  const std::vector<double> tie = {1, -1.0 / 50, m, -1.0 / 50, 0, m, 0, m};
  EXPECT_EQ(std::vector<double>(j.begin() + first, j.begin() + first + 8), tie);
  // Statements 7 and 8 have no rows without the part, so the entry after the eight is the first
  // one of statement 9.
  EXPECT_EQ(j[static_cast<std::size_t>(first + 8)], 1.0) << "d|H - 1|/dH at H = 1";
}

TEST_F(Kinds, AlternativesShareTheirRowsInBothStates) {
  Set("MODE", "1");
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  // "QV_If31": first branch H = T and Z(c) = 0.5 over {A, B, C}, second
  // H = F and FC(j) = H over {C, A}: four rows, the fourth the first
  // branch's alone.
  const auto& eqs = model->Equations();
  // One condition for each Alternative of the table, in table order, so index 1 is "QV_If31" and
  // index 2 "QV_If22".
  ASSERT_EQ(model->Conditions().size(), 3u);
  const auto& c31 = model->Conditions()[1];
  EXPECT_EQ(c31.label, "QV_If31");
  EXPECT_EQ(Tree(c31.tree), "11 F i0 ");
  EXPECT_EQ(Tree(model->Conditions()[2].tree), "10 39 19 r-1 T r1e-05 ");
  // The index of the alternative's first row among the equations. It takes as many rows as its
  // larger branch, max(1 + 3, 1 + 2) = 4, so at + 4 is the statement that follows.
  const int at = c31.start;
  EXPECT_EQ(eqs[static_cast<std::size_t>(at)].label, "QV_Eqn14");
  // firstExpr holds the tree used while the condition holds, expr the tree of the other branch.
  EXPECT_EQ(Tree(eqs[static_cast<std::size_t>(at)].firstExpr), "20 H T ");
  EXPECT_EQ(Tree(eqs[static_cast<std::size_t>(at)].expr), "20 H F ");
  EXPECT_TRUE(eqs[static_cast<std::size_t>(at + 3)].inFirst);
  EXPECT_FALSE(eqs[static_cast<std::size_t>(at + 3)].inSecond);
  EXPECT_EQ(eqs[static_cast<std::size_t>(at + 4)].label, "QV_Eqn16");
  EXPECT_EQ(model->Branches().size(), 6u) << "AddConditional after each branch";

  // No Build between the two signs: the rows stay as they are, and the value of F alone chooses
  // the branch.
  for (double f : {5.0, -5.0}) {
    SCOPED_TRACE("F " + std::to_string(f));
    model->F.SetValue(f);
    std::vector<double> r;
    ASSERT_TRUE(problem.Residuals(r)) << problem.Error();
    const auto row = [&](int k) { return r[static_cast<std::size_t>(model->FirstRow() + at + k)]; };
    if (f > 0) {
      EXPECT_DOUBLE_EQ(row(0), 0.7 - 3);
      EXPECT_DOUBLE_EQ(row(3), model->Z("C").fv() - 0.5);
    } else {
      EXPECT_DOUBLE_EQ(row(0), 0.7 + 5);
      // FEED is {C, A}, so the second row of that loop is A's: 4 - 0.7 = 3.3.
      EXPECT_DOUBLE_EQ(row(2), model->FC("A").fv() - 0.7);
      EXPECT_EQ(row(3), 0.0) << "a row the holding branch lacks";
    }
    EXPECT_DOUBLE_EQ(row(4), f - 2 * 0.7) << "the statement after the alternative keeps its row";
  }

  // The second branch the larger: {A} against {C, A}.
  AssignSet(model->CL, {"A"});
  // The first branch now has 1 + 1 rows and the second 1 + 2, so the third row belongs to the
  // second branch alone.
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  for (double f : {5.0, -5.0}) {
    model->F.SetValue(f);
    brindle::testing::CheckEquations(problem, {.points = 1});
  }
}

TEST_F(Kinds, AMissingElementStopsTheWalkAndReachesTheHost) {
  Set("USEPART", "true");
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  // The part is selected but gone: statement 1 reaches PART(1).T.
  QV_Value none(QV_IntSetValue(), 1);
  // Assigned without a Build: the rows still expect part 1, so the lookup fails during evaluation
  // and not in the set-up.
  ASSERT_EQ(model->PARTS.Assign(&none), QV_ASSIGNED);
  // Filled with -1.0 so that a place left unwritten can be told from a computed value.
  std::vector<double> r(static_cast<std::size_t>(problem.EquationCount()), -1.0);
  EXPECT_EQ(model->Residuals(r.data(), 0, 0), brindle::st::kMissingElement);
  EXPECT_EQ(r[1], -1.0) << "the walk stopped at statement 1";
  std::vector<double> j(static_cast<std::size_t>(problem.NonZeroCount()), -1.0);
  model->BeginEvaluation();
  EXPECT_EQ(model->Jacobian(j.data(), 0, 0), brindle::st::kMissingElement);
  // Statement 1 has two entries, PART(1).T and T, so index 2 is the first entry of statement 2.
  EXPECT_EQ(j[2], -1.0);

  std::string error;
  ASSERT_TRUE(problem.SetValue("MODE", "2", &error));
  // Build walks the statements again, and with USEPART still on and PARTS empty the first one
  // misses its part as before. The status comes back unchanged, and the error text names the step
  // that failed.
  EXPECT_EQ(problem.Build(), brindle::st::kMissingElement);
  EXPECT_NE(problem.Error().find("SetUpEquations of the top model failed"), std::string::npos) << problem.Error();
}

}  // namespace
