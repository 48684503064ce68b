/*
 * Makes the library's arrays of sets from the rows in sets.h.
 */
#include "types/parameters/sets.h"

BRINDLE_SET_ARRAYS(BRINDLE_EXPORT_ARRAY)
