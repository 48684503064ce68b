// The library file as the host sees it: every offered type's four exports
// and the three initialisation functions, found by their undecorated names
// in the file's export table and through the loader.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hlxexp/session.h"
#include "support/offered.h"

namespace {

const std::vector<std::string>& kOfferedTypes = brindle::testing::OfferedTypeNames();

TEST(LibraryFile, ExportsEveryOfferedTypeByItsUndecoratedNames) {
  hlx::Library library;
  ASSERT_TRUE(library.Open(BRINDLE_LIBRARY_PATH)) << library.Error();
  std::string error;
  const std::vector<std::string> table = hlx::ExportedSymbols(BRINDLE_LIBRARY_PATH, &error);
  ASSERT_TRUE(error.empty()) << error;
  auto expectExported = [&](const std::string& name) {
    EXPECT_NE(std::find(table.begin(), table.end(), name), table.end()) << name << " is not in the export table";
    EXPECT_NE(library.Symbol(name), nullptr) << name << " is not found by the loader";
  };
  for (const char* name : {"KHInitialize", "GetDLLInitializationData", "RegisterDummyOptionsHandler"})
    expectExported(name);
  for (const std::string& type : kOfferedTypes) {
    SCOPED_TRACE(type);
    for (const std::string& name :
         {type + "Factory", type + "PropertyInfo", "_Compatibility" + type, "_JacData" + type})
      expectExported(name);
    // The table directly follows the compatibility integer.
    auto* compatibility = static_cast<const int*>(library.Symbol("_Compatibility" + type));
    auto* table = static_cast<const int*>(library.Symbol("_JacData" + type));
    ASSERT_NE(compatibility, nullptr);
    EXPECT_EQ(*compatibility, 6);
    EXPECT_EQ(table, compatibility + 1);
  }
  std::vector<std::string> sorted = kOfferedTypes;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(library.OfferedTypes(), sorted);
}

// The sweeps over the offered types take their list from the library's own:
// a type dropped from it would only shrink them. The list, by name.
TEST(LibraryFile, OffersExactlyItsTypes) {
  const std::vector<std::string> offered{
      "WORKSTREAM",   "HEATSTREAM",     "PROPS_FLASH2",     "PROPS_FLASH2_EXT", "PROPS_FLASH2_ENTR",
      "PROPS_FLASH3", "PROPS_FLASH3_EXT", "PROPS_FLASH3_ENTR", "PROPS_FLASH4",
      "PROPS_VAPOR",  "PROPS_VAP_ENTR", "PROPS_SOLID",      "PROPS_LIQUID",     "PROPS_LIQUID_EXT",
      "PROPS_LIQ_ENTR", "PROPS_LWE",    "PROPS_LLE",        "PROPS_LLE_EXT",    "PROPS_ENTR",
      "PROPS_FLASH2W",  "PROPS_FLASH2W_EXT", "PROPS_FLASH2W_ENTR",
      "ZOTRXNATTRDEF", "RXNCLSDEFSTRUCT", "ZOTRXNBASECFG", "ZOTRXNCFG", "ZOTRXNPARAMUNION", "ZOTCLSPARAMUNION", "POWERLAWRXNPARAM",
      "GLHHWRXNPARAM", "LHHWRXNPARAM", "ADSPARAM", "EQUILRXNPARAM", "EQUILCLSPARAM", "GLHHWCLSPARAM",
      "CSTOICHPARAM", "CHEMISTRY", "ZOTRXNBASECFGMODEL", "ZOTRXNCFGMODEL", "CALCDHRXN", "MF2CONC", "CALCCONC", "ZOTRXNBASEMODEL",
      "PROPS_BUB2",   "PROPS_DEW2",   "PROPS_EFLASH", "PROPS_EFLASH_EXT", "CALCKEQ", "POWERLAWRXNRATE", "LHHWRXNRATE", "GLHHWCLSDIST", "ZOTCLSDISTUNION", "GLHHWRXNRATE", "EQUILRXNRATE",
      "ZOTRXNDISTUNION", "ZOTRXNMODEL", "ZOTRXNRATE", "ZOTRXNRATECUSTOM",
      "ZOTPLUGRXNRATE", "ZOTPLUGRXNRATECUSTOM", "ZOTRXNCONTAINER",
      "LOGICCOMPARE", "SIGNALSELECTOR", "LOGICGATE", "ONOFFCONTROL", "TIMEDATA",
      "ASSAY",        "BLEND",          "TESSELFEED",       "TESSELPRODUCT", "STRMSENSOR",
      "MATERIALSTREAM", "POLYMERSTREAM"};
  EXPECT_EQ(kOfferedTypes, offered);
  hlx::Library library;
  ASSERT_TRUE(library.Open(BRINDLE_LIBRARY_PATH)) << library.Error();
  std::vector<std::string> sorted = offered;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(library.OfferedTypes(), sorted);
}

}  // namespace
