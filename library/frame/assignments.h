// Assignment tables: the default values and specifications a model type
// assigns, written once. Statements are numbered from 1 in table order,
// every branch of a choice included, so a statement keeps its number
// whichever branch runs.
//
//   constexpr auto kAssignments = Assignments(
//       Set(SPEED, 3600),
//       Choose(inletUnconnected, Then(Fix(W)), Else(Free(W))));
//
// A value is a constant (int, double, bool, text), the set of a stored list
// text (TextSet("A\"B\"")), or a function of the model, read when its
// statement runs ([](const QV_X& m) { return QV_IntSetValue(1, m.N.fv()); }).
//
// Internal index sets are given their values by InitSet statements, which
// stand together as one run at the table's top level. The table is walked
// twice: the first walk runs every statement, the run with pass 0; the
// second runs the index-set statements alone, with pass 1, so they see
// what the statements after them assigned. Each statement keeps its number
// in both walks.
#pragma once

#include <tuple>
#include <type_traits>

#include "frame/equations/statements.h"
#include "hlxexp/value.h"

namespace brindle::st {

template <class Self>
struct AssignCtx {
  Self& self;
  unsigned int context;
  unsigned int level;
  std::tuple<> loops;
  bool secondPass = false;
};

// A set of texts given by its stored list text.
struct TextSet {
  const char* stored;
};

// The value a statement assigns, read now.
template <class V, class C>
decltype(auto) ValueNow(const V& value, const C& c) {
  if constexpr (std::is_invocable_v<const V&, decltype(c.self)>)
    return value(c.self);
  else if constexpr (std::is_same_v<V, TextSet>)
    return QV_StrSetValue(value.stored);
  else
    return (value);
}

// Target = value (an int is assigned as an integer value, a double as a
// real); an internal index set is given its value in the pass of the walk.
template <class Target, class V, bool IndexSet = false>
struct SetValue {
  static constexpr int numbers = 1;
  Target target;
  V value;
  template <int N, class C>
  void run(const C& c) const {
    if (c.secondPass && !IndexSet) return;
    QV_Value v(ValueNow(value, c), c.context, c.level, N);
    if constexpr (IndexSet)
      c.self.InitialiseInternalIndexSet(target.object(c), &v, c.secondPass ? 1 : 0);
    else
      target.object(c).Assign(&v);
  }
};

// Target's specification = code.
template <class Target>
struct SetSpec {
  static constexpr int numbers = 1;
  Target target;
  QV_SpecType code;
  template <int N, class C>
  void run(const C& c) const {
    if (c.secondPass) return;
    QV_Value v(code, c.context, c.level, N);
    target.object(c).SPEC().Assign(&v);
  }
};

template <class... S>
struct Block {
  static constexpr int numbers = (0 + ... + S::numbers);
  std::tuple<S...> body;
  template <int N, class C>
  void run(const C& c) const {
    EachNumbered<N>(body, [&]<int M>(const auto& s) { s.template run<M>(c); });
  }
};

template <class Cond, class A, class B>
struct Choice {
  static constexpr int numbers = A::numbers + B::numbers;
  Cond cond;
  A then;
  B otherwise;
  template <int N, class C>
  void run(const C& c) const {
    if (c.secondPass) return;
    if (cond(c.self))
      then.template run<N>(c);
    else
      otherwise.template run<N + A::numbers>(c);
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
template <class... S>
constexpr auto Then(S... s) {
  return Block<S...>{std::tuple<S...>(s...)};
}
template <class... S>
constexpr auto Else(S... s) {
  return Block<S...>{std::tuple<S...>(s...)};
}
template <class Cond, class A, class B>
constexpr auto Choose(Cond cond, A then, B otherwise) {
  return Choice<Cond, A, B>{cond, then, otherwise};
}
template <class... S>
constexpr auto Assignments(S... s) {
  return Block<S...>{std::tuple<S...>(s...)};
}

template <class Self, const auto& Table>
void RunAssignments(Self& self, int level, int context) {
  AssignCtx<Self> c{self, static_cast<unsigned int>(context), static_cast<unsigned int>(level), {}};
  Table.template run<1>(c);
  c.secondPass = true;
  Table.template run<1>(c);
}

}  // namespace brindle::st
