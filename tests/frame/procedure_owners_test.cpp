// Procedure calls owned by a structure: a reaction structure whose table
// holds a call of the stand-in two-phase flash and a plain equation, and a
// model of the same members and table. The structure registers, evaluates
// and fails like the model, through the host.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "basalt/generic.h"
#include "fixtures/flash_call.h"
#include "frame/container.h"
#include "hlxexp/memory.h"
#include "support/allocation.h"
#include "support/model_checks.h"
#include "support/variable_bank.h"
#include "types/variables/variable_types.h"

using RATECOMPONENTS = brindle::testing::VariableBank<QV_NOTYPE, flash_fixture::kN>;

// Both owners expand this one list, so their members have the same names, types and order. The
// comparisons of rows, pattern and values below depend on that.
#define QV_TESTRATES_MEMBERS(M)                    \
  M(Prop, QV_NOTYPE, T, "Temperature")             \
  M(Prop, QV_NOTYPE, P, "Pressure")                \
  M(Prop, RATECOMPONENTS, Z, "Composition")        \
  M(Prop, RATECOMPONENTS, Y, "Vapour composition") \
  M(Prop, RATECOMPONENTS, X, "Liquid composition") \
  M(Prop, QV_NOTYPE, VF, "Vapour fraction")        \
  M(Prop, QV_NOTYPE, HV, "Vapour enthalpy")        \
  M(Prop, QV_NOTYPE, HL, "Liquid enthalpy")        \
  M(Prop, QV_NOTYPE, DH, "Heat of vaporisation")   \
  M(Prop, QV_COMPONENTLISTNAME, ComponentList, "Components")

class QV_TESTRATES : public QV_GENERICSTRUCTURE {
  BRINDLE_CONTAINER(Structure, TESTRATES, QV_GENERICSTRUCTURE, QV_TESTRATES_MEMBERS)
};
class QV_TESTRATESMODEL : public QV_GENERICMODEL {
  BRINDLE_CONTAINER(Model, TESTRATESMODEL, QV_GENERICMODEL, QV_TESTRATES_MEMBERS)
};

namespace {
using namespace brindle::st;

// The one table of both owners.
template <class S>
struct RateTables {
  static constexpr Range components{1, flash_fixture::kN};
  // at<0> takes the index of the enclosing Elements, so each composition goes in as three
  // elements. T, P and Z are inputs and the rest outputs: 3 + 3 + 1 + 1 + 1 = 9 equations in group
  // 1, labelled from Proc_rates. The DH equation sets no label and appears as QV_Eqn2.
  static constexpr auto equations =
      Table(Group(No<1>(Call<flash_fixture::Flash, 139914410>(
                            var(&S::T), var(&S::P), Elements(components, var(at<0>(&S::Z))),
                            Elements(components, var(at<0>(&S::Y))), Elements(components, var(at<0>(&S::X))),
                            var(&S::VF), var(&S::HV), var(&S::HL))
                            .Label("Proc_rates")
                            .WithList(path(&S::ComponentList)))),
            Group(No<2>(Eq(var(&S::DH), var(&S::HV) - var(&S::HL)))));
  static constexpr auto assignments = Assignments();
};
}  // namespace

// A specialisation must be declared before anything instantiates brindle::Tables for that owner,
// so both stand ahead of the container definitions. Each inherits its equations and assignments
// from RateTables, which leaves one table to maintain.
template <>
struct brindle::Tables<QV_TESTRATES> : RateTables<QV_TESTRATES> {};
template <>
struct brindle::Tables<QV_TESTRATESMODEL> : RateTables<QV_TESTRATESMODEL> {};

BRINDLE_CONTAINER_DEFINITIONS(TESTRATES, QV_TESTRATES_MEMBERS)
BRINDLE_CONTAINER_DEFINITIONS(TESTRATESMODEL, QV_TESTRATES_MEMBERS)

