// Statement tables: a model type's equations, written once.
//
// A table is a list of groups; a group is a list of statements. The
// statements are numbered from 1 in table order, every branch of a
// condition or of a run-time alternative included, so a statement keeps its
// number whichever branch exists; an equation without a label of its own is
// named "QV_Eqn<n>" after its number. The four walks of the equation
// protocol (protocol.h) are all derived from the table, so groups, equation
// numbers, non-zero order and positions agree by construction.
//
//   constexpr auto kEquations = Table(
//       Group(Eq(W, IN_W)),
//       Group(No<2>(Eq(OUT_W, W)),
//             If(cut, Eq(A, B)).ElseIf(normal, Eq(A, C)).Else(Eq(A, D)),
//             ForEach(Strings(&S::FEEDINDEX), Eq(var(at(&S::FCR, ix<0>)), 0)),
//             Alternative<29>(AtLeast(F, 0), Branch(Eq(T, IN_T)), Branch(Eq(T, OUT_TREV))));
//
// Statement kinds. Each is a type with `numbers` (the statement numbers it
// takes), `NumbersHold<N>()` (whether the numbers written beside its
// statements hold when its first number is N) and `walk(c, w, n)`, n being
// its first number, which answers the walk's status (negative: stop, and
// hand the status to the host). A kind that does its own work calls a hook
// of the walk: an equation calls w.equation(c, expression, label, n), a
// run-time alternative w.alternative(c, alternative, n), a procedure
// statement (calls.h) w.procedure(c, call, n).
#pragma once

#include <array>
#include <cstddef>
#include <utility>

#include "frame/equations/calls.h"
#include "frame/equations/expressions.h"
#include "frame/equations/lists.h"

namespace brindle::st {

// "<stem><n>": the label of statement n ("QV_Eqn") or of alternative n
// ("QV_If").
struct NumberedLabel {
  char text[24];
  NumberedLabel(const char* stem, int n) {
    std::size_t i = 0;
    for (; stem[i] != '\0'; ++i) text[i] = stem[i];
    char digits[12]{};
    int d = 0;
    for (unsigned v = n < 0 ? 0u : static_cast<unsigned>(n); v > 0 || d == 0; v /= 10)
      digits[d++] = static_cast<char>('0' + v % 10);
    while (d > 0) text[i++] = digits[--d];
    text[i] = '\0';
  }
};

// Walks each statement of a list with walk w, numbering from n.
template <class L, class C, class W>
int WalkList(const L& list, const C& c, W& w, int n) {
  return list.each(n, [&](const auto& s, int m, int) { return s.walk(c, w, m); });
}

// ------------------------------------------------------------ statements

// One equation: its residual is the expression (lhs - rhs for Eq).
template <class E>
struct Equation {
  static constexpr int numbers = 1;
  E e;
  const char* label = nullptr;  // none: "QV_Eqn<n>"

