// The client library, linked against the built library, sees the library's
// types as the library itself does, and gives every block back to the host.
#include <gtest/gtest.h>

#include "hlxexp/memory.h"
#include "hlxexp/variable.h"
#include "tests/client/brindle_client.h"

namespace {

TEST(ClientLibrary, UsesTheExportedSurface) {
  // The first run builds the static defaults, kept until unload; a second
  // run gives every block it takes back.
  client::Run();
  const long live = hlx::LiveAllocations();
  const client::Report report = client::Run();
  EXPECT_EQ(hlx::LiveAllocations(), live);

  EXPECT_EQ(report.powerValue, 10);
  EXPECT_EQ(report.powerLower, -1e8);
  EXPECT_EQ(report.powerRow, 19);
  EXPECT_EQ(report.powerCol, 3);
  EXPECT_EQ(report.copiedValue, 10);

  EXPECT_TRUE(report.externalReachesVariable);
  EXPECT_EQ(report.externalTypeName, QV_REALVARIABLE::QV_ContainerId());
  EXPECT_EQ(report.virtualUnit, "kW");

  EXPECT_EQ(report.arrayElements, 2);
  EXPECT_EQ(report.elementValue, 10);
  EXPECT_TRUE(report.foundByName);
  EXPECT_TRUE(report.missingByName);
  EXPECT_EQ(report.missedLookups, 0);

  // T, P, two mole fractions and the viscosity: units 0, 1, 2-3 and 4.
  EXPECT_EQ(report.declaredPasses, "00");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(report.declaredUnits[i], 5) << "object " << i;
    EXPECT_EQ(report.outputOffset[i], 4) << "object " << i;
  }

  EXPECT_EQ(report.multiportPorts, 2);
  EXPECT_EQ(report.connectionPower, 10);

  EXPECT_EQ(report.streamIdentity, "Model WORKSTREAM\tV7.0");
  EXPECT_EQ(report.portDescription, "Port WORKPORT\tV7.0");

  EXPECT_EQ(report.dewRoutine, "XJ55IF_gpidtx");
  EXPECT_EQ(report.dewLibrary, "vpq");
  EXPECT_EQ(report.dewTypes, "444");
  EXPECT_EQ(report.binaryRoutine, "XJ55IF_gpDiffus_bin_liq");
  EXPECT_EQ(report.binaryDims, "0012");

  EXPECT_EQ(report.controllerRoutine, "spkestrel");
  EXPECT_EQ(report.controllerLibrary, "Kestrelif");
  EXPECT_EQ(report.controllerTypes, "5555555444244");

  // The client's own array: its element, and for a member it lacks the
  // inert element with the molar flow's default (10), the miss counted once
  // and told through the host's print handler.
  EXPECT_EQ(report.ownElementValue, 7.5);
  EXPECT_EQ(report.ownInertValue, 10);
  EXPECT_EQ(report.ownMissedLookups, 1);
  EXPECT_NE(report.ownArrayPrinted.find("has no element (C)"), std::string::npos) << report.ownArrayPrinted;

  // The client's own model: its set-up fails on the missing element and
  // says which, through the host's print handler.
  EXPECT_NE(report.readerSetUp, 0);
  EXPECT_NE(report.readerPrinted.find("CLIENTREADER: F(C) is missing: the equations read it"), std::string::npos)
      << report.readerPrinted;

  EXPECT_TRUE(report.deletedPower);
  EXPECT_EQ(report.clientTableSum, 10);
}

}  // namespace
