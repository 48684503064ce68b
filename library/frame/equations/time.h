// Time in statement tables: the simulation time t (operator 55) and the
// time derivative X' of a variable.
//
//   der(var(&S::DEFAULT))   DEFAULT', an entry of its own (the variable's
//                           DERIVATIVE), read with its fv
//   SimulationTime{}        t in model time units (QV_Variable::Time); no
//                           entry, no derivative
#pragma once

#include "frame/equations/expressions.h"
#include "hlxexp/variable.h"

namespace brindle::st {

// The derivative of the variable that path V leads to.
template <class V>
struct Der {
  V of;
  template <class C>
  QV_Derivative* address(const C& c) const {
    auto* p = of.object(c);
    return p != nullptr ? &p->DERIVATIVE() : nullptr;
  }
  struct Cache {
    double v;
  };
  template <class C>
  Cache eval(const C& c) const {
    QV_Derivative* d = address(c);
    if (d == nullptr) [[unlikely]]
      return {std::numeric_limits<double>::quiet_NaN()};
    return {d->fv()};
  }
  static double value(const Cache& k) { return k.v; }
  template <class C, class F>
  void nonzeros(const C& c, F&& f) const {
    f(static_cast<QV_VarParam*>(address(c)));
  }
  template <class C>
  void pattern(const C& c, const PatternSink& s) const {
    s.term(static_cast<QV_VarParam*>(address(c)));
  }
  template <class C>
  static void derivatives(const C&, const Cache&, double seed, double*& out) {
    *out++ = seed;
  }
};
template <class... Hops>
constexpr auto der(Var<Hops...> v) {
  return Der<Var<Hops...>>{v};
}

// The simulation time.
struct SimulationTime {
  struct Cache {
    double v;
  };
  template <class C>
  Cache eval(const C&) const {
    return {QV_Variable::Time()};
  }
  static double value(const Cache& k) { return k.v; }
  template <class C, class F>
  void nonzeros(const C&, F&&) const {}
  template <class C>
  void pattern(const C&, const PatternSink& s) const {
    s.op(EOp_Time);
  }
  template <class C>
  static void derivatives(const C&, const Cache&, double, double*&) {}
};

}  // namespace brindle::st
