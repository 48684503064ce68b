// The library file as the host sees it: every offered type's four exports
// and the three initialisation functions, found by their undecorated names
// in the file's export table and through the loader; the choice of what
// it exports, and the exported surface, member by member, both ways, by the
// build's own check (which holds the DLL to it after each link).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <elf.h>
#include <unistd.h>
#endif

#include "hlxexp/session.h"
#include "support/exports.h"
#include "support/hlxrun.h"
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

// The one choice of what the library file exports, cmake/exported-symbols.awk:
// the build makes its exports with it and checks a built file with it. Run
// through the shell: on Windows the build runs it on the DLL it links.
#if !defined(_WIN32)
using CommandResult = brindle::testing::HlxrunResult;
using brindle::testing::RunCommand;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// A small surface and the symbols of an object: which of them the choice
// exports, and why the others stay inside.
class ExportChoice : public ::testing::Test {
 protected:
  struct Symbol {
    const char* mangled;
    const char* demangled;
    bool exported;
  };

  static constexpr const char* kSurface =
      "# a comment\n"
      "variable type\tQV_POWER\tQV_POWER\t\\(bool\\)\tctor\tyes\n"
      "variable type\tQV_POWER\t~QV_POWER\t\tdtor\tyes\n"
      "variable type\tQV_POWER\tvtable\t\tvtable\tyes\n"
      "variable type\tQV_POWER\tQV_DefaultVALUE\t\tfunction\tyes\n"
      "variable type\tQV_POWER\tQV_DefaultVALUE::Default\t\tstatic data\tyes\n"
      "variable type\tQV_POWER\tQV_DefaultSCALE\t\tfunction\tno\n"
      "variable type\tQV_External<QV_POWER>\tvtable\t\tvtable\tyes\n"
      "array\tQV_ARRAY_S<QV_POWER,QV_POWER>\toperator()\t\\(charconst\\*\\)\toperator\tyes\n"
      "port\tQV_XX\tf\t\tfunction\tyes\n"
      "port\tQV_XX\t~QV_XX\t\tdtor\tyes\n"
      "port\tQV_XX\tvtable\t\tvtable\tyes\n"
      "port\tQV_PLAIN\tQV_PLAIN\t\\(\\)\tctor\tyes\n"
      "procedure template instance\tQV_ProcedureTemplate<QVProc_PBUBT>\tResiduals\t\\(double\\*,int,int\\)\tfunction\tyes\n"
      "frame\t-\tWORKSTREAMFactory\t\tfunction\tyes\n"
      "frame\t-\tAllocateObject\t\tfunction\tno\n"
      "excluded class\tQV_Global<QV_FLASHMODE>\t*\t\tclass\tno\n";

