// Parameters and sets of the host.
//
// Host rules (stand-in engine):
// - A logical parameter takes logical values, and integers (0 false,
//   anything else true); QV_FalseLOGICALPARAMETER starts false,
//   QV_LOGICALPARAMETER starts false too unless built with true.
// - A string parameter takes texts; when its type lists valid values
//   (QV_DefaultVALID), a text outside the list (compared ignoring case) is
//   rejected and the value stays as it was.
// - A set takes set values; its elements keep their insertion order.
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

#include "hlxexp/api.h"
#include "hlxexp/variable.h"

class HLXEXP_API QV_LOGICALPARAMETER : public QV_VarParam {
 public:
  explicit QV_LOGICALPARAMETER(bool value = false);
  const char* KindName() const override { return "LogicalParameter"; }
  bool v() const { return m_value; }
  bool fv() const { return m_value; }
  void Set(bool value) { m_value = value; }
  double NumericValue() const override { return m_value ? 1.0 : 0.0; }
  std::string ValueText() const override { return m_value ? "true" : "false"; }

 protected:
  QV_AssignStatus ApplyValue(const QV_Value& value) override;

 private:
  bool m_value;
};

class HLXEXP_API QV_FalseLOGICALPARAMETER : public QV_LOGICALPARAMETER {
 public:
  QV_FalseLOGICALPARAMETER() : QV_LOGICALPARAMETER(false) {}
  QV_LOGICALPARAMETER& operator*() { return *this; }
};

class HLXEXP_API QV_STRINGPARAMETER : public QV_VarParam {
 public:
  explicit QV_STRINGPARAMETER(bool constructNow = true);
  const char* KindName() const override { return "StringParameter"; }
  void InitializeSystemAttributes();
  const XJValue& v() const { return m_value; }
  const char* String() const { return m_value.String(); }
  std::string ValueText() const override { return m_value.ToText(); }

  virtual const QV_Value* QV_DefaultVALUE() const;
  // Valid values as a set of texts, or null when any text is valid.
  virtual const QV_Value* QV_DefaultVALID() const;

 protected:
  QV_AssignStatus ApplyValue(const QV_Value& value) override;

 private:
  XJValue m_value;
};

class HLXEXP_API QV_INTEGERPARAMETER : public QV_VarParam {
 public:
  explicit QV_INTEGERPARAMETER(bool constructNow = true);
  const char* KindName() const override { return "IntegerParameter"; }
  void InitializeSystemAttributes();
  int v() const { return m_value; }
  double NumericValue() const override { return m_value; }
  std::string ValueText() const override { return std::to_string(m_value); }
  virtual const QV_Value* QV_DefaultVALUE() const;

 protected:
  QV_AssignStatus ApplyValue(const QV_Value& value) override;

 private:
  int m_value = 0;
};

class HLXEXP_API QV_REALPARAMETER : public QV_VarParam {
 public:
  explicit QV_REALPARAMETER(bool constructNow = true);
  const char* KindName() const override { return "RealParameter"; }
  void InitializeSystemAttributes();
  double v() const { return m_value; }
  double fv() const { return m_value; }
  double NumericValue() const override { return m_value; }
  std::string ValueText() const override;
  virtual const QV_Value* QV_DefaultVALUE() const;

 protected:
  QV_AssignStatus ApplyValue(const QV_Value& value) override;

 private:
  double m_value = 0.0;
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
  XJValue m_value;
  std::vector<Listener*> m_listeners;
};
class HLXEXP_API QV_STRINGSET : public QV_Set {
 public:
  explicit QV_STRINGSET(bool constructNow = true) : QV_Set(true) { (void)constructNow; }
  QV_STRINGSET& operator*() { return *this; }
};
class HLXEXP_API QV_INTEGERSET : public QV_Set {
 public:
  QV_INTEGERSET() : QV_Set(false) {}
  QV_INTEGERSET& operator*() { return *this; }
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
