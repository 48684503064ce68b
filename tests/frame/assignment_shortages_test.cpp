// A set that an assignment gives new members whose elements can't be made
// (memory short) fails the assignments, also after a statement passed over
// an element that does not exist (which is no failure of its own).
#include <gtest/gtest.h>

#include "basalt/generic.h"
#include "frame/container.h"
#include "hlxexp/memory.h"
#include "support/allocation.h"
#include "types/variables/variable_types.h"

#define QV_TESTSHORTAGE_MEMBERS(M)        \
  M(Prop, QV_STRINGSET, NAMES, "Names")   \
  M(Array, brindle::ArrayS<QV_POWER>, A, "By name", NAMES)

class QV_TESTSHORTAGE : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, TESTSHORTAGE, QV_GENERICMODEL, QV_TESTSHORTAGE_MEMBERS)
};

using namespace brindle::st;

template <>
struct brindle::Tables<QV_TESTSHORTAGE> {
  using S = QV_TESTSHORTAGE;
  static constexpr auto equations = Table();
  static constexpr auto assignments =
      Assignments(Set(var(at(&S::A, "Z")), 1.0), Set(var(&S::NAMES), TextSet{"A\"B\"C\""}));
};

BRINDLE_CONTAINER_DEFINITIONS(TESTSHORTAGE, QV_TESTSHORTAGE_MEMBERS)

namespace {

TEST(AssignmentShortages, AShortageAfterAMissingElementFailsTheAssignments) {
  long calls = 0;
  for (int run = 0; run < 2; ++run) {  // the first also reads the variables' defaults, once for all
    QV_TESTSHORTAGE clean(true);
    clean.SetDims();  // the array follows its set
    const long start = hlx::AllocationCalls();
    ASSERT_EQ(clean.ExecuteAssignments(5, 1), 0) << "the missing element alone is passed over";
    calls = hlx::AllocationCalls() - start;
  }
  ASSERT_GT(calls, 0) << "the new members' elements";
  for (long n = 1; n <= calls; ++n) {
    SCOPED_TRACE(n);
    QV_TESTSHORTAGE m(true);
    m.SetDims();
    brindle::testing::FailingAllocation fail(n);
    EXPECT_LT(m.ExecuteAssignments(5, 1), 0);
  }
}

}  // namespace
