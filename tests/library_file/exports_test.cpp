// The library file as the host sees it: every offered type's four exports
// and the three initialisation functions, found by their undecorated names
// in the file's export table and through the loader; every name of the one
// list of exported names, which the DLL's export-table check reads too.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <elf.h>
#endif

#include "hlxexp/session.h"
#include "support/exports.h"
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

// The list's form of a name, whatever the platform's demangled name (the
// parameters are where the ABIs differ).
TEST(LibraryFile, NamesAreComparedWithoutTheirParameters) {
  const std::pair<const char*, const char*> cases[] = {
      {"QV_POWER::QV_DefaultVALUE() const", "QV_POWER::QV_DefaultVALUE"},
      {"QV_ARRAY_IS<QV_MASSFRACTION, QV_MASSFRACTION>::operator()(int, char const*)",
       "QV_ARRAY_IS<QV_MASSFRACTION,QV_MASSFRACTION>::operator()"},
      {"QV_External<QV_ARRAY_I<QV_FLOW_MOL, QV_FLOW_MOL> >::QV_External(QV_External<QV_ARRAY_I<QV_FLOW_MOL, "
       "QV_FLOW_MOL> > const&)",
       "QV_External<QV_ARRAY_I<QV_FLOW_MOL,QV_FLOW_MOL>>::QV_External"},
      {"QV_ProcedureTemplate<QVProc_PFLASH3PH, 4, 9, 4, QV_ProcedureType_F, 2>::~QV_ProcedureTemplate()",
       "QV_ProcedureTemplate<QVProc_PFLASH3PH>::~QV_ProcedureTemplate"},
      {"brindle::AllocateArray(unsigned long)", "brindle::AllocateArray"},
      {"brindle::AllocateArray(unsigned int)", "brindle::AllocateArray"},
      {"QV_LHHWRXNRATE::Prod126698464(QV_StringSetIter&, int)", "QV_LHHWRXNRATE::Prod126698464"},
      {"QVProc_PKESTREL::iTypes", "QVProc_PKESTREL::iTypes"},
      {"vtable for QV_ARRAY_S<QV_MATERIALPORT, QV_MATERIALPORT>", "vtable for QV_ARRAY_S<QV_MATERIALPORT,QV_MATERIALPORT>"},
      {"WORKSTREAMFactory", "WORKSTREAMFactory"},
  };
  for (const auto& [demangled, compared] : cases) EXPECT_EQ(brindle::testing::ComparedName(demangled), compared);
}

// Every name of the list is exported, and none of the names it excludes
// (the defaults and positions a variable type's row leaves out); a failure
// lists the names.
TEST(LibraryFile, ExportsEveryNameOfTheList) {
  std::ifstream list(BRINDLE_EXPORTED_NAMES);
  ASSERT_TRUE(list) << BRINDLE_EXPORTED_NAMES;
  const std::set<std::string>& exported = brindle::testing::ExportedComparedNames();
  std::vector<std::string> missing, unexpected;
  std::size_t names = 0;
  for (std::string name; std::getline(list, name);) {
    ++names;
    if (name.starts_with('!')) {
      if (exported.contains(name.substr(1))) unexpected.push_back(name.substr(1));
    } else if (!exported.contains(name)) {
      missing.push_back(name);
    }
  }
  EXPECT_GT(names, 13000u);
  EXPECT_EQ(missing, std::vector<std::string>{});
  EXPECT_EQ(unexpected, std::vector<std::string>{});
}

// The library binds its own symbols when it is linked: that is sound only
// while a copy of one of its objects elsewhere (a program's copy
// relocation, a client library's definition) can't hold other values than
// its own. So every exported object it binds lies in read-only data or in
// the part that is read-only once relocated (vtables, typeinfo, constant
// tables); a writable one (the static defaults of the inline members and
// their guards) the library reaches through the loader, by a relocation
// that names it, as every other copy does.
TEST(LibraryFile, ExportsNoWritableObjectThatItBinds) {
#if defined(_WIN32)
  GTEST_SKIP() << "the DLL imports and exports through its tables";
#else
  const std::vector<unsigned char> file = brindle::testing::FileBytes(BRINDLE_LIBRARY_PATH);
  ASSERT_GT(file.size(), sizeof(Elf64_Ehdr));
  Elf64_Ehdr header;
  std::memcpy(&header, file.data(), sizeof header);
  ASSERT_EQ(header.e_ident[EI_CLASS], ELFCLASS64);
  auto section = [&](std::size_t i) {
    Elf64_Shdr s;
    std::memcpy(&s, file.data() + header.e_shoff + i * header.e_shentsize, sizeof s);
    return s;
  };
  Elf64_Addr relro = 0, relroEnd = 0;
  for (std::size_t i = 0; i < header.e_phnum; ++i) {
    Elf64_Phdr ph;
    std::memcpy(&ph, file.data() + header.e_phoff + i * header.e_phentsize, sizeof ph);
    if (ph.p_type == PT_GNU_RELRO) relro = ph.p_vaddr, relroEnd = ph.p_vaddr + ph.p_memsz;
  }
  // The dynamic symbols that a relocation names: looked up by the loader.
  std::set<std::size_t> lookedUp;
  for (std::size_t i = 0; i < header.e_shnum; ++i) {
    const Elf64_Shdr table = section(i);
    if (table.sh_type != SHT_RELA || section(table.sh_link).sh_type != SHT_DYNSYM) continue;
    for (std::size_t k = 0; k < table.sh_size / sizeof(Elf64_Rela); ++k) {
      Elf64_Rela r;
      std::memcpy(&r, file.data() + table.sh_offset + k * sizeof r, sizeof r);
      if (ELF64_R_SYM(r.r_info) != 0) lookedUp.insert(ELF64_R_SYM(r.r_info));
    }
  }
  std::vector<std::string> writable;
  int objects = 0, writableObjects = 0;
  for (std::size_t i = 0; i < header.e_shnum; ++i) {
    const Elf64_Shdr table = section(i);
    if (table.sh_type != SHT_DYNSYM) continue;
    const Elf64_Shdr names = section(table.sh_link);
    for (std::size_t k = 1; k < table.sh_size / sizeof(Elf64_Sym); ++k) {
      Elf64_Sym symbol;
      std::memcpy(&symbol, file.data() + table.sh_offset + k * sizeof symbol, sizeof symbol);
      const int type = ELF64_ST_TYPE(symbol.st_info);
      if (symbol.st_shndx == SHN_UNDEF || symbol.st_shndx >= SHN_LORESERVE || (type != STT_OBJECT && type != STT_TLS))
        continue;
      ++objects;
      const bool inRelro = symbol.st_value >= relro && symbol.st_value + symbol.st_size <= relroEnd;
      const std::string name = reinterpret_cast<const char*>(file.data() + names.sh_offset + symbol.st_name);
      // (The sanitizer build's markers beside each global are its own.)
      if ((section(symbol.st_shndx).sh_flags & SHF_WRITE) != 0 && !inRelro && !name.starts_with("__odr_asan")) {
        ++writableObjects;
        if (!lookedUp.contains(k)) writable.push_back(name);
      }
    }
  }
  EXPECT_GT(objects, 1000) << "vtables and typeinfo are exported objects";
  EXPECT_GT(writableObjects, 1000) << "the static defaults and their guards are exported";
  EXPECT_EQ(writable, std::vector<std::string>{});
#endif
}

}  // namespace
