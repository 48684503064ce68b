// Functions whose argument has a domain: the natural logarithm of a
// finite positive argument. Outside it the evaluation fails instead of handing the
// solver an infinity or a NaN: the walk records kOutsideDomain in its
// status and a message through the host names the model, the equation (and
// the index of each enclosing loop over texts) and the argument.
//
//   Eq("QV_Eqn31", LnOfPositive("QV_Eqn31", (Yi * P / PSATi) / (1 - PHIP)), ...)
//
// The tree shows the plain logarithm (37) over its operand.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <type_traits>

#include "frame/equations/expressions.h"
#include "frame/print.h"

namespace brindle::st {

// The status of a walk that evaluated a function outside its domain.
inline constexpr int kOutsideDomain = -4;

// "TYPE: LABEL(i, ...): TEXT ARGUMENT": the type's name from its identity.
template <class C>
void ReportOutsideDomain(const C& c, const char* label, const char* text, double argument) {
  std::string identity = std::remove_reference_t<decltype(c.self)>::QV_ContainerId();
  const auto first = identity.find(' ') + 1;
  std::string where = identity.substr(first, identity.find('\t') - first) + ": " + label;
  std::string indices;
  Apply(
      [&](const auto&... index) {
        (([&] {
           if constexpr (std::is_convertible_v<decltype(index), const char*>)
             indices += (indices.empty() ? "" : ", ") + std::string(index);
         }()),
         ...);
      },
      c.loops);
  if (!indices.empty()) where += "(" + indices + ")";
  char value[32];
  std::snprintf(value, sizeof value, "%.17g", argument);
  XjPrint(-1, "%s: %s %s\n", where.c_str(), text, value);
}

template <class A>
struct PositiveLn : Unary<LnOp, A> {
  const char* label = nullptr;
  template <class C>
  typename Unary<LnOp, A>::Cache eval(const C& c) const {
    typename Unary<LnOp, A>::Cache k{this->a.eval(c)};
    const double x = this->a.value(k.a);
    if (!(x > 0.0) || !std::isfinite(x)) {
      ReportOutsideDomain(c, label, "the argument of the logarithm is not a finite positive number:", x);
      c.fail(kOutsideDomain);
    }
    return k;
  }
};

template <class A>
constexpr auto LnOfPositive(const char* label, A a) {
  using L = decltype(lift(a));
  PositiveLn<L> e{};
  e.a = lift(a);
  e.label = label;
  return e;
}

}  // namespace brindle::st
