// The thermal property procedures: their exported operations and byte
// tables.
#include "procedures/thermal.h"

BRINDLE_THERMAL_PROCEDURES(BRINDLE_PROCEDURE_DEFINITIONS)
