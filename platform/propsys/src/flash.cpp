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
// Jacobians exact by forward-mode differentiation.
//
// A phase that is absent is carried as the incipient phase: its composition
// is the one in equilibrium with the phase present, and its fraction is held
// at zero.
#include <algorithm>
#include <cmath>
#include <functional>

#include <Eigen/Dense>

#include "internal.h"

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

template <class S> S mixture_enthalpy(const System::Impl& m, const Layout& L, const S* u) {
  S bv = u[L.bv()], b2 = L.l2 ? u[L.b2()] : S(0.0);
  S b1 = 1.0 - bv - b2;
  S t = u[L.t()];
  S h = bv * enthalpy(m, Phase::vapour, t, u + L.y()) + b1 * enthalpy(m, Phase::liquid, t, u + L.x1());
  if (L.l2) h += b2 * enthalpy(m, Phase::liquid, t, u + L.x2());
  return h;
}

// The equation system F(u; q) = 0.
template <class S> void residual(const System::Impl& m, const Config& cf, const S* u, const S* q, S* r) {
  const std::size_t n = m.n;
  const Layout L{n, cf.l2};
  std::vector<S> z(n), lg1(n), k(n);
  feed(n, q, z.data());
  const S* x1 = u + L.x1();
  const S* y = u + L.y();
  const S* x2 = cf.l2 ? u + L.x2() : nullptr;
  S bv = u[L.bv()], b2 = cf.l2 ? u[L.b2()] : S(0.0);
  S b1 = 1.0 - bv - b2;
  S t = u[L.t()], p = u[L.p()];
  ln_gamma(m, t, x1, lg1.data());
  for (std::size_t i = 0; i < n; ++i)
    k[i] = volatile_(m.c[i]) ? S(exp(lg1[i] + ln_psat(m.c[i], t)) / p) : S(0.0);

  std::size_t row = 0;
  for (std::size_t i = 0; i < n; ++i) {
    S v = z[i] - bv * y[i] - b1 * x1[i];
    if (cf.l2) v -= b2 * x2[i];
    r[row++] = v;
  }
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
    std::vector<S> w(n);
    S sw(0.0);
    for (std::size_t i = 0; i < n; ++i) {
      w[i] = value(k[i]) > 0 ? S(y[i] / k[i]) : S(0.0);
      sw += w[i];
    }
    for (std::size_t i = 0; i < n; ++i) r[row++] = x1[i] - w[i] / sw;
    r[row++] = cf.dew ? S(sw - 1.0) : b1;
  }
  if (cf.l2) {
    if (cf.rigor == Rigor::full) {
      if (cf.liq2) {
        std::vector<S> lg2(n);
        ln_gamma(m, t, x2, lg2.data());
        S sum(0.0);
        for (std::size_t i = 0; i < n; ++i) {
          r[row++] = x2[i] * exp(lg2[i]) - x1[i] * exp(lg1[i]);
          sum += x2[i] - x1[i];
        }
        r[row++] = sum;
      } else {
        for (std::size_t i = 0; i < n; ++i) r[row++] = x2[i] - x1[i];
        r[row++] = b2;
      }
    } else {
      const std::size_t w = static_cast<std::size_t>(m.water);
      S sum(0.0);
      for (std::size_t i = 0; i < n; ++i) {
        sum += x2[i];
        if (i != w) {
          r[row++] = x2[i];
        } else if (!cf.liq2) {
          r[row++] = x2[i] - 1.0;
        } else if (cf.liq1) {
          r[row++] = x1[i] * exp(lg1[i]) - 1.0;  // water saturates the first liquid
        } else {
          r[row++] = y[i] * p / exp(ln_psat(m.c[i], t)) - 1.0;  // and the vapour
        }
      }
      r[row++] = cf.liq2 ? S(sum - 1.0) : b2;
    }
  }
  // The specification: each given quantity.
  const S a = q[0], b = q[1];
  auto spec_t = [&](const S& tc) { return (t - units::kelvin(tc)) / 100.0; };
  auto spec_p = [&](const S& pb) { return p / units::pascal(pb) - 1.0; };
  auto spec_h = [&](const S& h) { return (mixture_enthalpy(m, L, u) - units::j_per_mol(h)) / 1e4; };
  switch (cf.spec) {
    case Spec::tp: r[row++] = spec_t(a); r[row++] = spec_p(b); break;
    case Spec::ph: r[row++] = spec_p(a); r[row++] = spec_h(b); break;
    case Spec::pv: r[row++] = spec_p(a); r[row++] = bv - b; break;
    case Spec::tv: r[row++] = spec_t(a); r[row++] = bv - b; break;
    case Spec::th: r[row++] = spec_t(a); r[row++] = spec_h(b); break;
  }
}

