// Flashes: two-phase (vapour-liquid) and three-phase (vapour-liquid-liquid).
//
// Every flash ends in one Newton solve of the whole equation system
//   material balance, vapour-liquid equilibrium, liquid-liquid equilibrium
//   (three-phase), and the two specification equations,
// over the unknowns (x1, y, [x2,] VF, [LF2,] T, P), converged to 1e-13 in
// each unknown relative to its scale. Its starting point comes from
// successive substitution with Rachford-Rice at (T, P); the other
// specifications search T or P by bracketing around that (T, P) flash.
// The derivatives of the outputs with respect to the inputs follow from the
// implicit-function theorem at the solution: J_u du = -J_q dq, with both
// Jacobians exact.
//
// Everything iterates in plain doubles. The equations are written once over
// the scalar type and take what they need of the phase models (K-values,
// activity coefficients, enthalpies) as values. The fast path evaluates the
// models once per state with their derivatives in closed form
// (at_temperature.h) and seeds them into one cheap forward pass of the
// equations per unknown; the reference path (propsys/reference.h) takes
// every Jacobian by forward passes through the models themselves.
//
// A phase that is absent is carried as the incipient phase: its composition
// is the one in equilibrium with the phase present, and its fraction is held
// at zero.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

#include <Eigen/Dense>

#include "at_temperature.h"
#include "internal.h"
#include "propsys/reference.h"
#include "tangent_plane.h"

namespace propsys {

namespace {

using namespace model;
using D = Dual<double>;

struct Layout {
  std::size_t n;
  bool l2;
  std::size_t x1() const { return 0; }
  std::size_t y() const { return n; }
  std::size_t x2() const { return 2 * n; }
  std::size_t bv() const { return l2 ? 3 * n : 2 * n; }
  std::size_t b2() const { return 3 * n + 1; }
  std::size_t t() const { return bv() + (l2 ? 2 : 1); }
  std::size_t p() const { return t() + 1; }
  std::size_t size() const { return p() + 1; }
};

// Which phases are present and which equations close the system.
struct Config {
  Spec spec = Spec::tp;
  bool l2 = false;  // three-phase system
  Rigor rigor = Rigor::full;
  bool vap = true, liq1 = true, liq2 = false;
  bool dew = false;  // first liquid incipient at a given VF of 1: close with sum(y/K) = 1
};

bool given_t(Spec s) { return s == Spec::tp || s == Spec::tv || s == Spec::th; }
bool given_p(Spec s) { return s == Spec::tp || s == Spec::ph || s == Spec::pv; }
bool given_vf(Spec s) { return s == Spec::pv || s == Spec::tv; }

// The feed normalised, from the inputs q = (a, b, z...).
template <class S> void feed(std::size_t n, const S* q, S* z) {
  S sum(0.0);
  for (std::size_t i = 0; i < n; ++i) sum += q[2 + i];
  for (std::size_t i = 0; i < n; ++i) z[i] = q[2 + i] / sum;
}

// What the equations take from the phase models at a state u: the K-values
// against the first liquid, the activity coefficients of both liquids, the
// water's vapour pressure and the phase enthalpies (J/mol).
template <class S> struct Phases {
  std::vector<S> k, g1, g2;
  S psat_w{0.0}, hv{0.0}, hl1{0.0}, hl2{0.0};
};

bool second_liquid_split(const Config& cf) { return cf.l2 && cf.rigor == Rigor::full && cf.liq2; }
bool given_h(Spec s) { return s == Spec::ph || s == Spec::th; }

// The phase models at u over the scalar type: the reference path, which
// differentiates by forward passes through the models.
template <class S>
void phases(const System::Impl& m, const Config& cf, const S* u, bool enthalpies, Phases<S>& ph) {
  const std::size_t n = m.n;
  const Layout L{n, cf.l2};
  const S t = u[L.t()], p = u[L.p()];
  std::vector<S> lg(n);
  ph.k.resize(n);
  ph.g1.resize(n);
  ln_gamma(m, t, u + L.x1(), lg.data());
  for (std::size_t i = 0; i < n; ++i) {
    ph.g1[i] = exp(lg[i]);
    ph.k[i] = volatile_(m.c[i]) ? S(exp(lg[i] + ln_psat(m.c[i], t)) / p) : S(0.0);
  }
  if (second_liquid_split(cf)) {
    ln_gamma(m, t, u + L.x2(), lg.data());
    ph.g2.resize(n);
    for (std::size_t i = 0; i < n; ++i) ph.g2[i] = exp(lg[i]);
  }
  if (cf.l2 && cf.rigor == Rigor::decant) ph.psat_w = exp(ln_psat(m.c[static_cast<std::size_t>(m.water)], t));
  if (!enthalpies) return;
  ph.hv = enthalpy(m, Phase::vapour, t, u + L.y());
  ph.hl1 = enthalpy(m, Phase::liquid, t, u + L.x1());
  if (cf.l2) ph.hl2 = enthalpy(m, Phase::liquid, t, u + L.x2());
}

// The material balances: what the phases hold of each component is the
// feed's.
template <class S>
void balance_rows(std::size_t n, const Config& cf, const Layout& L, const S* u, const S* z, S* r, std::size_t& row) {
  const S* x1 = u + L.x1();
  const S* y = u + L.y();
  const S* x2 = cf.l2 ? u + L.x2() : nullptr;
  S bv = u[L.bv()], b2 = cf.l2 ? u[L.b2()] : S(0.0);
  S b1 = 1.0 - bv - b2;
  for (std::size_t i = 0; i < n; ++i) {
    S v = z[i] - bv * y[i] - b1 * x1[i];
    if (cf.l2) v -= b2 * x2[i];
    r[row++] = v;
  }
}

// The vapour against the first liquid: in equilibrium where both are
// present, else the absent one is the incipient phase of the present one
// (a dew point's liquid sums to 1 in its place).
template <class S>
void vapour_liquid_rows(std::size_t n, const Config& cf, const Layout& L, const S* u, const Phases<S>& ph, S* r,
                        std::size_t& row) {
  const S* x1 = u + L.x1();
  const S* y = u + L.y();
  const std::vector<S>& k = ph.k;
  S bv = u[L.bv()], b2 = cf.l2 ? u[L.b2()] : S(0.0);
  S b1 = 1.0 - bv - b2;
  if (cf.vap && cf.liq1) {
    S sum(0.0);
    for (std::size_t i = 0; i < n; ++i) {
      r[row++] = y[i] - k[i] * x1[i];
      sum += y[i] - x1[i];
    }
    r[row++] = sum;
  } else if (!cf.vap) {
    S skx(0.0);
    for (std::size_t i = 0; i < n; ++i) skx += k[i] * x1[i];
    for (std::size_t i = 0; i < n; ++i) r[row++] = value(skx) > 0 ? S(y[i] - k[i] * x1[i] / skx) : y[i];
    r[row++] = bv;
  } else {
    auto w = [&](std::size_t i) { return value(k[i]) > 0 ? S(y[i] / k[i]) : S(0.0); };
    S sw(0.0);
    for (std::size_t i = 0; i < n; ++i) sw += w(i);
    for (std::size_t i = 0; i < n; ++i) r[row++] = x1[i] - w(i) / sw;
    r[row++] = cf.dew ? S(sw - 1.0) : b1;
  }
}

// The second liquid: in equilibrium with the first (FULL) or free water
// saturating the phases beside it (DECANT); where it is absent, its
// composition is the first liquid's (FULL) or pure water (DECANT).
template <class S>
void second_liquid_rows(const System::Impl& m, const Config& cf, const Layout& L, const S* u, const Phases<S>& ph,
                        S* r, std::size_t& row) {
  const std::size_t n = m.n;
  const S* x1 = u + L.x1();
  const S* y = u + L.y();
  const S* x2 = u + L.x2();
  const S b2 = u[L.b2()], p = u[L.p()];
  if (cf.rigor == Rigor::full) {
    if (cf.liq2) {
      S sum(0.0);
      for (std::size_t i = 0; i < n; ++i) {
        r[row++] = x2[i] * ph.g2[i] - x1[i] * ph.g1[i];
        sum += x2[i] - x1[i];
      }
      r[row++] = sum;
    } else {
      for (std::size_t i = 0; i < n; ++i) r[row++] = x2[i] - x1[i];
      r[row++] = b2;
    }
    return;
  }
  const std::size_t w = static_cast<std::size_t>(m.water);
  S sum(0.0);
  for (std::size_t i = 0; i < n; ++i) {
    sum += x2[i];
    if (i != w) {
      r[row++] = x2[i];
    } else if (!cf.liq2) {
      r[row++] = x2[i] - 1.0;
    } else if (cf.liq1) {
      r[row++] = x1[i] * ph.g1[i] - 1.0;  // water saturates the first liquid
    } else {
      r[row++] = y[i] * p / ph.psat_w - 1.0;  // and the vapour
    }
  }
  r[row++] = cf.liq2 ? S(sum - 1.0) : b2;
}

// The specification: each given quantity of the flash.
template <class S>
void specification_rows(const Config& cf, const Layout& L, const S* u, const S* q, const Phases<S>& ph, S* r,
                        std::size_t& row) {
  S bv = u[L.bv()], b2 = cf.l2 ? u[L.b2()] : S(0.0);
  S b1 = 1.0 - bv - b2;
  S t = u[L.t()], p = u[L.p()];
  const S a = q[0], b = q[1];
  auto spec_t = [&](const S& tc) { return (t - units::kelvin(tc)) / 100.0; };
  auto spec_p = [&](const S& pb) { return p / units::pascal(pb) - 1.0; };
  auto spec_h = [&](const S& h) {
    S mix = bv * ph.hv + b1 * ph.hl1;
    if (cf.l2) mix += b2 * ph.hl2;
    return (mix - units::j_per_mol(h)) / 1e4;
  };
  switch (cf.spec) {
    case Spec::tp: r[row++] = spec_t(a); r[row++] = spec_p(b); break;
    case Spec::ph: r[row++] = spec_p(a); r[row++] = spec_h(b); break;
    case Spec::pv: r[row++] = spec_p(a); r[row++] = bv - b; break;
    case Spec::tv: r[row++] = spec_t(a); r[row++] = bv - b; break;
    case Spec::th: r[row++] = spec_t(a); r[row++] = spec_h(b); break;
  }
}

// The equation system F(u; q) = 0; z is the feed normalised from q.
template <class S>
void residual(const System::Impl& m, const Config& cf, const S* u, const S* q, const S* z, const Phases<S>& ph,
              S* r) {
  const Layout L{m.n, cf.l2};
  std::size_t row = 0;
  balance_rows(m.n, cf, L, u, z, r, row);
  vapour_liquid_rows(m.n, cf, L, u, ph, r, row);
  if (cf.l2) second_liquid_rows(m, cf, L, u, ph, r, row);
  specification_rows(cf, L, u, q, ph, r, row);
}

// The outputs in base units: T, P, VF, [LF2,] y, x1, [x2,] HV, HL1, [HL2].
template <class S> void outputs(const System::Impl& m, const Config& cf, const S* u, const Phases<S>& ph, S* o) {
  const std::size_t n = m.n;
  const Layout L{n, cf.l2};
  std::size_t k = 0;
  o[k++] = units::celsius(u[L.t()]);
  o[k++] = units::bar(u[L.p()]);
  o[k++] = u[L.bv()];
  if (cf.l2) o[k++] = u[L.b2()];
  for (std::size_t i = 0; i < n; ++i) o[k++] = u[L.y() + i];
  for (std::size_t i = 0; i < n; ++i) o[k++] = u[L.x1() + i];
  if (cf.l2)
    for (std::size_t i = 0; i < n; ++i) o[k++] = u[L.x2() + i];
  o[k++] = units::gj_per_kmol(ph.hv);
  o[k++] = units::gj_per_kmol(ph.hl1);
  if (cf.l2) o[k++] = units::gj_per_kmol(ph.hl2);
}

std::size_t output_count(std::size_t n, bool l2) { return l2 ? 3 * n + 7 : 2 * n + 5; }

// The phase models at a state u in plain doubles, with their derivatives
// with respect to u in closed form (at_temperature.h): the fast path.
struct Snapshot {
  Phases<double> v;
  LiquidState l1, l2;
  std::vector<double> k_t;  // dK/dT
  double p = 0, psat_w_t = 0, hv_t = 0;
};

// `derivatives` asks for what the Jacobian needs, `enthalpies` for the
// phase enthalpies (with their derivatives when both are asked).
void snapshot(const AtTemperature& at, const System::Impl& m, const Config& cf, const double* u, bool enthalpies,
              bool derivatives, Snapshot& s) {
  const std::size_t n = m.n;
  const Layout L{n, cf.l2};
  const double p = s.p = u[L.p()];
  const bool split = second_liquid_split(cf);
  at.liquid(u + L.x1(), derivatives, derivatives, enthalpies, s.l1);
  s.v.k.resize(n);
  s.v.g1.resize(n);
  s.k_t.assign(n, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    s.v.g1[i] = std::exp(s.l1.lg[i]);
    if (!volatile_(m.c[i])) {
      s.v.k[i] = 0.0;
      continue;
    }
    s.v.k[i] = std::exp(s.l1.lg[i] + at.ln_psat(i)) / p;
    s.k_t[i] = s.v.k[i] * (s.l1.lg_t[i] + at.ln_psat_t(i));
  }
  if (split || (cf.l2 && derivatives && enthalpies))
    at.liquid(u + L.x2(), derivatives, derivatives && split, enthalpies, s.l2);
  if (split) {
    s.v.g2.resize(n);
    for (std::size_t i = 0; i < n; ++i) s.v.g2[i] = std::exp(s.l2.lg[i]);
  }
  if (cf.l2 && cf.rigor == Rigor::decant) {
    const std::size_t w = static_cast<std::size_t>(m.water);
    s.v.psat_w = std::exp(at.ln_psat(w));
    s.psat_w_t = s.v.psat_w * at.ln_psat_t(w);
  }
  if (!enthalpies) return;
  const double* y = u + L.y();
  s.v.hv = at.vapour_enthalpy(y);
  s.hv_t = 0;
  for (std::size_t i = 0; i < n; ++i)
    if (y[i] != 0.0) s.hv_t += y[i] * at.cp_ig(i);
  s.v.hl1 = derivatives ? s.l1.h : at.liquid_enthalpy(u + L.x1());
  if (cf.l2) s.v.hl2 = derivatives ? s.l2.h : at.liquid_enthalpy(u + L.x2());
}

// The snapshot's values as duals with the derivative along unknown j.
void seed(const AtTemperature& at, const System::Impl& m, const Config& cf, const Snapshot& s, std::size_t j,
          Phases<D>& ph) {
  const std::size_t n = m.n;
  const Layout L{n, cf.l2};
  const bool split = second_liquid_split(cf);
  ph.k.resize(n);
  ph.g1.resize(n);
  ph.g2.resize(split ? n : 0);
  for (std::size_t i = 0; i < n; ++i) {
    ph.k[i] = D(s.v.k[i], 0.0);
    ph.g1[i] = D(s.v.g1[i], 0.0);
    if (split) ph.g2[i] = D(s.v.g2[i], 0.0);
  }
  ph.psat_w = D(s.v.psat_w, 0.0);
  ph.hv = D(s.v.hv, 0.0);
  ph.hl1 = D(s.v.hl1, 0.0);
  ph.hl2 = D(s.v.hl2, 0.0);
  if (j < L.y()) {
    const std::size_t l = j - L.x1();
    for (std::size_t i = 0; i < n; ++i) {
      ph.k[i].d = s.v.k[i] * s.l1.lg_x[i * n + l];
      ph.g1[i].d = s.v.g1[i] * s.l1.lg_x[i * n + l];
    }
    if (!s.l1.h_x.empty()) ph.hl1.d = s.l1.h_x[l];
  } else if (j < L.y() + n) {
    ph.hv.d = at.h_ig(j - L.y());
  } else if (cf.l2 && j >= L.x2() && j < L.x2() + n) {
    const std::size_t l = j - L.x2();
    if (split)
      for (std::size_t i = 0; i < n; ++i) ph.g2[i].d = s.v.g2[i] * s.l2.lg_x[i * n + l];
    if (!s.l2.h_x.empty()) ph.hl2.d = s.l2.h_x[l];
  } else if (j == L.t()) {
    for (std::size_t i = 0; i < n; ++i) {
      ph.k[i].d = s.k_t[i];
      ph.g1[i].d = s.v.g1[i] * s.l1.lg_t[i];
      if (split) ph.g2[i].d = s.v.g2[i] * s.l2.lg_t[i];
    }
    ph.psat_w.d = s.psat_w_t;
    ph.hv.d = s.hv_t;
    ph.hl1.d = s.l1.h_t;
    ph.hl2.d = s.l2.h_t;
  } else if (j == L.p()) {
    for (std::size_t i = 0; i < n; ++i) ph.k[i].d = -s.v.k[i] / s.p;
  }
}

// The phase enthalpies as duals along a direction du of the unknowns (the
// outputs need no more).
void seed_enthalpies(const AtTemperature& at, const System::Impl& m, const Config& cf, const Snapshot& s,
                     const double* du, Phases<D>& ph) {
  const std::size_t n = m.n;
  const Layout L{n, cf.l2};
  const double dt = du[L.t()];
  ph.hv = D(s.v.hv, s.hv_t * dt);
  ph.hl1 = D(s.v.hl1, s.l1.h_t * dt);
  ph.hl2 = D(s.v.hl2, cf.l2 ? s.l2.h_t * dt : 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    ph.hv.d += at.h_ig(i) * du[L.y() + i];
    ph.hl1.d += s.l1.h_x[i] * du[L.x1() + i];
    if (cf.l2) ph.hl2.d += s.l2.h_x[i] * du[L.x2() + i];
  }
}

Eigen::Index ix(std::size_t i) { return static_cast<Eigen::Index>(i); }

// Residual and exact Jacobian with respect to the unknowns, the fast path:
// one evaluation of the phase models at u, then one cheap forward pass of
// the equations per unknown.
void fast_jacobian(const AtTemperature& at, const System::Impl& m, const Config& cf, const std::vector<double>& u,
                   const std::vector<double>& q, Eigen::VectorXd& r, Eigen::MatrixXd& ju) {
  const std::size_t n = m.n, nu = u.size(), nq = q.size();
  Snapshot s;
  snapshot(at, m, cf, u.data(), given_h(cf.spec), true, s);
  std::vector<double> z(n), rv(nu);
  feed(n, q.data(), z.data());
  residual(m, cf, u.data(), q.data(), z.data(), s.v, rv.data());
  r = Eigen::Map<const Eigen::VectorXd>(rv.data(), ix(nu));
  std::vector<D> ud(u.begin(), u.end()), qd(q.begin(), q.begin() + static_cast<long>(nq)), zd(z.begin(), z.end()),
      rd(nu);
  Phases<D> ph;
  ju.resize(ix(nu), ix(nu));
  for (std::size_t j = 0; j < nu; ++j) {
    seed(at, m, cf, s, j, ph);
    ud[j].d = 1.0;
    residual(m, cf, ud.data(), qd.data(), zd.data(), ph, rd.data());
    ud[j].d = 0.0;
    for (std::size_t i = 0; i < nu; ++i) ju(ix(i), ix(j)) = rd[i].d;
  }
}

// The residual alone, the fast path.
Eigen::VectorXd fast_residual(const AtTemperature& at, const System::Impl& m, const Config& cf,
                              const std::vector<double>& u, const std::vector<double>& q) {
  Snapshot s;
  snapshot(at, m, cf, u.data(), given_h(cf.spec), false, s);
  std::vector<double> z(m.n), rv(u.size());
  feed(m.n, q.data(), z.data());
  residual(m, cf, u.data(), q.data(), z.data(), s.v, rv.data());
  return Eigen::Map<const Eigen::VectorXd>(rv.data(), ix(rv.size()));
}

// Exact Jacobians of F with respect to the unknowns (ju) and, when asked, to
// the inputs (jq), the reference path: one forward pass through the phase
// models and the equations per direction.
void reference_jacobians(const System::Impl& m, const Config& cf, const std::vector<double>& u,
                         const std::vector<double>& q, Eigen::VectorXd& r, Eigen::MatrixXd& ju, Eigen::MatrixXd* jq) {
  const std::size_t nu = u.size(), nq = q.size(), n = m.n;
  const bool h = given_h(cf.spec);
  std::vector<D> ud(nu), qd(nq), rd(nu), z(n);
  Phases<D> ph;
  for (std::size_t i = 0; i < nu; ++i) ud[i] = D(u[i], 0.0);
  for (std::size_t i = 0; i < nq; ++i) qd[i] = D(q[i], 0.0);
  feed(n, qd.data(), z.data());
  r.resize(ix(nu));
  ju.resize(ix(nu), ix(nu));
  for (std::size_t k = 0; k < nu; ++k) {
    ud[k].d = 1.0;
    phases(m, cf, ud.data(), h, ph);
    residual(m, cf, ud.data(), qd.data(), z.data(), ph, rd.data());
    ud[k].d = 0.0;
    for (std::size_t i = 0; i < nu; ++i) ju(ix(i), ix(k)) = rd[i].d;
  }
  for (std::size_t i = 0; i < nu; ++i) r(ix(i)) = rd[i].v;
  if (!jq) return;
  jq->resize(ix(nu), ix(nq));
  phases(m, cf, ud.data(), h, ph);
  for (std::size_t k = 0; k < nq; ++k) {
    qd[k].d = 1.0;
    feed(n, qd.data(), z.data());
    residual(m, cf, ud.data(), qd.data(), z.data(), ph, rd.data());
    qd[k].d = 0.0;
    for (std::size_t i = 0; i < nu; ++i) (*jq)(ix(i), ix(k)) = rd[i].d;
  }
}

// The models behind a flash: the fast path or the reference one, and the
// fast path's models at the temperature last asked for.
struct Models {
  Models(const System::Impl& system, bool reference_path) : m(system), reference(reference_path) {}
  const System::Impl& m;
  bool reference = false;
  mutable std::shared_ptr<AtTemperature> cache = nullptr;
  // The liquid last tested for stability and its answer: a (T, P) flash
  // tests its liquid, and the search that took the flash as its answer the
  // same liquid again.
  struct LiquidTest {
    double t = -1;
    std::vector<double> x, trial;
  };
  mutable LiquidTest tested = {};

