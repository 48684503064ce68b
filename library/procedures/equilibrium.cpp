// The phase-equilibrium procedure declarations: their exported operations
// and byte tables.
#include "procedures/equilibrium.h"

BRINDLE_EQUILIBRIUM_PROCEDURES(BRINDLE_PROCEDURE_DEFINITIONS)
