/*
 * Implements the four generic bases through one macro, which expands to the same set of operations
 * for each class. Construction first ties the component list to its new object, then runs
 * Construct, which registers something only for the port. The equation operations hand straight
 * over to the platform base class. The port adds a connection flag, which Connect and Disconnect
 * set and IsConnected reads.
 */
#include "basalt/generic.h"

namespace {
// A base with a component list holds it: the list's changes count on the
// base's owner chain.
template <class T>
void HoldComponentList(T& base) {
  // The test is made at compile time, so a T without a ComponentList gets an empty function. The
  // list is given the address of its own object, which stays right because copy construction is
  // deleted and assignment here goes only to the base class.
  if constexpr (requires { base.ComponentList; }) base.ComponentList.SetHolder(&base);
}
}  // namespace

// The operations every generic base shares; each answers for its own
// identity and contributes no equations.
#define BASALT_GENERIC_DEFINITIONS(NAME, BASE, IDENTITY)                                       \
  NAME::NAME(bool constructNow) {                                                              \
    HoldComponentList(*this);                                                                  \
    if (constructNow) Construct();                                                             \
  }                                                                                            \
  NAME& NAME::operator=(const NAME& other) {                                                   \
    BASE::operator=(other);                                                                    \
    return *this;                                                                              \
  }                                                                                            \
  NAME::~NAME() = default;                                                                     \
  const char* NAME::QV_ContainerId() { return IDENTITY; }                                      \
  const char* NAME::QV_DefaultDESCRIPTION() const { return QV_ContainerId(); }                 \
  bool NAME::ContainerDerivesFrom(const char* identity) {                                      \
    return identity != nullptr && hlx_stricmp(identity, QV_ContainerId()) == 0;                \
  }                                                                                            \
  void NAME::SetDims() {}                                                                      \
  long NAME::ExecuteAssignments(int, int) { return 0; }                                        \
  int NAME::SetUpEquations() { return BASE::SetUpEquations(); }                                \
  int NAME::JacPattern(int*& rows, int*& cols, QV_EquationType** eqns) {                       \
    return BASE::JacPattern(rows, cols, eqns);                                                 \
  }                                                                                            \
  int NAME::Residuals(double* r, int group, int pos) { return BASE::Residuals(r, group, pos); } \
  int NAME::Jacobian(double* values, int group, int pos) {                                     \
    return BASE::Jacobian(values, group, pos);                                                 \
  }

// BASE must be the class the header derives NAME from. The identity is compared whole, tab and
// version included: "Model GENERICMODEL" alone answers false, as does null.
BASALT_GENERIC_DEFINITIONS(QV_GENERICMODEL, QV_ModelTypeEx2, "Model GENERICMODEL\tV7.0")
BASALT_GENERIC_DEFINITIONS(QV_GENERICSTREAM, QV_ModelTypeEx2, "Model GENERICSTREAM\tV7.0")
BASALT_GENERIC_DEFINITIONS(QV_GENERICSTRUCTURE, QV_StructureTypeEx, "Structure GENERICSTRUCTURE\tV7.0")
BASALT_GENERIC_DEFINITIONS(QV_GENERICPORT, QV_PortTypeEx, "Port GENERICPORT\tV7.0")

void QV_GENERICMODEL::Construct() {}
// Has nothing to register, but the shared constructor calls Construct by name, so each class needs
// one.
void QV_GENERICSTREAM::Construct() {}
void QV_GENERICSTRUCTURE::Construct() {}
// With constructNow false, the flag stays unregistered until Construct is called.
void QV_GENERICPORT::Construct() {
  CONNECTED.AddProperty(this, "CONNECTED", "Connection flag", QV_DIRNONE, false);
}

// The flag changes last, so IsConnected still gives the old answer while the base class connects.
void QV_GENERICPORT::Connect() {
  QV_PortTypeEx::Connect();
  CONNECTED.Set(true);
}

// Same order as Connect: a connected port still reads as connected until the base call returns.
void QV_GENERICPORT::Disconnect() {
  QV_PortTypeEx::Disconnect();
  CONNECTED.Set(false);
}