  std::shared_ptr<const AtTemperature> at(double t) const {
    if (cache && cache->t() == t) return cache;
    if (cache && cache.use_count() == 1)
      cache->at(t);
    else
      cache = std::make_shared<AtTemperature>(m, t);
    return cache;
  }
};

// LU factors with partial pivoting of the flash Jacobian, small and dense:
// stored row by row, so that every inner loop of the factorisation and of
// the solves runs along a row.
class Lu {
 public:
  explicit Lu(const Eigen::MatrixXd& m) : n_(static_cast<std::size_t>(m.rows())), a_(n_ * n_), piv_(n_) {
    const std::size_t n = n_;
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < n; ++j) a_[i * n + j] = m(ix(i), ix(j));
    for (std::size_t k = 0; k < n; ++k) {
      std::size_t p = k;
      for (std::size_t i = k + 1; i < n; ++i)
        if (std::fabs(a_[i * n + k]) > std::fabs(a_[p * n + k])) p = i;
      piv_[k] = p;
      if (p != k) std::swap_ranges(a_.begin() + static_cast<long>(k * n), a_.begin() + static_cast<long>(k * n + n),
                                   a_.begin() + static_cast<long>(p * n));
      const double* rk = a_.data() + k * n;
      for (std::size_t i = k + 1; i < n; ++i) {
        double* ri = a_.data() + i * n;
        const double f = ri[k] / rk[k];
        ri[k] = f;
        if (f == 0.0) continue;
        for (std::size_t j = k + 1; j < n; ++j) ri[j] -= f * rk[j];
      }
    }
  }

