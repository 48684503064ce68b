// What a walk sees, and how a statement reaches the members of the model.
//
// A walk context holds the model instance, the indices of the enclosing
// loops (outermost first) and the walk's status. A path leads from the
// model to a member through hops: a member (followed through operator*, so
// ports, sub-models and reference wrappers are followed alike) or an
// element of an array member, at keys that are indices of enclosing loops
// (ix<L>) or constants (1, "A"). An element the array lacks ends the path in
// null: the walk records kMissingElement in its status and never
// dereferences it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

#include "frame/equations/tuples.h"
#include "hlxexp/model.h"

namespace brindle::st {

// The status of a walk that reached an element its array lacks.
inline constexpr int kMissingElement = -2;

//
// A walk whose failure names the element it missed (SetUpEquations) has
// Notes; the others have not, and carry no call to name one: a call in a
// loop's body, even one never taken, keeps the loop's values out of
// registers and its arrays' addresses from being read once.
template <bool Notes, class Self, class... Index>
struct WalkCtx {
  static constexpr bool notes = Notes;
  Self& self;
  Tuple<Index...> loops;
  int* status;

  template <class I>
  WalkCtx<Notes, Self, Index..., std::decay_t<I>> enter(I&& index) const {
    return {self, Append(loops, index), status};
  }
  void fail(int code) const {
    if (*status >= 0) *status = code;
  }
};
template <class Self, class... Index>
using Ctx = WalkCtx<false, Self, Index...>;
// The walk context of model self at the loop indices `loops` holds.
template <class Self, std::size_t... I, class... Index>
Ctx<Self, Index...> ContextAt(Self& self, const TupleOf<std::index_sequence<I...>, Index...>& loops, int* status) {
  return {self, loops, status};
}

// The index of enclosing loop L (0 the outermost), as the key of an element.
template <int L>
struct LoopIndex {};
template <int L>
inline constexpr LoopIndex<L> ix{};

template <class C, int L>
decltype(auto) KeyValue(const C& c, LoopIndex<L>) {
  return get<L>(c.loops);
}
template <class C, class K>
K KeyValue(const C&, K key) {
  return key;
}

// A key worked out from the model when the path is followed (the member of
// a set that a global's text names, ...): f takes the model and answers the
// key's text, empty when there is none (the path then ends in null), or an
// integer key.
template <class F>
struct RunTimeKey {
  F f;
};
template <class F>
constexpr auto KeyFrom(F f) {
  return RunTimeKey<F>{f};
}
template <class C, class F>
auto KeyValue(const C& c, const RunTimeKey<F>& key) {
  return key.f(c.self);
}

// A key worked out from the walk context (a text read at the index of an
// enclosing loop: the reaction that RXNLIST(i) names): f takes the context
// (c.self, get<L>(c.loops)) and answers the key's text, empty when
// there is none (the path then ends in null).
template <class F>
struct ContextKey {
  F f;
};
template <class F>
constexpr auto KeyAt(F f) {
  return ContextKey<F>{f};
}
template <class C, class F>
auto KeyValue(const C& c, const ContextKey<F>& key) {
  return key.f(c);
}

// The element of array at keys, or null when the array has none there.
template <class Array, class... K>
auto* ElementOf(Array& array, K... keys) {
  using Element = std::remove_reference_t<decltype(array(keys...))>;
  // A model element is taken for what it is: an array a slot holds, or one
  // that a link reaches through a slot, may hold elements of a base type.
  if constexpr (requires { array.Find(keys...); } && std::is_base_of_v<QV_ModelType, Element>)
    return dynamic_cast<Element*>(array.Find(keys...));
  else if constexpr (requires { array.Find(keys...); })
    return static_cast<Element*>(array.Find(keys...));
  else
    return &array(keys...);
}
// The element at a key worked out at run time; none for an empty key.
template <class Array>
auto* ElementOf(Array& array, const std::string& key) {
  using Element = std::remove_pointer_t<decltype(ElementOf(array, key.c_str()))>;
  return key.empty() ? static_cast<Element*>(nullptr) : ElementOf(array, key.c_str());
}

// What a member stands for: the object its operator* answers (a port or a
// linked object behind a wrapper), or the member itself where operator*
// answers the member (variables, arrays, models), without the call. A link
// to an enclosing model's property that has no target answers null; a
// structure reference whose instance can't be had (memory short) throws
// std::bad_alloc, which the container operation turns into its failure.
template <class T>
auto* ThroughTarget(T& member) {
  using Target = std::remove_reference_t<decltype(*member)>;
  if constexpr (std::is_same_v<std::remove_cvref_t<Target>, T>)
    return &member;
  else if constexpr (requires { member.ExternalLink(); })
    return static_cast<Target*>(member.ExternalLink());
  else if constexpr (requires { member.VirtualLink(); })
    return static_cast<Target*>(member.VirtualLink());  // the slot's instance; none when memory is short
  else if constexpr (requires { member.Dereference(); }) {
    auto* instance = member.Dereference();
    if (instance == nullptr) throw std::bad_alloc();  // not even a placeholder: memory short
    return static_cast<Target*>(instance);
  }
  else
    return &*member;
}
template <class T>
auto* Through(T& member) {
  if constexpr (!requires { *member; }) {
    return &member;  // a host class held as it is (QV_REALVARIABLE)
  } else {
    return ThroughTarget(member);
  }
}

template <class M>
struct MemberHop {
  M member;
  template <class Obj, class C>
  auto* follow(Obj* obj, const C&) const {
    return Through(obj->*member);
  }
};
// A key as an array's look-up takes it: a text worked out at run time as
// its characters (kept until the look-up's full expression ends).
inline const char* AsKey(const std::string& key) { return key.c_str(); }
template <class K>
  requires(!std::is_same_v<std::remove_cvref_t<K>, std::string>)
decltype(auto) AsKey(K&& key) {
  return std::forward<K>(key);
}

// A key as a message shows it.
template <class K>
std::string KeyText(const K& key) {
  if constexpr (std::is_arithmetic_v<K>)
    return std::to_string(key);
  else if constexpr (std::is_pointer_v<K>)
    return key != nullptr ? std::string(key) : std::string();
  else if constexpr (std::is_convertible_v<const K&, std::string>)
    return std::string(key);
  else if constexpr (requires { key.fv(); })
    return KeyText(key.fv());
  else
    return "?";
}

// The element a walk last missed, "ARRAY(KEY)", which a failed set-up names
// (cut to its buffer). A buffer of its own, not a string: the library keeps
// no block of the host's across an unload. The host calls the library from
// its one thread, so the buffer is not per thread (thread-local storage of a
// loaded library also trips the leak checker's scan of the threads).
inline char g_missedElement[256] = {};

// Records "NAME(KEYS)" as the element a walk last missed. Cold and out of
// line, and given the array and the key values alone (never the walk's
// context, which would then have to be kept in memory): a look-up in a walk
// stays the few instructions of its hit, which the compiler puts in place.
[[gnu::cold, gnu::noinline]] inline void NoteMissed(const std::string& name, const std::string& keys) {
  const std::string missed = name + "(" + keys + ")";
  const std::size_t n = std::min(missed.size(), sizeof g_missedElement - 1);
  missed.copy(g_missedElement, n);
  g_missedElement[n] = '\0';
}
template <class Array, class... K>
[[gnu::cold, gnu::noinline]] void NoteMissedElement(Array& array, K... keys) {
  std::string texts;
  ((texts += texts.empty() ? "" : ",", texts += KeyText(keys)), ...);
  std::string name;
  if constexpr (requires { array.Path(); }) name = array.Path();
  if constexpr (requires { array.Name(); })
    if (name.empty()) name = array.Name();
  NoteMissed(name, texts);
}

// Whether a walk in context C names the elements it misses.
template <class C>
constexpr bool NotesMisses() {
  if constexpr (requires { C::notes; })
    return C::notes;
  else
    return false;
}

template <class M, class... K>
struct ElementHop {
  M member;
  Tuple<K...> keys;
  template <class Array, class C>
  auto* lookup(Array& array, const C& c) const {
    if constexpr (sizeof...(K) == 1)
      return Apply([&](const auto& k) { return ElementOf(array, KeyValue(c, k)); }, keys);
    else
      return Apply([&](const auto&... k) { return ElementOf(array, AsKey(KeyValue(c, k))...); }, keys);
  }
  template <class Obj, class C>
  auto* follow(Obj* obj, const C& c) const {
    auto* array = Through(obj->*member);
    using Element = std::remove_pointer_t<decltype(lookup(*array, c))>;
    if (array == nullptr) return static_cast<Element*>(nullptr);
    Element* element = lookup(*array, c);
    if constexpr (NotesMisses<C>())
      if (element == nullptr) [[unlikely]]
        Apply([&](const auto&... k) { NoteMissedElement(*array, KeyValue(c, k)...); }, keys);
    return element;
  }
};

template <class H>
constexpr auto hop(H h) {
  if constexpr (requires { h.member; })
    return h;
  else
    return MemberHop<H>{h};
}

// The element of array member m at keys: at(&S::X, ix<0>, ix<1>),
// at(&S::HM_NC, 1), at(&S::SSENSOR, 1).
template <class M, class... K>
constexpr auto at(M m, K... keys) {
  return ElementHop<M, K...>{m, Tuple<K...>{{keys}...}};
}
// The element at the indices of enclosing loops L...: at<0>(&S::X).
template <int... L, class M>
  requires(sizeof...(L) > 0)
constexpr auto at(M m) {
  return ElementHop<M, LoopIndex<L>...>{m, {}};
}

// A path from the model through its hops.
template <class... Hops>
struct Path {
  Tuple<Hops...> hops;

  template <std::size_t I, class Obj, class C>
  auto* follow(Obj* obj, const C& c) const {
    using Next = std::remove_pointer_t<decltype(get<I>(hops).follow(obj, c))>;
    Next* next = obj != nullptr ? get<I>(hops).follow(obj, c) : nullptr;
    if constexpr (I + 1 == sizeof...(Hops))
      return next;
    else
      return follow<I + 1>(next, c);
  }
  // The member reached, or null (with the walk's status set).
  template <class C>
  auto* object(const C& c) const {
    auto* p = follow<0>(&c.self, c);
    if (p == nullptr) [[unlikely]]
      c.fail(kMissingElement);
    return p;
  }
};

template <class... Hops>
constexpr auto path(Hops... hops) {
  return Path<decltype(hop(hops))...>{Tuple<decltype(hop(hops))...>{{hop(hops)}...}};
}

}  // namespace brindle::st
