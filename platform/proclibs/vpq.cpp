// The procedure library "vpq": rigorous phase-equilibrium routines over the
// model's component list.
#include <vector>

#include "proclib_api.h"
#include "routines.h"
#include "system.h"

namespace brindle::proclibs {
namespace {

// Two-phase flash at given temperature and pressure.
// Inputs T, P, Z[c]; outputs Y[c], X[c], VF, HV, HL.
int FlashTP(const Call& c) {
  const propsys::System* s = FittingSystem(c, 2, 3);
  if (s == nullptr) return 2;
  const int n = static_cast<int>(s->size());
  propsys::Flash2 f;
  const bool derivs = WantsDerivatives(c);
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

constexpr Routine kFlashTP{"XJ55IF_gpi2fe", FlashTP};

}  // namespace
}  // namespace brindle::proclibs

PROCLIB_ENTRY(XJ55IF_gpi2fe, kFlashTP)
