#include "types/parameters/host_arrays.h"

BRINDLE_HOST_ARRAYS(BRINDLE_EXPORT_ARRAY)
