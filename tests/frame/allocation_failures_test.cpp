// Every offered type meets a host that runs out of memory: each host
// allocation of its use, from the factory on a freshly loaded library to
// the Jacobian, failed in turn.
#include <gtest/gtest.h>

#include <string>

#include "basalt/generic.h"
#include "frame/container.h"
#include "hlxexp/parameter.h"
#include "offered_types.h"
#include "support/allocation.h"
#include "support/model_checks.h"

// A model whose assignment needs the host allocator: a text value.
class QV_TEXTMODE : public QV_STRINGPARAMETER {
 public:
  using QV_STRINGPARAMETER::QV_STRINGPARAMETER;
  QV_TEXTMODE& operator*() { return *this; }
};
#define QV_TEXTASSIGNMENT_MEMBERS(M) M(Prop, QV_TEXTMODE, MODE, "Mode")

class QV_TEXTASSIGNMENT : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, TEXTASSIGNMENT, QV_GENERICMODEL, QV_TEXTASSIGNMENT_MEMBERS)
};

template <>
struct brindle::Tables<QV_TEXTASSIGNMENT> {
  static constexpr auto equations = st::Table();
  static constexpr auto assignments = st::Assignments(st::Set(st::var(&QV_TEXTASSIGNMENT::MODE), "Rigorous"));
};
BRINDLE_CONTAINER_DEFINITIONS(TEXTASSIGNMENT, QV_TEXTASSIGNMENT_MEMBERS)

namespace {

TEST(AllocationFailures, AModelOperationAnswersFailureInsteadOfThrowing) {
  QV_TEXTASSIGNMENT model;
  {
    brindle::testing::FailingAllocation fail(1);
    EXPECT_EQ(model.ExecuteAssignments(100, 1), -1);
  }
  EXPECT_EQ(model.ExecuteAssignments(100, 2), 0);
  EXPECT_STREQ(model.MODE.String(), "Rigorous");
}

#define BRINDLE_TYPE_NAME(NAME) #NAME,
const char* const kOfferedTypes[] = {BRINDLE_OFFERED_TYPES(BRINDLE_TYPE_NAME)};
#undef BRINDLE_TYPE_NAME

class OfferedType : public ::testing::TestWithParam<const char*> {};

TEST_P(OfferedType, EveryFailedHostAllocationIsReportedAndLeavesNothing) {
  brindle::testing::CheckAllocationFailures(GetParam());
}

INSTANTIATE_TEST_SUITE_P(AllocationFailures, OfferedType, ::testing::ValuesIn(kOfferedTypes),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
