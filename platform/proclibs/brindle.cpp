// The procedure library "brindle": the model library's own helper routines.
// Its routines come with the declarations that call them.
#include "proclib_api.h"
