// Procedure statements in a statement table: a flash drum whose table mixes
// plain equations with calls of the stand-in two-phase flash (an analytic
// call, calls that exist only under a structural condition, one call per
// element of a set), through the shared checks and by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basalt/generic.h"
#include "fixtures/flash_call.h"
#include "frame/container.h"
#include "hlxexp/memory.h"
#include "hlxexp/solver.h"
#include "propsys/propsys.h"
#include "support/allocation.h"
#include "support/model_checks.h"
#include "support/variable_bank.h"
#include "types/variables/variable_types.h"

namespace {

// N x M variables indexed (i, j) from 1, registered as "i_j".
template <class V, int N, int M>
class Bank2 : public QV_Container {
 public:
  // The vector gets its full size at once and must not be resized later, because each element
  // registers itself with this container in place. With M = 3, element 4 gets the name 4 / 3 + 1 =
  // 2 and 4 % 3 + 1 = 2, "2_2".
  Bank2() : items(N * M) {
    for (int i = 0; i < N * M; ++i) {
      const std::string name = std::to_string(i / M + 1) + "_" + std::to_string(i % M + 1);
      items[static_cast<std::size_t>(i)].AddProperty(this, name.c_str(), nullptr, QV_DIRNONE, false);
    }
  }
  Bank2& operator*() { return *this; }
  // Both indices must be in range: Find answers null outside 1..N and 1..M, and this dereferences
  // its result.
  V& operator()(int i, int j) { return *Find(i, j); }
  V* Find(int i, int j) {
    // This inverts the naming in the constructor: with M = 3, (2, 2) gives 1 x 3 + 2 - 1 = 4.
    return i >= 1 && i <= N && j >= 1 && j <= M ? &items[static_cast<std::size_t>((i - 1) * M + j - 1)] : nullptr;
  }
  std::vector<V> items;
};

}  // namespace

using COMPONENTS = brindle::testing::VariableBank<QV_NOTYPE, flash_fixture::kN>;
using STAGES = brindle::testing::VariableBank<QV_NOTYPE, 2>;
using STAGECOMPONENTS = Bank2<QV_NOTYPE, 2, flash_fixture::kN>;

#define QV_TESTFLASHDRUM_MEMBERS(M)                        \
  M(Prop, QV_NOTYPE, T, "Temperature")                     \
  M(Prop, QV_NOTYPE, P, "Pressure")                        \
  M(Prop, QV_NOTYPE, VF, "Vapour fraction")                \
  M(Prop, QV_NOTYPE, HV, "Vapour enthalpy")                \
  M(Prop, QV_NOTYPE, HL, "Liquid enthalpy")                \
  M(Prop, QV_NOTYPE, F, "Feed")                            \
  M(Prop, QV_NOTYPE, V, "Vapour")                          \
  M(Prop, QV_NOTYPE, L, "Liquid")                          \
  M(Prop, QV_NOTYPE, HF, "Feed enthalpy")                  \
  M(Prop, QV_NOTYPE, Q, "Duty")                            \
  M(Prop, COMPONENTS, Z, "Feed composition")               \
  M(Prop, COMPONENTS, Y, "Vapour composition")             \
  M(Prop, COMPONENTS, X, "Liquid composition")             \
  M(Prop, QV_LOGICALPARAMETER, STAGED, "Stage flashes")    \
  M(Prop, STAGES, TS, "Stage temperature")                 \
  M(Prop, STAGES, VFS, "Stage vapour fraction")            \
  M(Prop, STAGES, HVS, "Stage vapour enthalpy")            \
  M(Prop, STAGES, HLS, "Stage liquid enthalpy")            \
  M(Prop, STAGES, QS, "Stage duty")                        \
  M(Prop, STAGECOMPONENTS, YS, "Stage vapour composition") \
  M(Prop, STAGECOMPONENTS, XS, "Stage liquid composition") \
  M(Prop, QV_COMPONENTLISTNAME, ComponentList, "Components")

class QV_TESTFLASHDRUM : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, TESTFLASHDRUM, QV_GENERICMODEL, QV_TESTFLASHDRUM_MEMBERS)
};

using namespace brindle::st;

