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
// Walks over an expression e, given a walk context c (paths.h: the model
// instance, the loop indices, the walk's status):
//   e.eval(c)              a cache of the values the node needs (all reads
//                          first)
//   e.value(cache)         the node's value from the cache
//   e.nonzeros(c, f)       f(QV_VarParam*) for each occurrence, left to right
//                          (null for an element its array lacks)
//   e.pattern(c, sink)     AddOp/AddTerm in prefix order
//   e.derivatives(c, cache, seed, out)
//                          writes, for each occurrence in the same order, the
//                          partial derivative of seed * e through it
// Derivatives are formed from the outside in: a sum passes its factor on, a
// difference its negation to the right, a product u*v passes v*factor to u
// and u*factor to v, a quotient u/v passes factor/v to u and
// -(u/sqr(v))*factor to v. ABS(u) passes sgn(u)*factor, sgn(0) being 1;
// SQRT, EXP, LN and SQR pass their derivative times the factor.
// MAX(u, v) passes the factor to u when v - u <= 0 and to v when
// v - u >= 0, so to both at a tie. A sum over a set passes the factor to
// every member's term; a maximum over a set passes it to every member whose
// value equals the maximum, 0 to the others.
//
// There is no negation node: a negative number is a literal of its own.
#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <tuple>
#include <type_traits>
#include <utility>

#include "frame/equations/sets.h"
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
  void term(const char* text) const { ext.AddTerm(text, eqn); }
  void term(QV_IntegerSetIter& member) const { ext.AddTerm(member, rows, cols, eqn); }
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

// A variable or parameter, reached from the model through its path.
template <class... Hops>
struct Var : Path<Hops...> {
  template <class C>
  QV_VarParam* address(const C& c) const {
    auto* p = this->object(c);
    return p != nullptr ? static_cast<QV_VarParam*>(p) : nullptr;
  }