  static constexpr Symbol kSymbols[] = {
      {"_ZN8QV_POWERC1Eb", "QV_POWER::QV_POWER(bool)", true},
      {"_ZN8QV_POWERC1Ei", "QV_POWER::QV_POWER(int)", false},  // no row admits its parameters
      {"_ZN8QV_POWERD1Ev", "QV_POWER::~QV_POWER()", true},
      {"_ZN8QV_POWERD0Ev", "QV_POWER::~QV_POWER()", true},   // deleting, of an exported table
      {"_ZN8QV_PLAIND0Ev", "QV_PLAIN::~QV_PLAIN()", false},  // deleting, its table not exported
      {"_ZTV11QV_ExternalI8QV_POWERE", "vtable for QV_External<QV_POWER>", true},
      {"_ZNK11QV_ExternalI8QV_POWERE18ExternalTargetFitsEPK7QV_Type",
       "QV_External<QV_POWER>::ExternalTargetFits(QV_Type const*) const", true},
      {"_ZNK11QV_ExternalI8QV_PLAINE18ExternalTargetFitsEPK7QV_Type",
       "QV_External<QV_PLAIN>::ExternalTargetFits(QV_Type const*) const", false},  // its table not exported
      {"_ZTV8QV_POWER", "vtable for QV_POWER", true},
      {"_ZTI8QV_POWER", "typeinfo for QV_POWER", true},
      {"_ZTS8QV_POWER", "typeinfo name for QV_POWER", false},
      {"_ZN8QV_PLAINC1Ev", "QV_PLAIN::QV_PLAIN()", true},
      {"_ZTI8QV_PLAIN", "typeinfo for QV_PLAIN", false},  // its vtable is not exported
      {"_ZNK8QV_POWER15QV_DefaultVALUEEv", "QV_POWER::QV_DefaultVALUE() const", true},
      {"_ZZNK8QV_POWER15QV_DefaultVALUEEvE7Default", "QV_POWER::QV_DefaultVALUE() const::Default", true},
      {"_ZGVZNK8QV_POWER15QV_DefaultVALUEEvE7Default",
       "guard variable for QV_POWER::QV_DefaultVALUE() const::Default", true},
      {"_ZNK8QV_POWER15QV_DefaultSCALEEv", "QV_POWER::QV_DefaultSCALE() const", false},  // a "no" row
      {"_ZNK8QV_POWER7QV_PQRowEv", "QV_POWER::QV_PQRow() const", false},                 // no row
      {"_ZN8QV_POWERnwEm", "QV_POWER::operator new(unsigned long)", false},
      {"_ZN10QV_ARRAY_SI8QV_POWERS0_EclEPKc",
       "QV_ARRAY_S<QV_POWER, QV_POWER>::operator()(char const*)", true},
      {"_ZN10QV_ARRAY_SI8QV_POWERS0_E2AtEPKc", "QV_ARRAY_S<QV_POWER, QV_POWER>::At(char const*)", false},
      {"_ZN5QV_XX1fEv", "QV_XX::f()", true},
      {"_ZN5QV_XXD1Ev", "QV_XX::~QV_XX()", true},
      {"_ZTV5QV_XX", "vtable for QV_XX", true},
      {"_ZThn8_N5QV_XX1fEv", "non-virtual thunk to QV_XX::f()", true},
      {"_ZThn8_N5QV_XXD1Ev", "non-virtual thunk to QV_XX::~QV_XX()", false},
      {"_ZTv0_n24_N5QV_XXD1Ev", "virtual thunk to QV_XX::~QV_XX()", false},
      {"_ZN20QV_ProcedureTemplateI12QVProc_PBUBTLi3ELi2ELi1EL17QV_ProcedureType2ELi2EE9ResidualsEPdii",
       "QV_ProcedureTemplate<QVProc_PBUBT, 3, 2, 1, (QV_ProcedureType)2, 2>::Residuals(double*, int, int)", true},
      {"_ZN20QV_ProcedureTemplateI12QVProc_PBUBTLi3ELi2ELi1EL17QV_ProcedureType2ELi2EE5StoreEv",
       "QV_ProcedureTemplate<QVProc_PBUBT, 3, 2, 1, (QV_ProcedureType)2, 2>::Store()", false},
      {"WORKSTREAMFactory", "WORKSTREAMFactory", true},
      {"_ZN7brindle14AllocateObjectEm", "brindle::AllocateObject(unsigned long)", false},
      {"_ZN7brindle16ReportFailedStepEPKc", "brindle::ReportFailedStep(char const*)", true},
      {"_ZN7brindle20ReportMissingElementEPKc", "brindle::ReportMissingElement(char const*)", true},
      {"_ZN7brindle19ReportMissingLookupEPKcS1_", "brindle::ReportMissingLookup(char const*, char const*)", true},
      {"_ZN7brindle20ReportNoInertElementEPKc", "brindle::ReportNoInertElement(char const*)", true},
      {"_ZN7brindle7XjPrintEiPKcz", "brindle::XjPrint(int, char const*, ...)", true},
      {"_ZN7brindle10LogicalNotEi", "brindle::LogicalNot(int)", false},  // no row, not forced
      {"_ZN9QV_GlobalI11QV_FLASHMODEEdeEv", "QV_Global<QV_FLASHMODE>::operator*()", false},
  };

