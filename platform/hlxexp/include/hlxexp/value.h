// Host value objects: the variant value XJValue and the assigned value
// QV_Value, which carries the identity of the assignment that made it.
//
// Host rules (stand-in engine):
// - XJValue kinds (ValueType): 0 empty, 1 logical, 2 integer, 3 real,
//   5 text, 6 specification; the bit 8 marks a set, so 10 is a set of
//   integers and 13 a set of texts.
// - Text is held in memory from the host allocator; when MyAllocate fails the
//   constructor throws std::bad_alloc and nothing is built.
// - A set holds each element once, in the order of first insertion. Texts
//   are members ignoring case everywhere: "a" is already held when "A" is,
//   and membership (>=, Contains), removal (-=), intersection (*=) and
//   equality (==) all compare texts ignoring case. Every operation keeps the
//   left operand's order; += appends new members at the end.
// - Two sets are equal (==) when they are of one kind and hold the same
//   members, in whatever order; values that are no sets are equal when
//   CompareCI finds them equal.
// - No set holds more than hlx::kMaxSetMembers members. A set value that
//   would (a range such as 1:2000000000, an ill-formed member text) is no
//   value at all: it is empty (ValueType 0, IsSet false), so assigning it to
//   a set is refused and the set keeps its value.
// - CompareCI answers 0 when both values are equal ignoring the case of
//   letters; values of different kinds compare unequal (1), except that an
//   integer and a real compare by number.
// - A QV_Value built with a context, level and statement number is a model
//   assignment; one built with only a context of 0 is a static default; the
//   host's own user assignments are marked with IsUser(). A model assignment
//   never replaces a value that the user set (see QV_VarParamProp::Assign).
// - A QV_Value built from a value and a context alone is a default value
//   (IsDefault()); ResetValue gives it another value and keeps it one.
//   Assigned to a real variable that holds a default value, it moves the
//   value and the variable still holds a default value (variable.h): the
//   procedure calls perturb and write back default-assigned inputs this way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hlxexp/api.h"

enum QV_SpecType : int {
  QV_SPECFREE = 1,
  QV_SPECINITIAL = 2,
  QV_SPECFIXED = 4,
  QV_SPECRATEINITIAL = 8,
};

// Name of a specification code as the host prints it ("Free", "Fixed", ...).
HLXEXP_API const char* QV_SpecName(int spec);

class HLXEXP_API XJValue {
 public:
  enum Kind : unsigned short {
    kEmpty = 0,
    kLogical = 1,
    kInteger = 2,
    kReal = 3,
    kText = 5,
    kSpec = 6,
    kSetBit = 8,
    kIntegerSet = kSetBit | kInteger,
    kTextSet = kSetBit | kText,
  };

  XJValue();
  XJValue(int value);
  XJValue(double value);
  XJValue(bool value);
  XJValue(const char* text);
  XJValue(QV_SpecType spec);
  static XJValue TextSet();
  static XJValue IntegerSet();
  XJValue(const XJValue& other);
  XJValue(XJValue&& other) noexcept;
  XJValue& operator=(const XJValue& other);
  XJValue& operator=(XJValue&& other) noexcept;
  ~XJValue();

  unsigned short ValueType() const { return m_kind; }
  int SetSize() const;
  const char* String() const;
  const char* String(int element) const;
  int Integer() const;
  int Integer(int element) const;
  double Real() const;
  bool Logical() const;
  int Spec() const { return m_integer; }

  bool IsSet() const { return (m_kind & kSetBit) != 0; }

  // 0 when equal ignoring case (see the header comment).
  int CompareCI(const XJValue& other) const;
  int CompareCI(const char* text) const;
  // Two texts compared ignoring case; 0 when equal (null reads as "").
  static int CompareCI(const char* a, const char* b);
  // Adds one element to a set (held once); turns an empty value into a set.
  XJValue& operator+=(const char* text);
  XJValue& operator+=(int element);
  // Adds every member of another set of the same kind.
  XJValue& operator+=(const XJValue& set);
  // Removes one member, or every member of another set.
  XJValue& operator-=(const char* text);
  XJValue& operator-=(int element);
  XJValue& operator-=(const XJValue& set);
  // Keeps the members that the other set holds too, in this set's order.
  XJValue& operator*=(const XJValue& set);
  // Membership: nonzero when the set holds the member.
  int operator>=(const char* text) const { return Contains(text) ? 1 : 0; }
  int operator>=(int element) const { return Contains(element) ? 1 : 0; }
  bool operator==(const XJValue& other) const;
  bool operator!=(const XJValue& other) const { return !(*this == other); }
  bool Contains(const char* text) const;
  bool Contains(int element) const;

