// Flat lists of statements.
//
// A list holds its items as base classes, one base per item (Slot<I, S>,
// tuples.h), and visits them by expanding the index pack once: no item type
// names the whole list, so the compile time and the debug information of a
// table grow about linearly with its number of statements.
//
// Items are numbered: each item type tells how many statement numbers it
// takes (S::numbers); the list visits item I with the number of its first
// statement, n + (numbers of the items before it). The numbers are passed
// at run time, so statements of one type share their code; they are
// checked at compile time (NumbersHold, statements.h).
#pragma once

#include <array>
#include <cstddef>
#include <utility>

#include "frame/equations/tuples.h"

namespace brindle::st {

template <class Seq, class... S>
struct ListOf;

template <std::size_t... I, class... S>
struct ListOf<std::index_sequence<I...>, S...> : Slot<I, S>... {
  static constexpr int numbers = (0 + ... + S::numbers);
  static constexpr int size = sizeof...(S);

  static constexpr std::array<int, sizeof...(S) + 1> Offsets() {
    std::array<int, sizeof...(S) + 1> offsets{};
    const int counts[] = {S::numbers..., 0};
    for (std::size_t i = 0; i < sizeof...(S); ++i) offsets[i + 1] = offsets[i] + counts[i];
    return offsets;
  }
  static constexpr auto offsets = Offsets();

  // Calls f(item, number, i) for each item in order, number being its first
  // statement number (from n) and i its position (from 0); stops at the
  // first negative answer and returns it, else 0.
  template <class F>
  int each([[maybe_unused]] int n, [[maybe_unused]] F&& f) const {
    int status = 0;
    (void)(((status = f(static_cast<const Slot<I, S>&>(*this).item, n + offsets[I], static_cast<int>(I))) >= 0) &&
           ...);
    return status < 0 ? status : 0;
  }
  // Whether every item's written numbers hold when the first is N.
  template <int N>
  static constexpr bool NumbersHold() {
    return (S::template NumbersHold<N + offsets[I]>() && ...);
  }
};

template <class... S>
using List = ListOf<std::index_sequence_for<S...>, S...>;

template <class... S>
constexpr List<S...> MakeList(S... items) {
  return List<S...>{{items}...};
}

template <class T>
inline constexpr bool kIsEmptyList = false;
template <>
inline constexpr bool kIsEmptyList<List<>> = true;

}  // namespace brindle::st
