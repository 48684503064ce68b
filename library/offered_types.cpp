#include "offered_types.h"

#include "frame/exports.h"
#include "kinetics/chemistry.h"
#include "kinetics/configuration_models.h"
#include "kinetics/mf2conc.h"
#include "kinetics/structures.h"
#include "properties/bubble_dew.h"
#include "properties/eflash.h"
#include "properties/flash2.h"
#include "properties/flash2w.h"
#include "properties/flash3.h"
#include "properties/flash4.h"
#include "properties/liquids.h"
#include "properties/single_phase.h"
#include "streams/energy_streams.h"

BRINDLE_OFFERED_TYPES(BRINDLE_OFFER)
