// Statement tables: a model type's equations, written once.
//
// A table is a list of groups; a group is a list of statements; a statement
// is an equation, or a structural condition over further statements. The
// statements are numbered from 1 in table order; an equation without a label
// of its own is named "QV_Eqn<n>" after its number. The four walks of the
// equation protocol (protocol.h) are all derived from the table, so groups,
// equation numbers, non-zero order and positions agree by construction.
//
//   constexpr auto kEquations = Table(
//       Group(Eq(W, IN_W)),
//       Group(Eq(OUT_W, W)));
#pragma once

#include <array>
#include <cstddef>
#include <tuple>
#include <utility>

#include "frame/equations/expressions.h"

namespace brindle::st {

// "QV_Eqn<n>" as a constant text.
template <int N>
struct EqnLabel {
  static constexpr auto make() {
    std::array<char, 24> text{};
    const char stem[] = "QV_Eqn";
    std::size_t i = 0;
    for (; stem[i] != '\0'; ++i) text[i] = stem[i];
    char digits[12]{};
    int d = 0;
    for (int v = N; v > 0 || d == 0; v /= 10) digits[d++] = static_cast<char>('0' + v % 10);
    while (d > 0) text[i++] = digits[--d];
    return text;
  }
  static constexpr auto text = make();
};

// Offsets of the statement numbers of a list of statements.
template <class... S>
constexpr std::array<int, sizeof...(S) + 1> NumberOffsets() {
  std::array<int, sizeof...(S) + 1> offsets{};
  int counts[] = {S::numbers..., 0};
  for (std::size_t i = 0; i < sizeof...(S); ++i) offsets[i + 1] = offsets[i] + counts[i];
  return offsets;
}

// Calls f.template operator()<n>(statement) for each statement of the
// tuple, n being its first statement number (from N).
template <int N, class... S, class F>
void EachNumbered(const std::tuple<S...>& list, F&& f) {
  constexpr auto offsets = NumberOffsets<S...>();
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (f.template operator()<N + offsets[I]>(std::get<I>(list)), ...);
  }(std::index_sequence_for<S...>{});
}

// Walks each statement of a list with walk w, numbering from N.
template <int N, class... S, class C, class W>
void WalkEach(const std::tuple<S...>& list, const C& c, W& w) {
  EachNumbered<N>(list, [&]<int M>(const auto& s) { s.template walk<M>(c, w); });
}

// ------------------------------------------------------------ statements

// One equation: its residual is the expression (lhs - rhs for Eq).
template <class E>
struct Equation {
  static constexpr int numbers = 1;
  E e;
  const char* label = nullptr;

  template <int N, class C, class W>
  void walk(const C& c, W& w) const {
    w.template equation<N>(c, e, label != nullptr ? label : EqnLabel<N>::text.data());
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

// Statements that exist only while a condition on parameters, links or
// specifications holds; the condition takes the model instance.
template <class Cond, class... S>
struct When {
  static constexpr int numbers = (0 + ... + S::numbers);
  Cond cond;
  std::tuple<S...> body;

  template <int N, class C, class W>
  void walk(const C& c, W& w) const {
    if (!cond(c.self)) return;
    WalkEach<N>(body, c, w);
  }
};
template <class Cond, class... S>
constexpr auto If(Cond cond, S... body) {
  return When<Cond, S...>{cond, std::tuple<S...>(body...)};
}

// Statements repeated for every element of an index set, outer loop first;
// every instance of a statement carries the statement's one label. The set
// is a callable taking the model instance and answering anything iterable
// (a Range, a host set).
template <class Set, class... S>
struct Loop {
  static constexpr int numbers = (0 + ... + S::numbers);
  Set set;
  std::tuple<S...> body;

  template <int N, class C, class W>
  void walk(const C& c, W& w) const {
    for (auto&& index : set(c.self)) {
      auto inner = c.enter(index);
      WalkEach<N>(body, inner, w);
    }
  }
};
template <class Set, class... S>
constexpr auto ForEach(Set set, S... body) {
  return Loop<Set, S...>{set, std::tuple<S...>(body...)};
}

// The integers first, first + 1, ..., last.
struct Range {
  int first;
  int last;
  struct iterator {
    int i;
    int operator*() const { return i; }
    iterator& operator++() {
      ++i;
      return *this;
    }
    bool operator!=(const iterator& o) const { return i != o.i; }
  };
  iterator begin() const { return {first}; }
  iterator end() const { return {last < first ? first : last + 1}; }
};

// ------------------------------------------------------------ groups

template <class... S>
struct GroupOf {
  static constexpr int numbers = (0 + ... + S::numbers);
  std::tuple<S...> body;

  template <int N, class C, class W>
  void walk(const C& c, W& w) const {
    WalkEach<N>(body, c, w);
  }
};
template <class... S>
constexpr auto Group(S... body) {
  return GroupOf<S...>{std::tuple<S...>(body...)};
}

template <class... G>
struct TableOf {
  static constexpr int groups = sizeof...(G);
  static constexpr int numbers = (0 + ... + G::numbers);
  std::tuple<G...> body;

  // Calls f.template operator()<k, n>(group) for groups k = 1, 2, ... in
  // order, n being the group's first statement number; stops when f answers
  // false.
  template <class F>
  bool EachGroup(F&& f) const {
    constexpr auto offsets = NumberOffsets<G...>();
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
      return (f.template operator()<static_cast<int>(I) + 1, 1 + offsets[I]>(std::get<I>(body)) && ...);
    }(std::index_sequence_for<G...>{});
  }
};
template <class... G>
constexpr auto Table(G... groups) {
  return TableOf<G...>{std::tuple<G...>(groups...)};
}

}  // namespace brindle::st
