// The material stream's Jacobian, walked over its statement table. Each of the
// table's four walks is compiled in a source file of its own, which keeps
// the cost of every translation unit of the stream within bounds.
#include "streams/material_stream_equations.h"

BRINDLE_JACOBIAN_DEFINITION(MATERIALSTREAM, brindle::material_stream::kEquations)
