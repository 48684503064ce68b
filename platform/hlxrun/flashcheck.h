// The runner's check of a converged flash: whether the state its
// equations reached is the one the property system says the feed takes.
#pragma once

#include <string>
#include <vector>

#include "hlxexp/session.h"
#include "hlxexp/value.h"

namespace hlxrun {

// After a converged solve: for each flash of the instance on an equation
// basis whose state is not the property system's equilibrium at its T, P
// and feed (its Gibbs energy above that of the property system's flash of
// the same phases), what it says of it: both answers, and the basis and the
// start that reach the equilibrium. Empty when every flash agrees (a flash
// whose kind the property system has no flash for, the four-phase polymer
// flash or an electrolyte with a salt phase present, is not compared).
std::vector<std::string> FlashDisagreements(const hlx::Problem& problem, const QV_StrSetValue& components);

}  // namespace hlxrun
