// Component lists and the phase properties over them.
#include <algorithm>
#include <cmath>
#include <limits>

#include "differentiate.h"
#include "internal.h"

namespace propsys {

namespace {

using namespace model;

bool finite(double v) { return std::isfinite(v); }

// Checks (T, P, composition) in base units.
Status check_state(const System::Impl& m, double t, double p, std::span<const double> x) {
  // The size test comes first because the code behind this check indexes x by component number.
  if (x.size() != m.n) return Status::bad_input;
  // t is in degrees Celsius here, so -273.15 is 0 K and is refused along with anything below it;
  // the models divide by T and take its logarithm.
  if (!finite(t) || !(units::kelvin(t) > 0)) return Status::bad_input;
  if (!finite(p) || !(p > 0)) return Status::bad_input;
  // The fractions need not add up to one: {2, 2} passes and State later turns it into {0.5, 0.5}.
  // A total of zero is refused since State divides by it.
  double sum = 0;
  for (double v : x) {
    if (!finite(v) || v < 0) return Status::bad_input;
    sum += v;
  }
  if (!(sum > 0)) return Status::bad_input;
  // Below the pole of an Antoine equation no vapour pressure exists.
  for (const Component& c : m.c)
    if (volatile_(c) && !(t + c.ant_c > 0)) return Status::bad_input;
  return Status::ok;
}

// The composition a phase's properties are taken at. A vapour holds only
// components with an ideal-gas state; one without it is taken at its limit
// of a vanishing fraction: the vapour's properties are those of the other
// components' vapour, which its fraction does not change (`left` names
// it, for its derivatives to be 0), so that an iterate that puts a trace
// of a salt beside the water of a vapour has a value. A vapour of such
// components alone has none.
Status phase_composition(const System::Impl& m, Phase ph, std::span<const double> x, std::vector<double>& held,
                         std::vector<std::size_t>& left) {
  held.assign(x.begin(), x.end());
  left.clear();
  if (ph != Phase::vapour) return Status::ok;
  const Component* first = nullptr;
  bool any = false;
  for (std::size_t i = 0; i < m.n; ++i) {
    // A component at zero fraction neither makes a vapour possible nor prevents one, so it is
    // passed over before its data are looked at.
    if (!(x[i] > 0)) continue;
    if (gaseous(m.c[i])) {
      any = true;
      continue;
    }
    if (first == nullptr) first = &m.c[i];
    // Setting the entry to zero lets State's normalisation share the whole phase among the rest:
    // water 0.9 beside a salt at 0.3 is held as {0.9, 0} and evaluated as {1, 0}.
    held[i] = 0.0;
    left.push_back(i);
  }
  // The first barred component is the one named in the failure. Barred components beside at least
  // one gaseous one are not an error.
  if (!any && first != nullptr) return lacks(first->name, "has no ideal-gas state, so it cannot be in a vapour");
  return Status::ok;
}

// Zero derivatives with respect to the fractions a phase leaves out; d
// holds rows of (T, P, x...).
void leave_out(const System::Impl& m, const std::vector<std::size_t>& left, std::vector<double>& d) {
  // With three components a row has 5 entries, so the derivative of row 0 with respect to fraction
  // 1 sits at index 0 * 5 + 2 + 1 = 3.
  const std::size_t cols = m.n + 2;
  for (std::size_t row = 0; row * cols < d.size(); ++row)
    for (std::size_t i : left) d[row * cols + 2 + i] = 0.0;
}

// The inputs (T C, P bar, x...) as the models take them: K, Pa and
// fractions normalised to one.
template <class S> struct State {
  // Normalising in S, inside the differentiated function, means a derivative with respect to one
  // fraction also carries the change of the sum. Scaling all the fractions together therefore
  // changes no result.
  S t, p;
  std::vector<S> x;
  State(const System::Impl& m, const S* u) : t(units::kelvin(u[0])), p(units::pascal(u[1])), x(m.n) {
    S sum(0.0);
    for (std::size_t i = 0; i < m.n; ++i) sum += u[2 + i];
    for (std::size_t i = 0; i < m.n; ++i) x[i] = u[2 + i] / sum;
  }
};

// The order T, P, x... must stay in step with State, which reads it, and with leave_out, which
// assumes it for the derivative columns.
std::vector<double> inputs(double t, double p, std::span<const double> x) {
  std::vector<double> u{t, p};
  u.insert(u.end(), x.begin(), x.end());
  return u;
}

// Mole-fraction average of a liquid property over the components that have
// transport data.
template <class S, class F> S liquid_average(const System::Impl& m, const S* x, F&& per_component) {
  // Dividing by the weight found rescales the fractions: 0.6 and 0.2 with data beside 0.2 without
  // count as 0.75 and 0.25. With no weight at all this would be 0/0, so callers first make sure
  // that a component present has transport data.
  S sum(0.0), w(0.0);
  for (std::size_t i = 0; i < m.n; ++i) {
    if (!m.c[i].has_transport) continue;
    sum += x[i] * per_component(m.c[i]);
    w += x[i];
  }
  return sum / w;
}

// Gas mixing rule sum y_i q_i / sum_j y_j phi_ij: Wilke's for the viscosity
// (q = mu), Mason and Saxena's for the conductivity (q = lambda).
template <class S> S gas_mix(const System::Impl& m, const S* x, const std::vector<S>& mu, const std::vector<S>& q) {
  S r(0.0);
  for (std::size_t i = 0; i < m.n; ++i) {
    if (is_zero(x[i])) continue;
    // The sum includes j = i, where phi is (1 + 1)^2 / sqrt(8 * 2) = 1, so a pure gas gives back
    // its own q.
    S den(0.0);
    for (std::size_t j = 0; j < m.n; ++j)
      if (!is_zero(x[j])) den += x[j] * wilke_phi(mu[i], mu[j], m.c[i].molar_mass, m.c[j].molar_mass);
    r += x[i] * q[i] / den;
  }
  return r;
}

// The 1.0 for a component without an ideal-gas state is a filler that keeps the ratios in
// wilke_phi finite. phase_composition has set that component's fraction to zero, so the filler
// does not enter the mixture value.
template <class S> std::vector<S> gas_viscosities(const System::Impl& m, const S& t) {
  std::vector<S> mu(m.n);
  for (std::size_t i = 0; i < m.n; ++i) mu[i] = gaseous(m.c[i]) ? gas_viscosity(m.c[i], t) : S(1.0);
  return mu;
}

// Mixture viscosity (Pa s): Wilke for gases, Grunberg-Nissan without
// interaction for liquids.
template <class S> S viscosity(const System::Impl& m, Phase ph, const S& t, const S* x) {
  // Averaging logarithms gives a geometric mean: equal parts of 1 and 4 mPa s make 2 mPa s, not
  // 2.5.
  if (ph == Phase::liquid)
    return exp(liquid_average(m, x, [&](const Component& c) { return log(liquid_viscosity(c, t)); }));
  std::vector<S> mu = gas_viscosities(m, t);
  return gas_mix(m, x, mu, mu);
}

// Thermal conductivity (W/m/K): Eucken with Mason-Saxena for gases, a
// mole-fraction average for liquids.
template <class S> S conductivity(const System::Impl& m, Phase ph, const S& t, const S* x) {
  if (ph == Phase::liquid) return liquid_average(m, x, [&](const Component& c) { return liquid_conductivity(c, t); });
  // The factor cp - R + 2.25 R is cv + 9/4 R: a gas with cp = 2.5 R gets 3.75 R. The 1e-3 turns
  // g/mol into kg/mol. The viscosities serve twice, in each pure conductivity and in the
  // interaction factors of gas_mix.
  std::vector<S> mu = gas_viscosities(m, t), lam(m.n, S(1.0));
  for (std::size_t i = 0; i < m.n; ++i)
    if (gaseous(m.c[i])) lam[i] = mu[i] * (cp_ig(m.c[i], t) - R + 2.25 * R) / (m.c[i].molar_mass * 1e-3);
  return gas_mix(m, x, mu, lam);
}

// A component with transport data but at or above its critical temperature, or without critical
// data, adds zero tension while its fraction still counts in the weight, so it lowers the average.
template <class S> S surface_tension_mix(const System::Impl& m, const S& t, const S* x) {
  return liquid_average(m, x, [&](const Component& c) { return surface_tension(c, t); });
}

// Binary diffusivities (m2/s), n x n; the diagonal holds self-diffusion.
template <class S> void binary_diffusion(const System::Impl& m, Phase ph, const S& t, const S& p, const S* x,
                                         S* d) {
  // The composition does not enter either branch. The gas matrix is symmetric and falls as 1/P;
  // the liquid one is not symmetric, with the solute as row and the solvent as column, and does
  // not depend on pressure.
  const std::size_t n = m.n;
  if (ph == Phase::vapour) {
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < n; ++j) d[i * n + j] = gas_diffusivity(m.c[i], m.c[j], t, p);
    return;
  }
  // Wilke-Chang: solute i at infinite dilution in solvent j (cm2/s in the
  // correlation, m2/s here).
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) {
      const Component& a = m.c[i];
      const Component& b = m.c[j];
      S mub = liquid_viscosity(b, t) * 1e3;  // cP
      double va = a.v_liq * 1e6;             // cm3/mol
      d[i * n + j] = 7.4e-8 * std::sqrt(association(b) * b.molar_mass) * t / (mub * std::pow(va, 0.6)) * 1e-4;
    }
  }
  (void)x;
}

