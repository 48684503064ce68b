/*
 * Derives per-reaction and per-component sets from the stoichiometry of an electrolyte chemistry.
 * It declares no equations; the work is an ordered list of assignments that sets defaults,
 * computes constants from XTOL, and then sorts the reactants and products of each reaction by
 * coefficient magnitude. The sort writes names into arrays indexed by reaction and component, and
 * a union function gathers each row into a set. The same two steps, taken by column, give each
 * component its reactions by way of GENARRAY. The gathering steps read what the filling steps
 * wrote, so the order must be kept.
 */
#include "kinetics/chemistry.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "frame/equations/unions.h"
#include "frame/intrinsics.h"
#include "frame/print.h"
#include "hlxexp/value.h"

using namespace brindle::st;

namespace {
using S = QV_CHEMISTRY;

bool Is(const QV_STRINGPARAMETER& p, const char* text) { return p.v().CompareCI(text) == 0; }

// The tolerances derived from XTOL need it positive: otherwise the
// statement reports it and fails the assignments.
template <class F>
constexpr auto FromTolerance(F f) {
  // Lets f see XTOL only when it is positive, since a logarithm or reciprocal of 0 is not finite.
  // With the default 1e-30 the three users give XTOL2 = 1e-60, ALOG of about -69.08 and DLOG =
  // 1e30.
  return IndexedValue([f](const auto& c) -> std::optional<double> {
    const double x = c.self.XTOL.v();
    // The negated comparison also refuses a NaN, for which x > 0 is false; x <= 0 would let it
    // through.
    if (!(x > 0)) {
      char text[96];
      std::snprintf(text, sizeof text, "%.6g", x);
      brindle::XjPrint(-1, "CHEMISTRY: XTOL must be positive, not %s\n", text);
      c.fail(-1);
      return std::nullopt;
    }
    return f(x);
  });
}

// A reactant or product c of reaction r goes to the list of its
// coefficient's magnitude (1 or 2); in a salt reaction only when it is
// neither a salt nor dissociating.
constexpr auto magnitude = [](const auto& c) {
  // Loop 0 must be the reaction and loop 1 the component. The sign is dropped, so -2 and 2 count
  // alike, and a missing entry counts as 0 and matches neither list.
  QV_REALPARAMETER* s = c.self.STOIC.At(get<0>(c.loops), get<1>(c.loops));
  return s != nullptr ? std::fabs(s->v()) : 0.0;
};
// The comparison is exact: a component with coefficient 1.5 or 3 stays in REAC or PROD but enters
// neither the magnitude 1 nor the magnitude 2 set.
constexpr auto ofMagnitude1 = WithIndices([](const auto& c) { return magnitude(c) == 1.0; });
constexpr auto ofMagnitude2 = WithIndices([](const auto& c) { return magnitude(c) == 2.0; });
constexpr auto saltReaction = WithIndices([](const auto& c) {
  QV_RXN_TYPETYPE* type = c.self.RXN_TYPE.At(get<0>(c.loops));
  return type != nullptr && Is(*type, "Salt");
});
// A component without a type entry is kept; only the two named types are dropped.
constexpr auto keptInSaltReaction = WithIndices([](const auto& c) {
  QV_CTYPETYPE* type = c.self.CTYPE.At(get<1>(c.loops));
  return type == nullptr || (!Is(*type, "Salt") && !Is(*type, "Dis"));
});
constexpr auto componentName = IndexedValue([](const auto& c) { return get<1>(c.loops); });
// Its name into ARRAY(r, c): statements (salt reaction, other reaction).
template <class A>
constexpr auto Listed(A array) {
  // For a component left out of a salt reaction the empty Else writes nothing, so its array entry
  // keeps what it held.
  auto target = var(at(array, ix<0>, ix<1>));
  return Choose(saltReaction, Then(Choose(keptInSaltReaction, Then(Set(target, componentName)), Else())),
                Else(Set(target, componentName)));
}
template <class One, class Two>
constexpr auto ByMagnitude(One one, Two two) {
  // With coefficients -1 for A and -2 for B among the reactants of an ordinary reaction, A is
  // written to the first array and B to the second.
  return Choose(ofMagnitude1, Then(Listed(one)), Else(Choose(ofMagnitude2, Then(Listed(two)), Else())));
}
// A union function's result without the empty name.
template <QV_SetValue& (S::*Union)(QV_IntegerSetIter&)>
constexpr auto Named = IndexedValue([](const auto& c) {
  // The union functions take an iterator, not a number, so the reaction is wrapped in a one-member
  // set; Next must be called once before the iterator stands on that member.
  QV_IntSetValue r;
  r += get<0>(c.loops);
  QV_IntegerSetIter it(r);
  it.Next();
  QV_StrSetValue names((c.self.*Union)(it));
  names -= "";
  return names;
});
// Here the loops are nested the other way round from the magnitude conditions: loop 0 is the
// component and loop 1 the reaction. Names are compared without regard to case, and a missing
// reactant or product list counts as empty.
constexpr auto inReaction = WithIndices([](const auto& c) {
  const int r = get<1>(c.loops);
  const char* x = get<0>(c.loops);
  QV_STRINGSET* reac = c.self.REAC.At(r);
  QV_STRINGSET* prod = c.self.PROD.At(r);
  QV_StrSetValue both(reac != nullptr ? reac->fv() : QV_SetValue());
  if (prod != nullptr) both += prod->v();
  for (int k = 0; k < both.SetSize(); ++k)
    if (XJValue::CompareCI(both.String(k), x) == 0) return true;
  return false;
});
}  // namespace

