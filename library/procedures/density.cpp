// The density and molecular-weight procedure declarations: their exported
// operations and byte tables.
#include "procedures/density.h"

BRINDLE_DENSITY_PROCEDURES(BRINDLE_PROCEDURE_DEFINITIONS)
