/*
 * Expands the library's list of offered types with BRINDLE_OFFER as the macro for its entries,
 * after including the control, kinetics, property and stream headers.
 */
#include "offered_types.h"

#include "control/logic_blocks.h"
#include "control/onoff_control.h"
#include "control/time_data.h"
#include "frame/exports.h"
#include "kinetics/calckeq.h"
#include "kinetics/chemistry.h"
#include "kinetics/configuration_models.h"
#include "kinetics/mf2conc.h"
#include "kinetics/structures.h"
#include "properties/flash2.h"
#include "properties/flash2w.h"
#include "properties/flash3.h"
#include "properties/liquids.h"
#include "properties/single_phase.h"
#include "streams/energy_streams.h"

BRINDLE_OFFERED_TYPES(BRINDLE_OFFER)
