// Parameters and sets of the host.
//
// Host rules (stand-in engine):
// - Every parameter class is built with the construct-now flag. Built with
//   the flag set, it initialises its system attributes at once (from its own
//   class's defaults: a model library's type builds its base with the flag
//   clear and initialises once itself). InitializeSystemAttributes reads the
//   virtual defaults into the parameter: value, and the bounds of a real or
//   integer parameter; a default the type does not give keeps the host's.
// - Host defaults: a string parameter holds the empty text and lists no
//   valid values; a real parameter holds 0 and takes any finite real
//   (its bounds are the largest doubles), physical
//   quantity "Unknown", base unit ""; an integer parameter 0 within
//   [INT_MIN, INT_MAX]; a logical parameter false.
// - A logical parameter takes logical values, and integers (0 false,
//   anything else true).
// - A string parameter takes texts. The valid values in force are those
//   last assigned to its VALID() property, else those of QV_DefaultVALID.
//   An empty list allows any text; otherwise a text outside the list
//   (compared ignoring case) is refused and the value stays as it was, and
//   a text in it takes the list's spelling ("procedureph" is "ProcedurePH").
//   Assigning a new list leaves the current value as it is.
// - A real parameter takes reals and integers, an integer parameter
//   integers; a value outside [LOWER, UPPER] is refused. Bounds are
//   assigned through LOWER() and UPPER().
// - Identities (QV_ContainerId, also the parameter's QV_DefaultDESCRIPTION
//   unless its type gives a description): "Parameter STRINGPARAMETER\tV7.0",
//   "Parameter REALPARAMETER\tV7.0", "Parameter INTEGERPARAMETER\tV7.0",
//   "Parameter LOGICALPARAMETER\tV7.0".
// - A set takes set values; its elements keep their insertion order, texts
//   are held once ignoring case (value.h). A value of the set's kind is
//   taken whole; an empty set of any kind (the untyped empty set of code 8
//   included) empties it; a set of the other kind with members, or a value
//   that is no set, is refused.
// - A set tells its listeners (the arrays dimensioned over it) of every
//   change of its value, and of its destruction, after which they no longer
//   hear from it. An assignment after which a listener could not follow
//   completely (an array lacks an element that could not be made) answers
//   QV_ASSIGNINCOMPLETE; the set keeps the value.
// - A set iterator walks a copy of the set value it was built on, so changes
//   of the set while it walks do not disturb it. It stands before the first
//   member: Next moves to the next member and answers false when there is
//   none; fv() answers the current member ("" or 0 before the first and
//   after the last).
#pragma once

#include <string>
#include <vector>
#include <utility>

#include "hlxexp/api.h"
#include "hlxexp/variable.h"

// An attribute of a parameter that takes values of its own (a bound, the
// valid list): assignable like the parameter, under the same rules.
class HLXEXP_API QV_AttributeProp : public QV_VarParamProp {
 public:
  explicit QV_AttributeProp(XJValue value) : m_value(std::move(value)) {}
  const XJValue& v() const { return m_value; }
  void Set(const XJValue& value) { m_value = value; }
  const char* KindName() const override { return "Attribute"; }

 protected:
  QV_AssignStatus ApplyValue(const QV_Value& value) override;

 private:
  XJValue m_value;
};

// What the four parameter classes share: system attributes read from the
// virtual defaults.
class HLXEXP_API QV_Parameter : public QV_VarParam {
 public:
  void InitializeSystemAttributes();
  int SystemAttributeInitializations() const { return m_initializations; }

 protected:
  virtual void ReadDefaults() {}

 private:
  int m_initializations = 0;
};

class HLXEXP_API QV_LOGICALPARAMETER : public QV_Parameter {
 public:
  explicit QV_LOGICALPARAMETER(bool constructNow = true);
  QV_LOGICALPARAMETER& operator*() { return *this; }
  static const char* QV_ContainerId() { return "Parameter LOGICALPARAMETER\tV7.0"; }
  const char* QV_DefaultDESCRIPTION() const override { return QV_ContainerId(); }
  const char* KindName() const override { return "LogicalParameter"; }
  bool v() const { return m_value; }
  bool fv() const { return m_value; }
  void Set(bool value) { m_value = value; }
  double NumericValue() const override { return m_value ? 1.0 : 0.0; }
  std::string ValueText() const override { return m_value ? "true" : "false"; }