template <>
struct brindle::Tables<QV_TESTFLASHDRUM> {
  using S = QV_TESTFLASHDRUM;
  static constexpr auto T = var(&S::T);
  static constexpr auto P = var(&S::P);
  static constexpr auto VF = var(&S::VF);
  static constexpr auto HV = var(&S::HV);
  static constexpr auto HL = var(&S::HL);
  static constexpr auto F = var(&S::F);
  static constexpr auto V = var(&S::V);
  static constexpr auto L = var(&S::L);
  static constexpr auto HF = var(&S::HF);
  static constexpr auto Q = var(&S::Q);
  static constexpr Range components{1, flash_fixture::kN};
  static constexpr Range stages{1, 2};
  // While this is false the last group contributes no equations. It is structural, so a change of
  // STAGED takes effect with the next Build.
  static constexpr auto staged = [](const S& s) { return s.STAGED.v(); };

  // Indices count from the outermost loop. In the first call Elements is the only loop, so at<0>
  // is the component. Inside ForEach the stage takes 0 and the component moves to 1: at<1> on Z
  // gives every stage the same feed, and at<0, 1> on YS picks stage and component. Groups 1 to 3
  // hold 9 + 2 + 1 = 12 equations; the conditional group adds 2 x 9 from the stage calls and 2
  // duties. Stage rows come last, so switching them on leaves rows 0 to 11 in place.
  static constexpr auto equations = Table(
      Group(No<1>(Call<flash_fixture::FlashAnalytic, 139914408>(
          T, P, Elements(components, var(at<0>(&S::Z))), Elements(components, var(at<0>(&S::Y))),
          Elements(components, var(at<0>(&S::X))), VF, HV, HL)
                                  .WithList(path(&S::ComponentList)))),
      Group(No<2>(Eq(V, VF * F)), No<3>(Eq(L, F - V))),
      Group(No<4>(Eq(Q, V * HV + L * HL - F * HF))),
      Group(If(staged, No<5>(ForEach(stages, Call<flash_fixture::Flash, 139914409>(
                                                 var(at<0>(&S::TS)), P, Elements(components, var(at<1>(&S::Z))),
                                                 Elements(components, var(at<0, 1>(&S::YS))),
                                                 Elements(components, var(at<0, 1>(&S::XS))), var(at<0>(&S::VFS)),
                                                 var(at<0>(&S::HVS)), var(at<0>(&S::HLS)))
                                                 .Flag(1)
                                                 .WithList(path(&S::ComponentList)))),
               No<6>(ForEach(stages, Eq(var(at<0>(&S::QS)), var(at<0>(&S::HVS)) - var(at<0>(&S::HLS))))))));
  static constexpr auto assignments = Assignments();
};

BRINDLE_CONTAINER_DEFINITIONS(TESTFLASHDRUM, QV_TESTFLASHDRUM_MEMBERS)

namespace {

using namespace flash_fixture;

class ProcedureStatements : public ::testing::Test {
 protected:
  QV_TESTFLASHDRUM* model = new QV_TESTFLASHDRUM;
  // problem is built from model, so model must stay declared above it.
  hlx::Problem problem{model};
  void SetUp() override {
    hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER);
    QV_Value components(QV_StrSetValue("METHANOL\"WATER\"ETHANOL\""), 1);
    ASSERT_EQ(model->ComponentList.Assign(&components), QV_ASSIGNED);
    const double z[] = {0.3, 0.5, 0.2};
    model->T.SetValue(85.0);
    model->P.SetValue(1.0);
    model->F.SetValue(10.0);
    model->HF.SetValue(-0.25);
    for (int i = 1; i <= kN; ++i) {
      model->Z(i).SetValue(z[i - 1]);
      model->Y(i).SetValue(z[i - 1]);
      model->X(i).SetValue(z[i - 1]);
      // The stage compositions start at the same values as Y and X, which lets stage 1 be compared
      // with the drum's own flash row by row.
      for (int s = 1; s <= 2; ++s) {
        model->YS(s, i).SetValue(z[i - 1]);
        model->XS(s, i).SetValue(z[i - 1]);
      }
    }
    // The stages run at 85 and 90. Stage 1 must keep the drum's temperature of 85, because the
    // residual test expects equal results from the two calls.
    for (int s = 1; s <= 2; ++s) model->TS(s).SetValue(80.0 + 5.0 * s);
  }
  // Fixes the variables named, and those of the stages (no equation has
  // them while the stages are off).
  void Fix(std::vector<std::string> names) {
    // One index is written as "TS(1)" and two as "YS(1_2)", the form in which Bank2 names its
    // elements. Without these entries the 26 stage variables would count as unknowns that no
    // equation determines.
    for (const char* stage : {"TS", "VFS", "HVS", "HLS", "QS"})
      for (int s = 1; s <= 2; ++s) names.push_back(std::string(stage) + "(" + std::to_string(s) + ")");
    for (const char* stage : {"YS", "XS"})
      for (int s = 1; s <= 2; ++s)
        for (int i = 1; i <= kN; ++i)
          names.push_back(std::string(stage) + "(" + std::to_string(s) + "_" + std::to_string(i) + ")");
    std::string error;
    for (const std::string& name : names) ASSERT_TRUE(problem.SetValue(name + ".SPEC", "Fixed", &error)) << error;
  }
  // Call this before Build, or build again afterwards, for the stage equations to appear.
  void Staged() {
    std::string error;
    ASSERT_TRUE(problem.SetValue("STAGED", "true", &error)) << error;
  }
};

