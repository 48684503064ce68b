// Procedure calls: a declaration row, its argument layout and counts, the
// call skipping, residuals, the analytic and the finite-difference
// Jacobian, the registered equations, and the failure paths, against the
// stand-in procedure library's two-phase flash.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fixtures/flash_call.h"
#include "hlxexp/memory.h"

// A declaration class of the library's kind, made from the flash's row.
BRINDLE_PROCEDURE(QVProc_PTESTFLASH, flash_fixture::kFlashListed)
BRINDLE_PROCEDURE_DEFINITIONS(QVProc_PTESTFLASH, flash_fixture::kFlashListed)

namespace {

using namespace flash_fixture;

class ProcedureTemplate : public ::testing::Test {
 protected:
  void SetUp() override {
    hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER);
    hlx::PublishProcedureComponents(kComponents, kN);
  }
  void TearDown() override { hlx::PublishProcedureComponents(nullptr, 0); }
};

TEST_F(ProcedureTemplate, LaysOutTheFlashAndCountsItsEntries) {
  FlashModel m;
  {
    Flash counting;
    m.Describe(counting);
    int eqns = 4;
    m.BeginSetUp();
    EXPECT_EQ(counting.NZAndEqnContribution(&m, 1, eqns), 54);
    EXPECT_EQ(eqns, 4 + 9);
  }
  m.T.SPEC().SetSpec(QV_SPECFIXED);
  Flash fixedT;
  m.Describe(fixedT);
  int eqns = 0;
  EXPECT_EQ(fixedT.NZAndEqnContribution(&m, 1, eqns), 45) << "with T fixed";
  ASSERT_EQ(fixedT.LastArgument(), 0);
  const int expected[] = {0, 1, 2, 5, 8, 11, 12, 13};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(fixedT.GetOffset(i), expected[i]) << "argument " << i;
  EXPECT_EQ(*fixedT.GetOffsets(0), 1) << "stored with the base index";
  EXPECT_EQ(fixedT.bufSize, 14);
  EXPECT_EQ(fixedT.derivCount, 9 * 5);
}

TEST_F(ProcedureTemplate, RegistersOneLabelledEquationPerOutputElement) {
  const long live = hlx::LiveAllocations();
  {
    FlashModel m;
    m.P.SPEC().SetSpec(QV_SPECFIXED);
    int count = 0;
    Flash* f = m.Register<Flash>(count);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(m.status, 0);
    EXPECT_EQ(count, 9);
    const char* labels[] = {"[1_1]", "[1_2]", "[1_3]", "[2_1]", "[2_2]", "[2_3]", "[3]", "[4]", "[5]"};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(m.Equations()[static_cast<std::size_t>(i)].label, std::string("Proc_flash") + labels[i]);
    // Each row: the output variable, then the solver inputs T, Z1..Z3.
    ASSERT_EQ(m.FindGroup(1)->entries, 9 * 5);
    EXPECT_EQ(m.ProcedureEquation(1, 139914408), f);
    f->Release();
    EXPECT_EQ(f->References(), 1) << "the host keeps the call";
  }
  EXPECT_EQ(hlx::LiveAllocations(), live) << "the host frees the call and its equations";
}

TEST_F(ProcedureTemplate, EveryFailedAllocationOfThePatternIsReported) {
  const long live = hlx::LiveAllocations();
  for (long k = 1;; ++k) {
    bool failed = false;
    {
      FlashModel m;
      int count = -1;
      const long calls = hlx::AllocationCalls();
      hlx::FailAllocationAfter(k);
      Flash* f = m.Register<Flash>(count);
      const bool reached = hlx::AllocationCalls() - calls >= k;
      hlx::FailAllocationAfter(0);
      if (!reached) {
        ASSERT_EQ(m.status, 0);
        f->Release();
        break;
      }
      failed = f == nullptr || m.status < 0;
      if (f != nullptr) {
        EXPECT_EQ(count, 9) << "allocation " << k << ": later equations keep their places";
        f->Release();
      }
    }
    EXPECT_TRUE(failed) << "allocation " << k << " failed silently";
    EXPECT_EQ(hlx::LiveAllocations(), live) << "allocation " << k;
  }
}

TEST_F(ProcedureTemplate, UnchangedInputsCostOneRoutineCall) {
  struct Case {
    bool always;
    int calls;
  } cases[] = {{false, 1}, {true, 2}};
  for (const Case& c : cases) {
    FlashModel m;
    int count = 0;
    std::vector<double> r(9);
    const int before = RoutineCalls();
    int pos = 0;
    if (c.always) {
      FlashAlways* f = m.Register<FlashAlways>(count);
      EXPECT_EQ(f->Residuals(r.data(), pos), 0);
      pos = 0;
      EXPECT_EQ(f->Residuals(r.data(), pos), 0);
      f->Release();
    } else {
      Flash* f = m.Register<Flash>(count);
      EXPECT_EQ(f->Residuals(r.data(), pos), 0);
      EXPECT_EQ(pos, 9);
      m.T.SetValue(80.0);  // the same value again
      pos = 0;
      EXPECT_EQ(f->Residuals(r.data(), pos), 0);
      f->Release();
    }
    EXPECT_EQ(RoutineCalls() - before, c.calls) << "always " << c.always;
    // Residual = variable less the routine's value: Y sums to one.
    EXPECT_NEAR(r[0] + r[1] + r[2], 1.0 - 1.0, 1e-9);
  }
}

// The Jacobian block of a registered call, with the model's variables at
// their values.
template <class D>
std::vector<double> Block(FlashModel& m, int& status, int& calls) {
  int count = 0;
  D* f = m.template Register<D>(count);
  std::vector<double> r(9), j(9 * 6, -7.0);
  int pos = 0;
  const int before = RoutineCalls();
  status = f->Residuals(r.data(), pos);
  pos = 0;
  if (status >= 0) status = f->Jacobian(j.data(), pos);
  calls = RoutineCalls() - before;
  EXPECT_EQ(pos, 9 * 6);
  f->Release();
  return j;
}

