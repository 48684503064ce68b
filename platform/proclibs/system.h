// The property system of the component list the host published for the
// call in progress.
#pragma once

#include "propsys/propsys.h"

namespace brindle::proclibs {

// The system of the published list, made once per distinct list; null when
// there is no list or the property system does not know it.
const propsys::System* CurrentSystem();

}  // namespace brindle::proclibs