  template <int N>
  static constexpr bool NumbersHold() {
    return true;
  }
  // Kept out of line: a table's walks stay a sequence of calls, which the
  // compiler optimises statement by statement.
  template <class C, class W>
  int walk(const C& c, W& w, int n) const {
    return w.equation(c, e, label, n);
  }
};

template <class L, class R>
constexpr auto Eq(L lhs, R rhs) {
  auto e = lift(lhs) - lift(rhs);
  return Equation<decltype(e)>{e};
}
template <class L, class R>
constexpr auto Eq(const char* label, L lhs, R rhs) {
  auto e = lift(lhs) - lift(rhs);
  return Equation<decltype(e)>{e, label};
}
// An equation whose residual is the expression itself.
template <class E>
constexpr auto Residual(E e) {
  return Equation<E>{e};
}
template <class E>
constexpr auto Residual(const char* label, E e) {
  return Equation<E>{e, label};
}
// The equation e = 0 written with the one-operand root (1, e).
template <class E>
constexpr auto IsZero(E e) {
  auto root = Unary<ValueOp, decltype(lift(e))>{lift(e)};
  return Equation<decltype(root)>{root};
}

template <class E>
constexpr auto IsZero(const char* label, E e) {
  auto root = Unary<ValueOp, decltype(lift(e))>{lift(e)};
  return Equation<decltype(root)>{root, label};
}

// A condition the model's structure must meet for its statements to stand
// (a component its look-ups name is in the list, a switch holds one of the
// texts its statements know): where it fails, report(model) says why
// through the host and the walk fails (-1) before any statement after it
// runs. It takes no statement number.
template <class Cond, class Report>
struct Requirement {
  static constexpr int numbers = 0;
  Cond cond;
  Report report;
  template <int N>
  static constexpr bool NumbersHold() {
    return true;
  }
  template <class C, class W>
  int walk(const C& c, W&, int) const {
    if (Holds(cond, c)) return *c.status;
    report(c.self);
    return -1;
  }
};
template <class Cond, class Report>
constexpr auto Require(Cond cond, Report report) {
  return Requirement<Cond, Report>{cond, report};
}

// A statement written with the number it must have: a table that drifts
// does not compile.
template <int Expected, int Actual>
constexpr bool NumberAsWritten() {
  static_assert(Expected == Actual, "the statement's number is not the one written beside it");
  return Expected == Actual;
}
template <int K, class S>
struct Numbered {
  static constexpr int numbers = S::numbers;
  S s;
  template <int N>
  static constexpr bool NumbersHold() {
    return NumberAsWritten<K, N>() && S::template NumbersHold<N>();
  }
  template <class C, class W>
  int walk(const C& c, W& w, int n) const {
    return s.walk(c, w, n);
  }
};
template <int K, class S>
constexpr auto No(S s) {
  return Numbered<K, S>{s};
}

// Statements that exist only while a structural condition holds, with an
// optional chain of further conditions and a last alternative:
// If(a, ...).ElseIf(b, ...).Else(...). A condition takes the model, or
// (WithIndices, sets.h) the walk context when it depends on loop indices; it
// reads parameters and variable attributes, never a variable's value.
template <class Cond, class Then, class Otherwise = List<>>
struct When {
  static constexpr int numbers = Then::numbers + Otherwise::numbers;
  Cond cond;
  Then then;
  Otherwise otherwise;

  template <int N>
  static constexpr bool NumbersHold() {
    return Then::template NumbersHold<N>() && Otherwise::template NumbersHold<N + Then::numbers>();
  }
  template <class C, class W>
  int walk(const C& c, W& w, int n) const {
    if (Holds(cond, c)) return WalkList(then, c, w, n);
    if constexpr (kIsEmptyList<Otherwise>)
      return 0;
    else if constexpr (requires { Otherwise::size; })
      return WalkList(otherwise, c, w, n + Then::numbers);
    else
      return otherwise.walk(c, w, n + Then::numbers);
  }

  template <class Cond2, class... S>
  constexpr auto ElseIf(Cond2 cond2, S... body) const {
    if constexpr (kIsEmptyList<Otherwise>) {
      using Next = When<Cond2, List<S...>>;
      return When<Cond, Then, Next>{cond, then, Next{cond2, MakeList(body...), {}}};
    } else {
      auto next = otherwise.ElseIf(cond2, body...);
      return When<Cond, Then, decltype(next)>{cond, then, next};
    }
  }
  template <class... S>
  constexpr auto Else(S... body) const {
    if constexpr (kIsEmptyList<Otherwise>) {
      return When<Cond, Then, List<S...>>{cond, then, MakeList(body...)};
    } else {
      auto next = otherwise.Else(body...);
      return When<Cond, Then, decltype(next)>{cond, then, next};
    }
  }
};
template <class Cond, class... S>
constexpr auto If(Cond cond, S... body) {
  return When<Cond, List<S...>>{cond, MakeList(body...), {}};
}

// Statements repeated for every element of an index set (sets.h), outer
// loop first; every instance of a statement carries the statement's one
// label. Inside, ix<L> is the index of loop L and sets may depend on it.
template <class Set, class Body>
struct Loop {
  static constexpr int numbers = Body::numbers;
  Set set;
  Body body;

