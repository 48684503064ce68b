// The material port family: registration along the chain, the default
// assignments of each level, identities and the multiports over them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ports/material_ports.h"
#include "ports/multiports.h"
#include "support/allocation.h"

namespace {

// Keeps the order in which ContainedObjects hands the members out, so comparing two such lists
// checks registration order as well as membership.
std::vector<std::string> Names(QV_Containable& c) {
  std::vector<std::string> names;
  for (QV_Type* t : c.ContainedObjects()) names.emplace_back(t->Name());
  return names;
}

// Gives a port its component list (a stored list text) and dimensions it.
void UseComponents(QV_GENERICPORT& port, const char* stored) {
  // In a stored list text each member ends with a double quote, so A"B"C" holds three components
  // and an empty text holds none.
  QV_Value value(QV_StrSetValue(stored), 1);
  port.ComponentList.Assign(&value);
  port.SetDims();
}
// Leaves out the SetDims call that UseComponents makes, so a test can assign several sets and then
// dimension the port once over all of them.
void AssignSet(QV_Set& set, const QV_SetValue& members) {
  QV_Value value(members, 1);
  set.Assign(&value);
}

// The members that the polymer and the extended ports have in common, in registration order. The
// vectors are compared element by element, so moving a name here breaks both expectations.
const std::vector<std::string> kMaterialChain = {"CONNECTED", "F", "Z", "T", "P", "H", "V", "AV"};

// Both ports end up with AVREV, TREV, HREV and ZREV, but by different routes: in the polymer port
// they follow all the polymer members, in the extended port they come straight after the common
// chain and before EXTRA.
TEST(MaterialPorts, RegisterTheirBasesMembersFirstThenTheirOwn) {
  std::vector<std::string> polymer = kMaterialChain;
  for (const char* n : {"SLIP", "SEGMENTS", "SITES", "ATTS", "SEGATTS", "SITEATTS", "SITESEGATTS", "CATATTS",
                        "CATSITEATTS", "POLSCALAR", "POLSEG", "POLSITE", "POLSITESEG", "CATSCALAR", "CATSITE", "RSET",
                        "W", "AVREV", "TREV", "HREV", "ZREV"})
    polymer.emplace_back(n);
  QV_MATERIALPORTRPREV rp;
  EXPECT_EQ(Names(rp), polymer);

  std::vector<std::string> extended = kMaterialChain;
  for (const char* n : {"AVREV", "TREV", "HREV", "ZREV", "EXTRA"}) extended.emplace_back(n);
  QV_MATERIALPORTREV_EXT ext;
  EXPECT_EQ(Names(ext), extended);

  // This port does not start with the common chain: EXPORTAS comes second and Z last, so its list
  // is written out whole.
  QV_MOLEFRACTIONPORT_SI si;
  EXPECT_EQ(Names(si), (std::vector<std::string>{"CONNECTED", "EXPORTAS", "F", "T", "P", "H", "V", "Z"}));

  // Descriptions as registered; the added members of most ports have none.
  struct Row {
    QV_Type* member;
    const char* description;
  } rows[] = {{&rp.F, "Molar flow rate"},  {&rp.Z, "Mole fractions"}, {&rp.V, "Molar Volume"},
              {&rp.AV, ""},                {&rp.SLIP, ""},           {&rp.W, ""},
              {&rp.ZREV, ""},              {&si.V, "Molar volume"},   {&si.EXPORTAS, ""},
              {&ext.EXTRA, "Extra constraint variable for external condenser option in Fendrow"}};
  // The comparison is case-sensitive, which matters for V: the chain's port says "Molar Volume"
  // and the SI port "Molar volume".
  for (const Row& r : rows) {
    EXPECT_STREQ(r.member->Description(), r.description) << r.member->Name();
    EXPECT_EQ(r.member->Direction(), QV_DIRNONE) << r.member->Name();
  }
}

TEST(MaterialPorts, MainPortSharesTheCompositionEvenlyOverItsComponents) {
  struct Case {
    const char* components;
    int count;
    double share;
  } cases[] = {{"", 0, 0.0}, {"WATER\"", 1, 1.0}, {"A\"B\"C\"", 3, 1.0 / 3}, {"A\"B\"C\"D\"", 4, 0.25}};
  // Each case gets a fresh port, so the statement, level and context read below can only come from
  // this one call.
  for (const Case& c : cases) {
    QV_MAINPORT port;
    UseComponents(port, c.components);
    port.ExecuteAssignments(4, 7);
    auto elements = port.Z.ContainedObjects();
    ASSERT_EQ(static_cast<int>(elements.size()), c.count) << c.components;
    for (QV_Type* t : elements) {
      auto* z = static_cast<QV_MOLEFRACTION*>(t);
      // The comparison is exact, so the share has to equal 1.0 divided by the count, as for three
      // components; a rounded 0.333333 would fail.
      EXPECT_EQ(z->fv(), c.share) << c.components;
      EXPECT_EQ(z->AssignedStatement(), 1);
      // The main port's own statements carry the level and context passed in, unchanged; only the
      // statements of ports below the one called get a smaller level.
      EXPECT_EQ(z->AssignedLevel(), 4u);
      EXPECT_EQ(z->AssignedContext(), 7u);
    }
  }
}

TEST(MaterialPorts, EachLevelAssignsItsOwnStatementsOneLevelBelowItsHeir) {
  QV_MATERIALPORTREV_EXT port;
  UseComponents(port, "A\"B\"C\"");
  // Level 5 belongs to the extended port itself. The reverse-flow port below it assigns at 4, the
  // material port at 3, and the main port's shares land at 1, two steps further down. Statement
  // numbers start again at 1 in each port.
  port.ExecuteAssignments(5, 2);
  struct Row {
    QV_VarParamProp* target;
    double value;
    unsigned level;
    int statement;
  } rows[] = {
      {&port.Z("B"), 1.0 / 3, 1, 1},  // main port
      {&port.AV, 1.0, 3, 1},          // material port
      {&port.AVREV, 1.0, 4, 1},       // reverse-flow port
      {&port.ZREV("A"), 1.0 / 3, 4, 2},
      {&port.ZREV("C"), 1.0 / 3, 4, 2},
      {&port.F.LOWER(), -1e8, 4, 3},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.target->AssignedLevel(), r.level) << r.target->Name();
    EXPECT_EQ(r.target->AssignedStatement(), r.statement) << r.target->Name();
    EXPECT_EQ(r.target->AssignedContext(), 2u);
  }
  EXPECT_EQ(port.AV.fv(), 1.0);
  EXPECT_EQ(port.AVREV.fv(), 1.0);
  EXPECT_EQ(port.ZREV("A").fv(), 1.0 / 3);
  // The bound was assigned through the LOWER() property, and Lower() has to show the same number.
  EXPECT_EQ(port.F.Lower(), -1e8);
  // EXTRA keeps the host's defaults: nothing assigns it.
  EXPECT_EQ(port.EXTRA.fv(), 1.0);
  EXPECT_EQ(port.EXTRA.Lower(), -1e20);
  // EXTRA and AV both read 1.0; only the count of zero tells an untouched default from an assigned
  // value.
  EXPECT_EQ(port.EXTRA.AssignmentCount(), 0);

