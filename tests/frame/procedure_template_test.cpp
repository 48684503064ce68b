// Procedure calls: a declaration row, its argument layout and counts, the
// call skipping, residuals, the analytic and the finite-difference
// Jacobian, the registered equations, the component list, how inputs are
// moved and written back, and the failure paths, against the stand-in
// procedure libraries' two-phase flash, liquid enthalpy and composition
// scaling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fixtures/flash_call.h"
#include "fixtures/liquid_enthalpy_call.h"
#include "hlxexp/memory.h"
#include "support/messages.h"
#include "support/procedure_declaration.h"
#include "support/row_scale.h"

// A declaration class of the library's kind, made from the flash's row.
BRINDLE_PROCEDURE(QVProc_PTESTFLASH, flash_fixture::kFlash, ComponentListName)
BRINDLE_PROCEDURE_DEFINITIONS(QVProc_PTESTFLASH, flash_fixture::kFlash, ComponentListName)

namespace {

using namespace flash_fixture;

class ProcedureTemplate : public ::testing::Test {
 protected:
  void SetUp() override { hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER); }
};

TEST_F(ProcedureTemplate, LaysOutTheFlashAndCountsItsEntries) {
  FlashModel m;
  {
    Flash counting(true, 0, &m.Components);
    m.Describe(counting);
    int eqns = 4;
    m.BeginSetUp();
    EXPECT_EQ(counting.NZAndEqnContribution(&m, 1, eqns), 54);
    EXPECT_EQ(eqns, 4 + 9);
  }
  m.T.SPEC().SetSpec(QV_SPECFIXED);
  Flash fixedT(true, 0, &m.Components);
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

TEST_F(ProcedureTemplate, RoutinesSeeTheComponentsOnlyThroughTheDeclaredList) {
  FlashModel m;
  int count = 0;
  std::vector<double> r(9, -7.0);
  int pos = 0;
  // Declared without a list, the routine sees no components and fails.
  FlashNoList* bare = m.Register<FlashNoList>(count);
  EXPECT_LT(bare->Residuals(r.data(), pos), 0);
  EXPECT_EQ(pos, 9);
  EXPECT_EQ(r[0], -7.0) << "nothing is written";
  EXPECT_EQ(std::string(bare->LastFailure()), "XJ55IF_gpi2fe failed (failure flag 2)");
  bare->Release();

  Flash* f = m.Register<Flash>(count);
  pos = 0;
  EXPECT_EQ(f->Residuals(r.data(), pos), 0) << f->LastFailure();
  const char* const* names = &kFlash.routine;
  EXPECT_EQ(HlxProcedureComponents(&names), 0) << "the list is withdrawn after the call";
  EXPECT_EQ(names, nullptr);
  f->Release();
}

TEST_F(ProcedureTemplate, PerturbationsLeaveEveryVariableAsItWas) {
  FlashModel m;
  // P holds a model's assignment; T and Z their default values.
  const QV_Value assigned(1.25, 1u, 2u, 7);
  ASSERT_EQ(m.P.Assign(&assigned), QV_ASSIGNED);
  ASSERT_TRUE(m.T.IsDefaultAssignment());
  int count = 0;
  Flash* f = m.Register<Flash>(count);
  std::vector<double> j(9 * 6, 0.0);
  int pos = 0;
  ASSERT_EQ(f->Jacobian(j.data(), pos), 0) << f->LastFailure();
  // Each was moved: its column has entries (T is column 1, P column 2).
  for (int column : {1, 2}) {
    bool moved = false;
    for (int row = 0; row < 9; ++row) moved = moved || j[static_cast<std::size_t>(row * 6 + column)] != 0.0;
    EXPECT_TRUE(moved) << "column " << column;
  }
  for (QV_NOTYPE* v : {&m.T, &m.Z[0], &m.Z[1], &m.Z[2]}) {
    EXPECT_TRUE(v->IsDefaultAssignment()) << "a default stays a default";
    EXPECT_EQ(v->SPEC().Spec(), QV_SPECFREE);
  }
  EXPECT_EQ(m.T.fv(), 80.0);
  EXPECT_EQ(m.Z[2].fv(), 1.0 / kN);
  EXPECT_EQ(m.P.fv(), 1.25);
  EXPECT_EQ(m.P.AssignmentCount(), 1) << "the model's assignment is the only one";
  EXPECT_EQ(m.P.AssignedStatement(), 7);
  f->Release();
}

// A routine that writes its inputs back: TOTAL (here a constant or a
// fixed variable) and Z in, Z scaled to TOTAL left in the input, the
// first scaled element out.
using brindle::proc::Arg;
inline constexpr brindle::proc::Declaration<2, 1> kScale{
    .routine = "XJ55IF_spnormz", .library = "brindle", .level = 2,
    .args = {Arg{4, 0, true}, Arg{4, 1, true}, Arg{4, 0, false}}, .postsetInputs = true};
class Scale : public QV_ProcedureDeclaration<Scale, kScale> {
 public:
  using QV_ProcedureDeclaration::QV_ProcedureDeclaration;
};

class ScaleModel : public procedure_fixture::CallModel {
 public:
  explicit ScaleModel(bool constantTotal) : CallModel({}), TOTAL(true), S(true), constant(constantTotal) {
    TOTAL.SetValue(1.0);
    TOTAL.SPEC().SetSpec(QV_SPECFIXED);
    Z.reserve(3);
    for (double z : {1.0, 1.0, 2.0}) {
      Z.emplace_back(true);
      Z.back().SetValue(z);
    }
  }
  void Describe(Scale& d) {
    if (constant)
      d.Argument(1.0);
    else
      d.Argument(TOTAL);
    d.Argument();
    d.SetDimensionSize(3);
    for (auto& z : Z) d.Element(z);
    d.Argument(S);
  }
  Scale* Register() {
    int count = 0;
    return RegisterCall<Scale>([this](Scale& d) { Describe(d); }, "Scale", 139914411, count);
  }
  QV_NOTYPE TOTAL, S;
  std::vector<QV_NOTYPE> Z;
  bool constant;
};

// Records what the calls report as written back.
struct Recorder : QV_Controller {
  void VariableChanged(QV_VarParam* v) override { changed.push_back(v); }
  std::vector<QV_VarParam*> changed;
};

class WriteBack : public ProcedureTemplate {
 protected:
  void SetUp() override {
    ProcedureTemplate::SetUp();
    hlx::SetProcedureController(&recorder);
  }
  void TearDown() override { hlx::SetProcedureController(nullptr); }
  Recorder recorder;
};

TEST_F(WriteBack, TheValueCallWritesBackFreeVariablesAndTellsTheController) {
  struct Case {
    bool constantTotal, fixFirst;
  } cases[] = {{true, false}, {false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.constantTotal ? "constant total" : "fixed total, Z(1) fixed");
    recorder.changed.clear();
    ScaleModel m(c.constantTotal);
    if (c.fixFirst) m.Z[0].SPEC().SetSpec(QV_SPECFIXED);
    Scale* f = m.Register();
    std::vector<double> r(1);
    int pos = 0;
    ASSERT_EQ(f->Residuals(r.data(), pos), 0) << f->LastFailure();
    EXPECT_EQ(m.Z[0].fv(), c.fixFirst ? 1.0 : 0.25) << "a fixed variable is never written";
    EXPECT_EQ(m.Z[1].fv(), 0.25);
    EXPECT_EQ(m.Z[2].fv(), 0.5);
    EXPECT_EQ(m.TOTAL.fv(), 1.0);
    EXPECT_TRUE(m.Z[1].IsDefaultAssignment()) << "written back as a default";
    std::vector<QV_VarParam*> told{&m.Z[1], &m.Z[2]};
    if (!c.fixFirst) told.insert(told.begin(), &m.Z[0]);
    EXPECT_EQ(recorder.changed, told);
    EXPECT_EQ(r[0], m.S.fv() - 0.25) << "the output: Z(1) scaled";
    f->Release();
  }
}

TEST_F(WriteBack, PerturbedCallsNeverMoveTheModelsVariables) {
  ScaleModel m(true);
  Scale* f = m.Register();
  std::vector<double> r(1), j(4, -7.0);
  int pos = 0;
  ASSERT_EQ(f->Residuals(r.data(), pos), 0) << f->LastFailure();
  ASSERT_EQ(recorder.changed.size(), 3u);
  pos = 0;
  ASSERT_EQ(f->Jacobian(j.data(), pos), 0) << f->LastFailure();
  EXPECT_EQ(pos, 4);
  EXPECT_EQ(recorder.changed.size(), 3u) << "no perturbed call wrote back";
  const double scaled[] = {0.25, 0.25, 0.5};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(m.Z[static_cast<std::size_t>(i)].fv(), scaled[i]) << "Z(" << i + 1 << ")";
  // The scaled first element by each Z at the scaled point: 0.75, -0.25, -0.25.
  const double expected[] = {1.0, -0.75, 0.25, 0.25};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(j[static_cast<std::size_t>(k)], expected[k], 1e-5) << "entry " << k;
  f->Release();
}

// The log-mean temperature difference differenced: it fails where the
// differences at the two ends, THIN - TCOUT and THOUT - TCIN, are of
// opposite signs, so a step of TCIN up across THOUT fails.
inline constexpr brindle::proc::Declaration<5, 1> kLogMean{
    .routine = "XJ55IF_splmtd", .library = "brindle", .level = 1,
    .args = {Arg{4, 0, true}, Arg{4, 0, true}, Arg{4, 0, true}, Arg{4, 0, true}, Arg{5, 0, false}, Arg{4, 0, false}}};
class LogMean : public QV_ProcedureDeclaration<LogMean, kLogMean> {
 public:
  using QV_ProcedureDeclaration::QV_ProcedureDeclaration;
};

class LogMeanModel : public procedure_fixture::CallModel {
 public:
  explicit LogMeanModel(double coldIn) : THIN(true), THOUT(true), TCIN(true), TCOUT(true), LM(true) {
    THIN.SetValue(150.0);
    THOUT.SetValue(90.0);
    TCIN.SetValue(coldIn);
    TCOUT.SetValue(60.0);
  }
  LogMean* Register() {
    int count = 0;
    return RegisterCall<LogMean>(
        [this](LogMean& d) {
          for (QV_NOTYPE* v : {&THIN, &THOUT, &TCIN, &TCOUT}) d.Argument(*v);
          d.Argument("Countercurrent");
          d.Argument(LM);
        },
        "LogMean", 139914412, count);
  }
  QV_NOTYPE THIN, THOUT, TCIN, TCOUT, LM;
};

// A step that crosses where the routine fails is taken from where it
// holds: the entry is the difference on the other side (or a shorter one),
// never the failure of the step; only where every step fails does the
// Jacobian fail, and it says so.
TEST_F(ProcedureTemplate, ADifferenceStepAcrossWhereTheRoutineFailsIsTakenWhereItHolds) {
  const auto lm = [](double a, double b) { return (a - b) / std::log(a / b); };
  struct Case {
    double gap;    // THOUT - TCIN, the difference at the cold end
    double room;   // TCIN's room below (its lower bound TCIN - room), -1 for none
    double scale;  // the step taken, as a multiple of the first step; 0 for none
  } cases[] = {
      {5e-7, -1.0, -1.0},   // up fails, down holds
      {5e-7, 4e-5, -0.1},   // down out of bounds: a tenth of it down
      {5e-9, 0.0, 0.0},     // no room below, and every step up crosses
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "gap " << c.gap << ", room " << c.room);
    LogMeanModel m(90.0 - c.gap);
    const double x = m.TCIN.fv();
    if (c.room >= 0.0) m.TCIN.LOWER().Set(x - c.room);
    LogMean* f = m.Register();
    double r = 0.0;
    int pos = 0;
    ASSERT_EQ(f->Residuals(&r, pos), 0) << "the state itself holds";
    std::vector<double> j(5, -7.0);
    pos = 0;
    brindle::testing::PrintedMessages printed;
    const int rc = f->Jacobian(j.data(), pos);
    EXPECT_EQ(pos, 5);
    EXPECT_EQ(m.TCIN.fv(), x) << "the variable has its value back";
    EXPECT_TRUE(m.TCIN.IsDefaultAssignment()) << "a default stays a default";
    if (c.scale == 0.0) {
      EXPECT_LT(rc, 0);
      EXPECT_EQ(j[3], -7.0) << "no entry for TCIN";
      EXPECT_NE(j[1], -7.0) << "the other columns are written";
      EXPECT_NE(printed.text.find("a difference step from the state failed: XJ55IF_splmtd fails with"),
                std::string::npos)
          << printed.text;
      EXPECT_NE(printed.text.find("= 89.999999995 moved by each of 9e-05, 9e-06, 9e-07, 9e-08"), std::string::npos)
          << printed.text;
    } else {
      ASSERT_EQ(rc, 0) << f->LastFailure();
      const double h = c.scale * brindle::proc::Step(x, -1e20, 1e20);
      // Minus the log mean's quotient on the side where it holds.
      const double expected = -(lm(90.0, 90.0 - (x + h)) - lm(90.0, 90.0 - x)) / h;
      EXPECT_NEAR(j[3], expected, 1e-6 * std::fabs(expected));
      EXPECT_EQ(printed.text, "");
    }
    f->Release();
  }
}