// Diffusivity of each component in the phase's mixture (m2/s).
template <class S> void mixture_diffusion(const System::Impl& m, Phase ph, const S& t, const S& p, const S* x,
                                          S* out) {
  const std::size_t n = m.n;
  if (ph == Phase::vapour) {
    std::vector<S> d(n * n);
    binary_diffusion(m, ph, t, p, x, d.data());
    for (std::size_t i = 0; i < n; ++i) {
      // The result is a harmonic mean over the other components. Others at 0.2 and 0.3 with binary
      // values 1e-5 and 2e-5 give 0.5 / (20000 + 15000) = 1.43e-5 m2/s.
      S rest(0.0), den(0.0);
      for (std::size_t j = 0; j < n; ++j) {
        if (j == i) continue;
        rest += x[j];
        den += x[j] / d[i * n + j];
      }
      // In pure i both sums are zero, so the self-diffusion value on the diagonal stands in for
      // 0/0.
      out[i] = value(rest) > 0 ? S(rest / den) : d[i * n + i];
    }
    return;
  }
  // Wilke-Chang in the mixed solvent of the other components.
  S mu = viscosity(m, Phase::liquid, t, x) * 1e3;  // cP
  for (std::size_t i = 0; i < n; ++i) {
    // The solvent's association factor times molar mass is averaged over the other components,
    // rescaled to their share, while mu is the viscosity of the whole mixture including i.
    S phim(0.0), rest(0.0);
    for (std::size_t j = 0; j < n; ++j) {
      if (j == i) continue;
      phim += x[j] * association(m.c[j]) * m.c[j].molar_mass;
      rest += x[j];
    }
    // A pure component acts as its own solvent, which avoids dividing by a zero share.
    S pm = value(rest) > 0 ? S(phim / rest) : S(association(m.c[i]) * m.c[i].molar_mass);
    double va = m.c[i].v_liq * 1e6;
    out[i] = 7.4e-8 * sqrt(pm) * t / (mu * std::pow(va, 0.6)) * 1e-4;
  }
}

