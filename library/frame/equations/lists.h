// Flat lists of statements.
//
// A list holds its items as base classes, one base per item (Slot<I, S>),
// and visits them by expanding the index pack once: no item type names the
// whole list, so the compile time and the debug information of a table
// grow about linearly with its number of statements.
//
// Items are numbered: each item type tells how many statement numbers it
// takes (S::numbers); the list visits item I with the number of its first
// statement, N + (numbers of the items before it).
#pragma once

#include <array>
#include <cstddef>
#include <utility>

namespace brindle::st {

template <std::size_t I, class S>
struct Slot {
  S item;
};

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

  // Calls f.template operator()<n, i>(item) for each item in order, n being
  // its first statement number (from N) and i its position (from 0); stops
  // at the first negative answer and returns it, else 0.
  template <int N, class F>
  int each(F&& f) const {
    int status = 0;
    (void)(((status = f.template operator()<N + offsets[I], static_cast<int>(I)>(
                 static_cast<const Slot<I, S>&>(*this).item)) >= 0) &&
           ...);
    return status < 0 ? status : 0;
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
