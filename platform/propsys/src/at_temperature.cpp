// The phase models at one temperature, in plain doubles with closed-form
// derivatives (at_temperature.h).
#include "at_temperature.h"

#include <algorithm>
#include <cmath>

namespace propsys {

using namespace model;

AtTemperature::AtTemperature(const System::Impl& m, double t) : m_(&m), n_(m.n) { at(t); }

void AtTemperature::at(double t) {
  const System::Impl& m = *m_;
  const std::size_t n = n_;
  t_ = t;
  row_.clear();
  col_.clear();
  tau_.clear();
  g_.clear();
  tau_d_.clear();
  g_d_.clear();
  tau_dd_.clear();
  g_dd_.clear();
  if (m.nrtl) {
    for (std::size_t k = 0; k < n * n; ++k) {
      if (m.b[k] == 0.0) continue;
      // tau = b / T, G = exp(-alpha tau), and their T-derivatives.
      const double tau = m.b[k] / t, g = std::exp(-m.alpha[k] * tau);
      const double tau1 = -tau / t;
      const double g1 = -m.alpha[k] * g * tau1;
      row_.push_back(k / n);
      col_.push_back(k % n);
      tau_.push_back(tau);
      g_.push_back(g);
      tau_d_.push_back(D(tau, tau1));
      g_d_.push_back(D(g, g1));
    }
  }
  lnps_.assign(n, 0.0);
  lnps_t_.assign(n, 0.0);
  psat_.assign(n, 0.0);
  paired_.assign(n, false);
  least_tau_.assign(n, 0.0);
  for (std::size_t e = 0; e < row_.size(); ++e) {
    paired_[row_[e]] = paired_[col_[e]] = true;
    least_tau_[col_[e]] = std::min(least_tau_[col_[e]], tau_[e]);
  }
  hig_.resize(n);
  cpig_.resize(n);
  href_.resize(n);
  href_t_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Component& c = m.c[i];
    if (volatile_(c)) {
      lnps_[i] = model::ln_psat(c, t);
      lnps_t_[i] = dln_psat_dt(c, t);
      psat_[i] = std::exp(lnps_[i]);
    }
    hig_[i] = model::h_ig(c, t);
    cpig_[i] = model::cp_ig(c, t);
    const D h = liquid_reference_enthalpy(c, D(t, 1.0));
    href_[i] = h.v;
    href_t_[i] = h.d;
  }
  inv_.resize(n);
  eps_.resize(n);
  inv_d_.resize(n);
  eps_d_.resize(n);
  lg_d_.resize(n);
}

// With den_j = sum_k G_kj x_k, num_j = sum_k x_k tau_kj G_kj, eps_j = num_j / den_j:
//   ln gamma_i = eps_i + sum_j x_j / den_j G_ij (tau_ij - eps_j).
// Where a pair has no parameters G is 1 and tau 0, so
//   den_j = sum_k x_k + sum over entries (k, j) of (G_kj - 1) x_k,
//   ln gamma_i = eps_i - c + sum over entries (i, j) of x_j / den_j (G_ij tau_ij - (G_ij - 1) eps_j)
// with c = sum_j x_j eps_j / den_j.
template <class S>
void AtTemperature::nrtl(const S* tau, const S* g, const double* x, S* lg, S* inv, S* eps) const {
  const std::size_t n = n_, entries = row_.size();
  double sx = 0;
  for (std::size_t k = 0; k < n; ++k) sx += x[k];
  for (std::size_t j = 0; j < n; ++j) {
    inv[j] = S(sx);
    eps[j] = S(0.0);
  }
  for (std::size_t e = 0; e < entries; ++e) {
    const double xk = x[row_[e]];
    inv[col_[e]] += (g[e] - 1.0) * xk;
    eps[col_[e]] += tau[e] * g[e] * xk;
  }
  S c(0.0);
  for (std::size_t j = 0; j < n; ++j) {
    inv[j] = 1.0 / inv[j];
    eps[j] = eps[j] * inv[j];
    c += x[j] * inv[j] * eps[j];
  }
  for (std::size_t i = 0; i < n; ++i) lg[i] = eps[i] - c;
  for (std::size_t e = 0; e < entries; ++e) {
    const std::size_t j = col_[e];
    lg[row_[e]] += x[j] * inv[j] * (g[e] * tau[e] - (g[e] - 1.0) * eps[j]);
  }
}

// G^E/RT = sum_i x_i num_i / den_i (the NRTL form that ln gamma derives
// from), over the entries as above.
template <class S>
S AtTemperature::excess_over_rt(const std::vector<S>& tau, const std::vector<S>& g, const double* x) const {
  const std::size_t n = n_;
  double sx = 0;
  for (std::size_t k = 0; k < n; ++k) sx += x[k];
  std::vector<S> den(n, S(sx)), num(n, S(0.0));
  for (std::size_t e = 0; e < row_.size(); ++e) {
    const double xk = x[row_[e]];
    den[col_[e]] += (g[e] - 1.0) * xk;
    num[col_[e]] += tau[e] * g[e] * xk;
  }
  S sum(0.0);
  for (std::size_t i = 0; i < n; ++i)
    if (x[i] != 0.0) sum += x[i] * num[i] / den[i];
  return sum;
}

