// The built-in functions of the modelling language, as the generated code
// calls them.
#pragma once

namespace brindle {
int LogicalNot(int logical);
double IntrinsicSqr(double x);
int IntrinsicInt(double x);
int IntrinsicRound(double x);
double IntrinsicSgn(double x);
double IntrinsicMax(double a, double b);
double IntrinsicMin(double a, double b);
double IntrinsicMaxIntReal(int i, double x);
double IntrinsicMinIntReal(int i, double x);
double IntrinsicDelay(double value, double delay);
}  // namespace brindle