  // Without a reverse-flow level the flow keeps its type's bound; with an
  // empty list only the composition is skipped.
  QV_MATERIALPORT_EXT forward;
  forward.ExecuteAssignments(3, 1);
  EXPECT_EQ(forward.F.Lower(), 0.0);
  QV_MATERIALPORTRREV empty;
  UseComponents(empty, "");
  empty.ExecuteAssignments(3, 1);
  EXPECT_TRUE(empty.ZREV.ContainedObjects().empty());
  // The statements before and after the composition still run with no components: AVREV is
  // assigned by statement 1 and the flow's bound by statement 3.
  EXPECT_EQ(empty.AVREV.AssignedStatement(), 1);
  EXPECT_EQ(empty.F.Lower(), -1e8);
  EXPECT_EQ(empty.SLIP.fv(), 1.0);
}

TEST(MaterialPorts, PolymerPortDimensionsOverItsSetsAndLowersTheBoundsOfW) {
  QV_MATERIALPORTRP port;
  AssignSet(port.ATTS, QV_StrSetValue("MN\"MW\""));
  AssignSet(port.SEGMENTS, QV_StrSetValue("S1\""));
  AssignSet(port.SEGATTS, QV_StrSetValue("SFLOW\"SFRAC\""));
  AssignSet(port.SITEATTS, QV_StrSetValue("X\""));
  port.ExecuteAssignments(6, 1);  // RSET empty: nothing of its own
  // The array sizes are products of set sizes: two ATTS give two POLSCALAR elements, and one
  // segment with two SEGATTS gives two POLSEG elements. SITEATTS has a member, but without sites
  // the product is still empty.
  port.SetDims();
  EXPECT_EQ(port.POLSCALAR.ContainedObjects().size(), 2u);
  EXPECT_EQ(port.POLSEG.ContainedObjects().size(), 2u);
  EXPECT_TRUE(port.POLSITE.ContainedObjects().empty());  // no sites
  EXPECT_TRUE(port.POLSITESEG.ContainedObjects().empty());
  EXPECT_TRUE(port.CATSITE.ContainedObjects().empty());
  EXPECT_TRUE(port.W.ContainedObjects().empty());

  AssignSet(port.RSET, QV_IntSetValue(1, 3));
  // The port is dimensioned again before the assignments, so that W already has elements 1 to 3
  // when the statement over RSET sets their bounds.
  port.SetDims();
  port.ExecuteAssignments(6, 1);
  for (int r : {1, 2, 3}) {
    QV_POS_LARGE& w = port.W(r);
    EXPECT_EQ(w.Lower(), -1.0) << r;
    // LOWER() is an assignment target of its own, with its own level and statement, which is why
    // the element's own count can stay at zero.
    EXPECT_EQ(w.LOWER().AssignedLevel(), 6u);
    EXPECT_EQ(w.LOWER().AssignedStatement(), 1);
    EXPECT_EQ(w.AssignmentCount(), 0) << "the value itself stays";
  }
  // SLIP and AV come from the ports below: called with 6, the polymer port's heir levels run 5 for
  // SLIP and 4 for AV.
  EXPECT_EQ(port.SLIP.AssignedLevel(), 5u);
  EXPECT_EQ(port.AV.AssignedLevel(), 4u);
}

