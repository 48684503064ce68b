// The three variable types of the energy streams and the reference
// wrappers of containers.
#include <gtest/gtest.h>

#include "frame/wrappers.h"
#include "hlxexp/memory.h"
#include "streams/energy_streams.h"

namespace {

TEST(EnergyVariableTypes, DeclareEveryDefaultAndPosition) {
  QV_POWER power, power2;
  QV_VEL_ANGULAR speed, speed2;
  QV_ENTHFLOW heat, heat2;
  struct Row {
    QV_REALVARIABLE *v, *sameType;
    double value, lower, upper;
    const char *quantity, *unit;
    int row, col;
  } rows[] = {{&power, &power2, 10, -1e8, 1e8, "Power", "kW", 19, 3},
              {&speed, &speed2, 5000, 0, 100000, "AngularVelocityRPM", "rpm", 28, 2},
              {&heat, &heat2, 1, -100000, 100000, "HeatFlow", "GJ/hr", 13, 5}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.quantity);
    EXPECT_EQ(r.v->QV_DefaultVALUE()->Real(), r.value);
    EXPECT_EQ(r.v->QV_DefaultLOWER()->Real(), r.lower);
    EXPECT_EQ(r.v->QV_DefaultUPPER()->Real(), r.upper);
    EXPECT_STREQ(r.v->QV_DefaultPHYSICALQUANTITY()->String(), r.quantity);
    EXPECT_STREQ(r.v->QV_DefaultBASEUOMNAME()->String(), r.unit);
    EXPECT_EQ(r.v->QV_PQRow(), r.row);
    EXPECT_EQ(r.v->QV_PQCol(), r.col);
    EXPECT_EQ(r.v->QV_DefaultSCALE(), nullptr) << "undeclared: the host's answer";
    // The attributes came from the defaults, once.
    EXPECT_EQ(r.v->fv(), r.value);
    EXPECT_EQ(r.v->Lower(), r.lower);
    EXPECT_EQ(r.v->Upper(), r.upper);
    EXPECT_STREQ(r.v->BaseUnit(), r.unit);
    EXPECT_EQ(r.v->SystemAttributeInitializations(), 1);
    // One static default per type, shared by every object of the type.
    EXPECT_EQ(r.v->QV_DefaultVALUE(), r.sameType->QV_DefaultVALUE());
    EXPECT_EQ(r.v->QV_DefaultLOWER(), r.sameType->QV_DefaultLOWER());
    EXPECT_EQ(r.v->QV_DefaultBASEUOMNAME(), r.sameType->QV_DefaultBASEUOMNAME());
  }
  // ... and none shared between types.
  EXPECT_NE(power.QV_DefaultVALUE(), speed.QV_DefaultVALUE());
  EXPECT_NE(power.QV_DefaultLOWER(), heat.QV_DefaultLOWER());
  EXPECT_NE(speed.QV_DefaultBASEUOMNAME(), heat.QV_DefaultBASEUOMNAME());
  QV_POWER unbuilt(false);
  EXPECT_EQ(unbuilt.SystemAttributeInitializations(), 0);
}

TEST(ContainerWrappers, AnswerTheContainersIdentityAndBuildIt) {
  QV_External<QV_WORKPORT> external;
  QV_Virtual<QV_WORKSTREAM> slot;
  QV_Virtual<QV_POWER> variableSlot;
  EXPECT_STREQ(external.ExternalTypeName(), "Port WORKPORT\tV7.0");
  EXPECT_STREQ(slot.VirtualBaseType(), "Model WORKSTREAM\tV7.0");
  EXPECT_STREQ(variableSlot.VirtualBaseType(), QV_REALVARIABLE::QV_ContainerId());
  QV_Type* made = slot.NewDefaultVirtual();
  ASSERT_NE(made, nullptr);
  EXPECT_NE(dynamic_cast<QV_WORKSTREAM*>(made), nullptr);
  EXPECT_EQ(static_cast<QV_WORKSTREAM*>(made)->ContainedObjects().size(), 4u) << "built with the flag true";
  delete made;
  long live = hlx::LiveAllocations();
  hlx::FailAllocationAfter(1);
  EXPECT_EQ(slot.NewDefaultVirtual(), nullptr);
  EXPECT_EQ(hlx::LiveAllocations(), live);
  // The slot makes its default instance on first use and keeps it.
  QV_WORKSTREAM& held = *slot;
  EXPECT_EQ(&held, &*slot);
}

// The host links an external by name to the nearest enclosing property of
// the same name and kind.
TEST(ContainerWrappers, ExternalLinksToTheEnclosingPropertyOfItsNameAndKind) {
  QV_WORKSTREAM stream;
  QV_External<QV_WORKPORT> port;
  QV_External<QV_POWER> power;
  QV_External<QV_HEATPORT> wrongKind;
  stream.IN_WS.AddExternalToContainer("OUT_WS", &port);
  stream.IN_WS.AddExternalToContainer("W", &power);
  stream.IN_WS.AddExternalToContainer("OUT_WS", &wrongKind);
  EXPECT_EQ(&*port, &stream.OUT_WS);
  EXPECT_EQ(&*power, &stream.IN_WS.W) << "the nearest enclosing W is the port's own";
  EXPECT_EQ(wrongKind.ExternalLink(), nullptr);
  QV_External<QV_WORKPORT> copy(port);
  EXPECT_EQ(&*copy, &stream.OUT_WS);
}

}  // namespace
