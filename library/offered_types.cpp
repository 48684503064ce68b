#include "offered_types.h"

#include "frame/exports.h"
#include "streams/energy_streams.h"

BRINDLE_OFFERED_TYPES(BRINDLE_OFFER)