// The outputs in base units: T, P, VF, [LF2,] y, x1, [x2,] HV, HL1, [HL2].
template <class S> void outputs(const System::Impl& m, const Config& cf, const S* u, S* o) {
  const std::size_t n = m.n;
  const Layout L{n, cf.l2};
  std::size_t k = 0;
  S t = u[L.t()];
  o[k++] = units::celsius(t);
  o[k++] = units::bar(u[L.p()]);
  o[k++] = u[L.bv()];
  if (cf.l2) o[k++] = u[L.b2()];
  for (std::size_t i = 0; i < n; ++i) o[k++] = u[L.y() + i];
  for (std::size_t i = 0; i < n; ++i) o[k++] = u[L.x1() + i];
  if (cf.l2)
    for (std::size_t i = 0; i < n; ++i) o[k++] = u[L.x2() + i];
  o[k++] = units::gj_per_kmol(enthalpy(m, Phase::vapour, t, u + L.y()));
  o[k++] = units::gj_per_kmol(enthalpy(m, Phase::liquid, t, u + L.x1()));
  if (cf.l2) o[k++] = units::gj_per_kmol(enthalpy(m, Phase::liquid, t, u + L.x2()));
}

std::size_t output_count(std::size_t n, bool l2) { return l2 ? 3 * n + 7 : 2 * n + 5; }

// Exact Jacobians of F with respect to the unknowns (ju) and, when asked, to
// the inputs (jq).
void jacobians(const System::Impl& m, const Config& cf, const std::vector<double>& u, const std::vector<double>& q,
               Eigen::VectorXd& r, Eigen::MatrixXd& ju, Eigen::MatrixXd* jq) {
  const std::size_t nu = u.size(), nq = q.size();
  std::vector<D> ud(nu), qd(nq), rd(nu);
  for (std::size_t i = 0; i < nu; ++i) ud[i] = D(u[i], 0.0);
  for (std::size_t i = 0; i < nq; ++i) qd[i] = D(q[i], 0.0);
  r.resize(static_cast<Eigen::Index>(nu));
  ju.resize(static_cast<Eigen::Index>(nu), static_cast<Eigen::Index>(nu));
  for (std::size_t k = 0; k < nu; ++k) {
    ud[k].d = 1.0;
    residual(m, cf, ud.data(), qd.data(), rd.data());
    ud[k].d = 0.0;
    for (std::size_t i = 0; i < nu; ++i) ju(static_cast<Eigen::Index>(i), static_cast<Eigen::Index>(k)) = rd[i].d;
  }
  for (std::size_t i = 0; i < nu; ++i) r(static_cast<Eigen::Index>(i)) = rd[i].v;
  if (!jq) return;
  jq->resize(static_cast<Eigen::Index>(nu), static_cast<Eigen::Index>(nq));
  for (std::size_t k = 0; k < nq; ++k) {
    qd[k].d = 1.0;
    residual(m, cf, ud.data(), qd.data(), rd.data());
    qd[k].d = 0.0;
    for (std::size_t i = 0; i < nu; ++i) (*jq)(static_cast<Eigen::Index>(i), static_cast<Eigen::Index>(k)) = rd[i].d;
  }
}

bool all_finite(const Eigen::VectorXd& v) { return v.allFinite(); }

// Newton on the whole system from u.
Status newton(const System::Impl& m, const Config& cf, std::vector<double>& u, const std::vector<double>& q) {
  const Layout L{m.n, cf.l2};
  Eigen::VectorXd r;
  Eigen::MatrixXd ju;
  for (int it = 0; it < 60; ++it) {
    jacobians(m, cf, u, q, r, ju, nullptr);
    if (!all_finite(r) || !ju.allFinite()) return Status::not_converged;
    Eigen::PartialPivLU<Eigen::MatrixXd> lu(ju);
    Eigen::VectorXd du = lu.solve(-r);
    if (!all_finite(du)) return Status::not_converged;
    // Keep T and P positive and the step on them moderate.
    double lambda = 1.0;
    const double t = u[L.t()], p = u[L.p()];
    const double dt = du(static_cast<Eigen::Index>(L.t())), dp = du(static_cast<Eigen::Index>(L.p()));
    if (std::fabs(dt) > 0.2 * t) lambda = std::min(lambda, 0.2 * t / std::fabs(dt));
    if (dp < -0.5 * p) lambda = std::min(lambda, 0.5 * p / -dp);
    double step = 0;
    for (std::size_t i = 0; i < u.size(); ++i) {
      double scale = i == L.t() ? t : i == L.p() ? p : 1.0;
      step = std::max(step, std::fabs(du(static_cast<Eigen::Index>(i))) / scale);
      u[i] += lambda * du(static_cast<Eigen::Index>(i));
    }
    if (lambda == 1.0 && step < 1e-13) return Status::ok;
    if (lambda == 1.0 && step < 1e-11 && r.cwiseAbs().maxCoeff() < 1e-14) return Status::ok;
  }
  // Accept a solution whose residual is at round-off even if the last steps
  // kept moving in the last digits.
  jacobians(m, cf, u, q, r, ju, nullptr);
  return r.cwiseAbs().maxCoeff() < 1e-12 ? Status::ok : Status::not_converged;
}

