/*
 * Takes assigned values into logical, string, integer, real and set parameters and into their
 * attributes. An ApplyValue checks the kind, and the bounds or valid list where there is one,
 * before it stores anything, and answers with a status. A set also tells its listeners about new
 * members and goes back to the old ones when the budget refuses the change. Process-wide tables
 * keep the option names read so far and the component lists defined by name, which a component
 * list parameter consults when it is assigned a text.
 */
#include "hlxexp/messages.h"
#include "hlxexp/parameter.h"

#include "hlxexp/array.h"
#include "hlxexp/session.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <limits>

#include "internal.h"

QV_AssignStatus QV_AttributeProp::ApplyValue(const QV_Value& value) {
  const XJValue& v = value.Value();
  if (v.ValueType() == XJValue::kEmpty) return QV_ASSIGNREJECTED;
  // An attribute never turns from a single value into a set or back.
  if (m_value.IsSet() != v.IsSet()) return QV_ASSIGNREJECTED;
  // An empty set of another kind passes, because it has no members that could clash.
  if (m_value.IsSet() && v.SetSize() > 0 && v.ValueType() != m_value.ValueType()) return QV_ASSIGNREJECTED;
  if (!m_value.IsSet() && v.ValueType() != XJValue::kInteger && v.ValueType() != XJValue::kReal)
    return QV_ASSIGNREJECTED;
  // The attribute keeps its own numeric kind: an integer given to a real attribute is stored as a
  // real.
  if (m_value.ValueType() == XJValue::kInteger)
    m_value = XJValue(v.Integer());
  else if (m_value.ValueType() == XJValue::kReal)
    m_value = XJValue(v.Real());
  else
    m_value = QV_StrSetValue(QV_SetValue(v));
  // A count given above the bound its model now sets: nothing is made of it.
  if (const auto* count = dynamic_cast<const QV_INTEGERPARAMETER*>(Owner());
      count != nullptr && count->IsUserAssigned() && count->v() > count->Upper())
    hlx::NoteCountAboveBound(*count);
  return QV_ASSIGNED;
}

void QV_Parameter::InitializeSystemAttributes() {
  ReadDefaults();
  ++m_initializations;
}

// ------------------------------------------------------------ logical

QV_LOGICALPARAMETER::QV_LOGICALPARAMETER(bool constructNow) {
  if (constructNow) InitializeSystemAttributes();
}

QV_AssignStatus QV_LOGICALPARAMETER::ApplyValue(const QV_Value& value) {
  const XJValue& v = value.Value();
  // An integer is accepted as well, and any nonzero one means true.
  if (v.ValueType() == XJValue::kLogical || v.ValueType() == XJValue::kInteger) {
    m_value = v.Integer() != 0;
    return QV_ASSIGNED;
  }
  return QV_ASSIGNREJECTED;
}

// ------------------------------------------------------------ string

QV_STRINGPARAMETER::QV_STRINGPARAMETER(bool constructNow) : m_valid(XJValue::TextSet()) {
  AddExternalToContainer("VALID", &m_valid);
  if (constructNow) InitializeSystemAttributes();
}

void QV_STRINGPARAMETER::ReadDefaults() {
  if (const QV_Value* v = QV_DefaultVALUE()) m_value = XJValue(v->String());
}

// An assigned valid list wins over the type's default. With neither, the set is empty, which
// ApplyValue takes as no restriction.
QV_SetValue QV_STRINGPARAMETER::QV_VALIDValue() const {
  if (m_valid.AssignmentCount() > 0) return QV_SetValue(m_valid.v());
  if (const QV_Value* valid = QV_DefaultVALID()) return QV_SetValue(valid->Value());
  return QV_StrSetValue();
}

