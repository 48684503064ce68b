// The stand-in host's set values and its rule for which assignment prevails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hlxexp/array.h"
#include "types/parameters/host_arrays.h"
#include "hlxexp/parameter.h"
#include "hlxexp/value.h"

namespace {

std::vector<std::string> Texts(const XJValue& set) {
  std::vector<std::string> out;
  for (int i = 0; i < set.SetSize(); ++i) out.emplace_back(set.String(i));
  return out;
}
std::vector<int> Integers(const XJValue& set) {
  std::vector<int> out;
  for (int i = 0; i < set.SetSize(); ++i) out.push_back(set.Integer(i));
  return out;
}
using Texts_ = std::vector<std::string>;

TEST(HostSets, AlgebraKeepsTheLeftOrderAndIgnoresCaseEverywhere) {
  const QV_StrSetValue abc("C\"a\"B\"");
  QV_StrSetValue s = abc;
  s += "b";  // already held, as "B"
  s += "D";
  EXPECT_EQ(Texts(s), (Texts_{"C", "a", "B", "D"}));
  s -= "A";
  EXPECT_EQ(Texts(s), (Texts_{"C", "B", "D"}));
  QV_StrSetValue t = abc;
  t *= QV_StrSetValue("b\"x\"c\"");  // kept in t's order, spelled as in t
  EXPECT_EQ(Texts(t), (Texts_{"C", "B"}));
  QV_StrSetValue u = abc;
  u -= QV_StrSetValue("c\"");
  EXPECT_EQ(Texts(u), (Texts_{"a", "B"}));
  u += QV_StrSetValue("Z\"A\"");
  EXPECT_EQ(Texts(u), (Texts_{"a", "B", "Z"}));

  EXPECT_TRUE(abc >= "c");
  EXPECT_FALSE(abc >= "d");
  EXPECT_EQ(abc.SetSize(), 3);
  // Equality ignores order and case; sets of different members differ.
  EXPECT_TRUE(abc == QV_StrSetValue("b\"A\"c\""));
  EXPECT_TRUE(abc != QV_StrSetValue("a\"b\""));
  EXPECT_TRUE(QV_StrSetValue() == QV_IntSetValue());
  EXPECT_EQ(XJValue::CompareCI("Rigorous", "RIGOROUS"), 0);
  EXPECT_NE(XJValue::CompareCI("Rigorous", "Local"), 0);
  EXPECT_EQ(XJValue::CompareCI(nullptr, ""), 0);

  QV_IntSetValue n(1, 4);
  n *= QV_IntSetValue(3, 9);
  EXPECT_EQ(Integers(n), (std::vector<int>{3, 4}));
  EXPECT_TRUE(n >= 4);
}

TEST(HostSets, StoredTextsAndRangesMakeTheirMembers) {
  EXPECT_EQ(Texts(QV_StrSetValue("\"Free-Radical\"Zeigler Natta\"")),
            (Texts_{"", "Free-Radical", "Zeigler Natta"}));
  EXPECT_EQ(QV_StrSetValue(static_cast<const char*>(nullptr)).SetSize(), 0);
  EXPECT_EQ(QV_StrSetValue(static_cast<const char*>(nullptr)).ValueType(), XJValue::kTextSet);

  struct Case {
    QV_IntSetValue value;
    std::vector<int> members;
  };
  const Case cases[] = {
      {QV_IntSetValue(1, 3), {1, 2, 3}},
      {QV_IntSetValue(1, 0), {}},  // last < first: empty
      {QV_IntSetValue(0, 0), {0}},
      {QV_IntSetValue(1, 1), {1}},
      {QV_IntSetValue("1:3\"7\"2\""), {1, 2, 3, 7}},
      {QV_IntSetValue("-2:-1\""), {-2, -1}},
      {QV_IntSetValue(static_cast<const char*>(nullptr)), {}},
      // A range as generated code writes it: first, then :last.
      {QV_IntSetValue("1\":2\""), {1, 2}},
      {QV_IntSetValue("1\":4\""), {1, 2, 3, 4}},
      {QV_IntSetValue("7\"1\":3\"2\""), {7, 1, 2, 3}},
      {QV_IntSetValue("5\":3\""), {}},
      {QV_IntSetValue("-1\":1\""), {-1, 0, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.value.IsSet());
    EXPECT_EQ(Integers(c.value), c.members);
  }
}

TEST(HostSets, AnImpossibleCountIsNoValueAndIsRefused) {
  // Past the host's limit, malformed or overflowing: no set at all, built
  // without allocating the members.
  const QV_IntSetValue impossible[] = {
      QV_IntSetValue(1, 2000000000),
      QV_IntSetValue(-2147483647 - 1, 2147483647),
      QV_IntSetValue("1:2000000000\""),
      QV_IntSetValue("99999999999\""),
      QV_IntSetValue("1:x\""),
      QV_IntSetValue(" 5\""),
      QV_IntSetValue("1\":2000000000\""),
      QV_IntSetValue(":4\""),        // closes no range
      QV_IntSetValue("1:2\":4\""),  // a range already closed
      QV_IntSetValue("1\":x\""),
      QV_IntSetValue(QV_StrSetValue("3\"x\"")),  // a text that is no integer
  };
  QV_INTEGERSET set;
  QV_Value first(QV_IntSetValue(1, 2), 1u, 100u, 1);
  ASSERT_EQ(set.Assign(&first), QV_ASSIGNED);
  for (const QV_IntSetValue& v : impossible) {
    EXPECT_FALSE(v.IsSet());
    EXPECT_EQ(v.SetSize(), 0);
    QV_Value value(v, 1u, 100u, 2);
    EXPECT_EQ(set.Assign(&value), QV_ASSIGNREJECTED);
    EXPECT_EQ(Integers(set.v()), (std::vector<int>{1, 2}));
  }
  // The limit itself is a set.
  EXPECT_EQ(QV_IntSetValue(1, hlx::kMaxSetMembers).SetSize(), hlx::kMaxSetMembers);
}

// The empty set that model libraries build from the code 8, and the
// one-element sets and clearing of their set functions.
TEST(HostSets, TheUntypedEmptySetEqualsEveryEmptySetAndTakesTheKindAddedFirst) {
  const QV_SetValue untyped(XJValue::kSetBit);
  EXPECT_EQ(untyped.ValueType(), 8);
  EXPECT_TRUE(untyped.IsSet());
  EXPECT_EQ(untyped.SetSize(), 0);
  EXPECT_EQ(QV_SetValue(static_cast<unsigned short>(8)).ValueType(), 8);
  EXPECT_EQ(QV_SetValue(static_cast<unsigned short>(XJValue::kIntegerSet)).ValueType(), XJValue::kIntegerSet);
  EXPECT_EQ(QV_SetValue(static_cast<unsigned short>(XJValue::kText)).ValueType(), XJValue::kTextSet);

  const XJValue empties[] = {untyped, QV_StrSetValue(), QV_IntSetValue(), QV_IntSetValue(1, 0),
                             QV_StrSetValue(static_cast<const char*>(nullptr))};
  const XJValue others[] = {QV_StrSetValue("A\""), QV_IntSetValue(1, 1), QV_StrSetValue("\""), XJValue(),
                            XJValue(0), XJValue("")};
  for (const XJValue& a : empties) {
    for (const XJValue& b : empties) {
      EXPECT_TRUE(a == b) << a.ValueType() << " == " << b.ValueType();
      EXPECT_FALSE(a != b) << a.ValueType() << " != " << b.ValueType();
      EXPECT_EQ(a.CompareCI(b), 0);
    }
    for (const XJValue& b : others) {
      EXPECT_FALSE(a == b) << a.ValueType() << " == " << b.ToText();
      EXPECT_TRUE(b != a) << b.ToText() << " != " << a.ValueType();
    }
  }

  // The first thing added gives the kind; -= and *= leave it untyped.
  struct Case {
    void (*add)(XJValue&);
    unsigned short kind;
    int size;
  };
  const Case cases[] = {
      {[](XJValue& v) { v += "A"; }, XJValue::kTextSet, 1},
      {[](XJValue& v) { v += 4; }, XJValue::kIntegerSet, 1},
      {[](XJValue& v) { v += QV_IntSetValue(); }, XJValue::kIntegerSet, 0},
      {[](XJValue& v) { v += QV_StrSetValue("A\"B\""); }, XJValue::kTextSet, 2},
      {[](XJValue& v) { v += QV_SetValue(XJValue::kSetBit); }, XJValue::kSetBit, 0},
      {[](XJValue& v) { v -= QV_IntSetValue(1, 3); }, XJValue::kSetBit, 0},
      {[](XJValue& v) { v *= QV_IntSetValue(1, 3); }, XJValue::kSetBit, 0},
      {[](XJValue& v) { v -= 1; }, XJValue::kSetBit, 0},
  };
  for (const Case& c : cases) {
    QV_SetValue v = untyped;
    c.add(v);
    EXPECT_EQ(v.ValueType(), c.kind);
    EXPECT_EQ(v.SetSize(), c.size);
  }

  // A union function: cleared, given a one-element set, then unions.
  QV_SetValue result(XJValue::kSetBit);
  for (int pass = 0; pass < 2; ++pass) {
    result.Clear(0);
    result = QV_SetValue(3);
    result += QV_SetValue(5);
    result += QV_SetValue(3);
    EXPECT_EQ(Integers(result), (std::vector<int>{3, 5}));
  }
  result.Clear(0);
  EXPECT_EQ(result.ValueType(), XJValue::kIntegerSet) << "a cleared set stays a set of its kind";
  EXPECT_EQ(result.SetSize(), 0);
  XJValue text("x");
  text.Clear(1);
  EXPECT_EQ(text.ValueType(), XJValue::kEmpty);
  EXPECT_STREQ(text.String(), "");

  // The untyped empty set and a cleared set empty a set property.
  QV_STRINGSET names;
  QV_Value some(QV_StrSetValue("A\"B\""), 1u, 100u, 1);
  ASSERT_EQ(names.Assign(&some), QV_ASSIGNED);
  QV_Value none(untyped, 1u, 100u, 2);
  EXPECT_EQ(names.Assign(&none), QV_ASSIGNED);
  EXPECT_EQ(names.v().ValueType(), XJValue::kTextSet);
  EXPECT_EQ(names.v().SetSize(), 0);
  QV_INTEGERSET points;
  QV_Value cleared(result, 1u, 100u, 1);
  EXPECT_EQ(points.Assign(&cleared), QV_ASSIGNED);
  EXPECT_EQ(points.v().ValueType(), XJValue::kIntegerSet);
}

TEST(HostSets, SetsOfOneKindTakeNoMembersOfTheOtherAndCopiesConvert) {
  QV_StrSetValue texts("1\"A\"");
  texts += QV_IntSetValue(1, 2);
  texts -= QV_IntSetValue(1, 2);
  EXPECT_EQ(Texts(texts), (Texts_{"1", "A"}));
  texts *= QV_IntSetValue(1, 2);
  EXPECT_EQ(texts.SetSize(), 0);
  EXPECT_EQ(Texts(QV_StrSetValue(QV_IntSetValue(-1, 1))), (Texts_{"-1", "0", "1"}));
  EXPECT_EQ(Integers(QV_IntSetValue(QV_StrSetValue("3\"03\"-2\""))), (std::vector<int>{3, -2}));
}

// Membership goes through an index: sets of a million members are built,
// compared, cut and copied in time in proportion to their members. (A
// quadratic path would keep this test running for hours.)
TEST(HostSets, AMillionMembersKeepTheirOrderAndTheirIndexThroughEveryOperation) {
  const int n = hlx::kMaxSetMembers;
  const QV_IntSetValue range(1, n);
  ASSERT_EQ(range.SetSize(), n);
  EXPECT_EQ(QV_IntSetValue(("1\":" + std::to_string(n) + "\"").c_str()).SetSize(), n);

  // Added one by one, in a scrambled order (a step prime to n), each
  // twice: the order is that of first insertion.
  QV_SetValue added(XJValue::kSetBit);
  const int step = 7919;
  for (int k = 0; k < n; ++k) added += 1 + static_cast<int>((static_cast<long long>(k) * step) % n);
  for (int k = 0; k < n; k += 3) added += 1 + static_cast<int>((static_cast<long long>(k) * step) % n);
  ASSERT_EQ(added.SetSize(), n);
  for (int k : {0, 1, n / 2, n - 1}) {
    int member = 1 + static_cast<int>((static_cast<long long>(k) * step) % n);
    EXPECT_EQ(added.Integer(k), member);
    EXPECT_EQ(added.IndexOf(member), k);
  }
  EXPECT_TRUE(added == range);
  EXPECT_FALSE(added >= 0);
  EXPECT_FALSE(added >= n + 1);

  // A copy answers from an index of its own; the original keeps its.
  QV_SetValue copy = added;
  copy -= QV_IntSetValue(1, n / 2);
  copy -= n;
  EXPECT_EQ(copy.SetSize(), n / 2 - 1);
  EXPECT_FALSE(copy >= 1);
  EXPECT_FALSE(copy >= n);
  EXPECT_TRUE(copy >= n / 2 + 1);
  for (int i : {0, 1000, n / 2 - 2}) EXPECT_EQ(copy.IndexOf(copy.Integer(i)), i) << "places after a removal";
  EXPECT_EQ(added.SetSize(), n);
  EXPECT_TRUE(added >= 1);
  EXPECT_TRUE(added >= n);
  QV_SetValue moved = std::move(copy);
  EXPECT_TRUE(moved >= n - 1);
  moved *= QV_IntSetValue(n - 9, n);  // n - 9 .. n - 1: n is gone
  ASSERT_EQ(moved.SetSize(), 9);
  for (int i = 0; i < moved.SetSize(); ++i) EXPECT_EQ(moved.IndexOf(moved.Integer(i)), i);
  moved += n;  // appended after the kept members
  EXPECT_EQ(moved.IndexOf(n), 9);
  EXPECT_EQ(moved.IndexOf(1), -1);

  // Texts, ignoring case.
  QV_StrSetValue names;
  for (int i = 0; i < n; ++i) names += ("Name" + std::to_string(i)).c_str();
  for (int i = 0; i < n; i += 2) names += ("NAME" + std::to_string(i)).c_str();
  ASSERT_EQ(names.SetSize(), n);
  EXPECT_EQ(names.IndexOf("nAmE12345"), 12345);
  EXPECT_STREQ(names.String(12345), "Name12345");
  names -= "NAME0";
  EXPECT_EQ(names.IndexOf("name1"), 0);
  EXPECT_FALSE(names >= "name0");
  QV_StrSetValue lower;
  for (int i = n - 1; i >= 1; --i) lower += ("name" + std::to_string(i)).c_str();
  EXPECT_TRUE(names == lower);
  lower *= QV_StrSetValue("NAME7\"name8\"other\"");
  EXPECT_EQ(Texts(lower), (Texts_{"name8", "name7"}));
}

TEST(HostSets, ArraysRefuseCombinationsPastTheLimit) {
  QV_INTEGERSET rows, cols;
  brindle::ArrayII<QV_REALVARIABLE> array;
  array.SetDim(rows, cols);
  auto give = [](QV_INTEGERSET& set, int last) {
    QV_Value v(QV_IntSetValue(1, last), 1u, 100u, 1);
    return set.Assign(&v);
  };
  // The limit of combinations, not the budget of properties.
  hlx::SetPropertyBudget(1L << 40);
  ASSERT_EQ(give(rows, 2048), QV_ASSIGNED);
  EXPECT_EQ(give(cols, 1024), QV_ASSIGNINCOMPLETE);  // 2^21 combinations
  EXPECT_TRUE(array.Overfull());
  EXPECT_TRUE(array.ContainedObjects().empty());
  ASSERT_EQ(give(cols, 2), QV_ASSIGNED);
  EXPECT_FALSE(array.Overfull());
  EXPECT_EQ(array.ContainedObjects().size(), 4096u);
  hlx::SetPropertyBudget(0);
}

// Which assignment prevails: the user's; else a newer pass; within one
// pass the higher level, and the later of equal levels.
TEST(HostAssignments, UserThenNewerPassThenHigherLevelPrevails) {
  QV_REALPARAMETER p;
  auto model = [&](double v, unsigned context, unsigned level, int n) {
    QV_Value value(v, context, level, n);
    return p.Assign(&value);
  };
  EXPECT_EQ(model(1, 1, 100, 1), QV_ASSIGNED);
  EXPECT_EQ(model(2, 1, 99, 1), QV_ASSIGNIGNORED);  // the base's, after its derived type's
  EXPECT_EQ(p.fv(), 1.0);
  EXPECT_EQ(model(3, 1, 100, 2), QV_ASSIGNED);  // equal level: the later
  EXPECT_EQ(p.AssignedStatement(), 2);
  EXPECT_EQ(model(4, 2, 98, 1), QV_ASSIGNED);  // a newer pass
  EXPECT_EQ(p.AssignedLevel(), 98u);
  QV_Value user = QV_Value::User(XJValue(7.5));
  EXPECT_EQ(p.Assign(&user), QV_ASSIGNED);
  EXPECT_EQ(model(5, 3, 100, 1), QV_ASSIGNIGNORED);
  EXPECT_EQ(p.fv(), 7.5);
  p.RetractUserAssignment();
  EXPECT_EQ(model(5, 3, 100, 1), QV_ASSIGNED);
  EXPECT_EQ(p.fv(), 5.0);
}

// A default value moves a real variable that holds its default and leaves
// it a default; it never moves what the user set, and gives any other
// property an assignment like any value.
TEST(HostAssignments, ADefaultValueMovesADefaultAndKeepsItOne) {
  QV_Value value(0.0, 1048576000u);
  QV_REALVARIABLE v;
  for (double x : {2.5, 1.0}) {
    value.ResetValue(x);
    EXPECT_EQ(v.Assign(&value), QV_ASSIGNED);
    EXPECT_EQ(v.fv(), x);
    EXPECT_TRUE(v.IsDefaultAssignment());
  }
  QV_REALVARIABLE user;
  QV_Value users = QV_Value::User(XJValue(7.5));
  ASSERT_EQ(user.Assign(&users), QV_ASSIGNED);
  EXPECT_EQ(user.Assign(&value), QV_ASSIGNIGNORED);
  EXPECT_EQ(user.fv(), 7.5);
  QV_REALPARAMETER p;
  EXPECT_EQ(p.Assign(&value), QV_ASSIGNED);
  EXPECT_EQ(p.AssignmentCount(), 1);
}

}  // namespace