TEST_F(ProcedureStatements, CallsTakeTheirPlacesAmongThePlainEquations) {
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  const int b = model->m_GroupBase;
  std::vector<std::pair<std::string, int>> rows;
  for (const auto& r : problem.Rows()) rows.emplace_back(r.label, r.group - b);
  EXPECT_EQ(rows, (std::vector<std::pair<std::string, int>>{
                      {"QV_Eqn1[1_1]", 1}, {"QV_Eqn1[1_2]", 1}, {"QV_Eqn1[1_3]", 1}, {"QV_Eqn1[2_1]", 1},
                      {"QV_Eqn1[2_2]", 1}, {"QV_Eqn1[2_3]", 1}, {"QV_Eqn1[3]", 1}, {"QV_Eqn1[4]", 1},
                      {"QV_Eqn1[5]", 1}, {"QV_Eqn2", 2}, {"QV_Eqn3", 2}, {"QV_Eqn4", 3}}));
  // The flash: 9 outputs, each with its own entry and the 5 inputs.
  EXPECT_EQ(model->m_NZTally, 9 * 6 + 3 + 3 + 7);
  // The tally is 67: 54 for the flash, 3 each for V = VF * F and L = F - V, and 7 for the duty
  // balance, which has Q, V, HV, L, HL, F and HF.
  EXPECT_EQ(model->m_LocalNZCount, model->m_NZTally);

  Staged();
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  EXPECT_EQ(problem.EquationCount(), 12 + 2 * 9 + 2);
  // Stage rows follow the 12 unconditional ones: stage 1 has rows 12 to 20, stage 2 rows 21 to 29,
  // and the duties start at 30. The label numbers outputs within one call, so it repeats for the
  // second stage.
  EXPECT_EQ(problem.Rows()[12].label, "QV_Eqn5[1_1]");
  EXPECT_EQ(problem.Rows()[21].label, "QV_Eqn5[1_1]") << "the second stage's call";
  EXPECT_EQ(problem.Rows()[30].label, "QV_Eqn6");
  int flagged = 0;
  // Each equation of a call carries its id, so two stage calls of 9 outputs give 18.
  for (const auto& e : model->Equations()) flagged += e.procedure && e.callId == 139914409 ? 1 : 0;
  EXPECT_EQ(flagged, 18);
}

