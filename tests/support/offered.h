// The names of the types the library offers, in the order of their list.
#pragma once

#include <string>
#include <vector>

#include "offered_types.h"

namespace brindle::testing {

inline const std::vector<std::string>& OfferedTypeNames() {
#define BRINDLE_TYPE_NAME(NAME) #NAME,
  static const std::vector<std::string> names{BRINDLE_OFFERED_TYPES(BRINDLE_TYPE_NAME)};
#undef BRINDLE_TYPE_NAME
  return names;
}

}  // namespace brindle::testing