  // Runs the choice in FORMAT over the surface and the symbols given.
  static CommandResult Choose(const char* format, const std::vector<Symbol>& symbols) {
    const std::string stem = ::testing::TempDir() + "/export-choice-" + std::to_string(getpid());
    const std::string surface = stem + "-surface.tsv", list = stem + "-symbols.tsv";
    std::ofstream(surface) << kSurface;
    std::ofstream out(list);
    for (const Symbol& s : symbols) out << s.mangled << "\tT\t" << s.demangled << '\n';
    out.close();
    return RunCommand("awk -F'\t' -v format=" + std::string(format) + " -f " + Quoted(BRINDLE_EXPORT_CHOICE) + " " +
               Quoted(surface) + " " + Quoted(list));
  }
};

TEST_F(ExportChoice, ExportsTheSurfaceAndWhatAClientNeedsBesides) {
  const CommandResult chosen = Choose("list", {std::begin(kSymbols), std::end(kSymbols)});
  ASSERT_EQ(chosen.status, 0) << chosen.out;
  std::vector<std::string> expected;
  for (const Symbol& s : kSymbols)
    if (s.exported) expected.push_back(s.mangled);
  EXPECT_EQ(Lines(chosen.out), expected);
}

// The check holds a file's exports to the same choice both ways: what the
// choice exports passes; a row that names nothing exported is missed, and
// each name the choice would not export is named.
TEST_F(ExportChoice, ChecksAFileByTheSameChoice) {
  std::vector<Symbol> exported, refused;
  for (const Symbol& s : kSymbols) (s.exported ? exported : refused).push_back(s);
  const CommandResult pass = Choose("check", exported);
  EXPECT_EQ(pass.status, 0) << pass.out;
  const std::vector<std::string> passed = Lines(pass.out);
  EXPECT_NE(std::find(passed.begin(), passed.end(), "port: 4 of 4 named members exported as their class's own"),
            passed.end())
      << pass.out;

  std::vector<Symbol> some = exported;
  std::erase_if(some, [](const Symbol& s) { return std::string(s.mangled) == "_ZN8QV_PLAINC1Ev"; });
  const CommandResult missing = Choose("check", some);
  EXPECT_EQ(missing.status, 1);
  const std::vector<std::string> missed = Lines(missing.out);
  const auto family = std::find(missed.begin(), missed.end(), "port: 3 of 4 named members exported as their class's own");
  ASSERT_NE(family, missed.end()) << missing.out;
  ASSERT_NE(family + 1, missed.end());
  EXPECT_EQ(family[1], "    missing: QV_PLAIN\tQV_PLAIN\t\\(\\)");

  const CommandResult fail = Choose("check", {std::begin(kSymbols), std::end(kSymbols)});
  EXPECT_EQ(fail.status, 1);
  const std::vector<std::string> failed = Lines(fail.out);
  for (const Symbol& s : refused)
    EXPECT_EQ(std::count_if(failed.begin(), failed.end(),
                            [&](const std::string& line) {
                              return line.starts_with("  ") && line.ends_with(std::string(": ") + s.demangled);
                            }),
              1)
        << s.demangled << " is not named once in\n" << fail.out;
  EXPECT_EQ(failed.back(), std::to_string(refused.size()) + " exported names the surface does not allow");
}

// The build's check of the library file, run once for the library file as
// it is: its status and output are kept beside the tests
// (BRINDLE_EXPORT_CHECK_KEPT) and read again by the other test processes
// while nothing the check reads is newer.
CommandResult ExportCheckOfThisLibrary() {
  namespace fs = std::filesystem;
  const fs::path kept = BRINDLE_EXPORT_CHECK_KEPT;
  std::error_code error;
  const fs::file_time_type keptAt = fs::last_write_time(kept, error);
  bool fresh = !error;
  for (const char* input : {BRINDLE_LIBRARY_PATH, BRINDLE_EXPORTED_SURFACE, BRINDLE_EXPORT_CHOICE}) {
    std::error_code inputError;
    const fs::file_time_type at = fs::last_write_time(input, inputError);
    fresh = fresh && !inputError && at <= keptAt;
  }
  if (fresh) {
    std::ifstream in(kept, std::ios::binary);
    CommandResult result;
    if (in >> result.status && in.get() == '\n') {
      result.out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      return result;
    }
  }
  CommandResult check = RunCommand(BRINDLE_EXPORT_CHECK);
  check.out += check.err;
  check.err.clear();
  // Written apart and renamed, so that a process that reads it reads it whole.
  const fs::path part = kept.string() + "." + std::to_string(getpid());
  {
    std::ofstream out(part, std::ios::binary);
    out << check.status << '\n' << check.out;
  }
  fs::rename(part, kept, error);
  if (error) fs::remove(part, error);
  return check;
}

