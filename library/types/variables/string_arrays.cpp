#include "types/variables/string_arrays.h"

BRINDLE_STRING_VARIABLE_ARRAYS(BRINDLE_EXPORT_ARRAY)

// Made here, for the library alone (the exports leave them out).
BRINDLE_STRING_VARIABLE_BASE_ARRAYS(BRINDLE_EXPORT_ARRAY)
