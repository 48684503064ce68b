// The real-variable types, one row each: base, then the declared cells
// (default value, bounds, physical quantity, base unit, unit-table row and
// column). A cell left out is inherited.
#pragma once

#include "types/variables/variable_type.h"

// clang-format off
BRINDLE_VARIABLE_TYPE(QV_POWER, QV_REALVARIABLE, .value = 10, .lower = -1e8, .upper = 1e8, .quantity = "Power", .unit = "kW", .row = 19, .col = 3)
BRINDLE_VARIABLE_TYPE(QV_VEL_ANGULAR, QV_REALVARIABLE, .value = 5000, .lower = 0, .upper = 100000, .quantity = "AngularVelocityRPM", .unit = "rpm", .row = 28, .col = 2)
BRINDLE_VARIABLE_TYPE(QV_ENTHFLOW, QV_REALVARIABLE, .value = 1, .lower = -100000, .upper = 100000, .quantity = "HeatFlow", .unit = "GJ/hr", .row = 13, .col = 5)
// clang-format on