namespace {

using flash_fixture::kN;

// An owner of the call in a problem of its own, at the same point as the
// other owner.
template <class Owner>
struct Owned {
  // Members are initialised in the order declared, so owner has to stay above problem, which is
  // built from it.
  Owner* owner = new Owner;
  hlx::Problem problem{owner};
  Owned() {
    hlx::SetProcedureLibraryFolder(PROCEDURE_LIBRARY_FOLDER);
    // A quote mark ends each name in the list. The three names go with the three fractions in z,
    // in the same order.
    QV_Value components(QV_StrSetValue("METHANOL\"WATER\"ETHANOL\""), 1);
    EXPECT_EQ(owner->ComponentList.Assign(&components), QV_ASSIGNED);
    const double z[] = {0.3, 0.5, 0.2};
    owner->T.SetValue(85.0);
    owner->P.SetValue(1.0);
    owner->VF.SetValue(0.4);
    owner->HV.SetValue(-0.2);
    owner->HL.SetValue(-0.3);
    // The banks count from 1 and z from 0. Y and X start at the feed composition, which gives both
    // owners identical output values to form residuals from.
    for (int i = 1; i <= kN; ++i) {
      owner->Z(i).SetValue(z[i - 1]);
      owner->Y(i).SetValue(z[i - 1]);
      owner->X(i).SetValue(z[i - 1]);
    }
  }
  std::vector<std::pair<std::string, int>> Rows() const {
    std::vector<std::pair<std::string, int>> rows;
    // Groups are numbered from the owner's base; taking it off leaves the table's own 1 and 2,
    // which can be compared between owners.
    for (const auto& r : problem.Rows()) rows.emplace_back(r.label, r.group - owner->m_GroupBase);
    return rows;
  }
  std::vector<std::pair<int, int>> Pattern() const {
    std::vector<std::pair<int, int>> entries;
    for (const hlx::PatternEntry& e : problem.Pattern()) entries.emplace_back(e.row, e.column);
    return entries;
  }
};

TEST(ProcedureOwners, AStructureRegistersAndEvaluatesItsCallAsAModelDoes) {
  Owned<QV_TESTRATES> structure;
  Owned<QV_TESTRATESMODEL> model;
  ASSERT_EQ(structure.problem.Build(), 0) << structure.problem.Error();
  ASSERT_EQ(model.problem.Build(), 0) << model.problem.Error();

  const std::vector<std::pair<std::string, int>> rows{
      {"Proc_rates[1_1]", 1}, {"Proc_rates[1_2]", 1}, {"Proc_rates[1_3]", 1},
      {"Proc_rates[2_1]", 1}, {"Proc_rates[2_2]", 1}, {"Proc_rates[2_3]", 1},
      {"Proc_rates[3]", 1},   {"Proc_rates[4]", 1},   {"Proc_rates[5]", 1},
      {"QV_Eqn2", 2}};
  EXPECT_EQ(structure.Rows(), rows);
  EXPECT_EQ(model.Rows(), rows);
  // Each flash row: its output, then T, P and Z(1..3); then DH, HV, HL.
  const QV_TESTRATES& s = *structure.owner;
  EXPECT_EQ(s.m_NZTally, 9 * 6 + 3);
  EXPECT_EQ(s.m_LocalNZCount, s.m_NZTally) << "the pattern describes what the set-up counted";
  EXPECT_EQ(structure.Pattern(), model.Pattern());
  ASSERT_EQ(s.ProcCalls().size(), 1u);
  EXPECT_NE(s.ProcCalls()[0].procedure, nullptr);
  EXPECT_EQ(s.ProcCalls()[0].callId, 139914410);
  // The call stands first in the table, so its nine equations take rows 0 to 8 and the DH equation
  // row 9.
  EXPECT_EQ(s.ProcCalls()[0].firstEquation, 0);
  EXPECT_EQ(s.FindGroup(s.m_GroupBase + 1)->equations, 9);

  // The loop passes one group number to both problems, so the number has to mean the same group in
  // each.
  ASSERT_EQ(s.m_GroupBase, model.owner->m_GroupBase);
  for (int group : {0, 1, 2}) {
    SCOPED_TRACE("group " + std::to_string(group));
    // 0 asks for the whole problem and must go through without the base; 1 and 2 are counted from
    // it.
    const int asked = group == 0 ? 0 : s.m_GroupBase + group;
    std::vector<double> own, twin;
    ASSERT_TRUE(structure.problem.Residuals(own, asked)) << structure.problem.Error();
    ASSERT_TRUE(model.problem.Residuals(twin, asked)) << model.problem.Error();
    // No tolerance is needed: both owners evaluate the same expressions at the same values, so the
    // results must agree exactly.
    EXPECT_EQ(own, twin);
    ASSERT_TRUE(structure.problem.Jacobian(own, asked)) << structure.problem.Error();
    ASSERT_TRUE(model.problem.Jacobian(twin, asked)) << model.problem.Error();
    EXPECT_EQ(own, twin);
  }
}

TEST(ProcedureOwners, AStructuresCallPassesTheSharedChecks) {
  Owned<QV_TESTRATES> structure;
  brindle::testing::CheckOptions options;
  options.spread = 0.02;  // stay in the two-phase region
  options.tolerance = 1e-4;
  brindle::testing::CheckEquations(structure.problem, options);
  brindle::testing::CheckLocalCounts(*structure.owner, structure.problem);
}

// Every host allocation of the structure's build failed in turn: the build
// fails or recovers whole, a retry succeeds, and nothing is left over.
TEST(ProcedureOwners, EveryFailedAllocationOfAStructuresCallFailsCleanly) {
  {
    // The inner scope ends before the live count is read, so the count holds what a first build
    // leaves behind but not this structure.
    Owned<QV_TESTRATES> warmUp;  // the defaults made on first use stay
    ASSERT_EQ(warmUp.problem.Build(), 0) << warmUp.problem.Error();
  }
  const long live = hlx::LiveAllocations();
  {
    // This scope has to close before the final comparison, since the structure's own allocations
    // would otherwise still be counted.
    Owned<QV_TESTRATES> structure;
    hlx::Problem& problem = structure.problem;
    // Ten equations are the nine of the call and the DH equation, so a build that lost part of the
    // call would show here.
    brindle::testing::FailEachAllocationOfABuild(problem, [&](std::vector<double>& values) {
      EXPECT_EQ(problem.EquationCount(), 10);
      ASSERT_TRUE(problem.Jacobian(values)) << problem.Error();
    });
  }
  EXPECT_EQ(hlx::LiveAllocations(), live) << "the host frees the call and its equations with the structure";
}

}  // namespace
