// The tangent-plane test of trial phases against phases present, Michelsen's
// way. A trial of mole numbers W (w = W / sum W) stands at the distance
//   tm(W) = 1 + sum_i W_i (ln W_i + ln phi_i(w) - d_i - 1)
// per RT, ln phi_i its ln gamma (a liquid) or 0 (the ideal vapour); at a
// stationary point ln W_i = d_i - ln phi_i(w), where tm is 1 - sum W and the
// distance per mole of the trial -ln sum W. From each start: successive
// substitution on the stationary condition (which lowers tm at every step),
// extrapolated along its dominant eigenvalue every few steps; then Newton
// steps in alpha_i = 2 sqrt(W_i), whose Hessian I + sqrt(W_i W_j) d ln phi_i
// / dW_j (exact at a stationary point) comes from the closed-form composition
// derivatives, each step halved until tm falls. Against a phase present x of
// the trial's kind (d_i = ln x_i phi_i), a trial stops where it heads to the
// trivial solution W = x: close to it, tm is half of beta = sum_i (W_i - x_i)
// g_i, g_i the gradient ln W_i + ln phi_i - d_i, and both are above 0 (x
// holds where no trial near it lowers tm). A trial of tm below 0 heads
// elsewhere, though tm be half of beta there too (water beside toluene just
// below their three-phase point, its trial liquid near pure water).
//
// Trials start near each pure component, then from each phase present and
// from it moved toward each component (a phase that forms near the present
// one, as near a plait point, lies nearer those). The components in no
// pair with parameters have one ln phi between them at any composition, so
// that a near-pure trial of any of them leads to the same next W: one
// trial stands for them all.
#include "tangent_plane.h"

#include <algorithm>

#include <Eigen/Dense>

namespace propsys {

namespace {

Eigen::Index ix(std::size_t i) { return static_cast<Eigen::Index>(i); }

// The search from one trial after another, its state at the present mole
// numbers W (u = ln W) and the stationary points reached.
class TrialSearch {
 public:
  explicit TrialSearch(const TrialTest& test)
      : test_(test), at_(test.liquid), in_(test.in), n_(test.d.size()), np_(in_.size()), lg_(n_, 0.0),
        u_(n_, 0.0), big_w_(n_, 0.0), w_(n_, 0.0), g_(n_, 0.0), step_(n_, 0.0), before_(n_, 0.0), from_(n_, 0.0),
        alpha_(n_, 0.0), root_(n_, 0.0), hessian_(ix(np_), ix(np_)), rhs_(ix(np_)), da_(ix(np_)),
        llt_(ix(np_)) {}

  // Whether the trial from the composition `start` reaches a stationary point
  // none before it reached; then w() is its composition and sum() its sum of
  // mole numbers, 1 - tm (which the tolerance puts nearest its stationary
  // value). A component the start lacks enters it as beside a near-pure one.
  bool from(const std::vector<double>& start);
  const std::vector<double>& w() const { return w_; }
  double sum() const { return 1.0 - tm_; }

 private:
  void evaluate();
  bool trivial() const;
  bool known() const;
  void newton_step(int& newton_steps, bool& newton);
  void substitution_step(int it);

  // A mole number below e^-700 is none: its component is converged. At a
  // gradient g, tm lies within O(g^2) of its stationary value, so that the
  // tolerance puts it there to some 1e-16.
  static constexpr double kFloor = -700.0, kTolerance = 1e-8;
  // A trial that comes within this of a stationary point reached in every
  // fraction ends there too (two such points lie apart only near a plait
  // point, where their distances are alike).
  static constexpr double kSame = 1e-4;

