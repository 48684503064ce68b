#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "fixtures/parameters_fixture.h"
#include "hlxexp/global.h"
#include "hlxexp/session.h"
#include "support/allocation.h"

namespace {

std::vector<int> Integers(const XJValue& set) {
  std::vector<int> out;
  for (int i = 0; i < set.SetSize(); ++i) out.push_back(set.Integer(i));
  return out;
}

// Releases the globals a test made.
struct Globals {
  ~Globals() { hlx::ReleaseGlobals(); }
};

TEST(GlobalLinks, AValueSetThroughOneLinkIsSeenThroughEveryOther) {
  Globals cleanup;
  QV_PARAMFIXTURE one, two;
  QV_Value user = QV_Value::User(XJValue(7200.0));
  ASSERT_EQ((*one.GLOBALTIMESCALER).Assign(&user), QV_ASSIGNED);
  EXPECT_EQ(&*one.GLOBALTIMESCALER, &*two.GLOBALTIMESCALER);
  EXPECT_EQ((*two.GLOBALTIMESCALER).fv(), 7200.0);
  // The model reads it through its own link into its own property.
  two.ExecuteAssignments(100, 1);
  EXPECT_EQ((*two.TIMESCALER).fv(), 7200.0);

  // Names are compared ignoring case; a link not registered resolves to
  // nothing.
  QV_Global<QV_TIMESCALERPARAMETER> other;
  EXPECT_EQ(other.GlobalLink(), nullptr);
  other.AddProperty(&one, "GlobalTimeScaler", nullptr, QV_DIRNONE, false);
  EXPECT_EQ(other.GlobalLink(), one.GLOBALTIMESCALER.GlobalLink());
}

TEST(GlobalLinks, AreRegisteredFirstInTheOrderOfTheirFoldedNames) {
  QV_PARAMFIXTURE model;
  std::vector<std::string> names, descriptions;
  for (QV_GlobalBase* link : hlx::GlobalLinks(&model)) {
    names.emplace_back(link->Name());
    descriptions.emplace_back(link->Description());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"CATATTSET", "GLOBALTIMESCALER"}));
  EXPECT_EQ(descriptions, (std::vector<std::string>{"", "Seconds per model time unit"}));
  // Links are none of the model's properties.
  ASSERT_FALSE(model.ContainedObjects().empty());
  EXPECT_STREQ(model.ContainedObjects().front()->Name(), "FLASHBASIS");

  // The order the build checks: letters folded to lower case, so an
  // underscore stands before a letter.
  using brindle::MemberName;
  EXPECT_LT(brindle::CompareGlobalNames("CIS_FLOW_SCALE", "CISFLOW_SCALE"), 0);
  const MemberName folded[] = {{true, "CIS_FLOW_SCALE"}, {true, "CISFLOW_SCALE"}, {false, "X"}, {false, nullptr}};
  const MemberName swapped[] = {{true, "CISFLOW_SCALE"}, {true, "CIS_FLOW_SCALE"}, {false, nullptr}};
  const MemberName late[] = {{false, "X"}, {true, "CIS_FLOW_SCALE"}, {false, nullptr}};
  EXPECT_TRUE(brindle::GlobalsFirstInOrder(folded));
  EXPECT_FALSE(brindle::GlobalsFirstInOrder(swapped));
  EXPECT_FALSE(brindle::GlobalsFirstInOrder(late));
}

