/*
 * Resolves links to properties that enclosing objects hold, and manages slots whose instance can
 * be replaced. A link is entered with its owner by AddProperty and looks for its target at the
 * first ExternalLink after that, walking up the owners and keeping what it finds. A slot makes its
 * default instance when one is first needed, and the search for a link looks through a slot to the
 * instance in it.
 */
#include "hlxexp/wrappers.h"

#include "hlxexp/model.h"
#include "hlxexp/variable.h"

QV_ExternalBase::QV_ExternalBase(QV_Containable* container) : m_container(container) {}
QV_ExternalBase::QV_ExternalBase(const QV_ExternalBase& other)
    : QV_Containable(other), m_container(other.m_container), m_link(other.m_link) {}
QV_ExternalBase& QV_ExternalBase::operator=(const QV_ExternalBase& other) {
  QV_Containable::operator=(other);
  // A target already found is taken over and not searched for again; m_container stays this link's
  // own.
  m_link = other.m_link;
  return *this;
}
QV_ExternalBase::~QV_ExternalBase() = default;

bool QV_ExternalBase::ExternalTargetFits(const QV_Type*) const { return true; }

QV_ExternalBase* QV_ExternalBase::AddProperty(QV_Containable* owner, const char* name, const char*, QV_Direction,
                                              bool) {
  if (owner != nullptr) owner->AddExternalToContainer(name, this);
  // Any owner records the link by name, but only a container also lists it among its links.
  if (auto* container = dynamic_cast<QV_Container*>(owner)) container->AddLinkToContainer(this);
  return this;
}

namespace {
// The identity of a property's kind: the host class's for variables and
// parameters (whose types may give a description of their own), else the
// container's own.
const char* IdentityOf(QV_Type* t) {
  if (dynamic_cast<QV_REALVARIABLE*>(t) != nullptr) return QV_REALVARIABLE::QV_ContainerId();
  if (dynamic_cast<QV_REALPARAMETER*>(t) != nullptr) return QV_REALPARAMETER::QV_ContainerId();
  if (dynamic_cast<QV_INTEGERPARAMETER*>(t) != nullptr) return QV_INTEGERPARAMETER::QV_ContainerId();
  if (dynamic_cast<QV_LOGICALPARAMETER*>(t) != nullptr) return QV_LOGICALPARAMETER::QV_ContainerId();
  if (dynamic_cast<QV_STRINGPARAMETER*>(t) != nullptr) return QV_STRINGPARAMETER::QV_ContainerId();
  return t->QV_DefaultDESCRIPTION();
}
}  // namespace

QV_Type* QV_ExternalBase::ExternalLink() const {
  // A search that finds nothing is not remembered, so a later call tries again.
  if (m_link != nullptr || !IsRegistered()) return m_link;
  const char* wanted = ExternalTypeName();
  // Above an array that maps the link, it is looked for under its new name.
  const char* name = Name();
  for (QV_Containable* up = m_container != nullptr ? m_container : Owner(); up != nullptr;
       up = up->Owner()) {
    QV_Type* candidate = up->FindProperty(name);
    if (auto* slot = dynamic_cast<QV_VirtualBase*>(candidate)) candidate = slot->VirtualLink();
    // The name alone does not decide: a candidate of another kind, or the link itself, is passed
    // over and the search goes on further up.
    if (candidate != nullptr && static_cast<const void*>(candidate) != static_cast<const void*>(this) &&
        hlx_stricmp(IdentityOf(candidate), wanted) == 0 && ExternalTargetFits(candidate)) {
      m_link = candidate;
      break;
    }
    name = up->MappedExternal(name);
  }
  return m_link;
}

// An instance given here is held without adding a reference.
QV_VirtualBase::QV_VirtualBase(QV_Type* type) : QV_STRINGPARAMETER(false), m_instance(type) {}
QV_VirtualBase& QV_VirtualBase::operator=(const QV_VirtualBase& other) {
  // Only the string parameter's part is assigned; each slot keeps its own instance.
  QV_STRINGPARAMETER::operator=(other);
  return *this;
}
QV_VirtualBase::~QV_VirtualBase() { Drop(); }

void QV_VirtualBase::Drop() {
  // Releases only a reference this slot added, which m_owned records.
  if (m_instance != nullptr && m_owned) m_instance->Release();
  m_instance = nullptr;
  m_owned = false;
}

QV_Type* QV_VirtualBase::VirtualLink() {
  if (m_instance == nullptr) {
    m_instance = NewDefaultVirtual();
    if (m_instance != nullptr) {
      m_instance->AddRef();
      m_owned = true;
      // Follows the assignment of m_instance, without which Place does nothing.
      Place();
    } else {
      m_lacksInstance = true;
    }
  }
  return m_instance;
}

void QV_VirtualBase::Place() {
  if (m_instance != nullptr) m_instance->StandIn(*this);
}

QV_Type* QV_VirtualBase::FindProperty(const char* name) {
  QV_Type* instance = VirtualLink();
  return instance != nullptr ? instance->FindProperty(name) : nullptr;
}

std::vector<QV_Type*> QV_VirtualBase::ContainedObjects() const {
  // Listing the contents can itself create the default instance, hence the cast.
  QV_Type* instance = const_cast<QV_VirtualBase*>(this)->VirtualLink();
  if (instance == nullptr) return {};
  return {instance};
}

void QV_VirtualBase::Replace(QV_Type* instance) {
  // With a null instance the slot is left empty, and the next VirtualLink asks for a default
  // again.
  Drop();
  m_instance = instance;
  if (instance != nullptr) {
    instance->AddRef();
    m_owned = true;
    Place();
  }
}

