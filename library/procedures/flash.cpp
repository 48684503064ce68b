// The flash procedure declarations: their exported operations and byte
// tables.
#include "procedures/flash.h"

BRINDLE_FLASH_PROCEDURES(BRINDLE_PROCEDURE_DEFINITIONS)
