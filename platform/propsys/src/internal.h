#pragma once
// The models, written once over the scalar type S (double or a dual number),
// in the models' units: K, Pa, J/mol, J/mol/K, m3/mol, Pa s, m2/s.
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "propsys/dual.h"
#include "propsys/propsys.h"
#include "propsys/units.h"

namespace propsys {

struct Database::Impl {
  struct Pair {
    std::string i, j;
    double alpha = 0, bij = 0, bji = 0;
  };
  std::vector<Component> components;
  std::vector<Pair> pairs;
  std::map<std::string, std::string> sources;
  int format = 0;
};
const Database::Impl& database_impl(const Database& d);
bool names_match(std::string_view a, std::string_view b);
// Records why a flash failed (failure()) and answers status.
Status fails(Status status, std::string why);

struct System::Impl {
  std::vector<Component> c;
  std::size_t n = 0;
  bool nrtl = false;            // any pair with data
  std::vector<double> alpha, b; // n x n: tau_ij = b_ij / T, G_ij = exp(-alpha_ij tau_ij)
  int water = -1;               // index of water, or -1
};

namespace model {

using std::exp;
using std::log;
using std::pow;
using std::sqrt;
inline constexpr double R = units::gas_constant;
inline constexpr double T0 = units::reference_temperature;
inline constexpr double P0 = units::reference_pressure;
inline const double ln10 = std::log(10.0);
inline const double ln_mmhg = std::log(units::pascal_per_mmhg);

// Whether a component may enter the vapour: it has a vapour pressure (and,
// as the data check makes sure, an ideal-gas state with it). The K-values,
// the vapour's chemical potentials and the callers' trial phases all ask
// this one predicate (System::may_enter_vapour).
inline bool volatile_(const Component& c) { return c.has_antoine; }
inline bool gaseous(const Component& c) { return c.has_cp_ig && c.reference == Reference::gas; }

// x ln x, taken as 0 (value and derivative) at a zero fraction.
template <class S> S xlnx(const S& x) { return value(x) > 0 ? S(x * log(x)) : S(0.0); }

// Vapour pressure (Pa) by the Antoine equation, extrapolated outside its range.
template <class S> S ln_psat(const Component& c, const S& t) {
  return ln10 * (c.ant_a - c.ant_b / (t - units::kelvin_offset + c.ant_c)) + ln_mmhg;
}
template <class S> S dln_psat_dt(const Component& c, const S& t) {
  S u = t - units::kelvin_offset + c.ant_c;
  return ln10 * c.ant_b / (u * u);
}

// Ideal gas at P0: heat capacity, enthalpy and entropy from the elements.
template <class S> S cp_ig(const Component& c, const S& t) {
  const double* a = c.cp_ig;
  return a[0] + t * (a[1] + t * (a[2] + t * a[3]));
}
template <class S> S h_ig(const Component& c, const S& t) {
  const double* a = c.cp_ig;
  auto integral = [&](const auto& u) { return u * (a[0] + u * (a[1] / 2 + u * (a[2] / 3 + u * a[3] / 4))); };
  return c.hf + integral(t) - integral(T0);
}
template <class S> S s_ig(const Component& c, const S& t) {
  const double* a = c.cp_ig;
  auto integral = [&](const auto& u) { return u * (a[1] + u * (a[2] / 2 + u * a[3] / 3)); };
  return (c.hf - c.gf) / T0 + a[0] * log(t / T0) + integral(t) - integral(T0);
}

// The pure-component reference of a component in the liquid: for a volatile
// component the saturated liquid, whose enthalpy lies below the ideal gas by
// R T^2 dln(Psat)/dT, so that the liquid agrees with its vapour pressure; for
// ions and salts their aqueous or solid formation state with a constant heat
// capacity. Pressure does not enter.
template <class S> S liquid_reference_enthalpy(const Component& c, const S& t) {
  if (volatile_(c)) return h_ig(c, t) - R * t * t * dln_psat_dt(c, t);
  return c.hf + c.cp_liq * (t - T0);
}
template <class S> void liquid_reference(const Component& c, const S& t, S& h, S& s) {
  h = liquid_reference_enthalpy(c, t);
  if (volatile_(c)) {
    S lnp = ln_psat(c, t) - log(P0);
    s = s_ig(c, t) - R * lnp - R * t * dln_psat_dt(c, t);
  } else {
    s = (c.hf - c.gf) / T0 + c.cp_liq * log(t / T0);
  }
}

// NRTL activity coefficients (ln gamma); ideal where a pair has no data.
template <class S> void ln_gamma(const System::Impl& m, const S& t, const S* x, S* out) {
  const std::size_t n = m.n;
  if (!m.nrtl) {
    for (std::size_t i = 0; i < n; ++i) out[i] = S(0.0);
    return;
  }
  std::vector<S> tau(n * n), g(n * n), den(n), num(n);
  for (std::size_t k = 0; k < n * n; ++k) {
    if (m.b[k] == 0.0) {
      tau[k] = S(0.0);
      g[k] = S(1.0);
    } else {
      tau[k] = m.b[k] / t;
      g[k] = exp(-m.alpha[k] * tau[k]);
    }
  }
  for (std::size_t j = 0; j < n; ++j) {
    S d(0.0), u(0.0);
    for (std::size_t k = 0; k < n; ++k) {
      d += g[k * n + j] * x[k];
      u += x[k] * tau[k * n + j] * g[k * n + j];
    }
    den[j] = d;
    num[j] = u;
  }
  for (std::size_t i = 0; i < n; ++i) {
    S r = num[i] / den[i];
    for (std::size_t j = 0; j < n; ++j) {
      r += x[j] * g[i * n + j] / den[j] * (tau[i * n + j] - num[j] / den[j]);
    }
    out[i] = r;
  }
}

// G^E / RT and its temperature derivative at fixed composition.
template <class S> void excess(const System::Impl& m, const S& t, const S* x, S& g, S& dg_dt) {
  if (!m.nrtl) {
    g = S(0.0);
    dg_dt = S(0.0);
    return;
  }
  using D = Dual<S>;
  std::vector<D> xd(m.n), lg(m.n);
  for (std::size_t i = 0; i < m.n; ++i) xd[i] = D(x[i], S(0.0));
  ln_gamma(m, D(t, S(1.0)), xd.data(), lg.data());
  D sum(0.0);
  for (std::size_t i = 0; i < m.n; ++i) sum += xd[i] * lg[i];
  g = sum.v;
  dg_dt = sum.d;
}

// Molar enthalpy, entropy and Gibbs energy of a phase; x is normalised.
template <class S> S enthalpy(const System::Impl& m, Phase ph, const S& t, const S* x) {
  S h(0.0);
  if (ph == Phase::vapour) {
    for (std::size_t i = 0; i < m.n; ++i)
      if (!is_zero(x[i])) h += x[i] * h_ig(m.c[i], t);
    return h;
  }
  for (std::size_t i = 0; i < m.n; ++i) {
    S hi, si;
    liquid_reference(m.c[i], t, hi, si);
    h += x[i] * hi;
  }
  S g, dg;
  excess(m, t, x, g, dg);
  return h - R * t * t * dg;
}

template <class S> S entropy(const System::Impl& m, Phase ph, const S& t, const S& p, const S* x) {
  S s(0.0), mix(0.0);
  if (ph == Phase::vapour) {
    for (std::size_t i = 0; i < m.n; ++i) {
      if (is_zero(x[i])) continue;
      s += x[i] * (s_ig(m.c[i], t) - R * log(p / P0));
      mix += xlnx(x[i]);
    }
    return s - R * mix;
  }
  for (std::size_t i = 0; i < m.n; ++i) {
    S hi, si;
    liquid_reference(m.c[i], t, hi, si);
    s += x[i] * si;
    mix += xlnx(x[i]);
  }
  S g, dg;
  excess(m, t, x, g, dg);
  return s - R * mix - R * g - R * t * dg;
}

// The pure-liquid reference potential of a component (J/mol): a volatile
// one's ideal gas at its vapour pressure, any other's by Gibbs-Helmholtz
// with a constant heat capacity.
template <class S> S liquid_potential(const Component& c, const S& t) {
  if (volatile_(c)) return h_ig(c, t) - t * s_ig(c, t) + R * t * (ln_psat(c, t) - log(P0));
  return c.gf * (t / T0) + c.hf * (1.0 - t / T0) + c.cp_liq * ((t - T0) - t * log(t / T0));
}

template <class S> S gibbs(const System::Impl& m, Phase ph, const S& t, const S& p, const S* x) {
  S gsum(0.0), mix(0.0);
  if (ph == Phase::vapour) {
    for (std::size_t i = 0; i < m.n; ++i) {
      if (is_zero(x[i])) continue;
      const Component& c = m.c[i];
      // Gibbs energy of formation carried to T along the ideal-gas path.
      gsum += x[i] * (h_ig(c, t) - t * s_ig(c, t) + R * t * log(p / P0));
      mix += xlnx(x[i]);
    }
    return gsum + R * t * mix;
  }
  for (std::size_t i = 0; i < m.n; ++i) {
    const Component& c = m.c[i];
    gsum += x[i] * liquid_potential(c, t);
    mix += xlnx(x[i]);
  }
  S g, dg;
  excess(m, t, x, g, dg);
  return gsum + R * t * (mix + g);
}

// The chemical potential of each component less its ideal-mixing term
// R T ln x_i (J/mol), so mu_i = out_i + R T ln x_i: in the vapour the pure
// ideal gas at (T, P); in the liquid the pure-component reference of gibbs()
// plus R T ln gamma_i. Finite where x_i is 0, which a test of a phase that
// may form needs. A component without an ideal-gas state cannot enter the
// vapour: its entry there is +infinity.
template <class S> void potentials(const System::Impl& m, Phase ph, const S& t, const S& p, const S* x, S* out) {
  if (ph == Phase::vapour) {
    for (std::size_t i = 0; i < m.n; ++i) {
      const Component& c = m.c[i];
      out[i] = gaseous(c) ? S(h_ig(c, t) - t * s_ig(c, t) + R * t * log(p / P0))
                          : S(std::numeric_limits<double>::infinity());
    }
    return;
  }
  ln_gamma(m, t, x, out);
  for (std::size_t i = 0; i < m.n; ++i) {
    const Component& c = m.c[i];
    out[i] = liquid_potential(c, t) + R * t * out[i];
  }
}

// Heat capacity at constant pressure: the temperature derivative of the
// enthalpy, taken by one more level of differentiation.
template <class S> S cp(const System::Impl& m, Phase ph, const S& t, const S* x) {
  using D = Dual<S>;
  std::vector<D> xd(m.n);
  for (std::size_t i = 0; i < m.n; ++i) xd[i] = D(x[i], S(0.0));
  return enthalpy(m, ph, D(t, S(1.0)), xd.data()).d;
}

// K-values y/x = gamma Psat / P against the liquid x (0 for non-volatiles).
template <class S> void k_values(const System::Impl& m, const S& t, const S& p, const S* x, S* k) {
  ln_gamma(m, t, x, k);
  for (std::size_t i = 0; i < m.n; ++i) {
    const Component& c = m.c[i];
    k[i] = volatile_(c) ? S(exp(k[i] + ln_psat(c, t)) / p) : S(0.0);
  }
}

// Liquid molar volume of a component (m3/mol): Rackett's temperature
// dependence scaled to the data's reference volume, held constant above
// 0.98 Tc; constant for ions and salts.
template <class S> S liquid_volume(const Component& c, const S& t) {
  if (!c.has_critical) return S(c.v_liq);
  const double zra = c.pc * c.vc / (R * c.tc);
  auto phi = [&](const auto& tt) {
    using Tt = std::decay_t<decltype(tt)>;
    Tt tr = tt / c.tc;
    if (value(tr) > 0.98) tr = Tt(0.98);
    return pow(1.0 - tr, 2.0 / 7.0);
  };
  return c.v_liq * exp((phi(t) - phi(c.v_liq_t)) * std::log(zra));
}

template <class S> S molar_volume(const System::Impl& m, Phase ph, const S& t, const S& p, const S* x) {
  if (ph == Phase::vapour) return R * t / p;
  S v(0.0);
  for (std::size_t i = 0; i < m.n; ++i) v += x[i] * liquid_volume(m.c[i], t);
  return v;
}

template <class S> S molar_mass(const System::Impl& m, const S* x) {
  S mw(0.0);
  for (std::size_t i = 0; i < m.n; ++i) mw += x[i] * m.c[i].molar_mass;
  return mw;
}

// Lennard-Jones parameters estimated from the critical constants.
inline double lj_sigma(const Component& c) { return 0.809 * std::cbrt(c.vc * 1e6); }  // Angstrom
inline double lj_eps(const Component& c) { return c.tc / 1.2593; }                   // K

// Dilute-gas viscosity (Pa s) by Chapman-Enskog.
template <class S> S gas_viscosity(const Component& c, const S& t) {
  S ts = t / lj_eps(c);
  S omega = 1.16145 * pow(ts, -0.14874) + 0.52487 * exp(-0.77320 * ts) + 2.16178 * exp(-2.43787 * ts);
  double sg = lj_sigma(c);
  return 26.69e-7 * sqrt(c.molar_mass * t) / (sg * sg * omega);
}

// Wilke's interaction factor, also used for conductivities (Mason-Saxena).
template <class S> S wilke_phi(const S& mui, const S& muj, double mi, double mj) {
  S a = 1.0 + sqrt(mui / muj) * std::pow(mj / mi, 0.25);
  return a * a / std::sqrt(8.0 * (1.0 + mi / mj));
}

// Liquid viscosity (Pa s) of a component, Andrade's form through the data.
template <class S> S liquid_viscosity(const Component& c, const S& t) { return exp(c.mu_a + c.mu_b / t); }

template <class S> S liquid_conductivity(const Component& c, const S& t) {
  return c.k_liq + c.k_liq_slope * (t - c.k_liq_t);
}

// Surface tension (N/m) scaled from the data's value by ((Tc - T)/(Tc - Tref))^(11/9).
template <class S> S surface_tension(const Component& c, const S& t) {
  if (!c.has_critical || value(t) >= c.tc) return S(0.0);
  return c.sigma * pow((c.tc - t) / (c.tc - c.sigma_t), 11.0 / 9.0);
}

// Binary gas diffusivity (m2/s) by Chapman-Enskog.
template <class S> S gas_diffusivity(const Component& a, const Component& b, const S& t, const S& p) {
  double mab = 2.0 / (1.0 / a.molar_mass + 1.0 / b.molar_mass);
  double sab = 0.5 * (lj_sigma(a) + lj_sigma(b));
  S ts = t / std::sqrt(lj_eps(a) * lj_eps(b));
  S omega = 1.06036 / pow(ts, 0.15610) + 0.19300 / exp(0.47635 * ts) + 1.03587 / exp(1.52996 * ts) +
            1.76474 / exp(3.89411 * ts);
  S pbar = p / units::pascal_per_bar;
  return 0.00266e-4 * t * sqrt(t) / (pbar * std::sqrt(mab) * sab * sab * omega);
}

// Association factor of the Wilke-Chang liquid diffusivity.
inline double association(const Component& c) {
  if (names_match(c.name, "WATER")) return 2.6;
  if (names_match(c.name, "METHANOL")) return 1.9;
  if (names_match(c.name, "ETHANOL")) return 1.5;
  return 1.0;
}

}  // namespace model
}  // namespace propsys
