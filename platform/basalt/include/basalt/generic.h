// The generic bases of every model, stream, port and structure.
//
// System library rules (stand-in):
// - The generic bases register no members of their own, except the port:
//   QV_GENERICPORT registers its connection flag as the logical parameter
//   "CONNECTED" (false until the host connects the port).
// - A port, a model, a stream and a structure hold their component list
//   ComponentList (not registered): the components over which their composition arrays are
//   dimensioned, assigned by the holder or the host; empty until then. A
//   copy keeps its own list. A list given other members counts a structure
//   change on its holder's chain, so a problem builds again.
// - Their equation operations contribute nothing: SetUpEquations and
//   JacPattern answer a running count of 0, Residuals and Jacobian answer
//   the position they were given, ExecuteAssignments answers 0.
// - Identities: "Model GENERICMODEL\tV7.0", "Model GENERICSTREAM\tV7.0",
//   "Port GENERICPORT\tV7.0", "Structure GENERICSTRUCTURE\tV7.0".
#pragma once

#include "basalt/api.h"
#include "hlxexp/model.h"
#include "hlxexp/parameter.h"

// The equation operations shared by the four generic bases.
#define BASALT_GENERIC_OPERATIONS(NAME)                                      \
 public:                                                                     \
  explicit NAME(bool constructNow = true);                                   \
  NAME(const NAME&) = delete;                                                \
  NAME& operator=(const NAME& other);                                        \
  ~NAME() override;                                                          \
  void Construct();                                                          \
  static const char* QV_ContainerId();                                       \
  const char* QV_DefaultDESCRIPTION() const override;                        \
  bool ContainerDerivesFrom(const char* identity) override;                  \
  void SetDims() override;                                                   \
  long ExecuteAssignments(int level, int context) override;                  \
  int SetUpEquations() override;                                             \
  int JacPattern(int*& rows, int*& cols, QV_EquationType** eqns) override;   \
  int Residuals(double* r, int group, int pos) override;                     \
  int Jacobian(double* values, int group, int pos) override;

class BASALT_API QV_GENERICMODEL : public QV_ModelTypeEx2 {
  BASALT_GENERIC_OPERATIONS(QV_GENERICMODEL)

 public:
  // The model's component list (not registered), as a port holds one.
  QV_COMPONENTLISTNAME ComponentList;
};

class BASALT_API QV_GENERICSTREAM : public QV_ModelTypeEx2 {
  BASALT_GENERIC_OPERATIONS(QV_GENERICSTREAM)

 public:
  // The stream's component list (not registered), as a model holds one.
  QV_COMPONENTLISTNAME ComponentList;
};

class BASALT_API QV_GENERICSTRUCTURE : public QV_StructureTypeEx {
  BASALT_GENERIC_OPERATIONS(QV_GENERICSTRUCTURE)

 public:
  // The structure's component list (not registered), as a model holds one.
  QV_COMPONENTLISTNAME ComponentList;
};

class BASALT_API QV_GENERICPORT : public QV_PortTypeEx {
  BASALT_GENERIC_OPERATIONS(QV_GENERICPORT)

 public:
  void Connect() override;
  void Disconnect() override;
  bool IsConnected() const override { return CONNECTED.v(); }
  // The connection flag, as the containers read it.
  QV_FalseLOGICALPARAMETER CONNECTED;
  QV_COMPONENTLISTNAME ComponentList;
};
