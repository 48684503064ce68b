// Solid phases: an ideal mixture of the components' condensed molar
// volumes (an ion's may be negative; the mixture's must be positive).
#include <cmath>

#include "differentiate.h"
#include "internal.h"

namespace propsys {

Status System::solid_property(Property what, double t, double p, std::span<const double> x, Value& out,
                              bool derivatives) const {
  const Impl& m = *impl_;
  if (what != Property::molar_density && what != Property::mass_density && what != Property::molar_weight)
    return Status::bad_input;
  if (x.size() != m.n || !std::isfinite(t) || !(units::kelvin(t) > 0) || !std::isfinite(p) || !(p > 0))
    return Status::bad_input;
  double sum = 0;
  for (std::size_t i = 0; i < m.n; ++i) {
    if (!std::isfinite(x[i]) || x[i] < 0) return Status::bad_input;
    // An ion's partial molar volume may be negative (sodium's is): only a
    // volume of 0 is one the data do not give.
    if (x[i] > 0 && !(m.c[i].v_liq != 0 && std::isfinite(m.c[i].v_liq)))
      return lacks(m.c[i].name, "has no liquid molar volume");
    sum += x[i];
  }
  if (!(sum > 0)) return Status::bad_input;
  auto f = [&](const auto* u, auto* r) {
    using S = std::decay_t<decltype(*u)>;
    S total(0.0), v(0.0), mw(0.0);
    for (std::size_t i = 0; i < m.n; ++i) total += u[2 + i];
    for (std::size_t i = 0; i < m.n; ++i) {
      v += u[2 + i] / total * m.c[i].v_liq;
      mw += u[2 + i] / total * m.c[i].molar_mass;
    }
    switch (what) {
      case Property::molar_density: r[0] = units::kmol_per_m3(1.0 / v); break;
      case Property::mass_density: r[0] = mw * 1e-3 / v; break;
      default: r[0] = mw; break;
    }
  };
  std::vector<double> u{t, p};
  u.insert(u.end(), x.begin(), x.end());
  std::vector<double> values;
  differentiate(f, u, 1, values, derivatives ? &out.d : nullptr);
  if (!derivatives) out.d.clear();
  out.value = values[0];
  // The mixture's volume must stay positive.
  double v = 0;
  for (std::size_t i = 0; i < m.n; ++i) v += x[i] / sum * m.c[i].v_liq;
  return std::isfinite(out.value) && v > 0 ? Status::ok : Status::bad_input;
}

}  // namespace propsys
