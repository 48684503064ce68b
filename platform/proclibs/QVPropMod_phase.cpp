// The phase-factor routine of "QVPropMod": for a phase's fraction f and
// slack s it answers
//   1 + (f + s - sqrt((f - s)^2 + eps)) / 2,   eps = 1e-10,
// one plus a smoothed min(f, s), so that the value is 1 (to within
// sqrt(eps) / 2) exactly when f >= 0, s >= 0 and one of them is 0: the phase
// is present and its slack 0, or absent and its slack free. It is the
// condition that the two-phase flash's smoothed equations state. With call
// type 4 it writes the exact derivatives with respect to f and s, in that
// order.
#include <cmath>

#include "proclib_api.h"
#include "routines.h"

namespace brindle::proclibs {
namespace {

constexpr double kSmoothing = 1e-10;

int PhaseFactor(const Call& c) {
  if (c.outputCount != 1 || c.inputCount != 2) return 2;
  const double f = c.Input(0), s = c.Input(1);
  const double root = std::sqrt((f - s) * (f - s) + kSmoothing);
  *c.Output(0) = 1.0 + 0.5 * (f + s - root);
  if (c.callType == 4 && c.derivs != nullptr) {
    c.derivs[0] = 0.5 * (1.0 - (f - s) / root);
    c.derivs[1] = 0.5 * (1.0 + (f - s) / root);
  }
  return std::isfinite(*c.Output(0)) ? 0 : 3;
}

}  // namespace
}  // namespace brindle::proclibs

PROCLIB_ROUTINE(XJ55IF_spphasef, PhaseFactor)
