#pragma once
// The phase models of internal.h at one temperature, in plain doubles, for
// the flashes' iterations: the NRTL parameters and their temperature
// derivatives, the vapour pressures and the pure-component enthalpies are
// computed once per temperature, so that activity coefficients, K-values
// and enthalpies at that temperature cost no exponential of a parameter,
// and their derivatives come in closed form instead of one forward pass per
// direction. The NRTL sums run only over the pairs with parameters.
#include <cstddef>
#include <vector>

#include "internal.h"

namespace propsys {

// A liquid of composition x at the temperature: ln gamma and, when asked,
// the derivatives that the flash equations need.
struct LiquidState {
  std::vector<double> lg;     // ln gamma
  std::vector<double> lg_t;   // d ln gamma / dT
  std::vector<double> lg_x;   // n x n: d ln gamma_i / dx_l, row i
  double h = 0;               // molar enthalpy (J/mol)
  double h_t = 0;             // dh/dT
  std::vector<double> h_x;    // dh/dx_l
};

class AtTemperature {
 public:
  AtTemperature(const System::Impl& m, double t);
  // Moves to another temperature, keeping the storage.
  void at(double t);
  double t() const { return t_; }

  // ln gamma of the liquid x (zero without NRTL pairs).
  void ln_gamma(const double* x, double* out) const;
  // K-values y/x = gamma Psat / P against the liquid x (0 for non-volatiles).
  void k_values(double p, const double* x, double* k) const;
  // ln Psat (Pa) of a volatile component and its temperature derivative.
  double ln_psat(std::size_t i) const { return lnps_[i]; }
  double ln_psat_t(std::size_t i) const { return lnps_t_[i]; }
  // Molar enthalpies (J/mol) of a vapour y and of a liquid x.
  double vapour_enthalpy(const double* y) const;
  double liquid_enthalpy(const double* x) const;
  // Ideal-gas enthalpy of a component and its heat capacity.
  double h_ig(std::size_t i) const { return hig_[i]; }
  double cp_ig(std::size_t i) const { return cpig_[i]; }

  // Whether a component is in a pair with parameters: the others have one
  // ln gamma between them at any composition.
  bool paired(std::size_t i) const { return paired_[i]; }
  // The least tau of any component against component i (0 if none is
  // below): ln gamma_i's share of G^E/RT, a weighted mean of tau_ki over k
  // (tau_ii = 0), is never below it, so that G^E/RT >= sum_i x_i least_tau(i)
  // at every composition.
  double least_tau(std::size_t i) const { return least_tau_[i]; }

  // The liquid x: ln gamma always; its temperature derivatives when
  // `thermal`, its composition derivatives when `composition`, and the
  // enthalpy with its derivatives when `thermal` and `enthalpy`.
  void liquid(const double* x, bool thermal, bool composition, bool enthalpy, LiquidState& out) const;

 private:
  using D = Dual<double>;
  using DD = Dual<Dual<double>>;
  // ln gamma over parameters of scalar type S (D carries d/dT); fills
  // 1/den_j and eps_j = num_j / den_j.
  template <class S> void nrtl(const S* tau, const S* g, const double* x, S* lg, S* inv, S* eps) const;
  // G^E/RT of x over parameters of scalar type S.
  template <class S> S excess_over_rt(const std::vector<S>& tau, const std::vector<S>& g, const double* x) const;
  // G^E/RT of x and its first two temperature derivatives.
  void excess(const double* x, double& gt, double& gtt) const;

  const System::Impl* m_;
  std::size_t n_;
  double t_;
  // Most pairs have no parameters (tau 0, G 1): the models run over the
  // entries (row, column) that have, with tau and G per entry.
  std::vector<std::size_t> row_, col_;
  std::vector<double> tau_, g_;
  std::vector<D> tau_d_, g_d_;             // with d/dT
  mutable std::vector<DD> tau_dd_, g_dd_;  // with two orders of d/dT, made on first use
  std::vector<double> lnps_, lnps_t_, psat_, hig_, cpig_, href_, href_t_;
  std::vector<bool> paired_;  // whether a component is in a pair with parameters
  std::vector<double> least_tau_;
  mutable std::vector<double> inv_, eps_, mm_, r_, a_;  // scratch of liquid()
  mutable std::vector<D> inv_d_, eps_d_, lg_d_;
};

}  // namespace propsys