template <>
struct brindle::Tables<QV_CHEMISTRY> {
  static constexpr auto C = Strings(&S::ComponentList);
  static constexpr auto R = Integers(&S::NRXN);
  static constexpr auto equations = Table();
  // XTOL is set before the three values computed from it. In 15 to 26 the name arrays of a
  // reaction are filled before the sets gathered from them, and GENARRAY is zeroed in 27 before 28
  // marks the reactions a component takes part in.
  static constexpr auto assignments = Assignments(
      Set(var(&S::NRXN), [](S&) { return QV_IntSetValue(); }),                 // 1
      Set(var(&S::NSRXN), [](S&) { return QV_IntSetValue(); }),                // 2
      Valid(var(&S::METHOD), TextSet{"Log\"NoLog\""}), Set(var(&S::METHOD), "NoLog"),  // 3, 4
      ForEvery(C, Set(var(at(&S::CSALT, ix<0>)), 0)),                          // 5
      ForEvery(R, ForEvery(C, Set(var(at(&S::STOIC, ix<0>, ix<1>)), 0))),      // 6
      ForEvery(R, Set(var(at(&S::REAC, ix<0>)), [](S&) { return QV_StrSetValue(); })),  // 7
      ForEvery(R, Set(var(at(&S::PROD, ix<0>)), [](S&) { return QV_StrSetValue(); })),  // 8
      Set(var(&S::ESCALE), 1.0), Set(var(&S::XTOL), 1e-30),                    // 9, 10
      Set(var(&S::XTOL2), FromTolerance([](double x) { return brindle::IntrinsicSqr(x); })),  // 11
      Set(var(&S::STOL), 0.001),                                               // 12
      Set(var(&S::ALOG), FromTolerance([](double x) { return std::log(x); })),  // 13
      Set(var(&S::DLOG), FromTolerance([](double x) { return 1 / x; })),        // 14
      ForEvery(R,
               ForEvery(Strings(at(&S::REAC, ix<0>)), ByMagnitude(&S::R1ARRAY, &S::R2ARRAY)),  // 15-18
               Set(var(at(&S::R1, ix<0>)), Named<&S::UnionFn130726896>),                       // 19
               Set(var(at(&S::R2, ix<0>)), Named<&S::UnionFn130728040>),                       // 20
               ForEvery(Strings(at(&S::PROD, ix<0>)), ByMagnitude(&S::P1ARRAY, &S::P2ARRAY)),  // 21-24
               Set(var(at(&S::P1, ix<0>)), Named<&S::UnionFn130749128>),                       // 25
               Set(var(at(&S::P2, ix<0>)), Named<&S::UnionFn130750272>)),                      // 26
      ForEvery(R, ForEvery(C, Set(var(at(&S::GENARRAY, ix<0>, ix<1>)), 0))),                    // 27
      ForEvery(C,
               ForEvery(R, Choose(inReaction, Then(Set(var(at(&S::GENARRAY, ix<1>, ix<0>)),
                                                       IndexedValue([](const auto& c) { return get<1>(c.loops); }))),
                                  Else())),  // 28
               Set(var(at(&S::RXNSET, ix<0>)), IndexedValue([](const auto& c) {
                     QV_StrSetValue component;
                     component += get<0>(c.loops);
                     QV_StringSetIter it(component);
                     it.Next();
                     QV_IntSetValue reactions(c.self.UnionFn130760664(it));
                     // GENARRAY holds the reaction's own number where the component takes part and
                     // 0 elsewhere, so 0 is removed as filler. A component in reactions 1 and 3 of
                     // three has the column 1, 0, 3, which gathers to {0, 1, 3} and leaves {1, 3}.
                     // No reaction may therefore be numbered 0.
                     reactions -= 0;
                     return reactions;
                   }))));  // 29
};

