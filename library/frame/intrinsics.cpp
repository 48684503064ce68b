#include "frame/intrinsics.h"

namespace brindle {
// Only the lowest byte of a logical value counts.
int LogicalNot(int logical) { return (logical & 0xFF) == 0 ? 1 : 0; }
double IntrinsicSqr(double x) { return x * x; }
// Truncation toward zero; NaN and values outside the int range give 0.
namespace {
int Truncate(double x) {
  if (!(x > -2147483649.0 && x < 2147483648.0)) return 0;
  return static_cast<int>(x);
}
}  // namespace
int IntrinsicInt(double x) { return Truncate(x); }
int IntrinsicRound(double x) { return x >= 0 ? Truncate(x + 0.5) : Truncate(x - 0.5); }
double IntrinsicSgn(double x) { return x >= 0 ? 1.0 : -1.0; }
double IntrinsicMax(double a, double b) { return b <= a ? a : b; }
double IntrinsicMin(double a, double b) { return b >= a ? a : b; }
double IntrinsicMaxIntReal(int i, double x) { return i >= x ? static_cast<double>(i) : x; }
double IntrinsicMinIntReal(int i, double x) { return i <= x ? static_cast<double>(i) : x; }
double IntrinsicDelay(double value, double) { return value; }
}  // namespace brindle
