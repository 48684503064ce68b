#pragma once
// One component's data as the models use it, in the models' units (K, Pa,
// J/mol, m3/mol, g/mol). A group that the data does not give is marked absent.
#include <string>

namespace propsys {

enum class Kind { molecule, ion, salt };
// The state in which the formation data are given.
enum class Reference { gas, aqueous, solid };

struct Component {
  std::string name, formula;
  Kind kind = Kind::molecule;
  int charge = 0;
  double molar_mass = 0;  // g/mol

  bool has_critical = false;
  double tc = 0, pc = 0, vc = 0, omega = 0, tb = 0;  // K, Pa, m3/mol, -, K

  bool has_antoine = false;  // without it the component is non-volatile
  double ant_a = 0, ant_b = 0, ant_c = 0, ant_tmin = 0, ant_tmax = 0;  // log10 mmHg, C

  bool has_cp_ig = false;
  double cp_ig[4] = {0, 0, 0, 0};  // J/mol/K, T in K

  Reference reference = Reference::gas;
  double hf = 0, gf = 0;  // J/mol at 298.15 K

  bool has_vaporisation = false;
  double hvap = 0, hvap_t = 0;  // J/mol at K

  double v_liq = 0, v_liq_t = 0, cp_liq = 0;  // m3/mol at K, J/mol/K

  bool has_transport = false;
  double mu_a = 0, mu_b = 0;         // ln(mu / Pa s) = a + b / T
  double k_liq = 0, k_liq_t = 0, k_liq_slope = 0;  // W/m/K at K, W/m/K2
  double sigma = 0, sigma_t = 0;     // N/m at K

  std::string source_constants, source_antoine, source_cp, source_formation, source_vaporisation, source_liquid,
      source_transport;
};

}  // namespace propsys