  // X with A X = B.
  Eigen::MatrixXd solve(const Eigen::MatrixXd& b) const {
    const std::size_t n = n_, m = static_cast<std::size_t>(b.cols());
    std::vector<double> x(n * m);
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t c = 0; c < m; ++c) x[i * m + c] = b(ix(i), ix(c));
    for (std::size_t k = 0; k < n; ++k)
      if (piv_[k] != k)
        std::swap_ranges(x.begin() + static_cast<long>(k * m), x.begin() + static_cast<long>(k * m + m),
                         x.begin() + static_cast<long>(piv_[k] * m));
    for (std::size_t i = 0; i < n; ++i) {
      double* xi = x.data() + i * m;
      for (std::size_t j = 0; j < i; ++j) {
        const double f = a_[i * n + j];
        if (f == 0.0) continue;
        const double* xj = x.data() + j * m;
        for (std::size_t c = 0; c < m; ++c) xi[c] -= f * xj[c];
      }
    }
    for (std::size_t i = n; i-- > 0;) {
      double* xi = x.data() + i * m;
      for (std::size_t j = i + 1; j < n; ++j) {
        const double f = a_[i * n + j];
        if (f == 0.0) continue;
        const double* xj = x.data() + j * m;
        for (std::size_t c = 0; c < m; ++c) xi[c] -= f * xj[c];
      }
      const double d = a_[i * n + i];
      for (std::size_t c = 0; c < m; ++c) xi[c] /= d;
    }
    Eigen::MatrixXd out(ix(n), ix(m));
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t c = 0; c < m; ++c) out(ix(i), ix(c)) = x[i * m + c];
    return out;
  }
  Eigen::VectorXd solve(const Eigen::VectorXd& b) const {
    const std::size_t n = n_;
    Eigen::VectorXd x = b;
    for (std::size_t k = 0; k < n; ++k)
      if (piv_[k] != k) std::swap(x(ix(k)), x(ix(piv_[k])));
    for (std::size_t i = 0; i < n; ++i) {
      double v = x(ix(i));
      for (std::size_t j = 0; j < i; ++j) v -= a_[i * n + j] * x(ix(j));
      x(ix(i)) = v;
    }
    for (std::size_t i = n; i-- > 0;) {
      double v = x(ix(i));
      for (std::size_t j = i + 1; j < n; ++j) v -= a_[i * n + j] * x(ix(j));
      x(ix(i)) = v / a_[i * n + i];
    }
    return x;
  }

 private:
  std::size_t n_;
  std::vector<double> a_;
  std::vector<std::size_t> piv_;
};

bool all_finite(const Eigen::VectorXd& v) { return v.allFinite(); }

// Newton on the whole system from u. Once a full step is small, the
// residual after it and the step that the same factorised Jacobian gives
// from there (which differs from a new Newton step only in the size of the
// last step) tell whether u has converged, without a new Jacobian.
Status newton(const Models& md, const Config& cf, std::vector<double>& u, const std::vector<double>& q) {
  const System::Impl& m = md.m;
  const Layout L{m.n, cf.l2};
  Eigen::VectorXd r;
  Eigen::MatrixXd ju;
  auto residual_at = [&]() {
    if (md.reference) {
      Phases<double> ph;
      std::vector<double> z(m.n), rv(u.size());
      phases(m, cf, u.data(), given_h(cf.spec), ph);
      feed(m.n, q.data(), z.data());
      residual(m, cf, u.data(), q.data(), z.data(), ph, rv.data());
      r = Eigen::Map<const Eigen::VectorXd>(rv.data(), ix(rv.size()));
    } else {
      r = fast_residual(*md.at(u[L.t()]), m, cf, u, q);
    }
  };
  // The largest change of a step relative to the unknown's scale.
  auto size = [&](const Eigen::VectorXd& du) {
    double step = 0;
    for (std::size_t i = 0; i < u.size(); ++i) {
      const double scale = i == L.t() ? u[L.t()] : i == L.p() ? u[L.p()] : 1.0;
      step = std::max(step, std::fabs(du(ix(i))) / scale);
    }
    return step;
  };
  for (int it = 0; it < 60; ++it) {
    if (md.reference)
      reference_jacobians(m, cf, u, q, r, ju, nullptr);
    else
      fast_jacobian(*md.at(u[L.t()]), m, cf, u, q, r, ju);
    if (!all_finite(r) || !ju.allFinite()) return Status::not_converged;
    const Lu lu(ju);
    Eigen::VectorXd du = lu.solve(Eigen::VectorXd(-r));
    if (!all_finite(du)) return Status::not_converged;
    // Keep T and P positive and the step on them moderate.
    double lambda = 1.0;
    const double t = u[L.t()], p = u[L.p()];
    const double dt = du(ix(L.t())), dp = du(ix(L.p()));
    if (std::fabs(dt) > 0.2 * t) lambda = std::min(lambda, 0.2 * t / std::fabs(dt));
    if (dp < -0.5 * p) lambda = std::min(lambda, 0.5 * p / -dp);
    const double step = size(du);
    for (std::size_t i = 0; i < u.size(); ++i) u[i] += lambda * du(ix(i));
    if (lambda == 1.0 && step < 1e-13) return Status::ok;
    if (lambda == 1.0 && step < 1e-11 && r.cwiseAbs().maxCoeff() < 1e-14) return Status::ok;
    if (lambda == 1.0 && step < 1e-6) {
      residual_at();
      if (!all_finite(r)) return Status::not_converged;
      Eigen::VectorXd next = lu.solve(Eigen::VectorXd(-r));
      if (all_finite(next) && size(next) < 1e-13) {
        for (std::size_t i = 0; i < u.size(); ++i) u[i] += next(ix(i));
        return Status::ok;
      }
    }
  }
  // Accept a solution whose residual is at round-off even if the last steps
  // kept moving in the last digits.
  residual_at();
  return r.cwiseAbs().maxCoeff() < 1e-12 ? Status::ok : Status::not_converged;
}

// K-values against the liquid x.
std::vector<double> kvalues(const AtTemperature& at, double p, const std::vector<double>& x) {
  std::vector<double> k(x.size());
  at.k_values(p, x.data(), k.data());
  return k;
}

// Replaces k by the K-values against x (kn is room for them); returns the
// largest relative change.
double update_k(const AtTemperature& at, double p, const std::vector<double>& x, std::vector<double>& k,
                std::vector<double>& kn) {
  kn.resize(k.size());
  at.k_values(p, x.data(), kn.data());
  double change = 0;
  for (std::size_t i = 0; i < k.size(); ++i) change = std::max(change, std::fabs(kn[i] - k[i]) / std::max(k[i], 1e-300));
  k.swap(kn);
  return change;
}

void normalise(std::vector<double>& v) {
  double s = 0;
  for (double e : v) s += e;
  if (s > 0)
    for (double& e : v) e /= s;
}

// Rachford-Rice: the vapour fraction in [0, 1] for K-values k, by Newton
// inside a shrinking bracket from `guess`.
double rachford_rice(const std::vector<double>& z, const std::vector<double>& k, double guess = 0.5) {
  auto f = [&](double b) {
    double s = 0;
    for (std::size_t i = 0; i < z.size(); ++i) s += z[i] * (k[i] - 1.0) / (1.0 + b * (k[i] - 1.0));
    return s;
  };
  if (f(0.0) <= 0) return 0.0;
  if (f(1.0 - 1e-15) >= 0) return 1.0;
  double lo = 0, hi = 1;
  double b = guess > 0 && guess < 1 ? guess : 0.5;
  for (int it = 0; it < 200; ++it) {
    double fb = 0, df = 0;
    for (std::size_t i = 0; i < z.size(); ++i) {
      double e = (k[i] - 1.0) / (1.0 + b * (k[i] - 1.0));
      fb += z[i] * e;
      df -= z[i] * e * e;
    }
    if (fb > 0) lo = b; else hi = b;
    double nb = df != 0 ? b - fb / df : 0.5 * (lo + hi);
    if (!(nb > lo && nb < hi)) nb = 0.5 * (lo + hi);
    if (std::fabs(nb - b) < 1e-15) return nb;
    b = nb;
  }
  return b;
}

struct Solution {
  Config cf;
  std::vector<double> u;
  // A vapour alone whose incipient liquid is still the dew substitution's
  // (a search's probe, whose enthalpy and vapour fraction do not depend on
  // it): that substitution's sum z/K, against which the nearest liquid is
  // taken when the state is polished (with_incipient). Otherwise -1.
  double incipient_due = -1;
};

// Where the substitutions of a search last converged: the liquid in
// equilibrium with the feed as vapour, and the two-phase K-values.
struct Warm {
  std::vector<double> dew_x, k;
};

// A trial liquid at a stationary point of its tangent-plane distance: its
// composition and the sum of its mole numbers there (0: none reached).
struct TrialLiquid {
  std::vector<double> w;
  double sum = 0;
};

// The liquid nearest to forming from the vapour y at p: the tangent-plane
// test of trial liquids against it, where a volatile component i stands at
// ln (y_i p / Psat_i) against its pure liquid. Two liquids that do not mix
// each have a dew point of their own.
TrialLiquid nearest_liquid(const System::Impl& m, const AtTemperature& at, double p, const std::vector<double>& y) {
  const std::size_t n = y.size();
  std::vector<double> d(n, 0.0);
  std::vector<std::size_t> in;
  for (std::size_t i = 0; i < n; ++i)
    if (y[i] > 0 && volatile_(m.c[i])) {
      in.push_back(i);
      d[i] = std::log(y[i] * p) - at.ln_psat(i);
    }
  TrialLiquid nearest;
  tangent_plane({&at, std::move(d), std::move(in), {}}, [&](const std::vector<double>& w, double sum) {
    if (sum > nearest.sum) nearest = {w, sum};
    return false;
  });
  return nearest;
}

// Whether no liquid can form from the vapour y, in one pass over it. As
// G^E/RT = sum_i w_i ln gamma_i >= sum_i w_i least_tau(i), a trial liquid w
// stands at a distance per mole of at least
//   sum_i w_i (ln w_i + least_tau(i) - d_i) >= -ln B,  B = sum_i exp(d_i - least_tau(i))
// (d_i as in nearest_liquid; the least of sum_i w_i (ln w_i - c_i) over
// compositions is -ln sum_i exp c_i). So tm >= 1 - B at any mole numbers,
// and no trial reaches a sum above B: where B is at most 1, no liquid
// forms, nor would the test say that one does.
bool no_liquid_forms(const System::Impl& m, const AtTemperature& at, double p, const std::vector<double>& y) {
  double bound = 0;
  for (std::size_t i = 0; i < y.size(); ++i)
    if (y[i] > 0 && volatile_(m.c[i])) bound += y[i] * p * std::exp(-at.ln_psat(i) - at.least_tau(i));
  return bound <= 1.0;
}

// A liquid that would form from the vapour y; empty where none does.
std::vector<double> liquid_from_vapour(const System::Impl& m, const AtTemperature& at, double p,
                                       const std::vector<double>& y) {
  if (no_liquid_forms(m, at, p, y)) return {};
  TrialLiquid nearest = nearest_liquid(m, at, p, y);
  return forms(nearest.sum) ? std::move(nearest.w) : std::vector<double>{};
}

// The two-phase split of z by successive substitution on Rachford-Rice from
// the K-values k, into s (two-phase layout; T and P set).
void two_phase_split(const AtTemperature& at, double p, const std::vector<double>& z, std::vector<double> k,
                     Solution& s, Warm* warm) {
  const std::size_t n = z.size();
  const Layout L{n, false};
  std::vector<double> x(n), y(n), kn(n);
  double b = 0.5;
  for (int it = 0; it < 500; ++it) {
    b = rachford_rice(z, k, b);
    for (std::size_t i = 0; i < n; ++i) {
      x[i] = z[i] / (1.0 + b * (k[i] - 1.0));
      y[i] = k[i] * x[i];
    }
    normalise(x);
    normalise(y);
    if (update_k(at, p, x, k, kn) < 1e-10) break;
  }
  std::copy(x.begin(), x.end(), s.u.begin() + L.x1());
  std::copy(y.begin(), y.end(), s.u.begin() + L.y());
  s.u[L.bv()] = b;
  if (warm) warm->k = k;
  if (b <= 0) s.cf.vap = false;
  if (b >= 1) s.cf.liq1 = false;
}