  template <int N>
  static constexpr bool NumbersHold() {
    return Body::template NumbersHold<N>();
  }
  template <class C, class W>
  int walk(const C& c, W& w, int n) const {
    return set.each(c, [&](const auto& inner) { return WalkList(body, inner, w, n); });
  }
};
template <class Set, class... S>
constexpr auto ForEach(Set set, S... body) {
  auto s = AsSet(set);
  return Loop<decltype(s), List<S...>>{s, MakeList(body...)};
}

// A run-time alternative "QV_If<Label>": two branches of statements chosen
// by a condition on variable values (AtLeast, Below) each time the model is
// evaluated. Both branches are registered and take the same equation
// numbers; the branches may differ in size, and the alternative then takes
// as many equations as its larger branch.
template <int Label, class Cond, class First, class Second>
struct AlternativeOf {
  static constexpr int numbers = First::numbers + Second::numbers;
  static constexpr int label = Label;
  Cond cond;
  First first;
  Second second;

  template <int N>
  static constexpr bool NumbersHold() {
    return First::template NumbersHold<N>() && Second::template NumbersHold<N + First::numbers>();
  }
  // Walks a branch: the first or the second.
  template <class C, class W>
  int walkFirst(const C& c, W& w, int n) const {
    return WalkList(first, c, w, n);
  }
  template <class C, class W>
  int walkSecond(const C& c, W& w, int n) const {
    return WalkList(second, c, w, n + First::numbers);
  }
  template <class C, class W>
  int walk(const C& c, W& w, int n) const {
    return w.alternative(c, *this, n);
  }
};
template <class... S>
constexpr auto Branch(S... body) {
  return MakeList(body...);
}
template <int Label, class Cond, class First, class Second>
constexpr auto Alternative(Cond cond, First first, Second second) {
  return AlternativeOf<Label, Cond, First, Second>{cond, first, second};
}

// ------------------------------------------------------------ groups

template <class Body>
struct GroupOf {
  static constexpr int numbers = Body::numbers;
  Body body;

  template <int N>
  static constexpr bool NumbersHold() {
    return Body::template NumbersHold<N>();
  }
  template <class C, class W>
  int walk(const C& c, W& w, int n) const {
    return WalkList(body, c, w, n);
  }
};
template <class... S>
constexpr auto Group(S... body) {
  return GroupOf<List<S...>>{MakeList(body...)};
}

// A run of statements that stands where one statement does (the body of a
// branch built apart).
template <class... S>
constexpr auto Sequence(S... body) {
  return GroupOf<List<S...>>{MakeList(body...)};
}

// How a type opens its groups in SetUpEquations: before every equation
// instance, or once at the start of each group (the simple types).
enum class GroupLimits { PerEquation, PerGroup };

template <GroupLimits Limits, class Groups>
struct TableOf {
  static constexpr GroupLimits limits = Limits;
  static constexpr int groups = Groups::size;
  static constexpr int numbers = Groups::numbers;
  Groups body;

  // Calls f(group, k, n) for groups k = 1, 2, ... in order, n being the
  // group's first statement number; stops at the first negative answer and
  // returns it, else 0.
  template <class F>
  int EachGroup(F&& f) const {
    return body.each(1, [&](const auto& g, int n, int i) { return f(g, i + 1, n); });
  }
};
template <GroupLimits Limits = GroupLimits::PerEquation, class... G>
constexpr auto Table(G... groups) {
  static_assert(List<G...>::template NumbersHold<1>());
  return TableOf<Limits, List<G...>>{MakeList(groups...)};
}

}  // namespace brindle::st
