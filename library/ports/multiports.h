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

template <class T>
class BRINDLE_API QV_MULTIPORT : public QV_MULTIPORT_BaseType {
 public:
  // Registered and dimensioned at once; no connection yet.
  QV_MULTIPORT() {
    CONNECTION.AddProperty(this, "CONNECTION", "Active Multiport connections", QV_DIRNONE, false);
    CONNECTION.SetDim(ConnectionNames());
  }
  QV_MULTIPORT(const QV_MULTIPORT&) = delete;
  ~QV_MULTIPORT() override {}
  QV_MULTIPORT& operator=(const QV_MULTIPORT& other) {
    QV_MULTIPORT_BaseType::operator=(other);
    CONNECTION = other.CONNECTION;
    return *this;
  }
  QV_MULTIPORT& operator*() { return *this; }

  // Adds the connection name to the set and answers the port the array now
  // holds for it. CONNECTION takes the multiport's current direction and
  // export state first. Null when the name did not make it into the set
  // (the set refused the value) or its port could not be made, and when
  // anything on the way fails.
  QV_PortType* CreateConnectionPort(const char* name, unsigned int context) override {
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
  // The port of a connection, or null for a name never added.
  QV_PortType* FindConnectionPort(const char* name) override {
    return name != nullptr ? static_cast<T*>(CONNECTION.Find(name)) : nullptr;
  }
  // The multiport itself, then one port per connection.
  int PortCount(bool) const override { return CONNECTION.PortCount(false) + 1; }
  QV_Type* GetPort(int& index, bool) override {
    if (--index < 0) return this;
    return CONNECTION.GetPort(index, false);
  }
  void DumpStructure() override { QV_PortType::DumpStructure(); }

  QV_ARRAY_S<T, T> CONNECTION;
  BRINDLE_ALLOCATION_OPERATORS
};

// The port types with multiports, one row each: the port's name without
// the QV_ prefix. A row makes the three direction classes of the port.
#define BRINDLE_MULTIPORT_PORTS(X) \
  X(WORKPORT)                      \
  X(HEATPORT)

#define BRINDLE_MULTIPORT_DIRECTIONS(X, PORT) X(MI, PORT) X(MO, PORT) X(MIO, PORT)

// The connection array with its wrappers and the template over each port
// type, made in multiports.cpp only.
#define BRINDLE_MULTIPORT_INSTANCES(KEYWORDS, PORT)      \
  BRINDLE_ARRAY_INSTANCE(KEYWORDS, S, QV_##PORT)         \
  KEYWORDS class QV_MULTIPORT<QV_##PORT>;
#define BRINDLE_DECLARE_MULTIPORT(PORT) BRINDLE_MULTIPORT_INSTANCES(extern template, PORT)
BRINDLE_MULTIPORT_PORTS(BRINDLE_DECLARE_MULTIPORT)

#define BRINDLE_MULTIPORT_CLASS(DIRECTION, PORT)                                      \
  class BRINDLE_API QV_QV_##DIRECTION##PORT : public QV_MULTIPORT<QV_##PORT> {        \
   public:                                                                            \
    QV_QV_##DIRECTION##PORT();                                                        \
    ~QV_QV_##DIRECTION##PORT() override;                                              \
    QV_QV_##DIRECTION##PORT& operator=(const QV_QV_##DIRECTION##PORT& other) {        \
      QV_MULTIPORT::operator=(other);                                                 \
      return *this;                                                                   \
    }                                                                                 \
    QV_QV_##DIRECTION##PORT& operator*() { return *this; }                            \
  };
#define BRINDLE_MULTIPORT_CLASSES(PORT) BRINDLE_MULTIPORT_DIRECTIONS(BRINDLE_MULTIPORT_CLASS, PORT)
BRINDLE_MULTIPORT_PORTS(BRINDLE_MULTIPORT_CLASSES)