// Two-phase state at (t K, p Pa) by successive substitution; the unknown
// vector in the two-phase layout. A search passes `warm`: each substitution
// starts where the last one of its kind converged, at a neighbouring state,
// instead of from the feed (the same fixed point, reached in fewer steps).
Status two_phase_start(const Models& md, double t, double p, const std::vector<double>& z, Solution& s,
                       Warm* warm = nullptr, bool incipient = true) {
  const System::Impl& m = md.m;
  const std::shared_ptr<const AtTemperature> at = md.at(t);
  const std::size_t n = m.n;
  const Layout L{n, false};
  s.cf = Config{};
  s.incipient_due = -1;
  s.u.assign(L.size(), 0.0);
  s.u[L.t()] = t;
  s.u[L.p()] = p;
  std::vector<double> x = z, y(n), k = kvalues(*at, p, z), kn(n);
  // Below the bubble point: liquid with its incipient vapour.
  double skz = 0;
  for (std::size_t i = 0; i < n; ++i) skz += k[i] * z[i];
  if (skz <= 1.0) {
    s.cf.vap = false;
    for (std::size_t i = 0; i < n; ++i) y[i] = skz > 0 ? k[i] * z[i] / skz : 0.0;
    std::copy(z.begin(), z.end(), s.u.begin() + L.x1());
    std::copy(y.begin(), y.end(), s.u.begin() + L.y());
    s.u[L.bv()] = 0;
    return Status::ok;
  }
  // Above the dew point: vapour with its incipient liquid.
  bool nonvolatile = false;
  for (std::size_t i = 0; i < n; ++i)
    if (z[i] > 0 && k[i] == 0) nonvolatile = true;
  if (!nonvolatile) {
    if (warm && warm->dew_x.size() == n) k = kvalues(*at, p, warm->dew_x);
    double szk = 0;
    for (int it = 0; it < 100; ++it) {
      szk = 0;
      for (std::size_t i = 0; i < n; ++i) {
        x[i] = k[i] > 0 ? z[i] / k[i] : 0.0;
        szk += x[i];
      }
      normalise(x);
      if (update_k(*at, p, x, k, kn) < 1e-12) break;
    }
    if (warm) warm->dew_x = x;
    if (szk <= 1.0) {
      // Another liquid may still form (one that does not mix with this one):
      // then the split starts from it. Without `incipient`, the test waits
      // where no liquid can form.
      const bool waits = m.nrtl && !incipient && no_liquid_forms(m, *at, p, z);
      const TrialLiquid nearest = m.nrtl && !waits ? nearest_liquid(m, *at, p, z) : TrialLiquid{};
      if (!forms(nearest.sum)) {
        // The incipient liquid is the one nearest to forming (the one a dew
        // point reaches first).
        if (nearest.sum > szk) x = nearest.w;
        s.cf.liq1 = false;
        std::copy(x.begin(), x.end(), s.u.begin() + L.x1());
        std::copy(z.begin(), z.end(), s.u.begin() + L.y());
        s.u[L.bv()] = 1;
        if (waits) s.incipient_due = szk;
        return Status::ok;
      }
      two_phase_split(*at, p, z, kvalues(*at, p, nearest.w), s, warm);
      return Status::ok;
    }
    k = kvalues(*at, p, z);
  }
  // Two phases.
  if (warm && warm->k.size() == n) k = warm->k;
  two_phase_split(*at, p, z, k, s, warm);
  // A split that the substitution ends as vapour alone may leave a liquid
  // that does not mix with the one it tried.
  if (!s.cf.liq1 && m.nrtl && !nonvolatile)
    if (const std::vector<double> other = liquid_from_vapour(m, *at, p, z); !other.empty()) {
      s.cf = Config{};
      two_phase_split(*at, p, z, kvalues(*at, p, other), s, nullptr);
    }
  return Status::ok;
}

// The incipient liquid of a vapour alone whose test waited (two_phase_start
// without `incipient`): the nearest liquid where it is nearer forming than
// the dew substitution's.
void with_incipient(const Models& md, const std::vector<double>& z, Solution& s) {
  if (s.incipient_due < 0) return;
  const Layout L{md.m.n, false};
  const TrialLiquid nearest = nearest_liquid(md.m, *md.at(s.u[L.t()]), s.u[L.p()], z);
  if (nearest.sum > s.incipient_due) std::copy(nearest.w.begin(), nearest.w.end(), s.u.begin() + L.x1());
  s.incipient_due = -1;
}

// Tangent-plane stability of a liquid x against trial liquids
// (tangent_plane): a trial liquid that lowers the Gibbs energy, at a
// stationary point of its distance below kPhaseFormsBelow, or an empty
// vector when x is stable.
std::vector<double> unstable_liquid(const Models& md, double t, const std::vector<double>& x) {
  const System::Impl& m = md.m;
  const std::size_t n = m.n;
  if (!m.nrtl) return {};
  Models::LiquidTest& last = md.tested;
  if (last.t == t && last.x == x) return last.trial;
  const std::shared_ptr<const AtTemperature> at = md.at(t);
  std::vector<double> d(n, 0.0), lg(n);
  std::vector<std::size_t> in;
  at->ln_gamma(x.data(), lg.data());
  for (std::size_t i = 0; i < n; ++i)
    if (x[i] > 0) {
      in.push_back(i);
      d[i] = std::log(x[i]) + lg[i];
    }
  std::vector<double> trial;
  tangent_plane({at.get(), std::move(d), std::move(in), {x}}, [&](const std::vector<double>& w, double sum) {
    if (forms(sum)) trial = w;
    return forms(sum);
  });
  last = {t, x, std::move(trial)};
  return last.trial;
}

// The three-phase start at (t, p) of the feed z, built on the two-phase
// state: the steps of three_phase_start.
class ThreePhaseStart {
 public:
  ThreePhaseStart(const Models& md, Rigor rigor, double t, double p, const std::vector<double>& z, Solution& s)
      : md_(md), m_(md.m), at_(md.at(t)), n_(md.m.n), L2_{n_, true}, L_{n_, false}, rigor_(rigor), t_(t), p_(p),
        z_(z), s_(s), y_(n_), kv_(n_), k2_(n_), lga_(n_), lgb_(n_) {}

  Status two_phases() { return two_phase_start(md_, t_, p_, z_, two_); }
  Status decant(bool free_water);
  Status full();

 private:
  void widen(const Solution& from, const std::vector<double>& x2, double b2, bool liq2);
  double water_activity(const Solution& sol) const;
  Status rest(double b2);
  Status saturation_bracket(double& lo, double& hi);
  Status saturating_water(double lo, double& hi);
  void organic_incipient();
  bool beyond_reach(double dv, double d2) const;
  bool step_inside(double dv, double d2, double& lambda) const;
  void fractions_by_newton();
  void toggle_vapour();
  double next_compositions();
  bool split_of_phases(bool settled, bool toggle) const;
  bool split(bool vap0, bool toggle);
  bool any_split();
  void take_split();

  const Models& md_;
  const System::Impl& m_;
  const std::shared_ptr<const AtTemperature> at_;
  const std::size_t n_;
  const Layout L2_, L_;
  const Rigor rigor_;
  const double t_, p_;
  const std::vector<double>& z_;
  Solution& s_;
  Solution two_, mid_;
  std::vector<double> x1_, trial_, xa_, xb_, y_, kv_, k2_, lga_, lgb_;
  double bv_ = 0, b2_ = 0;
  bool vap_ = false;
};

// The start of three phases from the phases `from` holds, with the second
// liquid x2 at fraction b2 (present with liq2).
void ThreePhaseStart::widen(const Solution& from, const std::vector<double>& x2, double b2, bool liq2) {
  s_.cf = from.cf;
  s_.cf.l2 = true;
  s_.cf.rigor = rigor_;
  s_.cf.liq2 = liq2;
  s_.u.assign(L2_.size(), 0.0);
  std::copy(from.u.begin(), from.u.begin() + static_cast<long>(2 * n_), s_.u.begin());
  std::copy(x2.begin(), x2.end(), s_.u.begin() + L2_.x2());
  s_.u[L2_.bv()] = from.u[L_.bv()];
  s_.u[L2_.b2()] = b2;
  s_.u[L2_.t()] = t_;
  s_.u[L2_.p()] = p_;
}

// Water activity of the flashed mixture without free water. A liquid that
// is mostly water is free water itself: the free-water model takes water as
// immiscible with the first liquid.
double ThreePhaseStart::water_activity(const Solution& sol) const {
  const std::size_t w = static_cast<std::size_t>(m_.water);
  std::vector<double> lg(n_);
  if (sol.cf.liq1 && sol.u[w] > 0.5) return 2.0;
  if (sol.cf.liq1) {
    at_->ln_gamma(sol.u.data(), lg.data());
    return sol.u[w] * std::exp(lg[w]);
  }
  return sol.u[n_ + w] * p_ / std::exp(at_->ln_psat(w));
}

// The rest of the feed once b2 of it has settled as free water, flashed.
Status ThreePhaseStart::rest(double b2) {
  const std::size_t w = static_cast<std::size_t>(m_.water);
  std::vector<double> zr = z_;
  zr[w] = std::max(zr[w] - b2, 0.0);
  normalise(zr);
  return two_phase_start(md_, t_, p_, zr, mid_);
}

// Whether free water settles (lo at least 0, the water at which the rest is
// over-saturated; hi where it is not). Free water settles when the rest
// would be over-saturated with water. A flash of the whole feed may land on
// a liquid that mixes water and the organic components (water activity just
// below one), so the search also tries rests from nearly all the water
// removed to nearly none, geometrically at both ends.
Status ThreePhaseStart::saturation_bracket(double& lo, double& hi) {
  const double zw = z_[static_cast<std::size_t>(m_.water)];
  if (water_activity(two_) > 1.0) {
    lo = 0;
    return Status::ok;
  }
  for (int j = -40; j <= 40 && lo < 0; ++j) {
    if (j == 0 || j == 1) continue;
    double b2 = j < 0 ? zw * (1.0 - std::ldexp(1.0, j)) : zw * std::ldexp(1.0, -j);
    if (Status st = rest(b2); st != Status::ok) return st;
    if (water_activity(mid_) > 1.0) lo = b2; else hi = b2;
  }
  return Status::ok;
}

// Free water b2 (hi) such that the rest of the feed is just saturated.
Status ThreePhaseStart::saturating_water(double lo, double& hi) {
  for (int it = 0; it < 200 && hi - lo > 1e-14; ++it) {
    double b2 = 0.5 * (lo + hi);
    if (Status st = rest(b2); st != Status::ok) return st;
    if (water_activity(mid_) > 1.0) lo = b2; else hi = b2;
  }
  return Status::ok;
}

// The incipient first liquid of a rest that is vapour alone: the organic
// one, started without water.
void ThreePhaseStart::organic_incipient() {
  const std::size_t w = static_cast<std::size_t>(m_.water);
  std::vector<double> yv(mid_.u.begin() + static_cast<long>(n_), mid_.u.begin() + static_cast<long>(2 * n_));
  std::vector<double> x = yv, k(n_);
  x[w] = 0;
  normalise(x);
  for (int it = 0; it < 200; ++it) {
    k = kvalues(*at_, p_, x);
    double change = 0;
    for (std::size_t i = 0; i < n_; ++i) {
      double xi = k[i] > 0 ? yv[i] / k[i] : 0.0;
      change = std::max(change, std::fabs(xi - x[i]));
      x[i] = xi;
    }
    normalise(x);
    if (change < 1e-13) break;
  }
  std::copy(x.begin(), x.end(), mid_.u.begin());
}

