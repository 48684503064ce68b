// The derivatives of a power term in the analytic Jacobians: the base's and
// the exponent's weights, and the two messages.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "frame/equations/power.h"
#include "support/messages.h"

namespace {

TEST(PowerDerivativeRule, WeightsAndMessages) {
  const double big = std::numeric_limits<double>::max();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::string zero = "Calculating analytic derivative: left of 'raise to power of' must not be zero\n<end 0>\n";
  const std::string negative =
      "Calculating analytic derivative: left of 'raise to power of' must not be negative\n<end 0>\n";
  struct Case {
    double x, y, g;
    double base, exponent;
    std::string printed;
  };
  for (const Case& k : std::vector<Case>{
           {2.0, 3.0, 0.5, 6.0, std::log(2.0) * 8.0 * 0.5, ""},   // g y x^(y-1), ln x x^y g
           {0.0, 0.0, 1.0, 0.0, big, ""},                         // 0^0 = 1: no base message
           {0.0, -1.0, 1.0, 0.0, big, zero},                      // 0^-1 = inf
           {0.0, 2.0, -1.0, 0.0, 0.0, ""},                        // 0^2 = 0
           {-2.0, 2.0, 1.0, -4.0, 0.0, negative},                 // (-2)^2 = 4
           {-2.0, 0.5, 1.0, nan, 0.0, negative},                  // NaN power
           {3.0, 2.0, 0.0, 0.0, 0.0, ""},                         // no weight
       }) {
    SCOPED_TRACE(std::to_string(k.x) + " ^ " + std::to_string(k.y));
    brindle::testing::PrintedMessages printed;
    const brindle::st::PowerWeights w = brindle::st::PowerDerivatives(k.x, k.y, k.g);
    if (std::isnan(k.base))
      EXPECT_TRUE(std::isnan(w.base));
    else
      EXPECT_DOUBLE_EQ(w.base, k.base);
    EXPECT_DOUBLE_EQ(w.exponent, k.exponent);
    EXPECT_EQ(printed.text, k.printed);
  }
}

}  // namespace
