#pragma once
// Values and exact first derivatives of a function written over the scalar
// type: one forward pass per input direction.
#include <cstddef>
#include <span>
#include <vector>

#include "propsys/dual.h"

namespace propsys {

// f(const S* in, S* out) with k outputs. `values` receives the k values and,
// when d is given, d receives k rows of in.size() derivatives.
template <class F>
void differentiate(F&& f, std::span<const double> in, std::size_t k, std::vector<double>& values,
                   std::vector<double>* d) {
  const std::size_t m = in.size();
  values.assign(k, 0.0);
  if (!d) {
    f(in.data(), values.data());
    return;
  }
  using D = Dual<double>;
  std::vector<D> u(m), out(k);
  d->assign(k * m, 0.0);
  for (std::size_t dir = 0; dir < m; ++dir) {
    for (std::size_t i = 0; i < m; ++i) u[i] = D(in[i], i == dir ? 1.0 : 0.0);
    f(u.data(), out.data());
    for (std::size_t r = 0; r < k; ++r) {
      values[r] = out[r].v;
      (*d)[r * m + dir] = out[r].d;
    }
  }
  if (m == 0) f(in.data(), values.data());
}

}  // namespace propsys
