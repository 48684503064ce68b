// The property system of the component list the host published for the
// call in progress.
#pragma once

#include <string>
#include <vector>

#include "propsys/propsys.h"
#include "routines.h"

namespace brindle::proclibs {

// The system of the published list, made once per distinct list; null when
// there is no list or the property system does not know it.
const propsys::System* CurrentSystem();

// A state as a failure's reason names it: "at T = 80 C, P = 1 bar" and,
// given a composition, " (composition summing to 1)". It is noted too (see
// NoteState).
std::string AtState(double t, double p, const std::vector<double>* x = nullptr);
// Notes the state of the property system's next call (NaN for T or P when
// the call is not given it), so that a refusal of bad input names the value
// at fault: a T below absolute zero, a P not above 0, a composition with a
// negative fraction or summing to 0 or less.
void NoteState(double t, double p, const std::vector<double>* x);
// Failure flag 3, stating that the property system's `what` failed and why
// (for bad input, which of the noted state's values is at fault).
int Refused(propsys::Status status, const std::string& what);

}  // namespace brindle::proclibs
