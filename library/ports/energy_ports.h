// The ports of the work and heat streams: variables only, no equations and
// no assignments.
#pragma once

#include "basalt/generic.h"
#include "frame/container.h"
#include "types/variables/variable_types.h"

#define QV_WORKPORT_MEMBERS(M)                   \
  M(Prop, QV_POWER, W, "Power")                 \
  M(Prop, QV_VEL_ANGULAR, SPEED, "Driver speed")

BRINDLE_PORT_CLASS(WORKPORT, QV_GENERICPORT, QV_WORKPORT_MEMBERS)

#define QV_HEATPORT_MEMBERS(M) M(Prop, QV_ENTHFLOW, Q, "Heat flow rate")

BRINDLE_PORT_CLASS(HEATPORT, QV_GENERICPORT, QV_HEATPORT_MEMBERS)