 protected:
  QV_AssignStatus ApplyValue(const QV_Value& value) override;

 private:
  bool m_value = false;
};

class HLXEXP_API QV_FalseLOGICALPARAMETER : public QV_LOGICALPARAMETER {
 public:
  QV_FalseLOGICALPARAMETER() : QV_LOGICALPARAMETER(true) {}
};

class HLXEXP_API QV_STRINGPARAMETER : public QV_Parameter {
 public:
  explicit QV_STRINGPARAMETER(bool constructNow = true);
  QV_STRINGPARAMETER& operator*() { return *this; }
  static const char* QV_ContainerId() { return "Parameter STRINGPARAMETER\tV7.0"; }
  const char* QV_DefaultDESCRIPTION() const override { return QV_ContainerId(); }
  const char* KindName() const override { return "StringParameter"; }
  const XJValue& v() const { return m_value; }
  // The parameter, whose text operator gives its value.
  const QV_STRINGPARAMETER& fv() const { return *this; }
  operator const char*() const { return m_value.String(); }
  const char* String() const { return m_value.String(); }
  std::string ValueText() const override { return m_value.ToText(); }
  // Assignment targets: the value (the parameter itself) and the list of
  // valid values.
  QV_STRINGPARAMETER& VALUE() { return *this; }
  QV_AttributeProp& VALID() { return m_valid; }
  // The valid values in force (see the header comment).
  virtual QV_SetValue QV_VALIDValue() const;

  virtual const QV_Value* QV_DefaultVALUE() const { return nullptr; }
  virtual const QV_Value* QV_DefaultTAG() const { return nullptr; }
  // Valid values as a set of texts, or null when any text is valid.
  virtual const QV_Value* QV_DefaultVALID() const { return nullptr; }

 protected:
  QV_AssignStatus ApplyValue(const QV_Value& value) override;
  void ReadDefaults() override;

 private:
  XJValue m_value;
  QV_AttributeProp m_valid;
};

class HLXEXP_API QV_INTEGERPARAMETER : public QV_Parameter {
 public:
  explicit QV_INTEGERPARAMETER(bool constructNow = true);
  QV_INTEGERPARAMETER& operator*() { return *this; }
  static const char* QV_ContainerId() { return "Parameter INTEGERPARAMETER\tV7.0"; }
  const char* QV_DefaultDESCRIPTION() const override { return QV_ContainerId(); }
  const char* KindName() const override { return "IntegerParameter"; }
  int v() const { return m_value; }
  int fv() const { return m_value; }
  int Lower() const { return m_lower.v().Integer(); }
  int Upper() const { return m_upper.v().Integer(); }
  QV_AttributeProp& LOWER() { return m_lower; }
  QV_AttributeProp& UPPER() { return m_upper; }
  double NumericValue() const override { return m_value; }
  std::string ValueText() const override { return std::to_string(m_value); }
  virtual const QV_Value* QV_DefaultVALUE() const { return nullptr; }
  virtual const QV_Value* QV_DefaultLOWER() const { return nullptr; }
  virtual const QV_Value* QV_DefaultTAG() const { return nullptr; }
  virtual const QV_Value* QV_DefaultUPPER() const { return nullptr; }

 protected:
  QV_AssignStatus ApplyValue(const QV_Value& value) override;
  void ReadDefaults() override;

 private:
  int m_value = 0;
  QV_AttributeProp m_lower;
  QV_AttributeProp m_upper;
};