// DECANT: free water where it saturates the rest of the feed, else the
// two-phase state beside absent free water.
Status ThreePhaseStart::decant(bool free_water) {
  const std::size_t w = static_cast<std::size_t>(m_.water);
  std::vector<double> ew(n_, 0.0);
  ew[w] = 1.0;
  if (z_[w] <= 0 || !free_water) {
    widen(two_, ew, 0.0, false);
    return Status::ok;
  }
  double lo = -1, hi = z_[w];
  if (Status st = saturation_bracket(lo, hi); st != Status::ok) return st;
  if (lo < 0) {
    widen(two_, ew, 0.0, false);
    return Status::ok;
  }
  if (Status st = saturating_water(lo, hi); st != Status::ok) return st;
  // Start from the side that is not over-saturated: its liquid, if any,
  // is the organic one.
  const double b2 = hi;
  if (Status st = rest(b2); st != Status::ok) return st;
  if (!mid_.cf.liq1) organic_incipient();
  widen(mid_, ew, b2, true);
  s_.u[L2_.bv()] = mid_.u[L_.bv()] * (1.0 - b2);
  return Status::ok;
}

// Whether no step of at most (dv, d2) from (bv, b2) holds the fractions
// inside: a bound that the point breaks and that such a step cannot mend,
// by a margin far beyond the rounding of the bound's value (a step that is
// no number mends none). Where the K-values change under a split, the point
// the last ones left may lie outside, and the halving of every step then
// tries its 60 steps in vain (about 3.7 s of a bubble pressure of water and
// benzene, in some 10^9 tries).
bool ThreePhaseStart::beyond_reach(double dv, double d2) const {
  const double bv = bv_, b2 = b2_;
  if (!std::isfinite(dv) || !std::isfinite(d2)) return true;
  // A bound g0 + lambda slope > 0 over lambda in (0, 1].
  const auto broken = [](double g0, double slope, double scale) {
    return g0 + std::max(slope, 0.0) < -1e-12 * scale;
  };
  if (broken(b2 + 0.5, d2, 1.0 + std::fabs(b2) + std::fabs(d2)) ||
      broken(bv + 0.5, dv, 1.0 + std::fabs(bv) + std::fabs(dv)) ||
      broken(1.5 - bv - b2, -dv - d2, 1.0 + std::fabs(bv) + std::fabs(b2) + std::fabs(dv) + std::fabs(d2)))
    return true;
  for (std::size_t i = 0; i < n_; ++i) {
    const double cv = vap_ ? kv_[i] - 1.0 : 0.0, c2 = k2_[i] - 1.0;
    if (broken(1.0 + bv * cv + b2 * c2, dv * cv + d2 * c2,
               1.0 + std::fabs(cv) * (std::fabs(bv) + std::fabs(dv)) + std::fabs(c2) * (std::fabs(b2) + std::fabs(d2))))
      return true;
  }
  return false;
}

// Whether a part lambda of the step (dv, d2) holds the fractions inside: the
// step halved until it does. Where no step down to 2^-60 of it does, or none
// can, the point stays: held at a bound of the fractions that the split heads
// past (steps of 2^-60 of a step there crept along it for thousands of tries,
// about 19 s of a bubble pressure of water and benzene under the sanitizers).
bool ThreePhaseStart::step_inside(double dv, double d2, double& lambda) const {
  lambda = 1.0;
  bool inside = !beyond_reach(dv, d2);
  for (int h = 0; inside; ++h) {
    double nv = bv_ + lambda * dv, n2 = b2_ + lambda * d2;
    bool ok = n2 > -0.5 && nv > -0.5 && nv + n2 < 1.5;
    for (std::size_t i = 0; ok && i < n_; ++i) ok = 1.0 + (vap_ ? nv * (kv_[i] - 1.0) : 0.0) + n2 * (k2_[i] - 1.0) > 0;
    if (ok) break;
    if (h == 60) inside = false;
    lambda *= 0.5;
  }
  return inside;
}

// The phase fractions (bv, b2) at the present K-values: Newton on
// sum x1 (K - 1) = 0, holding the fractions inside.
void ThreePhaseStart::fractions_by_newton() {
  for (int inner = 0; inner < 100; ++inner) {
    double f1 = 0, f2 = 0, a11 = 0, a12 = 0, a22 = 0;
    for (std::size_t i = 0; i < n_; ++i) {
      double den = 1.0 + (vap_ ? bv_ * (kv_[i] - 1.0) : 0.0) + b2_ * (k2_[i] - 1.0);
      double xi = z_[i] / den;
      f1 += xi * (kv_[i] - 1.0);
      f2 += xi * (k2_[i] - 1.0);
      a11 -= xi * (kv_[i] - 1.0) * (kv_[i] - 1.0) / den;
      a12 -= xi * (kv_[i] - 1.0) * (k2_[i] - 1.0) / den;
      a22 -= xi * (k2_[i] - 1.0) * (k2_[i] - 1.0) / den;
    }
    double dv, d2;
    if (vap_) {
      double det = a11 * a22 - a12 * a12;
      dv = -(a22 * f1 - a12 * f2) / det;
      d2 = -(-a12 * f1 + a11 * f2) / det;
    } else {
      dv = 0;
      d2 = -f2 / a22;
    }
    if (!std::isfinite(dv) || !std::isfinite(d2)) break;
    double lambda = 1.0;
    if (!step_inside(dv, d2, lambda)) break;
    bv_ += lambda * dv;
    b2_ += lambda * d2;
    // Converged, or as good as held: a step the fractions take in no more
    // than their last digits (toward a bound that the steps approach by
    // halves) moves them no further.
    if (std::fabs(dv) + std::fabs(d2) < 1e-14 ||
        lambda * (std::fabs(dv) + std::fabs(d2)) <= 1e-15 * (1.0 + std::fabs(bv_) + std::fabs(b2_)))
      break;
  }
}

// Whether the vapour leaves (its fraction below 0) or comes back (the split
// liquid boils where the single one did not).
void ThreePhaseStart::toggle_vapour() {
  if (vap_ && bv_ < 0) {
    vap_ = false;
    bv_ = 0;
  } else if (!vap_) {
    double skx = 0;
    for (std::size_t i = 0; i < n_; ++i) skx += kv_[i] * xa_[i];
    if (skx > 1.0 + 1e-12) {
      vap_ = true;
      bv_ = 1e-3;
    }
  }
}

// The phases' compositions at the present fractions and K-values; returns
// the largest change of the first liquid's.
double ThreePhaseStart::next_compositions() {
  double change = 0;
  for (std::size_t i = 0; i < n_; ++i) {
    double den = 1.0 + bv_ * (kv_[i] - 1.0) + b2_ * (k2_[i] - 1.0);
    double xi = z_[i] / den;
    change = std::max(change, std::fabs(xi - xa_[i]));
    xa_[i] = xi;
    xb_[i] = k2_[i] * xi;
    y_[i] = kv_[i] * xi;
  }
  normalise(xa_);
  normalise(xb_);
  normalise(y_);
  return change;
}

// Whether the substitution ended on a split of phases: fractions within
// [0, 1] and compositions of non-negative fractions. Where the vapour may
// come and go, a split that never settles is none: the vapour's toggle can
// cycle without end (water and a little toluene just below their
// three-phase point, whose stable state is two liquids), and the point where
// the cycle stops, a trace of vapour beside the liquids, is no start of a
// split.
bool ThreePhaseStart::split_of_phases(bool settled, bool toggle) const {
  const double tol = 1e-9;
  bool ok = (settled || !toggle) && bv_ >= -tol && b2_ >= -tol && 1.0 - bv_ - b2_ >= -tol && bv_ <= 1.0 + tol &&
            b2_ <= 1.0 + tol;
  for (std::size_t i = 0; ok && i < n_; ++i)
    ok = std::isfinite(xa_[i]) && std::isfinite(xb_[i]) && std::isfinite(y_[i]) && xa_[i] >= -tol &&
         xb_[i] >= -tol && y_[i] >= -tol;
  return ok;
}

// Whether successive substitution on the three-phase Rachford-Rice
// equations, from the first liquid and the trial one (the vapour in with
// vap0), reaches a split of phases. `toggle` lets the vapour leave and come
// back as the split moves.
bool ThreePhaseStart::split(bool vap0, bool toggle) {
  bool settled = false;
  xa_ = x1_;
  xb_ = trial_;
  vap_ = vap0;
  bv_ = vap_ && two_.cf.vap ? two_.u[L_.bv()] : vap_ ? 0.5 : 0.0;
  b2_ = 0.5 * (1.0 - bv_);
  for (int it = 0; it < 1000; ++it) {
    kv_ = kvalues(*at_, p_, xa_);
    at_->ln_gamma(xa_.data(), lga_.data());
    at_->ln_gamma(xb_.data(), lgb_.data());
    for (std::size_t i = 0; i < n_; ++i) k2_[i] = std::exp(lga_[i] - lgb_[i]);
    fractions_by_newton();
    if (toggle) toggle_vapour();
    const double change = next_compositions();
    // Converged, or no number: the compositions of no split.
    settled = change < 1e-11;
    if (settled || !std::isfinite(change)) break;
  }
  return split_of_phases(settled, toggle);
}

// Whether a split is found: the vapour free to come and go; else two liquids
// without vapour, where they do not boil; else with the vapour held in.
bool ThreePhaseStart::any_split() {
  if (split(two_.cf.vap, true)) return true;
  bool found = split(false, false);
  double skx = 0;
  for (std::size_t i = 0; found && i < n_; ++i) skx += kv_[i] * xa_[i];
  found = found && !forms(skx);
  if (!found && two_.cf.vap) found = split(true, false);
  return found;
}

// The start of the split found, the vapour incipient where it is out.
void ThreePhaseStart::take_split() {
  s_.cf = Config{};
  s_.cf.l2 = true;
  s_.cf.rigor = rigor_;
  s_.cf.vap = vap_;
  s_.cf.liq2 = true;
  s_.u.assign(L2_.size(), 0.0);
  std::copy(xa_.begin(), xa_.end(), s_.u.begin() + L2_.x1());
  if (!vap_) {
    kv_ = kvalues(*at_, p_, xa_);
    double skx = 0;
    for (std::size_t i = 0; i < n_; ++i) skx += kv_[i] * xa_[i];
    for (std::size_t i = 0; i < n_; ++i) y_[i] = skx > 0 ? kv_[i] * xa_[i] / skx : 0.0;
  }
  std::copy(y_.begin(), y_.end(), s_.u.begin() + L2_.y());
  std::copy(xb_.begin(), xb_.end(), s_.u.begin() + L2_.x2());
  s_.u[L2_.bv()] = vap_ ? bv_ : 0.0;
  s_.u[L2_.b2()] = b2_;
  s_.u[L2_.t()] = t_;
  s_.u[L2_.p()] = p_;
}

// FULL: a second liquid where the first one (or, with only vapour, nothing
// can split) is unstable and a split of the feed holds it.
Status ThreePhaseStart::full() {
  x1_.assign(two_.u.begin(), two_.u.begin() + static_cast<long>(n_));
  trial_ = two_.cf.liq1 || !two_.cf.vap ? unstable_liquid(md_, t_, x1_) : std::vector<double>{};
  if (trial_.empty() || !any_split()) {
    widen(two_, x1_, 0.0, false);
    return Status::ok;
  }
  if (b2_ > 0 && 1.0 - bv_ - b2_ <= 0) {
    // The first liquid gave way to the trial's: the split of the feed
    // between the vapour and that liquid.
    Solution other = two_;
    other.cf = Config{};
    two_phase_split(*at_, p_, z_, kvalues(*at_, p_, xb_), other, nullptr);
    const std::vector<double> xo(other.u.begin(), other.u.begin() + static_cast<long>(n_));
    widen(other, xo, 0.0, false);
    return Status::ok;
  }
  if (b2_ <= 0 || 1.0 - bv_ - b2_ <= 0) {
    widen(two_, x1_, 0.0, false);
    return Status::ok;
  }
  take_split();
  return Status::ok;
}

// Three-phase state at (t, p): the two-phase state, then a second liquid
// where water saturates (DECANT) or where the liquid is unstable (FULL).
Status three_phase_start(const Models& md, Rigor rigor, double t, double p, const std::vector<double>& z,
                         bool free_water, Solution& s) {
  s.incipient_due = -1;
  ThreePhaseStart start(md, rigor, t, p, z, s);
  if (Status st = start.two_phases(); st != Status::ok) return st;
  return rigor == Rigor::decant ? start.decant(free_water) : start.full();
}

