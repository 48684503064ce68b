/*
 * Builds a work stream, gives it five values and compares its residuals and Jacobian exactly, as
 * all the numbers are small integers.
 */
#include "support/worked_example.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace brindle::testing {

void ExpectWorkedExample(hlx::Problem& problem) {
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  for (auto [path, value] : std::vector<std::pair<const char*, const char*>>{
           {"W", "5"}, {"IN_WS.W", "3"}, {"OUT_WS.W", "5"}, {"IN_WS.SPEED", "3600"}, {"OUT_WS.SPEED", "3000"}}) {
    std::string error;
    ASSERT_TRUE(problem.SetValue(path, value, &error)) << error;
  }
  std::vector<double> r, j;
  ASSERT_TRUE(problem.Residuals(r)) << problem.Error();
  ASSERT_TRUE(problem.Jacobian(j)) << problem.Error();
  // The differences of the values set: 5 - 3 = 2, and 3000 - 3600 = -600.
  EXPECT_EQ(r, (std::vector<double>{2, 0, 0, -600}));
  EXPECT_EQ(j, (std::vector<double>{1, -1, 1, -1, 1, -1, 1, -1}));
}

}  // namespace brindle::testing
