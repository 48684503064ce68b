// Multiports: ports that accept any number of connections of one port type.
// QV_MULTIPORT<T> keeps one port of type T per connection in its array
// CONNECTION, keyed by the connection's name and dimensioned over the
// host's connection-name set; the direction classes QV_QV_MI<PORT>,
// QV_QV_MO<PORT> and QV_QV_MIO<PORT> (input, output, input-output) are the
// template over each port type under the names the host asks for.
#pragma once

#include "frame/allocation.h"
#include "frame/api.h"
#include "frame/arrays.h"
#include "frame/guard.h"
#include "frame/wrappers.h"
#include "hlxexp/multiport.h"
#include "ports/energy_ports.h"
#include "ports/material_ports.h"
#include "ports/solid_port.h"
#include "ports/tessel_port.h"

// Every member is defined out of line, so that each instance the library
// makes exports them all.
template <class T>
class BRINDLE_TEMPLATE_API QV_MULTIPORT : public QV_MULTIPORT_BaseType {
 public:
  // Registered and dimensioned at once; no connection yet.
  QV_MULTIPORT();
  QV_MULTIPORT(const QV_MULTIPORT&) = delete;
  ~QV_MULTIPORT() override;
  QV_MULTIPORT& operator=(const QV_MULTIPORT& other);
  QV_MULTIPORT& operator*();

  // Adds the connection name to the set and answers the port the array now
  // holds for it. CONNECTION takes the multiport's current direction and
  // export state first. Null when the name did not make it into the set
  // (the set refused the value) or its port could not be made.
  QV_PortType* CreateConnectionPort(const char* name, unsigned int context) override;
  // The port of a connection, or null for a name never added.
  QV_PortType* FindConnectionPort(const char* name) override;
  // The multiport itself, then one port per connection.
  int PortCount(bool) const override;
  QV_Type* GetPort(int& index, bool) override;
  void DumpStructure() override;

  QV_ARRAY_S<T, T> CONNECTION;
  BRINDLE_LIBRARY_CLASS
};

template <class T>
QV_MULTIPORT<T>::QV_MULTIPORT() {
  CONNECTION.AddProperty(this, "CONNECTION", "Active Multiport connections", QV_DIRNONE, false);
  CONNECTION.SetDim(ConnectionNames());
}
template <class T>
QV_MULTIPORT<T>::~QV_MULTIPORT() {}
template <class T>
QV_MULTIPORT<T>& QV_MULTIPORT<T>::operator=(const QV_MULTIPORT& other) {
  QV_MULTIPORT_BaseType::operator=(other);
  CONNECTION = other.CONNECTION;
  return *this;
}
template <class T>
QV_MULTIPORT<T>& QV_MULTIPORT<T>::operator*() {
  return *this;
}
template <class T>
QV_PortType* QV_MULTIPORT<T>::CreateConnectionPort(const char* name, unsigned int context) {
  return brindle::Guarded<QV_PortType*>(
      [&]() -> QV_PortType* {
        CONNECTION.SetDirection(Direction());
        if (IsToBeExported())
          CONNECTION.HostPortType(QV_PortType::HostPortType());
        else
          CONNECTION.UnsetIsToBeExported();
        if (name == nullptr) return nullptr;
        QV_StrSetValue names(static_cast<QV_SetValue>(ConnectionNames()));
        names += name;
        QV_Value value(names, context);
        ConnectionNames().Assign(&value);
        if (!ConnectionNames().v().Contains(name)) return nullptr;
        return FindConnectionPort(name);
      },
      nullptr);
}
template <class T>
QV_PortType* QV_MULTIPORT<T>::FindConnectionPort(const char* name) {
  return name != nullptr ? static_cast<T*>(CONNECTION.Find(name)) : nullptr;
}
template <class T>
int QV_MULTIPORT<T>::PortCount(bool) const {
  return CONNECTION.PortCount(false) + 1;
}
template <class T>
QV_Type* QV_MULTIPORT<T>::GetPort(int& index, bool) {
  if (--index < 0) return this;
  return CONNECTION.GetPort(index, false);
}
template <class T>
void QV_MULTIPORT<T>::DumpStructure() {
  QV_PortType::DumpStructure();
}

// The port types with multiports, one row each: the port's name without
// the QV_ prefix. A row makes the three direction classes of the port.
#define BRINDLE_MULTIPORT_PORTS(X) \
  X(WORKPORT)                      \
  X(HEATPORT)                      \
  X(MAINPORT)                      \
  X(MOLEFRACTIONPORT)              \
  X(MATERIALPORT)                  \
  X(MATERIALPORTR)                 \
  X(MATERIALPORTRP)                \
  X(MATERIALPORTRPREV)             \
  X(MATERIALPORTRREV)              \
  X(MATERIALPORTREV)               \
  X(MATERIALPORTREV_EXT)           \
  X(MATERIALPORT_EXT)              \
  X(SOLIDPORT)                     \
  X(TESSELPORT)                    \
  X(MOLEFRACTIONPORT_SI)

#define BRINDLE_MULTIPORT_DIRECTIONS(X, PORT) X(MI, PORT) X(MO, PORT) X(MIO, PORT)

// The connection array with its wrappers and the template over each port
// type, made in multiports.cpp only.
#define BRINDLE_MULTIPORT_INSTANCES(INSTANCE, PORT) \
  BRINDLE_ARRAY_INSTANCE(INSTANCE, S, QV_##PORT)    \
  INSTANCE(QV_MULTIPORT<QV_##PORT>)
#define BRINDLE_DECLARE_MULTIPORT(PORT) BRINDLE_MULTIPORT_INSTANCES(BRINDLE_EXTERN_TEMPLATE, PORT)
BRINDLE_MULTIPORT_PORTS(BRINDLE_DECLARE_MULTIPORT)

#define BRINDLE_MULTIPORT_CLASS(DIRECTION, PORT)                                      \
  class BRINDLE_API QV_QV_##DIRECTION##PORT : public QV_MULTIPORT<QV_##PORT> {        \
   public:                                                                            \
    QV_QV_##DIRECTION##PORT();                                                        \
    ~QV_QV_##DIRECTION##PORT() override;                                              \
    QV_QV_##DIRECTION##PORT& operator=(const QV_QV_##DIRECTION##PORT& other);        \
    QV_QV_##DIRECTION##PORT& operator*();                                             \
  };
#define BRINDLE_MULTIPORT_CLASSES(PORT) BRINDLE_MULTIPORT_DIRECTIONS(BRINDLE_MULTIPORT_CLASS, PORT)
BRINDLE_MULTIPORT_PORTS(BRINDLE_MULTIPORT_CLASSES)

// The wrappers of the direction classes, made in multiports.cpp only.
#define BRINDLE_MULTIPORT_CLASS_WRAPPERS(DIRECTION, PORT)              \
  BRINDLE_EXTERN_TEMPLATE(QV_External<QV_QV_##DIRECTION##PORT>) \
  BRINDLE_EXTERN_TEMPLATE(QV_Virtual<QV_QV_##DIRECTION##PORT>)
#define BRINDLE_MULTIPORT_WRAPPERS(PORT) BRINDLE_MULTIPORT_DIRECTIONS(BRINDLE_MULTIPORT_CLASS_WRAPPERS, PORT)
BRINDLE_MULTIPORT_PORTS(BRINDLE_MULTIPORT_WRAPPERS)