// Fractions of a solution, checked against its phase set.
bool consistent(const Solution& s, std::size_t n) {
  const Layout L{n, s.cf.l2};
  const double tol = 1e-9;
  double bv = s.u[L.bv()], b2 = s.cf.l2 ? s.u[L.b2()] : 0.0, b1 = 1.0 - bv - b2;
  if (bv < -tol || b2 < -tol || b1 < -tol) return false;
  for (std::size_t i = 0; i < L.size() - 2; ++i)
    if (!std::isfinite(s.u[i])) return false;
  return true;
}

bool stable(const Models& md, const Solution& s);

struct Flasher : Models {
  bool three;
  Rigor rigor;
  std::vector<double> z;
  // The starts found so far: a search flashes the ends of its final bracket
  // again, polished, at states that it has probed already.
  struct Start {
    double t, p;
    bool free_water;
    Status st;
    Solution s;
  };
  mutable std::vector<Start> found = {};
  mutable Warm warm = {};

  // A (T, P) flash, converged by Newton when `polish` (otherwise as far as
  // successive substitution takes it, enough to search T or P with).
  Status tp(double t, double p, Solution& s, bool polish = true) const {
    Status st = converge(t, p, s, polish, true);
    if (polish && three && rigor == Rigor::decant && (st != Status::ok || !stable(*this, s))) {
      // Where no free water can settle (water mixing with the liquid), the
      // flash without it stands if it leaves the water unsaturated. So it
      // does where the free water's search ends on phases from which
      // another liquid forms: just above pure water's dew point a
      // water-rich liquid that holds some of the organic components still
      // forms from the vapour, and the first liquid holds it.
      Solution alone;
      const Status other = converge(t, p, alone, polish, false);
      if (other == Status::ok && !forms(water_activity(alone)) && (st != Status::ok || stable(*this, alone))) {
        s = std::move(alone);
        st = Status::ok;
      } else if (st != Status::ok) {
        st = other == Status::ok ? Status::not_converged : other;
      }
    }
    return st;
  }

  Status converge(double t, double p, Solution& s, bool polish, bool free_water) const {
    auto seen = std::find_if(found.begin(), found.end(), [&](const Start& e) {
      return e.t == t && e.p == p && e.free_water == free_water;
    });
    Status st;
    if (seen != found.end()) {
      st = seen->st;
      s = seen->s;
    } else {
      st = three ? three_phase_start(*this, rigor, t, p, z, free_water, s)
                 : two_phase_start(*this, t, p, z, s, &warm, polish);
      found.push_back({t, p, free_water, st, s});
    }
    if (st != Status::ok) return st;
    s.cf.spec = Spec::tp;
    if (!polish) return Status::ok;
    with_incipient(*this, z, s);
    if (st = polished(s); st != Status::ok || three || !s.cf.liq1) return st;
    // A two-phase split whose liquid would split again may be the one
    // beside the other liquid of the two: the split of the feed between the
    // vapour and the liquid that forms, where that liquid is stable.
    const std::vector<double> x1(s.u.begin(), s.u.begin() + static_cast<long>(m.n));
    const std::vector<double> trial = unstable_liquid(*this, t, x1);
    if (trial.empty()) return st;
    const Layout L{m.n, false};
    Solution other;
    other.u.assign(L.size(), 0.0);
    other.u[L.t()] = t;
    other.u[L.p()] = p;
    const std::shared_ptr<const AtTemperature> at = this->at(t);
    two_phase_split(*at, p, z, kvalues(*at, p, trial), other, nullptr);
    other.cf.spec = Spec::tp;
    if (polished(other) == Status::ok && other.cf.liq1 &&
        unstable_liquid(*this, t, std::vector<double>(other.u.begin(), other.u.begin() + static_cast<long>(m.n)))
            .empty() &&
        stable(*this, other))
      s = std::move(other);
    return st;
  }

  // Newton from the start s at its (T, P); a phase that the polish drove
  // out is dropped and the system solved again without it.
  Status polished(Solution& s) const {
    const Layout L{m.n, s.cf.l2};
    std::vector<double> q{units::celsius(s.u[L.t()]), units::bar(s.u[L.p()])};
    q.insert(q.end(), z.begin(), z.end());
    Status st = newton(*this, s.cf, s.u, q);
    if (st != Status::ok) return st;
    if (s.cf.vap && s.u[L.bv()] < 0) {
      s.cf.vap = false;
      st = newton(*this, s.cf, s.u, q);
    } else if (s.cf.l2 && s.cf.liq2 && s.u[L.b2()] < 0) {
      s.cf.liq2 = false;
      st = newton(*this, s.cf, s.u, q);
    }
    return st != Status::ok ? st : consistent(s, m.n) ? Status::ok : Status::not_converged;
  }

  // Water activity of the first liquid, or of the vapour without one.
  double water_activity(const Solution& s) const {
    const Layout L{m.n, s.cf.l2};
    const std::size_t w = static_cast<std::size_t>(m.water);
    const double t = s.u[L.t()];
    const std::shared_ptr<const AtTemperature> at = this->at(t);
    if (s.cf.liq1) {
      std::vector<double> lg(m.n);
      at->ln_gamma(s.u.data() + L.x1(), lg.data());
      return s.u[L.x1() + w] * std::exp(lg[w]);
    }
    return s.u[L.y() + w] * s.u[L.p()] / std::exp(at->ln_psat(w));
  }

  double vf(const Solution& s) const { return s.u[Layout{m.n, s.cf.l2}.bv()]; }
  // The mixture's enthalpy (J/mol).
  double h(const Solution& s) const {
    const Layout L{m.n, s.cf.l2};
    const double* u = s.u.data();
    const std::shared_ptr<const AtTemperature> at = this->at(u[L.t()]);
    const double bv = u[L.bv()], b2 = s.cf.l2 ? u[L.b2()] : 0.0;
    double h = bv * at->vapour_enthalpy(u + L.y()) + (1.0 - bv - b2) * at->liquid_enthalpy(u + L.x1());
    if (s.cf.l2) h += b2 * at->liquid_enthalpy(u + L.x2());
    return h;
  }
};

// The lowest temperature at which every Antoine equation of the list holds.
double lowest_temperature(const System::Impl& m) {
  double lo = 1.0;
  for (const Component& c : m.c)
    if (volatile_(c)) lo = std::max(lo, units::kelvin_offset - c.ant_c + 1.0);
  return lo;
}

// Bisection with regula falsi (Illinois) for an increasing g on [lo, hi]
// (log scale when `logscale`); g may be flat, so the search keeps the
// bracket and ends on its width.
template <class G>
Status bracket_root(G&& g, double lo, double hi, bool logscale, double tol, double& root, double* ends = nullptr) {
  auto to = [&](double v) { return logscale ? std::log(v) : v; };
  auto from = [&](double v) { return logscale ? std::exp(v) : v; };
  double a = to(lo), b = to(hi);
  double fa, fb;
  if (Status s = g(from(a), fa); s != Status::ok) return s;
  if (Status s = g(from(b), fb); s != Status::ok) return s;
  if (fa > 0 || fb < 0) return Status::no_solution;
  int side = 0;
  for (int it = 0; it < 300; ++it) {
    double c = fb != fa ? (a * fb - b * fa) / (fb - fa) : 0.5 * (a + b);
    if (!(c > a && c < b) || it % 4 == 3) c = 0.5 * (a + b);
    double fc;
    if (Status s = g(from(c), fc); s != Status::ok) return s;
    if (fc > 0) {
      b = c;
      fb = fc;
      if (side == 1) fa *= 0.5;
      side = 1;
    } else {
      a = c;
      fa = fc;
      if (side == -1) fb *= 0.5;
      side = -1;
    }
    if (std::fabs(b - a) <= tol * std::max(1.0, std::fabs(a))) break;
  }
  root = from(fa == 0 ? a : fb == 0 ? b : 0.5 * (a + b));
  if (ends) {
    ends[0] = from(a);
    ends[1] = from(b);
  }
  return Status::ok;
}

// Whether a one-phase result is stable against its incipient phase: a
// liquid below its bubble point, a vapour above its dew point.
bool stable(const Models& md, const Solution& s) {
  const System::Impl& m = md.m;
  const Layout L{m.n, s.cf.l2};
  const double t = s.u[L.t()], p = s.u[L.p()];
  const double* x1 = s.u.data() + L.x1();
  const double* y = s.u.data() + L.y();
  // No second liquid may form beside a two-phase flash's liquid (the
  // tangent-plane test of a trial liquid against its liquid, in equilibrium
  // with its vapour where one stands, so against both): at any
  // specification, its bubble point (VF 0) among them. Phases that a liquid
  // would leave meet the specification at another state than the stable
  // one's, or where the stable state has two liquids, which a two-phase
  // flash cannot hold. (A dew point's liquid is incipient: the test of
  // every liquid against its vapour follows.)
  if (!s.cf.l2 && s.cf.liq1 && !s.cf.dew && !unstable_liquid(md, t, std::vector<double>(x1, x1 + m.n)).empty())
    return false;
  std::vector<double> k(m.n);
  md.at(t)->k_values(p, x1, k.data());
  double sum = 0;
  // A three-phase flash's single liquid that would split is no answer of
  // its phases.
  const bool splits = s.cf.l2 && s.cf.rigor == Rigor::full && s.cf.liq1 && !s.cf.liq2 &&
                      !unstable_liquid(md, t, std::vector<double>(x1, x1 + m.n)).empty();
  if (!s.cf.vap) {
    for (std::size_t i = 0; i < m.n; ++i) sum += k[i] * x1[i];
    return !forms(sum) && !splits;
  }
  // Beside free water the first liquid forming would be that water.
  const bool free_water = s.cf.l2 && s.cf.rigor == Rigor::decant && s.cf.liq2;
  // At a dew point no liquid but its incipient one may be nearer forming.
  if (s.cf.dew && !free_water && m.nrtl && !liquid_from_vapour(m, *md.at(t), p, std::vector<double>(y, y + m.n)).empty())
    return false;
  if (!s.cf.liq1 && !s.cf.dew && !free_water) {
    for (std::size_t i = 0; i < m.n; ++i) sum += k[i] > 0 ? y[i] / k[i] : 0.0;
    // Nor may a liquid that does not mix with the incipient one form.
    return !forms(sum) && (!m.nrtl || liquid_from_vapour(m, *md.at(t), p, std::vector<double>(y, y + m.n)).empty());
  }
  return !splits;
}

// The first of the starts from which Newton on the specification's
// equations reaches a consistent, stable solution, into s.
Status settle(const Flasher& fl, Spec spec, double a, double b, std::vector<Solution>& starts, Solution& s) {
  const System::Impl& m = fl.m;
  std::vector<double> q{a, b};
  q.insert(q.end(), fl.z.begin(), fl.z.end());
  for (Solution& e : starts) {
    e.cf.spec = spec;
    // A (T, P) start is the polished solution of these equations already.
    const bool solved = spec == Spec::tp;
    if (!solved && newton(fl, e.cf, e.u, q) != Status::ok) continue;
    if (!consistent(e, m.n) || !stable(fl, e)) continue;
    // Without free water, the water must not be over-saturated.
    if (fl.three && fl.rigor == Rigor::decant && !e.cf.liq2 && forms(fl.water_activity(e))) continue;
    s = std::move(e);
    return Status::ok;
  }
  return Status::not_converged;
}

// Where a search for T (K) or P (Pa) looks.
struct SearchRange {
  double tlo, thi = 3000.0;
  double plo = 1e-2, phi = 1e9;
};

// The starts a search gives: a (T, P) flash at each end of its final
// bracket, those that succeed.
template <class At> Status ends_of(const double* ends, At&& at, std::vector<Solution>& starts) {
  Status last = Status::ok;
  for (int e = 0; e < 2; ++e) {
    Solution sol;
    last = at(ends[e], sol);
    if (last == Status::ok) starts.push_back(std::move(sol));
  }
  return starts.empty() ? last : Status::ok;
}

