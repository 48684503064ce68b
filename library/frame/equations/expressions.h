// Expressions of a statement table.
//
// An expression is a constexpr value whose type spells out its structure:
// leaves are variables or parameters of the model (reached through a path of
// members) and integer or real literals; nodes are the operators. Every walk
// the protocol needs is a member template of the node, so the compiler writes
// out each equation's residual, its non-zeros, its prefix tree and the
// derivative through every occurrence of every variable: nothing is
// interpreted at run time.
//
// Walks over an expression e, given a walk context c (the model instance
// and, inside loops, the loop indices):
//   e.eval(c)              a cache of the value of every node (all reads first)
//   e.value(cache)         the node's value from the cache
//   e.nonzeros(c, f)       f(QV_VarParam*) for each occurrence, left to right
//   e.pattern(c, sink)     AddOp/AddTerm in prefix order
//   e.derivatives(cache, seed, out)
//                          writes, for each occurrence in the same order, the
//                          partial derivative of seed * e through it
// Derivatives are formed from the outside in: a sum passes its factor on, a
// difference its negation to the right, a product u*v passes v*factor to u
// and u*factor to v, a quotient u/v passes factor/v to u and
// -(u/sqr(v))*factor to v.
#pragma once

#include <concepts>
#include <tuple>
#include <type_traits>
#include <utility>

#include "hlxexp/model.h"
#include "hlxexp/variable.h"

namespace brindle::st {

// Receives the prefix tree of one equation (JacPattern).
struct PatternSink {
  QV_ModelExtensions& ext;
  int*& rows;
  int*& cols;
  int eqn;
  void op(EOp code) const { ext.AddOp(code, eqn); }
  void term(QV_VarParam* v) const { ext.AddTerm(v, rows, cols, eqn); }
  void term(int v) const { ext.AddTerm(v, eqn); }
  void term(double v) const { ext.AddTerm(v, eqn); }
};

// The numeric value of a variable or parameter.
template <class V>
double NumericValueOf(const V& v) {
  if constexpr (requires { { v.fv() } -> std::convertible_to<double>; })
    return static_cast<double>(v.fv());
  else
    return v.NumericValue();
}

// ------------------------------------------------------------------ leaves

// A hop from one object to the next: a member, reached through operator*
// (so ports, sub-models and reference wrappers are followed alike), or an
// element of an array member at the index of an enclosing loop.
template <class M>
struct MemberHop {
  M member;
  template <class Obj, class C>
  decltype(auto) follow(Obj& obj, const C&) const {
    return *(obj.*member);
  }
};
template <class M, int Loop>
struct ElementHop {
  M member;
  template <class Obj, class C>
  decltype(auto) follow(Obj& obj, const C& c) const {
    return *((obj.*member)(std::get<Loop>(c.loops)));
  }
};

template <class H>
constexpr auto hop(H h) {
  if constexpr (requires { h.member; })
    return h;
  else
    return MemberHop<H>{h};
}

// The element at the index of enclosing loop L (0 the outermost) of the
// array member m: var(at<0>(&S::X), &Elem::T).
template <int L, class M>
constexpr ElementHop<M, L> at(M m) {
  return ElementHop<M, L>{m};
}

// A variable or parameter, reached from the model through its hops.
template <class... Hops>
struct Var {
  std::tuple<Hops...> hops;

  template <std::size_t I, class Obj, class C>
  decltype(auto) follow(Obj& obj, const C& c) const {
    auto& next = std::get<I>(hops).follow(obj, c);
    if constexpr (I + 1 == sizeof...(Hops))
      return (next);
    else
      return follow<I + 1>(next, c);
  }
  template <class C>
  decltype(auto) object(const C& c) const {
    return follow<0>(c.self, c);
  }
  template <class C>
  QV_VarParam* address(const C& c) const {
    return static_cast<QV_VarParam*>(&object(c));
  }

