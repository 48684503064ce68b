// The procedure library "QVPropMod": property routines over a parameter
// block. Its routines come with the declarations that call them.
#include "proclib_api.h"