// Which phases the start nearer in H has: where H jumps (a pure component
// boils at one temperature), the ends hold different phase sets, and the
// first start is the nearer end with the phases of both. A phase that the
// nearer end lacks starts at its composition at the other end: the nearer
// end's incipient second liquid is its first one, a start of no split. The
// other end's liquid farther from the first one is the second.
void join_ends(const Flasher& fl, double h, std::vector<Solution>& starts) {
  const std::size_t n = fl.m.n;
  const bool second = std::fabs(fl.h(starts[1]) - h) < std::fabs(fl.h(starts[0]) - h);
  Solution joined = starts[second ? 1 : 0];
  const Solution& other = starts[second ? 0 : 1];
  const Layout L{n, joined.cf.l2};
  auto take = [&](std::size_t to, std::size_t from) {
    std::copy_n(other.u.begin() + static_cast<long>(from), n, joined.u.begin() + static_cast<long>(to));
  };
  if (!joined.cf.vap && other.cf.vap) take(L.y(), L.y());
  if (!joined.cf.liq1 && other.cf.liq1) take(L.x1(), L.x1());
  if (joined.cf.l2 && !joined.cf.liq2 && other.cf.liq2) {
    double d1 = 0, d2 = 0;
    for (std::size_t i = 0; i < n; ++i) {
      d1 = std::max(d1, std::fabs(other.u[L.x1() + i] - joined.u[L.x1() + i]));
      d2 = std::max(d2, std::fabs(other.u[L.x2() + i] - joined.u[L.x1() + i]));
    }
    take(L.x2(), d1 > d2 ? L.x1() : L.x2());
  }
  joined.cf.vap = joined.cf.vap || other.cf.vap;
  joined.cf.liq1 = joined.cf.liq1 || other.cf.liq1;
  joined.cf.liq2 = joined.cf.liq2 || other.cf.liq2;
  starts.insert(starts.begin(), std::move(joined));
}

// The starts of a flash of given H and P (T searched) or T (P searched):
// H rises with T and falls with P.
Status enthalpy_starts(const Flasher& fl, Spec spec, double a, double b, double tol, const SearchRange& range,
                       std::vector<Solution>& starts) {
  const double h = units::j_per_mol(b);
  Solution probe;
  double ends[2] = {0, 0}, root = 0;
  Status st = Status::ok;
  if (spec == Spec::ph) {
    const double p = units::pascal(a);
    st = bracket_root([&](double tt, double& f) {
      Status r = fl.tp(tt, p, probe, false);
      f = fl.h(probe) - h;
      return r;
    }, range.tlo, range.thi, false, tol, root, ends);
    if (st == Status::ok) st = ends_of(ends, [&](double e, Solution& sol) { return fl.tp(e, p, sol); }, starts);
  } else {
    const double t = units::kelvin(a);
    if (t <= range.tlo) return Status::bad_input;
    st = bracket_root([&](double pp, double& f) {
      Status r = fl.tp(t, pp, probe, false);
      f = h - fl.h(probe);
      return r;
    }, range.plo, range.phi, true, tol, root, ends);
    if (st == Status::ok) st = ends_of(ends, [&](double e, Solution& sol) { return fl.tp(t, e, sol); }, starts);
  }
  if (st != Status::ok) return st;
  if (starts.size() == 2) join_ends(fl, h, starts);
  // At given T, H fixes the pressure only where a vapour stands beside a liquid.
  if (spec == Spec::th) {
    std::erase_if(starts, [](const Solution& e) { return !(e.cf.vap && (e.cf.liq1 || (e.cf.l2 && e.cf.liq2))); });
    if (starts.empty()) return Status::no_solution;
  }
  return Status::ok;
}

// The starts of a flash of given vapour fraction and P (T searched) or T (P
// searched): the state where the vapour fraction passes `b`; bubble and dew
// points are the edges of the flat one-phase stretches.
Status fraction_starts(const Flasher& fl, Spec spec, double a, double b, double tol, const SearchRange& range,
                       std::vector<Solution>& starts) {
  Solution probe;
  auto g = [&](double v, double& f) {
    Status r = spec == Spec::pv ? fl.tp(v, units::pascal(a), probe, false) : fl.tp(units::kelvin(a), v, probe, false);
    double frac = fl.vf(probe);
    f = spec == Spec::pv ? frac - b : b - frac;
    if (b == 0.0 && f == 0.0) f = spec == Spec::pv ? -1e-300 : 1e-300;
    if (b == 1.0 && f == 0.0) f = spec == Spec::pv ? 1e-300 : -1e-300;
    return r;
  };
  double ends[2] = {0, 0}, root = 0;
  Status st = Status::ok;
  if (spec == Spec::pv) {
    st = bracket_root(g, range.tlo, range.thi, false, tol, root, ends);
    if (st == Status::ok)
      st = ends_of(ends, [&](double e, Solution& sol) { return fl.tp(e, units::pascal(a), sol); }, starts);
  } else {
    if (units::kelvin(a) <= range.tlo) return Status::bad_input;
    st = bracket_root(g, range.plo, range.phi, true, tol, root, ends);
    if (st == Status::ok)
      st = ends_of(ends, [&](double e, Solution& sol) { return fl.tp(units::kelvin(a), e, sol); }, starts);
  }
  if (st != Status::ok) return st;
  // Where the fraction jumps (three phases of a binary at one
  // temperature), the end nearer the given fraction first. The phase
  // set is the one found there, with the vapour in it (at a bubble
  // point it is incipient but in equilibrium); at a dew point the
  // liquids are incipient and sum(y/K) = 1 closes.
  std::stable_sort(starts.begin(), starts.end(), [&](const Solution& p, const Solution& q) {
    return std::fabs(fl.vf(p) - b) < std::fabs(fl.vf(q) - b);
  });
  for (Solution& e : starts) {
    const Layout L{fl.m.n, e.cf.l2};
    e.cf.vap = true;
    if (b == 1.0) {
      e.cf.liq1 = false;
      e.cf.liq2 = false;
      e.cf.dew = true;
    }
    e.u[L.bv()] = b;
  }
  return Status::ok;
}

// Solves any specification. (T, P) flashes give one or more starts (the
// ends of the bracket that a search for T or P closes in on); Newton on the
// whole system from the first start that leads to a consistent, stable
// solution gives the result. The search stops at `tol` (relative).
Status solve(const Flasher& fl, Spec spec, double a, double b, double tol, Solution& s) {
  const SearchRange range{lowest_temperature(fl.m)};
  std::vector<Solution> starts;
  Status st = Status::ok;
  switch (spec) {
    case Spec::tp: {
      if (units::kelvin(a) <= range.tlo) return Status::bad_input;
      Solution sol;
      st = fl.tp(units::kelvin(a), units::pascal(b), sol);
      if (st == Status::ok) starts.push_back(std::move(sol));
      break;
    }
    case Spec::ph:
    case Spec::th: st = enthalpy_starts(fl, spec, a, b, tol, range, starts); break;
    case Spec::pv:
    case Spec::tv: st = fraction_starts(fl, spec, a, b, tol, range, starts); break;
  }
  if (st != Status::ok) return st;
  return settle(fl, spec, a, b, starts, s);
}

// A loose search first; where Newton from there fails or lands in another
// phase set, a tight one.
Status solve(const Flasher& fl, Spec spec, double a, double b, Solution& s) {
  Status st = solve(fl, spec, a, b, 1e-6, s);
  if (st == Status::ok || spec == Spec::tp || st == Status::bad_input || st == Status::no_solution) return st;
  return solve(fl, spec, a, b, 1e-12, s);
}

// Output values and their derivatives with respect to (a, b, z).
Status finish(const Models& md, const Solution& s, double a, double b, std::span<const double> zin,
              bool derivatives, std::vector<double>& out, std::vector<double>& d) {
  const System::Impl& m = md.m;
  const std::size_t n = m.n, nout = output_count(n, s.cf.l2), nu = s.u.size();
  const Layout L{n, s.cf.l2};
  std::vector<double> q{a, b};
  q.insert(q.end(), zin.begin(), zin.end());
  const std::size_t nq = q.size();
  out.assign(nout, 0.0);
  d.clear();
  if (md.reference) {
    Phases<double> ph;
    phases(m, s.cf, s.u.data(), true, ph);
    outputs(m, s.cf, s.u.data(), ph, out.data());
    if (!derivatives) return Status::ok;
    Eigen::VectorXd r;
    Eigen::MatrixXd ju, jq;
    reference_jacobians(m, s.cf, s.u, q, r, ju, &jq);
    Eigen::MatrixXd du = Lu(ju).solve(Eigen::MatrixXd(-jq));
    if (!du.allFinite()) return Status::not_converged;
    d.assign(nout * nq, 0.0);
    std::vector<D> ud(nu), od(nout);
    Phases<D> phd;
    for (std::size_t k = 0; k < nq; ++k) {
      for (std::size_t i = 0; i < nu; ++i) ud[i] = D(s.u[i], du(ix(i), ix(k)));
      phases(m, s.cf, ud.data(), true, phd);
      outputs(m, s.cf, ud.data(), phd, od.data());
      for (std::size_t r2 = 0; r2 < nout; ++r2) d[r2 * nq + k] = od[r2].d;
    }
  } else {
    const std::shared_ptr<const AtTemperature> at = md.at(s.u[L.t()]);
    Snapshot snap;
    snapshot(*at, m, s.cf, s.u.data(), true, derivatives, snap);
    outputs(m, s.cf, s.u.data(), snap.v, out.data());
    if (!derivatives) return Status::ok;
    // J_u du = -J_q dq at the solution; J_q holds only the feed's
    // normalisation and the given pair.
    Eigen::VectorXd r;
    Eigen::MatrixXd ju;
    fast_jacobian(*at, m, s.cf, s.u, q, r, ju);
    const Lu lu(ju);
    Eigen::MatrixXd jq(ix(nu), ix(nq));
    std::vector<D> ud(s.u.begin(), s.u.end()), qd(q.begin(), q.end()), z(n), rd(nu), od(nout);
    Phases<D> ph;
    seed(*at, m, s.cf, snap, std::size_t(-1), ph);
    for (std::size_t k = 0; k < nq; ++k) {
      qd[k].d = 1.0;
      feed(n, qd.data(), z.data());
      residual(m, s.cf, ud.data(), qd.data(), z.data(), ph, rd.data());
      qd[k].d = 0.0;
      for (std::size_t i = 0; i < nu; ++i) jq(ix(i), ix(k)) = rd[i].d;
    }
    Eigen::MatrixXd du = lu.solve(Eigen::MatrixXd(-jq));
    if (!du.allFinite()) return Status::not_converged;
    d.assign(nout * nq, 0.0);
    for (std::size_t k = 0; k < nq; ++k) {
      for (std::size_t i = 0; i < nu; ++i) ud[i] = D(s.u[i], du(ix(i), ix(k)));
      seed_enthalpies(*at, m, s.cf, snap, du.col(ix(k)).data(), ph);
      outputs(m, s.cf, ud.data(), ph, od.data());
      for (std::size_t r2 = 0; r2 < nout; ++r2) d[r2 * nq + k] = od[r2].d;
    }
  }
  for (double v : d)
    if (!std::isfinite(v)) return Status::not_converged;
  return Status::ok;
}

Status check_flash(const System::Impl& m, Spec spec, double a, double b, std::span<const double> z,
                   std::vector<double>& zn) {
  if (z.size() != m.n) return Status::bad_input;
  if (!std::isfinite(a) || !std::isfinite(b)) return Status::bad_input;
  if (given_p(spec) && !((spec == Spec::tp ? b : a) > 0)) return Status::bad_input;
  if (given_t(spec) && !(units::kelvin(a) > 0)) return Status::bad_input;
  if (given_vf(spec) && !(b >= 0 && b <= 1)) return Status::bad_input;
  double sum = 0;
  for (double v : z) {
    if (!std::isfinite(v) || v < 0) return Status::bad_input;
    sum += v;
  }
  if (!(sum > 0)) return Status::bad_input;
  zn.assign(z.begin(), z.end());
  for (double& v : zn) v /= sum;
  bool any_volatile = false;
  for (std::size_t i = 0; i < m.n; ++i) {
    if (zn[i] > 0 && volatile_(m.c[i])) any_volatile = true;
    // A vapour cannot hold a non-volatile component: no dew point.
    if (given_vf(spec) && b == 1.0 && zn[i] > 0 && !volatile_(m.c[i])) return Status::no_solution;
  }
  if (!any_volatile && spec != Spec::tp) return Status::no_solution;
  return Status::ok;
}

