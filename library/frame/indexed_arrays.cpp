#include "frame/indexed_arrays.h"

BRINDLE_INDEXED_VARIABLE_ARRAYS(BRINDLE_EXPORT_ARRAY)

// Made here, for the library alone (the exports leave them out).
BRINDLE_INDEXED_VARIABLE_BASE_ARRAYS(BRINDLE_EXPORT_ARRAY)