// Diffusivities need every component's data: Wilke-Chang's liquid data and
// a molar volume, or the critical constants of a gas.
bool diffusion_data(const System::Impl& m, Phase ph) {
  // Components at zero fraction are checked too, because the diffusivity loops compute entries for
  // them as well. The volume must be positive since it is raised to 0.6 in a denominator; the gas
  // correlation takes its size and energy from the critical constants.
  for (const Component& c : m.c) {
    bool has = ph == Phase::liquid ? c.has_transport && c.v_liq > 0 : gaseous(c) && c.has_critical;
    if (!has) return false;
  }
  return true;
}

// These properties get a data check in property() before they are evaluated; the diffusivities
// have their own in diffusion_data.
bool needs_transport(Property w) {
  return w == Property::viscosity || w == Property::conductivity || w == Property::surface_tension;
}

}  // namespace

System::System() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, as destroying the owned Impl requires.
System::~System() = default;
// A moved-from System has an empty impl_, which the methods below dereference without a test.
// Assign a new value to it before using it again.
System::System(System&&) noexcept = default;
System& System::operator=(System&&) noexcept = default;
System::System(const System& o) : impl_(std::make_unique<Impl>(*o.impl_)) {}
// The copy is complete before the old Impl is released, so an exception while copying leaves this
// object as it was.
System& System::operator=(const System& o) {
  if (this != &o) impl_ = std::make_unique<Impl>(*o.impl_);
  return *this;
}