  const TrialTest& test_;
  const AtTemperature* at_;
  const std::vector<std::size_t>& in_;
  const std::size_t n_, np_;
  std::vector<double> lg_, u_, big_w_, w_, g_, step_, before_, from_, alpha_, root_;
  Eigen::MatrixXd hessian_;
  Eigen::VectorXd rhs_, da_;
  Eigen::LLT<Eigen::MatrixXd> llt_;
  LiquidState state_;
  double sum_ = 0, tm_ = 0, error_ = 0;
  std::vector<std::vector<double>> reached_;
};

// W, w, ln phi and the gradient g at u = ln W; tm, sum W and the largest
// gradient of a component not converged.
void TrialSearch::evaluate() {
  sum_ = 0;
  for (std::size_t i : in_) {
    u_[i] = std::max(u_[i], kFloor);
    big_w_[i] = std::exp(u_[i]);
    sum_ += big_w_[i];
  }
  for (std::size_t i : in_) w_[i] = big_w_[i] / sum_;
  if (at_) at_->ln_gamma(w_.data(), lg_.data());
  tm_ = 1.0;
  error_ = 0;
  for (std::size_t i : in_) {
    g_[i] = u_[i] + lg_[i] - test_.d[i];
    tm_ += big_w_[i] * (g_[i] - 1.0);
    if (u_[i] > kFloor) error_ = std::max(error_, std::fabs(g_[i]));
  }
}

// Whether the trial heads to the trivial solution W = x of a phase present
// x (tm about half of beta, both small and above 0).
bool TrialSearch::trivial() const {
  for (const std::vector<double>& x : test_.phases) {
    double beta = 0;
    for (std::size_t i : in_) beta += (big_w_[i] - x[i]) * g_[i];
    if (beta > 0 && beta < 1e-4 && std::fabs(2.0 * tm_ / beta - 1.0) < 0.2) return true;
  }
  return false;
}

// Whether the trial has come to a stationary point reached before.
bool TrialSearch::known() const {
  for (const std::vector<double>& r : reached_) {
    bool near = true;
    for (std::size_t k = 0; near && k < np_; ++k) near = std::fabs(w_[in_[k]] - r[in_[k]]) < kSame;
    if (near) return true;
  }
  return false;
}

// One Newton step in alpha, taken where it lowers tm (or converges), else
// back to substitution from where it started. d ln gamma_i / dW_j is
// d ln gamma_i / dw_j / sum W (ln gamma is of degree 0 in W).
void TrialSearch::newton_step(int& newton_steps, bool& newton) {
  if (at_) at_->liquid(w_.data(), false, true, false, state_);
  for (std::size_t i : in_) root_[i] = std::sqrt(big_w_[i]);
  for (std::size_t a = 0; a < np_; ++a) {
    const std::size_t i = in_[a];
    const double si = root_[i];
    alpha_[i] = 2.0 * si;
    rhs_(ix(a)) = -si * g_[i];
    for (std::size_t b = 0; b < np_; ++b) {
      const std::size_t k = in_[b];
      const double lg_x = at_ ? state_.lg_x[i * n_ + k] : 0.0;
      hessian_(ix(a), ix(b)) = (a == b ? 1.0 : 0.0) + si * root_[k] * lg_x / sum_;
    }
  }
  llt_.compute(hessian_);
  bool descended = false;
  for (std::size_t i : in_) before_[i] = u_[i];
  if (llt_.info() == Eigen::Success && ++newton_steps <= 30) {
    da_ = llt_.solve(rhs_);
    const double tm0 = tm_;
    for (double lambda = 1.0; lambda > 1e-3 && !descended; lambda *= 0.5) {
      for (std::size_t a = 0; a < np_; ++a) {
        const std::size_t i = in_[a];
        const double ai = alpha_[i] + lambda * da_(ix(a));
        u_[i] = ai > 0 ? 2.0 * std::log(0.5 * ai) : before_[i] + std::log(0.01);
      }
      evaluate();
      descended = tm_ <= tm0 || error_ < kTolerance;
    }
  }
  if (!descended) {
    for (std::size_t i : in_) u_[i] = before_[i];
    evaluate();
    newton = false;
  }
}

// One substitution step; every fifth extrapolated over the steps to come,
// each the last times the dominant eigenvalue, unless tm rises.
void TrialSearch::substitution_step(int it) {
  double along = 0, last2 = 0;
  for (std::size_t i : in_) {
    along += g_[i] * step_[i];
    last2 += step_[i] * step_[i];
    step_[i] = -g_[i];
    from_[i] = u_[i];
  }
  const double lambda = last2 > 0 ? -along / last2 : 0.0;
  const bool extrapolate = it % 5 == 4 && lambda > 0 && lambda < 0.95;
  const double tm0 = tm_;
  for (std::size_t i : in_) u_[i] = from_[i] + step_[i] * (extrapolate ? 1.0 / (1.0 - lambda) : 1.0);
  evaluate();
  if (extrapolate && tm_ > tm0) {
    for (std::size_t i : in_) u_[i] = from_[i] + step_[i];
    evaluate();
  }
}

bool TrialSearch::from(const std::vector<double>& start) {
  const double lacking = 1e-3 / static_cast<double>(n_);
  for (std::size_t i : in_) u_[i] = std::log(start[i] > 0.0 ? start[i] : lacking);
  for (std::size_t i : in_) step_[i] = 0.0;
  evaluate();
  bool converged = error_ < kTolerance, newton = false, again = false;
  int newton_steps = 0;
  for (int it = 0; it < 300 && !converged; ++it) {
    if (it > 0 && (trivial() || (again = known()))) break;
    if (newton) {
      newton_step(newton_steps, newton);
    } else {
      substitution_step(it);
      // Substitution converges linearly: Newton from the sixth step on
      // (and again after a failed Newton step, some steps later).
      newton = it % 10 == 5;
    }
    converged = error_ < kTolerance;
  }
  if (!converged || again) return false;
  reached_.push_back(w_);
  return true;
}

// Where the trials start (see the top): near-pure components, one for
// those in no pair, then each phase present of any component of the test
// and it moved toward each component.
std::vector<std::vector<double>> starts(const TrialTest& test) {
  const std::size_t n = test.d.size();
  std::vector<std::vector<double>> out;
  bool unpaired_tried = false;
  for (std::size_t j : test.in) {
    if (!test.liquid || !test.liquid->paired(j)) {
      if (unpaired_tried) continue;
      unpaired_tried = true;
    }
    out.emplace_back(n, 0.0);
    out.back()[j] = 1.0;
  }
  for (const std::vector<double>& x : test.phases) {
    std::vector<double> w(n, 0.0);
    double sum = 0.0;
    for (std::size_t i : test.in) sum += w[i] = x[i];
    if (!(sum > 0.0)) continue;
    for (double& v : w) v /= sum;
    out.push_back(w);
    for (std::size_t k : test.in) {
      std::vector<double> moved = w;
      for (double& v : moved) v *= 0.9;
      moved[k] += 0.1;
      out.push_back(moved);
    }
  }
  return out;
}

}  // namespace

void tangent_plane(const TrialTest& test, const TakeStationary& take) {
  if (test.in.empty()) return;
  TrialSearch search(test);
  for (const std::vector<double>& start : starts(test))
    if (search.from(start) && take(search.w(), search.sum())) return;
}

}  // namespace propsys
