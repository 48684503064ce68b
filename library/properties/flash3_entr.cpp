// The three-phase flash with molar entropies.
#include "properties/flash3.h"
#include "properties/flash3_tables.h"

BRINDLE_FLASH3_TYPE(PROPS_FLASH3_ENTR, 140386900, false, true, Sigma140385384, Sigma140385728, Sigma140386144,
                    Sigma140386488)
