// The three-phase flash on the state of the model that encloses it.
#include "properties/flash3.h"
#include "properties/flash3_tables.h"

BRINDLE_FLASH3_TYPE(PROPS_FLASH3_EXT, 140272500, true, false, Sigma140271072, Sigma140271416, Sigma140271832,
                    Sigma140272176)
