/*
 * Gives the multiport type a property naming its active connections, copies that property along
 * with the port on assignment, and matches a container identity ignoring case.
 */
#include "hlxexp/multiport.h"

QV_MULTIPORT_BaseType::QV_MULTIPORT_BaseType() {
  m_names.AddProperty(this, "CONNECTIONNAMES", "Names of the active connections", QV_DIRNONE, false);
}

QV_MULTIPORT_BaseType& QV_MULTIPORT_BaseType::operator=(const QV_MULTIPORT_BaseType& other) {
  QV_PortType::operator=(other);
  m_names = other.m_names;
  return *this;
}

QV_MULTIPORT_BaseType::~QV_MULTIPORT_BaseType() = default;

bool QV_MULTIPORT_BaseType::ContainerDerivesFrom(const char* identity) {
  return identity != nullptr && hlx_stricmp(identity, QV_ContainerId()) == 0;
}
