#include "hlxexp/parameter.h"

#include <algorithm>
#include <cstdio>

QV_LOGICALPARAMETER::QV_LOGICALPARAMETER(bool value) : m_value(value) {}

QV_AssignStatus QV_LOGICALPARAMETER::ApplyValue(const QV_Value& value) {
  const XJValue& v = value.Value();
  if (v.ValueType() == XJValue::kLogical || v.ValueType() == XJValue::kInteger) {
    m_value = v.Integer() != 0;
    return QV_ASSIGNED;
  }
  return QV_ASSIGNREJECTED;
}

QV_STRINGPARAMETER::QV_STRINGPARAMETER(bool) {}

void QV_STRINGPARAMETER::InitializeSystemAttributes() {
  if (const QV_Value* v = QV_DefaultVALUE()) m_value = v->Value();
}
const QV_Value* QV_STRINGPARAMETER::QV_DefaultVALUE() const { return nullptr; }
const QV_Value* QV_STRINGPARAMETER::QV_DefaultVALID() const { return nullptr; }

QV_AssignStatus QV_STRINGPARAMETER::ApplyValue(const QV_Value& value) {
  const XJValue& v = value.Value();
  if (v.ValueType() != XJValue::kText) return QV_ASSIGNREJECTED;
  if (const QV_Value* valid = QV_DefaultVALID()) {
    if (!valid->Value().Contains(v.String())) return QV_ASSIGNREJECTED;
  }
  m_value = v;
  return QV_ASSIGNED;
}

QV_INTEGERPARAMETER::QV_INTEGERPARAMETER(bool) {}
void QV_INTEGERPARAMETER::InitializeSystemAttributes() {
  if (const QV_Value* v = QV_DefaultVALUE()) m_value = v->Value().Integer();
}
const QV_Value* QV_INTEGERPARAMETER::QV_DefaultVALUE() const { return nullptr; }
QV_AssignStatus QV_INTEGERPARAMETER::ApplyValue(const QV_Value& value) {
  if (value.Value().ValueType() != XJValue::kInteger) return QV_ASSIGNREJECTED;
  m_value = value.Value().Integer();
  return QV_ASSIGNED;
}

QV_REALPARAMETER::QV_REALPARAMETER(bool) {}
void QV_REALPARAMETER::InitializeSystemAttributes() {
  if (const QV_Value* v = QV_DefaultVALUE()) m_value = v->Real();
}
const QV_Value* QV_REALPARAMETER::QV_DefaultVALUE() const { return nullptr; }
std::string QV_REALPARAMETER::ValueText() const {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", m_value);
  return buffer;
}
QV_AssignStatus QV_REALPARAMETER::ApplyValue(const QV_Value& value) {
  unsigned short kind = value.Value().ValueType();
  if (kind != XJValue::kInteger && kind != XJValue::kReal) return QV_ASSIGNREJECTED;
  m_value = value.Real();
  return QV_ASSIGNED;
}

QV_Set::QV_Set(bool ofTexts) : m_value(ofTexts ? XJValue::TextSet() : XJValue::IntegerSet()) {}

QV_Set::QV_Set(const QV_Set& other) : QV_VarParam(other), m_value(other.m_value) {}
QV_Set& QV_Set::operator=(const QV_Set& other) {
  QV_VarParam::operator=(other);
  m_value = other.m_value;
  Notify();
  return *this;
}
QV_Set::~QV_Set() {
  std::vector<Listener*> listeners;
  listeners.swap(m_listeners);
  for (Listener* l : listeners) l->SetDestroyed(*this);
}

bool QV_Set::Notify() {
  std::vector<Listener*> listeners = m_listeners;
  bool complete = true;
  for (Listener* l : listeners) complete = l->SetChanged(*this) && complete;
  return complete;
}

void QV_Set::AddListener(Listener* l) {
  if (std::find(m_listeners.begin(), m_listeners.end(), l) == m_listeners.end())
    m_listeners.push_back(l);
}
void QV_Set::RemoveListener(Listener* l) {
  m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), l), m_listeners.end());
}

QV_AssignStatus QV_Set::ApplyValue(const QV_Value& value) {
  const XJValue& v = value.Value();
  if ((v.ValueType() & XJValue::kSetBit) == 0 ||
      (v.SetSize() > 0 && v.ValueType() != m_value.ValueType()))
    return QV_ASSIGNREJECTED;
  XJValue next = m_value.ValueType() == XJValue::kTextSet ? XJValue::TextSet() : XJValue::IntegerSet();
  for (int i = 0; i < v.SetSize(); ++i) {
    if (next.ValueType() == XJValue::kTextSet)
      next += v.String(i);
    else
      next += v.Integer(i);
  }
  m_value = std::move(next);
  return Notify() ? QV_ASSIGNED : QV_ASSIGNINCOMPLETE;
}
