#include "types/parameters/sets.h"

namespace brindle {
int StringInSet(const char* text, const XJValue& set) { return set >= text; }
int SetElementCount(const XJValue& set) { return set.SetSize(); }
}  // namespace brindle

BRINDLE_SET_ARRAYS(BRINDLE_EXPORT_ARRAY)
