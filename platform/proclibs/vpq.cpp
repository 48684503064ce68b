// The procedure library "vpq": rigorous phase-equilibrium and property
// routines over the model's component list. Its routines are in the files
// vpq_<family>.cpp, one per family.
#include "proclib_api.h"
