// Copy, phase-factor and mode-query procedures: the rows, the copies and
// their size check, the phase factor's value and exact derivatives, and
// the no-input mode query called on every request with its one-entry row.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fixtures/row_call.h"
#include "procedures/helpers.h"

namespace {

using namespace brindle::proc::helpers;
using row_call::RowModel;

// The run mode belongs to the host and outlives a test. Setting it back to steady state keeps the
// mode query test, which switches to dynamic, from affecting others.
class Helpers : public ::testing::Test {
 protected:
  void SetUp() override { hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER); }
  void TearDown() override { hlx::SetRunMode(HlxSteadyState); }
};

// A helper row: no component list and no policy but, for some, derivatives;
// every argument real.
template <class D, const auto& Row>
void ExpectRow(const char* routine, const char* library, int level, const char* isVar, const char* dims,
               bool derivatives) {
  // `dims` has no slash here and covers inputs and outputs together, so its length is the argument
  // count: "000" yields the types "444".
  row_call::ExpectFacts(row_call::FactsOf<D, Row>(),
                        {.routine = routine, .library = library, .level = level,
                         .types = std::string(std::strlen(dims), '4'), .dims = dims, .isVar = isVar,
                         .noList = true, .preset = false, .postset = false, .always = false,
                         .derivatives = derivatives},
                        routine);
}

TEST(HelperDeclarations, EveryRowHasTheTablesOfItsDeclaration) {
  ExpectRow<QVProc_PCOPY1, kPCOPY1>("XJ55IF_spcopy1", "brindle", 1, "0", "00", false);
  ExpectRow<QVProc_PCOPYZ, kPCOPYZ>("XJ55IF_spcopyz", "brindle", 1, "1", "11", false);
  ExpectRow<QVProc_PPHASEFAC, kPPHASEFAC>("XJ55IF_spphasef", "QVPropMod", 1, "11", "000", true);
  ExpectRow<QVProc_PSOLMODE, kPSOLMODE>("XJ55IF_spsolmod", "brindle", 2, "", "0", false);
  ExpectRow<QVProc_PSPRMOD, kPSPRMOD>("XJ55IF_sprmod", "brindle", 2, "", "0", false);
  // This procedure has no inputs; its argument 0 is the output. The query must still answer, and
  // answer false, although the flag table is empty.
  EXPECT_FALSE(QVProc_PSOLMODE::IsVariableInput(0));
}

TEST_F(Helpers, CopiesCopyAndRefuseArraysOfAnotherSize) {
  {
    RowModel<kPCOPY1> m(1);
    m.Real(0).SetValue(3.25);
    int eqns = 0;
    EXPECT_EQ(m.Count<QVProc_PCOPY1>(eqns), 2);
    auto* d = m.Register<QVProc_PCOPY1>(0, nullptr, "QV_Eqn160");
    EXPECT_EQ(m.Equations()[0].label, "QV_Eqn160[1]");
    m.Real(1).SetValue(1.0);
    // Output minus copied value, 1.0 - 3.25 = -2.25. The sign matters to the solver as much as the
    // size.
    EXPECT_EQ(m.Residuals(d)[0], 1.0 - 3.25);
    m.ExpectCentralDifferences(d, 1e-6);
    d->Release();
    m.Real(0).SPEC().SetSpec(QV_SPECFIXED);
    EXPECT_EQ(m.Count<QVProc_PCOPY1>(eqns), 1) << "an input that is not a solver variable has no column";
  }
  RowModel<kPCOPYZ> m(3);
  for (int i = 0; i < 3; ++i) m.Real(0, i).SetValue(0.1 * (i + 1));
  int eqns = 0;
  // The pattern is dense: each of the 3 outlet equations has an entry for all 3 inputs plus its
  // own output, 12 in all, although a copy depends on just one input.
  EXPECT_EQ(m.Count<QVProc_PCOPYZ>(eqns), 3 * 3 + 3);
  auto* d = m.Register<QVProc_PCOPYZ>(0, nullptr, "QV_Eqn163");
  ASSERT_EQ(m.equations, 3);
  EXPECT_EQ(m.Equations()[2].label, "QV_Eqn163[1_3]");
  const std::vector<double> r = m.Residuals(d);
  // The outputs were not set, so 0.5 is the value the model gives them. The first element leaves
  // 0.5 - 0.1 = 0.4.
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(r[static_cast<std::size_t>(i)], 0.5 - 0.1 * (i + 1));
  m.ExpectCentralDifferences(d, 1e-6);
  d->Release();

  // Argument 1 gets 2 elements against 3 inputs. Registration goes through with 2 equations, and
  // the mismatch shows only as the call's negative status.
  RowModel<kPCOPYZ> uneven(3, {{1, 2}});
  auto* u = uneven.Register<QVProc_PCOPYZ>();
  EXPECT_EQ(uneven.equations, 2) << "one equation per outlet element";
  int rc = 0;
  uneven.Residuals(u, &rc);
  EXPECT_LT(rc, 0) << "input and output sizes differ";
  u->Release();
}

