#include "types/parameters/globals.h"

// The fourteen instances of global links.
#define BRINDLE_GLOBAL_LINK(T) template class QV_Global<T>;
BRINDLE_GLOBAL_LINK_TYPES(BRINDLE_GLOBAL_LINK)