// K-values against the liquid x at (t K, p Pa).
std::vector<double> kvalues(const System::Impl& m, double t, double p, const std::vector<double>& x) {
  std::vector<double> k(m.n);
  k_values(m, t, p, x.data(), k.data());
  return k;
}

// Replaces k by the K-values against x; returns the largest relative change.
double update_k(const System::Impl& m, double t, double p, const std::vector<double>& x, std::vector<double>& k) {
  std::vector<double> kn = kvalues(m, t, p, x);
  double change = 0;
  for (std::size_t i = 0; i < k.size(); ++i) change = std::max(change, std::fabs(kn[i] - k[i]) / std::max(k[i], 1e-300));
  k = std::move(kn);
  return change;
}

void normalise(std::vector<double>& v) {
  double s = 0;
  for (double e : v) s += e;
  if (s > 0)
    for (double& e : v) e /= s;
}

// Rachford-Rice: the vapour fraction in [0, 1] for K-values k.
double rachford_rice(const std::vector<double>& z, const std::vector<double>& k) {
  auto f = [&](double b) {
    double s = 0;
    for (std::size_t i = 0; i < z.size(); ++i) s += z[i] * (k[i] - 1.0) / (1.0 + b * (k[i] - 1.0));
    return s;
  };
  if (f(0.0) <= 0) return 0.0;
  if (f(1.0 - 1e-15) >= 0) return 1.0;
  double lo = 0, hi = 1;
  double b = 0.5;
  for (int it = 0; it < 200; ++it) {
    double fb = f(b);
    if (fb > 0) lo = b; else hi = b;
    double df = 0;
    for (std::size_t i = 0; i < z.size(); ++i) {
      double e = (k[i] - 1.0) / (1.0 + b * (k[i] - 1.0));
      df -= z[i] * e * e;
    }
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
};

// Two-phase state at (t K, p Pa) by successive substitution; the unknown
// vector in the two-phase layout.
Status two_phase_start(const System::Impl& m, double t, double p, const std::vector<double>& z, Solution& s) {
  const std::size_t n = m.n;
  const Layout L{n, false};
  s.cf = Config{};
  s.u.assign(L.size(), 0.0);
  s.u[L.t()] = t;
  s.u[L.p()] = p;
  std::vector<double> x = z, y(n), k = kvalues(m, t, p, z);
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
    double szk = 0;
    for (int it = 0; it < 100; ++it) {
      szk = 0;
      for (std::size_t i = 0; i < n; ++i) {
        x[i] = k[i] > 0 ? z[i] / k[i] : 0.0;
        szk += x[i];
      }
      normalise(x);
      if (update_k(m, t, p, x, k) < 1e-12) break;
    }
    if (szk <= 1.0) {
      s.cf.liq1 = false;
      std::copy(x.begin(), x.end(), s.u.begin() + L.x1());
      std::copy(z.begin(), z.end(), s.u.begin() + L.y());
      s.u[L.bv()] = 1;
      return Status::ok;
    }
    k = kvalues(m, t, p, z);
  }
  // Two phases.
  double b = 0.5;
  for (int it = 0; it < 500; ++it) {
    b = rachford_rice(z, k);
    for (std::size_t i = 0; i < n; ++i) {
      x[i] = z[i] / (1.0 + b * (k[i] - 1.0));
      y[i] = k[i] * x[i];
    }
    normalise(x);
    normalise(y);
    if (update_k(m, t, p, x, k) < 1e-10) break;
  }
  std::copy(x.begin(), x.end(), s.u.begin() + L.x1());
  std::copy(y.begin(), y.end(), s.u.begin() + L.y());
  s.u[L.bv()] = b;
  if (b <= 0) s.cf.vap = false;
  if (b >= 1) s.cf.liq1 = false;
  return Status::ok;
}

