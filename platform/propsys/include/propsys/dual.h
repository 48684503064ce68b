#pragma once
// A forward-mode dual number: a value and its derivative along one direction.
// The property models are written once over a scalar type S, so the same code
// gives plain values (S = double), first derivatives (S = Dual<double>) and,
// where a model itself needs a temperature derivative (enthalpy from a Gibbs
// energy, heat capacity from an enthalpy), nested duals (Dual<Dual<double>>).
#include <cmath>

namespace propsys {

template <class T>
struct Dual {
  T v{};
  T d{};
  constexpr Dual() = default;
  constexpr Dual(double value) : v(value), d(0.0) {}  // NOLINT: constants promote
  constexpr Dual(const T& value, const T& derivative) : v(value), d(derivative) {}
  Dual& operator+=(const Dual& b) { v += b.v; d += b.d; return *this; }
  Dual& operator-=(const Dual& b) { v -= b.v; d -= b.d; return *this; }
  Dual& operator*=(const Dual& b) { *this = *this * b; return *this; }
  Dual& operator/=(const Dual& b) { *this = *this / b; return *this; }
};

template <class T> Dual<T> operator+(const Dual<T>& a, const Dual<T>& b) { return {a.v + b.v, a.d + b.d}; }
template <class T> Dual<T> operator-(const Dual<T>& a, const Dual<T>& b) { return {a.v - b.v, a.d - b.d}; }
template <class T> Dual<T> operator-(const Dual<T>& a) { return {-a.v, -a.d}; }
template <class T> Dual<T> operator*(const Dual<T>& a, const Dual<T>& b) { return {a.v * b.v, a.d * b.v + a.v * b.d}; }
template <class T> Dual<T> operator/(const Dual<T>& a, const Dual<T>& b) {
  T q = a.v / b.v;
  return {q, (a.d - q * b.d) / b.v};
}
template <class T> Dual<T> operator+(const Dual<T>& a, double b) { return {a.v + b, a.d}; }
template <class T> Dual<T> operator+(double a, const Dual<T>& b) { return {a + b.v, b.d}; }
template <class T> Dual<T> operator-(const Dual<T>& a, double b) { return {a.v - b, a.d}; }
template <class T> Dual<T> operator-(double a, const Dual<T>& b) { return {a - b.v, -b.d}; }
template <class T> Dual<T> operator*(const Dual<T>& a, double b) { return {a.v * b, a.d * b}; }
template <class T> Dual<T> operator*(double a, const Dual<T>& b) { return {a * b.v, a * b.d}; }
template <class T> Dual<T> operator/(const Dual<T>& a, double b) { return {a.v / b, a.d / b}; }
template <class T> Dual<T> operator/(double a, const Dual<T>& b) {
  T q = a / b.v;
  return {q, -q * b.d / b.v};
}

template <class T> Dual<T> exp(const Dual<T>& a) {
  using std::exp;
  T e = exp(a.v);
  return {e, a.d * e};
}
template <class T> Dual<T> log(const Dual<T>& a) {
  using std::log;
  return {log(a.v), a.d / a.v};
}
template <class T> Dual<T> sqrt(const Dual<T>& a) {
  using std::sqrt;
  T r = sqrt(a.v);
  return {r, a.d / (2.0 * r)};
}
template <class T> Dual<T> pow(const Dual<T>& a, double p) {
  using std::pow;
  T r = pow(a.v, p - 1.0);
  return {r * a.v, p * r * a.d};
}

// The plain value of a scalar, through any depth of nesting.
inline double value(double a) { return a; }
template <class T> double value(const Dual<T>& a) { return value(a.v); }

// Whether a scalar is zero in its value and in every derivative.
inline bool is_zero(double a) { return a == 0.0; }
template <class T> bool is_zero(const Dual<T>& a) { return is_zero(a.v) && is_zero(a.d); }

}  // namespace propsys