// The new state is built aside in m and handed to out at the very end, so a failed call leaves out
// unchanged.
Status System::make(const std::vector<std::string>& names, System& out, const Database& data) {
  if (data.status() != Status::ok) return Status::bad_data;
  if (names.empty()) return Status::no_components;
  auto m = std::make_unique<Impl>();
  for (const std::string& name : names) {
    const Component* c = data.find(name);
    if (!c) return Status::unknown_component;
    // The comparison uses the name of the component found, not the text asked for, so two requests
    // that resolve to the same component are also refused.
    for (const Component& seen : m->c)
      if (seen.name == c->name) return Status::bad_input;  // named twice
    m->c.push_back(*c);
  }
  m->n = m->c.size();
  // A zero b marks a pair without data: ln_gamma then takes tau = 0 and G = 1 for it.
  m->alpha.assign(m->n * m->n, 0.0);
  m->b.assign(m->n * m->n, 0.0);
  for (std::size_t i = 0; i < m->n; ++i)
    if (names_match(m->c[i].name, "WATER")) m->water = static_cast<int>(i);
  // Both orders of i and j are tried, so a pair is found whichever way round the components were
  // listed. Pairs naming a component outside this system match nothing.
  for (const auto& pair : database_impl(data).pairs) {
    for (std::size_t i = 0; i < m->n; ++i) {
      for (std::size_t j = 0; j < m->n; ++j) {
        if (i == j || !names_match(m->c[i].name, pair.i) || !names_match(m->c[j].name, pair.j)) continue;
        // Alpha is symmetric but b is directed. If the pair's i is component 1 and its j component
        // 0 of two, bij goes to b[2] and bji to b[1].
        m->alpha[i * m->n + j] = m->alpha[j * m->n + i] = pair.alpha;
        m->b[i * m->n + j] = pair.bij;
        m->b[j * m->n + i] = pair.bji;
        m->nrtl = true;
      }
    }
  }
  out.impl_ = std::move(m);
  return Status::ok;
}

std::size_t System::size() const { return impl_->n; }
// An index out of range throws std::out_of_range here, whereas may_enter_vapour answers false.
const Component& System::component(std::size_t i) const { return impl_->c.at(i); }
bool System::may_enter_vapour(std::size_t i) const { return i < impl_->n && volatile_(impl_->c[i]); }

// The first component whose name or formula matches wins, so an earlier formula match comes before
// a later name match. The answer is -1 when there is none.
int System::index(std::string_view name) const {
  for (std::size_t i = 0; i < impl_->n; ++i)
    if (names_match(impl_->c[i].name, name) || names_match(impl_->c[i].formula, name)) return static_cast<int>(i);
  return -1;
}