// The build's own check on the library file the tests load, the one the
// DLL build runs after its link (cmake/check-exported-surface.sh); its
// output a family of the surface at a time.
class ExportedSurface {
 public:
  static const ExportedSurface& Get() {
    static const ExportedSurface surface;
    return surface;
  }

  struct Family {
    int present = 0, named = 0;
    std::vector<std::string> missing;
  };
  std::map<std::string, Family> families;
  std::vector<std::string> unexpected;  // a reason and a name
  std::vector<std::string> unread;      // lines of no form the check prints
  int refused = -1;                     // the count of its last line
  int status = -1;

 private:
  ExportedSurface() {
    const CommandResult check = ExportCheckOfThisLibrary();
    status = check.status;
    static const std::regex family("(.+): ([0-9]+) of ([0-9]+) named members exported as their class's own");
    static const std::regex count("([0-9]+) exported names the surface does not allow");
    Family* last = nullptr;
    for (const std::string& line : Lines(check.out + check.err)) {
      std::smatch m;
      if (std::regex_match(line, m, family)) {
        last = &families[m[1]];
        last->present = std::stoi(m[2]);
        last->named = std::stoi(m[3]);
      } else if (line.starts_with("    missing: ") && last != nullptr) {
        last->missing.push_back(line.substr(13));
      } else if (line.starts_with("    ... and ") && last != nullptr) {
        last->missing.push_back(line.substr(4));
      } else if (std::regex_match(line, m, count)) {
        refused = std::stoi(m[1]);
      } else if (line.starts_with("  ") && !line.starts_with("   ")) {
        unexpected.push_back(line.substr(2));
      } else {
        unread.push_back(line);
      }
    }
  }
};
#endif

// The families of the surface, each tested on its own.
const char* const kFamilies[] = {"frame",
                                 "container (model, stream, structure)",
                                 "port",
                                 "multiport",
                                 "array",
                                 "structure reference",
                                 "variable type",
                                 "parameter type",
                                 "procedure declaration",
                                 "procedure template instance",
                                 "generated helper",
                                 "generated Min/Max helper"};

#if defined(_WIN32)
#define BRINDLE_SKIP_ON_WINDOWS() GTEST_SKIP() << "the DLL's build checks its exports (library/CMakeLists.txt)"
#else
#define BRINDLE_SKIP_ON_WINDOWS() (void)0
#endif

TEST(ExportedSurface, EveryFamilyOfTheSurfaceIsTested) {
  BRINDLE_SKIP_ON_WINDOWS();
#if !defined(_WIN32)
  const ExportedSurface& check = ExportedSurface::Get();
  EXPECT_EQ(check.unread, std::vector<std::string>{});
  std::set<std::string> checked;
  for (const auto& [name, family] : check.families) checked.insert(name);
  EXPECT_EQ(checked, std::set<std::string>(std::begin(kFamilies), std::end(kFamilies)));
#endif
}

class ExportedSurfaceFamily : public ::testing::TestWithParam<const char*> {};

// Every member the surface names is exported as its class's own (a member
// a class inherits is its base's, not its own); a failure lists the rows.
TEST_P(ExportedSurfaceFamily, ExportsEveryNamedMemberAsItsClassOwn) {
  BRINDLE_SKIP_ON_WINDOWS();
#if !defined(_WIN32)
  const auto& families = ExportedSurface::Get().families;
  const auto found = families.find(GetParam());
  ASSERT_NE(found, families.end()) << "the check names no such family";
  EXPECT_GT(found->second.named, 0);
  EXPECT_EQ(found->second.present, found->second.named) << ::testing::PrintToString(found->second.missing);
#endif
}

