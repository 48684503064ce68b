#pragma once
// Checks an exact derivative table against central differences.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace propsys_test {

// f(inputs, outputs) -> whether the evaluation succeeded. `d` holds one row
// per output with one entry per input. Each entry must agree with the
// central difference to 1e-6 relative to the largest entry of its row (so a
// derivative that is zero in exact arithmetic is held to the row's scale).
inline void expect_derivatives(const std::function<bool(const std::vector<double>&, std::vector<double>&)>& f,
                               const std::vector<double>& u, const std::vector<double>& d, const std::string& what) {
  std::vector<double> base;
  ASSERT_TRUE(f(u, base)) << what;
  const std::size_t nin = u.size(), nout = base.size();
  ASSERT_EQ(d.size(), nin * nout) << what;
  std::vector<double> fd(nin * nout);
  for (std::size_t k = 0; k < nin; ++k) {
    const double h = 1e-5 * std::max(std::fabs(u[k]), 1e-2);
    std::vector<double> up = u, dn = u, fu, fdn;
    up[k] += h;
    dn[k] -= h;
    ASSERT_TRUE(f(up, fu) && f(dn, fdn)) << what << ": input " << k;
    for (std::size_t r = 0; r < nout; ++r) fd[r * nin + k] = (fu[r] - fdn[r]) / (2 * h);
  }
  for (std::size_t r = 0; r < nout; ++r) {
    double scale = 0;
    for (std::size_t k = 0; k < nin; ++k) scale = std::max(scale, std::fabs(d[r * nin + k]));
    for (std::size_t k = 0; k < nin; ++k) {
      EXPECT_NEAR(d[r * nin + k], fd[r * nin + k], 1e-6 * std::max(scale, 1e-12))
          << what << ": output " << r << ", input " << k;
    }
  }
}

}  // namespace propsys_test
