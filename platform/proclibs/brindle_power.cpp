// The procedure library "brindle" (also reached as "Brindle"): the power
// term and vessel-geometry routines of the level-4 interface. Lengths are in
// one consistent unit of the caller's, areas and volumes in its square and
// cube, angles in radians. Inadmissible arguments fail the call (3); a call
// whose shape is not the routine's (2). The geometry routines give no
// derivatives.
//
// - "HLX13_spPow", power term: BASE, EXPONENT, EPSPOW -> BASE^EXPONENT
//   where BASE > 0 and BASE >= EPSPOW; below a positive EPSPOW, the tangent
//   at EPSPOW continued linearly, EPSPOW^e + e EPSPOW^(e-1) (BASE - EPSPOW),
//   so that a zero or negative base still has a value and a slope; a base at
//   or below 0 with no positive EPSPOW fails. With call type 4 it gives the
//   three derivatives of its output.
// - "HLX13_spAWCSimpson", wetted wall of a conical frustum on a vertical
//   axis: RBOTTOM, RTOP, HEIGHT (> 0), LEVEL above the bottom, ANGLE of
//   revolution (2 pi for the whole wall), N -> the wall's area below LEVEL,
//   ANGLE times the integral of r(z) sqrt(1 + r'(z)^2) over the wetted
//   height, by Simpson's rule over N intervals (N even, >= 2).
// - "HLX13_spAWTSimpson", wetted wall of a toroidal band on a vertical axis:
//   RMAJOR (>= 0), RMINOR (> 0), PHI1 <= PHI2 (arc angles from the
//   horizontal, within [-pi/2, pi/2]), ZCENTRE (elevation of the arc's
//   centre), LEVEL, SIDE (1 the outer side of the tube, r = RMAJOR + RMINOR
//   cos phi; -1 the inner), ANGLE, N -> the area of the band's part below
//   LEVEL, ANGLE RMINOR times the integral of r over the wetted angles, by
//   Simpson's rule over N intervals.
// - "HLX13_SPVHORIZCONE", liquid in a conical frustum on a horizontal axis:
//   R1, R2 (the end radii, >= 0), LENGTH (>= 0), LEVEL, ZAXIS (elevation of
//   the axis) -> the volume below LEVEL, the integral along the axis of the
//   circle's segment below LEVEL (by Simpson's rule over 2000 intervals).
// - "HLX13_SPVVHORIZTOR", liquid in a toroidal knuckle on a horizontal axis:
//   RMAJOR (>= 0), RMINOR (> 0), X1 <= X2 (along the axis from the
//   knuckle's centre, within [-RMINOR, RMINOR]), LEVEL, ZAXIS, N -> the
//   volume below LEVEL of the solid of radius RMAJOR + sqrt(RMINOR^2 - x^2),
//   by Simpson's rule over N intervals.
#include <algorithm>
#include <cmath>

#include "fields.h"
#include "proclib_api.h"
#include "routines.h"

