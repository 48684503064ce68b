// Statement-table pieces for streams with many summed attributes:
//
//   Nested(A, B)           the pairs (a, b), b in B for each a in A, A's
//                          member outermost: Sum(Nested(SEGMENTS, SITES), x)
//                          is one bracket whose terms x see a as ix<L> and
//                          b as ix<L + 1>. B may depend on a.
//   FixedOrConnected(v)    a structural condition: the variable's
//                          specification is fixed, or the host connected it
//                          to a stream of the flowsheet (ISCONNECTED).
//   Matched(v)             a structural condition: the host matched the
//                          variable with its partner (ISMATCHED).
// v is a var(...) leaf; a variable its path does not reach (an array
// element that does not exist) fails the condition.
#pragma once

#include "frame/equations/expressions.h"
#include "hlxexp/value.h"
#include "hlxexp/variable.h"

namespace brindle::st {

template <class A, class B>
struct NestedSet {
  static constexpr bool descriptor = true;
  A a;
  B b;
  template <class C, class F>
  int each(const C& c, F&& f) const {
    return a.each(c, [&](const auto& outer) { return b.each(outer, f); });
  }
};
template <class A, class B>
constexpr auto Nested(A a, B b) {
  auto outer = AsSet(a);
  auto inner = AsSet(b);
  return NestedSet<decltype(outer), decltype(inner)>{outer, inner};
}

// A condition on the attributes of one variable, read through the host's
// const accessors.
template <class V, class Test>
struct VariableAttribute {
  static constexpr bool takesContext = true;
  V of;
  template <class C>
  bool operator()(const C& c) const {
    int status = 0;  // a variable the path misses fails the condition, not the walk
    const C probe{c.self, c.loops, &status};
    const auto* v = of.object(probe);
    return v != nullptr && Test::holds(*v);
  }
};

struct FixedOrConnectedTest {
  template <class V>
  static bool holds(const V& v) {
    return v.SPEC().Spec() == QV_SPECFIXED || v.ISCONNECTED().fv();
  }
};
struct MatchedTest {
  template <class V>
  static bool holds(const V& v) {
    return v.ISMATCHED().fv();
  }
};

template <class V>
constexpr auto FixedOrConnected(V of) {
  return VariableAttribute<V, FixedOrConnectedTest>{of};
}
template <class V>
constexpr auto Matched(V of) {
  return VariableAttribute<V, MatchedTest>{of};
}

}  // namespace brindle::st
