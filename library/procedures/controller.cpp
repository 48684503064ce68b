/*
 * Defines the one controller procedure class from its declaration row.
 */
#include "procedures/controller.h"

BRINDLE_PROCEDURE_DEFINITIONS(QVProc_PKESTREL, brindle::proc::kPKESTREL, PresetOutputs, Precall, Postcall)
