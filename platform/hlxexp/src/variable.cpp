/*
 * Holds a model's variables: their value, bounds and units, a SPEC that decides whether the solver
 * may move them, and a derivative made on demand. InitializeSystemAttributes loads the type's
 * defaults through ReadDefaults, the ApplyValue methods take assigned values of a fitting kind,
 * and IsSolverVariable weighs the SPEC against the run mode. A derivative is itself a real
 * variable that points back to the one it belongs to. Time is one value shared by all variables.
 */
#include "hlxexp/messages.h"
#include "hlxexp/variable.h"

#include <cstdio>

#include "hlxexp/procedure.h"

QV_VarParam::QV_VarParam() = default;
QV_VarParam::QV_VarParam(const QV_VarParam& other) : QV_Type(other) {}
QV_VarParam& QV_VarParam::operator=(const QV_VarParam& other) {
  QV_Type::operator=(other);
  return *this;
}
QV_VarParam::~QV_VarParam() = default;

QV_AssignStatus QV_KORVOSpecVarParamProp::ApplyValue(const QV_Value& value) {
  const XJValue& v = value.Value();
  // Any other kind of value is rejected and leaves m_spec as it was.
  if (v.ValueType() == XJValue::kSpec || v.ValueType() == XJValue::kInteger) {
    m_spec = v.Integer();
    return QV_ASSIGNED;
  }
  return QV_ASSIGNREJECTED;
}

QV_Variable::QV_Variable(bool) { m_spec.SetHolder(this); }
QV_Variable::QV_Variable(const QV_Variable& other) : QV_VarParam(other), m_spec() {
  // The copy holds its own SPEC, of which only the value is taken over; the other's derivative is
  // not, since the other deletes it.
  m_spec.SetHolder(this);
  m_spec.SetSpec(other.m_spec.Spec());
}
QV_Variable& QV_Variable::operator=(const QV_Variable& other) {
  QV_VarParam::operator=(other);
  m_spec.SetSpec(other.m_spec.Spec());
  return *this;
}
QV_Variable::~QV_Variable() { delete m_derivative; }

namespace {
double g_time = 0.0;
}  // namespace
void hlx::SetTime(double time) { g_time = time; }
double QV_Variable::Time() { return g_time; }

QV_Derivative& QV_Variable::DERIVATIVE() {
  // Made at the first request and kept, so later calls return the same object until the destructor
  // deletes it.
  if (m_derivative == nullptr) m_derivative = new QV_Derivative(this);
  return *m_derivative;
}

QV_Derivative::QV_Derivative(QV_Variable* of) : QV_REALVARIABLE(false), m_of(of) { SetValue(0.0); }

QV_AssignStatus QV_LogicalAttributeProp::ApplyValue(const QV_Value& value) {
  const XJValue& v = value.Value();
  if (v.ValueType() == XJValue::kLogical || v.ValueType() == XJValue::kInteger) {
    m_value = v.Integer() != 0;
    return QV_ASSIGNED;
  }
  return QV_ASSIGNREJECTED;
}

void QV_Variable::InitializeSystemAttributes() {
  ReadDefaults();
  if (const QV_Value* spec = QV_DefaultSPEC()) m_spec.SetSpec(spec->Value().Integer());
  ++m_initializations;
}


QV_REALVARIABLE::QV_REALVARIABLE(bool constructNow) : QV_Variable(false) {
  (void)constructNow;
}
QV_REALVARIABLE::QV_REALVARIABLE(const QV_REALVARIABLE& other) = default;
QV_REALVARIABLE& QV_REALVARIABLE::operator=(const QV_REALVARIABLE& other) = default;
QV_REALVARIABLE::~QV_REALVARIABLE() = default;


std::string QV_REALVARIABLE::ValueText() const {
  return hlx::NumberText(m_value);
}


void QV_REALVARIABLE::ReadDefaults() {
  // A null default leaves its member unchanged.
  if (const QV_Value* v = QV_DefaultVALUE()) m_value = v->Real();
  if (const QV_Value* v = QV_DefaultLOWER()) m_lower.Set(v->Real());
  if (const QV_Value* v = QV_DefaultUPPER()) m_upper.Set(v->Real());
  if (const QV_Value* v = QV_DefaultSCALE()) m_scale = v->Real();
  if (const QV_Value* v = QV_DefaultPHYSICALQUANTITY()) m_quantity = v->String();
  if (const QV_Value* v = QV_DefaultBASEUOMNAME()) m_unit = v->String();
}

QV_AssignStatus QV_REALVARIABLE::ApplyValue(const QV_Value& value) {
  const XJValue& v = value.Value();
  if (v.ValueType() == XJValue::kInteger || v.ValueType() == XJValue::kReal) {
    m_value = v.Real();
    return QV_ASSIGNED;
  }
  return QV_ASSIGNREJECTED;
}

QV_AssignStatus QV_RealAttributeProp::ApplyValue(const QV_Value& value) {
  const XJValue& v = value.Value();
  if (v.ValueType() != XJValue::kInteger && v.ValueType() != XJValue::kReal) return QV_ASSIGNREJECTED;
  m_value = v.Real();
  return QV_ASSIGNED;
}

bool QV_VarParam::IsSolverVariable() const {
  const bool dynamic = HlxRunMode() == HlxDynamic;
  // Tested before the real variable, because a derivative is one too and would otherwise be judged
  // by its own SPEC. In a dynamic run QV_SPECINITIAL makes the derivative an unknown and not its
  // variable; QV_SPECRATEINITIAL does the reverse.
  if (const auto* d = dynamic_cast<const QV_Derivative*>(this))
    return dynamic && d->Of()->SPEC().Spec() != QV_SPECRATEINITIAL;
  const auto* v = dynamic_cast<const QV_REALVARIABLE*>(this);
  if (v == nullptr) return false;
  switch (v->SPEC().Spec()) {
    case QV_SPECFREE: return true;
    case QV_SPECINITIAL: return !dynamic;
    case QV_SPECRATEINITIAL: return true;
    default: return false;
  }
}

void QV_VarParam::SetCurrentValue(double value) {
  if (auto* v = dynamic_cast<QV_REALVARIABLE*>(this)) v->SetValue(value);
}

double QV_VarParam::QV_LOWERValue() const {
  const auto* v = dynamic_cast<const QV_REALVARIABLE*>(this);
  // What is not a real variable answers -1e20 here and 1e20 as its upper bound.
  return v != nullptr ? v->Lower() : -1e20;
}

double QV_VarParam::QV_UPPERValue() const {
  const auto* v = dynamic_cast<const QV_REALVARIABLE*>(this);
  return v != nullptr ? v->Upper() : 1e20;
}
