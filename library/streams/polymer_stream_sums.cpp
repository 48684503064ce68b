// The polymer stream's summation members: each evaluates one sum of its
// statement table.
#include "streams/polymer_stream_tables.h"

static_assert(decltype(brindle::streams::polymer::PolymerTable<QV_POLYMERSTREAM>::equations)::groups == 83 &&
              decltype(brindle::streams::polymer::PolymerTable<QV_POLYMERSTREAM>::equations)::numbers == 423);

BRINDLE_POLYMER_SIGMAS(BRINDLE_POLYMER_SIGMA_DEFINITION)
BRINDLE_POLYMER_SIGMAS_INLET(BRINDLE_POLYMER_SIGMA_DEFINITION)
BRINDLE_POLYMER_SIGMAS_ATTRIBUTES(BRINDLE_POLYMER_ATTRIBUTE_SIGMA_DEFINITION)