INSTANTIATE_TEST_SUITE_P(Families, ExportedSurfaceFamily, ::testing::ValuesIn(kFamilies),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name;
                           bool upper = true;
                           for (const char* c = info.param; *c != '\0'; ++c) {
                             if (std::isalnum(static_cast<unsigned char>(*c)) == 0) {
                               upper = true;
                               continue;
                             }
                             name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
                             upper = false;
                           }
                           return name;
                         });

// Nothing else: nothing a "no" row names, no member
// of a class the surface excludes whole, no internal name of the library;
// only what a client compiled from the headers needs besides
// (cmake/exported-symbols.awk says what and why).
TEST(ExportedSurface, ExportsNothingTheSurfaceDoesNotName) {
  BRINDLE_SKIP_ON_WINDOWS();
#if !defined(_WIN32)
  const ExportedSurface& check = ExportedSurface::Get();
  EXPECT_EQ(check.unexpected, std::vector<std::string>{});
  EXPECT_EQ(check.refused, 0);
  bool missing = false;
  for (const auto& [name, family] : check.families) missing = missing || family.present < family.named;
  EXPECT_EQ(check.status, missing ? 1 : 0) << "the check's exit status";
#endif
}

// The library binds its own symbols when it is linked: the loader looks up
// none of them at its load. That is sound only while no copy of one of its
// objects elsewhere (a program's copy relocation, a client library's
// definition) can hold other values than its own. So every exported object
// it defines lies in read-only data or in the part that is read-only once
// relocated (vtables, typeinfo, constant tables), except the statics of
// its owners and their first-use guards (static defaults, shared values,
// a declaration's tables), which only the library defines: a client sees
// their owners' declarations, never their bodies.
TEST(LibraryFile, BindsItsOwnSymbolsAndExportsNoWritableObjectButItsOwnersStatics) {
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
  std::vector<std::string> ownLookedUp, writable;
  int objects = 0, statics = 0;
  for (std::size_t i = 0; i < header.e_shnum; ++i) {
    const Elf64_Shdr table = section(i);
    if (table.sh_type != SHT_DYNSYM) continue;
    const Elf64_Shdr names = section(table.sh_link);
    for (std::size_t k = 1; k < table.sh_size / sizeof(Elf64_Sym); ++k) {
      Elf64_Sym symbol;
      std::memcpy(&symbol, file.data() + table.sh_offset + k * sizeof symbol, sizeof symbol);
      if (symbol.st_shndx == SHN_UNDEF) continue;
      const std::string name = reinterpret_cast<const char*>(file.data() + names.sh_offset + symbol.st_name);
      if (lookedUp.contains(k)) ownLookedUp.push_back(name);
      const int type = ELF64_ST_TYPE(symbol.st_info);
      if (symbol.st_shndx >= SHN_LORESERVE || (type != STT_OBJECT && type != STT_TLS)) continue;
      ++objects;
      const bool inRelro = symbol.st_value >= relro && symbol.st_value + symbol.st_size <= relroEnd;
      // (The sanitizer build's markers beside each global are its own.)
      if ((section(symbol.st_shndx).sh_flags & SHF_WRITE) == 0 || inRelro || name.starts_with("__odr_asan")) continue;
      // A function-local static (_ZZ) or its guard (_ZGVZ).
      if (name.starts_with("_ZZ") || name.starts_with("_ZGVZ"))
        ++statics;
      else
        writable.push_back(name);
    }
  }
  EXPECT_GT(objects, 1000) << "vtables and typeinfo are exported objects";
  EXPECT_GT(statics, 1000) << "the static defaults and their guards are exported";
  EXPECT_EQ(ownLookedUp.size(), 0u) << "looked up at every load, though the library defines them: "
                                    << ::testing::PrintToString(ownLookedUp.size() > 20
                                           ? std::vector<std::string>(ownLookedUp.begin(), ownLookedUp.begin() + 20)
                                           : ownLookedUp);
  EXPECT_EQ(writable, std::vector<std::string>{});
#endif
}

}  // namespace