void AtTemperature::excess(const double* x, double& gt, double& gtt) const {
  gt = gtt = 0.0;
  if (!m_->nrtl) return;
  if (tau_dd_.empty()) {
    for (std::size_t e = 0; e < row_.size(); ++e) {
      const std::size_t k = row_[e] * n_ + col_[e];
      const D tau = tau_d_[e], g = g_d_[e];
      const double tau2 = -2.0 * tau.d / t_;
      const double g2 = -m_->alpha[k] * (g.d * tau.d + g.v * tau2);
      tau_dd_.push_back(DD(tau, D(tau.d, tau2)));
      g_dd_.push_back(DD(g, D(g.d, g2)));
    }
  }
  DD s = excess_over_rt(tau_dd_, g_dd_, x);
  gt = s.v.d;
  gtt = s.d.d;
}

void AtTemperature::ln_gamma(const double* x, double* out) const {
  if (!m_->nrtl) {
    for (std::size_t i = 0; i < n_; ++i) out[i] = 0.0;
    return;
  }
  nrtl(tau_.data(), g_.data(), x, out, inv_.data(), eps_.data());
}

// A component in no pair with parameters has ln gamma -c, the same for all
// of them (see nrtl): one exponential serves them.
void AtTemperature::k_values(double p, const double* x, double* k) const {
  ln_gamma(x, k);
  double unpaired = -1.0;
  for (std::size_t i = 0; i < n_; ++i) {
    if (!volatile_(m_->c[i])) {
      k[i] = 0.0;
    } else if (paired_[i]) {
      k[i] = std::exp(k[i] + lnps_[i]) / p;
    } else {
      if (unpaired < 0) unpaired = std::exp(k[i]);
      k[i] = psat_[i] * unpaired / p;
    }
  }
}

double AtTemperature::vapour_enthalpy(const double* y) const {
  double h = 0;
  for (std::size_t i = 0; i < n_; ++i)
    if (y[i] != 0.0) h += y[i] * hig_[i];
  return h;
}

double AtTemperature::liquid_enthalpy(const double* x) const {
  double h = 0;
  for (std::size_t i = 0; i < n_; ++i) h += x[i] * href_[i];
  if (!m_->nrtl) return h;
  const double gt = excess_over_rt(tau_d_, g_d_, x).d;
  return h - R * t_ * t_ * gt;
}

void AtTemperature::liquid(const double* x, bool thermal, bool composition, bool enthalpy,
                           LiquidState& out) const {
  const std::size_t n = n_;
  out.lg.assign(n, 0.0);
  out.lg_t.assign(n, 0.0);
  out.h_x.clear();
  out.h = out.h_t = 0.0;
  if (composition) out.lg_x.assign(n * n, 0.0);
  if (m_->nrtl) {
    if (thermal) {
      nrtl(tau_d_.data(), g_d_.data(), x, lg_d_.data(), inv_d_.data(), eps_d_.data());
      for (std::size_t i = 0; i < n; ++i) {
        out.lg[i] = lg_d_[i].v;
        out.lg_t[i] = lg_d_[i].d;
        inv_[i] = inv_d_[i].v;
        eps_[i] = eps_d_[i].v;
      }
    } else {
      nrtl(tau_.data(), g_.data(), x, out.lg.data(), inv_.data(), eps_.data());
    }
    if (composition) {
      // With M_ij = G_ij (tau_ij - eps_j) / den_j, ln gamma_i = eps_i + sum_j x_j M_ij
      // and d eps_j / dx_l = M_lj, so
      //   d ln gamma_i / dx_l = M_li + M_il - A_il - A_li,  A_il = sum_j x_j / den_j G_ij M_lj;
      // with G 1 off the entries, A_il = r_l + sum over entries (i, j) of
      // (G_ij - 1) x_j / den_j M_lj, where r_l = sum_j x_j / den_j M_lj.
      std::vector<double>&mm = mm_, &r = r_, &a = a_;
      mm.resize(n * n);
      r.assign(n, 0.0);
      a.resize(n * n);
      for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) mm[i * n + j] = -eps_[j] * inv_[j];
      for (std::size_t e = 0; e < row_.size(); ++e) {
        const std::size_t j = col_[e];
        mm[row_[e] * n + j] = g_[e] * (tau_[e] - eps_[j]) * inv_[j];
      }
      for (std::size_t l = 0; l < n; ++l)
        for (std::size_t j = 0; j < n; ++j) r[l] += x[j] * inv_[j] * mm[l * n + j];
      for (std::size_t i = 0; i < n; ++i)
        for (std::size_t l = 0; l < n; ++l) a[i * n + l] = r[l];
      for (std::size_t e = 0; e < row_.size(); ++e) {
        const std::size_t i = row_[e], j = col_[e];
        const double f = (g_[e] - 1.0) * x[j] * inv_[j];
        for (std::size_t l = 0; l < n; ++l) a[i * n + l] += f * mm[l * n + j];
      }
      for (std::size_t i = 0; i < n; ++i)
        for (std::size_t l = 0; l < n; ++l)
          out.lg_x[i * n + l] = mm[l * n + i] + mm[i * n + l] - a[i * n + l] - a[l * n + i];
    }
  }
  if (!thermal || !enthalpy) return;
  // h = sum x_i h_i - R T^2 d(G^E/RT)/dT, whose composition derivative is
  // h_l - R T^2 d ln gamma_l / dT.
  double gt, gtt;
  excess(x, gt, gtt);
  const double t = t_;
  out.h = 0;
  out.h_t = 0;
  out.h_x.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    out.h += x[i] * href_[i];
    out.h_t += x[i] * href_t_[i];
    out.h_x[i] = href_[i] - R * t * t * out.lg_t[i];
  }
  out.h -= R * t * t * gt;
  out.h_t -= R * (2.0 * t * gt + t * t * gtt);
}

}  // namespace propsys