namespace brindle::proclibs {
namespace {

const double kPi = std::acos(-1.0);

// Simpson's rule for f over [a, b] with n intervals (n even, >= 2).
template <class F>
double Simpson(F f, double a, double b, int n) {
  const double h = (b - a) / n;
  double s = f(a) + f(b);
  for (int k = 1; k < n; ++k) s += (k % 2 == 1 ? 4.0 : 2.0) * f(a + k * h);
  return s * h / 3.0;
}
bool Intervals(int n) { return n >= 2 && n % 2 == 0; }

// The area of a circle of radius r below a line y above its centre.
double Segment(double r, double y) {
  if (y <= -r) return 0.0;
  if (y >= r) return kPi * r * r;
  return r * r * std::acos(-y / r) + y * std::sqrt(r * r - y * y);
}

int Power(const Call& c) {
  if (c.inputCount != 3 || c.outputCount != 1) return 2;
  const double b = c.Input(0), e = c.Input(1), eps = c.Input(2);
  double y, dB, dE, dEps;
  if (b > 0.0 && b >= eps) {
    y = std::pow(b, e);
    dB = e * std::pow(b, e - 1.0);
    dE = y * std::log(b);
    dEps = 0.0;
  } else if (eps > 0.0) {
    const double p = std::pow(eps, e), slope = e * std::pow(eps, e - 1.0), gap = b - eps;
    y = p + slope * gap;
    dB = slope;
    dE = p * std::log(eps) + gap * std::pow(eps, e - 1.0) * (1.0 + e * std::log(eps));
    dEps = e * (e - 1.0) * std::pow(eps, e - 2.0) * gap;
  } else {
    return 3;
  }
  *c.Output(0) = y;
  if (c.callType == 4 && c.derivs != nullptr) {
    c.derivs[0] = dB;
    c.derivs[1] = dE;
    c.derivs[2] = dEps;
  }
  return 0;
}

int ConeWall(const Call& c) {
  const double r0 = c.Input(0), r1 = c.Input(1), height = c.Input(2), level = c.Input(3), angle = c.Input(4);
  const int n = IntegerInput(c, 5);
  if (!(r0 >= 0.0 && r1 >= 0.0 && height > 0.0) || !Intervals(n)) return 3;
  const double slope = (r1 - r0) / height, stretch = std::sqrt(1.0 + slope * slope);
  const double wet = std::clamp(level, 0.0, height);
  *c.Output(0) = angle * Simpson([&](double z) { return (r0 + slope * z) * stretch; }, 0.0, wet, n);
  return 0;
}

int TorusWall(const Call& c) {
  const double major = c.Input(0), minor = c.Input(1), phi1 = c.Input(2), phi2 = c.Input(3);
  const double centre = c.Input(4), level = c.Input(5), side = c.Input(6), angle = c.Input(7);
  const int n = IntegerInput(c, 8);
  if (!(major >= 0.0 && minor > 0.0 && -kPi / 2 <= phi1 && phi1 <= phi2 && phi2 <= kPi / 2) ||
      !(side == 1.0 || side == -1.0) || !Intervals(n))
    return 3;
  const double top = std::asin(std::clamp((level - centre) / minor, -1.0, 1.0));
  const double hi = std::min(phi2, top);
  const double area =
      hi <= phi1 ? 0.0 : Simpson([&](double phi) { return major + side * minor * std::cos(phi); }, phi1, hi, n);
  *c.Output(0) = angle * minor * area;
  return 0;
}

int HorizontalCone(const Call& c) {
  const double r1 = c.Input(0), r2 = c.Input(1), length = c.Input(2), y = c.Input(3) - c.Input(4);
  if (!(r1 >= 0.0 && r2 >= 0.0 && length >= 0.0)) return 3;
  *c.Output(0) = length == 0.0 ? 0.0
                               : Simpson([&](double x) { return Segment(r1 + (r2 - r1) * x / length, y); }, 0.0,
                                         length, 2000);
  return 0;
}

int HorizontalTorus(const Call& c) {
  const double major = c.Input(0), minor = c.Input(1), x1 = c.Input(2), x2 = c.Input(3);
  const double y = c.Input(4) - c.Input(5);
  const int n = IntegerInput(c, 6);
  if (!(major >= 0.0 && minor > 0.0 && -minor <= x1 && x1 <= x2 && x2 <= minor) || !Intervals(n)) return 3;
  *c.Output(0) = Simpson(
      [&](double x) { return Segment(major + std::sqrt(std::max(minor * minor - x * x, 0.0)), y); }, x1, x2, n);
  return 0;
}

}  // namespace
}  // namespace brindle::proclibs

PROCLIB_ROUTINE13(HLX13_spPow, Power)
PROCLIB_ROUTINE13(HLX13_spAWCSimpson, ConeWall)
PROCLIB_ROUTINE13(HLX13_spAWTSimpson, TorusWall)
PROCLIB_ROUTINE13(HLX13_SPVHORIZCONE, HorizontalCone)
PROCLIB_ROUTINE13(HLX13_SPVVHORIZTOR, HorizontalTorus)
