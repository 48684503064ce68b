// What the property models share: switch tests, statements that only some
// types of a family have, and the default assignments of the family
// (globals from the catalogue, one over the number of components).
#pragma once

#include <string>
#include <type_traits>

#include "frame/assignments.h"
#include "frame/equations/statements.h"
#include "frame/print.h"
#include "types/parameters/globals.h"
#include "types/parameters/sets.h"

// The terms of a liquid's and a vapour's properties (the members of
// BRINDLE_PROPS_TWO_PHASE and the liquid mass density), declared in the
// scope of the function that builds a table over type S.
#define BRINDLE_TWO_PHASE_TERMS(S)                    \
  constexpr auto HL = brindle::st::var(&S::HL);       \
  constexpr auto HV = brindle::st::var(&S::HV);       \
  constexpr auto RHOL = brindle::st::var(&S::RHOL);   \
  constexpr auto RHOV = brindle::st::var(&S::RHOV);   \
  constexpr auto RHOML = brindle::st::var(&S::RHOML); \
  constexpr auto MWL = brindle::st::var(&S::MWL);     \
  constexpr auto MWV = brindle::st::var(&S::MWV)

// The terms of a vapour-liquid-liquid flash's state, phase properties,
// phase factors, liquid locks and parameter-block handle, declared in the
// scope of the function that builds a table over type S.
#define BRINDLE_THREE_PHASE_TERMS(S)                        \
  constexpr auto T = brindle::st::var(&S::T);               \
  constexpr auto P = brindle::st::var(&S::P);               \
  constexpr auto VF = brindle::st::var(&S::VF);             \
  constexpr auto LF1 = brindle::st::var(&S::LF1);           \
  constexpr auto LF2 = brindle::st::var(&S::LF2);           \
  constexpr auto HV = brindle::st::var(&S::HV);             \
  constexpr auto HL1 = brindle::st::var(&S::HL1);           \
  constexpr auto HL2 = brindle::st::var(&S::HL2);           \
  constexpr auto RHOV = brindle::st::var(&S::RHOV);         \
  constexpr auto RHOL1 = brindle::st::var(&S::RHOL1);       \
  constexpr auto RHOL2 = brindle::st::var(&S::RHOL2);       \
  constexpr auto RHOML1 = brindle::st::var(&S::RHOML1);     \
  constexpr auto RHOML2 = brindle::st::var(&S::RHOML2);     \
  constexpr auto MWV = brindle::st::var(&S::MWV);           \
  constexpr auto MWL1 = brindle::st::var(&S::MWL1);         \
  constexpr auto MWL2 = brindle::st::var(&S::MWL2);         \
  constexpr auto VFACTOR = brindle::st::var(&S::VFACTOR);   \
  constexpr auto L1FACTOR = brindle::st::var(&S::L1FACTOR); \
  constexpr auto L2FACTOR = brindle::st::var(&S::L2FACTOR); \
  constexpr auto ZFACTOR = brindle::st::var(&S::ZFACTOR);   \
  constexpr auto LOCK1 = brindle::st::var(&S::LOCK1);       \
  constexpr auto LOCK2 = brindle::st::var(&S::LOCK2);       \
  constexpr auto DSID = brindle::st::var(&S::DSID)

// The per-component terms of the two liquids and the vapour (element of
// loop 0) and their arrays over the component list CL.
#define BRINDLE_THREE_PHASE_COMPONENT_TERMS(S, CL)                                    \
  constexpr auto Yi = brindle::st::var(brindle::st::at<0>(&S::Y));                  \
  constexpr auto X1i = brindle::st::var(brindle::st::at<0>(&S::X1));                \
  constexpr auto X2i = brindle::st::var(brindle::st::at<0>(&S::X2));                \
  constexpr auto EFF1i = brindle::st::var(brindle::st::at<0>(&S::EFF1));            \
  constexpr auto EFF2i = brindle::st::var(brindle::st::at<0>(&S::EFF2));            \
  constexpr auto RESIDi = brindle::st::var(brindle::st::at<0>(&S::RESID));          \
  constexpr auto Y_ = brindle::st::Elements(CL, Yi);                                 \
  constexpr auto X1_ = brindle::st::Elements(CL, X1i);                               \
  constexpr auto X2_ = brindle::st::Elements(CL, X2i);                               \
  constexpr auto K1_ = brindle::st::Elements(CL, brindle::st::var(brindle::st::at<0>(&S::K1))); \
  constexpr auto K2_ = brindle::st::Elements(CL, brindle::st::var(brindle::st::at<0>(&S::K2)))

