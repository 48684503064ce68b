// Assignment tables: the default values and specifications a model type
// assigns, written once. Statements are numbered from 1 in table order,
// every branch of a choice included, so a statement keeps its number
// whichever branch runs.
//
//   constexpr auto kAssignments = Assignments(
//       Set(SPEED, 3600),
//       Choose(inletUnconnected, Then(Fix(W)), Else(Free(W))));
//
// ForEvery(set, statements...) runs its statements once for each element of
// a set (the set descriptors of frame/equations/sets.h), the element being
// the loop's index ix<0> (ix<1> inside a nested loop); its statements keep
// their numbers at every element. Lower, Upper, Valid and ValueOf(target,
// value) assign a bound, the valid list or the VALUE attribute of their
// target, Record(target) sets its RECORD. A value that reads the
// loop indices is given IndexedValue(f), f taking the walk context
// (c.self, get<L>(c.loops)).
//
// A statement may fail the walk (c.fail with a negative code); the type's
// ExecuteAssignments then answers that code. An element missing from its
// array is passed over, as before.
//
// A value is a constant (int, double, bool, text), the set of a stored list
// text (TextSet{"A\"B\""}), or a function of the model, read when its
// statement runs ([](QV_X& m) { return QV_IntSetValue(1, (*m.N).fv()); });
// a function that answers std::optional skips its statement when it answers
// none (a value read from an element that does not exist). A choice's
// condition takes the model or, WithIndices, the walk context.
//
// Internal index sets are given their values by InitSet statements, which
// stand together as one run at the table's top level. The table is walked
// twice: the first walk runs every statement, the run with pass 0; the
// second runs the index-set statements alone, with pass 1, so they see
// what the statements after them assigned. Each statement keeps its number
// in both walks.
#pragma once

#include <optional>
#include <type_traits>

#include "frame/equations/sets.h"
#include "frame/equations/statements.h"
#include "hlxexp/array.h"
#include "hlxexp/value.h"
#include "hlxexp/wrappers.h"

