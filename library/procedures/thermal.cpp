// The exported byte tables of the thermal property procedures.
#include "procedures/thermal.h"

BRINDLE_THERMAL_PROCEDURES(BRINDLE_PROCEDURE_TABLES)