namespace {
// The names in row r of array over the members of list(r).
template <long Id>
QV_SetValue& RowNames(brindle::ArrayI<QV_STRINGSET>& lists, brindle::ArrayIS<QV_STRINGPARAMETER>& array, int r) {
  // Id selects the result set, so each caller needs an Id of its own; two callers sharing one
  // would refill the same set.
  return Unite<Id>([&](auto add) {
    QV_STRINGSET* list = lists.At(r);
    if (list == nullptr) return;
    QV_StringSetIter c(list->fv());
    while (c.Next()) {
      QV_STRINGPARAMETER* name = array.At(r, c.fv());
      QV_StrSetValue one;
      // A missing entry adds the empty name, which Named takes out again before the set is stored.
      one += name != nullptr ? name->String() : "";
      add(one);
    }
  });
}
}  // namespace

QV_SetValue& QV_CHEMISTRY::UnionFn130726896(QV_IntegerSetIter& r) {
  return RowNames<130726896>(REAC, R1ARRAY, r.fv());
}
QV_SetValue& QV_CHEMISTRY::UnionFn130728040(QV_IntegerSetIter& r) {
  return RowNames<130728040>(REAC, R2ARRAY, r.fv());
}
QV_SetValue& QV_CHEMISTRY::UnionFn130749128(QV_IntegerSetIter& r) {
  return RowNames<130749128>(PROD, P1ARRAY, r.fv());
}
QV_SetValue& QV_CHEMISTRY::UnionFn130750272(QV_IntegerSetIter& r) {
  return RowNames<130750272>(PROD, P2ARRAY, r.fv());
}
// Runs down column c over all reactions in NRXN, not just those of the component, so the result
// usually includes the filler 0 that assignment 29 removes.
QV_SetValue& QV_CHEMISTRY::UnionFn130760664(QV_StringSetIter& c) {
  return Unite<130760664>([&](auto add) {
    QV_IntegerSetIter r(NRXN.fv());
    while (r.Next()) {
      QV_INTEGERPARAMETER* g = GENARRAY.At(r.fv(), c.fv());
      QV_IntSetValue one;
      one += g != nullptr ? g->v() : 0;
      add(one);
    }
  });
}

BRINDLE_CONTAINER_DEFINITIONS(CHEMISTRY, QV_CHEMISTRY_MEMBERS)
BRINDLE_EXPORT_TEMPLATE(QV_GLOBALSTRUCTUREREFNAME<QV_CHEMISTRY>)
