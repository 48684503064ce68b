// Assignment tables: the default values and specifications a model type
// assigns, written once. Statements are numbered from 1 in table order,
// every branch of a choice included, so a statement keeps its number
// whichever branch runs.
//
//   constexpr auto kAssignments = Assignments(
//       Set(SPEED, 3600),
//       Choose(inletUnconnected, Then(Fix(W)), Else(Free(W))));
#pragma once

#include <tuple>

#include "frame/equations/statements.h"
#include "hlxexp/value.h"

namespace brindle::st {

template <class Self>
struct AssignCtx {
  Self& self;
  unsigned int context;
  unsigned int level;
  std::tuple<> loops;
  int* status;
  void fail(int code) const {
    if (*status >= 0) *status = code;
  }
};

// Target = value (an int is assigned as an integer value, a double as a real).
template <class Target, class V>
struct SetValue {
  static constexpr int numbers = 1;
  Target target;
  V value;
  template <class C>
  void run(const C& c, int n) const {
    QV_Value v(value, c.context, c.level, n);
    if (auto* t = target.object(c)) t->Assign(&v);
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
    QV_Value v(code, c.context, c.level, n);
    if (auto* t = target.object(c)) t->SPEC().Assign(&v);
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
    if (cond(c.self))
      then.run(c, n);
    else
      otherwise.run(c, n + A::numbers);
  }
};

template <class T, class V>
constexpr auto Set(T target, V value) {
  return SetValue<T, V>{target, value};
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
template <class... S>
constexpr auto Assignments(S... s) {
  return Block<List<S...>>{MakeList(s...)};
}

template <class Self, const auto& Table>
void RunAssignments(Self& self, int level, int context) {
  int status = 0;
  AssignCtx<Self> c{self, static_cast<unsigned int>(context), static_cast<unsigned int>(level), {}, &status};
  Table.run(c, 1);
}

}  // namespace brindle::st
