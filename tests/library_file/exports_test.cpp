// The library file as the host sees it: every offered type's four exports
// and the three initialisation functions, found by their undecorated names
// in the file's export table and through the loader; the exported surface,
// member by member, both ways (the DLL's export-table check holds the DLL
// to it as well).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <regex>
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

// An exported name as the surface names it, whatever the platform's
// demangled name (the parameters are where the ABIs differ).
TEST(ExportedSurface, ReadsANameByItsClassMemberAndParameters) {
  struct Case {
    const char* mangled;
    const char* demangled;
    brindle::testing::SurfaceName name;
  };
  const Case cases[] = {
      {"_ZNK8QV_POWER15QV_DefaultVALUEEv", "QV_POWER::QV_DefaultVALUE() const",
       {"QV_POWER", "QV_DefaultVALUE", "()const", ""}},
      {"_ZN11QV_ARRAY_ISI15QV_MASSFRACTIONS0_EclEiPKc",
       "QV_ARRAY_IS<QV_MASSFRACTION, QV_MASSFRACTION>::operator()(int, char const*)",
       {"QV_ARRAY_IS<QV_MASSFRACTION,QV_MASSFRACTION>", "operator()", "(int,charconst*)", ""}},
      {"_ZN11QV_ExternalI10QV_ARRAY_II11QV_FLOW_MOLS1_EEC1ERKS2_",
       "QV_External<QV_ARRAY_I<QV_FLOW_MOL, QV_FLOW_MOL> >::QV_External(QV_External<QV_ARRAY_I<QV_FLOW_MOL, "
       "QV_FLOW_MOL> > const&)",
       {"QV_External<QV_ARRAY_I<QV_FLOW_MOL,QV_FLOW_MOL>>", "QV_External",
        "(QV_External<QV_ARRAY_I<QV_FLOW_MOL,QV_FLOW_MOL>>const&)", ""}},
      {"_ZN20QV_ProcedureTemplateI17QVProc_PFLASH3PHLi4ELi9ELi4EL17QV_ProcedureType2ELi2EED1Ev",
       "QV_ProcedureTemplate<QVProc_PFLASH3PH, 4, 9, 4, QV_ProcedureType_F, 2>::~QV_ProcedureTemplate()",
       {"QV_ProcedureTemplate<QVProc_PFLASH3PH>", "~QV_ProcedureTemplate", "()", ""}},
      {"_ZN8QV_POWERD0Ev", "QV_POWER::~QV_POWER()", {"QV_POWER", "~QV_POWER", "()", "deleting"}},
      {"_ZN7brindle14AllocateObjectEj", "brindle::AllocateObject(unsigned int)",
       {"brindle", "AllocateObject", "(unsignedint)", ""}},
      {"_ZZNK8QV_POWER15QV_DefaultVALUEEvE7Default", "QV_POWER::QV_DefaultVALUE() const::Default",
       {"QV_POWER", "QV_DefaultVALUE::Default", "", ""}},
      {"_ZGVZNK8QV_POWER15QV_DefaultVALUEEvE7Default", "guard variable for QV_POWER::QV_DefaultVALUE() const::Default",
       {"QV_POWER", "guard:QV_DefaultVALUE::Default", "", "guard"}},
      {"_ZThn8_N5QV_XX1fEv", "non-virtual thunk to QV_XX::f()", {"QV_XX", "f", "()", "thunk"}},
      {"_ZN8QV_POWERnwEm", "QV_POWER::operator new(unsigned long)", {"QV_POWER", "operatornew", "(unsignedlong)", ""}},
      {"_ZTV10QV_ARRAY_SI15QV_MATERIALPORTS0_E", "vtable for QV_ARRAY_S<QV_MATERIALPORT, QV_MATERIALPORT>",
       {"QV_ARRAY_S<QV_MATERIALPORT,QV_MATERIALPORT>", "vtable", "", "vtable"}},
      {"_ZTS8QV_POWER", "typeinfo name for QV_POWER", {"QV_POWER", "typeinfo", "", "typeinfo"}},
      {"WORKSTREAMFactory", "WORKSTREAMFactory", {"", "WORKSTREAMFactory", "", ""}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(brindle::testing::ParseExportedName(c.mangled, c.demangled), c.name) << c.demangled;
}

// The library file held to the exported surface (cmake/exported-surface.tsv),
// a family of classes at a time.
class ExportedSurface {
 public:
  static const ExportedSurface& Get() {
    static const ExportedSurface surface;
    return surface;
  }

  // The rows of the family that name no exported member of their class's own.
  std::vector<std::string> Missing(const std::string& family) const {
    std::vector<std::string> missing;
    for (const brindle::testing::SurfaceRow& row : rows_)
      if (row.family == family && row.exported && !Exported(row)) missing.push_back(Describe(row));
    return missing;
  }

  // Exported names that no "yes" row names or that a "no" row names.
  std::vector<std::string> Unexpected() const {
    std::vector<std::string> unexpected;
    for (const Symbol& s : symbols_) {
      const std::string& t = s.name.tag;
      if (t == "deleting") {
        unexpected.push_back("deleting destructor " + s.demangled);
      } else if (t == "typeinfo") {
        if (!polymorphic_.contains(s.name.scope) || excluded_.contains(s.name.scope))
          unexpected.push_back(s.demangled);
      } else if (excluded_.contains(s.name.scope) || Names(s.name, false)) {
        unexpected.push_back("excluded " + s.demangled);
      } else if (!Names(s.name, true) && !Forced(s.name)) {
        unexpected.push_back(s.demangled);
      }
    }
    return unexpected;
  }

  std::set<std::string> Families() const {
    std::set<std::string> families;
    for (const brindle::testing::SurfaceRow& row : rows_)
      if (row.exported) families.insert(row.family);
    return families;
  }

 private:
  struct Symbol {
    brindle::testing::SurfaceName name;
    std::string demangled;
  };

  ExportedSurface() : rows_(brindle::testing::ReadSurface(BRINDLE_EXPORTED_SURFACE)) {
    for (const auto& [mangled, demangled] : brindle::testing::ExportedSymbolNames()) {
      Symbol s{brindle::testing::ParseExportedName(mangled, demangled), demangled};
      const std::size_t i = symbols_.size();
      // A member is its class's own: no thunk to it, no deleting destructor.
      if (s.name.tag.empty() || s.name.tag == "vtable" || s.name.tag == "guard") {
        byMember_[{s.name.scope, s.name.member}].push_back(i);
        if (IsFree(s.name.scope)) byMember_[{"-", s.name.member}].push_back(i);
      }
      symbols_.push_back(std::move(s));
    }
    for (const brindle::testing::SurfaceRow& row : rows_) {
      if (row.member == "*") excluded_.insert(row.scope);
      if (row.exported && row.member == "vtable") polymorphic_.insert(row.scope);
      if (row.exported) surfaced_.insert(row.scope);
      rowsByMember_[{row.scope, row.member}].push_back(&row);
    }
  }

  // What a client compiled from the headers calls besides the surface: the
  // allocation operators of a class template's instances, made once in the
  // library, and the two reports of the header templates.
  bool Forced(const brindle::testing::SurfaceName& name) const {
    static const std::regex allocation("operator(new|delete)(\\[\\])?");
    if (std::regex_match(name.member, allocation)) return surfaced_.contains(name.scope);
    if (name.member.starts_with("guard:"))
      return Names(brindle::testing::SurfaceName{name.scope, name.member.substr(6), "", ""}, true);
    return name.scope == "brindle" && (name.member == "ReportFailedStep" || name.member == "ReportMissingElement");
  }

  // A name of a namespace (or none) is a free name.
  static bool IsFree(const std::string& scope) {
    return std::all_of(scope.begin(), scope.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == ':'; });
  }

  bool Fits(const std::string& pattern, const std::string& params) const {
    if (pattern.empty()) return true;
    auto [at, made] = patterns_.try_emplace(pattern);
    if (made) at->second = std::regex(pattern, std::regex::extended);
    return std::regex_match(params, at->second);
  }

  bool Exported(const brindle::testing::SurfaceRow& row) const {
    auto found = byMember_.find({row.scope, row.member});
    if (found == byMember_.end()) return false;
    return std::any_of(found->second.begin(), found->second.end(),
                       [&](std::size_t i) { return Fits(row.params, symbols_[i].name.params); });
  }

  // Whether a row of the answer names the exported name (a thunk by its target).
  bool Names(const brindle::testing::SurfaceName& name, bool exported) const {
    for (const std::string& scope : {name.scope, IsFree(name.scope) ? std::string("-") : std::string()}) {
      auto found = rowsByMember_.find({scope, name.member});
      if (scope.empty() && !IsFree(name.scope)) continue;
      if (found == rowsByMember_.end()) continue;
      for (const brindle::testing::SurfaceRow* row : found->second)
        if (row->exported == exported && Fits(row->params, name.params)) return true;
    }
    return false;
  }

  static std::string Describe(const brindle::testing::SurfaceRow& row) {
    return row.scope + "::" + row.member + (row.params.empty() ? "" : " " + row.params) + " (" + row.kind + ")";
  }

  std::vector<brindle::testing::SurfaceRow> rows_;
  std::vector<Symbol> symbols_;
  std::map<std::pair<std::string, std::string>, std::vector<std::size_t>> byMember_;
  std::map<std::pair<std::string, std::string>, std::vector<const brindle::testing::SurfaceRow*>> rowsByMember_;
  std::set<std::string> excluded_, polymorphic_, surfaced_;
  mutable std::map<std::string, std::regex> patterns_;
};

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

TEST(ExportedSurface, EveryFamilyOfTheSurfaceIsTested) {
  const std::set<std::string> tested(std::begin(kFamilies), std::end(kFamilies));
  EXPECT_EQ(ExportedSurface::Get().Families(), tested);
}

class ExportedSurfaceFamily : public ::testing::TestWithParam<const char*> {};

// Every member the surface names is exported as its class's own (a member
// a class inherits is its base's, not its own); a failure lists the rows.
TEST_P(ExportedSurfaceFamily, ExportsEveryNamedMemberAsItsClassOwn) {
  const std::vector<std::string> missing = ExportedSurface::Get().Missing(GetParam());
  EXPECT_EQ(missing.size(), 0u) << ::testing::PrintToString(missing);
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

// Nothing else: no deleting destructor, nothing a "no" row names, no member
// of a class the surface excludes whole, no internal name of the library;
// only what a client compiled from the headers needs besides: the type
// information of the classes whose virtual tables are exported, the
// allocation operators of the surface's classes and the two reports.
TEST(ExportedSurface, ExportsNothingTheSurfaceDoesNotName) {
  EXPECT_EQ(ExportedSurface::Get().Unexpected(), std::vector<std::string>{});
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
