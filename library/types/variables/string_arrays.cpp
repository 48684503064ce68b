#include "types/variables/string_arrays.h"

BRINDLE_STRING_VARIABLE_ARRAYS(BRINDLE_EXPORT_ARRAY)
