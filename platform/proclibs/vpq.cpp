// The procedure library "vpq": rigorous phase-equilibrium and property
// routines over the model's component list.
#include <vector>

#include "proclib_api.h"
#include "routines.h"
#include "system.h"

namespace brindle::proclibs {
namespace {

// The system of the call's components, when the call fits it: the first
// input array has one element per component, there are n + 2 input values
// (T, P, the composition) and `outputs` output elements. Null otherwise.
const propsys::System* Fitting(const Call& c, int outputsPerComponent, int outputs) {
  const propsys::System* s = CurrentSystem();
  if (s == nullptr) return nullptr;
  const int n = static_cast<int>(s->size());
  if (c.inDims == nullptr || c.inDims[0] != n || c.outputCount != outputsPerComponent * n + outputs ||
      c.inputCount != n + 2)
    return nullptr;
  return s;
}

std::vector<double> Composition(const Call& c, const propsys::System& s) {
  return std::vector<double>(c.InputArray(2), c.InputArray(2) + s.size());
}

bool Derivatives(const Call& c) { return c.callType == 4 && c.derivs != nullptr; }

// Two-phase flash at given temperature and pressure.
// Inputs T, P, Z[c]; outputs Y[c], X[c], VF, HV, HL.
int FlashTP(const Call& c) {
  const propsys::System* s = Fitting(c, 2, 3);
  if (s == nullptr) return 2;
  const int n = static_cast<int>(s->size());
  propsys::Flash2 f;
  const bool derivs = Derivatives(c);
  if (s->flash2(propsys::Spec::tp, c.Input(0), c.Input(1), Composition(c, *s), f, derivs) != propsys::Status::ok)
    return 3;
  for (int i = 0; i < n; ++i) {
    c.Output(0)[i] = f.y[static_cast<std::size_t>(i)];
    c.Output(1)[i] = f.x[static_cast<std::size_t>(i)];
  }
  *c.Output(2) = f.vf;
  *c.Output(3) = f.hv;
  *c.Output(4) = f.hl;
  if (derivs) {
    // Result rows are T, P, VF, y, x, HV, HL; ours y, x, VF, HV, HL.
    const int cols = n + 2;
    auto row = [&](int out, int from) {
      for (int j = 0; j < cols; ++j)
        c.derivs[out * cols + j] = f.d[static_cast<std::size_t>(from * cols + j)];
    };
    for (int i = 0; i < 2 * n; ++i) row(i, 3 + i);
    row(2 * n, 2);
    row(2 * n + 1, 3 + 2 * n);
    row(2 * n + 2, 4 + 2 * n);
  }
  return 0;
}

// Molar enthalpy of the liquid. Inputs T, P, X[c]; output the enthalpy
// (GJ/kmol), with its derivatives by T, P and each mole fraction.
int LiquidEnthalpy(const Call& c) {
  const propsys::System* s = Fitting(c, 0, 1);
  if (s == nullptr) return 2;
  propsys::Value h;
  const bool derivs = Derivatives(c);
  if (s->property(propsys::Property::enthalpy, propsys::Phase::liquid, c.Input(0), c.Input(1), Composition(c, *s),
                  h, derivs) != propsys::Status::ok)
    return 3;
  *c.Output(0) = h.value;
  if (derivs)
    for (int j = 0; j < c.inputCount; ++j) c.derivs[j] = h.d[static_cast<std::size_t>(j)];
  return 0;
}

constexpr Routine kFlashTP{"XJ55IF_gpi2fe", FlashTP};
constexpr Routine kLiquidEnthalpy{"XJ55IF_gpidlhx", LiquidEnthalpy};

}  // namespace
}  // namespace brindle::proclibs

PROCLIB_ENTRY(XJ55IF_gpi2fe, kFlashTP)
PROCLIB_ENTRY(XJ55IF_gpidlhx, kLiquidEnthalpy)
