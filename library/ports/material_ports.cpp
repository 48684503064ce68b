/*
 * Supplies the default values and bounds of the material ports, then generates the definitions of
 * the whole family from the list that also declares its classes. The defaults are constant tables,
 * one specialisation of Tables for each port. The three reverse-flow ports share one template
 * because they add the same members to different bases.
 */
#include "ports/material_ports.h"

#include "types/parameters/sets.h"

using namespace brindle::st;

namespace {
// Each component's equal share of the port's component list.
constexpr auto evenShare = [](auto& port) {
  // Four components get 0.25 each. The loop in EvenComposition runs over the same list, so with no
  // components there is nothing to divide.
  return 1.0 / brindle::SetElementCount((*port.ComponentList).v());
};

// Z(c) = 1 / n for each component c.
template <class P, auto Array>
constexpr auto EvenComposition() {
  return ForEvery(Strings(&P::ComponentList), Set(var(at<0>(Array)), evenShare));
}

// The reverse-flow ports: AVREV = 1, ZREV(c) = 1 / n, and F may turn
// negative.
template <class P>
struct ReverseFlowTables : brindle::NoTables {
  static constexpr auto assignments = Assignments(  //
      Set(var(&P::AVREV), 1.0),                     //
      EvenComposition<P, &P::ZREV>(),              //
      Lower(var(&P::F), -1e8));
};
}  // namespace

template <>
struct brindle::Tables<QV_MAINPORT> : brindle::NoTables {
  static constexpr auto assignments = Assignments(EvenComposition<QV_MAINPORT, &QV_MAINPORT::Z>());
};
template <>
struct brindle::Tables<QV_MOLEFRACTIONPORT> : brindle::NoTables {};
template <>
struct brindle::Tables<QV_MATERIALPORT> : brindle::NoTables {
  static constexpr auto assignments = Assignments(Set(var(&QV_MATERIALPORT::AV), 1.0));
};
template <>
struct brindle::Tables<QV_MATERIALPORTR> : brindle::NoTables {
  static constexpr auto assignments = Assignments(Set(var(&QV_MATERIALPORTR::SLIP), 1.0));
};
template <>
struct brindle::Tables<QV_MATERIALPORTRP> : brindle::NoTables {
  using P = QV_MATERIALPORTRP;
  // RSET is also the set W is dimensioned over, so the bound reaches each element of W.
  static constexpr auto assignments = Assignments(ForEvery(Integers(&P::RSET), Lower(var(at<0>(&P::W)), -1)));
};
template <>
struct brindle::Tables<QV_MATERIALPORTRPREV> : ReverseFlowTables<QV_MATERIALPORTRPREV> {};
template <>
struct brindle::Tables<QV_MATERIALPORTRREV> : ReverseFlowTables<QV_MATERIALPORTRREV> {};
template <>
struct brindle::Tables<QV_MATERIALPORTREV> : ReverseFlowTables<QV_MATERIALPORTREV> {};
template <>
struct brindle::Tables<QV_MATERIALPORTREV_EXT> : brindle::NoTables {};
template <>
struct brindle::Tables<QV_MATERIALPORT_EXT> : brindle::NoTables {};
template <>
struct brindle::Tables<QV_MOLEFRACTIONPORT_SI> : brindle::NoTables {
  static constexpr auto assignments =
      Assignments(Set(var(&QV_MOLEFRACTIONPORT_SI::EXPORTAS), "MoleFractionPort"));
};

// Kept below the tables, since a specialisation must be declared before any code that would
// instantiate it.
BRINDLE_MATERIAL_PORTS(BRINDLE_PORT_DEFINITIONS)
