// Index sets of loops and of sums and maxima over sets.
//
// A set descriptor walks its elements for a walk context c:
//   s.each(c, f)  calls f(c.enter(element)) for each element in the host's
//                 order, stops at the first negative answer and returns it
//                 (else 0).
// The set is built afresh at every walk from the current values, inside the
// enclosing loops, so it may depend on their indices.
//
//   Strings(&S::FEEDINDEX)                 a string set member
//   Strings(&S::IN_F, &Port::ComponentList) a member reached through a path
//   Integers(&S::RSET)                     an integer set member
//   Product(A, B)                          the host's intersection A * B,
//                                          in A's order
//   Only(ix<0>)                            the one-element set {c} of the
//                                          index of an enclosing loop
//   Selected(cond)                         {1} when cond holds, else empty
//   Without(A, key)                        A less the member key(model)
//                                          names (sets of texts)
//   Minus(A, B)                            A less B's members (texts)
//   Joined(A, B)                           A with B's members added (the
//                                          host's +=), in A's then B's order
//   StoredTexts("0")                       the set of a stored list text
//   Range{1, n}, or a callable taking the model and answering anything
//                                          iterable
#pragma once

#include <type_traits>
#include <utility>

#include "frame/equations/paths.h"
#include "hlxexp/parameter.h"
#include "hlxexp/value.h"

