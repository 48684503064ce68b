// What the library adds around the host's sets: the arrays of sets, and the
// two value helpers of the generated code. The set classes, their values
// and iterators are the host's (hlxexp/parameter.h, hlxexp/value.h).
//
// An array of sets makes each element through the library's rule for host
// objects: a string set with the construct-now flag set, an integer set with
// its default constructor.
#pragma once

#include "frame/arrays.h"
#include "hlxexp/parameter.h"
#include "hlxexp/value.h"

namespace brindle {
// Nonzero when the set value holds the text (the host's membership test,
// ignoring case). Inline: the statement tables a client instantiates call
// it, and the library exports it not.
inline int StringInSet(const char* text, const XJValue& set) { return set >= text; }
// The number of members of a set value (0 for a value that is no set).
inline int SetElementCount(const XJValue& set) { return set.SetSize(); }
}  // namespace brindle

// The arrays of sets: index letters, element type.
#define BRINDLE_SET_ARRAYS(X) \
  X(I, QV_STRINGSET)          \
  X(S, QV_INTEGERSET)         \
  X(S, QV_STRINGSET)
BRINDLE_SET_ARRAYS(BRINDLE_DECLARE_ARRAY)
