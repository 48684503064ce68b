// Whether a phase would form from the phases reached at a state: the
// tangent-plane test (tangent_plane.h) of trial vapours and liquids against
// the lowest chemical potentials the reached phases hold, its trials
// started from those phases too.
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "internal.h"
#include "tangent_plane.h"

namespace propsys {

namespace {

using namespace model;

// The trial phases of the kind against the reached ones at (tk K, pa Pa):
// the feed's components, in a vapour those it lets in, in a liquid all but
// a paired ion (unpaired ones share one ln gamma: a trial keeps their
// ratios, and charge balance), at d_i = mu_i less the pure phase's per RT.
TrialTest trials(const System& system, const AtTemperature& at, Phase phase, double tk, double pa,
                 const Reached& reached) {
  const System::Impl& m = system.impl();
  TrialTest test{phase == Phase::liquid ? &at : nullptr, std::vector<double>(m.n, 0.0), {}, reached.compositions};
  // The pure vapours' potentials (the ideal gas's hold at any composition).
  std::vector<double> gas(m.n), w(m.n, 0.0);
  if (phase == Phase::vapour) potentials(m, phase, tk, pa, w.data(), gas.data());
  for (std::size_t i = 0; i < m.n; ++i) {
    const double own = phase == Phase::liquid ? liquid_potential(m.c[i], tk) : gas[i];
    test.d[i] = reached.mu[i] - own / (R * tk);
    if (reached.z[i] > 0.0 && std::isfinite(test.d[i]) &&
        (phase == Phase::liquid ? m.c[i].kind != Kind::ion || !at.paired(i) : system.may_enter_vapour(i)))
      test.in.push_back(i);
  }
  return test;
}

}  // namespace

Status System::phase_forming(double t, double p, const Reached& reached, Forming& out, const Phase* only,
                             double below) const {
  const double tk = units::kelvin(t), pa = units::pascal(p);
  out = Forming{};
  if (!std::isfinite(tk) || !(tk > 0.0) || !std::isfinite(pa) || !(pa > 0.0)) return Status::no_solution;
  const AtTemperature at(*impl_, tk);
  const std::size_t water = static_cast<std::size_t>(reached.water);
  bool tried = false;
  for (Phase phase : {Phase::vapour, Phase::liquid}) {
    if (only != nullptr && phase != *only) continue;
    const TrialTest test = trials(*this, at, phase, tk, pa, reached);
    tried = tried || !test.in.empty();
    tangent_plane(test, [&](const std::vector<double>& w, double sum) {
      Forming found{true, phase, w, -std::log(sum)};
      // Beside free water a liquid mostly of water is that free water,
      // which its model holds pure.
      if (reached.water >= 0 && phase == Phase::liquid && w[water] > 0.5) {
        found.w.assign(size(), 0.0);
        found.w[water] = 1.0;
        std::vector<double> lg(size());
        at.ln_gamma(found.w.data(), lg.data());
        found.tpd = lg[water] - test.d[water];
      }
      if (found.tpd < below && (!out.found || found.tpd < out.tpd)) out = found;
      return false;
    });
  }
  return tried ? Status::ok : Status::no_solution;
}

}  // namespace propsys
