#include "types/variables/variable_types.h"

// The external and virtual wrappers of every variable type, exported with it
// (the export is declared with the rows).
#define BRINDLE_VARIABLE_WRAPPERS(NAME, ...) \
  template class QV_External<NAME>;         \
  template class QV_Virtual<NAME>;
BRINDLE_VARIABLE_TYPES(BRINDLE_VARIABLE_WRAPPERS)
