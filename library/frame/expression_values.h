// An assignment's value written as a statement-table expression
// (ValueOf(K * Exp(-E / T))): evaluated in the statement's loops when it
// runs; a path to an element that does not exist skips the statement.
#pragma once

#include <optional>
#include <tuple>
#include <type_traits>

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
    using Self = std::remove_reference_t<decltype(c.self)>;
    const double v = Apply(
        [&](const auto&... loops) {
          Ctx<Self, std::decay_t<decltype(loops)>...> walk{c.self, c.loops, &status};
          return e.value(e.eval(walk));
        },
        c.loops);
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