// Where a two-phase flash of a system whose liquids may split found no state,
// the stable state at its specification as the three-phase flash reaches it.
// Where that holds one liquid at most, it is the two-phase flash's answer,
// into s: a search over T or P through the two-phase states alone may close
// in on a root of phases from which another liquid forms (at the enthalpy of
// water and benzene's vapour beside the water-rich liquid just above their
// three-phase point, the vapour beside the benzene-rich liquid some degrees
// below it) and miss the stable root. Where it holds two liquids (a liquid
// that splits, with a vapour beside it or without one), the failure names the
// phases and fractions of that state, which a two-phase flash cannot hold.
// `st` stands where the three-phase flash finds neither, with a reason at a
// given enthalpy or vapour fraction between 0 and 1: the phases found there
// all let another phase form.
Status from_three_phases(const Flasher& fl, Spec spec, double a, double b, Status st, Solution& s) {
  const System::Impl& m = fl.m;
  Flasher f3{{m, fl.reference}, true, Rigor::full, fl.z};
  Solution s3;
  const Layout L3{m.n, true}, L{m.n, false};
  const double present = 1e-10;
  const bool found = solve(f3, spec, a, b, s3) == Status::ok;
  const bool two_liquids = found && s3.cf.liq1 && s3.cf.liq2 && s3.u[L3.b2()] > present &&
                           1.0 - s3.u[L3.bv()] - s3.u[L3.b2()] > present;
  if (found && !two_liquids) {
    // The liquid present (the first one where neither is) in the two-phase layout.
    const bool second = s3.cf.liq2 && s3.u[L3.b2()] > present;
    Solution two;
    two.cf = s3.cf;
    two.cf.l2 = false;
    two.cf.liq1 = s3.cf.liq1 || second;
    two.cf.liq2 = false;
    two.u.assign(L.size(), 0.0);
    std::copy_n(s3.u.begin() + static_cast<long>(second ? L3.x2() : L3.x1()), m.n, two.u.begin() + L.x1());
    std::copy_n(s3.u.begin() + static_cast<long>(L3.y()), m.n, two.u.begin() + L.y());
    two.u[L.bv()] = s3.u[L3.bv()];
    two.u[L.t()] = s3.u[L3.t()];
    two.u[L.p()] = s3.u[L3.p()];
    std::vector<Solution> starts{std::move(two)};
    if (settle(fl, spec, a, b, starts, s) == Status::ok) return Status::ok;
  }
  if (two_liquids) {
    const double vf = s3.cf.vap ? s3.u[L3.bv()] : 0.0, l2 = s3.u[L3.b2()], l1 = 1.0 - s3.u[L3.bv()] - l2;
    const double t = units::celsius(s3.u[L3.t()]), p = units::bar(s3.u[L3.p()]);
    char where[96], phases[224];
    switch (spec) {
      case Spec::tp: std::snprintf(where, sizeof where, "T %.10g C and P %.10g bar", a, b); break;
      case Spec::pv:
      case Spec::tv: std::snprintf(where, sizeof where, "VF %.6g", b); break;
      case Spec::ph:
      case Spec::th: std::snprintf(where, sizeof where, "H %.6g GJ/kmol", b); break;
    }
    const double lo = std::min(l1, l2), hi = std::max(l1, l2);
    if (given_vf(spec) && b == 0.0)
      std::snprintf(phases, sizeof phases,
                    "two liquids at their bubble point (T %.6f C, P %.6g bar, liquid fractions %.6g and %.6g)", t, p,
                    lo, hi);
    else if (vf > present && spec == Spec::tp)
      std::snprintf(phases, sizeof phases,
                    "two liquids beside the vapour (three phases, vapour fraction %.6g, liquid fractions %.6g and "
                    "%.6g)",
                    vf, lo, hi);
    else if (vf > present)
      std::snprintf(phases, sizeof phases,
                    "two liquids beside the vapour (three phases at T %.6f C, P %.6g bar, liquid fractions %.6g and "
                    "%.6g)",
                    t, p, lo, hi);
    else if (spec == Spec::tp)
      std::snprintf(phases, sizeof phases, "two liquids and no vapour (liquid fractions %.6g and %.6g)", lo, hi);
    else
      std::snprintf(phases, sizeof phases,
                    "two liquids and no vapour (at T %.6f C, P %.6g bar, liquid fractions %.6g and %.6g)", t, p, lo,
                    hi);
    return fails(Status::no_solution, std::string("the stable state at ") + where + " has " + phases + kTwoLiquidsFailure);
  }
  if (st != Status::not_converged) return st;
  if (given_h(spec)) return fails(st, "no phases at this enthalpy were found from which no other phase forms");
  if (!given_vf(spec) || b <= 0 || b >= 1) return st;
  return fails(st, "no vapour and liquid at this vapour fraction were found from which no other liquid forms");
}

Status flash2_by(const System::Impl& m, bool reference, Spec spec, double a, double b, std::span<const double> z,
                 Flash2& out, bool derivatives) {
  Flasher fl{{m, reference}, false, Rigor::full, {}};
  forget_failure();
  if (Status st = check_flash(m, spec, a, b, z, fl.z); st != Status::ok) return st;
  Solution s;
  if (Status st = solve(fl, spec, a, b, s); st != Status::ok) {
    if ((st != Status::not_converged && st != Status::no_solution) || !m.nrtl) return st;
    if (st = from_three_phases(fl, spec, a, b, st, s); st != Status::ok) return st;
  }
  std::vector<double> o;
  if (Status st = finish(fl, s, a, b, z, derivatives, o, out.d); st != Status::ok) return st;
  const std::size_t n = m.n;
  out.t = o[0];
  out.p = o[1];
  out.vf = o[2];
  out.y.assign(o.begin() + 3, o.begin() + 3 + static_cast<long>(n));
  out.x.assign(o.begin() + 3 + static_cast<long>(n), o.begin() + 3 + static_cast<long>(2 * n));
  out.hv = o[3 + 2 * n];
  out.hl = o[4 + 2 * n];
  out.phases = s.cf.vap && s.cf.liq1 && out.vf > 0 && out.vf < 1 ? 2 : 1;
  return Status::ok;
}

Status flash3_by(const System& sys, bool reference, Spec spec, double a, double b, std::span<const double> z,
                 Rigor rigor, LiquidId id, std::span<const std::string> keys, Flash3& out, bool derivatives) {
  const System::Impl& m = sys.impl();
  if (rigor == Rigor::decant && m.water < 0) return Status::bad_input;
  std::vector<std::size_t> key_index;
  for (const std::string& k : keys) {
    if (k.find_first_not_of(" \t") == std::string::npos) continue;
    int i = sys.index(k);
    if (i < 0) return Status::unknown_component;
    key_index.push_back(static_cast<std::size_t>(i));
  }
  Flasher fl{{m, reference}, true, rigor, {}};
  forget_failure();
  if (Status st = check_flash(m, spec, a, b, z, fl.z); st != Status::ok) return st;
  Solution s;
  if (Status st = solve(fl, spec, a, b, s); st != Status::ok) return st;
  const std::size_t n = m.n;
  const Layout L{n, true};
  // Which liquid is the second: in "FULL" the denser one, or the one richer
  // in the key components; in "DECANT" always the free water.
  if (rigor == Rigor::full && s.cf.liq1 && s.cf.liq2) {
    const double t = s.u[L.t()];
    bool swap = false;
    if (id == LiquidId::key_components && !key_index.empty()) {
      double k1 = 0, k2 = 0;
      for (std::size_t i : key_index) {
        k1 += s.u[L.x1() + i];
        k2 += s.u[L.x2() + i];
      }
      swap = k1 > k2;
    } else {
      auto density = [&](std::size_t at) {
        const double* x = s.u.data() + at;
        return molar_mass(m, x) / molar_volume(m, Phase::liquid, t, 1.0, x);
      };
      swap = density(L.x1()) > density(L.x2());
    }
    if (swap) {
      std::vector<double> q{a, b};
      q.insert(q.end(), fl.z.begin(), fl.z.end());
      const double b1 = 1.0 - s.u[L.bv()] - s.u[L.b2()];
      std::swap_ranges(s.u.begin() + L.x1(), s.u.begin() + L.x1() + n, s.u.begin() + L.x2());
      s.u[L.b2()] = b1;
      if (Status st = newton(fl, s.cf, s.u, q); st != Status::ok) return st;
    }
  }
  std::vector<double> o;
  if (Status st = finish(fl, s, a, b, z, derivatives, o, out.d); st != Status::ok) return st;
  auto slice = [&](std::size_t from) {
    return std::vector<double>(o.begin() + static_cast<long>(from), o.begin() + static_cast<long>(from + n));
  };
  out.t = o[0];
  out.p = o[1];
  out.vf = o[2];
  out.lf2 = o[3];
  out.y = slice(4);
  out.x1 = slice(4 + n);
  out.x2 = slice(4 + 2 * n);
  out.hv = o[4 + 3 * n];
  out.hl1 = o[5 + 3 * n];
  out.hl2 = o[6 + 3 * n];
  const double present = 1e-12;
  out.phases = (out.vf > present ? 1 : 0) + (1.0 - out.vf - out.lf2 > present ? 1 : 0) + (out.lf2 > present ? 1 : 0);
  return Status::ok;
}

}  // namespace

Status System::flash2(Spec spec, double a, double b, std::span<const double> z, Flash2& out, bool derivatives) const {
  return flash2_by(*impl_, false, spec, a, b, z, out, derivatives);
}

Status System::split_from(double t, double p, std::span<const double> z, std::span<const double> liquid,
                          Flash2& out) const {
  const double tk = units::kelvin(t), pa = units::pascal(p);
  const std::size_t n = impl_->n;
  if (z.size() != n || liquid.size() != n || !std::isfinite(tk) || !(tk > 0.0) || !std::isfinite(pa) || !(pa > 0.0))
    return Status::bad_input;
  const AtTemperature at(*impl_, tk);
  const std::vector<double> feed(z.begin(), z.end()), x0(liquid.begin(), liquid.end());
  Solution s;
  s.u.assign(Layout{n, false}.size(), 0.0);
  two_phase_split(at, pa, feed, kvalues(at, pa, x0), s, nullptr);
  if (!s.cf.vap || !s.cf.liq1) return Status::no_solution;
  const Layout L{n, false};
  out = Flash2{t, p, s.u[L.bv()], 0.0, 0.0, {}, {}, 2, {}};
  out.y.assign(s.u.begin() + static_cast<long>(L.y()), s.u.begin() + static_cast<long>(L.y() + n));
  out.x.assign(s.u.begin() + static_cast<long>(L.x1()), s.u.begin() + static_cast<long>(L.x1() + n));
  return Status::ok;
}

Status System::bubble_temperature(double p, std::span<const double> x, Flash2& out, bool derivatives) const {
  return flash2(Spec::pv, p, 0.0, x, out, derivatives);
}

Status System::dew_temperature(double p, std::span<const double> y, Flash2& out, bool derivatives) const {
  return flash2(Spec::pv, p, 1.0, y, out, derivatives);
}

Status System::flash3(Spec spec, double a, double b, std::span<const double> z, Rigor rigor, LiquidId id,
                      std::span<const std::string> keys, Flash3& out, bool derivatives) const {
  return flash3_by(*this, false, spec, a, b, z, rigor, id, keys, out, derivatives);
}

namespace reference {

Status flash2(const System& system, Spec spec, double a, double b, std::span<const double> z, Flash2& out,
              bool derivatives) {
  return flash2_by(system.impl(), true, spec, a, b, z, out, derivatives);
}

Status flash3(const System& system, Spec spec, double a, double b, std::span<const double> z, Rigor rigor,
              LiquidId id, std::span<const std::string> keys, Flash3& out, bool derivatives) {
  return flash3_by(system, true, spec, a, b, z, rigor, id, keys, out, derivatives);
}

}  // namespace reference

}  // namespace propsys