namespace brindle::st {

template <class Self, class... Index>
struct AssignCtx {
  Self& self;
  unsigned int context;
  unsigned int level;
  Tuple<Index...> loops;
  int* status;
  bool secondPass = false;
  template <class I>
  AssignCtx<Self, Index..., std::decay_t<I>> enter(I&& index) const {
    return {self, context, level, Append(loops, index), status, secondPass};
  }
  // The first failure counts; a missing element, which is no failure of
  // the assignments (RunAssignments), gives way to a real one after it.
  void fail(int code) const {
    if (*status >= 0 || (*status == kMissingElement && code != kMissingElement)) *status = code;
  }
};

// A set of texts given by its stored list text.
struct TextSet {
  const char* stored;
};

// A value read from the walk context.
template <class F>
struct ContextValue {
  static constexpr bool takesContext = true;
  F f;
  template <class C>
  auto operator()(const C& c) const {
    return f(c);
  }
};
template <class F>
constexpr auto IndexedValue(F f) {
  return ContextValue<F>{f};
}

template <class T>
inline constexpr bool IsOptional = false;
template <class T>
inline constexpr bool IsOptional<std::optional<T>> = true;

// The value a statement assigns, read now.
template <class V, class C>
decltype(auto) ValueNow(const V& value, const C& c) {
  if constexpr (requires { V::takesContext; })
    return value(c);
  else if constexpr (std::is_invocable_v<const V&, decltype(c.self)>)
    return value(c.self);
  else if constexpr (std::is_same_v<V, TextSet>)
    return QV_StrSetValue(value.stored);
  else
    return (value);
}

// The failure of an internal index set, or of a set a statement assigns,
// whose new members some array of the model could not make elements for: a
// later pass may make them, but the host is told of the shortage now.
inline constexpr int kFailedIndexSet = -1;
// An array a replaceable slot holds counts as the model's own.
inline bool LacksElements(QV_Container& model) {
  auto lacks = [](QV_Type* p) {
    auto* array = dynamic_cast<QV_Matrix*>(p);
    return array != nullptr && array->MissingElements() > 0;
  };
  for (QV_Type* p : model.ContainedObjects()) {
    if (lacks(p)) return true;
    if (auto* slot = dynamic_cast<QV_VirtualBase*>(p))
      for (QV_Type* held : slot->ContainedObjects())
        if (lacks(held)) return true;
  }
  return false;
}

// Target = value (an int is assigned as an integer value, a double as a
// real); an internal index set is given its value in the pass of the walk.
template <class Target, class V, bool IndexSet = false>
struct SetValue {
  static constexpr int numbers = 1;
  Target target;
  V value;
  template <class C>
  void run(const C& c, int n) const {
    if (c.secondPass && !IndexSet) return;
    // The value first, then the target: a value read through a structure
    // reference may dereference the instance that the target's reference
    // dereferences after it (the instance answers the reference last used).
    decltype(auto) now = ValueNow(value, c);
    if constexpr (IsOptional<std::remove_cvref_t<decltype(now)>>) {
      if (!now.has_value()) return;  // the value reads an element that does not exist
      assign(c, n, *now);
    } else {
      assign(c, n, now);
    }
  }
  template <class C, class Now>
  void assign(const C& c, int n, const Now& now) const {
    QV_Value v(now, c.context, c.level, n);
    auto* t = target.object(c);
    if (t == nullptr) return;
    if constexpr (IndexSet) {
      c.self.InitialiseInternalIndexSet(*t, &v, c.secondPass ? 1 : 0);
      if (LacksElements(c.self)) c.fail(kFailedIndexSet);
    } else if (t->Assign(&v) == QV_ASSIGNINCOMPLETE) {
      // A set whose arrays could not make every new element (memory short).
      c.fail(kFailedIndexSet);
    }
  }
};

// Target's specification = code.
template <class Target>
struct SetSpec {
  static constexpr int numbers = 1;
  Target target;
  QV_SpecType code;
  template <class C>
  void run(const C& c, int n) const {
    if (c.secondPass) return;
    QV_Value v(code, c.context, c.level, n);
    if (auto* t = target.object(c)) t->SPEC().Assign(&v);
  }
};

// An attribute of target (its lower or upper bound, its valid list) = value.
template <class Target, class V, class Attribute>
struct SetAttribute {
  static constexpr int numbers = 1;
  Target target;
  V value;
  Attribute attribute;
  template <class C>
  void run(const C& c, int n) const {
    if (c.secondPass) return;
    QV_Value v(ValueNow(value, c), c.context, c.level, n);
    if (auto* t = target.object(c)) attribute(*t).Assign(&v);
  }
};
inline constexpr auto lowerOf = [](auto& t) -> auto& { return t.LOWER(); };
inline constexpr auto upperOf = [](auto& t) -> auto& { return t.UPPER(); };
inline constexpr auto validOf = [](auto& t) -> auto& { return t.VALID(); };
inline constexpr auto recordOf = [](auto& t) -> auto& { return t.RECORD(); };
inline constexpr auto valueAttributeOf = [](auto& t) -> auto& { return t.VALUE(); };

template <class Set, class Body>
struct AssignLoop {
  static constexpr int numbers = Body::numbers;
  Set set;
  Body body;
  template <class C>
  void run(const C& c, int n) const {
    if (c.secondPass) return;
    set.each(c, [&](const auto& inner) {
      body.run(inner, n);
      return 0;
    });
  }
};

template <class Body>
struct Block {
  static constexpr int numbers = Body::numbers;
  Body body;
  template <class C>
  void run(const C& c, int n) const {
    body.each(n, [&](const auto& s, int m, int) {
      s.run(c, m);
      return 0;
    });
  }
};

template <class Cond, class A, class B>
struct Choice {
  static constexpr int numbers = A::numbers + B::numbers;
  Cond cond;
  A then;
  B otherwise;
  template <class C>
  void run(const C& c, int n) const {
    if (c.secondPass) return;
    if (Holds(cond, c))
      then.run(c, n);
    else
      otherwise.run(c, n + A::numbers);
  }
};

template <class T, class V>
constexpr auto Set(T target, V value) {
  return SetValue<T, V>{target, value};
}
template <class T, class V>
constexpr auto InitSet(T target, V value) {
  return SetValue<T, V, true>{target, value};
}
template <class T>
constexpr auto Spec(T target, QV_SpecType code) {
  return SetSpec<T>{target, code};
}
template <class T>
constexpr auto Fix(T target) {
  return SetSpec<T>{target, QV_SPECFIXED};
}
template <class T>
constexpr auto Free(T target) {
  return SetSpec<T>{target, QV_SPECFREE};
}
template <class T, class V>
constexpr auto Lower(T target, V value) {
  return SetAttribute<T, V, decltype(lowerOf)>{target, value, lowerOf};
}
template <class T, class V>
constexpr auto Upper(T target, V value) {
  return SetAttribute<T, V, decltype(upperOf)>{target, value, upperOf};
}
template <class T, class V>
constexpr auto Valid(T target, V value) {
  return SetAttribute<T, V, decltype(validOf)>{target, value, validOf};
}
// The target's VALUE attribute (the value of a variable or parameter, as
// the host's attribute accessor reaches it).
template <class T, class V>
constexpr auto ValueOf(T target, V value) {
  return SetAttribute<T, V, decltype(valueAttributeOf)>{target, value, valueAttributeOf};
}
// The host records the target's values over a run.
template <class T>
constexpr auto Record(T target) {
  return SetAttribute<T, bool, decltype(recordOf)>{target, true, recordOf};
}
template <class Set, class... S>
constexpr auto ForEvery(Set set, S... s) {
  auto body = Block<List<S...>>{MakeList(s...)};
  return AssignLoop<decltype(AsSet(set)), decltype(body)>{AsSet(set), body};
}
template <class... S>
constexpr auto Then(S... s) {
  return Block<List<S...>>{MakeList(s...)};
}
template <class... S>
constexpr auto Else(S... s) {
  return Block<List<S...>>{MakeList(s...)};
}
template <class Cond, class A, class B>
constexpr auto Choose(Cond cond, A then, B otherwise) {
  return Choice<Cond, A, B>{cond, then, otherwise};
}
// The statements of the first (condition, Then(...)) pair whose condition
// holds; none holding, nothing runs.
template <class Cond, class Body, class... Rest>
constexpr auto FirstOf(Cond cond, Body body, Rest... rest) {
  if constexpr (sizeof...(Rest) == 0)
    return Choose(cond, body, Else());
  else
    return Choose(cond, body, Else(FirstOf(rest...)));
}
// The statements, only where the condition holds.
template <class Cond, class... St>
constexpr auto Provided(Cond cond, St... st) {
  return Choose(cond, Then(st...), Else());
}
template <class... S>
constexpr auto Assignments(S... s) {
  return Block<List<S...>>{MakeList(s...)};
}

// The walk's failure code, or 0 (a missing element is no failure here).
template <class Self, const auto& Table>
int RunAssignments(Self& self, int level, int context) {
  int status = 0;
  AssignCtx<Self> c{self, static_cast<unsigned int>(context), static_cast<unsigned int>(level), {}, &status};
  Table.run(c, 1);
  c.secondPass = true;
  Table.run(c, 1);
  return status == kMissingElement ? 0 : status;
}

}  // namespace brindle::st