TEST(GlobalLinks, DefaultGlobalsAreNewObjectsOfTheLinkTypeFromTheLibrary) {
  QV_PARAMFIXTURE owner;
  { const QV_NOTYPE warm; }  // its defaults live until unload
  long live = hlx::LiveAllocations();
  {
    Globals cleanup;
    QV_Global<QV_REALPARAMETER> limit;
    limit.AddProperty(&owner, "P_MAX", "Pressure upper limit (bar)", QV_DIRNONE, false);
    {
      brindle::testing::FailingAllocation fail(1);
      EXPECT_EQ(limit.GlobalLink(), nullptr);
    }
    ASSERT_NE(limit.GlobalLink(), nullptr);  // tried again
    EXPECT_NE(dynamic_cast<QV_REALPARAMETER*>(limit.GlobalLink()), nullptr);

    QV_Global<QV_NOTYPE> sites;
    sites.AddProperty(&owner, "GLOBALMAX_SITES", nullptr, QV_DIRNONE, false);
    EXPECT_EQ((*sites).Lower(), -1e30);
    QV_Global<QV_STRINGSET> monomers;
    monomers.AddProperty(&owner, "MONSET", nullptr, QV_DIRNONE, false);
    EXPECT_EQ((*monomers).v().ValueType(), XJValue::kTextSet);
    EXPECT_GT(hlx::LiveAllocations(), live);
  }
  EXPECT_EQ(hlx::LiveAllocations(), live);  // freed through the library
}

TEST(GlobalCatalogue, NamesEveryGlobalOnceWithItsTypeAndValue) {
  namespace g = brindle::globals;
  const std::set<std::string> linkTypes = {
#define LINK_TYPE(T) #T,
      BRINDLE_GLOBAL_LINK_TYPES(LINK_TYPE)
#undef LINK_TYPE
  };
  std::set<std::string> folded;
  for (const brindle::GlobalRow& row : g::kCatalogue) {
    std::string name = row.name;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(folded.insert(name).second) << row.name;
    EXPECT_EQ(linkTypes.count(row.type), 1u) << row.name;
  }
  EXPECT_EQ(folded.size(), 89u);

  EXPECT_STREQ(QV_StrSetValue(g::GENANALATTS.value.text).String(1), "ELEM10");
  EXPECT_STREQ(QV_StrSetValue(g::GENANALATTS.value.text).String(12), "ELEM20");
  EXPECT_EQ(QV_StrSetValue(g::SITEATTSET.value.text).SetSize(), 12);
  EXPECT_EQ(QV_StrSetValue(g::MONSET.value.text).SetSize(), 0);
  EXPECT_EQ(g::P_MIN.value.real, 1e-5);
  EXPECT_EQ(g::NPTSMWD.value.integer, 100);
  EXPECT_EQ(g::GLOBALPDRIVEN.value.kind, brindle::GlobalValue::Logical);
  EXPECT_STREQ(g::CAUSRACOMPS.description, "Components with CAUSRA attribute");
  EXPECT_EQ(g::CAUSRACOMPS.value.kind, brindle::GlobalValue::Computed);
  EXPECT_STREQ(g::GLOBALSTREAMCLASS.type, "QV_COMPONENTS");
  EXPECT_EQ(g::MWW.description, nullptr);
}

