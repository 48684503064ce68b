// Host value objects: the variant value XJValue and the assigned value
// QV_Value, which carries the identity of the assignment that made it.
//
// Host rules (stand-in engine):
// - XJValue kinds (ValueType): 0 empty, 1 logical, 2 integer, 3 real,
//   5 text, 6 specification; the bit 8 marks a set, so 10 is a set of
//   integers and 13 a set of texts.
// - Text is held in memory from the host allocator; when MyAllocate fails the
//   constructor throws std::bad_alloc and nothing is built.
// - A set holds each element once, in the order of first insertion.
// - CompareCI answers 0 when both values are equal ignoring the case of
//   letters; values of different kinds compare unequal (1), except that an
//   integer and a real compare by number.
// - A QV_Value built with a context, level and statement number is a model
//   assignment; one built with only a context of 0 is a static default; the
//   host's own user assignments are marked with IsUser(). A model assignment
//   never replaces a value that the user set (see QV_VarParamProp::Assign).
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

  // 0 when equal ignoring case (see the header comment).
  int CompareCI(const XJValue& other) const;
  int CompareCI(const char* text) const;
  // Adds one element to a set (held once); turns an empty value into a set.
  XJValue& operator+=(const char* text);
  XJValue& operator+=(int element);
  bool Contains(const char* text) const;
  bool Contains(int element) const;

  // The value as the host prints it.
  std::string ToText() const;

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

// A set value taken from a set property (see QV_Set in parameter.h).
class HLXEXP_API QV_SetValue : public XJValue {
 public:
  QV_SetValue() = default;
  explicit QV_SetValue(const XJValue& v) : XJValue(v) {}
};
class HLXEXP_API QV_StrSetValue : public QV_SetValue {
 public:
  QV_StrSetValue();
  explicit QV_StrSetValue(const QV_SetValue& v);
  // Intersection in place, keeping this set's order.
  QV_StrSetValue& operator*=(const QV_SetValue& other);
};
class HLXEXP_API QV_IntSetValue : public QV_SetValue {
 public:
  QV_IntSetValue();
  explicit QV_IntSetValue(const QV_SetValue& v);
  // The set {first} when include is nonzero, else the empty set.
  QV_IntSetValue(int first, int include);
  QV_IntSetValue& operator*=(const QV_SetValue& other);
};

class HLXEXP_API QV_Value {
 public:
  // Static defaults.
  QV_Value(double value, unsigned int context);
  QV_Value(const char* text, unsigned int context);
  // Model assignments: (value, context, level, statement number).
  QV_Value(int value, unsigned int context, unsigned int level, int statement);
  QV_Value(double value, unsigned int context, unsigned int level, int statement);
  QV_Value(const char* text, unsigned int context, unsigned int level, int statement);
  QV_Value(QV_SpecType spec, unsigned int context, unsigned int level, int statement);
  QV_Value(const QV_SetValue& set, unsigned int context);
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

 private:
  QV_Value() = default;
  XJValue m_value;
  unsigned int m_context = 0;
  unsigned int m_level = 0;
  int m_statement = 0;
  bool m_user = false;
};