TEST_F(Helpers, ThePhaseFactorIsOneExactlyOnTheComplementarityCondition) {
  struct Case {
    double f, s;
    bool one;
  } cases[] = {{0.3, 0.0, true}, {0.0, 0.4, true}, {0.0, 0.0, true}, {0.3, 0.4, false}, {1.0, 0.2, false}};
  for (const Case& c : cases) {
    RowModel<kPPHASEFAC> m(1);
    m.Real(0).SetValue(c.f);
    m.Real(1).SetValue(c.s);
    m.Real(2).SetValue(1.0);  // ZFACTOR, fixed at 1 by the models
    auto* d = m.Register<QVProc_PPHASEFAC>(kPhaseFactorMode);
    // With the output at 1 the residual is 1 minus the factor, so it vanishes when the fraction or
    // the slack is 0 and stays clearly away from 0 when both are positive.
    const double r = m.Residuals(d)[0];
    if (c.one)
      EXPECT_NEAR(r, 0.0, 1e-5) << c.f << ", " << c.s;
    else
      EXPECT_GT(std::fabs(r), 0.1) << c.f << ", " << c.s;
    // Read after the residual call. The Jacobian for the same inputs must leave the count as it
    // is.
    const int before = row_call::RoutineCalls("QVPropMod", "XJ55IF_spphasef");
    std::vector<double> row(3);
    int pos = 0;
    ASSERT_EQ(d->Jacobian(row.data(), pos), 0);
    EXPECT_EQ(row_call::RoutineCalls("QVPropMod", "XJ55IF_spphasef"), before)
        << "the residual call's derivatives serve the Jacobian";
    m.ExpectCentralDifferences(d, 1e-6);
    d->Release();
  }
  // With the slack fixed only the fraction has a column.
  RowModel<kPPHASEFAC> m(1);
  m.Real(1).SPEC().SetSpec(QV_SPECFIXED);
  int eqns = 0;
  // Two entries: the output's own and the fraction's.
  EXPECT_EQ(m.Count<QVProc_PPHASEFAC>(eqns), 2);
}

TEST_F(Helpers, TheModeQueryAnswersTheRunModeOnEveryRequest) {
  RowModel<kPSOLMODE> m(0);
  int eqns = 0;
  EXPECT_EQ(m.Count<QVProc_PSOLMODE>(eqns), 1);
  auto* d = m.Register<QVProc_PSOLMODE>(0, nullptr, "QV_Eqn119");
  ASSERT_EQ(m.equations, 1);
  EXPECT_EQ(m.Equations()[0].label, "QV_Eqn119[1]");
  const auto calls = [] { return row_call::RoutineCalls("brindle", "XJ55IF_spsolmod"); };
  const int before = calls();
  m.Real(0).SetValue(0.0);
  // The output is 0, so the residual is minus the mode returned.
  EXPECT_EQ(m.Residuals(d)[0], -1.0 * HlxSteadyState) << "steady state until the host says otherwise";
  ASSERT_TRUE(hlx::SetRunMode(HlxDynamic));
  EXPECT_EQ(m.Residuals(d)[0], -1.0 * HlxDynamic) << "the second request calls again";
  // An unknown mode is refused and the one set before stays in force.
  EXPECT_FALSE(hlx::SetRunMode(7));
  EXPECT_EQ(HlxRunMode(), HlxDynamic);
  // The -7 fill shows how much is written: one entry, the output's own 1, with the second place
  // untouched.
  double row[2] = {-7.0, -7.0};
  int pos = 0;
  EXPECT_EQ(d->Jacobian(row, pos), 0);
  EXPECT_EQ(pos, 1);
  EXPECT_EQ(row[0], 1.0);
  EXPECT_EQ(row[1], -7.0);
  // Two residual requests and one Jacobian request make three calls. With no inputs there is
  // nothing that could show a result to be still current, so the routine is asked again although
  // its row does not force calls.
  EXPECT_EQ(calls() - before, 3);
  d->Release();
}

}  // namespace