Status System::property(Property what, Phase ph, double t, double p, std::span<const double> x, Value& out,
                        bool derivatives) const {
  const Impl& m = *impl_;
  if (Status s = check_state(m, t, p, x); s != Status::ok) return s;
  std::vector<double> held;
  std::vector<std::size_t> left;
  if (Status s = phase_composition(m, ph, x, held, left); s != Status::ok) return s;
  if (what == Property::surface_tension && ph != Phase::liquid) return Status::bad_input;
  if (needs_transport(what)) {
    bool any = false;
    for (std::size_t i = 0; i < m.n; ++i) {
      // One component with data is enough for a liquid, as liquid_average skips the others. A
      // vapour needs critical data for each component present, since gas_mix combines them all.
      bool has = ph == Phase::liquid ? m.c[i].has_transport : m.c[i].has_critical;
      if (held[i] > 0 && has) any = true;
      if (ph == Phase::vapour && held[i] > 0 && !has) return lacks(m.c[i].name, "has no critical data for a vapour's transport property");
    }
    if (!any) return Status::no_data;
  }
  // The lambda is generic so that it can run on plain doubles or on dual numbers. It must take T,
  // P and the fractions from u, not from the captured arguments, or their derivatives would be
  // lost.
  auto f = [&](const auto* u, auto* r) {
    using S = std::decay_t<decltype(*u)>;
    State<S> st(m, u);
    const S* xs = st.x.data();
    switch (what) {
      case Property::enthalpy: r[0] = units::gj_per_kmol(enthalpy(m, ph, st.t, xs)); break;
      case Property::entropy: r[0] = units::kj_per_kmol_k(entropy(m, ph, st.t, st.p, xs)); break;
      case Property::gibbs: r[0] = units::gj_per_kmol(gibbs(m, ph, st.t, st.p, xs)); break;
      case Property::cp: r[0] = units::kj_per_kmol_k(cp(m, ph, st.t, xs)); break;
      // An ideal gas has cv = cp - R. Pressure does not enter the liquid enthalpy, and its cv is
      // taken equal to cp.
      case Property::cv: {
        S c = cp(m, ph, st.t, xs);
        r[0] = units::kj_per_kmol_k(ph == Phase::vapour ? S(c - R) : c);
        break;
      }
      case Property::mass_enthalpy: r[0] = units::mj_per_kg(enthalpy(m, ph, st.t, xs), molar_mass(m, xs)); break;
      case Property::mass_entropy:
        r[0] = units::kj_per_kg_k(entropy(m, ph, st.t, st.p, xs), molar_mass(m, xs));
        break;
      case Property::molar_density: r[0] = units::kmol_per_m3(1.0 / molar_volume(m, ph, st.t, st.p, xs)); break;
      case Property::mass_density:
        // The 1e-3 turns g/mol into kg/mol: 18 g/mol over 1.8e-5 m3/mol gives 1000 kg/m3.
        r[0] = molar_mass(m, xs) * 1e-3 / molar_volume(m, ph, st.t, st.p, xs);
        break;
      case Property::molar_weight: r[0] = molar_mass(m, xs); break;
      case Property::viscosity: r[0] = units::centipoise(viscosity(m, ph, st.t, xs)); break;
      case Property::conductivity: r[0] = conductivity(m, ph, st.t, xs); break;
      case Property::surface_tension: r[0] = surface_tension_mix(m, st.t, xs); break;
    }
  };
  std::vector<double> v;
  differentiate(f, inputs(t, p, held), 1, v, derivatives ? &out.d : nullptr);
  // A left-out fraction is zero in held, but the normalisation would still give it a derivative,
  // so its column is cleared after differentiating.
  if (derivatives) leave_out(m, left, out.d);
  else out.d.clear();
  // The value is stored before the tests below, so out may hold an unusable number when the status
  // is not ok.
  out.value = v[0];
  if (!finite(out.value)) return Status::bad_input;
  if ((what == Property::molar_density || what == Property::mass_density) && !(out.value > 0)) return Status::no_data;
  return Status::ok;
}

Status System::component_property(ComponentProperty what, Phase ph, double t, double p, std::span<const double> x,
                                  Values& out, bool derivatives) const {
  const Impl& m = *impl_;
  if (Status s = check_state(m, t, p, x); s != Status::ok) return s;
  std::vector<double> held;
  std::vector<std::size_t> left;
  if (Status s = phase_composition(m, ph, x, held, left); s != Status::ok) return s;
  // Both quantities are built on the liquid's activity coefficients and have no meaning for a
  // vapour composition here.
  if ((what == ComponentProperty::k_value || what == ComponentProperty::activity_coefficient) &&
      ph != Phase::liquid)
    return Status::bad_input;
  if (what == ComponentProperty::diffusivity && !diffusion_data(m, ph)) return Status::no_data;
  auto f = [&](const auto* u, auto* r) {
    using S = std::decay_t<decltype(*u)>;
    State<S> st(m, u);
    const S* xs = st.x.data();
    switch (what) {
      case ComponentProperty::vapour_pressure:
        for (std::size_t i = 0; i < m.n; ++i)
          r[i] = volatile_(m.c[i]) ? S(units::bar(exp(ln_psat(m.c[i], st.t)))) : S(0.0);
        break;
      case ComponentProperty::k_value: k_values(m, st.t, st.p, xs, r); break;
      // With an ideal vapour the coefficient is 1, so the liquid's, gamma Psat / P, is the same
      // number as the K-value, and a non-volatile component gets 0.
      case ComponentProperty::fugacity_coefficient:
        if (ph == Phase::vapour) {
          for (std::size_t i = 0; i < m.n; ++i) r[i] = S(1.0);
        } else {
          k_values(m, st.t, st.p, xs, r);
        }
        break;
      case ComponentProperty::activity_coefficient:
        // r first receives ln gamma and is then exponentiated in place; a system without NRTL data
        // gives 1 throughout.
        ln_gamma(m, st.t, xs, r);
        for (std::size_t i = 0; i < m.n; ++i) r[i] = exp(r[i]);
        break;
      case ComponentProperty::diffusivity:
        mixture_diffusion(m, ph, st.t, st.p, xs, r);
        for (std::size_t i = 0; i < m.n; ++i) r[i] = units::cm2_per_s(r[i]);
        break;
      case ComponentProperty::chemical_potential:
        potentials(m, ph, st.t, st.p, xs, r);
        for (std::size_t i = 0; i < m.n; ++i) r[i] = units::gj_per_kmol(r[i]);
        break;
    }
  };
  // There is one row per component, each of n + 2 derivatives.
  differentiate(f, inputs(t, p, held), m.n, out.values, derivatives ? &out.d : nullptr);
  if (derivatives) leave_out(m, left, out.d);
  else out.d.clear();
  for (std::size_t i = 0; i < out.values.size(); ++i) {
    // The vapour's bar to a component it cannot hold.
    const bool barred = what == ComponentProperty::chemical_potential && ph == Phase::vapour && !volatile_(m.c[i]);
    // This bar is wider than the one in potentials: a component with an ideal-gas state but no
    // vapour pressure is barred too. Its derivative row is set to zero, for component 1 of two the
    // entries 4 to 7. An infinity anywhere else is an error.
    if (barred) {
      out.values[i] = std::numeric_limits<double>::infinity();
      if (derivatives) std::fill_n(out.d.begin() + static_cast<std::ptrdiff_t>(i * (m.n + 2)), m.n + 2, 0.0);
    } else if (!finite(out.values[i])) {
      return Status::bad_input;
    }
  }
  return Status::ok;
}

