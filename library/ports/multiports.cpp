#include "ports/multiports.h"

#define BRINDLE_MULTIPORT_CLASS_DEFINITIONS(DIRECTION, PORT)                  \
  QV_QV_##DIRECTION##PORT::QV_QV_##DIRECTION##PORT() = default;               \
  QV_QV_##DIRECTION##PORT::~QV_QV_##DIRECTION##PORT() = default;              \
  template class QV_External<QV_QV_##DIRECTION##PORT>;            \
  template class QV_Virtual<QV_QV_##DIRECTION##PORT>;

// Per port type: the connection array with its wrappers, the template and
// the three direction classes with theirs.
#define BRINDLE_MULTIPORT_EXPORTS(PORT)             \
  BRINDLE_MULTIPORT_INSTANCES(template, PORT)       \
  BRINDLE_MULTIPORT_DIRECTIONS(BRINDLE_MULTIPORT_CLASS_DEFINITIONS, PORT)

BRINDLE_MULTIPORT_PORTS(BRINDLE_MULTIPORT_EXPORTS)
