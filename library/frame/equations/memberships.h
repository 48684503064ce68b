// Structural conditions on sets and on the elements a statement reads:
//
//   Contains(set, "A", "B")  every name is a member of the set's current
//                            value (StringInSet): "LSSFLOW" and "LSEFLOW"
//                            in SITESEGATTS.
//   IsEmpty(set)             the set's current value has no member (SITES
//                            empty); Not(IsEmpty(set)) the opposite.
//   Not(cond)                the condition does not hold.
//   IfComplete(s, ...)       the statements, each equation of which stands
//                            only where every element it reads exists: an
//                            equation reading an element its array lacks
//                            (an attribute the inlet does not carry, inside
//                            a sum too) is skipped alike in all four walks.
// The set is any descriptor of sets.h (Strings, Integers, Product, ...),
// read inside the enclosing loops, so it may depend on their indices; so
// may the elements IfComplete reads.
#pragma once

#include <array>
#include <cstddef>

#include "frame/equations/statements.h"
#include "types/parameters/sets.h"

namespace brindle::st {

template <class Set, std::size_t N>
struct Membership {
  static constexpr bool takesContext = true;
  Set set;
  std::array<const char*, N> names;
  template <class C>
  bool operator()(const C& c) const {
    const QV_SetValue value = set.value(c);
    for (const char* name : names)
      if (brindle::StringInSet(name, value) == 0) return false;
    return true;
  }
};
template <class Set, class... Names>
constexpr auto Contains(Set set, Names... names) {
  static_assert(sizeof...(Names) > 0, "Contains takes one or more names");
  return Membership<Set, sizeof...(Names)>{set, {names...}};
}

template <class Set>
struct Emptiness {
  static constexpr bool takesContext = true;
  Set set;
  template <class C>
  bool operator()(const C& c) const {
    return set.each(c, [](const auto&) { return -1; }) == 0;  // stops at the first member
  }
};
template <class Set>
constexpr auto IsEmpty(Set set) {
  auto s = AsSet(set);
  return Emptiness<decltype(s)>{s};
}

template <class Cond>
struct Negation {
  static constexpr bool takesContext = true;
  Cond cond;
  template <class C>
  bool operator()(const C& c) const {
    return !Holds(cond, c);
  }
};
template <class Cond>
constexpr auto Not(Cond cond) {
  return Negation<Cond>{cond};
}

// Whether every element expression e reads exists in context c; the probe
// keeps the walk's status as it is.
template <class C, class E>
bool ReadsOnlyExisting(const C& c, const E& e) {
  int status = 0;
  const C probe{c.self, c.loops, &status};
  bool whole = true;
  e.nonzeros(probe, [&](const auto* v) {
    if (v == nullptr) whole = false;
  });
  return whole;
}

// Hands walk w the equations that read only existing elements, and every
// procedure statement.
template <class W>
struct CompletingWalk {
  W& w;
  template <class C, class E>
  int equation(const C& c, const E& e, const char* label, int n) {
    if (!ReadsOnlyExisting(c, e)) return *c.status;
    return w.equation(c, e, label, n);
  }
  template <class C, class S>
  int procedure(const C& c, const S& s, int n) {
    return w.procedure(c, s, n);
  }
  template <class C, class A>
  int alternative(const C&, const A&, int) {
    static_assert(sizeof(A) == 0, "a run-time alternative can't stand inside IfComplete");
    return 0;
  }
};

// A run of statements walked through a CompletingWalk.
template <class Body>
struct Completing : GroupOf<Body> {
  template <class C, class W>
  int walk(const C& c, W& w, int n) const {
    CompletingWalk<W> inner{w};
    return WalkList(this->body, c, inner, n);
  }
};
template <class... S>
constexpr auto IfComplete(S... body) {
  return Completing<List<S...>>{{MakeList(body...)}};
}

}  // namespace brindle::st