QV_AssignStatus QV_STRINGPARAMETER::ApplyValue(const QV_Value& value) {
  const XJValue& v = value.Value();
  if (v.ValueType() != XJValue::kText) return QV_ASSIGNREJECTED;
  QV_SetValue valid = QV_VALIDValue();
  if (valid.SetSize() == 0) {
    m_value = v;
    return QV_ASSIGNED;
  }
  for (int i = 0; i < valid.SetSize(); ++i) {
    if (XJValue::CompareCI(valid.String(i), v.String()) == 0) {
      // The spelling of the valid list is stored, not the one given: with "Yes" in the list, "YES"
      // is kept as "Yes".
      m_value = XJValue(valid.String(i));
      if (!value.IsUser()) hlx::NoteSwitchSet(*this);
      return QV_ASSIGNED;
    }
  }
  return QV_ASSIGNREJECTED;
}

// ------------------------------------------------------------ integer

QV_INTEGERPARAMETER::QV_INTEGERPARAMETER(bool constructNow) : m_lower(XJValue(INT_MIN)), m_upper(XJValue(INT_MAX)) {
  AddExternalToContainer("LOWER", &m_lower);
  AddExternalToContainer("UPPER", &m_upper);
  if (constructNow) InitializeSystemAttributes();
}

void QV_INTEGERPARAMETER::ReadDefaults() {
  // The default goes straight into m_value rather than through ApplyValue, so it is not tested
  // against the bounds read after it.
  if (const QV_Value* v = QV_DefaultVALUE()) m_value = v->Value().Integer();
  if (const QV_Value* v = QV_DefaultLOWER()) m_lower.Set(XJValue(v->Value().Integer()));
  if (const QV_Value* v = QV_DefaultUPPER()) m_upper.Set(XJValue(v->Value().Integer()));
}

QV_AssignStatus QV_INTEGERPARAMETER::ApplyValue(const QV_Value& value) {
  // A real is refused even when it is whole, unlike in the real parameter, which takes both kinds.
  if (value.Value().ValueType() != XJValue::kInteger) return QV_ASSIGNREJECTED;
  int v = value.Value().Integer();
  if (v < Lower() || v > Upper()) return QV_ASSIGNREJECTED;
  m_value = v;
  return QV_ASSIGNED;
}

// ------------------------------------------------------------ real

// Unless its type bounds it, a real parameter takes any finite real.
QV_REALPARAMETER::QV_REALPARAMETER(bool constructNow)
    : m_lower(XJValue(std::numeric_limits<double>::lowest())), m_upper(XJValue(std::numeric_limits<double>::max())) {
  AddExternalToContainer("LOWER", &m_lower);
  AddExternalToContainer("UPPER", &m_upper);
  if (constructNow) InitializeSystemAttributes();
}

void QV_REALPARAMETER::ReadDefaults() {
  if (const QV_Value* v = QV_DefaultVALUE()) m_value = v->Real();
  if (const QV_Value* v = QV_DefaultLOWER()) m_lower.Set(XJValue(v->Real()));
  if (const QV_Value* v = QV_DefaultUPPER()) m_upper.Set(XJValue(v->Real()));
  if (const QV_Value* v = QV_DefaultPHYSICALQUANTITY()) m_quantity = v->String();
  if (const QV_Value* v = QV_DefaultBASEUOMNAME()) m_unit = v->String();
}

std::string QV_REALPARAMETER::ValueText() const {
  return hlx::NumberText(m_value);
}
QV_AssignStatus QV_REALPARAMETER::ApplyValue(const QV_Value& value) {
  unsigned short kind = value.Value().ValueType();
  if (kind != XJValue::kInteger && kind != XJValue::kReal) return QV_ASSIGNREJECTED;
  double v = value.Real();
  // Written as a negated test so that NaN, for which both comparisons are false, is refused too.
  if (!(v >= Lower() && v <= Upper())) return QV_ASSIGNREJECTED;
  m_value = v;
  return QV_ASSIGNED;
}


QV_Set::QV_Set(bool ofTexts) : m_value(ofTexts ? XJValue::TextSet() : XJValue::IntegerSet()) {}

// The copy takes the members but not the listeners, which registered with the other object.
QV_Set::QV_Set(const QV_Set& other) : QV_VarParam(other), m_value(other.m_value) {}
QV_Set& QV_Set::operator=(const QV_Set& other) {
  QV_VarParam::operator=(other);
  m_value = other.m_value;
  Notify();
  return *this;
}
QV_Set::~QV_Set() {
  std::vector<Listener*> listeners;
  // The list is moved out first, so a listener that removes itself during the call does not alter
  // the vector being walked.
  listeners.swap(m_listeners);
  for (Listener* l : listeners) l->SetDestroyed(*this);
}

