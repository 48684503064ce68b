// Reading an integer argument of a routine's buffer: the first four bytes
// of its 8-byte unit. (Texts: slots.h.)
#pragma once

#include <cstring>

#include "routines.h"
#include "slots.h"

namespace brindle::proclibs {

inline int IntegerInput(const Call& c, int arg) {
  int v = 0;
  std::memcpy(&v, c.Slot(arg), sizeof v);
  return v;
}

}  // namespace brindle::proclibs