TEST(MaterialPorts, SIPortExportsAsAMoleFractionPortOncePerCall) {
  QV_MOLEFRACTIONPORT_SI port;
  EXPECT_STREQ(port.EXPORTAS.v().String(), "Ignore");
  UseComponents(port, "A\"B\"");
  EXPECT_EQ(port.Z.ContainedObjects().size(), 2u);
  for (int call = 1; call <= 2; ++call) {
    // The loop number doubles as the context and as the expected count, so a call that assigned
    // twice, or skipped an assignment because the value was already right, would fail.
    port.ExecuteAssignments(1, call);
    EXPECT_STREQ(port.EXPORTAS.v().String(), "MoleFractionPort");
    EXPECT_EQ(port.EXPORTAS.AssignedStatement(), 1);
    EXPECT_EQ(port.EXPORTAS.AssignmentCount(), call);
  }
}

// An identity is the kind and name, a tab and the version, and it is matched as a whole. Shared
// members or a shared name prefix do not count: the reverse polymer port has AVREV but does not
// derive from MATERIALPORTREV, nor the SI port from MOLEFRACTIONPORT.
TEST(MaterialPorts, DeriveFromEveryPortAboveThemIgnoringCase) {
  QV_MATERIALPORTREV_EXT ext;
  QV_MATERIALPORTRPREV rp;
  QV_MAINPORT main;
  QV_MOLEFRACTIONPORT_SI si;
  struct Case {
    QV_ModelType* port;
    const char* identity;
    bool derives;
  } cases[] = {
      {&ext, "Port MATERIALPORTREV_EXT\tV7.0", true},
      {&ext, "port materialportrev\tv7.0", true},
      {&ext, "Port MATERIALPORT\tV7.0", true},
      {&ext, "Port GENERICPORT\tV7.0", true},
      {&ext, "Port MATERIALPORTR\tV7.0", false},
      {&rp, "Port MATERIALPORTRP\tV7.0", true},
      {&rp, "Port MAINPORT\tV7.0", true},
      {&rp, "Port MATERIALPORTREV\tV7.0", false},
      {&main, "port mainport\tv7.0", true},
      {&main, "Port MOLEFRACTIONPORT\tV7.0", false},
      {&si, "Port MOLEFRACTIONPORT_SI\tV7.0", true},
      {&si, "Port MAINPORT\tV7.0", false},
      {&si, "Port MOLEFRACTIONPORT\tV7.0", false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.port->ContainerDerivesFrom(c.identity), c.derives) << c.identity;
  EXPECT_STREQ(si.QV_DefaultDESCRIPTION(), "Port MOLEFRACTIONPORT_SI\tV7.0");
}

TEST(MaterialPorts, MultiportsConnectCompletePortsOfTheirType) {
  QV_QV_MIMATERIALPORTRPREV multiport;
  // The description is the same for multiports over different port types, so it cannot be used to
  // tell them apart; the cast below does that.
  EXPECT_STREQ(multiport.QV_DefaultDESCRIPTION(), QV_QV_MIWORKPORT().QV_DefaultDESCRIPTION());
  QV_PortType* a = multiport.CreateConnectionPort("A", 1);
  auto* port = dynamic_cast<QV_MATERIALPORTRPREV*>(a);
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(port->FindProperty("ZREV"), &port->ZREV);

  QV_Virtual<QV_QV_MOMOLEFRACTIONPORT_SI> slot;
  QV_Type* made = slot.NewDefaultVirtual();
  ASSERT_NE(dynamic_cast<QV_QV_MOMOLEFRACTIONPORT_SI*>(made), nullptr);
  // The test takes one reference and gives it up again, and does not touch the object afterwards.
  made->AddRef();
  made->Release();
  QV_Virtual<QV_MAINPORT> mainSlot;
  QV_Type* main = mainSlot.NewDefaultVirtual();
  auto* m = dynamic_cast<QV_MAINPORT*>(main);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->FindProperty("H"), &m->H);
  main->AddRef();
  main->Release();
  // Comes last because it makes the next allocation fail; the slot has to answer with null instead
  // of an exception.
  brindle::testing::FailingAllocation fail(1);
  EXPECT_EQ(mainSlot.NewDefaultVirtual(), nullptr);
}

}  // namespace
