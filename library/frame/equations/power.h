// x ^ y in a statement table (24), with the derivatives of the analytic
// Jacobians of the rate models:
//
//   base (into x, first):      0 when x is exactly 0 (and, when x ^ y, y
//                              and the weight g are all non-zero, the
//                              "must not be zero" message); otherwise
//                              ((x^y / x) * y) * g
//   exponent (into y, second): 0 when x^y or g is 0; ln(x) * x^y * g for
//                              x > 0; the largest double for x exactly 0
//                              (no message); otherwise (x < 0, NaN) 0 and
//                              the "must not be negative" message
//
// The messages go out at level 0 at every evaluation in which their
// condition holds.
#pragma once

#include <cmath>
#include <limits>

#include "frame/equations/expressions.h"
#include "frame/print.h"

namespace brindle::st {

inline constexpr const char* kPowerBaseZero =
    "Calculating analytic derivative: left of 'raise to power of' must not be zero";
inline constexpr const char* kPowerBaseNegative =
    "Calculating analytic derivative: left of 'raise to power of' must not be negative";

// The two weights a power term x ^ y passes on for weight g.
struct PowerWeights {
  double base;
  double exponent;
};
inline PowerWeights PowerDerivatives(double x, double y, double g) {
  const double p = std::pow(x, y);
  PowerWeights w{0.0, 0.0};
  if (x == 0.0) {
    if (p != 0.0 && y != 0.0 && g != 0.0) XjPrint(0, kPowerBaseZero);
  } else {
    w.base = ((p / x) * y) * g;
  }
  if (p == 0.0 || g == 0.0) {
    w.exponent = 0.0;
  } else if (x > 0.0) {
    w.exponent = std::log(x) * p * g;
  } else if (x == 0.0) {
    w.exponent = std::numeric_limits<double>::max();
  } else {
    XjPrint(0, kPowerBaseNegative);
  }
  return w;
}

struct PowerOp {
  static constexpr EOp code = EOp_Power;
  static double apply(double x, double y) { return std::pow(x, y); }
  static PowerWeights weights(double x, double y, double g) { return PowerDerivatives(x, y, g); }
};
// x ^ y.
template <class L, class R>
  requires Operands<L, R>
constexpr auto Pow(L l, R r) {
  return binary<PowerOp>(l, r);
}

}  // namespace brindle::st
