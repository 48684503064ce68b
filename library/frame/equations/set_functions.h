// A type's generated set functions evaluate a sum or a product of its
// statement table for the current values, outside the walks of the
// protocol, inside the caller's loops at the members `index` (the
// outermost first; none outside every loop): ValueAt(e, m, index...) the
// value of expression e, ProductAt(p, m, skip, index...) product p with the
// member at position skip from 0 left out (-1: none).
#pragma once

#include "frame/equations/products.h"

namespace brindle::st {

template <class E, class M, class... Index>
double ValueAt(const E& e, M& m, Index... index) {
  int status = 0;
  const Ctx<M, Index...> c{m, MakeTuple(index...), &status};
  return e.value(e.eval(c));
}

template <class Set, class X, class M, class... Index>
double ProductAt(const ProductOverSet<Set, X>& p, M& m, int skip, Index... index) {
  int status = 0;
  const Ctx<M, Index...> c{m, MakeTuple(index...), &status};
  return p.Prod(c, skip);
}

}  // namespace brindle::st
