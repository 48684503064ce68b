// Two-dimensional array arguments of procedure statements whose first
// dimension runs fastest: the sizes are given first dimension first, the
// elements with the second dimension's members in the outer loop and the
// first's in the inner loop.
//
//   Columns(Strings(&S::COMPS), Strings(&S::ATTS), var(at(&S::ATTR, 1, ix<0>, ix<1>)))
//
// x sees the members in dimension order, as with Elements: the first
// dimension's as the index of one more loop (ix<L>), the second's as the
// index of the loop after it (ix<L + 1>). The output count of such an
// argument is that of Elements over the same sets.
#pragma once

#include "frame/equations/calls.h"

namespace brindle::st {

template <class X, class A, class B>
struct ColumnsArg : ElementsArg<X, A, B> {};

template <class A, class B, class X>
constexpr auto Columns(A a, B b, X x) {
  using SA = decltype(AsSet(a));
  using SB = decltype(AsSet(b));
  return ColumnsArg<X, SA, SB>{{{{AsSet(a)}, {AsSet(b)}}, x}};
}

template <class C, class D, class X, class A, class B>
int PassArgument(const C& c, D& d, const ColumnsArg<X, A, B>& e) {
  const auto& first = get<0>(e.sets);
  const auto& second = get<1>(e.sets);
  d.Argument();
  d.SetDimensionSize(Size(c, first));
  d.SetDimensionSize(Size(c, second));
  return second.each(c, [&](const auto& outer) {
    const auto& member = get<kTupleSize<decltype(outer.loops)> - 1>(outer.loops);
    return first.each(c, [&](const auto& inner) {
      QV_VarParam* p = e.x.address(inner.enter(member));
      if (p == nullptr) return kMissingElement;
      d.Element(*p);
      return 0;
    });
  });
}

template <class C, class X, class A, class B>
int OutputValues(const C& c, const ColumnsArg<X, A, B>& e) {
  return OutputValues(c, static_cast<const ElementsArg<X, A, B>&>(e));
}

}  // namespace brindle::st
