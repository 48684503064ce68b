#include "types/parameters/host_arrays.h"

BRINDLE_HOST_ARRAYS(BRINDLE_EXPORT_ARRAY)

// Made here, for the library alone (the exports leave them out).
BRINDLE_HOST_BASE_ARRAYS(BRINDLE_EXPORT_ARRAY)
