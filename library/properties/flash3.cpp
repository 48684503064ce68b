// The three-phase flash on its own state, and the sub-model array through
// which streams and sensors hold it.
#include "properties/flash3.h"
#include "properties/flash3_tables.h"

BRINDLE_FLASH3_TYPE(PROPS_FLASH3, 140146900, false, false, Sigma140145512, Sigma140145856, Sigma140146272, Sigma140146616)
BRINDLE_EXPORT_ARRAY(I, QV_PROPS_FLASH3)
