// The exported byte tables of the flash procedure declarations.
#include "procedures/flash.h"

BRINDLE_FLASH_PROCEDURES(BRINDLE_PROCEDURE_TABLES)
