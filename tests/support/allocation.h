// Makes the host allocator fail for a test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hlxexp/memory.h"

namespace brindle::testing {

// Arms the host allocator to fail the n-th next allocation, and disarms it
// at the end of the scope.
struct FailingAllocation {
  explicit FailingAllocation(long n) { hlx::FailAllocationAfter(n); }
  ~FailingAllocation() { hlx::FailAllocationAfter(0); }
  FailingAllocation(const FailingAllocation&) = delete;
  FailingAllocation& operator=(const FailingAllocation&) = delete;
};

// Fails each host allocation a whole build of problem makes, one at a time:
// a build that still answers success must leave a problem whose residuals
// and Jacobian evaluate; the retry after it must build, and then
// checkRebuilt(values) checks the rebuilt problem.
template <class Problem, class Check>
void FailEachAllocationOfABuild(Problem& problem, Check checkRebuilt) {
  const long start = hlx::AllocationCalls();
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  const long calls = hlx::AllocationCalls() - start;
  ASSERT_GT(calls, 0);
  for (long n = 1; n <= calls; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n));
    int built = 0;
    {
      FailingAllocation fail(n);
      built = problem.Build();
    }
    std::vector<double> values;
    if (built == 0) {
      // A failure the build recovered from must still leave a whole problem.
      EXPECT_TRUE(problem.Residuals(values)) << problem.Error();
      EXPECT_TRUE(problem.Jacobian(values)) << problem.Error();
    }
    ASSERT_EQ(problem.Build(), 0) << problem.Error();
    checkRebuilt(values);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace brindle::testing
