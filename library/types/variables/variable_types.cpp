#include "types/variables/variable_types.h"

// Every variable type's operations, and its external and virtual wrappers,
// made and exported here only.
BRINDLE_VARIABLE_TYPES(BRINDLE_VARIABLE_TYPE_DEFINITIONS)

#define BRINDLE_VARIABLE_WRAPPERS(NAME, ...) BRINDLE_EXPORT_TEMPLATE(QV_External<NAME>) BRINDLE_EXPORT_TEMPLATE(QV_Virtual<NAME>)
BRINDLE_VARIABLE_TYPES(BRINDLE_VARIABLE_WRAPPERS)

