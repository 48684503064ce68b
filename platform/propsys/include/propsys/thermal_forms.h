#pragma once
// Thermal forms of the property system beyond the fluid phases: polymer-
// carrying phases, solids, non-conventional solids, pure ideal gases and
// mixtures of unknown phase.
#include <span>
#include <vector>

#include "propsys/propsys.h"

namespace propsys {

// Values only, in the base units of units.h.
//
// A polymer carried by a phase: chains (zeroth moment), segments of each
// type and second moment, all per kg of the phase.
struct PolymerMoments {
  double zmom = 0;
  std::span<const double> segments;
  double smom = 0;
};
// Enthalpy, entropy or cp of a phase carrying a polymer: the phase's own
// property at (t, p, x), plus, in the liquid, the segments' share: with
// MW the phase's molar weight, ns = MW * sum(segments) kmol of segments and
// nc = MW * zmom kmol of chains per kmol of phase, a segment heat capacity
// of polymer_segment_cp (enthalpy 0 at 25 C), and for the entropy the
// chain-length spread R nc ln(PDI), PDI = smom zmom / sum(segments)^2 (none
// when a moment is 0). The vapour carries no polymer.
inline constexpr double polymer_segment_cp = 30.0;  // kJ/kmol/K
Status polymer_property(const System& s, Property what, Phase phase, double t, double p, std::span<const double> x,
                        const PolymerMoments& polymer, double& out);
// Enthalpy, entropy or Gibbs energy of a solid phase: a mechanical mixture
// of pure solids (no mixing terms), each component at its pure reference
// of the liquid (a salt or an ion at its formation state with a constant
// heat capacity); the pressure does not enter.
Status solid_property(const System& s, Property what, double t, std::span<const double> x, double& out);
// Ideal-gas Gibbs energy of each pure component at t and the standard
// pressure (GJ/kmol); no_data for a component without an ideal-gas state.
Status ideal_gas_gibbs(const System& s, double t, std::vector<double>& out);
// Enthalpy or entropy of a mixture at (t, p): the phases of its two-phase
// flash weighted by the vapour fraction.
Status mixture_property(const System& s, Property what, double t, double p, std::span<const double> z, double& out);
// An attribute table of non-conventional components: `components` rows by
// `attributes` columns, the component index varying fastest.
struct AttributeTable {
  int components = 0, attributes = 0;
  const double* values = nullptr;
};
// Mass enthalpy (MJ/kg, 0 at 25 C) of a non-conventional solid of mass
// fractions w: sum of w_c cp_c (t - 25), cp_c from the proximate analysis
// (tables[0], weight percent of ash, fixed carbon, moisture and volatile
// matter, the order of the attribute set the library passes by default,
// PROXANALATTS, with nc_solid_cp) or nc_solid_default_cp when the component
// has none.
// Tables 1 to 3 (ultimate, sulfur and general analyses) must fit the
// components but do not enter. A table has no rows or one per component;
// other shapes are bad_input.
inline constexpr double nc_solid_cp[4] = {0.80, 0.71, 4.18, 1.75};  // kJ/kg/K
inline constexpr double nc_solid_default_cp = 1.0;                   // kJ/kg/K
Status nc_solid_enthalpy(double t, std::span<const double> w, const AttributeTable (&tables)[4], double& out);

}  // namespace propsys
