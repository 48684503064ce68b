// Union functions: a set value built as the union of several sets, kept
// by the function between calls.
//
// UnionResult<Id>() is the result set of union function Id: made on first
// use as the untyped empty set (code 8, the code the library gives every
// set value it builds), emptied by each call of the function (Unite), kept
// until the library unloads. A returned reference stays valid, its content
// unchanged, until the next call of the same function: callers use it
// before they call that function again (the functions are not re-entrant).
//
// Unite<Id>(each) empties the result, then each(add) calls add(set) for
// every set to unite in order: the first is assigned to the result, every
// later one added with the host's set union (+=). None: the empty set.
#pragma once

#include "hlxexp/value.h"

namespace brindle::st {

template <long Id>
QV_SetValue& UnionResult() {
  static QV_SetValue result(static_cast<unsigned short>(8));
  return result;
}

template <long Id, class Each>
QV_SetValue& Unite(Each&& each) {
  QV_SetValue& result = UnionResult<Id>();
  result = QV_SetValue(static_cast<unsigned short>(8));
  bool first = true;
  each([&](const XJValue& set) {
    if (first)
      static_cast<XJValue&>(result) = set;
    else
      result += set;
    first = false;
  });
  return result;
}

}  // namespace brindle::st
