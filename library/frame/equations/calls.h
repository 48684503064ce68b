// Procedure statements: a call of an external routine through a procedure
// declaration class (frame/procedures/procedure_template.h), written once
// in a statement table beside the plain equations.
//
//   Call<QVProc_PFLASH, 139914408>(var(&S::T), var(&S::P),
//                                  Elements(Strings(&S::ComponentList), var(at<0>(&S::Z))),
//                                  ..., var(&S::VF))
//       .Mode(5).Flag(1).WithList(path(&S::ComponentList))
//
// Arguments, in the declaration's order, inputs then outputs:
//   var(...)              a scalar variable or parameter
//   Elements(set, x)      an array over a set, one element per member in the
//                         set's order; x sees the member as the index of one
//                         more loop. Elements(a, b, x) is a two-dimensional
//                         array, b's members inside a's.
//   3, 1.5, "TEXT"        a constant input
//   ix<L>                 the member of enclosing loop L as a constant input
// The call takes one statement number: its equations are named after its
// label (.Label("Rig_MW_liq")) or, without one, after the number
// ("QV_Eqn<n>[o]", "QV_Eqn<n>[o_k]"). Mode, pattern flag and component list
// default to 0, 0 and none.
//
// Each walk of the protocol has a hook for it (protocol.h):
// SetUpEquations builds the declaration on the stack and adds its
// NZAndEqnContribution to the model's tally; JacPattern makes it in host
// memory, gives the arguments twice and registers its equations; Residuals
// and Jacobian find the registered object through the host.
#pragma once

#include <type_traits>

#include "frame/equations/expressions.h"

class QV_COMPONENTLISTNAME;
template <class P, int nIn, int nOut, int nDimSlots, class Base, int Level>
class QV_ProcedureTemplate;

namespace brindle::st {

// An array argument over sets: one dimension per set.
template <class X, class... Sets>
struct ElementsArg {
  Tuple<Sets...> sets;
  X x;
};
template <class... A>
constexpr auto Elements(A... a) {
  static_assert(sizeof...(A) >= 2, "Elements takes one or more sets and the element");
  const auto all = MakeTuple(a...);
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    using X = std::remove_cvref_t<decltype(get<sizeof...(A) - 1>(all))>;
    return ElementsArg<X, decltype(AsSet(get<I>(all)))...>{{{AsSet(get<I>(all))}...}, get<sizeof...(A) - 1>(all)};
  }(std::make_index_sequence<sizeof...(A) - 1>{});
}

// Passing one argument to declaration d; negative when an element the
// argument names does not exist.
template <class C, class D, class... H>
int PassArgument(const C& c, D& d, const Var<H...>& v) {
  QV_VarParam* p = v.address(c);
  if (p == nullptr) return kMissingElement;
  d.Argument(*p);
  return 0;
}
template <class C, class D, int L>
int PassArgument(const C& c, D& d, LoopIndex<L>) {
  const auto& member = get<L>(c.loops);
  if constexpr (std::is_integral_v<std::decay_t<decltype(member)>>)
    d.Argument(static_cast<int>(member));
  else
    d.Argument(static_cast<const char*>(member));
  return 0;
}
template <class C, class D, class T>
  requires(std::is_arithmetic_v<T> || std::is_same_v<T, const char*>)
int PassArgument(const C&, D& d, T value) {
  if constexpr (std::is_same_v<T, const char*>)
    d.Argument(value);
  else if constexpr (std::is_integral_v<T>)
    d.Argument(static_cast<int>(value));
  else
    d.Argument(static_cast<double>(value));
  return 0;
}

// The number of members of a set in context c.
template <class C, class Set>
int Size(const C& c, const Set& set) {
  int n = 0;
  set.each(c, [&](const auto&) {
    ++n;
    return 0;
  });
  return n;
}

template <std::size_t I, class C, class D, class E>
int PassElements(const C& c, D& d, const E& e) {
  if constexpr (I == kTupleSize<decltype(e.sets)>) {
    QV_VarParam* p = e.x.address(c);
    if (p == nullptr) return kMissingElement;
    d.Element(*p);
    return 0;
  } else {
    return get<I>(e.sets).each(c, [&](const auto& inner) { return PassElements<I + 1>(inner, d, e); });
  }
}
template <class C, class D, class X, class... Sets>
int PassArgument(const C& c, D& d, const ElementsArg<X, Sets...>& e) {
  d.Argument();
  Apply([&](const auto&... set) { (d.SetDimensionSize(Size(c, set)), ...); }, e.sets);
  return PassElements<0>(c, d, e);
}

