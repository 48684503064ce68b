// The work stream (shaft power and driver speed) and the heat stream (a heat
// flow): an optional inlet port, an optional outlet port and the stream
// variables in between, passed straight through.
#pragma once

#include "basalt/generic.h"
#include "frame/container.h"
#include "ports/energy_ports.h"
#include "types/variables/variable_types.h"

#define QV_WORKSTREAM_MEMBERS(M)                                                  \
  M(Port, QV_WORKPORT, IN_WS, "Input, (Optional)", QV_DIRINPUT, QV_HOSTPORTENERGY)   \
  M(Port, QV_WORKPORT, OUT_WS, "Output, (Optional)", QV_DIROUTPUT, QV_HOSTPORTENERGY) \
  M(Prop, QV_POWER, W, "Power")                                                  \
  M(Prop, QV_VEL_ANGULAR, SPEED, "Driver speed")

class BRINDLE_API QV_WORKSTREAM : public QV_GENERICSTREAM {
  BRINDLE_CONTAINER(Model, WORKSTREAM, QV_GENERICSTREAM, QV_WORKSTREAM_MEMBERS)
};
BRINDLE_CONTAINER_WRAPPERS(WORKSTREAM)

#define QV_HEATSTREAM_MEMBERS(M)                                                  \
  M(Port, QV_HEATPORT, IN_HS, "Input, (Optional)", QV_DIRINPUT, QV_HOSTPORTENERGY)   \
  M(Port, QV_HEATPORT, OUT_HS, "Output, (Optional)", QV_DIROUTPUT, QV_HOSTPORTENERGY) \
  M(Prop, QV_ENTHFLOW, Q, "Heat flow rate")

class BRINDLE_API QV_HEATSTREAM : public QV_GENERICSTREAM {
  BRINDLE_CONTAINER(Model, HEATSTREAM, QV_GENERICSTREAM, QV_HEATSTREAM_MEMBERS)
};
BRINDLE_CONTAINER_WRAPPERS(HEATSTREAM)