TEST_F(ProcedureTemplate, TheLiquidEnthalpyGivesItsExactDerivatives) {
  using namespace enthalpy_fixture;
  LiquidModel m;
  int count = 0;
  LiquidEnthalpy* f = m.Register(count);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(m.Equations()[0].label, "Rig_enth_mol_liq[1]");
  const int before = enthalpy_fixture::RoutineCalls();
  double r = 0.0;
  std::vector<double> j(5, -7.0);
  int pos = 0;
  ASSERT_EQ(f->Residuals(&r, pos), 0) << f->LastFailure();
  pos = 0;
  ASSERT_EQ(f->Jacobian(j.data(), pos), 0);
  EXPECT_EQ(enthalpy_fixture::RoutineCalls() - before, 1) << "values and derivatives come from one call";
  EXPECT_TRUE(std::isfinite(r));

  // Each entry against central differences of the residual.
  EXPECT_EQ(j[0], 1.0);
  QV_NOTYPE* inputs[] = {&m.T, &m.P, &m.X[0], &m.X[1]};
  for (int k = 0; k < 4; ++k) {
    QV_NOTYPE& v = *inputs[k];
    const double x = v.fv(), h = k == 0 ? 1e-3 : 1e-5;
    double up = 0.0, down = 0.0;
    v.SetValue(x + h);
    pos = 0;
    ASSERT_EQ(f->Residuals(&up, pos), 0);
    v.SetValue(x - h);
    pos = 0;
    ASSERT_EQ(f->Residuals(&down, pos), 0);
    v.SetValue(x);
    const double fd = (up - down) / (2 * h);
    EXPECT_NEAR(j[static_cast<std::size_t>(k + 1)], fd, brindle::testing::RowTolerance(brindle::testing::RowScale(&j[1], 4), 1e-6))
        << "input " << k;
  }
  f->Release();
}

