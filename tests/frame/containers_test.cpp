// The generated container pattern on the energy ports and streams:
// construction and registration, identity, copies, exports, and the
// equation protocol's positions, groups and assignments.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "frame/exports.h"
#include "hlxexp/memory.h"
#include "streams/energy_streams.h"
#include "support/fresh_library.h"
#include "support/offered.h"

namespace {

// ContainedObjects supplies the order, so comparing this list with an expected one checks the
// registration order as well as the names.
std::vector<std::string> Names(QV_Containable& c) {
  std::vector<std::string> names;
  for (QV_Type* t : c.ContainedObjects()) names.emplace_back(t->Name());
  return names;
}

TEST(Container, RegistersMembersInOrderWithDirectionsAndHostPortTypes) {
  QV_WORKSTREAM s;
  EXPECT_EQ(Names(s), (std::vector<std::string>{"IN_WS", "OUT_WS", "W", "SPEED"}));
  // One row for each registered member, in the same order as the names above. hostPortCalls is how
  // often the member was asked for a host port type: 1 for the two ports, 0 for the plain
  // variables.
  struct Row {
    QV_Type* member;
    const char* description;
    QV_Direction direction;
    int hostPortCalls;
  } rows[] = {{&s.IN_WS, "Input, (Optional)", QV_DIRINPUT, 1},
              {&s.OUT_WS, "Output, (Optional)", QV_DIROUTPUT, 1},
              {&s.W, "Power", QV_DIRNONE, 0},
              {&s.SPEED, "Driver speed", QV_DIRNONE, 0}};
  for (const Row& r : rows) {
    EXPECT_EQ(r.member->Owner(), &s);
    EXPECT_STREQ(r.member->Description(), r.description);
    EXPECT_EQ(r.member->Direction(), r.direction);
    EXPECT_EQ(r.member->HostPortTypeCalls(), r.hostPortCalls);
  }
  EXPECT_EQ(s.IN_WS.HostPortType(), QV_HOSTPORTENERGY);
  // A port is a container of its own: CONNECTED comes first, then the variables it carries. A heat
  // port below has only Q after CONNECTED.
  EXPECT_EQ(Names(s.IN_WS), (std::vector<std::string>{"CONNECTED", "W", "SPEED"}));
  QV_HEATSTREAM h;
  EXPECT_EQ(Names(h), (std::vector<std::string>{"IN_HS", "OUT_HS", "Q"}));
  EXPECT_EQ(Names(h.OUT_HS), (std::vector<std::string>{"CONNECTED", "Q"}));
}

TEST(Container, ConstructNowFalseLeavesOwnMembersUnregisteredUntilConstruct) {
  QV_WORKPORT port(false);
  EXPECT_TRUE(Names(port).empty());
  EXPECT_EQ(port.W.SystemAttributeInitializations(), 1) << "members are always built now";
  // Construct does the registration that the false flag held back, and the result is the same
  // list, in the same order, as a port registered by its constructor.
  port.Construct();
  EXPECT_EQ(Names(port), (std::vector<std::string>{"CONNECTED", "W", "SPEED"}));

  // The flag stops at the stream itself and is not handed down to its ports. The stream lists
  // nothing, yet IN_WS already lists CONNECTED, W and SPEED.
  QV_WORKSTREAM stream(false);
  EXPECT_TRUE(Names(stream).empty());
  EXPECT_EQ(Names(stream.IN_WS).size(), 3u) << "a member registers its own members";
}

TEST(Container, IdentityAndDerivation) {
  QV_WORKSTREAM w;
  QV_HEATPORT hp;
  EXPECT_STREQ(QV_WORKSTREAM::QV_ContainerId(), "Model WORKSTREAM\tV7.0");
  EXPECT_STREQ(w.QV_DefaultDESCRIPTION(), "Model WORKSTREAM\tV7.0");
  EXPECT_STREQ(QV_HEATPORT::QV_ContainerId(), "Port HEATPORT\tV7.0");
  // An identity matches when the whole text agrees apart from letter case, tab and version
  // included, so "WORKSTREAM" and "Model WORKSTREAM" both fail. The identity of a generic base
  // matches too, which is why a work stream answers true for GENERICSTREAM but false for its
  // sibling HEATSTREAM.
  struct Case {
    QV_Type* object;
    const char* identity;
    bool derives;
  } cases[] = {
      {&w, "Model WORKSTREAM\tV7.0", true},     {&w, "model workstream\tv7.0", true},
      {&w, "MODEL WORKSTREAM\tV7.0", true},     {&w, "WORKSTREAM", false},
      {&w, "Model WORKSTREAM", false},          {&w, "Model HEATSTREAM\tV7.0", false},
      {&w, "Model GENERICSTREAM\tV7.0", true},  {&hp, "port heatport\tV7.0", true},
      {&hp, "Port WORKPORT\tV7.0", false},      {&hp, "Port GENERICPORT\tV7.0", true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.object->ContainerDerivesFrom(c.identity), c.derives) << c.identity;
}

TEST(Container, CopyAssignmentCopiesValuesAndCountersButNotIdentity) {
  QV_WORKSTREAM a, b;
  // pa is declared after a and so is destroyed first, while the stream it refers to still exists.
  hlx::Problem pa(&a);  // the problem only borrows a (one reference added, one released)
  a.AddRef();
  ASSERT_EQ(pa.Build(), 0);
  a.W.SetValue(7);
  b = a;
  EXPECT_EQ(b.W.fv(), 7);
  // b was never built, so its group base and the counts of 4 equations and 8 Jacobian entries can
  // only have come through the assignment.
  EXPECT_EQ(b.m_GroupBase, a.m_GroupBase);
  EXPECT_EQ(b.m_LocalEqnCount, 4);
  EXPECT_EQ(b.m_LocalNZCount, 8);
  EXPECT_EQ(b.W.Owner(), &b) << "members stay registered with their own container";
  EXPECT_STREQ(b.W.Name(), "W");
}

TEST(Exports, FactoriesCompatibilityAndPropertyInformation) {
  auto library = brindle::testing::LoadFreshLibrary();
  // Collects the address each type's PropertyInfo export returns. The size check after the loop
  // then fails if two types share one integer.
  std::set<int*> infos;
  std::vector<std::string> offered = brindle::testing::OfferedTypeNames();
  for (const std::string& type : offered) {
    SCOPED_TRACE(type);
    std::string t = type;
    auto* compatibility = static_cast<const int*>(library->Symbol("_Compatibility" + t));
    auto* jacData = static_cast<const int*>(library->Symbol("_JacData" + t));
    ASSERT_NE(compatibility, nullptr);
    EXPECT_EQ(*compatibility, 6);
    // The two exports must be adjacent integers, since the second is expected exactly one int past
    // the first.
    EXPECT_EQ(jacData, compatibility + 1) << "_JacData follows _Compatibility directly";
    auto info = brindle::testing::Export<int* (*)()>(*library, ("" + t + "PropertyInfo").c_str());
    ASSERT_NE(info, nullptr);
    // Two calls must give the same address, so the integer has to outlive the call, and its value
    // is 0.
    EXPECT_EQ(info(), info());
    EXPECT_EQ(*info(), 0);
    infos.insert(info());

    QV_ModelType* first = library->Create(type);
    QV_ModelType* second = library->Create(type);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    // AddRef returning 2 proves that the factory's own reference was the first. From here the test
    // holds two on this object, hence two releases for first and one for second.
    EXPECT_EQ(first->AddRef(), 2u) << "a factory hands out one reference";
    // The prefix of the expected identity depends on the object's class: "Structure " for types
    // derived from QV_StructureType, "Model " for the rest.
    const char* kind = dynamic_cast<QV_StructureType*>(first) != nullptr ? "Structure " : "Model ";
    EXPECT_STREQ(first->QV_DefaultDESCRIPTION(), (kind + t + "\tV7.0").c_str());
    first->Release();
    first->Release();
    second->Release();
  }
  EXPECT_EQ(infos.size(), offered.size());
  // Sorting the expected names means OfferedTypes must itself return them in sorted order, as its
  // result is compared untouched.
  std::sort(offered.begin(), offered.end());
  EXPECT_EQ(library->OfferedTypes(), offered);
}

TEST(Exports, FactoryUnderAllocationFailureBuildsNothing) {
  auto library = brindle::testing::LoadFreshLibrary();
  library->Create("WORKSTREAM")->Release();  // builds the static defaults, kept until unload
  // The baseline is taken only after the warm-up object is gone. Taken earlier, it would miss the
  // static defaults, and the comparisons below would report them as leaked.
  long live = hlx::LiveAllocations();
  // The armed failure is used up by the next Create, which has to return null and give back
  // whatever it had taken. The Create after that succeeds without any reset.
  hlx::FailAllocationAfter(1);
  EXPECT_EQ(library->Create("WORKSTREAM"), nullptr);
  EXPECT_EQ(hlx::LiveAllocations(), live);
  QV_ModelType* made = library->Create("WORKSTREAM");
  ASSERT_NE(made, nullptr);
  made->Release();
  EXPECT_EQ(hlx::LiveAllocations(), live) << "the released stream went back to the host allocator";
}

// Fixture with a built work stream whose variables hold known values. The stream comes from new
// and is handed to the problem, with no delete here; it is declared before the problem because the
// problem's initialiser uses it.
struct Protocol : ::testing::Test {
  QV_WORKSTREAM* stream = new QV_WORKSTREAM(true);
  hlx::Problem problem{stream};
  int b = 0;
  void SetUp() override {
    ASSERT_EQ(problem.Build(), 0) << problem.Error();
    // The group base is known only once Build has run, so tests express group numbers relative to
    // b.
    b = stream->m_GroupBase;
    // The values make the residuals easy to tell apart: the first is 5 - 3 = 2, the last is 3000 -
    // 3600 = -600, and the middle two compare equal values and give 0.
    double values[] = {5, 3, 5, 3600, 3600, 3000};
    QV_REALVARIABLE* vars[] = {&stream->W, &stream->IN_WS.W, &stream->OUT_WS.W,
                               &stream->SPEED, &stream->IN_WS.SPEED, &stream->OUT_WS.SPEED};
    for (int i = 0; i < 6; ++i) vars[i]->SetValue(values[i]);
  }
};

TEST_F(Protocol, PositionsFollowTheBaseAndTheGroupAsked) {
  // Marks entries that must stay unwritten; no expected residual or derivative equals -99.
  const double x = -99;
  // The end position moves on by 4 residuals and 8 derivatives whichever group is asked for; the
  // group only selects what is written. Group 3 at position 10 writes residual 12 and derivatives
  // 14 and 15, two per equation, and still returns 14 and 18.
  struct Case {
    int group;  // relative to the group base; -1: no group of this model
    int pos;
    std::vector<double> residuals;  // from position pos
    int residualEnd;
    std::vector<double> jacobian;  // from position pos
    int jacobianEnd;
  } cases[] = {
      {0, 10, {2, 0, 0, -600}, 14, {1, -1, 1, -1, 1, -1, 1, -1}, 18},
      {3, 10, {x, x, 0, x}, 14, {x, x, x, x, 1, -1, x, x}, 18},
      {1, 0, {2, x, x, x}, 4, {1, -1, x, x, x, x, x, x}, 8},
      {-1, 10, {x, x, x, x}, 14, {x, x, x, x, x, x, x, x}, 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("group " + std::to_string(c.group) + " at " + std::to_string(c.pos));
    // 0 is passed on as it is and selects every group. A negative entry becomes b + 1000, which
    // belongs to no equation of this stream, and other entries count from the base.
    int group = c.group == 0 ? 0 : c.group < 0 ? b + 1000 : b + c.group;
    std::vector<double> r(32, x), j(32, x);
    EXPECT_EQ(stream->Residuals(r.data(), group, c.pos), c.residualEnd);
    EXPECT_EQ(stream->Jacobian(j.data(), group, c.pos), c.jacobianEnd);
    EXPECT_EQ(std::vector<double>(r.begin() + c.pos, r.begin() + c.pos + 4), c.residuals);
    EXPECT_EQ(std::vector<double>(j.begin() + c.pos, j.begin() + c.pos + 8), c.jacobian);
    // Entries still holding the marker plus the entries expected to be written must make up the
    // whole buffer. For group 3 that is 31 + 4 - 3 = 32.
    EXPECT_EQ(std::count(r.begin(), r.end(), x) + static_cast<long>(c.residuals.size()) -
                  std::count(c.residuals.begin(), c.residuals.end(), x),
              32)
        << "nothing written outside";
  }
}

TEST_F(Protocol, NegativeBasePositionIsReturnedUnchanged) {
  std::vector<double> r(8, 0.0);
  // The position comes back as it went in, without the usual advance by 4 or 8, and the shared
  // buffer stays untouched by both calls.
  EXPECT_EQ(stream->Residuals(r.data(), 0, -3), -3);
  EXPECT_EQ(stream->Jacobian(r.data(), 0, -5), -5);
  EXPECT_EQ(r, std::vector<double>(8, 0.0));
}

TEST_F(Protocol, SetUpCountsGroupsAndNamesEquations) {
  EXPECT_EQ(stream->m_LocalEqnCount, 4);
  EXPECT_EQ(stream->m_LocalNZCount, 8);
  std::vector<std::string> labels;
  for (const auto& row : problem.Rows()) labels.push_back(row.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"QV_Eqn1", "QV_Eqn2", "QV_Eqn3", "QV_Eqn4"}));
  // Groups are numbered from one past the base, one for each equation, so the base itself is not a
  // group of this stream.
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(problem.Rows()[static_cast<std::size_t>(k - 1)].group, b + k);
  // A later set-up reads the group base afresh.
  QV_ModelType::m_stLastGroup = 40;
  // The last group number is a static shared by all models. Starting from 40, the stream takes 40
  // as its base and its four groups 41 to 44, leaving the counter at 44 for the next model.
  stream->BeginSetUp();
  EXPECT_EQ(stream->SetUpEquations(), 4);
  EXPECT_EQ(stream->m_GroupBase, 40);
  EXPECT_EQ(QV_ModelType::m_stLastGroup, 44);
}

TEST(Ports, HaveNoEquationsAndPassPositionsThrough) {
  QV_WORKPORT port;
  port.BeginSetUp();
  EXPECT_EQ(port.SetUpEquations(), 0);
  EXPECT_EQ(port.m_LocalEqnCount, 0);
  int* rows = nullptr;
  int* cols = nullptr;
  EXPECT_EQ(port.JacPattern(rows, cols, nullptr), 0);
  EXPECT_EQ(port.m_LocalNZCount, 0);
  double r[1] = {7};
  // With no equations there is nothing to advance over, so the position returns unchanged for
  // group 0 and for specific groups alike.
  for (int group : {0, 3, 1000}) {
    EXPECT_EQ(port.Residuals(r, group, 6), 6);
    EXPECT_EQ(port.Jacobian(r, group, 9), 9);
  }
  EXPECT_EQ(r[0], 7);
  EXPECT_EQ(port.ExecuteAssignments(5, 1), 0);
}

struct Assigned {
  bool inletConnected, outletConnected;
  int spec;          // of W and SPEED
  int specStatement; // statement number that set W's specification
};

// Statement 1 sets SPEED to 3600 in every case. Without an inlet, statements 2 and 3 then fix W
// and SPEED; with one, statements 4 and 5 free them. The outlet makes no difference.
TEST(Assignments, WorkStreamFixesItsVariablesOnlyWithoutAnInlet) {
  for (Assigned a : {Assigned{false, false, QV_SPECFIXED, 2}, Assigned{false, true, QV_SPECFIXED, 2},
                     Assigned{true, false, QV_SPECFREE, 4}, Assigned{true, true, QV_SPECFREE, 4}}) {
    SCOPED_TRACE(std::string("inlet ") + (a.inletConnected ? "connected" : "free") + ", outlet " +
                 (a.outletConnected ? "connected" : "free"));
    QV_WORKSTREAM s;
    if (a.inletConnected) s.IN_WS.Connect();
    if (a.outletConnected) s.OUT_WS.Connect();
    EXPECT_EQ(s.ExecuteAssignments(7, 3), 0);
    EXPECT_EQ(s.SPEED.fv(), 3600);
    EXPECT_EQ(s.SPEED.AssignedStatement(), 1);
    EXPECT_EQ(s.SPEED.AssignedLevel(), 7u);
    EXPECT_EQ(s.SPEED.AssignedContext(), 3u);
    EXPECT_EQ(s.W.SPEC().Spec(), a.spec);
    EXPECT_EQ(s.SPEED.SPEC().Spec(), a.spec);
    EXPECT_EQ(s.W.SPEC().AssignedStatement(), a.specStatement);
    EXPECT_EQ(s.SPEED.SPEC().AssignedStatement(), a.specStatement + 1);
    EXPECT_EQ(s.W.fv(), 10) << "W keeps its default";
    EXPECT_EQ(s.IN_WS.SPEED.fv(), 5000) << "port variables keep their type's default";
  }
  // A heat stream has only Q to specify and no value statement before it, so its numbers start at
  // 1 for fixed and 2 for free.
  for (bool connected : {false, true}) {
    QV_HEATSTREAM h;
    if (connected) h.IN_HS.Connect();
    h.ExecuteAssignments(1, 1);
    EXPECT_EQ(h.Q.SPEC().Spec(), connected ? QV_SPECFREE : QV_SPECFIXED);
    EXPECT_EQ(h.Q.SPEC().AssignedStatement(), connected ? 2 : 1);
  }
}

TEST(Assignments, UserValuesOutrankTheModelsOwn) {
  QV_WORKSTREAM* s = new QV_WORKSTREAM;
  hlx::Problem problem(s);
  std::string error;
  ASSERT_EQ(problem.Build(), 0);
  ASSERT_TRUE(problem.SetValue("SPEED", "3100", &error)) << error;
  ASSERT_TRUE(problem.SetValue("W.SPEC", "Free", &error)) << error;
  // Building again must not undo the user's entries: SPEED stays 3100 instead of 3600, and W stays
  // free although the unconnected inlet would fix it. SPEED's specification was not set by the
  // user, so the model still fixes it.
  ASSERT_EQ(problem.Build(), 0);
  EXPECT_EQ(s->SPEED.fv(), 3100);
  EXPECT_EQ(s->W.SPEC().Spec(), QV_SPECFREE);
  EXPECT_EQ(s->SPEED.SPEC().Spec(), QV_SPECFIXED);
  // Each refusal has its own cause: a value that is no number, a name the model does not have, and
  // a word that is no specification.
  EXPECT_FALSE(problem.SetValue("SPEED", "fast", &error));
  EXPECT_FALSE(problem.SetValue("NOPE", "1", &error));
  EXPECT_FALSE(problem.SetValue("W.SPEC", "Loose", &error));
}

}  // namespace