// Tangent-plane stability of a liquid x: a trial liquid that lowers the
// Gibbs energy, or an empty vector when x is stable.
std::vector<double> unstable_liquid(const System::Impl& m, double t, const std::vector<double>& x) {
  const std::size_t n = m.n;
  if (!m.nrtl) return {};
  std::vector<double> lg(n), d(n);
  ln_gamma(m, t, x.data(), lg.data());
  for (std::size_t i = 0; i < n; ++i) d[i] = x[i] > 0 ? std::log(x[i]) + lg[i] : -1e300;
  for (std::size_t trial = 0; trial < n; ++trial) {
    if (x[trial] <= 0) continue;
    std::vector<double> w(n, 1e-3 / static_cast<double>(n)), wn(n), lgw(n);
    w[trial] = 1.0;
    normalise(w);
    double sum = 0;
    for (int it = 0; it < 300; ++it) {
      ln_gamma(m, t, w.data(), lgw.data());
      sum = 0;
      double change = 0;
      for (std::size_t i = 0; i < n; ++i) {
        wn[i] = x[i] > 0 ? std::exp(d[i] - lgw[i]) : 0.0;
        sum += wn[i];
      }
      std::vector<double> wnorm = wn;
      normalise(wnorm);
      for (std::size_t i = 0; i < n; ++i) change = std::max(change, std::fabs(wnorm[i] - w[i]));
      w = wnorm;
      if (change < 1e-12) break;
    }
    double distance = 0;
    for (std::size_t i = 0; i < n; ++i) distance = std::max(distance, std::fabs(w[i] - x[i]));
    if (sum > 1.0 + 1e-8 && distance > 1e-6) return w;
  }
  return {};
}

