// The work stream's worked example, run through the host: the user's values
// and what the stream answers for them.
#pragma once

#include "hlxexp/session.h"

namespace brindle::testing {

// Builds the problem of a work stream, sets W = 5, IN_WS.W = 3, OUT_WS.W = 5,
// IN_WS.SPEED = 3600 and OUT_WS.SPEED = 3000, and expects the residuals
// 2, 0, 0, -600 and the Jacobian values 1 and -1 of each equation,
// reporting failures through the test framework.
void ExpectWorkedExample(hlx::Problem& problem);

}  // namespace brindle::testing
