// Small tuples for the walks: the indices of the enclosing loops, the hops
// of a path, the keys of an element. Each item is a base of its own
// (Slot<I, T>), reached by get<I>(t) through its base, so a tuple of n
// items costs n small classes to instantiate, and none of the constructors,
// constraints and recursion of a general-purpose tuple, which the many
// contexts and paths of a statement table would multiply.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

namespace brindle::st {

// Item I of a tuple or of a statement list (lists.h), held as a base.
template <std::size_t I, class S>
struct Slot {
  S item;
};

template <class Seq, class... T>
struct TupleOf;
template <std::size_t... I, class... T>
struct TupleOf<std::index_sequence<I...>, T...> : Slot<I, T>... {
  static constexpr std::size_t size = sizeof...(T);
};
template <class... T>
using Tuple = TupleOf<std::index_sequence_for<T...>, T...>;

// (Items taken by value: arrays and functions decay to pointers.)
template <class... T>
constexpr auto MakeTuple(T... items) {
  return Tuple<T...>{{items}...};
}

// Item I of a tuple.
template <std::size_t I, class T>
constexpr const T& get(const Slot<I, T>& slot) {
  return slot.item;
}

// The number of items of a tuple type.
template <class T>
inline constexpr std::size_t kTupleSize = std::remove_cvref_t<T>::size;

// f(items...).
template <class F, std::size_t... I, class... T>
constexpr decltype(auto) Apply(F&& f, const TupleOf<std::index_sequence<I...>, T...>& t) {
  return std::forward<F>(f)(get<I>(t)...);
}

// The items of t, then item.
template <class U, std::size_t... I, class... T>
constexpr auto Append(const TupleOf<std::index_sequence<I...>, T...>& t, U item) {
  return Tuple<T..., U>{{get<I>(t)}..., {item}};
}

// The items of the tuples, in order (the groups of a table built in parts).
template <std::size_t... I, class... T, std::size_t... J, class... U>
constexpr auto Concat(const TupleOf<std::index_sequence<I...>, T...>& a,
                      const TupleOf<std::index_sequence<J...>, U...>& b) {
  return Tuple<T..., U...>{{get<I>(a)}..., {get<J>(b)}...};
}
template <class A, class B, class C, class... R>
constexpr auto Concat(const A& a, const B& b, const C& c, const R&... rest) {
  return Concat(Concat(a, b), c, rest...);
}

}  // namespace brindle::st