  // The value as the host prints it.
  std::string ToText() const;

 protected:
  // Appends the integers first..last not yet held (an integer set).
  void AppendRange(int first, int last);

 private:
  void SetText(const char* text);
  void ClearText();

  unsigned short m_kind = kEmpty;
  int m_integer = 0;
  double m_real = 0.0;
  char* m_text = nullptr;
  std::vector<std::string> m_texts;
  std::vector<int> m_integers;
};

namespace hlx {
// The most members a set holds (see the header comment).
inline constexpr int kMaxSetMembers = 1 << 20;
}  // namespace hlx

// A set value taken from a set property (see QV_Set in parameter.h).
class HLXEXP_API QV_SetValue : public XJValue {
 public:
  QV_SetValue() = default;
  explicit QV_SetValue(const XJValue& v) : XJValue(v) {}
};
// A set of texts. The stored list text holds every member followed by one
// double quote ("Off\"On\"" is {Off, On}; a text that begins with a quote
// has the empty text as its first member); a null text is the empty set;
// text after the last quote is one more member.
class HLXEXP_API QV_StrSetValue : public QV_SetValue {
 public:
  QV_StrSetValue();
  explicit QV_StrSetValue(const char* stored);
  explicit QV_StrSetValue(const QV_SetValue& v);
  // Intersection in place, keeping this set's order.
  QV_StrSetValue& operator*=(const QV_SetValue& other);
};
// A set of integers: the range first..last (empty when last < first), a
// text in which every member or range first:last is followed by a double
// quote (a null text is the empty set), or a copy of another set value.
class HLXEXP_API QV_IntSetValue : public QV_SetValue {
 public:
  QV_IntSetValue();
  explicit QV_IntSetValue(const char* stored);
  explicit QV_IntSetValue(const QV_SetValue& v);
  QV_IntSetValue(int first, int last);
  QV_IntSetValue& operator*=(const QV_SetValue& other);

 private:
  // Adds first..last; false (and the value made no value) past the limit.
  bool AddRange(long long first, long long last);
  void MakeInvalid();
};

class HLXEXP_API QV_Value {
 public:
  // Static defaults.
  QV_Value(int value, unsigned int context);
  QV_Value(double value, unsigned int context);
  QV_Value(const char* text, unsigned int context);
  QV_Value(const QV_SetValue& set, unsigned int context);
  // Model assignments: (value, context, level, statement number).
  QV_Value(int value, unsigned int context, unsigned int level, int statement);
  QV_Value(double value, unsigned int context, unsigned int level, int statement);
  QV_Value(bool value, unsigned int context, unsigned int level, int statement);
  QV_Value(const char* text, unsigned int context, unsigned int level, int statement);
  QV_Value(QV_SpecType spec, unsigned int context, unsigned int level, int statement);
  QV_Value(const XJValue& value, unsigned int context, unsigned int level, int statement);
  // A user's value, as the host's front end makes it.
  static QV_Value User(const XJValue& value);
  ~QV_Value();

  const XJValue& Value() const { return m_value; }
  double Real() const { return m_value.Real(); }
  const char* String() const { return m_value.String(); }
  unsigned int Context() const { return m_context; }
  unsigned int Level() const { return m_level; }
  int Statement() const { return m_statement; }
  bool IsUser() const { return m_user; }
  bool IsDefault() const { return m_default; }
  // A new value of the same assignment (a real or a text).
  void ResetValue(double value);
  void ResetValue(const char* text);

 private:
  QV_Value() = default;
  XJValue m_value;
  unsigned int m_context = 0;
  unsigned int m_level = 0;
  int m_statement = 0;
  bool m_user = false;
  bool m_default = false;
};