TEST_F(ProcedureStatements, ResidualsOfCallsAreTheRoutinesResultsAtTheirPlaces) {
  Staged();
  model->P.SPEC().SetSpec(QV_SPECFIXED);
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  std::vector<double> r;
  ASSERT_TRUE(problem.Residuals(r)) << problem.Error();
  // The routine's outputs, worked out by a direct call at the same inputs
  // with the same output values.
  FlashModel direct;
  // Residuals are the output variables less the routine's results. The outputs therefore have to
  // be copied along with the inputs, or the two sets of residuals would differ even with equal
  // results.
  direct.T.SetValue(85.0);
  direct.P.SetValue(1.0);
  for (int i = 0; i < kN; ++i) {
    direct.Z[static_cast<std::size_t>(i)].SetValue(model->Z(i + 1).fv());
    direct.Y[static_cast<std::size_t>(i)].SetValue(model->Y(i + 1).fv());
    direct.X[static_cast<std::size_t>(i)].SetValue(model->X(i + 1).fv());
  }
  direct.VF.SetValue(model->VF.fv());
  direct.HV.SetValue(model->HV.fv());
  direct.HL.SetValue(model->HL.fv());
  int count = 0;
  Flash* f = direct.Register<Flash>(count);
  ASSERT_NE(f, nullptr);
  std::vector<double> own(9);
  int pos = 0;
  // Only a negative status counts as failure here.
  ASSERT_GE(f->Residuals(own.data(), pos), 0);
  f->Release();
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(r[static_cast<std::size_t>(k)], own[static_cast<std::size_t>(k)], 1e-9) << k;
  // Row 6 follows three Y and three X rows and holds VF less the routine's result, so subtracting
  // it from VF leaves the result itself.
  const double vf = model->VF.fv() - r[6];  // the routine's vapour fraction
  EXPECT_GT(vf, 0.0);
  EXPECT_LT(vf, 1.0);
  // Row 9 is the first plain equation after the call, left side less right side.
  EXPECT_DOUBLE_EQ(r[9], model->V.fv() - model->VF.fv() * model->F.fv());
  // Stage 1 runs at 85 too: the same results as the drum's flash.
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(r[12 + static_cast<std::size_t>(k)], own[static_cast<std::size_t>(k)], 1e-9);
}

TEST_F(ProcedureStatements, PassTheSharedChecks) {
  brindle::testing::CheckOptions options;
  options.spread = 0.02;  // stay in the two-phase region
  options.tolerance = 1e-4;
  {
    SCOPED_TRACE("one analytic call");
    brindle::testing::CheckEquations(problem, options);
  }
  // The first check has to run before this, since it is meant to see the table with only the
  // analytic call. The local counts at the end are taken with the stages on.
  Staged();
  model->P.SPEC().SetSpec(QV_SPECFIXED);
  {
    SCOPED_TRACE("with the stage calls, P fixed");
    brindle::testing::CheckEquations(problem, options);
  }
  brindle::testing::CheckLocalCounts(*model, problem);
}

TEST_F(ProcedureStatements, AFailingRoutineFailsTheEvaluation) {
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  // The failure is switched on after Build, so it strikes in the evaluation and not in the set-up.
  ASSERT_TRUE(FailRoutine(7));
  std::vector<double> r;
  EXPECT_FALSE(problem.Residuals(r));
  EXPECT_FALSE(problem.Jacobian(r));
  // The setting stays in force until it is reset and would fail later evaluations too. The same
  // built problem must then evaluate again without a rebuild.
  ASSERT_TRUE(FailRoutine(0));
  EXPECT_TRUE(problem.Residuals(r)) << problem.Error();
  EXPECT_TRUE(problem.Jacobian(r)) << problem.Error();
}

}  // namespace

namespace {

using namespace flash_fixture;

// Every host allocation of a build with calls failed in turn: the build
// fails (never a shifted or half-registered call), and nothing is left over.
TEST_F(ProcedureStatements, EveryFailedAllocationFailsTheBuild) {
  // With the stages on, the failed allocations also cover the calls made inside ForEach, not just
  // the drum's single one.
  Staged();
  brindle::testing::FailEachAllocationOfABuild(
      problem, [&](std::vector<double>& values) { EXPECT_TRUE(problem.Jacobian(values)) << problem.Error(); });
}

}  // namespace

