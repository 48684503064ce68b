// Reference wrappers over any type of the library: QV_External<T>, a link
// to a property of an enclosing model, and QV_Virtual<T>, a replaceable slot
// whose default instance is a new T.
//
// Both answer the identity of T's kind: a variable type answers the real
// variable's identity, a container its own, an array or a multiport the
// host's identity of arrays or multiports (what T::QV_ContainerId finds).
// A link takes as its target only an object that is a T: of T's class or
// one derived from it (an array of a derived variable type is one of its
// base's, frame/arrays.h); any other, whatever its identity, is no target.
#pragma once

#include "frame/allocation.h"
#include "frame/api.h"
#include "hlxexp/wrappers.h"

// Every member is defined out of line, so that each instance the library
// makes exports them all. ExternalTargetFits is the one the library adds to
// the host's table besides ExternalTypeName: the host asks it whether a
// candidate is a T, which no identity can tell (every array answers the
// array identity), and it is exported with the instance like the others: a
// client's class derived from a wrapper holds it in its own table.
template <class T>
class BRINDLE_TEMPLATE_API QV_External : public QV_ExternalBase {
 public:
  QV_External();
  QV_External(const QV_External& other);
  ~QV_External() override;
  QV_External& operator=(const QV_External& other);
  T& operator*();
  const char* ExternalTypeName() const override;
  bool ExternalTargetFits(const QV_Type* candidate) const override;
  BRINDLE_LIBRARY_CLASS
};

template <class T>
class BRINDLE_TEMPLATE_API QV_Virtual : public QV_VirtualBase {
 public:
  QV_Virtual();
  QV_Virtual(const QV_Virtual&) = delete;
  ~QV_Virtual() override;
  QV_Virtual& operator=(const QV_Virtual& other);
  T& operator*();
  // A new T (built now where T takes the construct-now flag); null when
  // memory is short.
  QV_Type* NewDefaultVirtual() override;
  const char* VirtualBaseType() const override;
  BRINDLE_LIBRARY_CLASS
};

template <class T>
QV_External<T>::QV_External() : QV_ExternalBase(nullptr) {}
template <class T>
QV_External<T>::QV_External(const QV_External& other) : QV_ExternalBase(other) {}
template <class T>
QV_External<T>::~QV_External() {}
template <class T>
QV_External<T>& QV_External<T>::operator=(const QV_External& other) {
  QV_ExternalBase::operator=(other);
  return *this;
}
template <class T>
T& QV_External<T>::operator*() {
  return *static_cast<T*>(ExternalLink());
}
template <class T>
const char* QV_External<T>::ExternalTypeName() const {
  return T::QV_ContainerId();
}
template <class T>
bool QV_External<T>::ExternalTargetFits(const QV_Type* candidate) const {
  return dynamic_cast<const T*>(candidate) != nullptr;
}

template <class T>
QV_Virtual<T>::QV_Virtual() : QV_VirtualBase(nullptr) {
  QV_STRINGPARAMETER::InitializeSystemAttributes();
}
template <class T>
QV_Virtual<T>::~QV_Virtual() {}
template <class T>
QV_Virtual<T>& QV_Virtual<T>::operator=(const QV_Virtual& other) {
  QV_VirtualBase::operator=(other);
  return *this;
}
template <class T>
T& QV_Virtual<T>::operator*() {
  return *static_cast<T*>(VirtualLink());
}
template <class T>
QV_Type* QV_Virtual<T>::NewDefaultVirtual() {
  return brindle::NewInstance<T>();
}
template <class T>
const char* QV_Virtual<T>::VirtualBaseType() const {
  return T::QV_ContainerId();
}
