/*
 * Checks how a multiport creates, names, finds and copies the ports of its connections.
 * CreateConnectionPort puts a name into the set behind ConnectionNames and returns the port kept
 * for it in CONNECTION; FindConnectionPort, PortCount and GetPort then answer from that same
 * state, with the multiport itself as the first port. A name the set refuses or a failed
 * allocation has to give null and leave the port count unchanged. The remaining tests cover the
 * walk by hlx::Problem, the identity given by the wrappers and the exported classes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hlxexp/memory.h"
#include "support/allocation.h"
#include "hlxexp/session.h"
#include "ports/multiports.h"
#include "support/exports.h"

namespace {

using brindle::testing::FailingAllocation;

TEST(Multiport, ANewMultiportIsItsOnlyPort) {
  QV_QV_MIWORKPORT multiport;
  EXPECT_EQ(multiport.PortCount(true), 1);
  int index = 0;
  EXPECT_EQ(multiport.GetPort(index, true), &multiport);
  // The index is passed by reference and modified: asking for 0 finds the multiport itself and
  // leaves -1 behind.
  EXPECT_EQ(index, -1);
  EXPECT_EQ(multiport.FindProperty("CONNECTION"), &multiport.CONNECTION);
  EXPECT_STREQ(multiport.CONNECTION.Description(), "Active Multiport connections");
  EXPECT_TRUE(multiport.CONNECTION.ContainedObjects().empty());
  EXPECT_EQ(multiport.ConnectionNames().v().SetSize(), 0);
}

TEST(Multiport, ConnectionsGetAPortEachKeptByName) {
  QV_QV_MIOWORKPORT multiport;
  QV_PortType* a = multiport.CreateConnectionPort("A", 3);
  QV_PortType* b = multiport.CreateConnectionPort("B", 3);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(multiport.FindConnectionPort("A"), a);
  // The connection was added as "B", so the lookup has to ignore case.
  EXPECT_EQ(multiport.FindConnectionPort("b"), b);
  for (QV_PortType* port : {a, b}) {
    auto* work = dynamic_cast<QV_WORKPORT*>(port);
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->FindProperty("W"), &work->W);  // members registered at once
    EXPECT_EQ(work->FindProperty("SPEED"), &work->SPEED);
  }
  EXPECT_EQ(multiport.PortCount(false), 3);
  // Index 0 is the multiport, then the connections in order.
  for (auto [asked, port] : std::vector<std::pair<int, QV_Type*>>{{0, &multiport}, {1, a}, {2, b}, {3, nullptr}}) {
    // GetPort changes its argument, so it works on a copy and the failure message can still show
    // the index asked for.
    int index = asked;
    EXPECT_EQ(multiport.GetPort(index, true), port) << asked;
  }
  // The names carry the context given to CreateConnectionPort, here 3.
  EXPECT_EQ(multiport.ConnectionNames().AssignedContext(), 3u);

  // A name already there changes nothing; one never added finds nothing.
  EXPECT_EQ(multiport.CreateConnectionPort("A", 4), a);
  EXPECT_EQ(multiport.FindConnectionPort("Z"), nullptr);
  EXPECT_EQ(multiport.ConnectionNames().v().SetSize(), 2);
  EXPECT_EQ(multiport.PortCount(false), 3);
}

TEST(Multiport, ConnectionsTakeTheMultiportsDirectionAndExportState) {
  QV_QV_MOHEATPORT multiport;
  multiport.SetDirection(QV_DIROUTPUT);
  multiport.HostPortType(QV_HOSTPORTENERGY);
  QV_PortType* first = multiport.CreateConnectionPort("A", 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(multiport.CONNECTION.Direction(), QV_DIROUTPUT);
  EXPECT_EQ(first->Direction(), QV_DIROUTPUT);
  EXPECT_EQ(multiport.CONNECTION.HostPortType(), QV_HOSTPORTENERGY);
  EXPECT_EQ(first->HostPortType(), QV_HOSTPORTENERGY);
  EXPECT_TRUE(multiport.CONNECTION.IsToBeExported());

  // A later change of the multiport reaches the next connection.
  multiport.SetDirection(QV_DIRINPUT);
  multiport.UnsetIsToBeExported();
  QV_PortType* second = multiport.CreateConnectionPort("B", 1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(multiport.CONNECTION.Direction(), QV_DIRINPUT);
  EXPECT_FALSE(multiport.CONNECTION.IsToBeExported());
  // The first port was created while the direction was still output, so this also proves that
  // existing ports follow the change once the next connection is made.
  for (QV_PortType* port : {first, second}) {
    EXPECT_EQ(port->Direction(), QV_DIRINPUT);
    EXPECT_FALSE(port->IsToBeExported());
  }
}

TEST(Multiport, NoPortForANameTheSetDidNotTake) {
  QV_QV_MIHEATPORT multiport;
  ASSERT_NE(multiport.CreateConnectionPort("A", 1), nullptr);
  // The user's own value of the set: the multiport's assignment is refused.
  QV_StrSetValue users;
  // The user's set holds only A. That is why A is still found afterwards, while B can neither be
  // added nor found, and the count stays at two: the multiport and A.
  users += "A";
  QV_Value value = QV_Value::User(users);
  ASSERT_EQ(multiport.ConnectionNames().Assign(&value), QV_ASSIGNED);
  EXPECT_EQ(multiport.CreateConnectionPort("B", 1), nullptr);
  EXPECT_EQ(multiport.FindConnectionPort("B"), nullptr);
  EXPECT_EQ(multiport.PortCount(false), 2);
  EXPECT_NE(multiport.CreateConnectionPort("A", 1), nullptr);  // still there
  EXPECT_EQ(multiport.CreateConnectionPort(nullptr, 1), nullptr);
}

TEST(Multiport, NoPortWhenMemoryIsShortThenOnTheNextRequest) {
  QV_QV_MIWORKPORT multiport;
  QV_WORKPORT warm;  // the port's variable defaults are built before
  {
    // The inner block limits the failure to this one call; the retry below has to allocate
    // normally.
    FailingAllocation fail(1);
    EXPECT_EQ(multiport.CreateConnectionPort("A", 1), nullptr);
  }
  EXPECT_EQ(multiport.PortCount(false), 1);
  // Asks for the same name again, so the failed attempt must not have left A in a state that
  // blocks it.
  QV_PortType* a = multiport.CreateConnectionPort("A", 2);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(multiport.FindConnectionPort("A"), a);
}

TEST(Multiport, WrappersAnswerTheMultiportIdentity) {
  // The wrappers report the identity shared by all multiports, not the name of the concrete class,
  // so two different classes give the same answer.
  EXPECT_STREQ(QV_External<QV_QV_MIOHEATPORT>().ExternalTypeName(), QV_MULTIPORT_BaseType::QV_ContainerId());
  EXPECT_STREQ(QV_External<QV_QV_MIWORKPORT>().ExternalTypeName(), QV_MULTIPORT_BaseType::QV_ContainerId());
  QV_Virtual<QV_QV_MOWORKPORT> slot;
  EXPECT_STREQ(slot.VirtualBaseType(), QV_MULTIPORT_BaseType::QV_ContainerId());
  QV_Type* made = slot.NewDefaultVirtual();
  EXPECT_NE(dynamic_cast<QV_QV_MOWORKPORT*>(made), nullptr);
  // No reference was taken on the new object, so the test deletes it directly.
  delete made;
  FailingAllocation fail(1);
  EXPECT_EQ(slot.NewDefaultVirtual(), nullptr);
}

TEST(Multiport, TheHostWalksTheConnectionPorts) {
  auto* multiport = new QV_QV_MIWORKPORT();
  hlx::Problem problem(multiport);
  // The connection is made before Build, so that its port is there when the host walks the model.
  auto* a = dynamic_cast<QV_WORKPORT*>(multiport->CreateConnectionPort("A", 1));
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(problem.Build(), 0) << problem.Error();
  EXPECT_EQ(problem.Find("CONNECTION(A).W"), &a->W);
  // The inverse of the lookup above: Find goes from a path to the variable, PathOf from the
  // variable to its path relative to the multiport.
  EXPECT_EQ(hlx::Problem::PathOf(&a->SPEED, multiport), "CONNECTION(A).SPEED");
  EXPECT_NE(std::find(problem.Models().begin(), problem.Models().end(), a), problem.Models().end());
}

TEST(Multiport, AssignmentFollowsTheSourcesConnections) {
  QV_QV_MIWORKPORT source, target;
  QV_PortType* a = source.CreateConnectionPort("A", 1);
  target.CreateConnectionPort("X", 1);
  // The target's connections are replaced, not merged: X disappears and A appears. The new A is a
  // separate port, since its address differs from the source's.
  target = source;
  EXPECT_EQ(target.FindConnectionPort("X"), nullptr);
  ASSERT_NE(target.FindConnectionPort("A"), nullptr);
  EXPECT_NE(target.FindConnectionPort("A"), a);
}

TEST(Multiport, EveryMultiportClassIsExportedUnderItsOwnName) {
  using brindle::testing::IsExported;
  // Counts the expanded classes, because with empty lists the macros would check nothing and the
  // test would still pass.
  int classes = 0;
// Pastes direction and port into the class name: MI with WORKPORT checks QV_QV_MIWORKPORT and its
// external and virtual wrappers.
#define EXPECT_CLASS(DIRECTION, PORT)                                    \
  EXPECT_TRUE(IsExported<QV_QV_##DIRECTION##PORT>()) << #DIRECTION #PORT; \
  EXPECT_TRUE(IsExported<QV_External<QV_QV_##DIRECTION##PORT>>());      \
  EXPECT_TRUE(IsExported<QV_Virtual<QV_QV_##DIRECTION##PORT>>());       \
  ++classes;
// Checks what is shared by all directions of one port, then hands the port on to EXPECT_CLASS for
// each direction in the list.
#define EXPECT_PORT(PORT)                                                     \
  EXPECT_TRUE(IsExported<QV_MULTIPORT<QV_##PORT>>()) << #PORT;                \
  EXPECT_TRUE(IsExported<brindle::ArrayS<QV_##PORT>>());                      \
  EXPECT_TRUE(IsExported<QV_External<brindle::ArrayS<QV_##PORT>>>());         \
  EXPECT_TRUE(IsExported<QV_Virtual<brindle::ArrayS<QV_##PORT>>>());          \
  BRINDLE_MULTIPORT_DIRECTIONS(EXPECT_CLASS, PORT)
  BRINDLE_MULTIPORT_PORTS(EXPECT_PORT)
#undef EXPECT_PORT
#undef EXPECT_CLASS
  EXPECT_GT(classes, 0);
}

}  // namespace