TEST_F(ProcedureTemplate, TheLiquidEnthalpysFailureIsReported) {
  using namespace enthalpy_fixture;
  // A failure flag, and a success with a NaN output.
  for (int ifail : {4, -1}) {
    LiquidModel m;
    int count = 0;
    LiquidEnthalpy* f = m.Register(count);
    ASSERT_TRUE(enthalpy_fixture::FailRoutine(ifail));
    double r = -7.0;
    std::vector<double> j(5, -7.0);
    int pos = 0;
    EXPECT_LT(f->Residuals(&r, pos), 0) << "ifail " << ifail;
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(r, -7.0);
    pos = 0;
    EXPECT_LT(f->Jacobian(j.data(), pos), 0) << "ifail " << ifail;
    EXPECT_EQ(pos, 5) << "the row is still written";
    EXPECT_EQ(j[0], 1.0);
    ASSERT_TRUE(enthalpy_fixture::FailRoutine(0));
    pos = 0;
    EXPECT_EQ(f->Residuals(&r, pos), 0) << "the routine is called again, and succeeds";
    f->Release();
  }
}

TEST(ProcedureDeclarations, TheClassAndItsTablesComeFromTheRow) {
  using D = QVProc_PTESTFLASH;
  const int types[] = {4, 4, 4, 4, 4, 4, 4, 4};
  const int dims[] = {0, 0, 1, 1, 1, 0, 0, 0};
  ASSERT_EQ(D::TotalArgs(), 8);
  for (int i = 0; i < D::TotalArgs(); ++i) {
    EXPECT_EQ(D::Type(i), types[i]) << i;
    EXPECT_EQ(D::Dimensions(i), dims[i]) << i;
    EXPECT_EQ(D::IsVariableInput(i), i < 3) << i;
  }
  QV_COMPONENTLISTNAME list;
  D listed(false, 5, &list);
  EXPECT_EQ(listed.ComponentListName(), &list);
  EXPECT_EQ(listed.Mode(), 5);
  EXPECT_FALSE(listed.Flag());
  EXPECT_STREQ(listed.ProcedureName(), "XJ55IF_gpi2fe");
  EXPECT_STREQ(listed.DLLName(), "vpq");
  // Without a component list in its row, a declaration answers the host's.
  FlashNoList plain(true, 0);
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

// Where the call fails a step away, the difference is taken on the other
// side, then with shorter steps on either side; a trial outside the bounds
// is passed over, and none at which the call holds gives 0.
TEST(ProcedureSteps, AFailedStepIsTakenOnTheOtherSideThenShorter) {
  const double inf = 1e20;
  struct Case {
    double x, lo, hi;
    double below, above;  // the call fails at x + h outside (below, above)
    double h;             // the step taken, 0 for none
    const char* tried;    // the steps that failed, when all did
  } cases[] = {
      {0.5, -inf, inf, -inf, inf, 1e-6, ""},
      {0.5, -inf, inf, -inf, 0.5000003, -1e-6, ""},
      {0.5, -inf, inf, 0.4999997, inf, 1e-6, ""},
      {0.5, 0.4999999, inf, -inf, 0.5000003, 1e-7, ""},  // the other side out of bounds
      {0.5, -inf, inf, 0.49999995, 0.50000005, 1e-8, ""},
      {0.5, -inf, 0.5, 0.4999999985, inf, -1e-9, ""},  // turned back at the bound
      {2e6, -inf, inf, -inf, 2e6 + 1.0, -2.0, ""},       // relative above 1
      {0.5, -inf, inf, 0.5, 0.5, 0.0, "1e-06, -1e-06, 1e-07, -1e-07, 1e-08, -1e-08, 1e-09, -1e-09"},
      {0.5, 0.5, inf, -inf, 0.5, 0.0, "1e-06, 1e-07, 1e-08, 1e-09"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " in [" << c.lo << ", " << c.hi << "], failing outside [" << c.below
                                    << ", " << c.above << "]");
    char tried[256];
    const double h = brindle::proc::DifferenceStep(
        c.x, c.lo, c.hi, [&](double step) { return c.x + step >= c.below && c.x + step <= c.above; }, tried);
    EXPECT_NEAR(h, c.h, 1e-15 * std::max(1.0, std::fabs(c.x)));
    if (c.h == 0.0) {
      EXPECT_EQ(std::string(tried), c.tried);
    }
  }
}

TEST(ProcedureSteps, LargeDifferencesAreGuarded) {
  const double M = 1.79769313486231e308;
  struct Case {
    double dy, h, entry;
  } cases[] = {{1e303, 1e-6, -M}, {-1e303, 1e-6, M}, {1e303, -1e-6, M}, {1e303, 2.0, -0.5e303}, {1.0, 0.5, -2.0}};
  for (const Case& c : cases) EXPECT_EQ(brindle::proc::Difference(c.dy, c.h), c.entry) << c.dy << " / " << c.h;
}

}  // namespace
