// The host's multiport: a port that takes any number of connections, each
// with a port of its own that the model library's multiport keeps by name.
//
// Host rules (stand-in engine):
// - Identity: every multiport answers QV_MULTIPORT_BaseType::
//   QV_ContainerId(), "Multiport MULTIPORT\tV7.0", whatever its port type.
// - The connection-name set is the text set property "CONNECTIONNAMES"
//   ("Names of the active connections") of the multiport, registered when
//   the multiport is built; it starts empty. The model library's multiport
//   adds a name to it for each connection.
// - Connect and Disconnect are a port's: they set the multiport's own
//   connection state.
// - operator= copies the connection-name set's value, so the target
//   follows the source's connections.
#pragma once

#include "hlxexp/api.h"
#include "hlxexp/model.h"
#include "hlxexp/parameter.h"

class HLXEXP_API QV_MULTIPORT_BaseType : public QV_PortType {
 public:
  QV_MULTIPORT_BaseType();
  QV_MULTIPORT_BaseType(const QV_MULTIPORT_BaseType&) = delete;
  QV_MULTIPORT_BaseType& operator=(const QV_MULTIPORT_BaseType& other);
  ~QV_MULTIPORT_BaseType() override;

  static const char* QV_ContainerId() { return "Multiport MULTIPORT\tV7.0"; }
  const char* QV_DefaultDESCRIPTION() const override { return QV_ContainerId(); }
  bool ContainerDerivesFrom(const char* identity) override;
  const char* KindName() const override { return "Multiport"; }

  QV_Set& ConnectionNames() { return m_names; }

 private:
  QV_STRINGSET m_names;
};
