// Every offered type meets a host that runs out of memory: each host
// allocation of its use, from the factory on a freshly loaded library to
// the Jacobian, failed in turn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basalt/generic.h"
#include "frame/container.h"
#include "hlxexp/parameter.h"
#include "hlxexp/procedure.h"
#include "support/offered.h"
#include "support/allocation.h"
#include "support/model_checks.h"
#include "support/offered_hosting.h"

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

class OfferedType : public ::testing::TestWithParam<std::string> {
  void SetUp() override { hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER); }
};

TEST_P(OfferedType, EveryFailedHostAllocationIsReportedAndLeavesNothing) {
  if (brindle::testing::RunsOnlyEnclosedByAClient(GetParam())) GTEST_SKIP() << GetParam() << " is swept in its enclosure";
  brindle::testing::CheckAllocationFailures(GetParam(), brindle::testing::OfferedHosting(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(AllocationFailures, OfferedType, ::testing::ValuesIn(brindle::testing::OfferedTypeNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
