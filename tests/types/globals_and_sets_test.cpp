/*
 * Checks how global links, internal index sets, set helpers and set arrays behave, mostly on the
 * parameter fixture, and that the catalogue of globals holds the values listed here. A link
 * resolves by name to an object shared between models, so some tests hold a guard that releases
 * the globals when they end. Several tests compare the host's count of live allocations before and
 * after; they first build the static defaults, which stay until unload and would otherwise look
 * like a leak. The fixture is also run with each host allocation failed in turn.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "fixtures/parameters_fixture.h"
#include "hlxexp/global.h"
#include "hlxexp/session.h"
#include "support/allocation.h"

namespace {

// Copies the set into a vector so that a test can compare contents and order in one expectation;
// the index is zero-based, and an empty set gives an empty vector.
std::vector<int> Integers(const XJValue& set) {
  std::vector<int> out;
  for (int i = 0; i < set.SetSize(); ++i) out.push_back(set.Integer(i));
  return out;
}

// Releases the globals a test made.
struct Globals {
  // A destructor, so it also runs when a failed ASSERT returns from the test early; otherwise one
  // test's global values would still be there for the next.
  ~Globals() { hlx::ReleaseGlobals(); }
};

TEST(GlobalLinks, AValueSetThroughOneLinkIsSeenThroughEveryOther) {
  // Declared before the models and so destroyed after them: the globals are released only when
  // both models' links are gone.
  Globals cleanup;
  QV_PARAMFIXTURE one, two;
  // 7200 differs from the 3600 the catalogue gives this global, so a reading of 7200 below cannot
  // be the default.
  QV_Value user = QV_Value::User(XJValue(7200.0));
  ASSERT_EQ((*one.GLOBALTIMESCALER).Assign(&user), QV_ASSIGNED);
  EXPECT_EQ(&*one.GLOBALTIMESCALER, &*two.GLOBALTIMESCALER);
  EXPECT_EQ((*two.GLOBALTIMESCALER).fv(), 7200.0);
  // The model reads it through its own link into its own property.
  two.ExecuteAssignments(100, 1);
  // The value has gone from the user through the link of one to the shared global, and from there
  // through the link of two into the property of two.
  EXPECT_EQ((*two.TIMESCALER).fv(), 7200.0);

  // Names are compared ignoring case; a link not registered resolves to
  // nothing.
  QV_Global<QV_TIMESCALERPARAMETER> other;
  EXPECT_EQ(other.GlobalLink(), nullptr);
  // Registration gives the link the name it is resolved by. The mixed case must reach the same
  // object as the fixture's own link, not make a second global.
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
  // The first contained object is an ordinary property, although both links were registered before
  // it.
  EXPECT_STREQ(model.ContainedObjects().front()->Name(), "FLASHBASIS");

  // The order the build checks: letters folded to lower case, so an
  // underscore stands before a letter.
  using brindle::MemberName;
  // In ASCII the underscore is 95, between 'F' at 70 and 'f' at 102. Folding to upper case would
  // therefore put CISFLOW_SCALE first and turn this order round.
  EXPECT_LT(brindle::CompareGlobalNames("CIS_FLOW_SCALE", "CISFLOW_SCALE"), 0);
  // The flag tells a global from an ordinary member, and a null name ends the list. The three
  // lists are one in order, one with its globals swapped, and one with a global after an ordinary
  // member.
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
  // Taken after the defaults are built, so that the equality at the end counts only what the links
  // made.
  long live = hlx::LiveAllocations();
  {
    Globals cleanup;
    QV_Global<QV_REALPARAMETER> limit;
    limit.AddProperty(&owner, "P_MAX", "Pressure upper limit (bar)", QV_DIRNONE, false);
    {
      // The block confines the failure to this one look. The null answer must not be remembered,
      // or the link could not resolve once memory is there again.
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
    // Shows that the globals are counted at all; without this the equality after the block could
    // hold for want of anything to free.
    EXPECT_GT(hlx::LiveAllocations(), live);
  }
  EXPECT_EQ(hlx::LiveAllocations(), live);  // freed through the library
}

TEST(GlobalCatalogue, NamesEveryGlobalOnceWithItsTypeAndValue) {
  namespace g = brindle::globals;
  // The macro turns each link type into its own name as text, because a catalogue row stores its
  // type as text too.
  const std::set<std::string> linkTypes = {
#define LINK_TYPE(T) #T,
      BRINDLE_GLOBAL_LINK_TYPES(LINK_TYPE)
#undef LINK_TYPE
  };
  // Links compare names ignoring case, so two rows that differ only in case would name one global.
  // Folding before the insert makes such a pair fail here.
  std::set<std::string> folded;
  for (const brindle::GlobalRow& row : g::kCatalogue) {
    std::string name = row.name;
    // The cast to unsigned char matters because tolower is undefined for a negative char.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(folded.insert(name).second) << row.name;
    EXPECT_EQ(linkTypes.count(row.type), 1u) << row.name;
  }
  // A global added to or taken from the catalogue changes this number, and needs the same change
  // in the value tables of the last test.
  EXPECT_EQ(folded.size(), 89u);

  // Members stand in text order and are indexed from 0: ELEM1 is 0, ELEM10 to ELEM19 are 1 to 10,
  // ELEM2 is 11 and ELEM20 is 12.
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
  // Two assignments by the same statement: 1..0 in the first pass, which is empty, then 1..2 once
  // NRXN is 2.
  EXPECT_EQ(model.QV_SIZES_SET1.AssignmentCount(), 2);
  EXPECT_EQ(model.QV_SIZES_SET1.AssignedStatement(), 3);  // one number in both passes
  EXPECT_EQ(model.NRXN.AssignedStatement(), 4);
  // Brings the array into line with its set before the elements are counted.
  model.SetDims();
  EXPECT_EQ(model.SIZES.ContainedObjects().size(), 2u);

  // A user's count prevails over the model's, and the sets follow it.
  QV_Value user = QV_Value::User(XJValue(5));
  // Statement 4 gave NRXN the value 2 in the run above; the user's 5 must outlast the next run.
  ASSERT_EQ(model.NRXN.Assign(&user), QV_ASSIGNED);
  model.ExecuteAssignments(100, 2);
  EXPECT_EQ(Integers(model.QV_SIZES_SET1.v()), (std::vector<int>{1, 2, 3, 4, 5}));
  // The array has grown from two to five elements within the run, with no further call of SetDims
  // here.
  EXPECT_EQ(model.SIZES.ContainedObjects().size(), 5u);
}

TEST(SetHelpers, MembershipIgnoresCaseAndCountsAreOfSetsOnly) {
  // A quote ends each element in the stored text, the last one included.
  const QV_StrSetValue keys("WATER\"METHANOL\"");
  EXPECT_NE(brindle::StringInSet("water", keys), 0);
  // "ethanol" is the tail of METHANOL, so a search for a substring would wrongly find it; only a
  // whole element counts.
  EXPECT_EQ(brindle::StringInSet("ethanol", keys), 0);
  EXPECT_EQ(brindle::StringInSet(nullptr, keys), 0);
  EXPECT_EQ(brindle::SetElementCount(keys), 2);
  // The range 1..0 is an empty set. The plain text on the next line is no set, so it counts 0 and
  // not 1.
  EXPECT_EQ(brindle::SetElementCount(QV_IntSetValue(1, 0)), 0);
  EXPECT_EQ(brindle::SetElementCount(XJValue("WATER")), 0);
}

TEST(SetArrays, ElementsAreHostSetsMadeAndFreedByTheLibrary) {
  {
    brindle::ArrayI<QV_STRINGSET> reactants;
    brindle::testing::FailingAllocation fail(1);
    // A failed allocation is answered with null, not with an exception.
    EXPECT_EQ(reactants.NewElement(), nullptr);
  }
  long live = hlx::LiveAllocations();  // (the failure's message may keep the print buffer)
  {
    QV_STRINGSET reactions;
    brindle::ArrayS<QV_INTEGERSET> rxnset;
    brindle::ArrayI<QV_STRINGSET> reactants;
    QV_INTEGERSET numbers;
    // The arrays are tied to their index sets while these are still empty; the elements follow
    // from the assignments below.
    rxnset.SetDim(reactions);
    reactants.SetDim(numbers);
    QV_Value names(QV_StrSetValue("R1\"R2\""), 1u, 100u, 1);
    QV_Value range(QV_IntSetValue(1, 3), 1u, 100u, 2);
    ASSERT_EQ(reactions.Assign(&names), QV_ASSIGNED);
    ASSERT_EQ(numbers.Assign(&range), QV_ASSIGNED);
    // The set holds R2 and the element is asked for as r2, so access by text ignores case as well.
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
  // The name matches but the kind does not, so the link stays null and never refers to a parameter
  // of another type.
  EXPECT_EQ(wrongKind.ExternalLink(), nullptr);
}
}  // namespace


namespace {
// Every host allocation of a run of the parameter fixture failed in turn:
// each run answers a failure or succeeds, never crashes, and leaves nothing
// behind; the next run succeeds.
TEST(ParameterFixture, EveryFailedHostAllocationAnswersAFailureAndLeavesNothing) {
  // One whole life of a model: made, built and dropped. It answers -1 when the model itself could
  // not be made, and otherwise the result of the build, where 0 is success.
  auto run = [] {
    QV_PARAMFIXTURE* model = brindle::NewInstance<QV_PARAMFIXTURE>();
    if (model == nullptr) return -1;
    // This reference covers the making of the problem. After the release the model lives by the
    // problem's hold on it, so both are gone when the lambda returns and a count taken afterwards
    // shows what was left behind.
    model->AddRef();
    hlx::Problem problem(model);
    model->Release();
    return problem.Build();
  };
  ASSERT_EQ(run(), 0);  // builds the static defaults, kept until unload
  const long live = hlx::LiveAllocations();
  // The second run is the measured one: with the defaults already built, its number of allocation
  // calls is what a repeated run needs, and the loop fails each of them once.
  const long start = hlx::AllocationCalls();
  ASSERT_EQ(run(), 0);
  const long calls = hlx::AllocationCalls() - start;
  ASSERT_EQ(hlx::LiveAllocations(), live);
  for (long n = 1; n <= calls; ++n) {
    SCOPED_TRACE("host allocation " + std::to_string(n) + " of " + std::to_string(calls) + " fails");
    {
      brindle::testing::FailingAllocation fail(n);
      // The result is ignored, since a run may either report the failure or get by without that
      // allocation; what matters is that it returns.
      run();
    }
    // A clean run straight afterwards shows that the failure left no damaged shared state behind.
    EXPECT_EQ(run(), 0);
    // (A message about a failure may keep the print facility's buffer.)
    EXPECT_LE(hlx::LiveAllocations() - live, 1);
    // Stops at the first allocation that fails the checks, since later rounds could repeat the
    // same report many times.
    if (::testing::Test::HasFailure()) return;
  }
}
// Every global's value as the catalogue tables give it, by kind, each name
// once; the sets in their stored order.
TEST(GlobalCatalogue, EveryGlobalHoldsItsTableValue) {
  using Kind = brindle::GlobalValue::Kind;
  const std::vector<std::pair<const char*, const char*>> texts = {
      {"GLOBALFLASHBASIS", "Equation"}, {"GLOBALPROPDAMPING", "Off"},     {"GLOBALPROPMODE", "Rigorous"},
      {"GLOBALLLSTABILITYCHECK", "On"}, {"WATERID", "Water"},             {"GLOBALSTREAMCLASS", "CONVEN"},
      {"DISTRIBUTION", "Off"},          {"DISTTYPE", "MWD"},              {"POLYMERSTREAMATTS", "No"}};
  // These are compared exactly, not to a tolerance, so each literal must be the same double as the
  // one in the catalogue.
  const std::vector<std::pair<const char*, double>> reals = {
      {"GLOBALFLASHSMOOTHTOL", 1e-6}, {"P_MAX", 500},        {"P_MIN", 1e-5},        {"T_MAX", 1995},
      {"T_MIN", -214},                {"MWW", 18.01528},     {"GLOBALTIMESCALER", 3600}, {"R", 8.31433},
      {"C_TO_K", 273.15},             {"HR_TO_S", 3600},     {"BAR_TO_N_M2", 100000}, {"GJ_TO_KJ", 1000000},
      {"KMOLE_TO_MOLE", 1000},        {"UPDATEVERSION", 13.2}, {"GLOBALMAX_SITES", 1},
      {"ASEFLOW_SCALE", 1e-9},   {"CIONFLOW_SCALE", 1e-9}, {"DSEFLOW_SCALE", 1e-9},  {"P0FLOW_SCALE", 1e-9},
      {"PT0FLOW_SCALE", 1e-9},   {"ASSFLOW_SCALE", 1e-6},  {"CDSFLOW_SCALE", 1e-6},  {"CISFLOW_SCALE", 1e-6},
      {"CPSFLOW_SCALE", 1e-6},   {"CVSFLOW_SCALE", 1e-6},  {"DSSFLOW_SCALE", 1e-6},  {"FRAGFLOW_SCALE", 1e-6},
      {"LEFLOW_SCALE", 1e-6},    {"LSFLOW_SCALE", 1e-6},   {"ASSMOM_SCALE", 0.001},  {"CIS_FLOW_SCALE", 0.001},
      {"DSSMOM_SCALE", 0.001},   {"HTHFLOW_SCALE", 0.001}, {"LCB_SCALE", 0.001},     {"LSMOM_SCALE", 0.001},
      {"SATFLOW_SCALE", 0.001},  {"SCB_SCALE", 0.001},     {"SFLOW_SCALE", 0.001},   {"TDBFLOW_SCALE", 0.001},
      {"TRANSFLO_SCALE", 0.001}, {"XFLOW_SCALE", 0.001},   {"ZMOM_SCALE", 0.001},    {"ASTMOM_SCALE", 1000},
      {"DSTMOM_SCALE", 1000},    {"LSTMOM_SCALE", 1000},   {"TMOM_SCALE", 1000},     {"SMOM_SCALE", 1}};
  const std::vector<std::pair<const char*, int>> integers = {
      {"NINTERVALSCI", 10}, {"NINTERVALSNC", 10}, {"NPTSMWD", 100}, {"UPPER", 100000}};
  const std::vector<std::pair<const char*, bool>> logicals = {{"GLOBALPDRIVEN", false}, {"GLOBALRFLOW", false}};
  // Compared element by element, so the right members in another order fail too.
  const std::vector<std::pair<const char*, std::vector<std::string>>> sets = {
      {"MONSET", {}},
      {"CAUSRATTS", {"ELEM1", "ELEM10", "ELEM2", "ELEM3", "ELEM4", "ELEM5", "ELEM6", "ELEM7", "ELEM8", "ELEM9"}},
      {"GENANALATTS", {"ELEM1", "ELEM10", "ELEM11", "ELEM12", "ELEM13", "ELEM14", "ELEM15", "ELEM16", "ELEM17",
                       "ELEM18", "ELEM19", "ELEM2", "ELEM20", "ELEM3", "ELEM4", "ELEM5", "ELEM6", "ELEM7", "ELEM8",
                       "ELEM9"}},
      {"PROXANALATTS", {"ASH", "FC", "MOISTURE", "VM"}},
      {"SULFANALATTS", {"ORGANIC", "PYRITIC", "SULFATE"}},
      {"ULTANALATTS", {"ASH", "CARBON", "CHLORINE", "HYDROGEN", "NITROGEN", "OXYGEN", "SULFUR"}},
      {"STREAMCLASSSET", {"CONVEN", "MCINCPSD", "MIXCINC", "MIXCIPSD", "MIXCISLD", "MIXNC", "MIXNCPSD"}},
      {"ATTSET", {"FRAGFLOW", "HTHFLOW", "LCB", "LSMOM", "SCB", "SMOM", "TMOM", "ZMOM"}},
      {"CATATTSET", {"CDSFLOW", "CPSFLOW"}},
      {"CATSITEATTSET", {"CIONFLOW", "CISFLOW", "CVSFLOW", "P0FLOW", "PT0FLOW"}},
      {"SEGATTSET", {"CIS-FLOW", "LEFLOW", "LSFLOW", "SFLOW", "TDBFLOW", "TRANSFLO", "XFLOW"}},
      {"SITEATTSET", {"ASSMOM", "ASTMOM", "DSSMOM", "DSTMOM", "LSSMOM", "LSTMOM", "SATFLOW", "SLCB", "SSCB", "SSMOM",
                      "STMOM", "SZMOM"}},
      {"SITESEGATTSET", {"ASEFLOW", "ASSFLOW", "DSEFLOW", "DSSFLOW", "LSEFLOW", "LSSFLOW", "SSFLOW"}}};
  // For these only the kind is checked, as there is no fixed value to compare.
  const std::vector<const char*> computed = {
      "CAUSR1COMPS", "CAUSR2COMPS", "CAUSR3COMPS", "CAUSR4COMPS",  "CAUSR5COMPS",   "CAUSRACOMPS", "CAUSRBCOMPS",
      "CAUSRCCOMPS", "CAUSRDCOMPS", "CAUSRECOMPS", "GENANALCOMPS", "PROXANALCOMPS", "SULFANALCOMPS", "ULTANALCOMPS"};

  std::set<std::string> listed;
  // Finds a row by its exact name and notes the name as listed. The value is returned only if its
  // kind is the expected one, so a caller reads just the field that fits; otherwise the failure is
  // recorded and null makes the caller skip the comparison.
  auto row = [&](const char* name, Kind kind) -> const brindle::GlobalValue* {
    EXPECT_TRUE(listed.insert(name).second) << name << " listed twice here";
    for (const brindle::GlobalRow& r : brindle::globals::kCatalogue)
      if (std::string(r.name) == name) {
        EXPECT_EQ(r.value.kind, kind) << name;
        return r.value.kind == kind ? &r.value : nullptr;
      }
    // Records the failure without leaving the test, so the remaining names are still checked.
    ADD_FAILURE() << name << " is not in the catalogue";
    return nullptr;
  };
  for (const auto& [name, text] : texts)
    if (auto* v = row(name, Kind::Text)) {
      EXPECT_STREQ(v->text, text) << name;
    }
  for (const auto& [name, real] : reals)
    if (auto* v = row(name, Kind::Real)) {
      EXPECT_EQ(v->real, real) << name;
    }
  for (const auto& [name, integer] : integers)
    if (auto* v = row(name, Kind::Integer)) {
      EXPECT_EQ(v->integer, integer) << name;
    }
  for (const auto& [name, logical] : logicals)
    if (auto* v = row(name, Kind::Logical)) {
      EXPECT_EQ(v->logical, logical) << name;
    }
  for (const auto& [name, members] : sets)
    if (auto* v = row(name, Kind::Set)) {
      const QV_StrSetValue set(v->text);
      std::vector<std::string> got;
      for (int i = 0; i < set.SetSize(); ++i) got.emplace_back(set.String(i));
      EXPECT_EQ(got, members) << name;
    }
  for (const char* name : computed) row(name, Kind::Computed);
  // Closes the check in the other direction: every name here was found in the catalogue, and equal
  // counts mean that no row is left out. The tables give 9 texts, 47 reals, 4 integers, 2
  // logicals, 13 sets and 14 computed, 89 in all.
  EXPECT_EQ(listed.size(), std::size(brindle::globals::kCatalogue)) << "a global without its value here";
}

}  // namespace