class HLXEXP_API QV_REALPARAMETER : public QV_Parameter {
 public:
  explicit QV_REALPARAMETER(bool constructNow = true);
  QV_REALPARAMETER& operator*() { return *this; }
  static const char* QV_ContainerId() { return "Parameter REALPARAMETER\tV7.0"; }
  const char* QV_DefaultDESCRIPTION() const override { return QV_ContainerId(); }
  const char* KindName() const override { return "RealParameter"; }
  double v() const { return m_value; }
  double fv() const { return m_value; }
  double Lower() const { return m_lower.v().Real(); }
  double Upper() const { return m_upper.v().Real(); }
  const char* PhysicalQuantity() const { return m_quantity.c_str(); }
  const char* BaseUnit() const { return m_unit.c_str(); }
  QV_AttributeProp& LOWER() { return m_lower; }
  QV_AttributeProp& UPPER() { return m_upper; }
  double NumericValue() const override { return m_value; }
  std::string ValueText() const override;
  virtual const QV_Value* QV_DefaultVALUE() const { return nullptr; }
  virtual const QV_Value* QV_DefaultLOWER() const { return nullptr; }
  virtual const QV_Value* QV_DefaultPHYSICALQUANTITY() const { return nullptr; }
  virtual const QV_Value* QV_DefaultBASEUOMNAME() const { return nullptr; }
  virtual const QV_Value* QV_DefaultTAG() const { return nullptr; }
  virtual const QV_Value* QV_DefaultUNITS() const { return nullptr; }
  virtual const QV_Value* QV_DefaultUPPER() const { return nullptr; }
  virtual const QV_Value* QV_DefaultINTEGERPHYSICALQUANTITY() const { return nullptr; }

 protected:
  QV_AssignStatus ApplyValue(const QV_Value& value) override;
  void ReadDefaults() override;

 private:
  double m_value = 0.0;
  QV_AttributeProp m_lower;
  QV_AttributeProp m_upper;
  std::string m_quantity = "Unknown";
  std::string m_unit;
};

// A set property (of texts or integers).
class HLXEXP_API QV_Set : public QV_VarParam {
 public:
  explicit QV_Set(bool ofTexts = true);
  // A copy takes the value, not the listeners of the original.
  QV_Set(const QV_Set& other);
  QV_Set& operator=(const QV_Set& other);
  ~QV_Set() override;
  const char* KindName() const override { return "Set"; }
  // The host's sets have no default value of their own (null).
  virtual const QV_Value* QV_DefaultVALUE() const { return nullptr; }
  operator QV_SetValue() const { return QV_SetValue(m_value); }
  QV_SetValue fv() const { return QV_SetValue(m_value); }
  const XJValue& v() const { return m_value; }
  std::string ValueText() const override { return m_value.ToText(); }
  // Changes of the value are announced to the listeners (arrays
  // dimensioned over the set).
  class Listener {
   public:
    // False when the listener could not follow the change completely.
    virtual bool SetChanged(const QV_Set& set) = 0;
    virtual void SetDestroyed(const QV_Set& set) = 0;

   protected:
    ~Listener() = default;
  };
  void AddListener(Listener* l);
  void RemoveListener(Listener* l);

 protected:
  QV_AssignStatus ApplyValue(const QV_Value& value) override;

 private:
  // False when a listener could not follow completely.
  bool Notify();
  static bool Identical(const XJValue& a, const XJValue& b);
  XJValue m_value;
  std::vector<Listener*> m_listeners;
  // Every listener followed the value as it stands.
  bool m_followed = false;
};
// Identities "Set STRINGSET\tV7.0" and "Set INTEGERSET\tV7.0".
class HLXEXP_API QV_STRINGSET : public QV_Set {
 public:
  explicit QV_STRINGSET(bool constructNow = true) : QV_Set(true) { (void)constructNow; }
  QV_STRINGSET& operator*() { return *this; }
  static const char* QV_ContainerId() { return "Set STRINGSET\tV7.0"; }
  const char* QV_DefaultDESCRIPTION() const override { return QV_ContainerId(); }
};
// One option of a component list: a set value (of texts, as the host keeps
// options).
class HLXEXP_API QV_ComponentListOption {
 public:
  QV_ComponentListOption() = default;
  explicit QV_ComponentListOption(XJValue value) : m_value(std::move(value)) {}
  const XJValue& v() const { return m_value; }

 private:
  XJValue m_value{QV_StrSetValue()};
};

