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
// - Membership goes through an index (a hash of the integer, or of the text
//   with its letters folded to lower case) once a set holds more than a few
//   members, so building, comparing and intersecting sets takes time in
//   proportion to their members, and a member's place (IndexOf) is found
//   at once.
// - The untyped empty set: ValueType 8 (kSetBit alone), as
//   QV_SetValue(kind) makes it for a kind without the integer or text bits
//   (the model libraries pass 8). It is a set (IsSet) with no members. It
//   takes its kind from what is added first: += a text makes it a set of
//   texts, += an integer a set of integers, += a set (even an empty one) of
//   integers or texts that set's kind. -= and *= leave it untyped and
//   empty. Assigned to a set property it empties the property (parameter.h).
// - QV_SetValue(int element) is the one-element set of integers {element}.
//   The int is a member, never a kind: QV_SetValue(8) is {8}; the untyped
//   empty set is QV_SetValue(XJValue::kSetBit) (or an unsigned short 8).
// - Sets of one kind take no members of the other: += a set of the other
//   kind adds nothing, -= removes nothing, *= leaves nothing. A copy made
//   as the other kind converts: QV_StrSetValue of integers holds their
//   decimal texts; QV_IntSetValue of texts reads each text as an integer
//   and is no value (below) when one is not.
// - Clear(release) empties a value: a set keeps its kind (a set stays a
//   set, so the untyped empty set stays one), anything else becomes the
//   empty value (ValueType 0). With release 0 the set keeps its storage for
//   refilling; any other release gives it back.
// - Two sets are equal (==) when they are of one kind and hold the same
//   members, in whatever order; every empty set equals every other,
//   whatever their kinds (the untyped empty set equals an empty set of
//   integers or texts, in both orders). Values that are no sets are equal
//   when CompareCI finds them equal; a set never equals a value that is no
//   set.
// - No set holds more than hlx::kMaxSetMembers members. A set value that
//   would (a range such as 1:2000000000, an ill-formed member text) is no
//   value at all: it is empty (ValueType 0, IsSet false), so assigning it to
//   a set is refused and the set keeps its value.
// - CompareCI answers 0 when both values are equal ignoring the case of
//   letters; values of different kinds compare unequal (1), except that an
//   integer and a real compare by number, and that empty sets of any kinds
//   are equal. Sets compare member by member in order.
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

#include <cstddef>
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
  // The untyped empty set (ValueType 8).
  static XJValue UntypedSet();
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
  int Spec() const { return m_integer; }

  bool IsSet() const { return (m_kind & kSetBit) != 0; }

  // 0 when equal ignoring case (see the header comment).
  int CompareCI(const XJValue& other) const;
  int CompareCI(const char* text) const { return CompareCI(XJValue(text)); }
  // Two texts compared ignoring case; 0 when equal (null reads as "").
  static int CompareCI(const char* a, const char* b);
  // Empties the value (see the header comment); release 0 keeps a set's
  // storage.
  void Clear(int release = 0);
  // Adds one element to a set (held once); turns an empty value or the
  // untyped empty set into a set of its kind.
  XJValue& operator+=(const char* text);
  XJValue& operator+=(int element);
  // Adds every member of another set of the same kind (an untyped or empty
  // value takes the other set's kind first).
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
  bool Contains(const char* text) const { return IndexOf(text) >= 0; }
  bool Contains(int element) const { return IndexOf(element) >= 0; }
  // A member's place in the set's order, or -1 when the set does not hold
  // it (texts ignoring case; a set of the other kind holds nothing).
  int IndexOf(const char* text) const;
  int IndexOf(int element) const;

  // The value as the host prints it.
  std::string ToText() const;

 protected:
  // Appends the integers first..last not yet held (an integer set).
  void AppendRange(int first, int last);

 private:
  void SetText(const char* text);
  void ClearText();
  // The membership index (see m_slots).
  std::size_t Members() const;
  void Reindex();
  void Place(std::size_t position);
  void Appended();

  unsigned short m_kind = kEmpty;
  int m_integer = 0;
  double m_real = 0.0;
  char* m_text = nullptr;
  std::vector<std::string> m_texts;
  std::vector<int> m_integers;
  // The membership index of a set of more than a few members: open
  // addressing over the members' positions + 1 (0 marks a free slot),
  // at most half full. Empty while the set is small, or no set.
  std::vector<std::uint32_t> m_slots;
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
  // The empty set of a kind: 10 (or 2) integers, 13 (or 5) texts, any
  // other the untyped empty set 8 (see the header comment).
  explicit QV_SetValue(unsigned short kind);
  // The one-element set of integers {element}.
  explicit QV_SetValue(int element);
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
// text in which every member or range is followed by a double quote (a null
// text is the empty set), or a copy of another set value. A range is
// written first:last in one member, or, as generated code writes it, as a
// member first followed by a member :last ("1\":4\"" is 1, 2, 3, 4); either
// is empty when last < first. A member :last that follows no single member
// is ill-formed.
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
  void MakeInvalid() { static_cast<XJValue&>(*this) = XJValue(); }
};

// The text of a followed by the text of b (null reads as "").
HLXEXP_API XJValue QV_Concat(const XJValue& a, const XJValue& b);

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
  // A new value of the same assignment.
  void ResetValue(double value) { m_value = XJValue(value); }

 private:
  QV_Value() = default;
  XJValue m_value;
  unsigned int m_context = 0;
  unsigned int m_level = 0;
  int m_statement = 0;
  bool m_user = false;
  bool m_default = false;
};