// Three-phase state at (t, p): the two-phase state, then a second liquid
// where water saturates (DECANT) or where the liquid is unstable (FULL).
Status three_phase_start(const System::Impl& m, Rigor rigor, double t, double p, const std::vector<double>& z,
                         bool free_water, Solution& s) {
  const std::size_t n = m.n;
  const Layout L2{n, true}, L{n, false};
  Solution two;
  if (Status st = two_phase_start(m, t, p, z, two); st != Status::ok) return st;
  auto widen = [&](const Solution& from, const std::vector<double>& x2, double b2, bool liq2) {
    s.cf = from.cf;
    s.cf.l2 = true;
    s.cf.rigor = rigor;
    s.cf.liq2 = liq2;
    s.u.assign(L2.size(), 0.0);
    std::copy(from.u.begin(), from.u.begin() + static_cast<long>(2 * n), s.u.begin());
    std::copy(x2.begin(), x2.end(), s.u.begin() + L2.x2());
    s.u[L2.bv()] = from.u[L.bv()];
    s.u[L2.b2()] = b2;
    s.u[L2.t()] = t;
    s.u[L2.p()] = p;
  };
  const std::vector<double> x1(two.u.begin(), two.u.begin() + static_cast<long>(n));
  if (rigor == Rigor::decant) {
    const std::size_t w = static_cast<std::size_t>(m.water);
    std::vector<double> ew(n, 0.0);
    ew[w] = 1.0;
    // Water activity of the flashed mixture without free water. A liquid
    // that is mostly water is free water itself: the free-water model takes
    // water as immiscible with the first liquid.
    auto activity = [&](const Solution& sol) {
      std::vector<double> lg(n);
      if (sol.cf.liq1 && sol.u[w] > 0.5) return 2.0;
      if (sol.cf.liq1) {
        ln_gamma(m, t, sol.u.data(), lg.data());
        return sol.u[w] * std::exp(lg[w]);
      }
      return sol.u[n + w] * p / std::exp(ln_psat(m.c[w], t));
    };
    if (z[w] <= 0) {
      widen(two, ew, 0.0, false);
      return Status::ok;
    }
    // The rest of the feed once b2 of it has settled as free water, flashed.
    Solution mid;
    auto rest = [&](double b2) {
      std::vector<double> zr = z;
      zr[w] = std::max(zr[w] - b2, 0.0);
      normalise(zr);
      return two_phase_start(m, t, p, zr, mid);
    };
    // Free water settles when the rest would be over-saturated with water.
    // A flash of the whole feed may land on a liquid that mixes water and
    // the organic components (water activity just below one), so the search
    // also tries rests from nearly all the water removed to nearly none,
    // geometrically at both ends.
    double lo = -1, hi = z[w];
    if (!free_water) {
      widen(two, ew, 0.0, false);
      return Status::ok;
    }
    if (activity(two) > 1.0) {
      lo = 0;
    } else {
      for (int j = -40; j <= 40 && lo < 0; ++j) {
        if (j == 0 || j == 1) continue;
        double b2 = j < 0 ? z[w] * (1.0 - std::ldexp(1.0, j)) : z[w] * std::ldexp(1.0, -j);
        if (Status st = rest(b2); st != Status::ok) return st;
        if (activity(mid) > 1.0) lo = b2; else hi = b2;
      }
    }
    if (lo < 0) {
      widen(two, ew, 0.0, false);
      return Status::ok;
    }
    // Free water b2 such that the rest of the feed is just saturated.
    for (int it = 0; it < 200 && hi - lo > 1e-14; ++it) {
      double b2 = 0.5 * (lo + hi);
      if (Status st = rest(b2); st != Status::ok) return st;
      if (activity(mid) > 1.0) lo = b2; else hi = b2;
    }
    // Start from the side that is not over-saturated: its liquid, if any,
    // is the organic one.
    const double b2 = hi;
    if (Status st = rest(b2); st != Status::ok) return st;
    if (!mid.cf.liq1) {
      // The incipient first liquid is the organic one: start it without water.
      std::vector<double> yv(mid.u.begin() + static_cast<long>(n), mid.u.begin() + static_cast<long>(2 * n));
      std::vector<double> x = yv, k(n);
      x[w] = 0;
      normalise(x);
      for (int it = 0; it < 200; ++it) {
        k = kvalues(m, t, p, x);
        double change = 0;
        for (std::size_t i = 0; i < n; ++i) {
          double xi = k[i] > 0 ? yv[i] / k[i] : 0.0;
          change = std::max(change, std::fabs(xi - x[i]));
          x[i] = xi;
        }
        normalise(x);
        if (change < 1e-13) break;
      }
      std::copy(x.begin(), x.end(), mid.u.begin());
    }
    widen(mid, ew, b2, true);
    s.u[L2.bv()] = mid.u[L.bv()] * (1.0 - b2);
    return Status::ok;
  }
  // FULL: test the liquid (or, with only vapour, nothing can split).
  std::vector<double> trial = two.cf.liq1 || !two.cf.vap ? unstable_liquid(m, t, x1) : std::vector<double>{};
  if (trial.empty()) {
    widen(two, x1, 0.0, false);
    return Status::ok;
  }
  // Successive substitution on the three-phase Rachford-Rice equations.
  std::vector<double> xa = x1, xb = trial, y(n), kv(n), k2(n), lga(n), lgb(n);
  double bv = two.cf.vap ? two.u[L.bv()] : 0.0, b2 = 0.5 * (1.0 - bv);
  bool vap = two.cf.vap;
  for (int it = 0; it < 1000; ++it) {
    kv = kvalues(m, t, p, xa);
    ln_gamma(m, t, xa.data(), lga.data());
    ln_gamma(m, t, xb.data(), lgb.data());
    for (std::size_t i = 0; i < n; ++i) k2[i] = std::exp(lga[i] - lgb[i]);
    // Newton in (bv, b2) on sum x1 (K - 1) = 0, holding the fractions inside.
    for (int inner = 0; inner < 100; ++inner) {
      double f1 = 0, f2 = 0, a11 = 0, a12 = 0, a22 = 0;
      for (std::size_t i = 0; i < n; ++i) {
        double den = 1.0 + (vap ? bv * (kv[i] - 1.0) : 0.0) + b2 * (k2[i] - 1.0);
        double xi = z[i] / den;
        f1 += xi * (kv[i] - 1.0);
        f2 += xi * (k2[i] - 1.0);
        a11 -= xi * (kv[i] - 1.0) * (kv[i] - 1.0) / den;
        a12 -= xi * (kv[i] - 1.0) * (k2[i] - 1.0) / den;
        a22 -= xi * (k2[i] - 1.0) * (k2[i] - 1.0) / den;
      }
      double dv, d2;
      if (vap) {
        double det = a11 * a22 - a12 * a12;
        dv = -(a22 * f1 - a12 * f2) / det;
        d2 = -(-a12 * f1 + a11 * f2) / det;
      } else {
        dv = 0;
        d2 = -f2 / a22;
      }
      double lambda = 1.0;
      for (int h = 0; h < 60; ++h) {
        double nv = bv + lambda * dv, n2 = b2 + lambda * d2;
        bool ok = n2 > -0.5 && nv > -0.5 && nv + n2 < 1.5;
        for (std::size_t i = 0; ok && i < n; ++i)
          ok = 1.0 + (vap ? nv * (kv[i] - 1.0) : 0.0) + n2 * (k2[i] - 1.0) > 0;
        if (ok) break;
        lambda *= 0.5;
      }
      bv += lambda * dv;
      b2 += lambda * d2;
      if (std::fabs(dv) + std::fabs(d2) < 1e-14) break;
    }
    if (vap && bv < 0) {
      vap = false;
      bv = 0;
    } else if (!vap) {
      // The split liquid may boil where the single one did not.
      double skx = 0;
      for (std::size_t i = 0; i < n; ++i) skx += kv[i] * xa[i];
      if (skx > 1.0 + 1e-12) {
        vap = true;
        bv = 1e-3;
      }
    }
    double change = 0;
    for (std::size_t i = 0; i < n; ++i) {
      double den = 1.0 + bv * (kv[i] - 1.0) + b2 * (k2[i] - 1.0);
      double xi = z[i] / den;
      change = std::max(change, std::fabs(xi - xa[i]));
      xa[i] = xi;
      xb[i] = k2[i] * xi;
      y[i] = kv[i] * xi;
    }
    normalise(xa);
    normalise(xb);
    normalise(y);
    if (change < 1e-11) break;
  }
  if (b2 <= 0 || 1.0 - bv - b2 <= 0) {
    widen(two, x1, 0.0, false);
    return Status::ok;
  }
  s.cf = Config{};
  s.cf.l2 = true;
  s.cf.rigor = rigor;
  s.cf.vap = vap;
  s.cf.liq2 = true;
  s.u.assign(L2.size(), 0.0);
  std::copy(xa.begin(), xa.end(), s.u.begin() + L2.x1());
  if (!vap) {
    kv = kvalues(m, t, p, xa);
    double skx = 0;
    for (std::size_t i = 0; i < n; ++i) skx += kv[i] * xa[i];
    for (std::size_t i = 0; i < n; ++i) y[i] = skx > 0 ? kv[i] * xa[i] / skx : 0.0;
  }
  std::copy(y.begin(), y.end(), s.u.begin() + L2.y());
  std::copy(xb.begin(), xb.end(), s.u.begin() + L2.x2());
  s.u[L2.bv()] = vap ? bv : 0.0;
  s.u[L2.b2()] = b2;
  s.u[L2.t()] = t;
  s.u[L2.p()] = p;
  return Status::ok;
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

struct Flasher {
  const System::Impl& m;
  bool three;
  Rigor rigor;
  std::vector<double> z;

  // A (T, P) flash, converged by Newton when `polish` (otherwise as far as
  // successive substitution takes it, enough to search T or P with).
  Status tp(double t, double p, Solution& s, bool polish = true) const {
    Status st = converge(t, p, s, polish, true);
    if (st != Status::ok && polish && three && rigor == Rigor::decant) {
      // Where no free water can settle (water mixing with the liquid), the
      // flash without it stands if it leaves the water unsaturated.
      st = converge(t, p, s, polish, false);
      if (st == Status::ok && water_activity(s) > 1.0 + 1e-9) st = Status::not_converged;
    }
    return st;
  }

  Status converge(double t, double p, Solution& s, bool polish, bool free_water) const {
    Status st = three ? three_phase_start(m, rigor, t, p, z, free_water, s) : two_phase_start(m, t, p, z, s);
    if (st != Status::ok) return st;
    s.cf.spec = Spec::tp;
    if (!polish) return Status::ok;
    std::vector<double> q{units::celsius(t), units::bar(p)};
    q.insert(q.end(), z.begin(), z.end());
    st = newton(m, s.cf, s.u, q);
    if (st != Status::ok) return st;
    // A phase that the polish drove out: solve again without it.
    const Layout L{m.n, s.cf.l2};
    if (s.cf.vap && s.u[L.bv()] < 0) {
      s.cf.vap = false;
      st = newton(m, s.cf, s.u, q);
    } else if (s.cf.l2 && s.cf.liq2 && s.u[L.b2()] < 0) {
      s.cf.liq2 = false;
      st = newton(m, s.cf, s.u, q);
    }
    return st != Status::ok ? st : consistent(s, m.n) ? Status::ok : Status::not_converged;
  }

  // Water activity of the first liquid, or of the vapour without one.
  double water_activity(const Solution& s) const {
    const Layout L{m.n, s.cf.l2};
    const std::size_t w = static_cast<std::size_t>(m.water);
    const double t = s.u[L.t()];
    if (s.cf.liq1) {
      std::vector<double> lg(m.n);
      ln_gamma(m, t, s.u.data() + L.x1(), lg.data());
      return s.u[L.x1() + w] * std::exp(lg[w]);
    }
    return s.u[L.y() + w] * s.u[L.p()] / std::exp(ln_psat(m.c[w], t));
  }

  double vf(const Solution& s) const { return s.u[Layout{m.n, s.cf.l2}.bv()]; }
  double h(const Solution& s) const { return mixture_enthalpy(m, Layout{m.n, s.cf.l2}, s.u.data()); }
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
bool stable(const System::Impl& m, const Solution& s) {
  const Layout L{m.n, s.cf.l2};
  const double t = s.u[L.t()], p = s.u[L.p()];
  const double* x1 = s.u.data() + L.x1();
  const double* y = s.u.data() + L.y();
  std::vector<double> k(m.n);
  k_values(m, t, p, x1, k.data());
  double sum = 0;
  if (!s.cf.vap) {
    for (std::size_t i = 0; i < m.n; ++i) sum += k[i] * x1[i];
    return sum <= 1.0 + 1e-9;
  }
  // Beside free water the first liquid forming would be that water.
  const bool free_water = s.cf.l2 && s.cf.rigor == Rigor::decant && s.cf.liq2;
  if (!s.cf.liq1 && !s.cf.dew && !free_water) {
    for (std::size_t i = 0; i < m.n; ++i) sum += k[i] > 0 ? y[i] / k[i] : 0.0;
    return sum <= 1.0 + 1e-9;
  }
  return true;
}

// Solves any specification. (T, P) flashes give one or more starts (the
// ends of the bracket that a search for T or P closes in on); Newton on the
// whole system from the first start that leads to a consistent, stable
// solution gives the result. The search stops at `tol` (relative).
Status solve(const Flasher& fl, Spec spec, double a, double b, double tol, Solution& s) {
  const System::Impl& m = fl.m;
  const double tlo = lowest_temperature(m), thi = 3000.0;
  const double plo = 1e-2, phi = 1e9;  // Pa
  std::vector<Solution> starts;
  // A (T, P) flash at each end of the final bracket.
  auto ends_of = [&](const double* ends, auto&& at) -> Status {
    Status last = Status::ok;
    for (int e = 0; e < 2; ++e) {
      Solution sol;
      last = at(ends[e], sol);
      if (last == Status::ok) starts.push_back(std::move(sol));
    }
    return starts.empty() ? last : Status::ok;
  };
  Status st = Status::ok;
  double ends[2] = {0, 0}, root = 0;
  switch (spec) {
    case Spec::tp: {
      if (units::kelvin(a) <= tlo) return Status::bad_input;
      Solution sol;
      st = fl.tp(units::kelvin(a), units::pascal(b), sol);
      if (st == Status::ok) starts.push_back(std::move(sol));
      break;
    }
    case Spec::ph:
    case Spec::th: {
      // H rises with T and falls with P. Where it jumps (a pure component
      // boils at one temperature), the ends hold different phase sets: the
      // first start is the end nearer in H with the phases of both.
      const double h = units::j_per_mol(b);
      Solution probe;
      if (spec == Spec::ph) {
        const double p = units::pascal(a);
        st = bracket_root([&](double tt, double& f) {
          Status r = fl.tp(tt, p, probe, false);
          f = fl.h(probe) - h;
          return r;
        }, tlo, thi, false, tol, root, ends);
        if (st == Status::ok) st = ends_of(ends, [&](double e, Solution& sol) { return fl.tp(e, p, sol); });
      } else {
        const double t = units::kelvin(a);
        if (t <= tlo) return Status::bad_input;
        st = bracket_root([&](double pp, double& f) {
          Status r = fl.tp(t, pp, probe, false);
          f = h - fl.h(probe);
          return r;
        }, plo, phi, true, tol, root, ends);
        if (st == Status::ok) st = ends_of(ends, [&](double e, Solution& sol) { return fl.tp(t, e, sol); });
      }
      if (st != Status::ok) break;
      if (starts.size() == 2) {
        Solution joined = std::fabs(fl.h(starts[1]) - h) < std::fabs(fl.h(starts[0]) - h) ? starts[1] : starts[0];
        for (const Solution& e : starts) {
          joined.cf.vap = joined.cf.vap || e.cf.vap;
          joined.cf.liq1 = joined.cf.liq1 || e.cf.liq1;
          joined.cf.liq2 = joined.cf.liq2 || e.cf.liq2;
        }
        starts.insert(starts.begin(), std::move(joined));
      }
      // At given T, H fixes the pressure only where a vapour stands beside a liquid.
      if (spec == Spec::th) {
        std::erase_if(starts, [](const Solution& e) { return !(e.cf.vap && (e.cf.liq1 || (e.cf.l2 && e.cf.liq2))); });
        if (starts.empty()) return Status::no_solution;
      }
      break;
    }
    case Spec::pv:
    case Spec::tv: {
      // The state where the vapour fraction passes `b`: bubble and dew
      // points are the edges of the flat one-phase stretches.
      Solution probe;
      auto g = [&](double v, double& f) {
        Status r = spec == Spec::pv ? fl.tp(v, units::pascal(a), probe, false)
                                    : fl.tp(units::kelvin(a), v, probe, false);
        double frac = fl.vf(probe);
        f = spec == Spec::pv ? frac - b : b - frac;
        if (b == 0.0 && f == 0.0) f = spec == Spec::pv ? -1e-300 : 1e-300;
        if (b == 1.0 && f == 0.0) f = spec == Spec::pv ? 1e-300 : -1e-300;
        return r;
      };
      if (spec == Spec::pv) {
        st = bracket_root(g, tlo, thi, false, tol, root, ends);
        if (st == Status::ok)
          st = ends_of(ends, [&](double e, Solution& sol) { return fl.tp(e, units::pascal(a), sol); });
      } else {
        if (units::kelvin(a) <= tlo) return Status::bad_input;
        st = bracket_root(g, plo, phi, true, tol, root, ends);
        if (st == Status::ok)
          st = ends_of(ends, [&](double e, Solution& sol) { return fl.tp(units::kelvin(a), e, sol); });
      }
      if (st != Status::ok) break;
      // Where the fraction jumps (three phases of a binary at one
      // temperature), the end nearer the given fraction first. The phase
      // set is the one found there, with the vapour in it (at a bubble
      // point it is incipient but in equilibrium); at a dew point the
      // liquids are incipient and sum(y/K) = 1 closes.
      std::stable_sort(starts.begin(), starts.end(), [&](const Solution& p, const Solution& q) {
        return std::fabs(fl.vf(p) - b) < std::fabs(fl.vf(q) - b);
      });
      for (Solution& e : starts) {
        const Layout L{m.n, e.cf.l2};
        e.cf.vap = true;
        if (b == 1.0) {
          e.cf.liq1 = false;
          e.cf.liq2 = false;
          e.cf.dew = true;
        }
        e.u[L.bv()] = b;
      }
      break;
    }
  }
  if (st != Status::ok) return st;
  std::vector<double> q{a, b};
  q.insert(q.end(), fl.z.begin(), fl.z.end());
  st = Status::not_converged;
  for (Solution& e : starts) {
    e.cf.spec = spec;
    if (newton(m, e.cf, e.u, q) != Status::ok || !consistent(e, m.n) || !stable(m, e)) continue;
    // Without free water, the water must not be over-saturated.
    if (fl.three && fl.rigor == Rigor::decant && !e.cf.liq2 && fl.water_activity(e) > 1.0 + 1e-9) continue;
    s = std::move(e);
    return Status::ok;
  }
  return st;
}

// A loose search first; where Newton from there fails or lands in another
// phase set, a tight one.
Status solve(const Flasher& fl, Spec spec, double a, double b, Solution& s) {
  Status st = solve(fl, spec, a, b, 1e-6, s);
  if (st == Status::ok || spec == Spec::tp || st == Status::bad_input || st == Status::no_solution) return st;
  return solve(fl, spec, a, b, 1e-12, s);
}

// Output values and their derivatives with respect to (a, b, z).
Status finish(const System::Impl& m, const Solution& s, double a, double b, std::span<const double> zin,
              bool derivatives, std::vector<double>& out, std::vector<double>& d) {
  const std::size_t n = m.n, nout = output_count(n, s.cf.l2);
  std::vector<double> q{a, b};
  q.insert(q.end(), zin.begin(), zin.end());
  out.assign(nout, 0.0);
  outputs(m, s.cf, s.u.data(), out.data());
  d.clear();
  if (!derivatives) return Status::ok;
  Eigen::VectorXd r;
  Eigen::MatrixXd ju, jq;
  jacobians(m, s.cf, s.u, q, r, ju, &jq);
  Eigen::PartialPivLU<Eigen::MatrixXd> lu(ju);
  Eigen::MatrixXd du = lu.solve(-jq);
  if (!du.allFinite()) return Status::not_converged;
  const std::size_t nu = s.u.size(), nq = q.size();
  d.assign(nout * nq, 0.0);
  std::vector<D> ud(nu), od(nout);
  for (std::size_t k = 0; k < nq; ++k) {
    for (std::size_t i = 0; i < nu; ++i)
      ud[i] = D(s.u[i], du(static_cast<Eigen::Index>(i), static_cast<Eigen::Index>(k)));
    outputs(m, s.cf, ud.data(), od.data());
    for (std::size_t r2 = 0; r2 < nout; ++r2) d[r2 * nq + k] = od[r2].d;
  }
  // The given T or P passes straight through.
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

}  // namespace

Status System::flash2(Spec spec, double a, double b, std::span<const double> z, Flash2& out, bool derivatives) const {
  const Impl& m = *impl_;
  Flasher fl{m, false, Rigor::full, {}};
  if (Status st = check_flash(m, spec, a, b, z, fl.z); st != Status::ok) return st;
  Solution s;
  if (Status st = solve(fl, spec, a, b, s); st != Status::ok) return st;
  std::vector<double> o;
  if (Status st = finish(m, s, a, b, z, derivatives, o, out.d); st != Status::ok) return st;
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

Status System::bubble_temperature(double p, std::span<const double> x, Flash2& out, bool derivatives) const {
  return flash2(Spec::pv, p, 0.0, x, out, derivatives);
}

Status System::dew_temperature(double p, std::span<const double> y, Flash2& out, bool derivatives) const {
  return flash2(Spec::pv, p, 1.0, y, out, derivatives);
}

Status System::flash3(Spec spec, double a, double b, std::span<const double> z, Rigor rigor, LiquidId id,
                      std::span<const std::string> keys, Flash3& out, bool derivatives) const {
  const Impl& m = *impl_;
  if (rigor == Rigor::decant && m.water < 0) return Status::bad_input;
  std::vector<std::size_t> key_index;
  for (const std::string& k : keys) {
    if (k.find_first_not_of(" \t") == std::string::npos) continue;
    int i = index(k);
    if (i < 0) return Status::unknown_component;
    key_index.push_back(static_cast<std::size_t>(i));
  }
  Flasher fl{m, true, rigor, {}};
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
      if (Status st = newton(m, s.cf, s.u, q); st != Status::ok) return st;
    }
  }
  std::vector<double> o;
  if (Status st = finish(m, s, a, b, z, derivatives, o, out.d); st != Status::ok) return st;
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

}  // namespace propsys