// The number of output values of one argument: one for a variable, one per
// element of an array, none for a constant.
template <class C, class... H>
int OutputValues(const C&, const Var<H...>&) {
  return 1;
}
template <class C, class X, class... Sets>
int OutputValues(const C& c, const ElementsArg<X, Sets...>& e) {
  return Apply([&](const auto&... set) { return (1 * ... * Size(c, set)); }, e.sets);
}
template <class C, class T>
int OutputValues(const C&, const T&) {
  return 0;
}
// The number of outputs of a declaration class.
template <class P, int nIn, int nOut, int nDimSlots, class Base, int Level>
constexpr int OutputsOf(const QV_ProcedureTemplate<P, nIn, nOut, nDimSlots, Base, Level>*) {
  return nOut;
}

// The component list a call is given: none, or a member reached by path.
struct NoList {
  template <class C>
  static QV_COMPONENTLISTNAME* list(const C&) {
    return nullptr;
  }
};
template <class P>
struct ListAt {
  P where;
  template <class C>
  QV_COMPONENTLISTNAME* list(const C& c) const {
    return where.object(c);
  }
};

template <class Decl, int CallId, class ListOf, class... A>
struct ProcedureStatement {
  using Declaration = Decl;
  static constexpr int numbers = 1;
  static constexpr int callId = CallId;
  Tuple<A...> args;
  int mode = 0;
  int flag = 0;
  ListOf list{};
  const char* label = nullptr;  // none: "QV_Eqn<n>"

  template <int N>
  static constexpr bool NumbersHold() {
    return true;
  }
  template <class C, class W>
  int walk(const C& c, W& w, int n) const {
    return w.procedure(c, *this, n);
  }

  // The declaration object, built with the construct-now flag.
  template <class C>
  Decl make(const C& c, bool now) const {
    if constexpr (std::is_same_v<ListOf, NoList>)
      return Decl(now, mode);
    else
      return Decl(now, mode, list.list(c));
  }
  template <class C>
  Decl* allocate(const C& c, void* block) const {
    if constexpr (std::is_same_v<ListOf, NoList>)
      return new (block) Decl(false, mode);
    else
      return new (block) Decl(false, mode, list.list(c));
  }
  // The number of equations the call registers in context c: its output
  // values (the last arguments).
  template <class C>
  int equations(const C& c) const {
    constexpr int outputs = OutputsOf(static_cast<const Decl*>(nullptr));
    constexpr int first = static_cast<int>(sizeof...(A)) - outputs;
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
      return (0 + ... + OutputValues(c, get<static_cast<std::size_t>(first) + I>(args)));
    }(std::make_index_sequence<outputs>{});
  }
  // Gives every argument once, in order; negative when one is missing.
  template <class C>
  int pass(const C& c, Decl& d) const {
    return Apply(
        [&](const auto&... a) {
          int status = 0;
          (void)(((status = PassArgument(c, d, a)) >= 0) && ...);
          return status;
        },
        args);
  }

  constexpr ProcedureStatement Mode(int m) const {
    ProcedureStatement s = *this;
    s.mode = m;
    return s;
  }
  constexpr ProcedureStatement Flag(int f) const {
    ProcedureStatement s = *this;
    s.flag = f;
    return s;
  }
  constexpr ProcedureStatement Label(const char* text) const {
    ProcedureStatement s = *this;
    s.label = text;
    return s;
  }
  template <class... H>
  constexpr auto WithList(Path<H...> where) const {
    return ProcedureStatement<Decl, CallId, ListAt<Path<H...>>, A...>{args, mode, flag, {where}, label};
  }
};

template <class Decl, int CallId, class... A>
constexpr auto Call(A... args) {
  return ProcedureStatement<Decl, CallId, NoList, A...>{Tuple<A...>{{args}...}};
}

}  // namespace brindle::st
