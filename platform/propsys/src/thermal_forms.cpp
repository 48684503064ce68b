// Thermal forms beyond the fluid phases: polymer-carrying phases, solids,
// non-conventional solids, pure ideal gases and mixtures.
#include "propsys/thermal_forms.h"

#include <algorithm>
#include <cmath>

#include "internal.h"

namespace propsys {

namespace {

using namespace model;

bool finite(double v) { return std::isfinite(v); }

// The entries need not add up to one, since solid_property divides by their sum; a list that is
// empty or all zeros fails here, before that division.
bool fractions(std::span<const double> x, std::size_t n) {
  if (x.size() != n) return false;
  double sum = 0;
  for (double v : x) {
    if (!finite(v) || v < 0) return false;
    sum += v;
  }
  return sum > 0;
}

bool temperature(double t) { return finite(t) && units::kelvin(t) > 0; }

}  // namespace

// Takes the phase's own property from System::property, then adds the polymer's share for a phase
// other than vapour. Its moments are checked even for a vapour, which ignores them.
Status polymer_property(const System& s, Property what, Phase phase, double t, double p, std::span<const double> x,
                        const PolymerMoments& polymer, double& out) {
  if (what != Property::enthalpy && what != Property::entropy && what != Property::cp) return Status::bad_input;
  double segments = 0;
  for (double v : polymer.segments) {
    if (!finite(v) || v < 0) return Status::bad_input;
    segments += v;
  }
  if (!finite(polymer.zmom) || polymer.zmom < 0 || !finite(polymer.smom) || polymer.smom < 0) return Status::bad_input;
  Value own, mw;
  if (Status st = s.property(what, phase, t, p, x, own, false); st != Status::ok) return st;
  // From here on out is already written, so a later failure can leave a partial value in it.
  out = own.value;
  if (phase == Phase::vapour) return Status::ok;
  if (Status st = s.property(Property::molar_weight, phase, t, p, x, mw, false); st != Status::ok) return st;
  // The moments are multiplied by the phase's molar weight to put them on the molar basis of the
  // value they are added to.
  const double ns = mw.value * segments, nc = mw.value * polymer.zmom;
  const double tk = units::kelvin(t);
  switch (what) {
    // The segment terms of enthalpy and entropy both vanish at tk = T0, so the two share one
    // reference temperature.
    case Property::enthalpy: out += units::gj_per_kmol(ns * polymer_segment_cp * (tk - T0)); break;
    case Property::cp: out += ns * polymer_segment_cp; break;
    default: {
      out += ns * polymer_segment_cp * std::log(tk / T0);
      // All three must be positive for the division and the logarithm; otherwise the term is left
      // out. With zmom 1, segments 100 and smom 20000 the ratio is 2, which adds R nc ln 2.
      if (segments > 0 && polymer.zmom > 0 && polymer.smom > 0)
        out += R * nc * std::log(polymer.smom * polymer.zmom / (segments * segments));
    }
  }
  return finite(out) ? Status::ok : Status::bad_input;
}

// Averages the components' liquid reference enthalpies and entropies by mole fraction, with no
// mixing term, so the entropy of an equal pair is the plain mean of the two.
Status solid_property(const System& s, Property what, double t, std::span<const double> x, double& out) {
  const System::Impl& m = s.impl();
  if (!fractions(x, m.n) || !temperature(t)) return Status::bad_input;
  if (what != Property::enthalpy && what != Property::entropy && what != Property::gibbs) return Status::bad_input;
  const double tk = units::kelvin(t);
  double sum = 0, h = 0, e = 0;
  for (double v : x) sum += v;
  for (std::size_t i = 0; i < m.n; ++i) {
    const Component& c = m.c[i];
    // Tested on t as given, not on kelvins, and for components of zero fraction too: with ant_c
    // 220, a t of -220 or lower is refused.
    if (volatile_(c) && !(t + c.ant_c > 0)) return Status::bad_input;
    double hi = 0, si = 0;
    liquid_reference(c, tk, hi, si);
    h += x[i] / sum * hi;
    e += x[i] / sum * si;
  }
  switch (what) {
    case Property::enthalpy: out = units::gj_per_kmol(h); break;
    case Property::entropy: out = units::kj_per_kmol_k(e); break;
    // h and e are combined before the conversion, while both are still in the model's units.
    default: out = units::gj_per_kmol(h - tk * e);
  }
  return finite(out) ? Status::ok : Status::bad_input;
}

Status ideal_gas_gibbs(const System& s, double t, std::vector<double>& out) {
  const System::Impl& m = s.impl();
  if (!temperature(t)) return Status::bad_input;
  const double tk = units::kelvin(t);
  // Sized and zeroed before the loop: if a component is refused below, those before it keep their
  // values and the rest stay 0.
  out.assign(m.n, 0.0);
  for (std::size_t i = 0; i < m.n; ++i) {
    if (!gaseous(m.c[i])) return lacks(m.c[i].name, "has no ideal-gas state for its ideal-gas Gibbs energy");
    out[i] = units::gj_per_kmol(h_ig(m.c[i], tk) - tk * s_ig(m.c[i], tk));
  }
  return Status::ok;
}

// Flashes the feed at t and p first. Enthalpy comes straight from the flash, while entropy is
// summed over the phases, each weighted by its share.
Status mixture_property(const System& s, Property what, double t, double p, std::span<const double> z, double& out) {
  if (what != Property::enthalpy && what != Property::entropy) return Status::bad_input;
  Flash2 f;
  if (Status st = s.flash2(Spec::tp, t, p, z, f, false); st != Status::ok) return st;
  if (what == Property::enthalpy) {
    out = f.h();
    return finite(out) ? Status::ok : Status::bad_input;
  }
  out = 0;
  Value v;
  // A phase with no share is not evaluated, so it cannot fail the call. At vf 0.25 the sum is 0.25
  // of the vapour's entropy plus 0.75 of the liquid's.
  if (f.vf > 0) {
    if (Status st = s.property(Property::entropy, Phase::vapour, t, p, f.y, v, false); st != Status::ok) return st;
    out += f.vf * v.value;
  }
  if (f.vf < 1) {
    if (Status st = s.property(Property::entropy, Phase::liquid, t, p, f.x, v, false); st != Status::ok) return st;
    out += (1.0 - f.vf) * v.value;
  }
  return finite(out) ? Status::ok : Status::bad_input;
}

// The weights w are neither normalised nor refused when negative, so the result scales with them.
// All four tables are validated, though only the first enters the heat capacity.
Status nc_solid_enthalpy(double t, std::span<const double> w, const AttributeTable (&tables)[4], double& out) {
  const int n = static_cast<int>(w.size());
  if (!finite(t)) return Status::bad_input;
  for (double v : w)
    if (!finite(v)) return Status::bad_input;
  for (const AttributeTable& table : tables) {
    // A table of 0 components counts as not given; its values may then be null.
    if (table.components != 0 && table.components != n) return Status::bad_input;
    if (table.attributes < 0 || (table.components * table.attributes > 0 && table.values == nullptr))
      return Status::bad_input;
    for (int k = 0; k < table.components * table.attributes; ++k)
      if (!finite(table.values[k])) return Status::bad_input;
  }
  const AttributeTable& prox = tables[0];
  out = 0;
  for (int c = 0; c < n; ++c) {
    double cp = nc_solid_default_cp;
    if (prox.components == n && prox.attributes > 0) {
      cp = 0;
      // Values are percentages stored attribute by attribute, components running fastest: with n =
      // 2, component 1 and attribute 3 sit at index 7. Attributes past the fourth add nothing.
      for (int a = 0; a < std::min(prox.attributes, 4); ++a) cp += prox.values[c + a * n] / 100.0 * nc_solid_cp[a];
    }
    // Enthalpy is zero at t = 25 and negative below it; at t = 125 a weight of 1 gives 0.1 cp.
    out += w[static_cast<std::size_t>(c)] * cp * (t - 25.0) * 1e-3;
  }
  return finite(out) ? Status::ok : Status::bad_input;
}

}  // namespace propsys
