// An assignment's value written as a statement-table expression
// (ValueOf(K * Exp(-E / T))): evaluated in the statement's loops when it
// runs; a path to an element that does not exist skips the statement.
#pragma once

#include <optional>

#include "frame/assignments.h"
#include "frame/equations/expressions.h"

namespace brindle::st {

template <class E>
struct ExpressionValue {
  static constexpr bool takesContext = true;
  E e;
  template <class C>
  std::optional<double> operator()(const C& c) const {
    int status = 0;
    const auto walk = ContextAt(c.self, c.loops, &status);
    const double v = e.value(e.eval(walk));
    if (status < 0) return std::nullopt;
    return v;
  }
};
template <class E>
constexpr auto ValueOf(E e) {
  auto x = lift(e);
  return ExpressionValue<decltype(x)>{x};
}

}  // namespace brindle::st
