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

TEST(HostSets, ArraysRefuseCombinationsPastTheLimit) {
  QV_INTEGERSET rows, cols;
  brindle::ArrayII<QV_REALVARIABLE> array;
  array.SetDim(rows, cols);
  auto give = [](QV_INTEGERSET& set, int last) {
    QV_Value v(QV_IntSetValue(1, last), 1u, 100u, 1);
    return set.Assign(&v);
  };
  ASSERT_EQ(give(rows, 2048), QV_ASSIGNED);
  EXPECT_EQ(give(cols, 1024), QV_ASSIGNINCOMPLETE);  // 2^21 combinations
  EXPECT_TRUE(array.Overfull());
  EXPECT_TRUE(array.ContainedObjects().empty());
  ASSERT_EQ(give(cols, 2), QV_ASSIGNED);
  EXPECT_FALSE(array.Overfull());
  EXPECT_EQ(array.ContainedObjects().size(), 4096u);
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
