// Makes the host allocator fail for a test.
#pragma once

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

}  // namespace brindle::testing
