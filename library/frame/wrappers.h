// Reference wrappers over any type of the library: QV_External<T>, a link
// to a property of an enclosing model, and QV_Virtual<T>, a replaceable slot
// whose default instance is a new T.
//
// Both answer the identity of T's kind: a variable type answers the real
// variable's identity, a container its own, an array or a multiport the
// host's identity of arrays or multiports (what T::QV_ContainerId finds).
#pragma once

#include "frame/allocation.h"
#include "frame/api.h"
#include "hlxexp/wrappers.h"

template <class T>
class BRINDLE_API QV_External : public QV_ExternalBase {
 public:
  QV_External() : QV_ExternalBase(nullptr) {}
  QV_External(const QV_External& other) : QV_ExternalBase(other) {}
  ~QV_External() override {}
  QV_External& operator=(const QV_External& other) {
    QV_ExternalBase::operator=(other);
    return *this;
  }
  T& operator*() { return *static_cast<T*>(ExternalLink()); }
  const char* ExternalTypeName() const override { return T::QV_ContainerId(); }
  BRINDLE_ALLOCATION_OPERATORS
};

template <class T>
class BRINDLE_API QV_Virtual : public QV_VirtualBase {
 public:
  QV_Virtual() : QV_VirtualBase(nullptr) { QV_STRINGPARAMETER::InitializeSystemAttributes(); }
  QV_Virtual(const QV_Virtual&) = delete;
  ~QV_Virtual() override {}
  QV_Virtual& operator=(const QV_Virtual& other) {
    QV_VirtualBase::operator=(other);
    return *this;
  }
  T& operator*() { return *static_cast<T*>(VirtualLink()); }
  // A new T (built now where T takes the construct-now flag); null when
  // memory is short.
  QV_Type* NewDefaultVirtual() override { return brindle::NewInstance<T>(); }
  const char* VirtualBaseType() const override { return T::QV_ContainerId(); }
  BRINDLE_ALLOCATION_OPERATORS
};
