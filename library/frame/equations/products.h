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

// The members' values multiplied from 1; the tree and the non-zeros are
// those of every list over a set (OverSet), the derivative is its own.
struct ProductListOp {
  static constexpr EOp code = EOp_Product;
  static constexpr double start = 1.0;
  static double fold(double acc, double v) { return acc * v; }
};
template <class Set, class X>
struct ProductOverSet : OverSet<ProductListOp, Set, X> {
  using Base = OverSet<ProductListOp, Set, X>;
  template <class C>
  double Prod(const C& c, int skip) const {
    double product = 1.0;
    int k = 0;
    this->set.each(c, [&](const auto& inner) {
      if (k++ != skip) product *= this->x.value(this->x.eval(inner));
      return 0;
    });
    return product;
  }
  template <class C>
  typename Base::Cache eval(const C& c) const {
    return {Prod(c, -1)};
  }
  template <class C>
  void derivatives(const C& c, const typename Base::Cache&, double seed, double*& out) const {
    int k = 0;
    this->set.each(c, [&](const auto& inner) {
      const double others = Prod(c, k++);
      this->x.derivatives(inner, this->x.eval(inner), seed * others, out);
      return 0;
    });
  }
};
// PRODUCT(x, j in set).
template <class Set, Expression X>
constexpr auto ProductOver(Set set, X x) {
  auto s = AsSet(set);
  return ProductOverSet<decltype(s), X>{{s, x}};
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