TEST(InternalIndexSets, TheSecondPassSeesWhatTheStatementsAfterTheRunAssigned) {
  Globals cleanup;
  QV_PARAMFIXTURE model;
  model.ExecuteAssignments(100, 1);
  // Pass 0 saw NRXN as built (0), pass 1 as assigned after the run (2).
  EXPECT_EQ(Integers(model.QV_SIZES_SET1.v()), (std::vector<int>{1, 2}));
  EXPECT_EQ(model.QV_SIZES_SET1.AssignmentCount(), 2);
  EXPECT_EQ(model.QV_SIZES_SET1.AssignedStatement(), 3);  // one number in both passes
  EXPECT_EQ(model.NRXN.AssignedStatement(), 4);
  model.SetDims();
  EXPECT_EQ(model.SIZES.ContainedObjects().size(), 2u);

  // A user's count prevails over the model's, and the sets follow it.
  QV_Value user = QV_Value::User(XJValue(5));
  ASSERT_EQ(model.NRXN.Assign(&user), QV_ASSIGNED);
  model.ExecuteAssignments(100, 2);
  EXPECT_EQ(Integers(model.QV_SIZES_SET1.v()), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(model.SIZES.ContainedObjects().size(), 5u);
}

TEST(SetHelpers, MembershipIgnoresCaseAndCountsAreOfSetsOnly) {
  const QV_StrSetValue keys("WATER\"METHANOL\"");
  EXPECT_NE(brindle::StringInSet("water", keys), 0);
  EXPECT_EQ(brindle::StringInSet("ethanol", keys), 0);
  EXPECT_EQ(brindle::StringInSet(nullptr, keys), 0);
  EXPECT_EQ(brindle::SetElementCount(keys), 2);
  EXPECT_EQ(brindle::SetElementCount(QV_IntSetValue(1, 0)), 0);
  EXPECT_EQ(brindle::SetElementCount(XJValue("WATER")), 0);
}

TEST(SetArrays, ElementsAreHostSetsMadeAndFreedByTheLibrary) {
  {
    brindle::ArrayI<QV_STRINGSET> reactants;
    brindle::testing::FailingAllocation fail(1);
    EXPECT_EQ(reactants.NewElement(), nullptr);
  }
  long live = hlx::LiveAllocations();  // (the failure's message may keep the print buffer)
  {
    QV_STRINGSET reactions;
    brindle::ArrayS<QV_INTEGERSET> rxnset;
    brindle::ArrayI<QV_STRINGSET> reactants;
    QV_INTEGERSET numbers;
    rxnset.SetDim(reactions);
    reactants.SetDim(numbers);
    QV_Value names(QV_StrSetValue("R1\"R2\""), 1u, 100u, 1);
    QV_Value range(QV_IntSetValue(1, 3), 1u, 100u, 2);
    ASSERT_EQ(reactions.Assign(&names), QV_ASSIGNED);
    ASSERT_EQ(numbers.Assign(&range), QV_ASSIGNED);
    EXPECT_EQ(rxnset("r2").v().ValueType(), XJValue::kIntegerSet);
    EXPECT_EQ(reactants(3).v().ValueType(), XJValue::kTextSet);
    EXPECT_EQ(reactants.ContainedObjects().size(), 3u);
  }
  EXPECT_EQ(hlx::LiveAllocations(), live);
}

}  // namespace

namespace {
// A parameter type that gives a description of its own is still linked by
// its host base's identity.
TEST(ParameterLinks, AnExternalFindsAParameterByItsBaseIdentity) {
  QV_PARAMFIXTURE model;
  QV_External<QV_TIMESCALERPARAMETER> scaler;
  QV_External<QV_FLASHMODE> wrongKind;
  model.AddExternalToContainer("TIMESCALER", &scaler);
  model.AddExternalToContainer("TIMESCALER", &wrongKind);
  EXPECT_EQ(&*scaler, &*model.TIMESCALER);
  EXPECT_EQ(wrongKind.ExternalLink(), nullptr);
}
}  // namespace


namespace {
// Every host allocation of a run of the parameter fixture failed in turn:
// each run answers a failure or succeeds, never crashes, and leaves nothing
// behind; the next run succeeds.
TEST(ParameterFixture, EveryFailedHostAllocationAnswersAFailureAndLeavesNothing) {
  auto run = [] {
    QV_PARAMFIXTURE* model = brindle::NewInstance<QV_PARAMFIXTURE>();
    if (model == nullptr) return -1;
    model->AddRef();
    hlx::Problem problem(model);
    model->Release();
    return problem.Build();
  };
  ASSERT_EQ(run(), 0);  // builds the static defaults, kept until unload
  const long live = hlx::LiveAllocations();
  const long start = hlx::AllocationCalls();
  ASSERT_EQ(run(), 0);
  const long calls = hlx::AllocationCalls() - start;
  ASSERT_EQ(hlx::LiveAllocations(), live);
  for (long n = 1; n <= calls; ++n) {
    SCOPED_TRACE("host allocation " + std::to_string(n) + " of " + std::to_string(calls) + " fails");
    {
      brindle::testing::FailingAllocation fail(n);
      run();
    }
    EXPECT_EQ(run(), 0);
    // (A message about a failure may keep the print facility's buffer.)
    EXPECT_LE(hlx::LiveAllocations() - live, 1);
    if (::testing::Test::HasFailure()) return;
  }
}
}  // namespace
