// The polymer stream's SetUpEquations, walked over its statement table. Each of the
// table's four walks is compiled in a source file of its own, which keeps
// the cost of every translation unit of the stream within bounds.
#include "streams/polymer_stream_tables.h"

BRINDLE_SETUP_DEFINITION(POLYMERSTREAM, brindle::streams::polymer::PolymerTable<QV_POLYMERSTREAM>::equations)
