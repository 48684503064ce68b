// Products over a set and the unary minus of a statement table.
//
// ProductOver(set, x): PRODUCT (45) of x over the members of a set, in the
// set's order, x seeing the member as the index of one more loop; the
// product of an empty set is 1. Its prefix tree is 45, x once per member,
// then 0. Prod(c, skip) multiplies from 1 in the set's order and leaves out
// the member at position skip (from 0; -1 leaves out none): the residual
// takes Prod(c, -1), and the derivative through the k-th member's term is
// seed * Prod(c, k) times the term's own derivative, so a member of value 0
// needs no division.
//
// -x: the negation (15) of an expression; its derivative passes -factor.
#pragma once

#include "frame/equations/expressions.h"

namespace brindle::st {

template <class Set, class X>
struct ProductOverSet {
  Set set;
  X x;
  struct Cache {
    double v;
  };
  template <class C>
  double Prod(const C& c, int skip) const {
    double product = 1.0;
    int k = 0;
    set.each(c, [&](const auto& inner) {
      if (k++ != skip) product *= x.value(x.eval(inner));
      return 0;
    });
    return product;
  }
  template <class C>
  Cache eval(const C& c) const {
    return {Prod(c, -1)};
  }
  static double value(const Cache& k) { return k.v; }
  template <class C, class F>
  void nonzeros(const C& c, F&& f) const {
    set.each(c, [&](const auto& inner) {
      x.nonzeros(inner, f);
      return 0;
    });
  }
  template <class C>
  void pattern(const C& c, const PatternSink& s) const {
    s.op(EOp_Product);
    set.each(c, [&](const auto& inner) {
      x.pattern(inner, s);
      return 0;
    });
    s.op(EOp_End);
  }
  template <class C>
  void derivatives(const C& c, const Cache&, double seed, double*& out) const {
    int k = 0;
    set.each(c, [&](const auto& inner) {
      const double others = Prod(c, k++);
      x.derivatives(inner, x.eval(inner), seed * others, out);
      return 0;
    });
  }
};
// PRODUCT(x, j in set).
template <class Set, Expression X>
constexpr auto ProductOver(Set set, X x) {
  auto s = AsSet(set);
  return ProductOverSet<decltype(s), X>{s, x};
}

struct NegateOp {
  static constexpr EOp code = EOp_Negate;
  static double apply(double a) { return -a; }
  static double d(double) { return -1.0; }
};
template <Expression A>
constexpr auto operator-(A a) {
  return Unary<NegateOp, A>{a};
}

}  // namespace brindle::st