// Walks a copy of the list, because a listener may register or remove listeners while it follows
// the change. Each listener in the copy is called even after one has failed, since SetChanged
// stands before `complete` in the expression.
bool QV_Set::Notify() {
  std::vector<Listener*> listeners = m_listeners;
  bool complete = true;
  for (Listener* l : listeners) complete = l->SetChanged(*this) && complete;
  // True only when every listener followed and none joined or left meanwhile. ApplyValue relies on
  // it to skip an assignment that changes nothing.
  m_followed = complete && listeners == m_listeners;
  return complete;
}

// Order and letter case count here: {"A","B"} differs from both {"B","A"} and {"a","B"}.
bool QV_Set::Identical(const XJValue& a, const XJValue& b) {
  if (a.ValueType() != b.ValueType() || a.SetSize() != b.SetSize()) return false;
  for (int i = 0; i < a.SetSize(); ++i) {
    if (a.ValueType() == XJValue::kTextSet ? std::strcmp(a.String(i), b.String(i)) != 0 : a.Integer(i) != b.Integer(i))
      return false;
  }
  return true;
}

void QV_Set::AddListener(Listener* l) {
  if (dynamic_cast<const QV_COMPONENTLISTNAME*>(this) != nullptr) hlx::NoteComponentListUsed();
  if (std::find(m_listeners.begin(), m_listeners.end(), l) == m_listeners.end()) {
    m_listeners.push_back(l);
    // The newcomer has not followed the present members, so the next assignment must notify even
    // if it brings the same ones.
    m_followed = false;
  }
}
void QV_Set::RemoveListener(Listener* l) {
  m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), l), m_listeners.end());
}

QV_AssignStatus QV_Set::ApplyValue(const QV_Value& value) {
  if (hlx::CountAboveBoundIn(*this)) return QV_ASSIGNREJECTED;
  const XJValue& v = value.Value();
  if ((v.ValueType() & XJValue::kSetBit) == 0 ||
      (v.SetSize() > 0 && v.ValueType() != m_value.ValueType()))
    return QV_ASSIGNREJECTED;
  // Tested before anything is changed, so this refusal needs no undoing.
  if (!hlx::SetWithinBudget(*this, v.SetSize())) return QV_ASSIGNREJECTED;
  // A set value of the set's kind is taken whole; an empty one of another
  // kind (the untyped empty set) empties the set.
  XJValue before = v.ValueType() == m_value.ValueType() ? v
                  : m_value.ValueType() == XJValue::kTextSet ? XJValue::TextSet()
                                                            : XJValue::IntegerSet();
  // The same members, spelt alike, in the same order, which every listener
  // has followed: nothing changes (a global set each model of a flowsheet
  // assigns alike would otherwise have every array over it follow again
  // for each model).
  if (m_followed && Identical(before, m_value)) return QV_ASSIGNED;
  // From here `before` holds the old members, which the refusal branch below puts back.
  std::swap(m_value, before);
  // The count is compared before and after Notify, because a listener that ran out of budget shows
  // up there and not in the returned flag alone.
  const long refusals = hlx::BudgetRefusals();
  const bool complete = Notify();
  if (hlx::BudgetRefusals() != refusals) {
    // An array over it could not follow within the budget (array.h).
    m_value = std::move(before);
    m_followed = false;
    // Listeners that had already followed the new members must follow back to the old ones.
    Notify();
    return QV_ASSIGNREJECTED;
  }
  // An incomplete change keeps the new members. m_followed is then false, so repeating the same
  // assignment notifies the listeners again.
  return complete ? QV_ASSIGNED : QV_ASSIGNINCOMPLETE;
}

namespace {
// The option names read so far (ignoring case).
std::vector<std::string>& OptionsRead() {
  static std::vector<std::string> names;
  return names;
}
bool Holds(const std::vector<std::string>& names, const char* name) {
  for (const std::string& n : names)
    if (hlx_stricmp(n.c_str(), name) == 0) return true;
  return false;
}
}  // namespace

