// The simulator stream port: its global links, its substream defaults
// between the two passes of its PSD index sets, and PSD sizes beyond reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hlxexp/global.h"
#include "ports/tessel_port.h"

namespace {

// Releases the globals a test made, after its ports are gone.
struct Globals {
  // Each test declares this object before its ports. Locals are destroyed in reverse order, so the
  // ports and their links go first.
  ~Globals() { hlx::ReleaseGlobals(); }
};

void Give(QV_VarParamProp& target, const XJValue& value) {
  QV_Value v(value, 1, 0, 0);
  target.Assign(&v);
}

std::vector<std::string> Names(QV_Containable& c) {
  std::vector<std::string> names;
  for (QV_Type* t : c.ContainedObjects()) names.emplace_back(t->Name());
  return names;
}

TEST(TesselPort, RegistersItsGlobalLinksFirstAndEachPsdSetBeforeItsArray) {
  Globals cleanup;
  QV_TESSELPORT port;
  std::vector<std::string> names = Names(port);
  QV_MATERIALPORTRPREV base;
  // Measured on a base port instead of written as a number, so new members in the base do not
  // shift the positions checked below.
  const std::size_t own = Names(base).size();
  ASSERT_EQ(names.size(), own + 34);  // links are no properties
  EXPECT_EQ(names[own], "NCSOLIDS");
  EXPECT_EQ(std::vector<std::string>(names.begin() + own + 11, names.begin() + own + 14),
            (std::vector<std::string>{"QV_PSD_NC_SET2", "PSD_NC", "PROXANAL"}));
  std::vector<std::string> links;
  // The links are kept apart from the contained objects and are listed through hlx::GlobalLinks.
  // Their order matches the assignments tested below: position 6 is set by statement 7 and
  // position 20 by statement 21.
  for (QV_GlobalBase* link : hlx::GlobalLinks(&port)) links.emplace_back(link->Name());
  ASSERT_EQ(links.size(), 21u);
  EXPECT_EQ(links[6], "CAUSRATTS");
  EXPECT_EQ(links[20], "ULTANALCOMPS");
  EXPECT_EQ(names.back(), "CAUSRE");
  EXPECT_STREQ(port.CAUSRE.Description(), "CAUSRE attributes");
  EXPECT_STREQ(port.NINTERVALSNC.Description(), "Number of intervals for NC substreams");

  for (auto [identity, derives] : std::vector<std::pair<const char*, bool>>{{"port TESSELport\tv7.0", true},
                                                                            {"Port MATERIALPORTRPREV\tV7.0", true},
                                                                            {"Port MAINPORT\tV7.0", true},
                                                                            {"Port SOLIDPORT\tV7.0", false}})
    EXPECT_EQ(port.ContainerDerivesFrom(identity), derives) << identity;
}

TEST(TesselPort, GivesTheSubstreamsEvenDefaultsBetweenThePassesOfItsPsdSets) {
  Globals cleanup;
  QV_TESSELPORT p;
  Give(p.NCSOLIDS, QV_StrSetValue("A\"B\"C\"D\""));
  Give(p.NCSOLID, QV_IntSetValue(1, 2));
  Give(p.PSDNC, 2);
  // One CISOLID substream alone is not enough: with no PSD the position set is empty, and so is
  // PSD_CI.
  Give(p.CISOLID, QV_IntSetValue(1, 1));  // PSDCI stays 0, CISOLIDS empty
  p.SetDims();
  ASSERT_EQ(p.ExecuteAssignments(6, 3), 0);

  // Each PSD takes ten positions, so two give 20, and two substreams over them give 40 elements.
  // Each element starts at 0.1, so the ten of one PSD add up to 1.
  EXPECT_EQ(p.QV_PSD_NC_SET2.v().SetSize(), 20);
  EXPECT_EQ(p.QV_PSD_NC_SET2.AssignmentCount(), 2);  // both passes
  EXPECT_EQ(p.QV_PSD_CI_SET2.v().SetSize(), 0);
  EXPECT_EQ(p.PSD_NC.ContainedObjects().size(), 2u * 20u);
  EXPECT_TRUE(p.PSD_CI.ContainedObjects().empty());
  EXPECT_TRUE(p.Z_CI.ContainedObjects().empty());
  EXPECT_EQ((*p.CAUSRATTS).v().String(1), std::string("ELEM10"));

  struct Row {
    QV_VarParamProp* target;
    double value;  // negative: not a real to compare
    int statement;
  } rows[] = {{&*p.CAUSRATTS, -1, 7},          {&*p.NINTERVALSNC, -1, 15},   {&*p.ULTANALCOMPS, -1, 21},
              {&p.QV_PSD_NC_SET2, -1, 22},     {&p.QV_PSD_CI_SET2, -1, 23},  {&p.ZM_NC(1, "A"), 0.25, 24},
              {&p.ZM_NC(2, "D"), 0.25, 24},    {&p.PSD_NC(1, 1), 0.1, 25},   {&p.PSD_NC(2, 20), 0.1, 25}};
  for (const Row& r : rows) {
    EXPECT_EQ(r.target->AssignedStatement(), r.statement) << r.target->Name();
    EXPECT_EQ(r.target->AssignedLevel(), 6u) << r.target->Name();
    // Only rows with a real value may be cast to QV_REALVARIABLE; the -1 keeps the sets and other
    // targets out of the cast.
    if (r.value >= 0) {
      EXPECT_EQ(static_cast<QV_REALVARIABLE*>(r.target)->fv(), r.value) << r.target->Name();
    }
  }
}

TEST(TesselPort, PsdSizesBeyondReasonFailTheAssignments) {
  Globals cleanup;
  struct Case {
    int psds;
    long result;
    int positions;
  } cases[] = {{12, 0, 120}, {10001, -1, 0}, {2147483647, -1, 0}, {-2, 0, 0}};
  // Twelve PSDs give 12 * 10 = 120 positions. The largest int would overflow when multiplied by
  // ten, so it has to be refused before that. A negative number is no failure: the call returns 0
  // and the set is empty.
  for (const Case& c : cases) {
    QV_TESSELPORT p;
    Give(p.PSDNC, c.psds);
    EXPECT_EQ(p.ExecuteAssignments(1, 1), c.result) << c.psds;
    EXPECT_EQ(p.QV_PSD_NC_SET2.v().SetSize(), c.positions) << c.psds;
  }
}

}  // namespace
