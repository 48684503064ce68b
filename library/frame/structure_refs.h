// Named references to global structures: QV_GLOBALSTRUCTUREREFNAME<T>, a
// string parameter whose value names the global instance of structure type
// T (or of a type derived from T) that it follows.
//
// Every use dereferences anew (operator*): nothing keeps a pointer to the
// instance, so a reference set to another name is followed at its next use.
// The host answers the named global, or the reference's placeholder (a T
// with its type's defaults) when the name is empty, names no global or a
// global of another type (hlxexp/structure.h). Statement tables follow a
// reference like any member (frame/equations/paths.h); where even the
// placeholder can't be made (memory short) the path ends in null.
//
// A member row registers a reference like any property:
//   M(Prop, QV_GLOBALSTRUCTUREREFNAME<QV_ZOTRXNCFG>, IRXNCFG, nullptr)
// (its own AddProperty, the host's QV_GlobalStructureRefBase one, is the
// one the row calls). A row's type can't hold a comma.
#pragma once

#include <new>

#include "frame/allocation.h"
#include "frame/api.h"
#include "hlxexp/structure.h"

template <class T>
class BRINDLE_TEMPLATE_API QV_GLOBALSTRUCTUREREFNAME : public QV_GlobalStructureRefBase {
 public:
  QV_GLOBALSTRUCTUREREFNAME();
  QV_GLOBALSTRUCTUREREFNAME(const QV_GLOBALSTRUCTUREREFNAME&) = delete;
  ~QV_GLOBALSTRUCTUREREFNAME() override;
  QV_GLOBALSTRUCTUREREFNAME& operator=(const QV_GLOBALSTRUCTUREREFNAME& other);
  T& operator*();
  operator T&();
  // A new T built now, with no reference added; null when memory is short.
  QV_ModelType* CreateDummyInstance() override;
  // Whether candidate is a T or of a type derived from T, by identities.
  bool CheckCompatibleStructureType(QV_ModelType* candidate) override;
  BRINDLE_LIBRARY_CLASS
};

template <class T>
QV_GLOBALSTRUCTUREREFNAME<T>::QV_GLOBALSTRUCTUREREFNAME() : QV_GlobalStructureRefBase(nullptr) {}
template <class T>
QV_GLOBALSTRUCTUREREFNAME<T>::~QV_GLOBALSTRUCTUREREFNAME() {}
template <class T>
QV_GLOBALSTRUCTUREREFNAME<T>& QV_GLOBALSTRUCTUREREFNAME<T>::operator=(const QV_GLOBALSTRUCTUREREFNAME& other) {
  QV_GlobalStructureRefBase::operator=(other);
  return *this;
}
template <class T>
T& QV_GLOBALSTRUCTUREREFNAME<T>::operator*() {
  return *static_cast<T*>(Dereference());
}
template <class T>
QV_GLOBALSTRUCTUREREFNAME<T>::operator T&() {
  return **this;
}
template <class T>
QV_ModelType* QV_GLOBALSTRUCTUREREFNAME<T>::CreateDummyInstance() {
  return brindle::NewInstance<T>();
}
template <class T>
bool QV_GLOBALSTRUCTUREREFNAME<T>::CheckCompatibleStructureType(QV_ModelType* candidate) {
  return candidate != nullptr && candidate->ContainerDerivesFrom(T::QV_ContainerId());
}

namespace brindle {
// The member of the instance a reference follows, where a container sizes
// an array by it (an Array row's set: Referenced(IRXNCFG,
// &QV_ZOTRXNBASECFG::RXNSET)). Without an instance (memory short) it throws
// std::bad_alloc, which the container's SetDims reports to the host.
template <class T, class Owner, class M>
M& Referenced(QV_GLOBALSTRUCTUREREFNAME<T>& reference, M Owner::*member) {
  T* instance = static_cast<T*>(reference.Dereference());
  if (instance == nullptr) throw std::bad_alloc();
  return instance->*member;
}
}  // namespace brindle