const QV_ComponentListOption& QV_ComponentListOptionArray::operator()(const char* name) const {
  static const QV_ComponentListOption undefined;
  if (name == nullptr) return undefined;
  // The name is recorded even when no such option is set, so OptionWasRead tells what was asked
  // for, not what exists.
  if (!Holds(OptionsRead(), name)) OptionsRead().emplace_back(name);
  for (const auto& [n, option] : m_options)
    if (hlx_stricmp(n.c_str(), name) == 0) return option;
  return undefined;
}

bool hlx::OptionWasRead(const char* name) { return name != nullptr && Holds(OptionsRead(), name); }

namespace {
// Once set it stays set for the life of the process.
bool g_componentListUsed = false;
}  // namespace
bool hlx::ComponentListUsed() { return g_componentListUsed; }
void hlx::NoteComponentListUsed() { g_componentListUsed = true; }

void QV_ComponentListOptionArray::SetOption(const char* name, const XJValue& value) {
  if (name == nullptr) return;
  // An option set again is replaced in place and keeps the spelling it was first given.
  for (auto& [n, option] : m_options)
    if (hlx_stricmp(n.c_str(), name) == 0) {
      option = QV_ComponentListOption(value);
      return;
    }
  m_options.emplace_back(name, QV_ComponentListOption(value));
}

namespace {
struct NamedList {
  std::string name;
  XJValue members;
  bool read = false;
};
std::vector<NamedList>& NamedComponentLists() {
  static std::vector<NamedList> lists;
  return lists;
}
// The pointer leads into the vector, so it is valid only until a list is added or the lists are
// cleared.
NamedList* FindNamedList(const char* name) {
  if (name != nullptr)
    for (NamedList& list : NamedComponentLists())
      if (hlx_stricmp(list.name.c_str(), name) == 0) return &list;
  return nullptr;
}
}  // namespace

void hlx::DefineComponentList(const char* name, const XJValue& components) {
  if (name == nullptr) return;
  // Redefining a list keeps its first spelling and resets its read mark, because the new entry
  // starts with `read` false.
  if (NamedList* list = FindNamedList(name)) {
    *list = NamedList{list->name, components};
    return;
  }
  NamedComponentLists().push_back(NamedList{name, components});
}

XJValue hlx::ComponentListNamed(const char* name) {
  NamedList* list = FindNamedList(name);
  // An unknown name gives an empty set, just as a list defined without members does.
  // ComponentListWasRead tells them apart, since only a defined list gets the mark.
  if (list == nullptr) return XJValue::TextSet();
  list->read = true;
  return list->members;
}

bool hlx::ComponentListWasRead(const char* name) {
  const NamedList* list = FindNamedList(name);
  return list != nullptr && list->read;
}

void hlx::ClearComponentLists() { NamedComponentLists().clear(); }

// A list given by name takes the members the name stands for; either way a
// change of its members counts a structure change (SelectsStructure).
QV_AssignStatus QV_COMPONENTLISTNAME::ApplyValue(const QV_Value& value) {
  const XJValue before = v();
  QV_AssignStatus status = QV_ASSIGNREJECTED;
  if (value.Value().ValueType() != XJValue::kText) {
    status = QV_STRINGSET::ApplyValue(value);
    // Members given directly belong to no named list, so the old name is dropped. A refused
    // assignment leaves it in place.
    if (status != QV_ASSIGNREJECTED) m_name.clear();
  } else {
    const char* name = value.Value().String();
    // The members carry the context, level and statement of the assignment that gave the name, so
    // the set treats them as coming from there.
    const QV_Value members(hlx::ComponentListNamed(name), value.Context(), value.Level(), value.Statement());
    status = QV_STRINGSET::ApplyValue(members);
    if (status != QV_ASSIGNREJECTED) m_name = name != nullptr ? name : "";
  }
  // Compares the members and not the name: switching to another list with equal members is no
  // change.
  m_changed = !(v() == before);
  return status;
}
