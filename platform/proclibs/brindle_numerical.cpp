// The procedure library "brindle": numerical functions.
//
// - "XJ55IF_spgauss": X -> the standard normal density exp(-X^2 / 2) /
//   sqrt(2 pi).
// - "XJ55IF_spint": X -> its integer part, towards zero (3 for a value that
//   is not finite).
// - "XJ55IF_splmtd", log-mean temperature difference: THIN, THOUT, TCIN,
//   TCOUT (hot and cold sides), ARRANGEMENT ("Countercurrent" or
//   "Cocurrent", letters compared ignoring case; else 2) -> (D1 - D2) /
//   ln(D1 / D2), D1 and D2 being the differences at the two ends (THIN -
//   TCOUT and THOUT - TCIN countercurrent, THIN - TCIN and THOUT - TCOUT
//   cocurrent); D1 itself when the two are equal. Differences of opposite
//   signs or a zero one fail (3). With call type 4 it gives its five
//   derivatives, the text's as 0.
#include <cmath>

#include "fields.h"
#include "proclib_api.h"
#include "routines.h"

namespace brindle::proclibs {
namespace {

int Gauss(const Call& c) {
  const double x = c.Input(0);
  *c.Output(0) = std::exp(-x * x / 2.0) / std::sqrt(2.0 * std::acos(-1.0));
  return 0;
}

int IntegerPart(const Call& c) {
  const double x = c.Input(0);
  if (!std::isfinite(x)) return 3;
  *c.Output(0) = std::trunc(x);
  return 0;
}

// The log mean of differences a and b (a b > 0) and its derivatives by a and
// b; near a = b by the series in u = ln(a / b), whose error is below 1e-15
// there.
struct LogMean {
  double value, byA, byB;
};
LogMean Mean(double a, double b) {
  const double u = std::log(a / b);
  if (std::fabs(u) < 1e-3) {
    const double u2 = u * u;
    const double g = (a > 0 ? 1.0 : -1.0) * std::sqrt(a * b);
    return {g * (1.0 + u2 / 24.0 + u2 * u2 / 1920.0), 0.5 - u / 6.0 + u2 / 24.0 - u2 * u / 120.0,
            0.5 + u / 6.0 + u2 / 24.0 + u2 * u / 120.0};
  }
  const double l = (a - b) / u;
  return {l, (1.0 - l / a) / u, (l / b - 1.0) / u};
}

int Lmtd(const Call& c) {
  const int arrangement = SameText(TextInput(c, 4), "Countercurrent") ? 0 : (SameText(TextInput(c, 4), "Cocurrent") ? 1 : -1);
  if (arrangement < 0 || c.inputCount != 5) return 2;
  const double hotIn = c.Input(0), hotOut = c.Input(1), coldIn = c.Input(2), coldOut = c.Input(3);
  const double a = hotIn - (arrangement == 0 ? coldOut : coldIn);
  const double b = hotOut - (arrangement == 0 ? coldIn : coldOut);
  if (!(a * b > 0.0)) return 3;
  const LogMean m = Mean(a, b);
  *c.Output(0) = m.value;
  if (c.callType == 4 && c.derivs != nullptr) {
    const double d[] = {m.byA, m.byB, arrangement == 0 ? -m.byB : -m.byA, arrangement == 0 ? -m.byA : -m.byB, 0.0};
    for (int j = 0; j < 5; ++j) c.derivs[j] = d[j];
  }
  return 0;
}

}  // namespace
}  // namespace brindle::proclibs

PROCLIB_ROUTINE(XJ55IF_spgauss, Gauss)
PROCLIB_ROUTINE(XJ55IF_spint, IntegerPart)
PROCLIB_ROUTINE(XJ55IF_splmtd, Lmtd)
