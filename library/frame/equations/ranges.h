// Integer ranges built at run time, and products of more than two sets.
//
//   OneTo(n)            [1..n]: the integer set the host builds from 1 and
//                       n(model) (a QV_IntSetValue of the two), empty when
//                       n is 0 or less; n may answer any integer type, and
//                       a bound past the largest int is the largest int
//                       (a set the host then refuses to make: empty).
//   Product(A, B, C)    the host's set product formed left to right: a set
//                       value made from A, multiplied in place by B, then
//                       by C (and so on), in A's order.
//
//   ForEach(Product(OneTo(outLimit), OneTo(inLimit)), ...)
#pragma once

#include <climits>

#include "frame/equations/sets.h"

namespace brindle::st {

template <class N>
struct OneToSet {
  static constexpr bool descriptor = true;
  static constexpr bool texts = false;
  N n;
  template <class C>
  QV_SetValue value(const C& c) const {
    const long long last = static_cast<long long>(n(c.self));
    return QV_IntSetValue(1, last < 0 ? 0 : last > INT_MAX ? INT_MAX : static_cast<int>(last));
  }
  template <class C, class F>
  int each(const C& c, F&& f) const {
    return EachOfItsValue(*this, c, f);
  }
};
template <class N>
constexpr auto OneTo(N n) {
  return OneToSet<N>{n};
}

template <class A, class B, class C, class... More>
constexpr auto Product(A a, B b, C c, More... more) {
  return Product(Product(a, b), c, more...);
}

}  // namespace brindle::st