Status System::binary_diffusivity(Phase ph, double t, double p, std::span<const double> x, Values& out,
                                  bool derivatives) const {
  const Impl& m = *impl_;
  if (Status s = check_state(m, t, p, x); s != Status::ok) return s;
  // A vapour that passes this test has no component without an ideal-gas state, so x can be used
  // as given, without phase_composition.
  if (!diffusion_data(m, ph)) return Status::no_data;
  auto f = [&](const auto* u, auto* r) {
    using S = std::decay_t<decltype(*u)>;
    State<S> st(m, u);
    binary_diffusion(m, ph, st.t, st.p, st.x.data(), r);
    for (std::size_t i = 0; i < m.n * m.n; ++i) r[i] = units::cm2_per_s(r[i]);
  };
  differentiate(f, inputs(t, p, x), m.n * m.n, out.values, derivatives ? &out.d : nullptr);
  if (!derivatives) out.d.clear();
  return Status::ok;
}

// Coefficients are signed, positive for what is formed. The sums use pure reference states, so
// neither composition nor pressure is asked for.
Status System::reaction(std::span<const double> nu, Phase ph, double t, Reaction& out) const {
  const Impl& m = *impl_;
  if (nu.size() != m.n || !finite(t) || !(units::kelvin(t) > 0)) return Status::bad_input;
  for (std::size_t i = 0; i < m.n; ++i) {
    if (!finite(nu[i])) return Status::bad_input;
    if (nu[i] != 0 && ph == Phase::vapour && m.c[i].kind == Kind::molecule && !gaseous(m.c[i]))
      return lacks(m.c[i].name, "has no ideal-gas state for a vapour reaction");
  }
  using D = Dual<double>;
  // The seed of 1 makes each .d below a derivative by temperature, the same per degree Celsius as
  // per kelvin.
  D tk = units::kelvin(D(t, 1.0));
  D dh(0.0), dg(0.0);
  for (std::size_t i = 0; i < m.n; ++i) {
    if (nu[i] == 0) continue;
    const Component& c = m.c[i];
    D h, s;
    // Ions and salts keep their formation reference even in a vapour reaction; molecules switch to
    // the ideal gas at P0.
    if (c.kind == Kind::molecule && ph == Phase::vapour) {
      h = h_ig(c, tk);
      s = s_ig(c, tk);
    } else {
      liquid_reference(c, tk, h, s);
    }
    dh += nu[i] * h;
    dg += nu[i] * (h - tk * s);
  }
  // dg is still in J/mol here, as R requires. At 298.15 K, R T is about 2479 J/mol, so dg = -5708
  // gives k = 10.
  D k = exp(-dg / (R * tk));
  out.dh = units::gj_per_kmol(dh.v);
  out.ddh_dt = units::gj_per_kmol(dh.d);
  out.dg = units::gj_per_kmol(dg.v);
  out.ddg_dt = units::gj_per_kmol(dg.d);
  out.k = k.v;
  out.dk_dt = k.d;
  // A strongly negative dg overflows k to infinity and is reported as bad input, though out is
  // already filled; a strongly positive one underflows to 0 and is accepted.
  return finite(out.k) ? Status::ok : Status::bad_input;
}

}  // namespace propsys
