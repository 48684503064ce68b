#pragma once
// The one place where units change. Callers speak the modelling base units:
//   temperature C, pressure bar, molar enthalpy and Gibbs energy GJ/kmol,
//   molar entropy and heat capacity kJ/kmol/K, mass enthalpy MJ/kg, mass
//   entropy kJ/kg/K, molar density kmol/m3, mass density kg/m3, molar weight
//   kg/kmol, viscosity cP, thermal conductivity W/m/K, diffusivity cm2/s,
//   surface tension N/m.
// The models work in K, Pa, J/mol, J/mol/K, m3/mol and Pa s. Every function is
// a template over the scalar type, so derivatives pass through a conversion.
namespace propsys::units {

inline constexpr double kelvin_offset = 273.15;
inline constexpr double pascal_per_bar = 1e5;
inline constexpr double gas_constant = 8.314462618;  // J/mol/K
inline constexpr double reference_temperature = 298.15;  // K, of the formation data
inline constexpr double reference_pressure = 1e5;  // Pa, of the ideal-gas standard state
inline constexpr double pascal_per_mmhg = 133.322368;

template <class S> S kelvin(const S& t_celsius) { return t_celsius + kelvin_offset; }
template <class S> S celsius(const S& t_kelvin) { return t_kelvin - kelvin_offset; }
template <class S> S pascal(const S& p_bar) { return p_bar * pascal_per_bar; }
template <class S> S bar(const S& p_pascal) { return p_pascal / pascal_per_bar; }

// J/mol -> GJ/kmol and back.
template <class S> S gj_per_kmol(const S& j_per_mol) { return j_per_mol * 1e-6; }
template <class S> S j_per_mol(const S& gj_per_kmol) { return gj_per_kmol * 1e6; }
// J/mol/K is kJ/kmol/K: the factor is one, kept here so that the choice is seen.
template <class S> S kj_per_kmol_k(const S& j_per_mol_k) { return j_per_mol_k; }
// J/mol over g/mol is kJ/kg; MJ/kg is a thousandth of it.
template <class S, class M> S mj_per_kg(const S& j_per_mol, const M& g_per_mol) { return j_per_mol / g_per_mol * 1e-3; }
template <class S, class M> S kj_per_kg_k(const S& j_per_mol_k, const M& g_per_mol) { return j_per_mol_k / g_per_mol; }
// mol/m3 -> kmol/m3.
template <class S> S kmol_per_m3(const S& mol_per_m3) { return mol_per_m3 * 1e-3; }
// Pa s -> cP.
template <class S> S centipoise(const S& pascal_second) { return pascal_second * 1e3; }
// m2/s -> cm2/s.
template <class S> S cm2_per_s(const S& m2_per_s) { return m2_per_s * 1e4; }

}  // namespace propsys::units
