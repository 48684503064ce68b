/*
 * Supplies the base behaviour of model objects: reference counting, a place in the tree of owners,
 * and the rules by which a property accepts a value. Registration gives an object its owner and
 * name, from which Path builds its full name. A value enters through Assign, which weighs it
 * against what was assigned before; AssignAlways then has the class's ApplyValue store it and
 * records where it came from. Many virtual methods here are neutral defaults that refuse or do
 * nothing until a derived class overrides them.
 */
#include "hlxexp/type.h"

#include <cctype>

#include "hlxexp/array.h"
#include "hlxexp/value.h"

#include "internal.h"

// Null counts as an empty string. The result is the difference of the first unlike characters in
// lower case, so "Ab" against "aC" gives -1.
int hlx_stricmp(const char* a, const char* b) {
  if (a == nullptr) a = "";
  if (b == nullptr) b = "";
  for (;; ++a, ++b) {
    // tolower is undefined for negative values other than EOF, hence the cast through unsigned
    // char.
    int ca = std::tolower(static_cast<unsigned char>(*a));
    int cb = std::tolower(static_cast<unsigned char>(*b));
    if (ca != cb || ca == 0) return ca - cb;
  }
}

long IUnknown::QueryInterface(const char*, void** out) {
  if (out != nullptr) *out = nullptr;
  return -1;
}
unsigned long IUnknown::Release() {
  // An object on which AddRef was never called is not deleted here; only the step from 1 to 0
  // deletes.
  if (m_refs == 0) return 0;
  if (--m_refs == 0) {
    delete this;
    // The object is gone, so m_refs can't be read any more.
    return 0;
  }
  return m_refs;
}
IUnknown::~IUnknown() = default;

QV_Containable::QV_Containable() = default;
// A copy is a new object: it is no one's property until registered.
QV_Containable::QV_Containable(const QV_Containable&) : QV_Update() {}
// Assignment copies nothing, so the target keeps its own owner, name and registration.
QV_Containable& QV_Containable::operator=(const QV_Containable&) { return *this; }
QV_Containable::~QV_Containable() = default;

// An element of an array is written in brackets, other members after a dot. Under an unowned top,
// member "Tank" gives "Tank", its element "3" gives "Tank(3)" and that element's "Level" gives
// "Tank(3).Level".
std::string QV_Containable::Path() const {
  if (m_owner == nullptr || !m_registered) return std::string();
  if (m_owner->IsAnArray()) return m_owner->Path() + "(" + m_name + ")";
  std::string up = m_owner->Path();
  return up.empty() ? m_name : up + "." + m_name;
}

bool QV_Containable::AddPropertyToContainer(QV_Type*) { return false; }

// The count lives at the root alone, so one number covers the whole tree. An object without an
// owner is climbed through its holder; the chain must not loop.
void QV_Containable::CountStructureChange() {
  QV_Containable* root = this;
  for (;;) {
    QV_Containable* up = root->m_owner != nullptr ? root->m_owner : root->m_holder;
    if (up == nullptr) break;
    root = up;
  }
  ++root->m_structureChanges;
}

// Sets the external's side of the link only; the base keeps no list of externals. The external
// must not be null.
void QV_Containable::AddExternalToContainer(const char* name, QV_Containable* external) {
  external->m_owner = this;
  external->m_name = name != nullptr ? name : "";
  external->m_registered = true;
}
// Takes over the slot's place, so Path gives the same text for both. The slot and its owner are
// not changed.
void QV_Containable::StandIn(const QV_Containable& slot) {
  m_owner = slot.m_owner;
  m_name = slot.m_name;
  m_description = slot.m_description;
  m_registered = slot.m_registered;
}
QV_Type* QV_Containable::FindProperty(const char*) { return nullptr; }
void QV_Containable::ExternalsMap(const char*) {}

// The order of the checks is the precedence: a user's value beats a model's, then an enclosing
// model's, then the higher level within one context.
QV_AssignStatus QV_VarParamProp::Assign(const QV_Value* value) {
  if (value == nullptr) return QV_ASSIGNREJECTED;
  if (!value->IsUser() && m_userAssigned) return QV_ASSIGNIGNORED;
  // Goes straight to ApplyValue, leaving the assignment count at 0 and no level recorded, so a
  // default doesn't outrank a later assignment.
  if (value->IsDefault() && m_assignments == 0 && TakesDefaultValues()) return ApplyValue(*value);
  if (!value->IsUser() && hlx::AssignedFromAbove(*this)) return QV_ASSIGNIGNORED;
  // With level 3 recorded in the same context, a value of level 2 is ignored and one of level 3
  // replaces it. Values from another context are not compared by level.
  if (!value->IsUser() && m_assignments > 0 && value->Context() == m_context && value->Level() < m_level &&
      !hlx::EnclosingModelAssigns(*this))
    return QV_ASSIGNIGNORED;
  const QV_AssignStatus status = AssignAlways(value);
  if (!value->IsUser() && (status == QV_ASSIGNED || status == QV_ASSIGNINCOMPLETE)) hlx::NoteModelAssigned(*this);
  return status;
}

// Skips the precedence checks. The record of source, context and level changes only if the value
// was taken, at least in part.
QV_AssignStatus QV_VarParamProp::AssignAlways(const QV_Value* value) {
  if (value == nullptr) return QV_ASSIGNREJECTED;
  QV_AssignStatus status = ApplyValue(*value);
  if (status != QV_ASSIGNED && status != QV_ASSIGNINCOMPLETE) return status;
  if (SelectsStructure()) CountStructureChange();
  m_userAssigned = value->IsUser();
  m_statement = value->Statement();
  m_context = value->Context();
  m_level = value->Level();
  ++m_assignments;
  return status;
}

QV_AssignStatus QV_VarParamProp::ApplyValue(const QV_Value&) { return QV_ASSIGNREJECTED; }

namespace {
// The properties alive (see hlx::LiveProperties in array.h).
long g_liveProperties = 0;
}  // namespace
long hlx::LiveProperties() { return g_liveProperties; }

QV_Type::QV_Type() { ++g_liveProperties; }
// A copy must count itself too, since its destructor will subtract one.
QV_Type::QV_Type(const QV_Type& other) : QV_VarParamProp(other) { ++g_liveProperties; }
QV_Type& QV_Type::operator=(const QV_Type& other) {
  QV_VarParamProp::operator=(other);
  return *this;
}
QV_Type::~QV_Type() { --g_liveProperties; }

QV_Type* QV_Type::AddProperty(QV_Containable* owner, const char* name, const char* description,
                              QV_Direction direction, bool) {
  m_owner = owner;
  m_name = name != nullptr ? name : "";
  m_description = description != nullptr ? description : "";
  m_hasDescription = description != nullptr;
  m_direction = direction;
  m_registered = true;
  // Called last, so the container sees the property with its name, direction and owner already
  // set.
  if (owner != nullptr) owner->AddPropertyToContainer(this);
  return this;
}

bool QV_Type::ContainerDerivesFrom(const char*) { return false; }
void QV_Type::SetDims() {}
int QV_Type::PortCount(bool) const { return 0; }
QV_Type* QV_Type::GetPort(int&, bool) { return nullptr; }
// The last code wins; the call count grows even if the code is the same.
void QV_Type::HostPortType(QV_HostPortType code) {
  m_hostPortType = code;
  ++m_hostPortTypeCalls;
}
