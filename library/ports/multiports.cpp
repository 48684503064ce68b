/*
 * Makes the multiport code that the header only declares: the explicit instances of the array, the
 * template and the wrappers, and the member definitions of the direction classes.
 */
#include "ports/multiports.h"

// The direction classes add no data of their own, so copying goes to the template's operator=,
// which also copies CONNECTION.
#define BRINDLE_MULTIPORT_CLASS_DEFINITIONS(DIRECTION, PORT)                  \
  QV_QV_##DIRECTION##PORT::QV_QV_##DIRECTION##PORT() = default;               \
  QV_QV_##DIRECTION##PORT::~QV_QV_##DIRECTION##PORT() = default;              \
  QV_QV_##DIRECTION##PORT& QV_QV_##DIRECTION##PORT::operator=(                 \
      const QV_QV_##DIRECTION##PORT& other) {                                  \
    QV_MULTIPORT::operator=(other);                                            \
    return *this;                                                              \
  }                                                                            \
  QV_QV_##DIRECTION##PORT& QV_QV_##DIRECTION##PORT::operator*() { return *this; } \
  BRINDLE_EXPORT_TEMPLATE(QV_External<QV_QV_##DIRECTION##PORT>)                \
  BRINDLE_EXPORT_TEMPLATE(QV_Virtual<QV_QV_##DIRECTION##PORT>)

// Per port type: the connection array with its wrappers, the template and
// the three direction classes with theirs.
#define BRINDLE_MULTIPORT_EXPORTS(PORT)             \
  BRINDLE_MULTIPORT_INSTANCES(BRINDLE_EXPORT_TEMPLATE, PORT)       \
  BRINDLE_MULTIPORT_DIRECTIONS(BRINDLE_MULTIPORT_CLASS_DEFINITIONS, PORT)

// Fifteen rows by three directions give 45 classes.
BRINDLE_MULTIPORT_PORTS(BRINDLE_MULTIPORT_EXPORTS)