  struct Cache {
    double v;
  };
  template <class C>
  Cache eval(const C& c) const {
    return {NumericValueOf(object(c))};
  }
  static double value(const Cache& k) { return k.v; }
  template <class C, class F>
  void nonzeros(const C& c, F&& f) const {
    f(address(c));
  }
  template <class C>
  void pattern(const C& c, const PatternSink& s) const {
    s.term(address(c));
  }
  static void derivatives(const Cache&, double seed, double*& out) { *out++ = seed; }
};

template <class... Hops>
constexpr auto var(Hops... hops) {
  return Var<decltype(hop(hops))...>{std::tuple<decltype(hop(hops))...>(hop(hops)...)};
}

// A literal; integers and reals are told apart in the prefix tree.
template <class T>
struct Lit {
  T v;
  struct Cache {};
  template <class C>
  Cache eval(const C&) const {
    return {};
  }
  double value(const Cache&) const { return static_cast<double>(v); }
  template <class C, class F>
  void nonzeros(const C&, F&&) const {}
  template <class C>
  void pattern(const C&, const PatternSink& s) const {
    s.term(v);
  }
  static void derivatives(const Cache&, double, double*&) {}
};

template <class T>
concept Expression = requires { typename T::Cache; };

template <class T>
constexpr auto lift(T x) {
  if constexpr (std::is_same_v<T, int>)
    return Lit<int>{x};
  else if constexpr (std::is_floating_point_v<T>)
    return Lit<double>{static_cast<double>(x)};
  else
    return x;
}

// ------------------------------------------------------------------ nodes

struct PlusOp {
  static constexpr EOp code = EOp_Plus;
  static double apply(double a, double b) { return a + b; }
  static double dl(double, double) { return 1.0; }
  static double dr(double, double) { return 1.0; }
};
struct MinusOp {
  static constexpr EOp code = EOp_Minus;
  static double apply(double a, double b) { return a - b; }
  static double dl(double, double) { return 1.0; }
  static double dr(double, double) { return -1.0; }
};
struct TimesOp {
  static constexpr EOp code = EOp_Times;
  static double apply(double a, double b) { return a * b; }
  static double dl(double, double b) { return b; }
  static double dr(double a, double) { return a; }
};
struct DivideOp {
  static constexpr EOp code = EOp_Divide;
  static double apply(double a, double b) { return a / b; }
  static double dl(double, double b) { return 1.0 / b; }
  static double dr(double a, double b) { return -(a / (b * b)); }
};

template <class Op, class L, class R>
struct Binary {
  L l;
  R r;
  struct Cache {
    typename L::Cache l;
    typename R::Cache r;
  };
  template <class C>
  Cache eval(const C& c) const {
    return {l.eval(c), r.eval(c)};
  }
  double value(const Cache& k) const { return Op::apply(l.value(k.l), r.value(k.r)); }
  template <class C, class F>
  void nonzeros(const C& c, F&& f) const {
    l.nonzeros(c, f);
    r.nonzeros(c, f);
  }
  template <class C>
  void pattern(const C& c, const PatternSink& s) const {
    s.op(Op::code);
    l.pattern(c, s);
    r.pattern(c, s);
  }
  void derivatives(const Cache& k, double seed, double*& out) const {
    double a = l.value(k.l), b = r.value(k.r);
    l.derivatives(k.l, seed * Op::dl(a, b), out);
    r.derivatives(k.r, seed * Op::dr(a, b), out);
  }
};

struct NegateOp {
  static constexpr EOp code = EOp_Negate;
  static double apply(double a) { return -a; }
  static double d(double) { return -1.0; }
};

template <class Op, class A>
struct Unary {
  A a;
  struct Cache {
    typename A::Cache a;
  };
  template <class C>
  Cache eval(const C& c) const {
    return {a.eval(c)};
  }
  double value(const Cache& k) const { return Op::apply(a.value(k.a)); }
  template <class C, class F>
  void nonzeros(const C& c, F&& f) const {
    a.nonzeros(c, f);
  }
  template <class C>
  void pattern(const C& c, const PatternSink& s) const {
    s.op(Op::code);
    a.pattern(c, s);
  }
  void derivatives(const Cache& k, double seed, double*& out) const {
    a.derivatives(k.a, seed * Op::d(a.value(k.a)), out);
  }
};

template <class Op, class L, class R>
constexpr auto binary(L l, R r) {
  auto a = lift(l);
  auto b = lift(r);
  return Binary<Op, decltype(a), decltype(b)>{a, b};
}

template <class L, class R>
concept Operands = (Expression<L> || Expression<R>) &&
                   (Expression<L> || std::is_arithmetic_v<L>) && (Expression<R> || std::is_arithmetic_v<R>);

template <class L, class R>
  requires Operands<L, R>
constexpr auto operator+(L l, R r) {
  return binary<PlusOp>(l, r);
}
template <class L, class R>
  requires Operands<L, R>
constexpr auto operator-(L l, R r) {
  return binary<MinusOp>(l, r);
}
template <class L, class R>
  requires Operands<L, R>
constexpr auto operator*(L l, R r) {
  return binary<TimesOp>(l, r);
}
template <class L, class R>
  requires Operands<L, R>
constexpr auto operator/(L l, R r) {
  return binary<DivideOp>(l, r);
}
template <Expression A>
constexpr auto operator-(A a) {
  return Unary<NegateOp, A>{a};
}

}  // namespace brindle::st
