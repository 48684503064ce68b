// The NC-solid mass density of "vpq", a routine of the level-4 interface.
#include <cmath>
#include <vector>

#include "routines.h"
#include "system.h"

namespace brindle::proclibs {
namespace {

// kg/m3 to g/cm3.
constexpr double kGramsPerCubicCentimetre = 0.001;

// Inputs T, P, W[c] (mass fractions), then the component attributes
// PROXANAL, ULTANAL, SULFANAL and GENANAL, each a (components, elements)
// array; one output, the substream's mass density in g/cm3 (the unit the
// stream's specific volume 0.001 / density, in m3/kg, takes it in, and in
// which a solid's density lies within its variable's bounds of 0 to 500:
// NaCl's is about 2.16). The stand-in's NC
// solid is an ideal mixture of its components' condensed volumes: the
// attribute values must be finite (else flag 3) and do not change the
// result. No derivatives: the template differences it.
int NcSolidMassDensity(const Call& c) {
  const propsys::System* s = CurrentSystem();
  if (s == nullptr || c.inDims == nullptr) return 2;
  const int n = static_cast<int>(s->size());
  int attributes = 0;
  for (int k = 0; k < 4; ++k) {
    const int a = c.inDims[1 + 2 * k], b = c.inDims[2 + 2 * k];
    if (a < 0 || b < 0) return 2;
    attributes += a * b;
  }
  if (c.inDims[0] != n || c.inputCount != 2 + n + attributes || c.outputCount != 1) return 2;
  for (int k = 0; k < 4; ++k) {
    const double* values = c.InputArray(3 + k);
    for (int e = 0; e < c.inDims[1 + 2 * k] * c.inDims[2 + 2 * k]; ++e)
      if (!std::isfinite(values[e])) return 3;
  }
  // Mass fractions to (unnormalised) mole fractions.
  std::vector<double> x(static_cast<std::size_t>(n));
  const double* w = c.InputArray(2);
  for (int i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] = w[i] / s->component(static_cast<std::size_t>(i)).molar_mass;
  propsys::Value v;
  if (s->solid_property(propsys::Property::mass_density, c.Input(0), c.Input(1), x, v, false) != propsys::Status::ok)
    return 3;
  *c.Output(0) = v.value * kGramsPerCubicCentimetre;
  return 0;
}

}  // namespace
}  // namespace brindle::proclibs

PROCLIB_ROUTINE13(HLX13_gpdens_mass_ncsolid, NcSolidMassDensity)
