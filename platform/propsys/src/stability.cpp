// Whether a phase would form from the phases reached at a state: the
// tangent-plane test of trial vapours and liquids against them, by the
// phases' chemical potentials (of any model the system holds).
//
// A trial phase of composition w stands at the distance
//   tpd(w) = sum_i w_i (ln w_i + c_i(w) - mu_i)
// per RT and mole of it, c_i the chemical potential less its ideal-mixing
// term and mu_i the lowest of the reached phases'. Each trial goes by
// successive substitution, w_i proportional to exp(mu_i - c_i(w)), which
// heads to a stationary point of tpd; its lowest tpd on the way is what it
// reaches.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "propsys/propsys.h"
#include "propsys/units.h"

namespace propsys {

namespace {

// The gas constant in GJ/kmol/K, the unit of the chemical potentials.
const double kR = units::gj_per_kmol(units::gas_constant);
// A trial's substitution stops after this many steps, or where a step moves
// no mole fraction by more than kSettled.
constexpr int kSteps = 300;
constexpr double kSettled = 1e-12;
// The largest exponent a trial's next mole number is taken at: beyond it a
// double overflows.
constexpr double kLargestExponent = 700.0;

// Which components may enter a trial phase of the kind: the feed's
// molecules (ions and salts form no phase of their own, nor enter one a
// trial forms), and in a vapour only those the system lets in.
std::vector<bool> admitted(const System& system, Phase phase, const std::vector<double>& z) {
  std::vector<bool> in(system.size());
  for (std::size_t i = 0; i < system.size(); ++i)
    in[i] = z[i] > 0.0 && system.component(i).kind == Kind::molecule &&
            (phase == Phase::liquid || system.may_enter_vapour(i));
  return in;
}

// The tangent-plane distance of w (per RT) and the composition one step of
// substitution takes it to (unnormalised; only the admitted components);
// false where the system has no answer.
bool step(const System& system, Phase phase, double t, double p, const std::vector<double>& mu,
          const std::vector<bool>& in, const std::vector<double>& w, double* tpd, std::vector<double>* next) {
  const std::size_t n = system.size();
  const double rt = kR * units::kelvin(t);
  Values c;
  if (system.component_property(ComponentProperty::chemical_potential, phase, t, p, w, c, false) != Status::ok)
    return false;
  *tpd = 0.0;
  next->assign(n, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    const double ci = c.values[i] / rt;
    if (!in[i] || !std::isfinite(mu[i]) || !std::isfinite(ci)) continue;
    if (w[i] > 0.0) *tpd += w[i] * (std::log(w[i]) + ci - mu[i]);
    (*next)[i] = std::exp(std::min(mu[i] - ci, kLargestExponent));
  }
  return std::isfinite(*tpd);
}

// The lowest tangent-plane distance a trial phase reaches from the start w
// (found false: not one step could be taken).
Forming trial(const System& system, Phase phase, double t, double p, const std::vector<double>& mu,
              const std::vector<bool>& in, std::vector<double> w) {
  Forming best;
  best.phase = phase;
  std::vector<double> next;
  for (int iteration = 0; iteration < kSteps; ++iteration) {
    double tpd = 0.0;
    if (!step(system, phase, t, p, mu, in, w, &tpd, &next)) break;
    if (!best.found || tpd < best.tpd) {
      best.found = true;
      best.tpd = tpd;
      best.w = w;
    }
    double sum = 0.0;
    for (double v : next) sum += v;
    if (!(sum > 0.0) || !std::isfinite(sum)) break;
    double change = 0.0;
    for (std::size_t i = 0; i < w.size(); ++i) {
      next[i] /= sum;
      change = std::max(change, std::fabs(next[i] - w[i]));
    }
    w.swap(next);
    if (change < kSettled) break;
  }
  return best;
}

// Where trials start: each pure molecule of the feed, each reached
// composition and each of them moved toward each such molecule.
std::vector<std::vector<double>> starts(const System& system, const Reached& reached) {
  const std::size_t n = system.size();
  std::vector<double> molecules = reached.z;
  for (std::size_t i = 0; i < n; ++i)
    if (system.component(i).kind != Kind::molecule) molecules[i] = 0.0;
  std::vector<std::vector<double>> out;
  for (std::size_t k = 0; k < n; ++k) {
    if (!(molecules[k] > 0.0)) continue;
    std::vector<double> pure(n, 0.0);
    pure[k] = 1.0;
    out.push_back(pure);
  }
  for (const std::vector<double>& x : reached.compositions) {
    out.push_back(x);
    for (std::size_t k = 0; k < n; ++k) {
      if (!(molecules[k] > 0.0)) continue;
      std::vector<double> moved = x;
      for (double& v : moved) v *= 0.9;
      moved[k] += 0.1;
      out.push_back(moved);
    }
  }
  return out;
}

// Whether the start holds any admitted component: then w is it with the
// others taken out, normalised.
bool admitted_start(const std::vector<bool>& in, std::vector<double>& w) {
  double sum = 0.0;
  for (std::size_t i = 0; i < w.size(); ++i) {
    if (!in[i]) w[i] = 0.0;
    sum += w[i];
  }
  if (!(sum > 0.0)) return false;
  for (double& v : w) v /= sum;
  return true;
}

}  // namespace

Status System::phase_forming(double t, double p, const Reached& reached, Forming& out, const Phase* only,
                             double below) const {
  const std::size_t n = size();
  const std::vector<std::vector<double>> from = starts(*this, reached);
  out = Forming{};
  int tried = 0;
  for (Phase phase : {Phase::vapour, Phase::liquid}) {
    if (only != nullptr && phase != *only) continue;
    const std::vector<bool> in = admitted(*this, phase, reached.z);
    for (std::vector<double> w : from) {
      if (!admitted_start(in, w)) continue;
      Forming found = trial(*this, phase, t, p, reached.mu, in, w);
      // Beside free water a liquid mostly of water is that free water.
      if (reached.water >= 0 && phase == Phase::liquid && found.found &&
          found.w[static_cast<std::size_t>(reached.water)] > 0.5) {
        std::vector<double> pure(n, 0.0), next;
        pure[static_cast<std::size_t>(reached.water)] = 1.0;
        found.found = step(*this, phase, t, p, reached.mu, in, pure, &found.tpd, &next);
        found.w = pure;
      }
      if (!found.found) continue;
      ++tried;
      if (found.tpd < below && (!out.found || found.tpd < out.tpd)) out = found;
    }
  }
  return tried == 0 ? Status::no_solution : Status::ok;
}

}  // namespace propsys