// The options of a component list, by name (ignoring case). An option the
// list does not define reads as the empty set of texts.
class HLXEXP_API QV_ComponentListOptionArray {
 public:
  QV_ComponentListOptionArray& operator*() { return *this; }
  const QV_ComponentListOption& operator()(const char* name) const;
  // Defines or replaces an option.
  void SetOption(const char* name, const XJValue& value);
  const std::vector<std::pair<std::string, QV_ComponentListOption>>& Options() const { return m_options; }

 private:
  std::vector<std::pair<std::string, QV_ComponentListOption>> m_options;
};

// A component list: the names of its components, as a string set that its
// holder assigns (in insertion order), and its options.
//
// The procedure libraries learn the components of a routine call from the
// list alone: BeginPropertiesCall publishes the list's members, in order,
// through the host's C interface HlxProcedureComponents (procedure.h), and
// EndPropertiesCall withdraws them; a procedure call brackets each routine
// call with the two when its declaration names a list. Between the two the
// list must not change. A list that cannot be published (memory short)
// publishes no components, so the routine sees a count of 0, as it does
// outside a bracketed call.
//
// A list is also assigned by name: a text assigned to it names one of the
// host's component lists (hlx::DefineComponentList, "NC1"), whose
// components it then holds, none for a name the host does not know;
// ListName answers the name it was last given ("" until then, and after a
// set of components is assigned to it).
class HLXEXP_API QV_COMPONENTLISTNAME : public QV_STRINGSET {
 public:
  QV_COMPONENTLISTNAME() : QV_STRINGSET(true) {}
  QV_COMPONENTLISTNAME& operator*() { return *this; }
  const char* ListName() const { return m_name.c_str(); }
  QV_ComponentListOptionArray& OptionArray() { return m_options; }
  const QV_ComponentListOptionArray& OptionArray() const { return m_options; }
  void BeginPropertiesCall();
  void EndPropertiesCall();

 protected:
  // A list that changes its members changes the arrays dimensioned over it,
  // so it counts a structure change (on its holder's chain: the generic
  // bases hold their lists); the same members given again count none.
  QV_AssignStatus ApplyValue(const QV_Value& value) override;
  bool SelectsStructure() const override { return m_changed; }

 private:
  std::string m_name;
  bool m_changed = false;
  QV_ComponentListOptionArray m_options;
  std::vector<const char*> m_published;  // the members while published
};
namespace hlx {
// The host's named component lists (ignoring case): defines or replaces
// one, answers the components of one (the empty set of texts for a name
// not defined), and forgets them all.
HLXEXP_API void DefineComponentList(const char* name, const XJValue& components);
HLXEXP_API XJValue ComponentListNamed(const char* name);
HLXEXP_API void ClearComponentLists();
}  // namespace hlx

class HLXEXP_API QV_INTEGERSET : public QV_Set {
 public:
  QV_INTEGERSET() : QV_Set(false) {}
  QV_INTEGERSET& operator*() { return *this; }
  static const char* QV_ContainerId() { return "Set INTEGERSET\tV7.0"; }
  const char* QV_DefaultDESCRIPTION() const override { return QV_ContainerId(); }
};

// Iterators over a set value (see the header comment).
class HLXEXP_API QV_SetIter {
 public:
  explicit QV_SetIter(const QV_SetValue& set) : m_set(set) {}
  int Elements() const { return m_set.SetSize(); }
  bool Next() { return m_at < Elements() && ++m_at < Elements(); }

 protected:
  bool OnMember() const { return m_at >= 0 && m_at < Elements(); }
  QV_SetValue m_set;
  int m_at = -1;
};
class HLXEXP_API QV_StringSetIter : public QV_SetIter {
 public:
  using QV_SetIter::QV_SetIter;
  const char* fv() const { return OnMember() ? m_set.String(m_at) : ""; }
};
class HLXEXP_API QV_IntegerSetIter : public QV_SetIter {
 public:
  using QV_SetIter::QV_SetIter;
  int fv() const { return OnMember() ? m_set.Integer(m_at) : 0; }
};