namespace brindle::st {

// A condition that reads the indices of the enclosing loops: f takes the
// walk context (c.self, get<L>(c.loops)).
template <class F>
struct OnIndices {
  static constexpr bool takesContext = true;
  F f;
  template <class C>
  bool operator()(const C& c) const {
    return static_cast<bool>(f(c));
  }
};
template <class F>
constexpr auto WithIndices(F f) {
  return OnIndices<F>{f};
}

// Whether a condition holds: it takes the model, or (WithIndices) the walk
// context.
template <class Cond, class C>
bool Holds(const Cond& cond, const C& c) {
  if constexpr (requires { Cond::takesContext; })
    return cond(c);
  else
    return static_cast<bool>(cond(c.self));
}

// Each member of a set value the walk made (its own copy, which nothing
// changes while it walks), as a text or as an integer: read in place, where
// an iterator would copy the value once more.
template <bool Texts, class C, class F>
int EachOfValue(const QV_SetValue& value, const C& c, F& f) {
  const int n = value.SetSize();
  for (int i = 0; i < n; ++i) {
    int status;
    if constexpr (Texts)
      status = f(c.enter(value.String(i)));
    else
      status = f(c.enter(value.Integer(i)));
    if (status < 0) return status;
  }
  return 0;
}
// Each member of a set descriptor's value, of the kind its `texts` tells.
template <class S, class C, class F>
int EachOfItsValue(const S& set, const C& c, F& f) {
  return EachOfValue<S::texts>(set.value(c), c, f);
}

// The value of a set member reached through a path; Texts tells the kind.
template <bool Texts, class P>
struct MemberSet {
  static constexpr bool descriptor = true;
  static constexpr bool texts = Texts;
  P set;
  template <class C>
  QV_SetValue value(const C& c) const {
    auto* s = set.object(c);
    return s != nullptr ? QV_SetValue((*s).v()) : QV_SetValue();
  }
  template <class C, class F>
  int each(const C& c, F&& f) const {
    return EachOfItsValue(*this, c, f);
  }
};

template <class... Hops>
constexpr auto Strings(Hops... hops) {
  auto p = path(hops...);
  return MemberSet<true, decltype(p)>{p};
}
template <class... Hops>
constexpr auto Integers(Hops... hops) {
  auto p = path(hops...);
  return MemberSet<false, decltype(p)>{p};
}

// A * B: a copy of A's value multiplied in place by B's.
template <class A, class B>
struct ProductSet {
  static constexpr bool descriptor = true;
  static constexpr bool texts = A::texts;
  A a;
  B b;
  template <class C>
  QV_SetValue value(const C& c) const {
    if constexpr (texts) {
      QV_StrSetValue v(a.value(c));
      v *= b.value(c);
      return v;
    } else {
      QV_IntSetValue v(a.value(c));
      v *= b.value(c);
      return v;
    }
  }
  template <class C, class F>
  int each(const C& c, F&& f) const {
    return EachOfItsValue(*this, c, f);
  }
};
template <class A, class B>
constexpr auto Product(A a, B b) {
  return ProductSet<A, B>{a, b};
}

// {c}: the set of the one index of enclosing loop L.
template <int L>
struct OnlySet {
  template <class C>
  static constexpr bool Texts() {
    return !std::is_integral_v<std::decay_t<decltype(get<L>(std::declval<const C&>().loops))>>;
  }
  template <class C>
  QV_SetValue value(const C& c) const {
    if constexpr (Texts<C>()) {
      QV_StrSetValue v;
      v += get<L>(c.loops);
      return v;
    } else {
      QV_IntSetValue v;
      v += get<L>(c.loops);
      return v;
    }
  }
};
template <int L>
constexpr OnlySet<L> Only(LoopIndex<L>) {
  return {};
}
// {c} * B, with {c} on the left.
template <int L, class B>
struct ProductSet<OnlySet<L>, B> {
  static constexpr bool descriptor = true;
  OnlySet<L> a;
  B b;
  template <class C>
  QV_SetValue value(const C& c) const {
    QV_SetValue v = a.value(c);
    if constexpr (OnlySet<L>::template Texts<C>()) {
      QV_StrSetValue s(v);
      s *= b.value(c);
      return s;
    } else {
      QV_IntSetValue s(v);
      s *= b.value(c);
      return s;
    }
  }
  template <class C, class F>
  int each(const C& c, F&& f) const {
    return EachOfValue<OnlySet<L>::template Texts<C>()>(value(c), c, f);
  }
};

// A less one member: key takes the model and answers the member's text
// (nothing is taken away for an empty text).
template <class A, class Key>
struct WithoutSet {
  static constexpr bool descriptor = true;
  static constexpr bool texts = true;
  A a;
  Key key;
  template <class C>
  QV_SetValue value(const C& c) const {
    QV_StrSetValue v(a.value(c));
    const auto member = key(c.self);
    if (!member.empty()) v -= member.c_str();
    return v;
  }
  template <class C, class F>
  int each(const C& c, F&& f) const {
    return EachOfItsValue(*this, c, f);
  }
};
template <class A, class Key>
constexpr auto Without(A a, Key key) {
  return WithoutSet<A, Key>{a, key};
}

// A less B's members (sets of texts), in A's order.
template <class A, class B>
struct DifferenceSet {
  static constexpr bool descriptor = true;
  static constexpr bool texts = true;
  A a;
  B b;
  template <class C>
  QV_SetValue value(const C& c) const {
    QV_StrSetValue v(a.value(c));
    v -= b.value(c);
    return v;
  }
  template <class C, class F>
  int each(const C& c, F&& f) const {
    return EachOfItsValue(*this, c, f);
  }
};
template <class A, class B>
constexpr auto Minus(A a, B b) {
  return DifferenceSet<A, B>{a, b};
}

// The set of a stored list text ("0", "A\"B\"").
struct StoredTextSet {
  static constexpr bool descriptor = true;
  static constexpr bool texts = true;
  const char* stored;
  template <class C>
  QV_SetValue value(const C&) const {
    return QV_StrSetValue(stored);
  }
  template <class C, class F>
  int each(const C& c, F&& f) const {
    return EachOfItsValue(*this, c, f);
  }
};
constexpr auto StoredTexts(const char* stored) {
  return StoredTextSet{stored};
}

// A with B's members added by the host's +=.
template <class A, class B>
struct JoinedSet {
  static constexpr bool descriptor = true;
  static constexpr bool texts = A::texts;
  A a;
  B b;
  template <class C>
  QV_SetValue value(const C& c) const {
    QV_SetValue v = a.value(c);
    v += b.value(c);
    return v;
  }
  template <class C, class F>
  int each(const C& c, F&& f) const {
    return EachOfItsValue(*this, c, f);
  }
};
template <class A, class B>
constexpr auto Joined(A a, B b) {
  return JoinedSet<A, B>{a, b};
}

// A selection set: {1} while the condition holds, else empty; the index is
// the element 1 of a sub-model array.
template <class Cond>
struct SelectionSet {
  static constexpr bool descriptor = true;
  static constexpr bool texts = false;
  Cond cond;
  template <class C>
  QV_SetValue value(const C& c) const {
    return QV_IntSetValue(1, Holds(cond, c) ? 1 : 0);
  }
  template <class C, class F>
  int each(const C& c, F&& f) const {
    return Holds(cond, c) ? f(c.enter(1)) : 0;
  }
};
template <class Cond>
constexpr auto Selected(Cond cond) {
  return SelectionSet<Cond>{cond};
}

// The integers first, first + 1, ..., last.
struct Range {
  static constexpr bool descriptor = true;
  int first;
  int last;
  template <class C, class F>
  int each(const C& c, F&& f) const {
    for (int i = first; i <= last; ++i) {
      int status = f(c.enter(i));
      if (status < 0) return status;
    }
    return 0;
  }
};

// A callable taking the model and answering a descriptor or anything
// iterable.
template <class Fn>
struct ComputedSet {
  Fn fn;
  template <class C, class F>
  int each(const C& c, F&& f) const {
    auto&& set = fn(c.self);
    if constexpr (requires { set.each(c, f); }) {
      return set.each(c, f);
    } else {
      for (auto&& index : set) {
        int status = f(c.enter(index));
        if (status < 0) return status;
      }
      return 0;
    }
  }
};

template <class T>
constexpr auto AsSet(T set) {
  if constexpr (requires { T::descriptor; })
    return set;
  else
    return ComputedSet<T>{set};
}

}  // namespace brindle::st
