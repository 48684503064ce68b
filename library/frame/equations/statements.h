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
// takes) and `walk<N>(c, w)`, N being its first number, which answers the
// walk's status (negative: stop, and hand the status to the host). A kind
// that does its own work calls a hook of the walk: an equation calls
// w.equation<N>(c, expression, label), a run-time alternative
// w.alternative<N1, N2>(c, alternative). A new kind (the procedure
// statements) adds its hook to each of the four walks of protocol.h.
#pragma once

#include <array>
#include <cstddef>
#include <utility>

#include "frame/equations/expressions.h"
#include "frame/equations/lists.h"

namespace brindle::st {

// "<stem><n>" as a constant text.
template <int N>
struct NumberedLabel {
  static constexpr auto make(const char* stem) {
    std::array<char, 24> text{};
    std::size_t i = 0;
    for (; stem[i] != '\0'; ++i) text[i] = stem[i];
    char digits[12]{};
    int d = 0;
    for (int v = N; v > 0 || d == 0; v /= 10) digits[d++] = static_cast<char>('0' + v % 10);
    while (d > 0) text[i++] = digits[--d];
    return text;
  }
};
template <int N>
struct EqnLabel {
  static constexpr auto text = NumberedLabel<N>::make("QV_Eqn");
};
template <int N>
struct IfLabel {
  static constexpr auto text = NumberedLabel<N>::make("QV_If");
};

// Walks each statement of a list with walk w, numbering from N.
template <int N, class L, class C, class W>
int WalkList(const L& list, const C& c, W& w) {
  return list.template each<N>([&]<int M, int>(const auto& s) { return s.template walk<M>(c, w); });
}

// ------------------------------------------------------------ statements

// One equation: its residual is the expression (lhs - rhs for Eq).
template <class E>
struct Equation {
  static constexpr int numbers = 1;
  E e;
  const char* label = nullptr;

  template <int N, class C, class W>
  int walk(const C& c, W& w) const {
    return w.template equation<N>(c, e, label != nullptr ? label : EqnLabel<N>::text.data());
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

// A statement written with the number it must have: a table that drifts
// does not compile.
template <int Expected, int Actual>
constexpr bool NumberAsWritten() {
  static_assert(Expected == Actual, "the statement's number is not the one written beside it");
  return true;
}
template <int K, class S>
struct Numbered {
  static constexpr int numbers = S::numbers;
  S s;
  template <int N, class C, class W>
  int walk(const C& c, W& w) const {
    static_assert(NumberAsWritten<K, N>());
    return s.template walk<N>(c, w);
  }
};
template <int K, class S>
constexpr auto No(S s) {
  return Numbered<K, S>{s};
}

// Statements that exist only while a structural condition holds, with an
// optional chain of further conditions and a last alternative:
// If(a, ...).ElseIf(b, ...).Else(...). A condition takes the model, or the
// walk context when it depends on loop indices; it reads parameters and
// variable attributes, never a variable's value.
template <class Cond, class Then, class Otherwise = List<>>
struct When {
  static constexpr int numbers = Then::numbers + Otherwise::numbers;
  Cond cond;
  Then then;
  Otherwise otherwise;

  template <int N, class C, class W>
  int walk(const C& c, W& w) const {
    if (Holds(cond, c)) return WalkList<N>(then, c, w);
    if constexpr (kIsEmptyList<Otherwise>)
      return 0;
    else if constexpr (requires { Otherwise::size; })
      return WalkList<N + Then::numbers>(otherwise, c, w);
    else
      return otherwise.template walk<N + Then::numbers>(c, w);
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

  template <int N, class C, class W>
  int walk(const C& c, W& w) const {
    return set.each(c, [&](const auto& inner) { return WalkList<N>(body, inner, w); });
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
  static constexpr const char* label = IfLabel<Label>::text.data();
  Cond cond;
  First first;
  Second second;

  template <int N, class C, class W>
  int walk(const C& c, W& w) const {
    return w.template alternative<N, N + First::numbers>(c, *this);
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

  template <int N, class C, class W>
  int walk(const C& c, W& w) const {
    return WalkList<N>(body, c, w);
  }
};
template <class... S>
constexpr auto Group(S... body) {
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

  // Calls f.template operator()<k, n>(group) for groups k = 1, 2, ... in
  // order, n being the group's first statement number; stops at the first
  // negative answer and returns it, else 0.
  template <class F>
  int EachGroup(F&& f) const {
    return body.template each<1>([&]<int N, int I>(const auto& g) { return f.template operator()<I + 1, N>(g); });
  }
};
template <GroupLimits Limits = GroupLimits::PerEquation, class... G>
constexpr auto Table(G... groups) {
  return TableOf<Limits, List<G...>>{MakeList(groups...)};
}

}  // namespace brindle::st