namespace brindle::props {

// Whether a switch (a text parameter, or a link to one) holds text,
// ignoring case; an unlinked switch holds nothing.
template <class M>
bool TextIs(M& member, const char* text) {
  auto* p = brindle::st::Through(member);
  return p != nullptr && XJValue::CompareCI(p->String(), text) == 0;
}

// No statement: what a variant leaves out.
struct Nothing {
  static constexpr int numbers = 0;
  template <int N>
  static constexpr bool NumbersHold() {
    return true;
  }
  template <class C, class W>
  int walk(const C& c, W&, int) const {
    return *c.status;
  }
};
template <bool Present, class S>
constexpr auto Only(S s) {
  if constexpr (Present)
    return s;
  else
    return Nothing{};
}
// Statements over members that only some types have: make(types) builds
// them for the type (types::type) and its call identifiers (types::ids),
// and is called only where they are present.
template <class S, class Ids>
struct TypeAndIds {
  using type = S;
  using ids = Ids;
};
template <bool Present, class S, class Ids, class Make>
constexpr auto OnlyWith(Make make) {
  if constexpr (Present)
    return make(TypeAndIds<S, Ids>{});
  else
    return Nothing{};
}

// The property mode and the polymer switch of every property model.
inline constexpr auto rigorous = [](auto& m) { return TextIs(m.PROPMODE, "Rigorous"); };
inline constexpr auto noPolymer = [](auto& m) { return TextIs(m.POLYMERPROP, "No"); };

// A phase's molar density from its mass density: RHOML / MW = RHOL, both
// sides scaled by 0.05.
template <class RHOML, class MW, class RHOL>
constexpr auto MolarDensity(const char* label, RHOML rhoml, MW mw, RHOL rhol) {
  return st::Eq(label, 0.05 * rhoml / mw, 0.05 * rhol);
}

// A call that takes the model's component list, and one that takes none.
template <class D, int Id, class S, class... A>
constexpr auto Listed(const char* label, A... args) {
  return st::Call<D, Id>(args...).Label(label).WithList(st::path(&S::ComponentList));
}
template <class D, int Id, class... A>
constexpr auto Unlisted(const char* label, A... args) {
  return st::Call<D, Id>(args...).Label(label);
}

// No assignment: what a type of a family leaves out.
struct NoAssignment {
  static constexpr int numbers = 0;
  template <class C>
  void run(const C&, int) const {}
};
template <bool Present, class S>
constexpr auto OnlyAssigned(S s) {
  if constexpr (Present)
    return s;
  else
    return NoAssignment{};
}

// Assignments over members that only some types of a family have:
// make(types) builds them for the type (types::type), and is called only
// where they are present.
template <bool Present, class S, class Make>
constexpr auto OnlyAssignedWith(Make make) {
  if constexpr (Present)
    return make(TypeAndIds<S, void>{});
  else
    return NoAssignment{};
}

// The sum of the current values of an array's elements over the model's
// component list, from 0 in the set's order (0 for an array that is not
// linked; elements the array lacks add nothing).
template <auto Member, class M>
double SumOver(M& m) {
  auto* array = st::Through(m.*Member);
  double sum = 0.0;
  if (array == nullptr) return sum;
  QV_StringSetIter it{QV_SetValue(m.ComponentList.v())};
  while (it.Next())
    if (auto* element = st::ElementOf(*array, it.fv())) sum += element->fv();
  return sum;
}

// The global's catalogue value, assigned through the type's link.
template <const GlobalRow& Row, class Target>
constexpr auto CatalogueValue(Target target) {
  if constexpr (Row.value.kind == GlobalValue::Text)
    return st::Set(target, Row.value.text);
  else if constexpr (Row.value.kind == GlobalValue::Real)
    return st::Set(target, Row.value.real);
  else if constexpr (Row.value.kind == GlobalValue::Integer)
    return st::Set(target, Row.value.integer);
  else if constexpr (Row.value.kind == GlobalValue::Logical)
    return st::Set(target, Row.value.logical);
  else if constexpr (Row.value.kind == GlobalValue::Set)
    return st::Set(target, st::TextSet{Row.value.text});
  else
    static_assert(Row.value.kind != GlobalValue::Computed, "a global whose value its type computes");
}

// 1 / the number of the model's components, read for each element.
inline constexpr auto oneOverComponents = [](auto& m) {
  return 1.0 / brindle::SetElementCount(m.ComponentList.v());
};
// The text, or the real value, of a linked global or parameter.
template <auto Member>
constexpr auto textOf = [](auto& m) { return (*(m.*Member)).String(); };
template <auto Member>
constexpr auto valueOf = [](auto& m) { return static_cast<double>((*(m.*Member)).fv()); };
// The set value of an option of the model's component list.
inline constexpr auto componentListOption = [](const char* name) {
  return [name](auto& m) -> const XJValue& { return (*m.ComponentList.OptionArray())(name).v(); };
};

// A statement count an assignment table keeps taken without assigning
// anything (a type of a family that leaves those statements out).
template <int N>
struct Skipped {
  static constexpr int numbers = N;
  template <class C>
  void run(const C&, int) const {}
};

// Whether every link of a model on its enclosing model's state resolves,
// and the report that names those that do not.
template <auto... Links>
struct AllLinked {
  template <class M>
  bool operator()(M& m) const {
    return ((st::Through(m.*Links) != nullptr) && ...);
  }
};
template <auto... Links>
struct ReportUnlinked {
  template <class M>
  void operator()(M& m) const {
    std::string names;
    ((st::Through(m.*Links) == nullptr ? (void)(names += (names.empty() ? "" : ", ") + std::string((m.*Links).Name()))
                                       : (void)0),
     ...);
    std::string identity = M::QV_ContainerId();
    const auto first = identity.find(' ') + 1;
    XjPrint(-1, "%s: the links %s resolve to no property of an enclosing model; its equations need them\n",
            identity.substr(first, identity.find('\t') - first).c_str(), names.c_str());
  }
};

}  // namespace brindle::props
