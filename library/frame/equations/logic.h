// Logic and signal operators of statement tables.
//
// Comparisons yield 1 when they hold and 0 when they do not; each serves
// as the condition of a run-time alternative and as a factor inside an
// equation, where the occurrences inside it get the derivative 0:
//   Gt (9), Lt (10), Ge (11), Le (12), EqualTo (8), NotEqualTo (13);
//   a comparison with a NaN holds only for NotEqualTo.
// Conditions only: And(a, b) (5), Or(a, b) (6), and TextIs(switch, "Yes")
// (8 of a text constant and a string parameter, ignoring case).
// Functions: Round (17, halves away from zero) and Int (18, toward zero),
// both with the derivative 0; Delay(signal, time) (57), the signal itself
// with the derivative 1 for the signal and 0 for the time; Min(a, b) (99),
// whose derivative goes to a when a <= b and to b when a >= b (to both at
// a tie); MinOver(set, x) (47), the minimum over a set, whose derivative
// goes to every member equal to the minimum.
// LoopValue<L>{} is the current member of integer loop L as a number: an
// entry of its own (AddNonZero and AddTerm with an iterator on it). It is
// no unknown, yet its entry holds the derivative through it like any
// variable's (-1 in N(r) - r).
#pragma once

#include <cmath>
#include <limits>

#include "frame/equations/expressions.h"
#include "frame/intrinsics.h"
#include "hlxexp/parameter.h"

namespace brindle::st {

struct GtOp {
  static constexpr EOp code = EOp_Greater;
  static bool holds(double a, double b) { return a > b; }
};
struct LeOp {
  static constexpr EOp code = EOp_LessEqual;
  static bool holds(double a, double b) { return a <= b; }
};
struct EqOp {
  static constexpr EOp code = EOp_Equal;
  static bool holds(double a, double b) { return a == b; }
};
struct NeOp {
  static constexpr EOp code = EOp_NotEqual;
  static bool holds(double a, double b) { return !(a == b); }
};
inline constexpr Compare<GtOp> Gt{};
inline constexpr Compare<BelowOp> Lt{};
inline constexpr Compare<AtLeastOp> Ge{};
inline constexpr Compare<LeOp> Le{};
inline constexpr Compare<EqOp> EqualTo{};
inline constexpr Compare<NeOp> NotEqualTo{};

// Two conditions joined (5, 6).
template <EOp Code, class A, class B>
struct Junction {
  A a;
  B b;
  template <class C>
  bool holds(const C& c) const {
    if constexpr (Code == EOp_And)
      return a.holds(c) && b.holds(c);
    else
      return a.holds(c) || b.holds(c);
  }
  template <class C>
  void pattern(const C& c, const PatternSink& s) const {
    s.op(Code);
    a.pattern(c, s);
    b.pattern(c, s);
  }
};
template <class A, class B>
constexpr auto And(A a, B b) {
  return Junction<EOp_And, A, B>{a, b};
}
template <class A, class B>
constexpr auto Or(A a, B b) {
  return Junction<EOp_Or, A, B>{a, b};
}

// A string parameter holds a text, ignoring case; described as 8, the text,
// the parameter.
template <class V>
struct TextEquals {
  V of;
  const char* text;
  template <class C>
  bool holds(const C& c) const {
    auto* p = of.object(c);
    return p != nullptr && XJValue::CompareCI(p->String(), text) == 0;
  }
  template <class C>
  void pattern(const C& c, const PatternSink& s) const {
    s.op(EOp_Equal);
    s.term(text);
    s.term(static_cast<QV_VarParam*>(of.address(c)));
  }
};
template <class... H>
constexpr auto TextIs(Var<H...> of, const char* text) {
  return TextEquals<Var<H...>>{of, text};
}

struct RoundOp {
  static constexpr EOp code = EOp_Round;
  static double apply(double a) { return static_cast<double>(brindle::IntrinsicRound(a)); }
  static double d(double) { return 0.0; }
};
struct IntOp {
  static constexpr EOp code = EOp_Int;
  static double apply(double a) { return static_cast<double>(brindle::IntrinsicInt(a)); }
  static double d(double) { return 0.0; }
};
inline constexpr UnaryFunction<RoundOp> Round{};
inline constexpr UnaryFunction<IntOp> Int{};

struct DelayOp {
  static constexpr EOp code = EOp_Delay;
  static double apply(double a, double b) { return brindle::IntrinsicDelay(a, b); }
  static double dl(double, double) { return 1.0; }
  static double dr(double, double) { return 0.0; }
};
// MIN(a, b): a when b is not smaller (a tie included), else b.
struct MinOp {
  static constexpr EOp code = EOp_Min;
  static double apply(double a, double b) { return b >= a ? a : b; }
  static double dl(double a, double b) { return a - b <= 0 ? 1.0 : 0.0; }
  static double dr(double a, double b) { return a - b >= 0 ? 1.0 : 0.0; }
};
template <class L, class R>
  requires Operands<L, R>
constexpr auto Delay(L signal, R time) {
  return binary<DelayOp>(signal, time);
}
template <class L, class R>
  requires Operands<L, R>
constexpr auto Min(L l, R r) {
  return binary<MinOp>(l, r);
}

// MIN over a set (47); the minimum of an empty set is the largest double.
struct MinListOp {
  static constexpr EOp code = EOp_MinList;
  static constexpr double start = std::numeric_limits<double>::max();
  static double fold(double acc, double v) { return v >= acc ? acc : v; }
  static double d(double v, double min) { return v == min ? 1.0 : 0.0; }
};
template <class Set, Expression X>
constexpr auto MinOver(Set set, X x) {
  auto s = AsSet(set);
  return OverSet<MinListOp, decltype(s), X>{s, x};
}

// The current member of integer loop L: the host takes it through an
// iterator standing on that member.
template <int L>
struct LoopValue {
  struct Cache {
    double v;
  };
  template <class C>
  static int member(const C& c) {
    return static_cast<int>(get<L>(c.loops));
  }
  template <class C>
  Cache eval(const C& c) const {
    return {static_cast<double>(member(c))};
  }
  static double value(const Cache& k) { return k.v; }
  // An iterator over the one-member set {member}, standing on it.
  struct Standing {
    QV_IntegerSetIter it;
    explicit Standing(int m) : it(QV_IntSetValue(m, m)) { it.Next(); }
  };
  template <class C, class F>
  void nonzeros(const C& c, F&& f) const {
    Standing s(member(c));
    f(&s.it);
  }
  template <class C>
  void pattern(const C& c, const PatternSink& s) const {
    Standing at(member(c));
    s.term(at.it);
  }
  template <class C>
  static void derivatives(const C&, const Cache&, double seed, double*& out) {
    *out++ = seed;
  }
};

}  // namespace brindle::st
