// The built-in functions of the modelling language, as the generated code
// calls them. They are defined here, inline: the statement tables that a
// client's containers instantiate call them too, and the library exports
// none of them.
#pragma once

namespace brindle {
// Only the lowest byte of a logical value counts.
inline int LogicalNot(int logical) { return (logical & 0xFF) == 0 ? 1 : 0; }
inline double IntrinsicSqr(double x) { return x * x; }
// Truncation toward zero; NaN and values outside the int range give 0.
inline int IntrinsicTruncate(double x) {
  if (!(x > -2147483649.0 && x < 2147483648.0)) return 0;
  return static_cast<int>(x);
}
inline int IntrinsicInt(double x) { return IntrinsicTruncate(x); }
inline int IntrinsicRound(double x) { return x >= 0 ? IntrinsicTruncate(x + 0.5) : IntrinsicTruncate(x - 0.5); }
inline double IntrinsicSgn(double x) { return x >= 0 ? 1.0 : -1.0; }
inline double IntrinsicMax(double a, double b) { return b <= a ? a : b; }
inline double IntrinsicMin(double a, double b) { return b >= a ? a : b; }
inline double IntrinsicMaxIntReal(int i, double x) { return i >= x ? static_cast<double>(i) : x; }
inline double IntrinsicMinIntReal(int i, double x) { return i <= x ? static_cast<double>(i) : x; }
inline double IntrinsicDelay(double value, double) { return value; }
}  // namespace brindle