TEST_F(ProcedureTemplate, AnalyticAndFiniteDifferenceBlocksAgree) {
  FlashModel a, b;
  int sa = 0, sb = 0, ca = 0, cb = 0;
  const std::vector<double> analytic = Block<FlashAnalytic>(a, sa, ca);
  const std::vector<double> fd = Block<Flash>(b, sb, cb);
  ASSERT_EQ(sa, 0);
  ASSERT_EQ(sb, 0);
  EXPECT_EQ(ca, 1) << "residuals and analytic Jacobian at one point: one call";
  EXPECT_EQ(cb, 1 + 5) << "one call per solver input for finite differences";
  for (std::size_t k = 0; k < fd.size(); ++k) {
    if (k % 6 == 0) {
      EXPECT_EQ(analytic[k], 1.0);
      EXPECT_EQ(fd[k], 1.0);
    } else {
      EXPECT_NEAR(analytic[k], fd[k], 1e-3 * (1 + std::fabs(analytic[k]))) << "entry " << k;
    }
  }
  EXPECT_EQ(b.T.fv(), 80.0) << "every perturbed variable has its value back";
}

TEST_F(ProcedureTemplate, FailedCallsAreReportedAndNeverServedAgainAsSuccess) {
  FlashModel m;
  int count = 0;
  Flash* f = m.Register<Flash>(count);
  std::vector<double> r(9, -7.0);
  int pos = 0;
  ASSERT_TRUE(FailRoutine(5));
  EXPECT_LT(f->Residuals(r.data(), pos), 0);
  EXPECT_EQ(pos, 9) << "the position still advances";
  EXPECT_EQ(r[0], -7.0) << "nothing is written";
  ASSERT_TRUE(FailRoutine(0));
  const int before = RoutineCalls();
  pos = 0;
  EXPECT_EQ(f->Residuals(r.data(), pos), 0);
  EXPECT_EQ(RoutineCalls() - before, 1) << "the same request calls the routine again";

  // A failed perturbation: its column stays unwritten, the failure is returned.
  ASSERT_TRUE(FailRoutine(5));
  std::vector<double> j(9 * 6, -7.0);
  pos = 0;
  m.T.SetValue(81.0);
  EXPECT_LT(f->Jacobian(j.data(), pos), 0);
  ASSERT_TRUE(FailRoutine(0));
  f->Release();
}

TEST(ProcedureDeclarations, TheClassAndItsTablesComeFromTheRow) {
  using D = QVProc_PTESTFLASH;
  EXPECT_EQ(D::iTypes, (brindle::proc::ByteTable<8>{4, 4, 4, 4, 4, 4, 4, 4}));
  EXPECT_EQ(D::nDims, (brindle::proc::ByteTable<8>{0, 0, 1, 1, 1, 0, 0, 0}));
  EXPECT_EQ(D::bIsVar, (brindle::proc::ByteTable<3>{1, 1, 1}));
  for (int i = 0; i < D::TotalArgs(); ++i) {
    EXPECT_EQ(D::Type(i), D::iTypes[static_cast<std::size_t>(i)]);
    EXPECT_EQ(D::Dimensions(i), D::nDims[static_cast<std::size_t>(i)]);
    EXPECT_EQ(D::IsVariableInput(i), i < D::InputArgs() && D::bIsVar[static_cast<std::size_t>(i)] != 0);
  }
  QV_COMPONENTLISTNAME list;
  D listed(false, 5, &list);
  EXPECT_EQ(listed.ComponentListName(), &list);
  EXPECT_EQ(listed.Mode(), 5);
  EXPECT_FALSE(listed.Flag());
  EXPECT_STREQ(listed.ProcedureName(), "XJ55IF_gpi2fe");
  EXPECT_STREQ(listed.DLLName(), "vpq");
  // Without a component list in its row, a declaration answers the host's.
  Flash plain(true, 0);
  EXPECT_EQ(plain.ComponentListName(), nullptr);
  EXPECT_EQ(plain.Precall(true), 0) << "no pre-call of its own: the host's, which calls nothing";
}

TEST(ProcedureSteps, StepsStayWithinBoundsAndNeverVanish) {
  struct Case {
    double x, lo, hi, h;
  } cases[] = {
      {0.0, -1e20, 1e20, 1e-6},
      {5e6, -1e20, 1e20, 5.0},
      {-2.0, -1e20, 1e20, 2e-6},
      {0.5, 0.0, 0.5000005, -1e-6},
      {0.3, 0.2999996, 0.3000005, 0.3000005 - 0.3},
      {0.3, 0.2999994, 0.3000005, 0.2999994 - 0.3},
      {0.3, 0.3, 0.3, 1e-6},  // no room: steps outside instead of by zero
  };
  for (const Case& c : cases) EXPECT_NEAR(brindle::proc::Step(c.x, c.lo, c.hi), c.h, 1e-15) << c.x << " in [" << c.lo << ", " << c.hi << "]";
}

TEST(ProcedureSteps, LargeDifferencesAreGuarded) {
  const double M = 1.79769313486231e308;
  struct Case {
    double dy, h, entry;
  } cases[] = {{1e303, 1e-6, -M}, {-1e303, 1e-6, M}, {1e303, -1e-6, M}, {1e303, 2.0, -0.5e303}, {1.0, 0.5, -2.0}};
  for (const Case& c : cases) EXPECT_EQ(brindle::proc::Difference(c.dy, c.h), c.entry) << c.dy << " / " << c.h;
}

}  // namespace