  struct Cache {
    double v;
  };
  template <class C>
  Cache eval(const C& c) const {
    auto* p = this->object(c);
    if (p == nullptr) [[unlikely]]
      return {std::numeric_limits<double>::quiet_NaN()};
    return {NumericValueOf(*p)};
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
  template <class C>
  static void derivatives(const C&, const Cache&, double seed, double*& out) {
    *out++ = seed;
  }
};

template <class... Hops>
constexpr auto var(Hops... hops) {
  return Var<decltype(hop(hops))...>{path(hops...)};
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
  template <class C>
  static void derivatives(const C&, const Cache&, double, double*&) {}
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
// MAX(a, b): a when b is not larger (a tie included), else b.
struct MaxOp {
  static constexpr EOp code = EOp_Max;
  static double apply(double a, double b) { return b <= a ? a : b; }
  static double dl(double a, double b) { return b - a <= 0 ? 1.0 : 0.0; }
  static double dr(double a, double b) { return b - a >= 0 ? 1.0 : 0.0; }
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
  template <class C>
  void derivatives(const C& c, const Cache& k, double seed, double*& out) const {
    double a = l.value(k.l), b = r.value(k.r);
    if constexpr (requires { Op::weights(a, b, seed); }) {
      // An operator whose weights are no multiples of the seed (the power).
      const auto w = Op::weights(a, b, seed);
      l.derivatives(c, k.l, w.base, out);
      r.derivatives(c, k.r, w.exponent, out);
    } else {
      l.derivatives(c, k.l, seed * Op::dl(a, b), out);
      r.derivatives(c, k.r, seed * Op::dr(a, b), out);
    }
  }
};

// ABS(a); its derivative takes the sign of a, 1 at 0.
struct AbsOp {
  static constexpr EOp code = EOp_Abs;
  static double apply(double a) { return std::fabs(a); }
  static double d(double a) { return a >= 0 ? 1.0 : -1.0; }
};
struct SqrtOp {
  static constexpr EOp code = EOp_Sqrt;
  static double apply(double a) { return std::sqrt(a); }
  static double d(double a) { return 0.5 / std::sqrt(a); }
};
struct ExpOp {
  static constexpr EOp code = EOp_Exp;
  static double apply(double a) { return std::exp(a); }
  static double d(double a) { return std::exp(a); }
};
struct LnOp {
  static constexpr EOp code = EOp_Ln;
  static double apply(double a) { return std::log(a); }
  static double d(double a) { return 1.0 / a; }
};
// SQR(a) = a * a.
struct SquareOp {
  static constexpr EOp code = EOp_Square;
  static double apply(double a) { return a * a; }
  static double d(double a) { return 2.0 * a; }
};
// The root of an equation whose residual is its one operand (operand = 0).
struct ValueOp {
  static constexpr EOp code = EOp_Value;
  static double apply(double a) { return a; }
  static double d(double) { return 1.0; }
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
    if constexpr (requires { Op::code; }) s.op(Op::code);
    a.pattern(c, s);
  }
  template <class C>
  void derivatives(const C& c, const Cache& k, double seed, double*& out) const {
    a.derivatives(c, k.a, seed * Op::d(a.value(k.a)), out);
  }
};

// A tolerance kept off zero: below the smallest positive normal double it
// counts as that value, so a root or a quotient of it stays finite. It has
// no operator of the prefix tree (the tree shows the operand alone), and
// its derivative passes the factor through unchanged.
struct FloorOp {
  static double apply(double a) {
    return a < std::numeric_limits<double>::min() ? std::numeric_limits<double>::min() : a;
  }
  static double d(double) { return 1.0; }
};
template <class A>
constexpr auto PositiveTolerance(A a) {
  return Unary<FloorOp, decltype(lift(a))>{lift(a)};
}

// SIGMA (44) and MAX (46) over a set: one term per member, in the set's
// order, inside the member's context; the list closes with 0. The sum of an
// empty set is 0, its maximum the lowest finite double.
struct SumOp {
  static constexpr EOp code = EOp_Sum;
  static constexpr double start = 0.0;
  static double fold(double acc, double v) { return acc + v; }
  static double d(double, double) { return 1.0; }
};
struct MaxListOp {
  static constexpr EOp code = EOp_MaxList;
  static constexpr double start = -std::numeric_limits<double>::max();
  static double fold(double acc, double v) { return v <= acc ? acc : v; }
  static double d(double v, double max) { return v == max ? 1.0 : 0.0; }
};

template <class Op, class Set, class X>
struct OverSet {
  Set set;
  X x;
  struct Cache {
    double v;
  };
  template <class C>
  Cache eval(const C& c) const {
    double acc = Op::start;
    set.each(c, [&](const auto& inner) {
      acc = Op::fold(acc, x.value(x.eval(inner)));
      return 0;
    });
    return {acc};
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
    s.op(Op::code);
    set.each(c, [&](const auto& inner) {
      x.pattern(inner, s);
      return 0;
    });
    s.op(EOp_End);
  }
  template <class C>
  void derivatives(const C& c, const Cache& k, double seed, double*& out) const {
    set.each(c, [&](const auto& inner) {
      auto kx = x.eval(inner);
      x.derivatives(inner, kx, seed * Op::d(x.value(kx), k.v), out);
      return 0;
    });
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
template <class L, class R>
  requires Operands<L, R>
constexpr auto Max(L l, R r) {
  return binary<MaxOp>(l, r);
}
// The one-operand functions: Abs(x), Sqrt(x), Exp(x), Ln(x), Sqr(x).
template <class Op>
struct UnaryFunction {
  template <Expression A>
  constexpr auto operator()(A a) const {
    return Unary<Op, A>{a};
  }
};
inline constexpr UnaryFunction<AbsOp> Abs{};
inline constexpr UnaryFunction<SqrtOp> Sqrt{};
inline constexpr UnaryFunction<ExpOp> Exp{};
inline constexpr UnaryFunction<LnOp> Ln{};
inline constexpr UnaryFunction<SquareOp> Sqr{};
// SIGMA(x, j in set): x sees the member as the index of one more loop.
template <class Set, Expression X>
constexpr auto Sum(Set set, X x) {
  auto s = AsSet(set);
  return OverSet<SumOp, decltype(s), X>{s, x};
}
// MAX(x, j in set).
template <class Set, Expression X>
constexpr auto MaxOver(Set set, X x) {
  auto s = AsSet(set);
  return OverSet<MaxListOp, decltype(s), X>{s, x};
}

// ------------------------------------------------------------ conditions

// A comparison of two expressions: the condition of a run-time alternative,
// and (logic.h) a factor inside an equation, 1 where it holds and 0 where
// not, whose operands get the derivative 0. A comparison with a NaN does
// not hold (except "not equal", logic.h).
struct AtLeastOp {
  static constexpr EOp code = EOp_GreaterEqual;
  static bool holds(double a, double b) { return a >= b; }
};
struct BelowOp {
  static constexpr EOp code = EOp_Less;
  static bool holds(double a, double b) { return a < b; }
};

template <class Op, class L, class R>
struct Comparison {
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
  double value(const Cache& k) const { return Op::holds(l.value(k.l), r.value(k.r)) ? 1.0 : 0.0; }
  template <class C>
  bool holds(const C& c) const {
    return value(eval(c)) != 0.0;
  }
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
  template <class C>
  void derivatives(const C& c, const Cache& k, double, double*& out) const {
    l.derivatives(c, k.l, 0.0, out);
    r.derivatives(c, k.r, 0.0, out);
  }
};
// The comparison Op of two operands: Compare<Op>(a, b).
template <class Op>
struct Compare {
  template <class L, class R>
    requires Operands<L, R>
  constexpr auto operator()(L l, R r) const {
    auto a = lift(l);
    auto b = lift(r);
    return Comparison<Op, decltype(a), decltype(b)>{a, b};
  }
};
// a >= b (11), a < b (10).
inline constexpr Compare<AtLeastOp> AtLeast{};
inline constexpr Compare<BelowOp> Below{};

}  // namespace brindle::st
