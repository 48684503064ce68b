// The transport-property procedure declarations: their exported operations
// and byte tables.
#include "procedures/transport.h"

BRINDLE_TRANSPORT_PROCEDURES(BRINDLE_PROCEDURE_DEFINITIONS)