namespace {

using namespace flash_fixture;

// The drum with T, P, feed and its enthalpy fixed is square: the host
// solves it from a poor start to the property system's own flash.
TEST_F(ProcedureStatements, TheHostSolvesTheDrumToThePropertySystemsFlash) {
  // Without the stages the drum has 19 variables: ten scalars and three compositions of three.
  // Fixing these seven leaves 12 unknowns for 12 equations.
  Fix({"T", "P", "F", "HF", "Z(1)", "Z(2)", "Z(3)"});
  // Y and X still stand at the feed composition from SetUp, so both phases start out equal.
  model->VF.SetValue(0.5);
  model->HV.SetValue(-0.2);
  model->HL.SetValue(-0.3);
  const hlx::SolveReport report = hlx::Solve(problem);
  ASSERT_TRUE(report.converged) << report.message;
  EXPECT_LE(report.iterations.size(), 10u);

  // The reference comes straight from the property system at the same T, P and feed, without the
  // procedure call or the solver.
  propsys::System s;
  ASSERT_EQ(propsys::System::make({"METHANOL", "WATER", "ETHANOL"}, s), propsys::Status::ok);
  propsys::Flash2 f;
  const std::vector<double> z{0.3, 0.5, 0.2};
  ASSERT_EQ(s.flash2(propsys::Spec::tp, 85.0, 1.0, z, f, false), propsys::Status::ok);
  EXPECT_NEAR(model->VF.fv(), f.vf, 1e-8);
  for (int i = 1; i <= kN; ++i) {
    EXPECT_NEAR(model->Y(i).fv(), f.y[static_cast<std::size_t>(i - 1)], 1e-8);
    EXPECT_NEAR(model->X(i).fv(), f.x[static_cast<std::size_t>(i - 1)], 1e-8);
  }
  EXPECT_NEAR(model->V.fv(), 10.0 * f.vf, 1e-7);
  // With F = 10, Q = V * HV + L * HL - F * HF becomes 10 times the mixture enthalpy plus 2.5.
  EXPECT_NEAR(model->Q.fv(), 10.0 * f.h() - 10.0 * -0.25, 1e-7);
}

TEST_F(ProcedureStatements, TheHostNamesWhatKeepsAProblemFromBeingSquare) {
  // T is left out of the list, which gives 13 unknowns against 12 equations.
  Fix({"P", "F", "HF", "Z(1)", "Z(2)", "Z(3)"});
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  // The values are kept to show that a refused solve leaves the variables as they were.
  const std::vector<double> before = brindle::testing::VariableValues(problem);
  hlx::SolveReport report = hlx::Solve(problem);
  EXPECT_FALSE(report.square);
  EXPECT_FALSE(report.converged);
  EXPECT_EQ(report.unknowns, 13);
  EXPECT_EQ(report.equations, 12);
  EXPECT_EQ(report.unmatchedVariables.size(), 1u) << "one unknown too many";
  EXPECT_TRUE(report.unmatchedEquations.empty());
  EXPECT_EQ(report.message, "the problem is not square: 12 equations, 13 free variables");
  EXPECT_EQ(brindle::testing::VariableValues(problem), before) << "nothing changed";

  // Over-specified: an equation has no unknown left (the flash's outputs and
  // V fixed, L free only in the one balance).
  std::string error;
  // Fixing T makes the problem square with 12 unknowns; fixing V as well leaves 11, so one
  // equation can no longer be matched.
  for (const char* fixed : {"T", "V"}) ASSERT_TRUE(problem.SetValue(std::string(fixed) + ".SPEC", "Fixed", &error));
  report = hlx::Solve(problem);
  EXPECT_FALSE(report.square);
  EXPECT_EQ(report.unmatchedEquations.size(), 1u);
}

TEST_F(ProcedureStatements, TheHostStopsWhenItCannotConverge) {
  Fix({"T", "P", "F", "HF", "Z(1)", "Z(2)", "Z(3)"});
  model->VF.SetValue(0.5);
  hlx::SolveOptions options;
  // With no iterations allowed, the solver has to report the start point as not converged.
  options.maxIterations = 0;
  const hlx::SolveReport report = hlx::Solve(problem, options);
  EXPECT_FALSE(report.converged);
  // rfind with position 0 tests for a prefix, since the message ends in a residual whose value is
  // not fixed here.
  EXPECT_EQ(report.message.rfind("no convergence after 0 iterations: largest scaled residual ", 0), 0u) << report.message;
  ASSERT_TRUE(FailRoutine(5));
  // T is fixed for the solver but can still be set by hand. The new value matters because results
  // already obtained at 85 could otherwise be used again without reaching the failing routine.
  model->T.SetValue(86.0);  // a new call, which fails
  const hlx::SolveReport failed = hlx::Solve(problem);
  EXPECT_FALSE(failed.converged);
  EXPECT_EQ(failed.message.rfind("the residuals could not be evaluated", 0), 0u) << failed.message;
  ASSERT_TRUE(FailRoutine(0));
}

}  // namespace
